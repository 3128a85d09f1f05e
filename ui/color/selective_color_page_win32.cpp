/*
 * Runs the page that edits the six-by-six matrix through number fields, a wheel, bars and presets.
 * The matrix lives in the current frame and the fields mirror it: typed, dragged and stepped
 * values go from field to matrix, presets, undo and reset come back the other way. Selection, zoom
 * and wheel bitmap sit in gSixColourPage, while gPage holds what lasts only as long as the window.
 * The guard counter in gPage keeps the page's own field writes from being taken for typing.
 * Snapshots are saved before edits so that undo has something to return to.
 */
#include "ui/color/selective_color_page_win32.h"

#include <cmath>
#include <cstring>

#include "color/matrix_wheel.h"
#include "color/selective_color.h"
#include "foundation/color_hsl.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "state/data_source_state.h"
#include "ui/color/mask_combo_win32.h"
#include "ui/color/matrix_page_win32.h"
#include "ui/color/preset_controls_win32.h"
#include "ui/color/wheel_page_parts_win32.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

enum : int {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kFirstHead = 1188,
  kFirstSelector = 1400,
};
enum : int { kUndo = 40001, kPlus = 40003, kMinus = 40004, kSelectAll = 40008 };
enum : uint32_t { kFirstPresetCommand = 10000, kLastPresetCommand = 15999 };
constexpr uint16_t kSelectorOff = 391, kSelectorOn = 392, kSwitchOn = 232, kSwitchOff = 304;
// Each number is the first of six pictures, one per colour index: the saturation bars run from 269
// to 274, for example.
constexpr uint16_t kHueBars = 281, kSaturationBars = 269, kLightnessBars = 275;
// The dots' colours (0x00BBGGRR) by colour index: red, green, blue, cyan, magenta, yellow.
constexpr COLORREF kDotColour[kWheelColours] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00, 0xFF00FF, 0x00FFFF};
constexpr int kPainted[] = {kWheelControl, kAllTargetsControl, kBarLightnessControl, kBarSaturationControl,
                            kBarHueControl};
constexpr int kPaintedCount = 5;

// Made anew for each page window. The copy of the frame in opened is taken before any edit and is
// what cancel gets.
struct SixColourPage {
  HWND page = nullptr;
  FrameRecord opened{};
  int guard = 0;   // while above 0 the fields' changes are the page's own
  MatrixWheelGeometry geometry{};
  WheelHits hits{};
  WheelDrag drag;
  BarRepeat bar;
};
SixColourPage gPage;
SixColourPageState& State() { return gSixColourPage; }

// The remainder keeps a stored index inside the six colours: 7 would read as 1.
int Current() { return State().currentColour % kWheelColours; }
// One row of six targets per source, so source 2 and target 3 is element 15. It returns a
// reference, so assigning to it changes the frame; a current frame must exist.
int16_t& Cell(int source, int target) { return gCurrentFrame->selectiveColorMatrix[source * 6 + target]; }
HBITMAP WheelBitmap() { return static_cast<HBITMAP>(State().wheelBitmap); }
bool Held(int key) { return IsKeyDown(key); }

int SelectedCount() {
  int n = 0;
  for (uint8_t s : State().selected) n += s ? 1 : 0;
  return n;
}

// --- fields ---

void WriteField(int source, int target, int16_t value) {
  // Setting an edit control's text sends EN_CHANGE at once, and OnTyped ignores it while the guard
  // is above 0. It is a counter, not a flag, because PressPage holds it raised across many of
  // these writes.
  ++gPage.guard;
  WriteCellField(gPage.page, SelectiveField(source, target), value);
  --gPage.guard;
}

// Digits, "." or ",", a sign; anything else reads as 0. Rounded to the
// nearest whole value on both sides of 0, as the twelve-colour page does: a
// typed -16 stays -16 (truncating -15.5 would store -15).
int16_t ReadField(int field) {
  bool invalid = false;
  const double value = ReadNumberFromEdit(gPage.page, field, 0, &invalid);
  // The limits are those of rounding into 16 bits: 32767.4 still becomes 32767, while 32767.5
  // would round to 32768 and not fit.
  if (invalid || value <= -32768.5 || value >= 32767.5) return 0;
  return static_cast<int16_t>(std::lround(value));
}

