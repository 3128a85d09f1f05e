/*
 * Runs three modal dialogs: the auto-pipette mid factors, the lamp values and a warning that can
 * be switched off. The first two write a change straight into gDefaults and then redraw their
 * controls from there, with a suppress counter keeping that redraw from being taken for typing.
 * Values copied when the dialog opens are put back on Cancel, and snapshots saved before a reset
 * or a slider drag serve undo. Both run through RunWithAccelerators, whose message hook brings the
 * undo key to them; the warning runs without it.
 */
#include "ui/frames/small_option_dialogs_win32.h"

#include <commctrl.h>

#include <algorithm>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "frames/small_option_values.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"

namespace {

constexpr int kUndoCommand = 40001;
constexpr UINT_PTR kHintTimer = 5011, kPendingTimer = 5012;
constexpr UINT kHintTimerMs = 250, kPendingTimerMs = 1000;
constexpr int kEndOfDrag = TB_ENDTRACK;  // scroll code 8

const DeviceCapabilityRecord& Device() { return gDeviceLayer.description; }

// Falls back to the module of the running program when no module instance is set.
HINSTANCE ResourceModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  return module ? module : GetModuleHandleA(nullptr);
}

// Only the second message asks for a redraw, so the slider is painted once with both limits in
// place.
void SetSliderRange(HWND dialog, int id, int low, int high) {
  SendDlgItemMessageA(dialog, id, TBM_SETRANGEMIN, FALSE, low);
  SendDlgItemMessageA(dialog, id, TBM_SETRANGEMAX, TRUE, high);
}
void SetSlider(HWND dialog, int id, int position) {
  if (SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0) != position)
    SendDlgItemMessageA(dialog, id, TBM_SETPOS, TRUE, position);
}
int Slider(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0)); }

// The control does not take over the bitmap: the caller keeps the handle and deletes it in
// WM_DESTROY. Null means the bitmap could not be loaded and the control stays as it was.
HBITMAP SetStaticImage(HWND dialog, int id, int bitmap) {
  HBITMAP image = LoadBitmapA(ResourceModule(), MAKEINTRESOURCEA(bitmap));
  if (image) SendDlgItemMessageA(dialog, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image));
  return image;
}

// The undo snapshot is saved once per slider drag: at its first scroll message.
void NoteSliderScroll(bool& dragging, int code) {
  // Callers must come here before they store the slider's new value, so that the snapshot still
  // holds the state from before the drag. The end code clears the flag, and the next scroll
  // message counts as a new drag.
  if (!dragging) {
    SaveFrameStateSnapshot();
    dragging = true;
  }
  if (code == kEndOfDrag) dragging = false;
}

// The main accelerators (Ctrl+Z among them) work inside the small dialogs.
HHOOK gHook = nullptr;
// Set in WM_INITDIALOG. While it is null the hook passes messages on untouched.
HWND gHookDialog = nullptr;

// Called from the dialog's own message loop for each message before it is dispatched. A translated
// key reaches the dialog as WM_COMMAND, and the result 1 tells the loop that the message is used
// up. Negative codes must go on to the next hook unexamined.
LRESULT CALLBACK SmallDialogHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && message && gHookDialog && gMainAccelerators[0] &&
      TranslateAcceleratorA(gHookDialog, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  return CallNextHookEx(gHook, code, wParam, lParam);
}

// Runs a dialog with the accelerator hook, the tool windows disabled and the
// panel's pending edit set aside.
void RunWithAccelerators(HWND owner, int templateId, DLGPROC procedure) {
  const uint16_t panelPending = gPendingEditId;
  // The hook covers this thread only, which is why it needs no module handle. If it cannot be set,
  // the dialog still runs, just without the accelerators.
  gHook = SetWindowsHookExA(WH_MSGFILTER, SmallDialogHook, nullptr, GetCurrentThreadId());
  EnableToolWindows(false);
  DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(templateId), owner, procedure, 0);
  EnableToolWindows(true);
  if (gHook) UnhookWindowsHookEx(gHook);
  gHook = nullptr;
  // The next run sets its hook before its dialog exists, so the handle of the closed window must
  // not remain here.
  gHookDialog = nullptr;
  gPendingEditId = panelPending;
}

// ---- Dialog 223: the auto-pipette mid factors ----

