/*
 * Runs the modeless palette of step and run buttons, passing its window messages to the shared
 * task route object and carrying out that object's requests on the window. The bitmaps and the
 * object must exist before the dialog is created, because its init message uses both. A message
 * hook filters presses before the buttons get them, subclassed statics paint the step area and
 * markers, and the layout is worked out from rectangles captured once per window. The stored
 * window handle is null until the init message sets it and again as soon as closing begins.
 */
#include "ui/frames/task_route_palette_win32.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/dialogs/alerts.h"
#include "foundation/log/module_string.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "frames/task_route_palette.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/output_size_dialog_win32.h"
#include "ui/shell/prescan_busy_state.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/step_hint_window_win32.h"

namespace {

constexpr int kPaletteTemplate = 1545;
constexpr int kPositionSlot = 19;
constexpr int kOutputSizeStep = 9;
constexpr int kTimerId = 5011;
constexpr UINT kTimerMs = 250;
constexpr int kSetupTemplate = 1550;
constexpr int kSetupCaption = 318;
constexpr int kSetupPositionSlot = 23;
constexpr int kOpenAtStartBox = 1287;
constexpr int kHintsBox = 1307;
constexpr int kMarker = 1382;
constexpr int kSecondMarker = 1383;
constexpr int kStepArea = 1384;
constexpr int kStepAreaImage = 372;
constexpr int kMarkerImage = 374;
constexpr int kMarkerMask = 375;
constexpr int kAlertCaption = 550;
constexpr int kAlertText = 1805;
constexpr int kPaletteZoomCommand = 1060;
constexpr uint32_t kRgbColorMode = 2;

HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

// The window of the one object; the dialog procedure reaches the object through it.
class PaletteWindow : public TaskRouteWindow {
 public:
  bool Create(void* parent) override;
  void Destroy() override;
  void* Handle() const override { return window; }
  void SetButtonImage(int buttonId, int imageId) override;
  void FocusButton(int buttonId) override { if (window) SetFocus(GetDlgItem(window, buttonId)); }
  void SetDefaultButton(int buttonId) override { if (window) SendMessageA(window, DM_SETDEFID, buttonId, 0); }
  void BringToFront() override { if (window) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }
  void MoveStepMarker(int buttonId) override;
  void LayoutPalette(const TaskRoutePrefs& prefs) override;
  void ShowHint(int step, bool recreate) override;
  void RemoveHint() override { hint = DestroyStepHintWindow(hint); }
  void Beep() override { PlayBeep(0); }
  uint32_t Now() override { return TickCountMs(); }
  bool CurrentFrameIsRgb() override { return gCurrentFrame && gCurrentFrame->colorMode == kRgbColorMode; }
  void SendPaletteCommand(int command, bool unzoomFirst) override;
  void ShowFrameAlert() override;
  bool RunOutputSize() override { return RunOutputSizeDialog(window); }
  void SelectSharpeningFilter() override;
  bool RunSetup(TaskRoutePrefs& prefs) override;
  void ActivateMainDialog() override { if (gMainDialog) SetActiveWindow(static_cast<HWND>(gMainDialog)); }
  void PlaceBesidePalette(void* other) override;

  void LoadBitmaps();
  void FreeBitmaps();