void ShowFields() {
  for (int source = 0; source < kWheelColours; ++source)
    for (int target = 0; target < kWheelColours; ++target) WriteField(source, target, Cell(source, target));
}

// Takes the whole grid from the controls, so each field must already show the matrix's value or
// the newer one meant to replace it.
void StoreFields() {
  for (int source = 0; source < kWheelColours; ++source)
    for (int target = 0; target < kWheelColours; ++target)
      Cell(source, target) = ReadField(SelectiveField(source, target));
}

int FocusedField() {
  HWND focus = GetFocus();
  const int id = GetDlgCtrlID(focus);
  // The parent is checked too, because a control in another window could have the same id. The
  // result 0 means that no grid field has the focus.
  return GetParent(focus) == gPage.page && SelectiveFieldSource(id) >= 0 ? id : 0;
}

// --- pictures ---

void InvalidateControl(int id) { InvalidateRect(GetDlgItem(gPage.page, id), nullptr, FALSE); }

void RedrawBars() {
  for (int id : {kBarLightnessControl, kBarSaturationControl, kBarHueControl}) InvalidateControl(id);
}

void ShowSelectors() {
  for (int k = 0; k < kWheelColours; ++k)
    SetStaticImage(gPage.page, kFirstSelector + k, State().selected[k] ? kSelectorOn : kSelectorOff);
}

// Draws the current colour's row. RenderWheel also receives the hit areas that later presses and
// the cursor test read, so a changed row must be painted before the next press.
void PaintSixColourWheel() {
  if (!gCurrentFrame || !gPage.page) return;
  const int k = Current();
  WheelPicture picture{kDotColour[k], {}, {}, State().wheelScale};
  for (int i = 0; i < kWheelColours; ++i) {
    picture.dot[i] = kDotColour[i];
    picture.values[i] = Cell(k, i);
  }
  RenderWheel(gPage.page, WheelBitmap(), picture, gPage.geometry, &gPage.hits);
}

// Handed to SubclassPaintedControls as the painter of the controls in kPainted.
void PaintControl(int id) {
  const uint16_t k = static_cast<uint16_t>(Current());
  switch (id) {
    case kWheelControl: PaintSixColourWheel(); break;
    case kAllTargetsControl: PaintStretchedBitmap(gPage.page, id, State().allTargets ? kSwitchOn : kSwitchOff); break;
    case kBarLightnessControl: PaintStretchedBitmap(gPage.page, id, kLightnessBars + k); break;
    case kBarSaturationControl: PaintStretchedBitmap(gPage.page, id, kSaturationBars + k); break;
    case kBarHueControl: PaintStretchedBitmap(gPage.page, id, kHueBars + k); break;
  }
}

// --- changes ---

void Readout() {
  if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
}

// Follows an edit that is already in the matrix: the wheel is drawn from the matrix, so storing
// after this call would leave the picture behind.
void AfterChange() {
  PaintSixColourWheel();
  RefreshMatrixPreview();
  SelectMatchingCorrection(gPage.page);
  Readout();
}

// Colour k current; the selection {k}, or k added with Shift. Nothing when k
// is current already and fewer than two columns are selected or Shift is held.
void SelectColour(int k, bool shift) {
  // If colours 2 and 4 are selected and 2 is current, a plain choice of 2 goes on and narrows the
  // selection to 2, while Shift leaves both.
  if (k == Current() && (SelectedCount() < 2 || shift)) return;
  State().currentColour = static_cast<uint16_t>(k);
  if (!shift) std::memset(State().selected, 0, sizeof State().selected);
  State().selected[k] = 1;
  RedrawBars();
  ShowSelectors();
  PaintSixColourWheel();
}

// Moving the focus here raises EN_SETFOCUS, which comes back through OnSixColourCommand to
// SelectColour and also saves a snapshot.
void FocusFirstField(int k) { FocusAndSelect(gPage.page, SelectiveField(k, 0), 0, -1); }