constexpr int kFactorTemplate = 223, kFactorPositionSlot = 6;
constexpr uint32_t kFactorCaption = 306;
constexpr int kFirstSlider = 1163, kSecondSlider = 1164, kFirstEdit = 1165, kSecondEdit = 1166;
constexpr int kFactorReset = 1167, kFirstImage = 1464, kSecondImage = 1463;
constexpr int kFirstBitmap = 235, kSecondBitmap = 236;
// The first factor runs from -100 to 0, the second from 0 to 100.
constexpr int32_t kFactorLimit = 100;

// Outlives the dialog as a global, so InitFactorDialog has to renew the saved values, the drag
// flag and the pending edit at each opening. There is one pending edit for both fields: starting a
// wait for one replaces the wait of the other.
struct FactorDialog {
  float savedFactors[2] = {};
  ToneBlock savedTone = {};
  FrameRecord savedFrame = {};
  bool hadFrame = false;
  HBITMAP images[2] = {};
  bool dragging = false;
  int suppress = 0;
  uint16_t pendingId = kNoPendingEdit;
  int32_t pendingDeadline = kNoPendingDeadline;
};
FactorDialog gFactor;

const DefaultsField<float> kFactorFields[2] = {kDefaultAutoPipetteMidFactor1, kDefaultAutoPipetteMidFactor2};

int32_t ShownFactor(int index) {
  return ShownMidFactor(Device().autoPipetteMidBase[index], GetDefault(gDefaults, kFactorFields[index]));
}

// The deadline is a tick count held as a signed number; OnFactorTimer compares it by difference.
void StartFactorPending(int id) {
  gFactor.pendingId = static_cast<uint16_t>(id);
  gFactor.pendingDeadline = static_cast<int32_t>(TickCountMs() + kPendingEditDelayMs);
}
void ClearFactorPending() {
  gFactor.pendingId = kNoPendingEdit;
  gFactor.pendingDeadline = kNoPendingDeadline;
}

// The edits (the one being typed in only when forced) and the sliders show
// the stored factors; an edit still reading otherwise stays pending.
void ShowFactors(HWND dialog, bool force) {
  // Text set below sends EN_CHANGE at once, and OnFactorEdit ignores it while the counter is above
  // 0.
  ++gFactor.suppress;
  const int edits[2] = {kFirstEdit, kSecondEdit};
  for (int index = 0; index < 2; ++index) {
    const int32_t value = ShownFactor(index);
    if (force || gFactor.pendingId != edits[index]) SetItemIntIfChanged(dialog, edits[index], value, true);
    BOOL read = FALSE;
    const int32_t shown = static_cast<int32_t>(GetDlgItemInt(dialog, edits[index], &read, TRUE));
    if ((!read || shown != value) && gFactor.pendingId != edits[index]) StartFactorPending(edits[index]);
  }
  // The first factor is zero or negative while its slider runs from 0 to 100, so the sign is
  // turned: factor -30 stands at position 30.
  SetSlider(dialog, kFirstSlider, -ShownFactor(0));
  SetSlider(dialog, kSecondSlider, ShownFactor(1));
  --gFactor.suppress;
  // While the automatic adjustment is switched on ("Automatik vor dem Scan"),
  // the frame shows at once what the factors make of it; Abbruch puts it back.
  if (GetDefault(gDefaults, kDefaultAutoWithFeeder)) RunAutoAdjust(false, false);
}

void OnFactorEdit(HWND dialog, int id) {
  if (gFactor.suppress > 0) return;
  const int index = id == kFirstEdit ? 0 : 1;
  bool invalid = false, clamped = false;
  const double typed = ReadNumberFromEdit(dialog, id, 0, &invalid);
  // Typing 250 into the second edit exceeds its range of 0 to 100. The entry is limited and
  // becomes pending, and the typed text stays until the timer forces the stored value into the
  // field.
  const int32_t low = index == 0 ? -kFactorLimit : 0, high = index == 0 ? 0 : kFactorLimit;
  // Text that is not a number is stored as if 0 had been typed.
  SetDefault(gDefaults, kFactorFields[index],
             StoredMidFactor(invalid ? 0 : typed, Device().autoPipetteMidBase[index], low, high, &clamped));
  if (clamped || invalid) {
    StartFactorPending(id);
  } else if (gFactor.pendingId == id) {
    // A good entry ends the wait of its own field only; a wait for the other edit goes on.
    ClearFactorPending();
  }
  ShowFactors(dialog, false);
}

