/*
 * Edits the current frame's screen ruling and output size in a modal dialog that works on the
 * frame itself, not on a copy. RunOutputSizeDialog keeps the old frame in gRun, typed changes go
 * through OnFieldChanged into the frame, and ShowFields writes the frame's values back into the
 * other fields. A value that had to be limited is noted as a pending edit, and the timer later has
 * RunPendingCheck show what the frame really holds. Cancel copies the saved frame back.
 */
#include "ui/frames/output_size_dialog_win32.h"

#include <string>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/round.h"
#include "foundation/log/module_string.h"
#include "foundation/system.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/param_snapshot.h"
#include "frames/task_route_palette.h"
#include "ui/frames/frame_page_win32.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/units.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"

namespace {

constexpr int kTemplate = 1546;
constexpr uint32_t kCaption = 317;
constexpr int kPositionSlot = 20;
constexpr int kTimerId = 5011;
constexpr UINT kTimerMs = 250;
constexpr int kHiddenCombo = 1042;
constexpr int kRulingField = 1256, kWidthField = 1257, kHeightField = 1258;
constexpr int kRulingUnitButton = 1259, kSizeUnitButton = 1260;

struct OutputSizeRun {
  FrameRecord saved;
  bool writing = false;  // the dialog writes its fields; their changes are not edits
};
OutputSizeRun gRun;

// The width field shows the height while the preview is turned.
bool FieldIsWidth(int id) { return (id == kWidthField) != (OrientationSwapAxes() != 0); }

// Leaves out the field the user is typing in, whose text and caret must stay. An except of 0
// matches no control, so all three fields are written.
void ShowFields(HWND dialog, int except) {
  const FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  // Setting an edit's text sends EN_CHANGE before the call returns, so the flag must be up during
  // all the writing, or OnFieldChanged would store the shown text as input.
  gRun.writing = true;
  if (except != kRulingField) {
    const long ruling = TruncRound(frame->screenRuling / PerUnitFactor(RulingUnit()));
    SetItemTextIfChanged(dialog, kRulingField, std::to_string(ruling).c_str());
  }
  for (int id : {kWidthField, kHeightField})
    if (id != except) SetItemTextIfChanged(dialog, id, OutputSizeText(*frame, FieldIsWidth(id)).c_str());
  SetItemTextIfChanged(dialog, kRulingUnitButton, ModuleString(RulingUnitString()).c_str());
  const int unit = GetDefault(gDefaults, kDefaultSizeUnit);
  SetItemTextIfChanged(dialog, kSizeUnitButton, ModuleString(SizeUnitString(unit)).c_str());
  gRun.writing = false;
}

void OnInit(HWND dialog) {
  RestoreDialogPosition(dialog, kPositionSlot);
  if (gTaskRoutePalette) gTaskRoutePalette->PlacePaletteWindow(dialog);
  SetWindowTextA(dialog, ModuleString(kCaption).c_str());
  ShowWindow(GetDlgItem(dialog, kHiddenCombo), SW_HIDE);
  ShowFields(dialog, 0);
  RefreshFramePage();
  // The pending edit is a shared global, so one left over from outside must not come due against
  // this dialog's controls.
  NotePendingFieldEdit(false, kNoPendingEdit);
  SaveParamSnapshot();
  AddDialogTooltips(kTemplate, dialog);
  SetTimer(dialog, kTimerId, kTimerMs, nullptr);
}

void OnFieldChanged(HWND dialog, int id) {
  FrameRecord* frame = gCurrentFrame;
  if (gRun.writing || !frame) return;
  const TypedNumber typed = ReadFieldNumber(dialog, id);
  const bool limited = id == kRulingField ? ApplyScreenRulingField(frame, typed, PerUnitFactor(RulingUnit()))
                                          : ApplyOutputSizeField(frame, FieldIsWidth(id), typed);
  // A limited value stays as typed until the check shows what the frame holds.
  NotePendingFieldEdit(limited, static_cast<uint16_t>(id));
  ShowFields(dialog, id);
  RefreshFramePage();
}

// A limited edit whose time has come: the fields show the frame again and the
// field is selected for a new try.
void RunPendingCheck(HWND dialog) {
  // WM_DESTROY calls this without asking whether an edit is due, so the id has to be tested here.
  if (gPendingEditId == kNoPendingEdit) return;
  const int id = gPendingEditId;
  NotePendingFieldEdit(false, kNoPendingEdit);
  ShowFields(dialog, 0);
  RefreshFramePage();
  SetFocus(GetDlgItem(dialog, id));
  SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
  PlayBeep(0);
}

void OnCommand(HWND dialog, int id, int notification) {
  switch (id) {
    case kRulingField:
    case kWidthField:
    case kHeightField:
      if (notification == EN_SETFOCUS) SaveParamSnapshot();
      if (notification == EN_CHANGE) OnFieldChanged(dialog, id);
      return;
    case kRulingUnitButton:
      NextRulingUnit();
      ShowFields(dialog, 0);
      return;
    case kSizeUnitButton:
      // Steps through the units from 0 to kUnitPixels and then wraps: kUnitPixels + 1 modulo
      // itself gives 0.
      SetDefault(gDefaults, kDefaultSizeUnit,
                 static_cast<uint8_t>((GetDefault(gDefaults, kDefaultSizeUnit) + 1) % (kUnitPixels + 1)));
      ShowFields(dialog, 0);
      RefreshFramePage();
      return;
    case IDOK:
      EndDialog(dialog, 1);
      return;
    case IDCANCEL:
      // The frame goes back before the refresh, so that the page is refreshed from the old values.
      if (gCurrentFrame) *gCurrentFrame = gRun.saved;
      RefreshFramePage();
      EndDialog(dialog, 0);
      return;
    default:
      return;
  }
}

INT_PTR CALLBACK OutputSizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam != kTimerId) return FALSE;
      UpdateHintLine(dialog, kTemplate, nullptr);
      if (PendingFieldEditDue()) RunPendingCheck(dialog);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kPositionSlot);
      return FALSE;
    case WM_DESTROY:
      // The child controls still exist at this point. A pending edit is settled now so that its id
      // does not outlive the dialog in the shared global.
      RunPendingCheck(dialog);
      RemoveDialogTooltips(kTemplate, dialog);
      KillTimer(dialog, kTimerId);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

bool RunOutputSizeDialog(HWND owner) {
  if (!gCurrentFrame) return false;
  gRun = OutputSizeRun{};
  gRun.saved = *gCurrentFrame;
  EnableToolWindows(false);
  const INT_PTR result = DialogBoxParamA(static_cast<HINSTANCE>(GetModuleInstance()), MAKEINTRESOURCEA(kTemplate),
                                         owner, OutputSizeProc, 0);
  EnableToolWindows(true);
  // DialogBoxParamA gives -1 when the dialog cannot be created, so only the 1 from the OK button
  // counts as success.
  return result == 1;
}