  HWND window = nullptr;
  HWND hint = nullptr;
  HHOOK hook = nullptr;
  // The step images (active, inactive) in step order, then the run buttons and the two decorations.
  HBITMAP images[2 * kTaskRouteStepCount + 6] = {};
};

// The window of the one object while it exists; the module's own storage, so
// that a load of the source allocates nothing for it.
PaletteWindow gWindowStorage;
// Set from CreateTaskRoutePalette to DeleteTaskRoutePalette. It points at the static storage
// above, so it is cleared and not deleted.
PaletteWindow* gWindow = nullptr;

// Gives the resource id for a slot of the image array. Even slots hold a step's active image, odd
// ones its inactive image, and the last six follow the list here: slot 5 is the inactive image of
// the third step (5 / 2 = 2, remainder 1). LoadBitmaps fills by this map and Image searches by it,
// so a new image needs both an entry here and a longer array.
int ImageId(int index) {
  constexpr int kOtherImages[] = {kStartIdleImage, kStopRunningImage, kStartRunningImage, kStopIdleImage, 371, 373};
  if (index < 2 * kTaskRouteStepCount) {
    const TaskRouteStep& step = kTaskRouteSteps[index / 2];
    return index % 2 == 0 ? step.activeImage : step.inactiveImage;
  }
  return kOtherImages[index - 2 * kTaskRouteStepCount];
}

void PaletteWindow::LoadBitmaps() {
  for (int i = 0; i < static_cast<int>(sizeof images / sizeof images[0]); ++i)
    images[i] = static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(ImageId(i)), IMAGE_BITMAP, 0, 0, 0));
}

void PaletteWindow::FreeBitmaps() {
  for (HBITMAP& image : images) {
    // The controls only borrow these bitmaps, so they are freed here. Clearing the slot makes a
    // second call harmless.
    if (image) DeleteObject(image);
    image = nullptr;
  }
}

// Finds the loaded bitmap by resource id. It reads through gWindow, which must be set; an id
// outside the map, or one whose load failed, gives null.
HBITMAP Image(int id) {
  for (int i = 0; i < static_cast<int>(sizeof gWindow->images / sizeof gWindow->images[0]); ++i)
    if (ImageId(i) == id) return gWindow->images[i];
  return nullptr;
}

void PaletteWindow::SetButtonImage(int buttonId, int imageId) {
  if (window) SendDlgItemMessageA(window, buttonId, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(Image(imageId)));
}

