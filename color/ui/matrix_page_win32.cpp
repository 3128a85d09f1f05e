/*
 * Runs a dialog page that edits the current frame's six colour values for each of twelve sectors,
 * through number fields, a wheel, three bars and colour picks from the preview. The fields show
 * six neighbouring sectors from gPage.first on, and the other sectors live only in the frame;
 * GetCell and SetCell hide that difference. The wheel is drawn from the frame, so SyncCellsToFrame
 * has to follow changes made through the fields before any redraw. Window state lives in gPage
 * from init to destroy, while the current sector, the selection and the wheel range sit in the
 * shared gColorMatrix12State.
 */
#include "color/ui/matrix_page_win32.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "color/matrix12_presets.h"
#include "color/matrix_wheel.h"
#include "color/soft_proof_cube.h"
#include "color/ui/mask_combo_win32.h"
#include "color/ui/preset_controls_win32.h"
#include "color/ui/selective_color_dialog_win32.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/global_dib.h"
#include "foundation/orientation_maps.h"
#include "foundation/system.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "frames/frame_region_paint.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/param_snapshot.h"
#include "frames/ui/mask_tools_win32.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/tone_working_copy.h"
#include "tone/ui/tool_dialog_frame_win32.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/win32/preview_window_win32.h"

namespace {

// The six column marks take consecutive ids from kFirstMark, 1400 to 1405, so no other control may
// use that span.
enum : int {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kWheel = 1199,
  kBarL = 1196,
  kBarS = 1197,
  kBarH = 1198,
  kAllSixToggle = 1201,
  kRangeLabel = 1202,
  kRangeDown = 1406,
  kRangeUp = 1407,
  kScrollLeft = 1386,
  kScrollRight = 1387,
  kFirstMark = 1400,
  kLeftIndicator = 1398,
  kRightIndicator = 1399,
};
// The wheel timer delays preview refreshes during a drag, the Alt timer polls the keyboard and the
// cursor, and the bar timer repeats a held bar.
enum : UINT_PTR { kWheelTimer = 5008, kAltTimer = 5009, kBarTimer = 5010 };
enum : int { kUndo = 40001, kPlus = 40003, kMinus = 40004, kSelectAll = 40008 };
constexpr uint32_t kResetString = 400, kResetAllString = 401;
constexpr uint16_t kCursorOutwards = 261, kCursorInwards = 262, kCursorPick = 435;

// The ids follow no sequence, so a column's header has to be looked up here and can't be computed
// as the marks are.
constexpr int kHeaders[kMatrixColumns] = {1188, 1194, 1193, 1203, 1189, 1204};
// Indexed by sector, not by column: scrolling changes which of these pictures a header shows.
constexpr uint16_t kSectorHeader[kMatrixSectors] = {1039, 1044, 1043, 1045, 1040, 1046,
                                                    1038, 1047, 1041, 1048, 1042, 1049};
// One row for each bar in the order L, S, H, and one picture for each sector, so the bars change
// with the current sector.
constexpr uint16_t kBarBitmaps[3][kMatrixSectors] = {
    {275, 1056, 280, 1057, 276, 1058, 278, 1059, 277, 1060, 279, 1061},
    {269, 1062, 274, 1063, 270, 1064, 272, 1065, 271, 1066, 273, 1067},
    {281, 1050, 286, 1051, 282, 1052, 284, 1053, 283, 1054, 285, 1055}};
constexpr uint16_t kMarkOff = 391, kMarkOn = 392, kLeftOff = 393, kLeftOn = 394, kRightOff = 395, kRightOn = 396;
constexpr uint16_t kToggleOn = 232, kToggleOff = 304;
// The wheel's dots in drawing and hit-testing order: red, green, blue, yellow, cyan, magenta.
constexpr int kDotOrder[kWheelColours] = {0, 1, 2, 5, 3, 4};
// The sector whose display colour each colour's dot shows.
constexpr int kDotSector[kWheelColours] = {0, 4, 8, 6, 10, 2};

// State of one mouse press, reset at its start and at its release. A pressed bar leaves kind at 0,
// and that is how ReleasePage tells it from a wheel drag.
struct Drag {
  int kind = 0;   // 1 value handle, 2 colour dot, 3 centre dot
  int colour = 0;
  HandleDrag handle{};
  WheelPoint origin{};
  // Filled only for a centre drag, which can pass over several colours and must give each one back
  // its value on leaving it.
  int16_t startValues[kWheelColours] = {};
  // Starts as the value at the press, so a press that changes nothing writes nothing.
  int32_t lastApplied = 0;
  POINT last{};
  bool pendingRefresh = false;
  uint32_t changedAt = 0;
  bool allSix = false;
  int bar = 0;   // the pressed bar's control while it repeats
  int32_t barStep = 0;
  RECT repeatRect{};   // screen coordinates
};

// Assigned afresh at init and at destroy. A null page tells the functions outside the namespace
// that no fields exist and the frame must be used directly.
struct MatrixPage {
  HWND page = nullptr;
  int first = 0;
  // The whole frame as it was when the page opened, which Cancel copies back.
  FrameRecord opened{};
  // Above zero, EN_CHANGE is not taken as typing. It is a count and not a flag because WriteEdit
  // raises it again while a mouse press already holds it.
  int guard = 0;
  int rangeStep = kDefaultWheelRangeStep;
  MatrixWheelGeometry geometry{};
  HBITMAP wheel = nullptr;
  // Screen coordinates, rewritten at each drawing of the wheel, so hit tests match what was last
  // painted. An empty handle rectangle means that colour has no line to grab.
  RECT centreHit{}, dotHit[kWheelColours]{}, handleHit[kWheelColours]{};
  Drag drag;
  // Chosen while the pointer hovers and kept during a drag, when the pointer may leave the spot
  // that was hit.
  uint16_t cursor = 0;
  HHOOK filter = nullptr, mouse = nullptr;
  WNDPROC staticProc = nullptr;
};

MatrixPage gPage;
ColorMatrix12State& State() { return gColorMatrix12State; }

// Cell ids start at kFirstMatrixEdit, like the edit ids, but count through all twelve sectors. The
// two agree only while gPage.first is 0, so convert with CellEditId and EditCellId.
int16_t& Element(int cellId) { return gCurrentFrame->colorMatrix12[cellId - kFirstMatrixEdit]; }
// Sector 2, colour 3 is kFirstMatrixEdit + 15; dividing the offset by 6 gives the sector back.
int CellOf(int sector, int colour) { return kFirstMatrixEdit + sector * 6 + colour; }
// The remainder keeps the index inside the sector tables whatever number the shared state holds.
int Current() { return static_cast<int>(State().currentSector % kMatrixSectors); }
int32_t Range() { return kWheelRanges[gPage.rangeStep]; }
bool Held(int key) { return IsKeyDown(key); }

int SelectedCount() {
  int n = 0;
  for (uint8_t s : State().selected) n += s ? 1 : 0;
  return n;
}

void SetImage(int id, uint16_t bitmap) {
  HWND control = GetDlgItem(gPage.page, id);
  HBITMAP image = LoadBitmapResource(bitmap);
  // The control returns the picture it had and leaves its release to the caller, so without the
  // delete below each scroll or mark change would leak bitmaps.
  HBITMAP old = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP,
                                                       reinterpret_cast<LPARAM>(image)));
  if (old && old != image) DeleteObject(old);
}