void OnFactorSlider(HWND dialog, HWND slider, int code) {
  NoteSliderScroll(gFactor.dragging, code);
  const int id = GetDlgCtrlID(slider);
  const float* base = Device().autoPipetteMidBase;
  // What is stored is the distance from the device's base, which counts ten to one on the slider
  // scale. With base[0] at -2.0, position 30 means factor -30 and stores -30 + 20 = -10; with
  // base[1] at 2.0, position 30 stores 30 - 20 = 10.
  if (id == kFirstSlider)
    SetDefault(gDefaults, kFactorFields[0], static_cast<float>(-Slider(dialog, id) - base[0] * 10.0));
  else if (id == kSecondSlider)
    SetDefault(gDefaults, kFactorFields[1], static_cast<float>(Slider(dialog, id) - base[1] * 10.0));
  else
    return;
  ShowFactors(dialog, false);
}

void InitFactorDialog(HWND dialog) {
  gHookDialog = dialog;
  RestoreDialogPosition(dialog, kFactorPositionSlot);
  SetWindowTextA(dialog, ModuleString(kFactorCaption).c_str());
  // These copies must be taken before ShowFactors below, which may already run the automatic
  // adjustment on the frame.
  gFactor.savedTone = gToneWorkingCopy;
  for (int index = 0; index < 2; ++index) gFactor.savedFactors[index] = GetDefault(gDefaults, kFactorFields[index]);
  gFactor.hadFrame = gCurrentFrame != nullptr;
  if (gCurrentFrame) gFactor.savedFrame = *gCurrentFrame;
  gFactor.images[0] = SetStaticImage(dialog, kFirstImage, kFirstBitmap);
  gFactor.images[1] = SetStaticImage(dialog, kSecondImage, kSecondBitmap);
  // The ranges come before ShowFactors, since a trackbar limits a position it is given to its
  // current range.
  SetSliderRange(dialog, kFirstSlider, 0, kFactorLimit);
  SetSliderRange(dialog, kSecondSlider, 0, kFactorLimit);
  SaveFrameStateSnapshot();
  gFactor.dragging = false;
  ClearFactorPending();
  ShowFactors(dialog, true);
  AddDialogTooltips(kFactorTemplate, dialog);
  SetTimer(dialog, kPendingTimer, kPendingTimerMs, nullptr);
  SetTimer(dialog, kHintTimer, kHintTimerMs, nullptr);
}

void RestoreFactorsAtOpening() {
  for (int index = 0; index < 2; ++index) SetDefault(gDefaults, kFactorFields[index], gFactor.savedFactors[index]);
  gToneWorkingCopy = gFactor.savedTone;
  // Without a frame at opening, savedFrame was not renewed and may stem from an earlier run, so it
  // must not be copied. The frame must also still exist now.
  if (gFactor.hadFrame && gCurrentFrame) *gCurrentFrame = gFactor.savedFrame;
}

void OnFactorTimer(HWND dialog, UINT_PTR timer) {
  if (timer == kHintTimer) {
    UpdateHintLine(dialog, kFactorTemplate, dialog);
    return;
  }
  if (timer != kPendingTimer || gFactor.pendingId == kNoPendingEdit) return;
  // The signed difference stays right when the tick counter wraps: with the deadline at 0x10 and
  // the counter at 0xFFFFFFF0 it is -32, so the edit is not yet due.
  if (static_cast<int32_t>(TickCountMs() - static_cast<uint32_t>(gFactor.pendingDeadline)) < 0) return;
  // Kept because ClearFactorPending wipes the id that is still needed for the focus.
  const int id = gFactor.pendingId;
  ClearFactorPending();
  ShowFactors(dialog, true);
  FocusAndSelect(dialog, id, 0, -1);
}

INT_PTR CALLBACK FactorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitFactorDialog(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if ((id == kFirstEdit || id == kSecondEdit) && HIWORD(wParam) == EN_CHANGE) {
        OnFactorEdit(dialog, id);
      } else if (id == kFactorReset) {
        SaveFrameStateSnapshot();
        // Stored factors are distances from the device's base, so 0 brings back the base itself.
        for (const auto& field : kFactorFields) SetDefault(gDefaults, field, 0.0f);
        // Not forced: a field with a pending edit keeps its text until its time is up.
        ShowFactors(dialog, false);
      } else if (id == kUndoCommand) {
        SwapFrameStateSnapshot();
        ShowFactors(dialog, false);
      } else if (id == IDOK) {
        EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        RestoreFactorsAtOpening();
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // lParam is null when the message comes from a window's standard scroll bar instead of a
      // control.
      if (lParam) OnFactorSlider(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kFactorTemplate, dialog, reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_TIMER:
      OnFactorTimer(dialog, wParam);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kFactorPositionSlot);
      return FALSE;
    case WM_DESTROY:
      for (HBITMAP& image : gFactor.images) {
        if (image) DeleteObject(image);
        image = nullptr;
      }
      RemoveDialogTooltips(kFactorTemplate, dialog);
      KillTimer(dialog, kPendingTimer);
      KillTimer(dialog, kHintTimer);
      return FALSE;
    default:
      return FALSE;
  }
}