RECT ItemRectInClient(HWND dialog, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dialog, id), &r);
  // A RECT is two points in a row, so the count of 2 converts both corners from screen to client
  // coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void PaletteWindow::MoveStepMarker(int buttonId) {
  if (!window) return;
  const RECT button = ItemRectInClient(window, buttonId);
  const RECT marker = ItemRectInClient(window, kMarker);
  const int height = marker.bottom - marker.top;
  // The marker stands 2 pixels left of the button, centred on its height. For a button with left
  // 40, top 100 and bottom 130 and a marker 16 wide and 10 high, that is x = 40 - 16 - 2 = 22 and
  // y = (100 + 130 - 10) / 2 = 110.
  SetWindowPos(GetDlgItem(window, kMarker), nullptr, button.left - (marker.right - marker.left) - 2,
               (button.top + button.bottom - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // A marker has the ground beneath it painted into its own pixels, and a move carries those
  // along, so it must be painted again at the new place.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The palette's controls and height as the template made them, captured at the first layout.
struct OriginalLayout {
  // Destroy clears this, so the next window is captured afresh.
  bool captured = false;
  std::vector<std::pair<int, RECT>> controls;
  int windowHeight = 0;
  // The lowest bottom edge of the step controls; whatever starts at or below it moves up when
  // steps are left out.
  int stepsBottom = 0;
};
OriginalLayout gOriginal;

// Must run while the controls still stand where the template put them. Every later layout starts
// from these rectangles and not from the present ones, so repeated layouts do not add up their
// shifts. Controls are looked up by id, so only a control with an id of its own gets its own
// rectangle.
void CaptureLayout(HWND window) {
  gOriginal.controls.clear();
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    const RECT r = ItemRectInClient(window, id);
    gOriginal.controls.push_back({id, r});
    if (StepFromControlId(id) != 0 && r.bottom > gOriginal.stepsBottom) gOriginal.stepsBottom = r.bottom;
  }
  RECT outer = {};
  GetWindowRect(window, &outer);
  gOriginal.windowHeight = outer.bottom - outer.top;
  gOriginal.captured = true;
}

// The distance from a step button to the next one below it in the template.
int StepPitch(int index) {
  RECT here = {}, next = {};
  for (const auto& control : gOriginal.controls) {
    if (control.first == kTaskRouteSteps[index].buttonId) here = control.second;
    if (index + 1 < kTaskRouteStepCount && control.first == kTaskRouteSteps[index + 1].buttonId) next = control.second;
  }
  // The last step has no button below it, so its height takes the place of the distance. Tops at
  // 20 and 52 give 32; a last button from 180 to 208 gives 28.
  return index + 1 < kTaskRouteStepCount ? next.top - here.top : here.bottom - here.top;
}

// A used step button goes to its template place, moved up by the unused
// steps above it; an unused one is hidden and moved out of sight to the right.
void PlaceStepButton(HWND button, const RECT& original, int shiftUp, bool used) {
  constexpr int kOutOfSight = 5000;
  SetWindowPos(button, nullptr, used ? original.left : original.left + kOutOfSight, original.top - shiftUp, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(button, used ? SW_SHOW : SW_HIDE);
}

void PaletteWindow::LayoutPalette(const TaskRoutePrefs& prefs) {
  if (!window) return;
  if (!gOriginal.captured) CaptureLayout(window);
  // Each unused step is moved out of sight and every button below it moves up into its place.
  int shiftAbove[kTaskRouteStepCount] = {};
  int shift = 0;
  for (int i = 0; i < kTaskRouteStepCount; ++i) {
    // Recorded before the step's own distance is added, since a step is moved only by the unused
    // ones above it. With a pitch of 32 and steps 2 and 4 unused, steps 1 to 5 get 0, 0, 32, 32
    // and 64, and the final shift is 64.
    shiftAbove[i] = shift;
    if (!prefs.used[i]) shift += StepPitch(i);
  }
  for (const auto& control : gOriginal.controls) {
    HWND child = GetDlgItem(window, control.first);
    const RECT& r = control.second;
    const int step = StepFromControlId(control.first);
    if (step != 0) {
      PlaceStepButton(child, r, shiftAbove[step - 1], prefs.used[step - 1] != 0);
    } else if (control.first == kStepArea) {
      // The step area keeps its place and gives up the whole shift in height, while controls below
      // the steps move up by the same amount. A control that starts higher and is neither matches
      // no branch and stays where it is.
      SetWindowPos(child, nullptr, 0, 0, r.right - r.left, r.bottom - r.top - shift, SWP_NOMOVE | SWP_NOZORDER);
    } else if (r.top >= gOriginal.stepsBottom) {
      SetWindowPos(child, nullptr, r.left, r.top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
  }
  RECT outer = {};
  GetWindowRect(window, &outer);
  // The height comes from the captured one and not the current one, so bringing a step back makes
  // the window grow again: 400 with a shift of 64 gives 336, and with no shift 400 once more.
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, gOriginal.windowHeight - shift,
               SWP_NOMOVE | SWP_NOZORDER);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Steps count from 1. While a hint is up the call does nothing, so RemoveHint has to come first
// when another step's hint is wanted.
void PaletteWindow::ShowHint(int step, bool) {
  if (!window || hint) return;
  HWND button = GetDlgItem(window, kTaskRouteSteps[step - 1].buttonId);
  RECT beside = {};
  GetWindowRect(window, &beside);
  RECT r = {};
  GetWindowRect(button, &r);
  // The rectangle handed on has the palette's left and right edges but the button's top and
  // bottom, which puts the hint beside the palette at the height of its step.
  beside.top = r.top;
  beside.bottom = r.bottom;
  hint = ShowStepHintWindow(window, static_cast<uint32_t>(StepTextId(step)), beside);
}

void PaletteWindow::PlaceBesidePalette(void* other) {
  HWND moved = static_cast<HWND>(other);
  if (!window || !moved) return;
  RECT palette = {}, stepNine = {}, size = {}, work = {}, hintRect = {};
  GetWindowRect(window, &palette);
  GetWindowRect(GetDlgItem(window, StepButtonId(kOutputSizeStep)), &stepNine);
  GetWindowRect(moved, &size);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The hint counts only if it exists, its rectangle can be read and it starts at or beyond the
  // palette's right edge.
  const bool hintOnRight = hint && GetWindowRect(hint, &hintRect) && hintRect.left >= palette.right;
  // The leading :: picks the free function that computes the place; without it the name would mean
  // this method, which takes other arguments.
  const WinPoint at = ::PlaceBesidePalette(WinRect{palette.left, palette.top, palette.right, palette.bottom},
                                           stepNine.top, size.right - size.left,
                                           WinRect{work.left, work.top, work.right, work.bottom}, hintOnRight);
  SetWindowPos(moved, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaletteWindow::SendPaletteCommand(int command, bool unzoomFirst) {
  HWND palette = static_cast<HWND>(gPaletteWindow);
  if (!palette) return;
  // A zoomed preview goes back to the whole scan area before the step prescans it.
  if (unzoomFirst && gPreviewZoomed) SendMessageA(palette, WM_COMMAND, MAKEWPARAM(kPaletteZoomCommand, BN_CLICKED), 0);
  // The zoom command above has been handled by the time this one goes out. SendNotifyMessageA also
  // waits for the handling when the window belongs to the calling thread, and returns at once when
  // it belongs to another.
  SendNotifyMessageA(palette, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
}

void PaletteWindow::ShowFrameAlert() {
  ShowMessageBox(window, ModuleString(kAlertCaption).c_str(), ModuleString(kAlertText).c_str(), MB_OK | MB_ICONINFORMATION,
                 kAlertCaption, kAlertText);
}

void PaletteWindow::SelectSharpeningFilter() {
  HWND page = PaletteFramePage();
  if (!page) return;
  constexpr uint32_t kSharpeningFilterKind = 1;
  ChooseFilterKind(page, kSharpeningFilterKind);
}

// ---- The step area and the markers: the area's ground stretched to its size, the markers masked over it ----

constexpr int kDecorations[] = {kStepArea, kMarker, kSecondMarker};
// The statics' own procedures (step area, first marker, second marker) while the window is open.
WNDPROC gDecorationProcs[3] = {};
// The step area's ground and the marker with its mask.
HBITMAP gAreaImage = nullptr;
HBITMAP gMarkerImage = nullptr;
HBITMAP gMarkerMask = nullptr;

// Returns the slot itself, so subclassing, forwarding and restoring share one mapping. Any id
// other than the step area and the first marker lands in the third slot.
WNDPROC& DecorationProc(int id) { return gDecorationProcs[id == kStepArea ? 0 : id == kMarker ? 1 : 2]; }

void StretchImage(HDC dc, HBITMAP image, const RECT& to, DWORD operation) {
  BITMAP size = {};
  // An image that failed to load draws nothing, and the rest of the painting goes on.
  if (!image || !GetObjectA(image, sizeof size, &size)) return;
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, image);
  // Dropped rows and columns are simply left out in this mode. A mode that combines pixels would
  // change the edges of the marker's mask.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source, 0, 0, size.bmWidth, size.bmHeight,
             operation);
  // The bitmap must leave the device context before that is deleted, as a bitmap still selected
  // somewhere cannot be freed later.
  SelectObject(source, old);
  DeleteDC(source);
}

// The step area's ground where it lies under the control, so that a marker shows the area through its mask.
void PaintStepGround(HWND control, HDC dc) {
  RECT area = {};
  GetWindowRect(GetDlgItem(GetParent(control), kStepArea), &area);
  // In the control's own coordinates the area usually starts at negative values: a marker at 12,
  // 50 over an area at 10, 10 gets the origin -2, -40. The whole ground is drawn from there and
  // clipped to the control, so it lines up with the area around it.
  MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&area), 2);
  StretchImage(dc, gAreaImage, area, SRCCOPY);
}

LRESULT CALLBACK DecorationWindowProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = GetDlgCtrlID(control);
  // Claiming the background as erased avoids flicker, since the paint below puts the ground there
  // itself.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    PaintStepGround(control, dc);
    if (id != kStepArea) {
      RECT r = {};
      GetClientRect(control, &r);
      // The mask has to go first. Where it is white the ground stays, where it is black the ground
      // becomes 0, and the marker is then OR-ed in: ground 5A with mask FF and image 00 stays 5A,
      // with mask 00 and image C0 it becomes C0.
      StretchImage(dc, gMarkerMask, r, SRCAND);
      StretchImage(dc, gMarkerImage, r, SRCPAINT);
    }
    EndPaint(control, &paint);
    return 0;
  }
  return CallWindowProcA(DecorationProc(id), control, message, wParam, lParam);
}

void SubclassDecorations(HWND window) {
  gAreaImage = static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(kStepAreaImage), IMAGE_BITMAP, 0, 0, 0));
  gMarkerImage = static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(kMarkerImage), IMAGE_BITMAP, 0, 0, 0));
  gMarkerMask = static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(kMarkerMask), IMAGE_BITMAP, 0, 0, 0));
  // The area lies under the buttons and markers and leaves them out when it paints.
  SetWindowPos(GetDlgItem(window, kStepArea), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The exchange returns each static's previous procedure, which DecorationWindowProc needs for
  // every message it does not handle itself.
  for (int id : kDecorations)
    DecorationProc(id) = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        GetDlgItem(window, id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DecorationWindowProc)));
}