void ShowMarks() {
  for (int c = 0; c < kMatrixColumns; ++c)
    SetImage(kFirstMark + c, State().selected[SectorOfColumn(gPage.first, c)] ? kMarkOn : kMarkOff);
  // Six sectors are out of view, three counted to each side. With first = 0 the left indicator
  // stands for 11, 10 and 9, the right one for 6, 7 and 8. Adding kMatrixSectors keeps the left
  // index from going negative.
  bool left = false, right = false;
  for (int k = 1; k <= 3; ++k) {
    left = left || State().selected[(gPage.first + kMatrixSectors - k) % kMatrixSectors];
    right = right || State().selected[(gPage.first + kMatrixColumns - 1 + k) % kMatrixSectors];
  }
  SetImage(kLeftIndicator, left ? kLeftOn : kLeftOff);
  SetImage(kRightIndicator, right ? kRightOn : kRightOff);
}

// Must follow every change of gPage.first: until ShowFrameCells runs, the fields still hold the
// numbers of the sectors shown before, and a sync would store them under the wrong sectors.
void LayOutColumns() {
  for (int c = 0; c < kMatrixColumns; ++c) SetImage(kHeaders[c], kSectorHeader[SectorOfColumn(gPage.first, c)]);
  ShowFrameCells();
  ShowMarks();
}

void InvalidateControl(int id) { InvalidateRect(GetDlgItem(gPage.page, id), nullptr, FALSE); }
void RedrawBars() {
  for (int id : {kBarL, kBarS, kBarH}) InvalidateControl(id);
}

void Readout() {
  if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
}

// Expects the new values in the frame already, since both the wheel and the preview are made from
// it.
void AfterChange() {
  RedrawMatrixWheel();
  RefreshMatrixPreview();
  SelectMatchingCorrection12(gPage.page);
  Readout();
}

void Snapshot() { SaveParamSnapshotNoFlag(); }

// Sector s current; the selection {s}, or s added with add.
void MakeCurrent(int s, bool add) {
  State().currentSector = static_cast<uint32_t>(s);
  if (!add) std::memset(State().selected, 0, sizeof State().selected);
  State().selected[s] = 1;
  RedrawBars();
  ShowMarks();
  RedrawMatrixWheel();
}

// A sector out of view has no field, CellEditId gives 0 and the focus stays where it is.
void FocusFirstEdit(int sector) {
  const int edit = CellEditId(gPage.first, CellOf(sector, 0));
  if (edit) FocusAndSelect(gPage.page, edit, 0, -1);
}

// The parent is checked too, because a control of another window may carry an id in the same
// range.
int EditOfFocus() {
  const int id = GetDlgCtrlID(GetFocus());
  return id >= kFirstMatrixEdit && id < kFirstMatrixEdit + 36 && GetParent(GetFocus()) == gPage.page ? id : 0;
}

// --- the wheel ---

