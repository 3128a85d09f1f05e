/*
 * Runs the dialog page on which a film curve is edited. Handlers change gNegativeToolProfile in
 * place and keep the page's state in gPage, so the undo and comparison copies have to be taken
 * before a change. Most changes only mark the display dirty and leave the drawing to the upkeep
 * timer, while drags redraw at once and render the preview when the pointer rests. A message hook
 * takes button presses before the buttons get them. InitPage sets up the state, and EndPage gives
 * back the hook, the window procedures and the lists.
 */
#include "ui/sharpen/negative_curves_page_win32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/sharpen/negative_curves_page_parts_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_preview.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "tone/gamma_tables.h"
#include "tone/tone_curve.h"
#include "ui/color/color_wheel_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_window_win32.h"

namespace negative_curves_page {

CurvesPage gPage;

// The index is limited to the last curve, so one chosen for a longer profile still gives a curve:
// index 4 with three curves gives curve 2. Callers must handle null, which means no profile or no
// curves.
FilmCurve* Curve() {
  const int curves = FilmCurveCount(gNegativeToolProfile);
  if (!gNegativeToolProfile || curves < 1) return nullptr;
  return FilmCurveAt(gNegativeToolProfile, std::min(gPage.curveIndex, curves - 1));
}

bool SamplePickPoint(double gamma, bool linear, double out[3]) {
  HWND preview = gMainDialog ? GetDlgItem(static_cast<HWND>(gMainDialog), kPreviewControl) : nullptr;
  RECT r;
  if (!preview || !GetClientRect(preview, &r)) return false;
  // Turns the stored fraction into a rounded pixel: 0.25 of a 401 pixel width is 100.25, giving x
  // = 100.
  const auto x = static_cast<int16_t>(r.left + static_cast<int>((r.right - r.left) * gPage.pickX + 0.5));
  const auto y = static_cast<int16_t>(r.top + static_cast<int>((r.bottom - r.top) * gPage.pickY + 0.5));
  uint16_t sample[3];
  if (!ReadPreviewPixel(sample, x, y, GetDefault(gDefaults, kDefaultDensitometerRadius))) return false;
  std::vector<uint16_t> table(kTableSize);
  // This global is switched on around the table builds only and goes back to 0 below. A return
  // added between the two would leave it set for later conversions.
  gNegativeToolLinear = linear ? 1 : 0;
  for (int c = 0; c < 3; ++c) {
    BuildGammaTableForMode(table.data(), kTableSize, gamma, static_cast<int16_t>(c + 1), 1, gCurrentFrame);
    // Dividing by 4 brings a 16-bit sample into the 16384 entries: 65535 / 4 = 16383, the last
    // index. A table value of 16383 comes out as 1.0.
    out[c] = table[sample[c] / 4] * (1.0 / (kTableSize - 1));
  }
  gNegativeToolLinear = 0;
  return true;
}

}  // namespace negative_curves_page

using namespace negative_curves_page;