// Runs from the palette's WM_DESTROY, when the child controls still exist. The procedures go back
// before the bitmaps are deleted, so no later paint uses a freed image; the cleared slots make a
// second call do nothing.
void RestoreDecorations(HWND window) {
  for (int id : kDecorations) {
    WNDPROC& original = DecorationProc(id);
    if (original) SetWindowLongPtrA(GetDlgItem(window, id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    original = nullptr;
  }
  for (HBITMAP* image : {&gAreaImage, &gMarkerImage, &gMarkerMask}) {
    if (*image) DeleteObject(*image);
    *image = nullptr;
  }
}

// ---- Dialog 1550: which steps the palette offers, its hints and its opening at start ----

// The preferences the open setup dialog edits.
TaskRoutePrefs* gSetupPrefs = nullptr;

void OnSetupInit(HWND dialog) {
  RestoreDialogPosition(dialog, kSetupPositionSlot);
  SetWindowTextA(dialog, ModuleString(kSetupCaption).c_str());
  for (int step = 1; step <= kTaskRouteStepCount; ++step) {
    CheckDlgButton(dialog, StepCheckBoxId(step), gSetupPrefs->used[step - 1] ? BST_CHECKED : BST_UNCHECKED);
    // These bitmaps belong to the palette's window object, and this dialog only shows them.
    SendDlgItemMessageA(dialog, StepButtonId(step), BM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(Image(kTaskRouteSteps[step - 1].activeImage)));
  }
  CheckDlgButton(dialog, kOpenAtStartBox, gSetupPrefs->openAtStart ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, kHintsBox, gSetupPrefs->showHints ? BST_CHECKED : BST_UNCHECKED);
  AddDialogTooltips(kSetupTemplate, dialog);
  SetTimer(dialog, kTimerId, kTimerMs, nullptr);
}

void OnSetupCommand(HWND dialog, int id) {
  const bool checked = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
  const int step = StepFromControlId(id);
  // StepFromControlId also answers for the step buttons shown in this dialog, so the id is
  // compared to let only the check boxes change a step.
  if (step != 0 && id == StepCheckBoxId(step)) {
    // The last two used steps stay.
    if (!SetStepUsed(*gSetupPrefs, step, checked)) {
      // A refusal puts the check back, so that the box agrees with the step that stays in use.
      CheckDlgButton(dialog, id, BST_CHECKED);
      PlayBeep(0);
    }
    return;
  }
  switch (id) {
    case kOpenAtStartBox: gSetupPrefs->openAtStart = checked ? 1 : 0; break;
    case kHintsBox: gSetupPrefs->showHints = checked ? 1 : 0; break;
    case IDOK: EndDialog(dialog, 1); break;
    case IDCANCEL:
    case 40007: EndDialog(dialog, 0); break;
    default: break;
  }
}

INT_PTR CALLBACK SetupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnSetupInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnSetupCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam == kTimerId) UpdateHintLine(dialog, kSetupTemplate, nullptr);
      return TRUE;
    case WM_DESTROY:
      RemoveDialogTooltips(kSetupTemplate, dialog);
      KillTimer(dialog, kTimerId);
      return FALSE;
    default:
      return FALSE;
  }
}