RECT ToScreen(HWND control, RECT r) {
  // Passing two points makes the call convert the rectangle's two corners at once.
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// GDI leaves out the right and bottom edges, hence the extra 1: radius 3 around 10 gives 7 to 14,
// seven pixels centred on 10.
RECT Around(WheelPoint p, int32_t radius) { return {p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1}; }

COLORREF SectorColour(int sector) {
  const uint8_t* c = kSectorDisplayColours[sector];
  return RGB(c[0], c[1], c[2]);
}

// The outline comes from whatever pen the caller has selected; only the brush is changed and put
// back.
void FilledCircle(HDC dc, WheelPoint p, int32_t radius, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const RECT r = Around(p, radius);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

WheelPoint WheelCentre(const RECT& client) { return {(client.left + client.right) / 2, (client.top + client.bottom) / 2}; }

// Draws into the memory bitmap but records the hit rectangles from the control's place on the
// screen, so drawing is also what keeps the mouse handling up to date.
void DrawWheelInto(HDC dc, const RECT& client, HWND control) {
  const MatrixWheelGeometry& g = gPage.geometry;
  const WheelPoint c = WheelCentre(client);
  const int k = Current();
  HBRUSH face = GetSysColorBrush(COLOR_MENU);
  FillRect(dc, &client, face);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, face);
  Ellipse(dc, c.x - g.wheelRadius, c.y - g.wheelRadius, c.x + g.wheelRadius + 1, c.y + g.wheelRadius + 1);
  SelectObject(dc, oldBrush);
  FilledCircle(dc, c, g.dotRadius, SectorColour(k));
  gPage.centreHit = ToScreen(control, Around(c, g.dotRadius));
  for (int n = 0; n < kWheelColours; ++n) {
    const int i = kDotOrder[n];
    const WheelPoint dot = PointAtAngle(c, g.wheelRadius, kColourAngle[i]);
    FilledCircle(dc, dot, g.dotRadius, SectorColour(kDotSector[i]));
    gPage.dotHit[i] = ToScreen(control, Around(dot, g.dotRadius));
    ValueLine line{};
    // Cleared before the test below, so that a value without a line leaves no stale handle behind;
    // its dot can still be dragged.
    gPage.handleHit[i] = RECT{};
    if (!MatrixValueLine(c, i, gCurrentFrame->colorMatrix12[k * 6 + i], Range(), g, &line)) continue;
    HPEN pen = CreatePen(line.dotted ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
    SelectObject(dc, pen);
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    LineTo(dc, line.to.x, line.to.y);
    // A pen must not be deleted while it is selected. Going back to black also gives the handle
    // and the next dot a solid outline.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    FilledCircle(dc, line.to, g.handleRadius, RGB(0, 0, 0));
    gPage.handleHit[i] = ToScreen(control, Around(line.to, g.handleRadius));
  }
  SelectObject(dc, oldPen);
}

void PaintWheel() {
  HWND control = GetDlgItem(gPage.page, kWheel);
  // The bitmap is still null early in OnMatrixPageInit, when setting the focus can already ask for
  // a redraw.
  if (!gPage.wheel || !gCurrentFrame || !control) return;
  RECT client = {};
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, gPage.wheel);
  DrawWheelInto(memory, client, control);
  // Only the elliptical area is painted.
  HRGN clip = CreateEllipticRgn(client.left, client.top, client.right + 1, client.bottom + 1);
  SelectClipRgn(dc, clip);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  // Takes the wheel bitmap out of the context before that is deleted, as the bitmap is reused for
  // the next painting.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(control, dc);
}

void PaintStretched(int id, uint16_t bitmapId) {
  HWND control = GetDlgItem(gPage.page, id);
  HBITMAP bitmap = LoadBitmapResource(bitmapId);
  if (!control || !bitmap) return;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  RECT client = {};
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // This mode drops surplus rows and columns instead of combining their bits, which would distort
  // the colours of a shrunken picture.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(control, dc);
  DeleteObject(bitmap);
}

void PaintControl(int id) {
  switch (id) {
    case kWheel: PaintWheel(); break;
    case kAllSixToggle: PaintStretched(id, State().allSix ? kToggleOn : kToggleOff); break;
    case kBarL: PaintStretched(id, kBarBitmaps[0][Current()]); break;
    case kBarS: PaintStretched(id, kBarBitmaps[1][Current()]); break;
    case kBarH: PaintStretched(id, kBarBitmaps[2][Current()]); break;
  }
}

// The page paints these controls itself: their own painting only validates.
LRESULT CALLBACK PaintedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // No BeginPaint follows, so without this the update region would stay and Windows would keep
    // sending WM_PAINT.
    ValidateRect(control, nullptr);
    PaintControl(GetDlgCtrlID(control));
    return 0;
  }
  return CallWindowProcA(gPage.staticProc, control, message, wParam, lParam);
}

bool InRect(const RECT& r, POINT p) { return r.right > r.left && PtInRect(&r, p); }

// --- cells ---

void WriteEdit(int edit, int16_t value) {
  ++gPage.guard;
  char text[16] = "";
  if (value) std::snprintf(text, sizeof text, "%d", value);
  SetItemTextIfChanged(gPage.page, edit, text);
  --gPage.guard;
}

int16_t ReadEdit(int edit) {
  bool invalid = false;
  const double value = ReadNumberFromEdit(gPage.page, edit, 0, &invalid);
  // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<int16_t>(std::lround(value));
}

// --- commands ---

void ApplyEditStep(int16_t delta) {
  const int edit = EditOfFocus();
  if (!edit) return;
  AddToCell(EditCellId(gPage.first, edit), delta);
  FocusAndSelect(gPage.page, edit, 0, -1);
  SyncCellsToFrame();
  AfterChange();
}

// Clears the selected sectors, or with Alt held all twelve and the wheel range as well. The
// snapshot comes first so that undo can bring the values back.
void Reset() {
  Snapshot();
  const bool all = Held(VK_MENU);
  if (all) {
    gPage.rangeStep = kDefaultWheelRangeStep;
    State().wheelRange = static_cast<uint32_t>(Range());
    SetDlgItemTextA(gPage.page, kRangeLabel, kWheelRangeLabels[gPage.rangeStep]);
  }
  for (int s = 0; s < kMatrixSectors; ++s)
    if (all || State().selected[s])
      for (int i = 0; i < kWheelColours; ++i) {
        // SetCell reaches only the field when the sector is in view, so the frame is cleared
        // directly too. That spares a sync before AfterChange.
        Element(CellOf(s, i)) = 0;
        SetCell(CellOf(s, i), 0);
      }
  AfterChange();
}

// The mask area is invalidated before and after the restore, because the opened frame may name
// another mask than the current one. The selective colour mode is carried across and so is not
// cancelled.
void Cancel() {
  HWND main = static_cast<HWND>(gMainDialog);
  InvalidateMaskArea(main, gCurrentFrame->maskName, nullptr);
  const uint32_t mode = gCurrentFrame->selectiveColorMode;
  *gCurrentFrame = gPage.opened;
  gCurrentFrame->selectiveColorMode = mode;
  LoadToneWorkingCopy();
  RefreshMatrixPreview();
  InvalidateMaskArea(main, gCurrentFrame->maskName, nullptr);
  SendMessageA(GetParent(gPage.page), WM_COMMAND, IDCANCEL, 0);
}