void ClickSelector(int k) {
  if (!Held(VK_SHIFT)) {
    std::memset(State().selected, 0, sizeof State().selected);
    State().selected[k] = 1;
    ShowSelectors();
    FocusFirstField(k);
    // When the field already had the focus no EN_SETFOCUS arrives, so the colour is made current
    // here. Otherwise this call finds it current and returns.
    SelectColour(k, false);
    return;
  }
  // The last selected column stays selected.
  if (!State().selected[k] || SelectedCount() > 1) State().selected[k] ^= 1;
  ShowSelectors();
  // Only when the current column was dropped and a single one is left does that one become
  // current. With 1 and 3 selected and 1 current, a Shift click on 1 makes 3 current.
  if (State().selected[Current()] || SelectedCount() != 1) return;
  for (int only = 0; only < kWheelColours; ++only)
    if (State().selected[only]) {
      // Set before the focus moves: Shift is held here, and SelectColour leaves a colour alone
      // that is already current.
      State().currentColour = static_cast<uint16_t>(only);
      FocusFirstField(only);
      RedrawBars();
      PaintSixColourWheel();
    }
}

void SetZoomStep(int step) {
  // A step beyond either end is ignored, so zooming out at step 0 asks for -1 and changes nothing.
  if (step < 0 || step >= kWheelRangeSteps) return;
  State().wheelScale = kWheelRanges[step];
  SetDlgItemTextA(gPage.page, kZoomLabel, kWheelRangeLabels[step]);
  PaintSixColourWheel();
}

void Reset() {
  SaveParamSnapshotNoFlag();
  // With Alt held all columns are cleared and the zoom returns to its default; otherwise only the
  // selected columns are cleared.
  const bool all = Held(VK_MENU);
  if (all) {
    State().wheelScale = kWheelRanges[kDefaultWheelRangeStep];
    SetDlgItemTextA(gPage.page, kZoomLabel, kWheelRangeLabels[kDefaultWheelRangeStep]);
  }
  for (int k = 0; k < kWheelColours; ++k)
    if (all || State().selected[k])
      for (int target = 0; target < kWheelColours; ++target) {
        Cell(k, target) = 0;
        WriteField(k, target, 0);
      }
  AfterChange();
}

void StepFocusedField(int16_t delta) {
  const int field = FocusedField();
  if (!field) return;
  // The field ids run on from the first one in matrix order, so offset 15 is source 15 / 6 = 2 and
  // target 15 % 6 = 3.
  const int offset = field - SelectiveField(0, 0);
  WriteField(offset / 6, offset % 6, static_cast<int16_t>(ReadField(field) + delta));
  FocusAndSelect(gPage.page, field, 0, -1);
  // The step was made in the field's text; only here does it reach the matrix.
  StoreFields();
  AfterChange();
}

void OnTyped(int field) {
  if (gPage.guard > 0) return;
  const int k = SelectiveFieldSource(field);
  // Typing into a column makes it the single selected one, unless it is current already with no
  // second column selected.
  if (!(k == Current() && SelectedCount() < 2)) SelectColour(k, false);
  const int offset = field - SelectiveField(0, 0);
  Cell(k, offset % 6) = ReadField(field);
  AfterChange();
}

void AfterPresetChange(bool changed) {
  if (!changed) return;
  // The fields must follow the changed matrix before anything else runs: the next StoreFields
  // reads all of them and would put the old numbers back.
  ShowFields();
  AfterChange();
}