// Changes go into prefs as they are made, and a false result does not take them back; a caller
// that wants Cancel to undo them has to pass a copy.
bool PaletteWindow::RunSetup(TaskRoutePrefs& prefs) {
  gSetupPrefs = &prefs;
  // A modal dialog disables only its owner, so the other tool windows are disabled separately and
  // enabled again afterwards.
  EnableToolWindows(false);
  const INT_PTR result = DialogBoxParamA(Module(), MAKEINTRESOURCEA(kSetupTemplate), window, SetupDialogProc, 0);
  EnableToolWindows(true);
  gSetupPrefs = nullptr;
  // A dialog that could not be opened gives 0 or -1 and so counts as not accepted.
  return result == 1;
}

// Presses of a run button that must not act are swallowed before the button sees them.
LRESULT CALLBACK TaskRouteMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  // Code 0 is MSGF_DIALOGBOX, a message on its way to dialog handling. Returning 1 ends its
  // journey; anything not consumed here goes on to the next hook.
  if (code == 0 && gWindow && gWindow->window && gTaskRoutePalette) {
    MSG* message = reinterpret_cast<MSG*>(lParam);
    // Shortcuts are translated here only for messages addressed to the palette itself, not to one
    // of its buttons.
    if (message->hwnd == gWindow->window && gMainAccelerators[0] &&
        TranslateAcceleratorA(gWindow->window, static_cast<HACCEL>(gMainAccelerators[0]), message))
      return 1;
    // The second of two quick presses arrives as a double click instead of a button-down, so both
    // are tested. The message's point is in screen coordinates, as is the button's rectangle.
    if (message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONDBLCLK) {
      POINT point = message->pt;
      for (int id : {kTaskRouteStartButton, kTaskRouteStopButton}) {
        RECT r = {};
        HWND button = GetDlgItem(gWindow->window, id);
        if (button && GetWindowRect(button, &r) && PtInRect(&r, point) && gTaskRoutePalette->HitTestRunButtons(id))
          return 1;
      }
    }
  }
  return CallNextHookEx(gWindow ? gWindow->hook : nullptr, code, wParam, lParam);
}