void ClickMark(int column) {
  const int s = SectorOfColumn(gPage.first, column);
  if (!Held(VK_SHIFT)) {
    std::memset(State().selected, 0, sizeof State().selected);
    State().selected[s] = 1;
    ShowMarks();
    FocusFirstEdit(s);
    // Moving the focus normally selects the sector through EN_SETFOCUS. This call covers a field
    // that already had the focus and so sends nothing.
    SelectSectorOfEdit(CellEditId(gPage.first, CellOf(s, 0)), false);
    return;
  }
  // Shift toggles a mark but never removes the last one: with only 3 selected a click on 3 does
  // nothing, with 3 and 5 it leaves 5.
  if (!State().selected[s] || SelectedCount() > 1) State().selected[s] ^= 1;
  ShowMarks();
  // When the current sector has just been unmarked and a single one is left, that one becomes
  // current. With several left, the current sector stays although it is unmarked.
  if (!State().selected[Current()] && SelectedCount() == 1)
    for (int k = 0; k < kMatrixSectors; ++k)
      if (State().selected[k]) {
        FocusFirstEdit(k);
        // Set here as well, since the remaining sector may be out of view and then gets no focus
        // message.
        State().currentSector = static_cast<uint32_t>(k);
        RedrawBars();
        RedrawMatrixWheel();
      }
}

void SetRangeStep(int step) {
  // Steps past either end are ignored, so the range buttons simply stop there. The range changes
  // how values map to the wheel, not the values.
  if (step < 0 || step >= kWheelRangeSteps) return;
  gPage.rangeStep = step;
  State().wheelRange = static_cast<uint32_t>(Range());
  SetDlgItemTextA(gPage.page, kRangeLabel, kWheelRangeLabels[step]);
  RedrawMatrixWheel();
}

void OnTyped(int edit) {
  if (gPage.guard > 0 || !gCurrentFrame) return;
  const int cell = EditCellId(gPage.first, edit);
  const int s = (cell - kFirstMatrixEdit) / 6;
  // Typing narrows the selection to the field's own sector, unless that is already the current one
  // and no others are selected.
  if (!(s == Current() && SelectedCount() < 2)) MakeCurrent(s, false);
  // Only the typed cell can have changed, so it is stored directly, without a sync of the whole
  // matrix.
  Element(cell) = ReadEdit(edit);
  AfterChange();
}

void OnMatrixPageCommand(HWND page, int id, int code) {
  if (id >= kFirstMatrixEdit && id < kFirstMatrixEdit + 36) {
    // The snapshot is taken when a field gets the focus, not at each keystroke, so undo goes back
    // to the values before the typing in that field.
    if (code == EN_SETFOCUS) {
      SelectSectorOfEdit(id, Held(VK_SHIFT));
      Snapshot();
    } else if (code == EN_CHANGE) {
      OnTyped(id);
    }
    return;
  }
  for (int c = 0; c < kMatrixColumns; ++c) {
    if (id == kFirstMark + c && code == STN_CLICKED) return ClickMark(c);
    if (id == kHeaders[c] && code == STN_CLICKED) {
      Snapshot();
      if (ShowSectorPresetMenu(page, SectorOfColumn(gPage.first, c))) {
        // After a preset the frame holds the new values, so they go from the frame to the fields.
        // A sync here would overwrite the preset with the old numbers.
        ShowFrameCells();
        AfterChange();
      }
      return;
    }
  }
  switch (id) {
    case kOk: SendMessageA(GetParent(page), WM_COMMAND, IDOK, 0); return;
    case kCancel: Cancel(); return;
    case kReset: Reset(); return;
    case kUndo:
      SwapParamSnapshotNoFlag();
      ShowFrameCells();
      AfterChange();
      return;
    case kPlus: ApplyEditStep(1); return;
    case kMinus: ApplyEditStep(-1); return;
    case kSelectAll:
      std::memset(State().selected, 1, sizeof State().selected);
      ShowMarks();
      return;
    case kScrollLeft:
    case kScrollRight:
      if (code != STN_CLICKED) return;
      // Scrolling left adds 11 instead of taking off 1, which wraps 0 to 11 without a negative
      // remainder.
      gPage.first = (gPage.first + (id == kScrollLeft ? kMatrixSectors - 1 : 1)) % kMatrixSectors;
      LayOutColumns();
      return;
    case kRangeDown:
      if (code == STN_CLICKED) SetRangeStep(gPage.rangeStep - 1);
      return;
    case kRangeUp:
      if (code == STN_CLICKED) SetRangeStep(gPage.rangeStep + 1);
      return;
    case kAllSixToggle:
      if (code == STN_CLICKED) {
        State().allSix ^= 1;
        InvalidateControl(kAllSixToggle);
      }
      return;
    case kCorrectionCombo:
      if (code != CBN_SELCHANGE) return;
      Snapshot();
      if (OnCorrectionComboChange12(page)) {
        ShowFrameCells();
        AfterChange();
      } else {
        // Nothing was applied, so the combo is set back to the entry that fits the present values.
        SelectMatchingCorrection12(page);
      }
      return;
    case kMaskCombo:
      if (code == CBN_SELCHANGE) OnMaskComboChange(page, kMaskCombo, true);
      return;
  }
}

// --- drags and bars ---

struct FrameCells : MatrixCellAccess {
  int32_t Get(int sector, int colour) override { return GetCell(CellOf(sector, colour)); }
  void Add(int sector, int colour, int32_t delta) override {
    AddToCell(CellOf(sector, colour), static_cast<int16_t>(delta));
  }
};