// ---- Dialog 222: the lamp control ----

constexpr int kLampTemplate = 222, kLampPositionSlot = 5;
constexpr uint32_t kLampCaption = 305;
constexpr int kLampReset = 1152, kOverallImage = 1453, kOverallBitmap = 198;
constexpr int kLampMargin = 10;

// The four values in the order overall, red, green, blue, with their controls.
struct LampRow {
  DefaultsField<int16_t> field;
  int edit;
  int slider;
};
// The order is relied on elsewhere: gLamp.saved and the device's lampReset use the same index, and
// DropOverallRow takes row 0 as the overall lamp and row 1 as the one below it.
const LampRow kLampRows[4] = {
    {kDefaultLampOverall, 1162, 1155},
    {kDefaultLampRed, 1159, 1154},
    {kDefaultLampGreen, 1160, 1157},
    {kDefaultLampBlue, 1161, 1158},
};

// Has no pending edit, unlike FactorDialog: ShowLamps writes the stored value back at once, even
// into the field being typed in.
struct LampDialog {
  int16_t saved[4] = {};
  HBITMAP image = nullptr;
  bool dragging = false;
  int suppress = 0;
};
LampDialog gLamp;

void ShowLamps(HWND dialog) {
  ++gLamp.suppress;
  for (const LampRow& row : kLampRows) {
    const int16_t value = GetDefault(gDefaults, row.field);
    SetItemIntIfChanged(dialog, row.edit, value, true);
    SetSlider(dialog, row.slider, value);
  }
  --gLamp.suppress;
}

// Edits, sliders and the reset all store through here and so stay within the device's limits.
// Cancel bypasses it and puts the saved values back unchanged.
void SetLamp(const LampRow& row, double value) {
  SetDefault(gDefaults, row.field, ClampLampValue(value, Device().lampMinimum, Device().lampMaximum));
}

// Without an overall lamp its row goes, the rows below move up into the gap
// and the dialog ends a margin below its lowest control.
void DropOverallRow(HWND dialog) {
  const int overall[] = {kLampRows[0].slider, kLampRows[0].edit, kOverallImage};
  RECT row = {};
  GetWindowRect(GetDlgItem(dialog, kLampRows[0].slider), &row);
  RECT next = {};
  GetWindowRect(GetDlgItem(dialog, kLampRows[1].slider), &next);
  // The distance between the tops of the first two sliders. With tops at 100 and 140 the gap is
  // 40, and a control at 180 moves to 140.
  const int gap = next.top - row.top;
  for (int id : overall) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  int bottom = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // The hidden controls are still children of the dialog and must not count towards its lowest
    // edge.
    if (std::find(std::begin(overall), std::end(overall), GetDlgCtrlID(child)) != std::end(overall)) continue;
    RECT r;
    GetWindowRect(child, &r);
    // GetWindowRect gives screen coordinates, but SetWindowPos places a child in the client
    // coordinates of its parent.
    POINT corner = {r.left, r.top};
    ScreenToClient(dialog, &corner);
    // Both tops are screen coordinates here. Controls that begin above the second row's slider
    // stay where they are.
    if (r.top >= next.top) {
      corner.y -= gap;
      SetWindowPos(child, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Uses the position after the move, so the dialog shrinks along with its rows.
    bottom = std::max(bottom, static_cast<int>(corner.y + (r.bottom - r.top)));
  }
  RECT client, window;
  GetClientRect(dialog, &client);
  GetWindowRect(dialog, &window);
  // The height of caption and borders. A window 340 high with a client area of 300 gives 40, and
  // with the lowest control ending at 220 the new height is 220 + 10 + 40 = 270.
  const int frame = (window.bottom - window.top) - client.bottom;
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, bottom + kLampMargin + frame,
               SWP_NOMOVE | SWP_NOZORDER);
}