void OnSixColourCommand(HWND page, int id, int code) {
  if (SelectiveFieldSource(id) >= 0) {
    if (code == EN_SETFOCUS) {
      SelectColour(SelectiveFieldSource(id), Held(VK_SHIFT));
      // Saved on entering the field, before the first keystroke, so undo takes back the whole edit
      // and not just its last digit.
      SaveParamSnapshotNoFlag();
    } else if (code == EN_CHANGE) {
      OnTyped(id);
    }
    return;
  }
  if (id >= kFirstSelector && id < kFirstSelector + kWheelColours) {
    if (code == STN_CLICKED) ClickSelector(id - kFirstSelector);
    return;
  }
  if (id >= kFirstHead && id < kFirstHead + kWheelColours) {
    if (code != STN_CLICKED) return;
    // Saved before the menu opens, because choosing an entry there may change the matrix before
    // the call returns.
    SaveParamSnapshotNoFlag();
    AfterPresetChange(ShowColourPresetMenu(page, static_cast<uint16_t>(id - kFirstHead)));
    return;
  }
  if (static_cast<uint32_t>(id) >= kFirstPresetCommand && static_cast<uint32_t>(id) <= kLastPresetCommand) {
    AfterPresetChange(OnColourPresetCommand(page, static_cast<uint16_t>(id)));
    return;
  }
  switch (id) {
    // The tab dialog destroys this page while handling the message, so nothing of the page may be
    // used after it.
    case kOk: SendMessageA(GetParent(page), WM_COMMAND, IDOK, 0); return;
    case kCancel: CancelPage(page, gPage.opened); return;
    case kReset: Reset(); return;
    case kUndo:
      SwapParamSnapshotNoFlag();
      // The snapshot functions work on the frame, so the fields have to be written again from the
      // matrix.
      ShowFields();
      AfterChange();
      return;
    case kPlus: StepFocusedField(1); return;
    case kMinus: StepFocusedField(-1); return;
    case kSelectAll:
      // Each column is marked; the current colour stays as it was, so wheel and bars need no
      // repaint.
      std::memset(State().selected, 1, sizeof State().selected);
      ShowSelectors();
      return;
    case kCorrectionCombo:
      if (code != CBN_SELCHANGE) return;
      SaveParamSnapshotNoFlag();
      // After a command, or a preset that was not applied, the combo still shows the user's pick,
      // so the matching preset is selected again.
      if (OnCorrectionComboChange(page)) AfterPresetChange(true);
      else SelectMatchingCorrection(page);
      return;
    case kMaskCombo:
      if (code == CBN_SELCHANGE) OnMaskComboChange(page, kMaskCombo, true);
      return;
    case kAllTargetsControl:
      if (code != STN_CLICKED) return;
      State().allTargets ^= 1;
      InvalidateControl(kAllTargetsControl);
      return;
    case kZoomOut:
      if (code == STN_CLICKED) SetZoomStep(WheelRangeStep(State().wheelScale) - 1);
      return;
    case kZoomIn:
      if (code == STN_CLICKED) SetZoomStep(WheelRangeStep(State().wheelScale) + 1);
      return;
  }
}

// --- wheel and bars ---

// The current colour's row: the fields written, then stored into the matrix.
struct CurrentRow : WheelRow {
  int16_t Get(int colour) override { return Cell(Current(), colour); }
  void Set(int colour, int16_t value) override { WriteField(Current(), colour, value); }
  void Stored() override {
    StoreFields();
    PaintSixColourWheel();
  }
};

// Lets the bar rule work on the matrix by row and colour. Cell and field change together, so a Get
// later in the same rule sees the new value, and the StoreFields after the rule reads back the
// same numbers.
struct MatrixRows : MatrixCellAccess {
  int32_t Get(int row, int colour) override { return Cell(row, colour); }
  void Add(int row, int colour, int32_t delta) override {
    Cell(row, colour) = static_cast<int16_t>(Cell(row, colour) + delta);
    WriteField(row, colour, Cell(row, colour));
  }
};

void BarStep() {
  // Runs once at the press and again on each due repeat tick, until the repeat is no longer
  // active.
  if (!BarRepeatActive(gPage.bar)) return;
  MatrixRows rows;
  for (int k = 0; k < kWheelColours; ++k)
    if (State().selected[k]) ApplySelectiveBarRule(BarOfControl(gPage.bar.control), k, gPage.bar.step, rows);
  // The preview is not refreshed at each step; ReleasePage does that once the button is up.
  StoreFields();
  PaintSixColourWheel();
}