// Steps only while the pointer is over the pressed half of the bar. Outside it nothing changes but
// the timer keeps running, so coming back resumes the steps. The preview waits for the release.
void BarStep() {
  POINT p = {};
  const WinPoint cursor = CursorScreenPosition();
  p = {cursor.x, cursor.y};
  if (!PtInRect(&gPage.drag.repeatRect, p)) return;
  const MatrixBar bar = gPage.drag.bar == kBarL ? kBarLightness : gPage.drag.bar == kBarS ? kBarSaturation : kBarHue;
  FrameCells cells;
  // A bar moves all the selected sectors, while the wheel edits only the current one.
  for (int s = 0; s < kMatrixSectors; ++s)
    if (State().selected[s]) ApplyMatrixBarRule(bar, s, gPage.drag.barStep, cells);
  SyncCellsToFrame();
  RedrawMatrixWheel();
}

void WriteDragValue(int32_t value) {
  // Many pointer positions round to the same value; leaving early spares a redraw and does not
  // restart the wait for the preview.
  if (value == gPage.drag.lastApplied) return;
  const int k = Current();
  for (int i = 0; i < kWheelColours; ++i)
    if (gPage.drag.allSix || i == gPage.drag.colour) SetCell(CellOf(k, i), static_cast<int16_t>(value));
  SyncCellsToFrame();
  RedrawMatrixWheel();
  gPage.drag.lastApplied = value;
  // The preview is left to the wheel timer or the release, so that the drag itself stays quick.
  gPage.drag.pendingRefresh = true;
  gPage.drag.changedAt = TickCountMs();
}

// Undoes the extra 1 of Around: centre 50 with radius 5 spans 45 to 56, and (45 + 56 - 1) / 2 is
// 50 again.
WheelPoint Centre(const RECT& r) { return {(r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2}; }

void StartWheelDrag(POINT screen) {
  Snapshot();
  SetTimer(gPage.page, kWheelTimer, 750, nullptr);
  Drag& d = gPage.drag;
  d = Drag{};
  const int k = Current();
  RECT wheelRect = {};
  GetWindowRect(GetDlgItem(gPage.page, kWheel), &wheelRect);
  RECT client = {};
  GetClientRect(GetDlgItem(gPage.page, kWheel), &client);
  const WheelPoint c = {wheelRect.left + WheelCentre(client).x, wheelRect.top + WheelCentre(client).y};
  // Handles are tried first, then dots, then the centre, so where they overlap the handle wins.
  // Each loop stops at its first hit.
  for (int n = 0; n < kWheelColours && !d.kind; ++n)
    if (InRect(gPage.handleHit[kDotOrder[n]], screen)) d.kind = 1, d.colour = kDotOrder[n];
  for (int n = 0; n < kWheelColours && !d.kind; ++n)
    if (InRect(gPage.dotHit[kDotOrder[n]], screen)) d.kind = 2, d.colour = kDotOrder[n];
  if (!d.kind && InRect(gPage.centreHit, screen)) d.kind = 3;
  if (d.kind == 1 || d.kind == 2) {
    const int16_t value = GetCell(CellOf(k, d.colour));
    d.handle = StartHandleDrag(c, d.colour, value, d.kind == 2, gPage.geometry);
    d.lastApplied = value;
  } else if (d.kind == 3) {
    // Colour 0 is only a start: the first move takes the colour from the pointer's direction.
    d.colour = 0;
    for (int i = 0; i < kWheelColours; ++i) d.startValues[i] = GetCell(CellOf(k, i));
    d.lastApplied = d.startValues[0];
    d.origin = Centre(gPage.centreHit);
  }
  // Ctrl inverts the toggle: with the toggle on, holding Ctrl drags a single colour. The choice is
  // fixed at the press, so letting go of the key during the drag changes nothing.
  d.allSix = Held(VK_CONTROL) != (State().allSix != 0);
  d.last = screen;
}

void MoveWheelDrag(POINT screen) {
  Drag& d = gPage.drag;
  // Windows can send WM_MOUSEMOVE without any movement, for instance after windows change.
  if (screen.x == d.last.x && screen.y == d.last.y) return;
  d.last = screen;
  const WheelPoint p = {screen.x, screen.y};
  if (d.kind == 1 || d.kind == 2) {
    WriteDragValue(HandleDragValue(d.handle, p, Range(), gPage.geometry));
  } else if (d.kind == 3) {
    const int colour = ColourOfDirection(AngleBetweenPoints(d.origin, p));
    // Turning towards another colour moves the drag to it, and the colour left behind first gets
    // back the value it had at the press.
    if (colour != d.colour) {
      SetCell(CellOf(Current(), d.colour), d.startValues[d.colour]);
      SyncCellsToFrame();
      RedrawMatrixWheel();
      d.lastApplied = d.startValues[d.colour];
      d.colour = colour;
      d.pendingRefresh = true;
    }
    WriteDragValue(CentreDragValue(d.origin, p, Range(), gPage.geometry));
  }
}

// True means the press was taken: the mouse is captured and the guard raised, and ReleasePage has
// to undo both. A press elsewhere returns false before either happens.
bool PressPage(POINT screen) {
  HWND page = gPage.page;
  RECT r = {};
  GetWindowRect(GetDlgItem(page, kWheel), &r);
  if (PtInRect(&r, screen)) {
    StartWheelDrag(screen);
  } else {
    int bar = 0;
    for (int id : {kBarL, kBarS, kBarH}) {
      GetWindowRect(GetDlgItem(page, id), &r);
      if (PtInRect(&r, screen)) bar = id;
    }
    if (!bar) return false;
    Snapshot();
    gPage.drag = Drag{};
    GetWindowRect(GetDlgItem(page, bar), &r);
    const int middle = r.top + (r.bottom - r.top) / 2;
    gPage.drag.bar = bar;
    // The lower half steps up and the upper half down, by ten with Shift. For a bar from 100 to
    // 160 the middle is 130: a press at 130 gives +1, one at 129 gives -1.
    gPage.drag.barStep = (screen.y >= middle ? 1 : -1) * (Held(VK_SHIFT) ? 10 : 1);
    gPage.drag.repeatRect = r;
    if (screen.y >= middle) gPage.drag.repeatRect.top = middle;
    else gPage.drag.repeatRect.bottom = middle;
    // The first step comes at once; the timer only adds the repeats.
    BarStep();
    SetTimer(page, kBarTimer, 70, nullptr);
  }
  SetCapture(page);
  ++gPage.guard;
  return true;
}

void ReleasePage() {
  Drag& d = gPage.drag;
  if (d.kind) {
    KillTimer(gPage.page, kWheelTimer);
    // A wheel drag refreshes only if the timer has not already shown its last value. Bar steps
    // never refresh on their own, so the other branch always does.
    if (d.pendingRefresh) RefreshMatrixPreview();
    RedrawMatrixWheel();
  } else {
    KillTimer(gPage.page, kBarTimer);
    RefreshMatrixPreview();
  }
  d = Drag{};
  ReleaseCapture();
  --gPage.guard;
  SelectMatchingCorrection12(gPage.page);
}

// --- the colour pick and the cursors over the preview ---

bool HasMask() { return gCurrentFrame && gCurrentFrame->maskName[0]; }

void PreviewCursor() {
  // With a mask and Shift or Alt held, the cursor is left to the mask tool. Otherwise the pick
  // cursor is set only while this thread's active window is in the foreground, so another
  // program's cursor is left alone.
  if (HasMask() && (Held(VK_SHIFT) || Held(VK_MENU))) GetMaskToolCursorId(false, gMaskToolMode);
  else if (GetForegroundWindow() == GetActiveWindow()) SetCursorById(kCursorPick);
}

bool OverPreview(POINT screen) {
  HWND preview = MainPreviewControl();
  RECT r = {};
  return preview && GetWindowRect(preview, &r) && PtInRect(&r, screen);
}

// Catches mouse messages of the main dialog and its children, which don't reach the page's own
// procedure. Returning 1 keeps a handled message from its window; everything else goes on to the
// next hook.
LRESULT CALLBACK PageMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  const MOUSEHOOKSTRUCT* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  HWND main = static_cast<HWND>(gMainDialog);
  if (code == HC_ACTION && mouse && gPage.page && main && (mouse->hwnd == main || IsChild(main, mouse->hwnd))) {
    if (wParam == WM_NCLBUTTONDOWN && OverPreview(mouse->pt)) {
      PickColourAtScreenPoint(mouse->pt);
      return 1;
    }
    if (wParam == WM_NCMOUSEMOVE && IsCursorOverPreview() && !IsMaskTracking()) {
      PreviewCursor();
      return 1;
    }
  }
  return CallNextHookEx(gPage.mouse, code, wParam, lParam);
}