namespace {

HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

// Without a frame, or with a reference of 0, profile 1 is used.
int32_t LoadedProfileId() {
  const int32_t id = gCurrentFrame ? static_cast<int32_t>(gCurrentFrame->filmProfileRef) : 0;
  return id ? id : 1;
}

// Frees the list in the slot and takes ownership of the new one, so list must not be the one
// already there. Null just empties the slot.
void Replace(FilmPointList** slot, FilmPointList* list) {
  FreeFilmPointList(*slot);
  *slot = list;
}

// There is one level of undo: each copy replaces the one before, so call this once per gesture and
// before its first change.
void SaveUndoCopy() { Replace(&gPage.undo, CopyFilmPointList(gNegativeToolProfile)); }

void ReloadProfile() { LoadFilmProfile(&gNegativeToolProfile, LoadedProfileId()); }

bool ProfileChanged() { return FilmProfileChanged(gNegativeToolProfile, gPage.editStart); }

CurvesPageButtons ButtonStates() {
  return CurvesPageButtonStates(gPage.editing, ProfileChanged(), LoadedProfileId());
}

// The four channel buttons, 1342 to 1345, share the default case.
bool ButtonActive(int id) {
  const CurvesPageButtons b = ButtonStates();
  switch (id) {
    case kEditToggle: return b.toggle;
    case kSmoothButton: return b.smooth;
    case kResetButton: return b.reset;
    case kSaveOverButton: return b.saveOver;
    case kSaveAsButton: return b.saveAs;
    default: return b.channels;
  }
}

void ShowButtonFaces(HWND page) {
  for (int i = 0; i < 8; ++i)
    SetButtonImageIfChanged(page, kButtons[i], ButtonActive(kButtons[i]) ? gPage.active[i] : gPage.inactive[i]);
  SetButtonImageIfChanged(page, kEditToggle, gPage.toggle);
}

// When the pick point cannot be sampled the wheel keeps its former values. SamplePickPoint reads
// pickX and pickY, so these must be set first.
void GiveWheelPickValues(bool centre) {
  double v[3];
  if (!gPage.wheel || !SamplePickPoint(1.0, false, v)) return;
  gPage.wheel->FreeWheelBitmap();
  gPage.wheel->SetWheelValues(v[0], v[1], v[2]);
  if (centre) gPage.wheel->CentreWheelOnColour(v[0], v[1], v[2]);
  gPage.wheel->InvalidateWheel();
  gPage.wheel->InvalidateBar();
}

// GetWindowRect answers in screen coordinates; mapping two points converts both corners to the
// page's client coordinates.
RECT ControlRect(HWND page, int id) {
  RECT r = {};
  GetWindowRect(GetDlgItem(page, id), &r);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The colour area shown inside the page or cut off below the curve display.
void ShowColourArea(HWND page, bool shown) {
  for (int id : {int{kWheel}, int{kBar}, int{kZoomIn}, int{kZoomOut}})
    ShowWindow(GetDlgItem(page, id), shown ? SW_SHOWNA : SW_HIDE);
  // The page ends a margin below its lowest counted control: with the plot ending at 200 and the
  // wheel, bar and zoom button at 320, 330 and 310, the height is 336. Hidden, it is 206.
  int bottom = ControlRect(page, kPlot).bottom;
  if (shown)
    for (int id : {int{kWheel}, int{kBar}, int{kZoomOut}}) bottom = std::max<int>(bottom, ControlRect(page, id).bottom);
  RECT window;
  GetWindowRect(page, &window);
  SetWindowPos(page, nullptr, 0, 0, window.right - window.left, bottom + kPageMargin,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceNegativeToolPage();
}

// The preview follows a gesture's changes once the pointer has rested.
void RefreshPreview() {
  if (NegativeHighBitSource())
    RenderPreview(true);
  else
    RefreshFramesPreview(1);
}

// Follows the left button until it is let go; step reports a change.
template <typename Step>
void TrackLeftButton(Step step) {
  // changed remembers that the gesture did anything at all, pending that a change has not been
  // rendered yet. If the last change came at 150 ms, the preview is rendered at about 350 ms with
  // the button still down, and once more after release.
  bool changed = false, pending = false;
  uint32_t lastChange = TickCountMs();
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    if (step()) {
      changed = pending = true;
      lastChange = TickCountMs();
    } else if (pending && TickCountMs() - lastChange >= kRenderRestMs) {
      RefreshPreview();
      pending = false;
    }
    // Only paint messages are taken from the queue, so the plot redraws during the drag while
    // queued input and the upkeep timer wait until the loop ends.
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
    SleepMs(10);
  }
  if (changed) RefreshPreview();
}

// The index of the selected channel's mark under a point of the plot, or -1.
int MarkAt(POINT at) {
  // The hit area is 6 pixels square: a mark at x = 50 is hit from 48 to 53. Where marks overlap
  // the first one wins. The marks are in the plot control's client coordinates, so the point must
  // be too.
  const std::vector<POINT>& marks = gPage.marks[gPage.channel];
  for (size_t k = 0; k < marks.size(); ++k)
    if (at.x >= marks[k].x - 2 && at.x <= marks[k].x + 3 && at.y >= marks[k].y - 2 && at.y <= marks[k].y + 3)
      return static_cast<int>(k);
  return -1;
}

POINT ScreenToControl(HWND page, int id, POINT screen) {
  ScreenToClient(GetDlgItem(page, id), &screen);
  return screen;
}

void DragPoint(POINT press, int mark) {
  FilmCurve* curve = Curve();
  if (!curve) return;
  // Ctrl is read once at the press, so pressing or releasing it later does not change the running
  // drag.
  const bool single = IsKeyDown(VK_CONTROL);
  SaveUndoCopy();
  // Keeps the curve's bytes as they were at the press. Each step works from this copy and the
  // whole distance moved, so steps do not add up rounding errors and moving back undoes the drag's
  // offset.
  std::vector<uint8_t> pressed(FilmCurveSize(curve));
  std::memcpy(pressed.data(), curve, pressed.size());
  // At least 1, so that a collapsed plot does not lead to a division by zero.
  const double width = std::max<LONG>(gPage.plot.right - gPage.plot.left, 1);
  const double height = std::max<LONG>(gPage.plot.bottom - gPage.plot.top, 1);
  POINT last = press;
  TrackLeftButton([&] {
    const WinPoint at = CursorScreenPosition();
    if (at.x == last.x && at.y == last.y) return false;
    last = POINT{at.x, at.y};
    FilmCurve* now = Curve();
    if (!now) return false;
    // The marks leave out curve point 0, hence mark + 1. Screen y grows downwards, so the vertical
    // difference is reversed: 20 pixels up in a plot 200 high gives +0.1.
    DragFilmCurvePoint(now, reinterpret_cast<const FilmCurve*>(pressed.data()), mark + 1, gPage.channel, single,
                       (at.x - press.x) / width, (press.y - at.y) / height, kDisplayGamma);
    RedrawPlot();
    return true;
  });
}

// Bends the three colours' outputs until the pick point converts to target
// (null: the grey of its present mean).
void FitPickColour(const double* target) {
  std::vector<uint16_t> table(65536);
  // Each round samples the point again through the curve the last round left, so what is still off
  // gets corrected. The rounds run to the end even if the target is met early, unless the curve or
  // the sample is lost.
  for (int round = 0; round < kColourRounds; ++round) {
    double present[3];
    FilmCurve* curve = Curve();
    if (!curve || !SamplePickPoint(1.0, false, present)) return;
    // The grey is taken afresh each round: 0.2, 0.4 and 0.6 give 0.4 for all three.
    const double grey = (present[0] + present[1] + present[2]) / 3;
    ToneCurve tone(1);
    CurvePoint point = {};
    for (int c = 0; c < 3; ++c) {
      point.source[c + 1] = present[c];
      point.target[c + 1] = target ? target[c] : grey;
    }
    tone.AddCurvePoint(&point);
    for (int c = 0; c < 3; ++c) {
      // The table starts as the identity for each colour, because the build writes its correction
      // into it and the last colour's would otherwise carry over.
      for (int i = 0; i < 65536; ++i) table[i] = static_cast<uint16_t>(i);
      if (tone.BuildPointCorrectionTable(table.data(), 1, 65536, 65536, 0, 65535, 0, 65535, nullptr,
                                         static_cast<int16_t>(c + 1)))
        RemapFilmCurveOutputs(curve, c + 1, table.data());
    }
  }
}

void DragColour(bool bar) {
  SaveUndoCopy();
  // A position the pointer cannot have, so the first step counts as a move and a plain click
  // already sets the colour.
  POINT last{-100000, -100000};
  TrackLeftButton([&] {
    const WinPoint at = CursorScreenPosition();
    if (at.x == last.x && at.y == last.y) return false;
    last = POINT{at.x, at.y};
    if (bar) {
      gPage.wheel->TrackBarMouse(&last);
    } else {
      gPage.wheel->TrackWheelMouse(&last);
      gPage.wheel->InvalidateBar();
    }
    double target[3];
    // The target is read back from the wheel after it has followed the mouse, and the wheel is not
    // set from the fitted result, so it stays where the user put it.
    gPage.wheel->GetWheelValues(&target[0], &target[1], &target[2]);
    FitPickColour(target);
    RedrawPlot();
    return true;
  });
}

void OnButtonDown(HWND page, LPARAM lParam) {
  // The signed casts keep negative coordinates, which occur on a monitor left of or above the main
  // one.
  POINT screen{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  // Both forms are needed: the plot's rectangle is in screen coordinates, those of the wheel and
  // the bar in the page's client coordinates.
  const POINT client = screen;
  ClientToScreen(page, &screen);
  RECT plot;
  GetWindowRect(GetDlgItem(page, kPlot), &plot);
  if (PtInRect(&plot, screen)) {
    // Points are dragged only while editing, where their marks show.
    const int mark = gPage.editing ? MarkAt(ScreenToControl(page, kPlot, screen)) : -1;
    if (mark >= 0) DragPoint(screen, mark);
    return;
  }
  if (!gPage.colourMode || !gPage.wheel) return;
  const RECT wheel = ControlRect(page, kWheel), bar = ControlRect(page, kBar);
  if (PtInRect(&wheel, client)) return DragColour(false);
  if (PtInRect(&bar, client)) return DragColour(true);
}

bool OnSetCursor(HWND page) {
  POINT screen;
  GetCursorPos(&screen);
  RECT plot;
  GetWindowRect(GetDlgItem(page, kPlot), &plot);
  if (gPage.editing && PtInRect(&plot, screen) && MarkAt(ScreenToControl(page, kPlot, screen)) >= 0)
    SetCursorById(kPointCursor);
  else
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  // A dialog procedure hands back this message's result through DWLP_MSGRESULT; TRUE stops further
  // processing, which could set another cursor.
  SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
  return true;
}

void EndEditing() {
  gPage.editing = false;
  gPage.colourMode = false;
  ShowColourArea(gPage.page, false);
  Replace(&gPage.undo, nullptr);
  Replace(&gPage.editStart, nullptr);
  // Loading again drops unsaved changes. After a save it loads the saved profile, as SaveProfile
  // has by then put the new id into the frame.
  ReloadProfile();
}

void ToggleEditing() {
  if (!gPage.editing) {
    gPage.editing = true;
    // This copy is what ProfileChanged compares with. Undo is emptied so that it cannot reach back
    // before this editing session.
    Replace(&gPage.editStart, CopyFilmPointList(gNegativeToolProfile));
    Replace(&gPage.undo, nullptr);
  } else {
    EndEditing();
    RefreshPreview();
  }
  RefreshCurvesPage();
}

void SaveProfile(bool overwrite) {
  if (!gPage.editing) return;
  if (ProfileChanged()) {
    auto id = static_cast<int16_t>(LoadedProfileId());
    // When saving does not succeed, editing stays on with the changes kept. An unchanged profile
    // skips the save and just ends editing.
    if (!SaveFilmProfile(gNegativeToolProfile, &id, overwrite)) return RefreshCurvesPage();
    if (gCurrentFrame) gCurrentFrame->filmProfileRef = static_cast<uint32_t>(id);
    gSessionFrame.filmProfileRef = static_cast<uint32_t>(id);
    SetPendingFilmProfile(id);
  }
  EndEditing();
  RefreshCurvesPage();
}

void Undo() {
  if (!gPage.undo) return;
  // Swapping instead of copying makes a second undo bring the change back.
  std::swap(gNegativeToolProfile, gPage.undo);
  // Forced, because the profile has been exchanged while the exposure may be the same.
  SelectCurvesPageCurve(true);
  RefreshCurvesPage();
  if (NegativeHighBitSource()) RenderPreview(true);
}

void OnCommand(HWND page, int id) {
  if (id > kUndoCommand) return;
  if (id == kUndoCommand) {
    gPage.undoTranslated = true;
    return Undo();
  }
  if (id == kEditToggle) return ToggleEditing();
  if (id >= kZoomIn && id <= kZoomOut) {
    if (!gPage.colourMode || !gPage.wheel) return;
    if (id == kZoomIn) {
      GiveWheelPickValues(true);
      gPage.wheel->ZoomWheelIn();
    } else {
      gPage.wheel->ZoomWheelOut();
    }
    return;
  }
  // Everything below changes the curve or its display and needs editing on; the toggle and the
  // zoom buttons are handled above.
  if (!gPage.editing) return;
  switch (id) {
    case kSmoothButton:
      SaveUndoCopy();
      SmoothFilmCurve(Curve());
      RefreshCurvesPage();
      RefreshPreview();
      return;
    case kResetButton:
      // Copied before the reload, so that undo can also take back a reset.
      SaveUndoCopy();
      ReloadProfile();
      if (gPage.colourMode) GiveWheelPickValues(true);
      RefreshCurvesPage();
      RefreshPreview();
      return;
    case kSaveOverButton: return SaveProfile(true);
    case kSaveAsButton: return SaveProfile(false);
  }
  if (id >= kAllButton && id <= kAllButton + 3) {
    // Ids 1342 to 1345 become channels 0 to 3, so 1343 selects 1, red.
    gPage.channel = id - kAllButton;
    RefreshCurvesPage();
  }
  (void)page;
}

// Accelerators for the page (only undo is taken) and presses on the buttons,
// which act only while active, before the buttons see them.
LRESULT CALLBACK PageMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && gPage.page && message) {
    // TranslateAcceleratorA sends its command before it returns, so OnCommand has set this flag by
    // the time it is tested. Other accelerators leave it false and the message goes on.
    gPage.undoTranslated = false;
    if (gMainAccelerators[0] &&
        TranslateAcceleratorA(gPage.page, static_cast<HACCEL>(gMainAccelerators[0]), message) &&
        gPage.undoTranslated)
      return 1;
    if (message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONDBLCLK) {
      for (int id : {1342, 1343, 1344, 1345, int{kEditToggle}, int{kSmoothButton}, int{kResetButton},
                     int{kSaveOverButton}, int{kSaveAsButton}}) {
        if (message->hwnd != GetDlgItem(gPage.page, id)) continue;
        // The command is posted and the press swallowed, so the button does not change its own
        // check state; RefreshCurvesPage sets that. A press on an inactive button is swallowed
        // without a command.
        if (ButtonActive(id)) PostMessageA(gPage.page, WM_COMMAND, id, 0);
        return 1;
      }
    }
  }
  return CallNextHookEx(gPage.hook, code, wParam, lParam);
}

// Polling picks up an exposure changed elsewhere. A hidden page stays dirty and is redrawn on the
// first tick after it is shown.
void OnUpkeep(HWND page) {
  SelectCurvesPageCurve(false);
  if (IsWindowVisible(page) && gPage.dirty) RedrawPlot();
  ShowButtonFaces(page);
}

void InitPage(HWND page) {
  gPage = CurvesPage{};
  gPage.page = page;
  AddDialogTooltips(kNegativeCurvesPage, page);
  for (int i = 0; i < 8; ++i) {
    gPage.active[i] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kActiveFaces[i]));
    gPage.inactive[i] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kInactiveFaces[i]));
  }
  gPage.toggle = LoadBitmapA(Module(), MAKEINTRESOURCEA(kToggleFace));
  ShowButtonFaces(page);
  GetClientRect(GetDlgItem(page, kPlot), &gPage.plot);
  // The inset leaves room for the frame and the marks: a 200 by 150 client area gives a plot from
  // 3,3 to 196,146.
  gPage.plot.left += 3;
  gPage.plot.top += 3;
  gPage.plot.right -= 4;
  gPage.plot.bottom -= 4;
  ShowColourArea(page, false);
  gPage.wheel = new ColorWheel();
  gPage.wheel->AttachColorWheel(page, kWheel, kBar, kDisplayGamma, 0, 0);
  gPage.wheel->SetWheelLowerLimits(0, 0, 0);
  gPage.wheel->SetWheelUpperLimits(1, 1, 1);
  SetTimer(page, kUpkeepTimer, kUpkeepMs, nullptr);
  gPage.hook = SetWindowsHookExA(WH_MSGFILTER, PageMessageFilter, nullptr, GetCurrentThreadId());
  // The slots follow the order of kSubclassed, by which PaintedControlProc finds the procedure to
  // call on.
  for (int i = 0; i < 3; ++i)
    gPage.procs[i] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(GetDlgItem(page, kSubclassed[i]), GWLP_WNDPROC,
                                                                 reinterpret_cast<LONG_PTR>(PaintedControlProc)));
  // The page sets the cursor over the curve display itself.
  gPage.plotClassCursor =
      reinterpret_cast<HCURSOR>(SetClassLongPtrA(GetDlgItem(page, kPlot), GCLP_HCURSOR, 0));
  SelectCurvesPageCurve(true);
}