void OnPaletteStepButton(int id, int notification) {
  TaskRoutePalette& palette = *gTaskRoutePalette;
  // Nothing runs while the floating palette prescans.
  if (gUiBusyState == kUiPrescanRunning) return;
  if (StepFromControlId(id) != 0) {
    switch (notification) {
      case BN_SETFOCUS: palette.OnStepFocus(id); break;
      case BN_KILLFOCUS: palette.OnStepFocusLost(id); break;
      case BN_CLICKED:
      // A double click counts as one more click, so a quick second press is not lost.
      case BN_DOUBLECLICKED: palette.OnStepClick(id); break;
      default: break;
    }
    return;
  }
  palette.OnPaletteCommand(id);
}

INT_PTR TaskRoutePaletteMessage(HWND window, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Stored here and not from the result of CreateDialogParamA, because the calls below already
      // reach the window through this handle before creation returns.
      gWindow->window = window;
      RestoreDialogPosition(window, kPositionSlot);
      SendDlgItemMessageA(window, 1459, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(Image(371)));
      SendDlgItemMessageA(window, 1385, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(Image(373)));
      SubclassDecorations(window);
      gTaskRoutePalette->OnPaletteInit();
      AddDialogTooltips(kPaletteTemplate, window);
      SetTimer(window, kTimerId, kTimerMs, nullptr);
      // Shown without activation, and the FALSE result keeps the dialog manager from setting the
      // focus, so the window the user is working in keeps it.
      ShowWindow(window, SW_SHOWNOACTIVATE);
      return FALSE;
    case WM_COMMAND:
      OnPaletteStepButton(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam != kTimerId) return FALSE;
      UpdateHintLine(window, kPaletteTemplate, nullptr);
      gTaskRoutePalette->OnTimer();
      return TRUE;
    case WM_ACTIVATE:
      gTaskRoutePalette->OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return FALSE;
    case WM_WINDOWPOSCHANGED:
      // Position messages also come before the init message and while Destroy takes the window
      // down. The stored handle is null then, so those positions are not saved.
      if (window != gWindow->window) return FALSE;
      StoreWindowPosition(window, kPositionSlot);
      // The step hint follows the palette.
      if (GetActiveWindow() == window) gTaskRoutePalette->ShowStepHint(true);
      return FALSE;
    case WM_CLOSE:
      gTaskRoutePalette->ClosePalette();
      return TRUE;
    case WM_DESTROY:
      // Works with the message's own handle, as Destroy has already cleared the stored one.
      RemoveDialogTooltips(kPaletteTemplate, window);
      KillTimer(window, kTimerId);
      RestoreDecorations(window);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK TaskRoutePaletteProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  // Messages that arrive while either pointer is null get the dialog's default handling.
  return gTaskRoutePalette && gWindow ? TaskRoutePaletteMessage(window, message, wParam) : FALSE;
}