// The main accelerators reach the page (Ctrl+Z, Alt+"+", Ctrl+A).
LRESULT CALLBACK PageMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message && gPage.page && gMainAccelerators[0] &&
      (message->hwnd == gPage.page || IsChild(gPage.page, message->hwnd)) &&
      TranslateAcceleratorA(gPage.page, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  return CallNextHookEx(gPage.filter, code, wParam, lParam);
}

// --- life ---

void OnMatrixPageInit(HWND page) {
  gPage = MatrixPage{};
  gPage.page = page;
  // Copied before anything can edit the frame, so Cancel returns to the state at opening.
  gPage.opened = *gCurrentFrame;
  SetImage(kScrollLeft, 387);
  SetImage(kScrollRight, 388);
  // The current sector becomes the leftmost column, so the first field, focused below, belongs to
  // it.
  gPage.first = Current();
  LayOutColumns();
  FocusAndSelect(page, kFirstMatrixEdit, 0, -1);
  RECT client = {};
  GetClientRect(GetDlgItem(page, kWheel), &client);
  gPage.geometry = ComputeMatrixWheelGeometry(client.right, client.bottom);
  HDC screen = GetDC(nullptr);
  // Made from the screen's context, because a fresh memory context would give a monochrome bitmap.
  // Its size matches the geometry computed above.
  gPage.wheel = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  // Turns the stored range back into its step, so the page reopens with the range last used.
  gPage.rangeStep = WheelRangeStep(static_cast<int32_t>(State().wheelRange));
  SetDlgItemTextA(page, kRangeLabel, kWheelRangeLabels[gPage.rangeStep]);
  FillCorrectionCombo12(page);
  MaskCombo(page, kMaskCombo);
  SelectFrameMaskInCombo(page, kMaskCombo);
  SetMaskModeItems(page, kMaskCombo);
  Readout();
  SelectMatchingCorrection12(page);
  RefreshMatrixPreview();
  Snapshot();
  AddDialogTooltips(kMatrixPage, page);
  SetTimer(page, kAltTimer, 200, nullptr);
  for (int id : {kWheel, kAllSixToggle, kBarL, kBarS, kBarH})
    gPage.staticProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        GetDlgItem(page, id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PaintedControlProc)));
  gPage.filter = SetWindowsHookExA(WH_MSGFILTER, PageMessageFilter, nullptr, GetCurrentThreadId());
  // Thread 0 does not bind the hook to this thread, so the callback itself checks that the window
  // belongs to the main dialog.
  gPage.mouse = SetWindowsHookExA(WH_MOUSE, PageMouseHook, ToolResourceModule(), 0);
  // Other code can now refresh through this page; OnMatrixPageDestroy withdraws it before anything
  // is freed.
  SetCurrentFrameRefresh(RefreshMatrixPreview);
}