void EndPage(HWND page) {
  RemoveDialogTooltips(kNegativeCurvesPage, page);
  for (int i = 0; i < 8; ++i) {
    DeleteObject(gPage.active[i]);
    DeleteObject(gPage.inactive[i]);
  }
  DeleteObject(gPage.toggle);
  if (gPage.wheel) gPage.wheel->DeleteColorWheel(1);
  if (gPage.hook) UnhookWindowsHookEx(gPage.hook);
  // The old procedures go back before gPage is cleared, since PaintedControlProc would then find
  // null ones. The cursor is restored too, because it belongs to the window class and not to this
  // control alone.
  for (int i = 0; i < 3; ++i)
    if (gPage.procs[i])
      SetWindowLongPtrA(GetDlgItem(page, kSubclassed[i]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPage.procs[i]));
  SetClassLongPtrA(GetDlgItem(page, kPlot), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gPage.plotClassCursor));
  KillTimer(page, kUpkeepTimer);
  // Without the page the conversion goes back to the stored profiles.
  Replace(&gNegativeToolProfile, nullptr);
  Replace(&gPage.undo, nullptr);
  Replace(&gPage.editStart, nullptr);
  gPage = CurvesPage{};
}

}  // namespace

INT_PTR CALLBACK NegativeCurvesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitPage(page);
      return TRUE;
    case WM_DESTROY:
      EndPage(page);
      return FALSE;
    case WM_SETCURSOR: return OnSetCursor(page);
    case WM_NOTIFY: return OnTooltipNeedText(kNegativeCurvesPage, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      OnCommand(page, LOWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam != kUpkeepTimer) return FALSE;
      // Stopped during the upkeep and started again afterwards, so the next tick comes a full
      // interval after the work has ended, however long a redraw takes.
      KillTimer(page, kUpkeepTimer);
      OnUpkeep(page);
      SetTimer(page, kUpkeepTimer, kUpkeepMs, nullptr);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnButtonDown(page, lParam);
      return TRUE;
  }
  return FALSE;
}