bool PaletteWindow::Create(void* parent) {
  if (window) return true;
  hook = SetWindowsHookExA(WH_MSGFILTER, TaskRouteMessageHook, nullptr, GetCurrentThreadId());
  CreateDialogParamA(Module(), MAKEINTRESOURCEA(kPaletteTemplate), static_cast<HWND>(parent), TaskRoutePaletteProc, 0);
  // The init message sets the handle, so a null one here means that no palette came up and the
  // hook has nothing to serve.
  if (!window && hook) {
    UnhookWindowsHookEx(hook);
    hook = nullptr;
  }
  return window != nullptr;
}

void PaletteWindow::Destroy() {
  RemoveHint();
  if (hook) UnhookWindowsHookEx(hook);
  hook = nullptr;
  HWND closing = window;
  // Cleared before DestroyWindow, so the messages sent during the teardown, and the hook, no
  // longer find an open palette.
  window = nullptr;
  gOriginal.captured = false;
  if (closing) DestroyWindow(closing);
}

}  // namespace

void CreateTaskRoutePalette() {
  if (gTaskRoutePalette) return;
  gWindow = &gWindowStorage;
  *gWindow = PaletteWindow();
  // The storage has just been reset, which would lose bitmaps still held; DeleteTaskRoutePalette
  // frees them before a new creation can get this far.
  gWindow->LoadBitmaps();
  // Assigned before the init call, because the dialog procedure ignores every message while this
  // pointer is null.
  gTaskRoutePalette = ConstructTaskRoutePalette(gWindow);
  gTaskRoutePalette->InitTaskRoutePalette();
}

void DeleteTaskRoutePalette() {
  if (!gTaskRoutePalette) return;
  // The window closes through the object first, and only then are the images its buttons show
  // freed. The object is deleted after that, and gWindow is cleared last.
  gTaskRoutePalette->DestroyTaskRoutePalette();
  gWindow->FreeBitmaps();
  delete gTaskRoutePalette;
  gTaskRoutePalette = nullptr;
  gWindow = nullptr;
}