void OnMatrixPageDestroy(HWND page) {
  SetCurrentFrameRefresh(nullptr);
  RemoveDialogTooltips(kMatrixPage, page);
  KillTimer(page, kAltTimer);
  if (gPage.filter) UnhookWindowsHookEx(gPage.filter);
  if (gPage.mouse) UnhookWindowsHookEx(gPage.mouse);
  // Child windows are destroyed after their parent's WM_DESTROY. They need their own procedure
  // back before gPage, and staticProc with it, is cleared.
  for (int id : {kWheel, kAllSixToggle, kBarL, kBarS, kBarH})
    SetWindowLongPtrA(GetDlgItem(page, id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPage.staticProc));
  // The pictures the page set are its own: taken off and freed.
  const int pictured[] = {kScrollLeft, kScrollRight, kLeftIndicator, kRightIndicator};
  auto freeImage = [page](int id) {
    // Setting a null picture returns the one in use, which can then be deleted.
    HBITMAP old = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, id, STM_SETIMAGE, IMAGE_BITMAP, 0));
    if (old) DeleteObject(old);
  };
  for (int id : pictured) freeImage(id);
  for (int c = 0; c < kMatrixColumns; ++c) {
    freeImage(kHeaders[c]);
    freeImage(kFirstMark + c);
  }
  if (gPage.wheel) DeleteObject(gPage.wheel);
  gPage = MatrixPage{};
}

void OnMatrixPageTimer(HWND page, UINT_PTR id) {
  switch (id) {
    // Polled because the button's text has to follow the Alt key, which Reset reads at the click
    // to choose between the selected sectors and all of them.
    case kAltTimer: {
      char text[32] = "";
      LoadResourceString(ToolResourceModule(), Held(VK_MENU) ? kResetAllString : kResetString, text, sizeof text);
      SetItemTextIfChanged(page, kReset, text);
      if (IsCursorOverPreview() && !IsMaskTracking() && !gPage.drag.kind) PreviewCursor();
      return;
    }
    case kWheelTimer:
      // Refreshes only when the value has rested for 200 ms, checked every 750 ms. A last change
      // at 700 ms is too fresh at 750 and is shown at 1500.
      if (gPage.drag.pendingRefresh && TickCountMs() - gPage.drag.changedAt >= 200) {
        RefreshMatrixPreview();
        gPage.drag.pendingRefresh = false;
      }
      return;
    case kBarTimer:
      // Stopped during the step and started again after it, so the 70 ms count from the step's
      // end. If the button is already up, the repeat ends here.
      KillTimer(page, kBarTimer);
      if (!IsKeyDown(kVirtualKeyLeftButton)) return;
      BarStep();
      SetTimer(page, kBarTimer, 70, nullptr);
      return;
  }
}

bool SetWheelCursor(HWND page) {
  if (gPage.drag.kind) {
    if (gPage.cursor) SetCursorById(gPage.cursor);
    else SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return true;
  }
  HWND active = GetActiveWindow();
  // With another window active the cursor is left to the default handling.
  if (active != page && active != GetParent(page)) return false;
  const WinPoint cursor = CursorScreenPosition();
  const POINT p = {cursor.x, cursor.y};
  gPage.cursor = 0;
  for (int i = 0; i < kWheelColours && !gPage.cursor; ++i)
    if (InRect(gPage.handleHit[i], p))
      gPage.cursor = gCurrentFrame->colorMatrix12[Current() * 6 + i] < 0 ? kCursorInwards : kCursorOutwards;
  for (int i = 0; i < kWheelColours && !gPage.cursor; ++i)
    if (InRect(gPage.dotHit[i], p)) gPage.cursor = kCursorInwards;
  if (!gPage.cursor && InRect(gPage.centreHit, p)) gPage.cursor = kCursorOutwards;
  return gPage.cursor && SetCursorById(gPage.cursor);
}

// The wheel, the toggle and the bars that meet the update rectangle are drawn again.
void PaintMatrixPage(HWND page) {
  RECT update = {};
  // Read before BeginPaint, which validates the page and would leave this rectangle empty.
  GetUpdateRect(page, &update, FALSE);
  PAINTSTRUCT ps;
  BeginPaint(page, &ps);
  EndPaint(page, &ps);
  for (int id : {kWheel, kAllSixToggle, kBarL, kBarS, kBarH}) {
    RECT r = {}, meet = {};
    GetWindowRect(GetDlgItem(page, id), &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    if (IntersectRect(&meet, &r, &update)) InvalidateControl(id);
  }
}

POINT ScreenOf(HWND page, LPARAM lParam) {
  // The casts keep the sign: under capture the pointer may be left of or above the page, and
  // 0xFFFB has to read as -5, not 65531.
  POINT p = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ClientToScreen(page, &p);
  return p;
}

}  // namespace

// A cell in view is read from its field, which can be ahead of the frame until the next sync; any
// other comes from the frame.
int16_t GetCell(int cellId) {
  const int edit = CellEditId(gPage.first, cellId);
  return edit && gPage.page ? ReadEdit(edit) : Element(cellId);
}

// For a cell in view only the field changes, so callers finish with SyncCellsToFrame. A cell out
// of view goes straight to the frame.
void SetCell(int cellId, int16_t value) {
  const int edit = CellEditId(gPage.first, cellId);
  if (edit && gPage.page) WriteEdit(edit, value);
  else Element(cellId) = value;
}

void AddToCell(int cellId, int16_t delta) { SetCell(cellId, static_cast<int16_t>(GetCell(cellId) + delta)); }