bool PressPage(POINT screen) {
  CurrentRow row;
  // Ctrl reverses the all-targets switch for this press: with the switch on, holding Ctrl gives
  // false, and with it off, true.
  if (!PressWheelOrBar(gPage.page, screen, gPage.hits, gPage.geometry, row,
                       Held(VK_CONTROL) != (State().allTargets != 0), &gPage.drag, &gPage.bar))
    return false;
  // Stays raised for the whole press and is lowered by ReleasePage, so the two must run in pairs.
  ++gPage.guard;
  if (gPage.bar.control) BarStep();
  return true;
}

void ReleasePage() {
  if (ReleaseWheelOrBar(gPage.page, &gPage.drag, &gPage.bar)) RefreshMatrixPreview();
  PaintSixColourWheel();
  --gPage.guard;
  // The combo is matched once, at the end of the drag, and not for each value passed on the way.
  SelectMatchingCorrection(gPage.page);
}

// A press on the main preview: the source colour of the hue there.
bool PickColourOnPreview(POINT screen) {
  if (!gPage.page || !OverMainPreview(screen)) return false;
  uint8_t r = 0, g = 0, b = 0;
  // True without a colour still means that the press was on the preview and is used up; false
  // leaves it to others.
  if (!PickOnPreview(gPage.page, screen, &r, &g, &b)) return true;
  double hue = 0, saturation = 0, lightness = 0;
  RgbToHsl(r / 255.0, g / 255.0, b / 255.0, &hue, &saturation, &lightness, 0);
  // The remainder brings a hue that rounds up to the full circle back to 0: 0.999 * 360 + 0.5 is
  // 360.14, cut to 360, then 0.
  const int k = ColourOfDirection(static_cast<int32_t>(hue * 360 + 0.5) % 360);
  SelectColour(k, Held(VK_SHIFT));
  FocusFirstField(k);
  return true;
}

bool SetPageCursor(HWND page) {
  if (!gCurrentFrame) return false;
  // Passes the address of the row's first value; the six targets of one source lie next to each
  // other in the matrix.
  return SetWheelCursor(page, gPage.hits, &Cell(Current(), 0), &gPage.drag);
}

// --- life ---

void InitSelectiveColorPage(HWND page) {
  gPage = SixColourPage{};
  // Comes before the fields are shown, because writing, focusing and painting all reach the
  // controls through gPage.page.
  gPage.page = page;
  // Needs a current frame, which ShowPage checks before it creates the page.
  gPage.opened = *gCurrentFrame;
  RefreshMatrixPreview();
  ShowFields();
  FocusFirstField(Current());
  gPage.geometry = WheelGeometryOf(page);
  if (!State().wheelBitmap) State().wheelBitmap = CreateWheelBitmap(page);
  const int step = WheelRangeStep(State().wheelScale);
  // Snaps the kept scale to the range of its step, so the scale and the label beside it agree.
  State().wheelScale = kWheelRanges[step];
  SetDlgItemTextA(page, kZoomLabel, kWheelRangeLabels[step]);
  FillCorrectionCombo(page);
  MaskCombo(page, kMaskCombo);
  SelectFrameMaskInCombo(page, kMaskCombo);
  SetMaskModeItems(page, kMaskCombo);
  Readout();
  SelectMatchingCorrection(page);
  ShowSelectors();
  SaveParamSnapshotNoFlag();
  AddDialogTooltips(kSelectiveColorPage, page);
  // The wheel and the bars take their tooltips under the twelve-colour page's id, so both pages
  // share those texts.
  for (int id : {kWheelControl, kBarLightnessControl, kBarSaturationControl, kBarHueControl})
    AddControlTooltip(kMatrixPage, page, id);
  SetTimer(page, kResetLabelTimer, 200, nullptr);
  // The painters and hooks go in last, when the geometry, the bitmap and the controls they use are
  // ready.
  SubclassPaintedControls(page, kPainted, kPaintedCount, PaintControl);
  InstallPageHooks(page, PickColourOnPreview);
}