void InitLampDialog(HWND dialog) {
  gHookDialog = dialog;
  RestoreDialogPosition(dialog, kLampPositionSlot);
  SetWindowTextA(dialog, ModuleString(kLampCaption).c_str());
  for (int index = 0; index < 4; ++index) gLamp.saved[index] = GetDefault(gDefaults, kLampRows[index].field);
  if (!Device().overallLamp) DropOverallRow(dialog);
  // Must precede ShowLamps, or the trackbars would limit the lamp values to their earlier range.
  for (const LampRow& row : kLampRows) SetSliderRange(dialog, row.slider, Device().lampMinimum, Device().lampMaximum);
  gLamp.image = SetStaticImage(dialog, kOverallImage, kOverallBitmap);
  SaveFrameStateSnapshot();
  gLamp.dragging = false;
  ShowLamps(dialog);
}

void OnLampCommand(HWND dialog, int id, int code) {
  for (const LampRow& row : kLampRows)
    if (row.edit == id) {
      // Other notifications of an edit end here too, as does the EN_CHANGE that ShowLamps itself
      // causes.
      if (code != EN_CHANGE || gLamp.suppress > 0) return;
      bool invalid = false;
      const double typed = ReadNumberFromEdit(dialog, id, 0, &invalid);
      // Unreadable text counts as 0, which SetLamp then brings into the device's range.
      SetLamp(row, invalid ? 0 : typed);
      ShowLamps(dialog);
      return;
    }
  switch (id) {
    case kLampReset:
      // Taken before the four values change, so that undo can bring them back.
      SaveFrameStateSnapshot();
      for (int index = 0; index < 4; ++index) SetLamp(kLampRows[index], Device().lampReset[index]);
      ShowLamps(dialog);
      break;
    case kUndoCommand:
      SwapFrameStateSnapshot();
      ShowLamps(dialog);
      break;
    case IDOK:
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL:
      for (int index = 0; index < 4; ++index) SetDefault(gDefaults, kLampRows[index].field, gLamp.saved[index]);
      EndDialog(dialog, IDCANCEL);
      break;
    default:
      break;
  }
}

void OnLampSlider(HWND dialog, HWND slider, int code) {
  const int id = GetDlgCtrlID(slider);
  for (const LampRow& row : kLampRows)
    if (row.slider == id) {
      // Inside the match, so a scroll message from a slider outside the table saves no snapshot.
      NoteSliderScroll(gLamp.dragging, code);
      SetLamp(row, Slider(dialog, id));
      ShowLamps(dialog);
    }
}

INT_PTR CALLBACK LampDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitLampDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      OnLampCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (lParam) OnLampSlider(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kLampPositionSlot);
      return FALSE;
    case WM_DESTROY:
      if (gLamp.image) DeleteObject(gLamp.image);
      // Cleared because gLamp outlives the dialog and the next opening may fail to load the
      // bitmap's successor before this is tested again.
      gLamp.image = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

// ---- Dialog 421: the internal-profile warning ----

constexpr int kWarningTemplate = 421, kWarningText = 1439, kSuppressBox = 1438;
constexpr uint32_t kWarningCaption = 500, kWarningString = 834;

INT_PTR CALLBACK WarningDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterOnParent(dialog, GetParent(dialog));
      SetWindowTextA(dialog, ModuleString(kWarningCaption).c_str());
      SetDlgItemTextA(dialog, kWarningText, ModuleString(kWarningString).c_str());
      CheckDlgButton(dialog, kSuppressBox,
                     GetDefault(gDefaults, kDefaultCmsWarningSuppressed) ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kSuppressBox) {
        // Stored at the click, so the choice holds whichever button closes the dialog.
        SetDefault(gDefaults, kDefaultCmsWarningSuppressed,
                   static_cast<uint8_t>(IsDlgButtonChecked(dialog, kSuppressBox) == BST_CHECKED));
      } else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void RunAutoPipetteFactorDialog(HWND owner) { RunWithAccelerators(owner, kFactorTemplate, FactorDialogProc); }

void RunLampControlDialog(HWND owner) { RunWithAccelerators(owner, kLampTemplate, LampDialogProc); }

// Does not look at the stored suppression: the warning appears whenever this is called. The button
// pressed is not reported either.
void ShowInternalProfileWarning(HWND owner) {
  EnableToolWindows(false);
  DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(kWarningTemplate), owner, WarningDialogProc, 0);
  EnableToolWindows(true);
}