bool SyncCellsToFrame() {
  bool changed = false;
  for (int n = kFirstMatrixEdit; n < kFirstMatrixEdit + kMatrixCells; ++n) {
    const int16_t value = GetCell(n);
    // Cells out of view are compared with themselves, so only the fields in view can make the
    // result true.
    changed = changed || Element(n) != value;
    Element(n) = value;
  }
  return changed;
}

bool ShowFrameCells() {
  bool changed = false;
  for (int n = kFirstMatrixEdit; n < kFirstMatrixEdit + kMatrixCells; ++n) {
    changed = changed || GetCell(n) != Element(n);
    SetCell(n, Element(n));
  }
  return changed;
}

void RefreshMatrixPreview() {
  // With live preview off, edits still reach the frame, but this page does not ask for a new
  // picture.
  if (GetDefault(gDefaults, kDefaultLivePreview)) RefreshFramePreview(false);
}

void RedrawMatrixWheel() {
  if (gPage.page) PaintWheel();
}

void SelectSectorOfEdit(int editId, bool shiftRule) {
  const int s = (EditCellId(gPage.first, editId) - kFirstMatrixEdit) / 6;
  // Moving between the six fields of the current sector changes nothing. With several sectors
  // selected, though, a move without Shift narrows the selection to this one.
  if (s == Current() && (SelectedCount() < 2 || shiftRule)) return;
  MakeCurrent(s, shiftRule);
}

// True means the point was on the preview control, even if nothing was picked there, for instance
// beside the image or during mask tracking.
bool PickColourAtScreenPoint(POINT screen) {
  if (!gPage.page || !OverPreview(screen)) return false;
  if (!IsCursorOverPreview() || IsMaskTracking()) return true;
  if (HasMask() && (Held(VK_SHIFT) || Held(VK_MENU))) {
    ComboSelect(gPage.page, kMaskCombo, kMaskItemDraw);
    OnMaskComboChange(gPage.page, kMaskCombo, true);
    return true;
  }
  if (!gPreviewBaseDib || !gCurrentFrame) return true;
  POINT client = screen;
  ScreenToClient(MainPreviewControl(), &client);
  WinRect image;
  GetGlobalDibRect(&image, gPreviewBaseDib);
  const PixelRect bounds{image.left, image.top, image.right, image.bottom};
  PixelPoint p{client.x, client.y};
  // Turns the window point into image coordinates, undoing flips and swapped axes. The bounds test
  // has to come after it.
  MapPointFromPreview(&p, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  if (p.x < image.left || p.x >= image.right || p.y < image.top || p.y >= image.bottom) return true;
  const ColorRef colour = AverageColorAroundPoint(gPreviewBaseDib, p.x, p.y, 0);
  uint8_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
  // The colour as the frame shows it without its selective colour correction.
  FrameRecord frame = *gCurrentFrame;
  // Cleared in a copy, so the real frame keeps its corrections. With them left in, a strong
  // correction could move the colour into a neighbouring sector and the pick would choose that
  // one.
  std::memset(frame.selectiveColorMatrix, 0, sizeof frame.selectiveColorMatrix);
  std::memset(frame.colorMatrix12, 0, sizeof frame.colorMatrix12);
  ApplyFrameCorrectionsToColor(&r, &g, &b, frame, RegionPaintOptions{0});
  const int s = ColourSector(r, g, b);
  const bool shift = Held(VK_SHIFT);
  if (s == Current() && (SelectedCount() < 2 || shift)) return true;
  if (ColumnOfSector(gPage.first, s) < 0) {
    // Brings a sector that is out of view into the third column: 7 gives first = 5, and 1 wraps to
    // 11.
    gPage.first = (s + kMatrixSectors - 2) % kMatrixSectors;
    LayOutColumns();
  }
  // Set before the focus moves, so that the EN_SETFOCUS it causes already finds this sector
  // current. MakeCurrent then settles the selection.
  State().currentSector = static_cast<uint32_t>(s);
  RedrawBars();
  FocusFirstEdit(s);
  MakeCurrent(s, shift);
  return true;
}

HWND CreateMatrixPage(HWND tabDialog) {
  return CreateDialogParamA(ToolResourceModule(), MAKEINTRESOURCEA(kMatrixPage), tabDialog, MatrixPageProc, 0);
}

INT_PTR CALLBACK MatrixPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnMatrixPageInit(page);
      // FALSE tells the dialog manager that the page has placed the focus itself; TRUE would let
      // it move the focus.
      return FALSE;
    case WM_DESTROY:
      OnMatrixPageDestroy(page);
      return TRUE;
    case WM_PAINT:
      PaintMatrixPage(page);
      return TRUE;
    case WM_SETCURSOR:
      if (!SetWheelCursor(page)) return FALSE;
      // A dialog procedure's return value only says that the message was handled, so the answer
      // that stops further cursor handling goes through DWLP_MSGRESULT.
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
    case WM_NOTIFY:
      return OnTooltipNeedText(kMatrixPage, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      // Commands are dropped without a current frame, because the handlers use it without
      // checking.
      if (gCurrentFrame) OnMatrixPageCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      OnMatrixPageTimer(page, wParam);
      return TRUE;
    case WM_LBUTTONDOWN:
      return gCurrentFrame && PressPage(ScreenOf(page, lParam));
    case WM_MOUSEMOVE:
      // A pressed bar has kind 0 and ignores moves; its repeats come from the timer and read the
      // pointer themselves.
      if (GetCapture() == page && gPage.drag.kind) MoveWheelDrag(ScreenOf(page, lParam));
      return TRUE;
    case WM_LBUTTONUP:
      // The capture shows that PressPage took the press, so the guard is lowered only if it was
      // raised.
      if (GetCapture() == page) ReleasePage();
      return TRUE;
    default:
      return FALSE;
  }
}