void DestroySelectiveColorPage(HWND page) {
  RemoveDialogTooltips(kSelectiveColorPage, page);
  for (int id : {kWheelControl, kBarLightnessControl, kBarSaturationControl, kBarHueControl})
    RemoveControlTooltip(page, id);
  // The drag and repeat timers may not be running; KillTimer on a timer that does not exist merely
  // fails.
  for (UINT_PTR timer : {kResetLabelTimer, kWheelDragTimer, kBarRepeatTimer}) KillTimer(page, timer);
  RemovePageHooks();
  RestorePaintedControls(page, kPainted, kPaintedCount);
  for (int k = 0; k < kWheelColours; ++k) FreeStaticImage(page, kFirstSelector + k);
  if (WheelBitmap()) DeleteObject(WheelBitmap());
  // Cleared because this variable outlives the page: the next InitSelectiveColorPage creates a
  // bitmap only when it finds null.
  State().wheelBitmap = nullptr;
  // A null page makes later commands and paint calls do nothing.
  gPage = SixColourPage{};
}

void OnSixColourTimer(HWND page, UINT_PTR id) {
  switch (id) {
    case kResetLabelTimer: OnResetLabelTimer(page, gPage.drag.kind != 0); return;
    case kWheelDragTimer:
      // While a drag goes on, the preview is refreshed only when due and not for each mouse move.
      if (WheelDragRefreshDue(&gPage.drag)) RefreshMatrixPreview();
      return;
    case kBarRepeatTimer:
      if (NextBarRepeat(page)) BarStep();
      return;
  }
}

}  // namespace

INT_PTR CALLBACK SelectiveColorPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitSelectiveColorPage(page);
      // FALSE tells the dialog manager that the focus was already set, here to the current
      // colour's first field; TRUE would move it elsewhere.
      return FALSE;
    case WM_DESTROY:
      DestroySelectiveColorPage(page);
      return TRUE;
    case WM_PAINT:
      PaintPageControls(page, kPainted, kPaintedCount);
      return TRUE;
    case WM_SETCURSOR:
      if (!SetPageCursor(page)) return FALSE;
      // A dialog procedure passes a message's result through DWLP_MSGRESULT. The TRUE stored there
      // keeps the default handling from replacing the cursor.
      SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != kMaskCombo) return FALSE;
      DrawOwnerDrawComboItem(item);
      return TRUE;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlID != kMaskCombo) return FALSE;
      MeasureOwnerDrawComboItem(item);
      return TRUE;
    }
    case WM_WINDOWPOSCHANGED:
      InvalidateControl(kWheelControl);
      return FALSE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kSelectiveColorPage, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      // Controls can send notifications outside the time between InitSelectiveColorPage and
      // DestroySelectiveColorPage; these are dropped.
      if (gCurrentFrame && gPage.page) OnSixColourCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      OnSixColourTimer(page, wParam);
      return TRUE;
    case WM_LBUTTONDOWN:
      return gCurrentFrame && PressPage(ScreenPointOf(page, lParam));
    case WM_MOUSEMOVE:
      // A press on a bar is not a wheel drag, so having the capture is not enough here.
      if (GetCapture() == page && gPage.drag.kind) {
        CurrentRow row;
        MoveWheelDrag(&gPage.drag, ScreenPointOf(page, lParam), State().wheelScale, gPage.geometry, row);
      }
      return TRUE;
    case WM_LBUTTONUP:
      // Only a press that this page captured is released, which keeps the guard's raising and
      // lowering in pairs.
      if (GetCapture() == page) ReleasePage();
      return TRUE;
    default:
      return FALSE;
  }
}

HWND CreateSelectiveColorPage(HWND tabDialog) {
  return CreateDialogParamA(ToolResourceModule(), MAKEINTRESOURCEA(kSelectiveColorPage), tabDialog,
                            SelectiveColorPageProc, 0);
}

void RedrawSelectiveColorWheel(HWND page) {
  // The handle is compared so that a call meant for another window does not draw on this page.
  if (page && page == gPage.page) PaintSixColourWheel();
}