bool IsCurvesPageToggleOn() { return gPage.page && gPage.editing; }

void NegativeCurvesUpdate(double xFraction, double yFraction) {
  if (!gPage.page || !gPage.editing) return;
  gPage.colourMode = !gPage.colourMode;
  if (gPage.colourMode) {
    // Stored before the wheel is filled, which samples the preview at this point.
    gPage.pickX = xFraction;
    gPage.pickY = yFraction;
    GiveWheelPickValues(true);
  }
  ShowColourArea(gPage.page, gPage.colourMode);
  // The plot draws the pick point's lines only in colour mode, so it has to be redrawn on opening
  // and on closing.
  gPage.dirty = true;
}

void RefreshCurvesPage() {
  HWND page = gPage.page;
  if (!page) return;
  for (int c = 0; c < 4; ++c)
    CheckDlgButton(page, kAllButton + c, gPage.editing && gPage.channel == c ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, kEditToggle, gPage.editing ? BST_CHECKED : BST_UNCHECKED);
  // Only marked here; the recomputing is left to the next upkeep tick, so several refreshes in a
  // row cost one redraw.
  gPage.dirty = true;
  if (gPage.colourMode) GiveWheelPickValues(false);
  ShowButtonFaces(page);
}

void SelectCurvesPageCurve(bool force) {
  if (!gPage.page) return;
  const float exposure = gCurrentFrame ? gCurrentFrame->filmProfileValue : gNegativeToolExposure;
  // Makes the call from each upkeep tick cheap. A profile exchanged at the same exposure needs
  // force, or the index would still belong to the old one.
  if (exposure == gPage.shownExposure && !force) return;
  gPage.shownExposure = exposure;
  gPage.curveIndex = FilmCurveIndexForExposure(exposure, FilmCurveCount(gNegativeToolProfile));
  gPage.dirty = true;
}
