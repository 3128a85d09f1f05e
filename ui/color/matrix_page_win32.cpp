/*
 * Edits a frame's 12 x 6 colour matrix through a window of six sector columns that scrolls round
 * the hue circle. A shown cell lives in its edit and a hidden one in the frame; GetCell and
 * SetCell hide the difference, and SyncCellsToFrame or ShowFrameCells carries the values across.
 * Typing, steps, bars, wheel drags and presets all end in the frame, from which the wheel is
 * painted and the preview rendered. The current sector and the selection are kept in
 * gColorMatrix12State and outlive the page, while gPage holds what belongs to one opening. Changes
 * made by code are shielded from the edits' change notifications by a guard counter.
 */
#include "ui/color/matrix_page_win32.h"

#include <cmath>
#include <cstring>

#include "color/matrix12_presets.h"
#include "color/matrix_wheel.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/color/mask_combo_win32.h"
#include "ui/color/preset_controls_win32.h"
#include "ui/color/selective_color_dialog_win32.h"
#include "ui/color/wheel_page_parts_win32.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

enum : int {
  kOk = 1,
  kCancel = 2,
  kReset = 3,
  kWheel = kWheelControl,
  kBarL = kBarLightnessControl,
  kBarS = kBarSaturationControl,
  kBarH = kBarHueControl,
  kAllSixToggle = kAllTargetsControl,
  kRangeLabel = kZoomLabel,
  kRangeDown = kZoomOut,
  kRangeUp = kZoomIn,
  kScrollLeft = 1386,
  kScrollRight = 1387,
  kFirstMark = 1400,
  kLeftIndicator = 1398,
  kRightIndicator = 1399,
};
enum : int { kUndo = 40001, kPlus = 40003, kMinus = 40004, kSelectAll = 40008 };

constexpr int kHeaders[kMatrixColumns] = {1188, 1194, 1193, 1203, 1189, 1204};
constexpr uint16_t kSectorHeader[kMatrixSectors] = {1039, 1044, 1043, 1045, 1040, 1046,
                                                    1038, 1047, 1041, 1048, 1042, 1049};
// One row for each bar in the order L, S, H; the column is the current sector, so the bars must be
// repainted whenever that changes.
constexpr uint16_t kBarBitmaps[3][kMatrixSectors] = {
    {275, 1056, 280, 1057, 276, 1058, 278, 1059, 277, 1060, 279, 1061},
    {269, 1062, 274, 1063, 270, 1064, 272, 1065, 271, 1066, 273, 1067},
    {281, 1050, 286, 1051, 282, 1052, 284, 1053, 283, 1054, 285, 1055}};
constexpr uint16_t kMarkOff = 391, kMarkOn = 392, kLeftOff = 393, kLeftOn = 394, kRightOff = 395, kRightOn = 396;
constexpr uint16_t kToggleOn = 232, kToggleOff = 304;
// The sector whose display colour each colour's dot shows.
constexpr int kDotSector[kWheelColours] = {0, 4, 8, 6, 10, 2};

struct MatrixPage {
  HWND page = nullptr;
  // The sector in the leftmost column, 0 to 11; the other five follow it and wrap round after 11.
  int first = 0;
  // A full copy of the frame from the page's opening, handed to CancelPage.
  FrameRecord opened{};
  // Above zero while code writes the edits or a press is in progress; OnTyped then ignores
  // EN_CHANGE. It is a counter because WriteEdit also runs inside a press.
  int guard = 0;
  int rangeStep = kDefaultWheelRangeStep;
  MatrixWheelGeometry geometry{};
  HBITMAP wheel = nullptr;
  // Written by each rendering of the wheel and read by presses and the cursor, so it matches the
  // picture last painted.
  WheelHits hits{};
  WheelDrag drag;
  BarRepeat bar;
};
// The controls the page paints itself.
constexpr int kPainted[] = {kWheel, kAllSixToggle, kBarL, kBarS, kBarH};

MatrixPage gPage;
ColorMatrix12State& State() { return gColorMatrix12State; }

// Sector 4, colour 2 has the cell number kFirstMatrixEdit + 26 and so is element 26 of the frame's
// matrix.
int16_t& Element(int cellId) { return gCurrentFrame->colorMatrix12[cellId - kFirstMatrixEdit]; }
int CellOf(int sector, int colour) { return kFirstMatrixEdit + sector * 6 + colour; }
// The modulo keeps a stored sector number within the tables, whatever the state holds.
int Current() { return static_cast<int>(State().currentSector % kMatrixSectors); }
int32_t Range() { return kWheelRanges[gPage.rangeStep]; }
bool Held(int key) { return IsKeyDown(key); }

int SelectedCount() {
  int n = 0;
  for (uint8_t s : State().selected) n += s ? 1 : 0;
  return n;
}

void SetImage(int id, uint16_t bitmap) { SetStaticImage(gPage.page, id, bitmap); }

void ShowMarks() {
  for (int c = 0; c < kMatrixColumns; ++c)
    SetImage(kFirstMark + c, State().selected[SectorOfColumn(gPage.first, c)] ? kMarkOn : kMarkOff);
  bool left = false, right = false;
  // Six sectors are hidden, and each indicator answers for the three nearest its side. With first
  // = 0 the left one covers 11, 10 and 9, the right one 6, 7 and 8.
  for (int k = 1; k <= 3; ++k) {
    left = left || State().selected[(gPage.first + kMatrixSectors - k) % kMatrixSectors];
    right = right || State().selected[(gPage.first + kMatrixColumns - 1 + k) % kMatrixSectors];
  }
  SetImage(kLeftIndicator, left ? kLeftOn : kLeftOff);
  SetImage(kRightIndicator, right ? kRightOn : kRightOff);
}

void LayOutColumns() {
  for (int c = 0; c < kMatrixColumns; ++c) SetImage(kHeaders[c], kSectorHeader[SectorOfColumn(gPage.first, c)]);
  // The edits have changed their sector, so they are refilled from the frame. Values still only in
  // the edits would be lost here, hence the sync after each edit written by code.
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

// Expects the frame to hold the new values already: the wheel is painted from the frame, not from
// the edits.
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
  // Without add the old selection is emptied first; either way s ends up selected, so the current
  // sector is part of the selection after this call.
  if (!add) std::memset(State().selected, 0, sizeof State().selected);
  State().selected[s] = 1;
  RedrawBars();
  ShowMarks();
  RedrawMatrixWheel();
}

void FocusFirstEdit(int sector) {
  // A hidden sector has no edit (0), and the focus then stays where it is.
  const int edit = CellEditId(gPage.first, CellOf(sector, 0));
  if (edit) FocusAndSelect(gPage.page, edit, 0, -1);
}

int EditOfFocus() {
  const int id = GetDlgCtrlID(GetFocus());
  // The parent is compared too, as a control of another window may carry the same number.
  return id >= kFirstMatrixEdit && id < kFirstMatrixEdit + 36 && GetParent(GetFocus()) == gPage.page ? id : 0;
}

// --- the wheel ---

COLORREF SectorColour(int sector) {
  const uint8_t* c = kSectorDisplayColours[sector];
  return RGB(c[0], c[1], c[2]);
}

void PaintMatrixWheel() {
  if (!gCurrentFrame) return;
  const int k = Current();
  WheelPicture picture{SectorColour(k), {}, {}, Range()};
  for (int i = 0; i < kWheelColours; ++i) {
    picture.dot[i] = SectorColour(kDotSector[i]);
    picture.values[i] = gCurrentFrame->colorMatrix12[k * 6 + i];
  }
  RenderWheel(gPage.page, gPage.wheel, picture, gPage.geometry, &gPage.hits);
}

void PaintControl(int id) {
  switch (id) {
    case kWheel: PaintMatrixWheel(); break;
    case kAllSixToggle: PaintStretchedBitmap(gPage.page, id, State().allSix ? kToggleOn : kToggleOff); break;
    case kBarL: PaintStretchedBitmap(gPage.page, id, kBarBitmaps[0][Current()]); break;
    case kBarS: PaintStretchedBitmap(gPage.page, id, kBarBitmaps[1][Current()]); break;
    case kBarH: PaintStretchedBitmap(gPage.page, id, kBarBitmaps[2][Current()]); break;
  }
}

// --- cells ---

void WriteEdit(int edit, int16_t value) {
  // Setting an edit's text raises EN_CHANGE at once, which would otherwise be taken for typing and
  // change the selection.
  ++gPage.guard;
  WriteCellField(gPage.page, edit, value);
  --gPage.guard;
}

int16_t ReadEdit(int edit) {
  bool invalid = false;
  const double value = ReadNumberFromEdit(gPage.page, edit, 0, &invalid);
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int16_t>(std::lround(value));
}

// --- commands ---

void ApplyEditStep(int16_t delta) {
  const int edit = EditOfFocus();
  if (!edit) return;
  AddToCell(EditCellId(gPage.first, edit), delta);
  FocusAndSelect(gPage.page, edit, 0, -1);
  // AddToCell has changed only the edit, under the guard, so the frame has to be brought up to
  // date before the wheel and preview are redrawn.
  SyncCellsToFrame();
  AfterChange();
}

void Reset() {
  Snapshot();
  // With Alt all twelve sectors are cleared and the wheel's range returns to its default; without
  // it just the selected sectors are cleared and the range stays.
  const bool all = Held(VK_MENU);
  if (all) {
    gPage.rangeStep = kDefaultWheelRangeStep;
    State().wheelRange = static_cast<uint32_t>(Range());
    SetDlgItemTextA(gPage.page, kRangeLabel, kWheelRangeLabels[gPage.rangeStep]);
  }
  for (int s = 0; s < kMatrixSectors; ++s)
    if (all || State().selected[s])
      for (int i = 0; i < kWheelColours; ++i) {
        // Both writes are needed: for a shown sector SetCell reaches the edit alone, and
        // AfterChange reads the frame.
        Element(CellOf(s, i)) = 0;
        SetCell(CellOf(s, i), 0);
      }
  AfterChange();
}

void ClickMark(int column) {
  const int s = SectorOfColumn(gPage.first, column);
  if (!Held(VK_SHIFT)) {
    std::memset(State().selected, 0, sizeof State().selected);
    State().selected[s] = 1;
    ShowMarks();
    FocusFirstEdit(s);
    // Called directly as well, because no EN_SETFOCUS comes when the focus was already in that
    // edit.
    SelectSectorOfEdit(CellEditId(gPage.first, CellOf(s, 0)), false);
    return;
  }
  // Shift toggles the mark but never takes away the last one, so the selection does not become
  // empty.
  if (!State().selected[s] || SelectedCount() > 1) State().selected[s] ^= 1;
  ShowMarks();
  // When the current sector was dropped and one is left, that one becomes current: with 2 and 5
  // selected and 2 current, Shift on 2 leaves 5 selected and current. With several left, the
  // current sector stays although it is unmarked.
  if (!State().selected[Current()] && SelectedCount() == 1)
    for (int k = 0; k < kMatrixSectors; ++k)
      if (State().selected[k]) {
        FocusFirstEdit(k);
        // Set explicitly, since the remaining sector may be scrolled out of view and then gets no
        // focus message.
        State().currentSector = static_cast<uint32_t>(k);
        RedrawBars();
        RedrawMatrixWheel();
      }
}

void SetRangeStep(int step) {
  // A step beyond either end is ignored, so the zoom buttons stop at the smallest and largest
  // range.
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
  // Typing concerns one sector only: unless the edit's sector is current and no more than one is
  // selected, it becomes the sole selection.
  if (!(s == Current() && SelectedCount() < 2)) MakeCurrent(s, false);
  // Just the typed cell is stored, straight into the frame, so no full sync is needed here.
  Element(cell) = ReadEdit(edit);
  AfterChange();
}

void OnMatrixPageCommand(HWND page, int id, int code) {
  if (id >= kFirstMatrixEdit && id < kFirstMatrixEdit + 36) {
    if (code == EN_SETFOCUS) {
      SelectSectorOfEdit(id, Held(VK_SHIFT));
      // Saved on entering an edit, so undo goes back to the values from before the typing, not to
      // the last keystroke.
      Snapshot();
    } else if (code == EN_CHANGE) {
      OnTyped(id);
    }
    return;
  }
  for (int c = 0; c < kMatrixColumns; ++c) {
    if (id == kFirstMark + c && code == STN_CLICKED) return ClickMark(c);
    if (id == kHeaders[c] && code == STN_CLICKED) {
      // The snapshot has to precede the menu, as a chosen preset changes the frame's values.
      Snapshot();
      if (ShowSectorPresetMenu(page, SectorOfColumn(gPage.first, c))) {
        ShowFrameCells();
        AfterChange();
      }
      return;
    }
  }
  switch (id) {
    case kOk: SendMessageA(GetParent(page), WM_COMMAND, IDOK, 0); return;
    case kCancel: CancelPage(page, gPage.opened); return;
    case kReset: Reset(); return;
    case kUndo:
      SwapParamSnapshotNoFlag();
      // The frame has been changed behind the edits, so they are refilled before the wheel and the
      // preset combo follow.
      ShowFrameCells();
      AfterChange();
      return;
    case kPlus: ApplyEditStep(1); return;
    case kMinus: ApplyEditStep(-1); return;
    case kSelectAll:
      // The current sector stays as it is, so neither bars nor wheel need repainting.
      std::memset(State().selected, 1, sizeof State().selected);
      ShowMarks();
      return;
    case kScrollLeft:
    case kScrollRight:
      if (code != STN_CLICKED) return;
      // Adding 11 modulo 12 is one step left without a negative number: from 0 to 11, from 5 to 4.
      // Scrolling moves the view only, not the selection or the current sector.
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
        // Nothing was applied, so the combo goes back to the entry that matches the frame's
        // values.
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
    // Through AddToCell a bar also reaches selected sectors that are scrolled out of view; their
    // change goes straight into the frame.
    AddToCell(CellOf(sector, colour), static_cast<int16_t>(delta));
  }
};

// The current sector's row of the wheel.
struct SectorRow : WheelRow {
  int16_t Get(int colour) override { return GetCell(CellOf(Current(), colour)); }
  void Set(int colour, int16_t value) override { SetCell(CellOf(Current(), colour), value); }
  // Updates frame and wheel but leaves out the preview, which is rendered by the drag timer when
  // due and on release.
  void Stored() override {
    SyncCellsToFrame();
    RedrawMatrixWheel();
  }
};

void BarStep() {
  if (!BarRepeatActive(gPage.bar)) return;
  FrameCells cells;
  // A bar acts on every selected sector, whereas the wheel changes the current one only.
  for (int s = 0; s < kMatrixSectors; ++s)
    if (State().selected[s]) ApplyMatrixBarRule(BarOfControl(gPage.bar.control), s, gPage.bar.step, cells);
  SyncCellsToFrame();
  RedrawMatrixWheel();
}

bool PressPage(POINT screen) {
  SectorRow row;
  // Ctrl reverses the all-six switch for this press: with the switch on, holding Ctrl acts as if
  // it were off, and the other way round.
  if (!PressWheelOrBar(gPage.page, screen, gPage.hits, gPage.geometry, row, Held(VK_CONTROL) != (State().allSix != 0),
                       &gPage.drag, &gPage.bar))
    return false;
  // The first step comes at once with the press; later ones come from the repeat timer.
  if (gPage.bar.control) BarStep();
  // Held until ReleasePage lowers it again, so the two must stay paired; while it is raised,
  // OnTyped ignores the edits.
  ++gPage.guard;
  return true;
}

void ReleasePage() {
  if (ReleaseWheelOrBar(gPage.page, &gPage.drag, &gPage.bar)) RefreshMatrixPreview();
  RedrawMatrixWheel();
  --gPage.guard;
  // The preset is matched once at the end, not at every step of a drag or bar.
  SelectMatchingCorrection12(gPage.page);
}

// --- the colour pick and the cursors over the preview ---


// --- life ---

void OnMatrixPageInit(HWND page) {
  gPage = MatrixPage{};
  // Needed before the layout: without the page's handle SetCell would write to the frame instead
  // of the edits. A current frame must exist, as it is copied in the next line.
  gPage.page = page;
  gPage.opened = *gCurrentFrame;
  SetImage(kScrollLeft, 387);
  SetImage(kScrollRight, 388);
  // The current sector opens in the leftmost column, so the first edit, focused below, belongs to
  // it.
  gPage.first = Current();
  LayOutColumns();
  FocusAndSelect(page, kFirstMatrixEdit, 0, -1);
  gPage.geometry = WheelGeometryOf(page);
  gPage.wheel = CreateWheelBitmap(page);
  gPage.rangeStep = WheelRangeStep(static_cast<int32_t>(State().wheelRange));
  SetDlgItemTextA(page, kRangeLabel, kWheelRangeLabels[gPage.rangeStep]);
  FillCorrectionCombo12(page);
  MaskCombo(page, kMaskCombo);
  SelectFrameMaskInCombo(page, kMaskCombo);
  SetMaskModeItems(page, kMaskCombo);
  Readout();
  SelectMatchingCorrection12(page);
  RefreshMatrixPreview();
  // Undo thus has a starting point even before the first edit is entered.
  Snapshot();
  AddDialogTooltips(kMatrixPage, page);
  SetTimer(page, kResetLabelTimer, 200, nullptr);
  SubclassPaintedControls(page, kPainted, 5, PaintControl);
  InstallPageHooks(page, PickColourAtScreenPoint);
}

void OnMatrixPageDestroy(HWND page) {
  RemoveDialogTooltips(kMatrixPage, page);
  KillTimer(page, kResetLabelTimer);
  RemovePageHooks();
  // The controls get their own procedures back while they still exist.
  RestorePaintedControls(page, kPainted, 5);
  // The pictures the page set are its own: taken off and freed.
  for (int id : {kScrollLeft, kScrollRight, kLeftIndicator, kRightIndicator}) FreeStaticImage(page, id);
  for (int c = 0; c < kMatrixColumns; ++c) {
    FreeStaticImage(page, kHeaders[c]);
    FreeStaticImage(page, kFirstMark + c);
  }
  if (gPage.wheel) DeleteObject(gPage.wheel);
  // Clearing the handle last makes GetCell and SetCell work on the frame alone and
  // RedrawMatrixWheel do nothing once the page is gone.
  gPage = MatrixPage{};
}

void OnMatrixPageTimer(HWND page, UINT_PTR id) {
  switch (id) {
    case kResetLabelTimer:
      OnResetLabelTimer(page, gPage.drag.kind != 0);
      return;
    case kWheelDragTimer:
      // Rendering the preview is paced by this timer, so a drag does not render it at each mouse
      // move.
      if (WheelDragRefreshDue(&gPage.drag)) RefreshMatrixPreview();
      return;
    case kBarRepeatTimer:
      if (NextBarRepeat(page)) BarStep();
      return;
  }
}

bool SetPageCursor(HWND page) {
  if (!gCurrentFrame) return false;
  int16_t values[kWheelColours];
  for (int i = 0; i < kWheelColours; ++i) values[i] = gCurrentFrame->colorMatrix12[Current() * 6 + i];
  return SetWheelCursor(page, gPage.hits, values, &gPage.drag);
}

}  // namespace

// Reading a shown cell parses the edit's text, so it can differ from the frame until
// SyncCellsToFrame has run.
int16_t GetCell(int cellId) {
  const int edit = CellEditId(gPage.first, cellId);
  return edit && gPage.page ? ReadEdit(edit) : Element(cellId);
}

void SetCell(int cellId, int16_t value) {
  // A shown cell is changed in its edit only; the caller has to follow with SyncCellsToFrame or
  // store the element itself.
  const int edit = CellEditId(gPage.first, cellId);
  if (edit && gPage.page) WriteEdit(edit, value);
  else Element(cellId) = value;
}

void AddToCell(int cellId, int16_t delta) { SetCell(cellId, static_cast<int16_t>(GetCell(cellId) + delta)); }

bool SyncCellsToFrame() {
  bool changed = false;
  for (int n = kFirstMatrixEdit; n < kFirstMatrixEdit + kMatrixCells; ++n) {
    // For a hidden cell this reads the element itself, so only the shown columns can report a
    // change.
    const int16_t value = GetCell(n);
    changed = changed || Element(n) != value;
    Element(n) = value;
  }
  return changed;
}

bool ShowFrameCells() {
  bool changed = false;
  for (int n = kFirstMatrixEdit; n < kFirstMatrixEdit + kMatrixCells; ++n) {
    // Compared before the edit is overwritten; after SetCell the difference would be gone.
    changed = changed || GetCell(n) != Element(n);
    SetCell(n, Element(n));
  }
  return changed;
}

void RefreshMatrixPreview() {
  if (GetDefault(gDefaults, kDefaultLivePreview)) RefreshFramePreview(false);
}

void RedrawMatrixWheel() {
  if (gPage.page) PaintMatrixWheel();
}

void SelectSectorOfEdit(int editId, bool shiftRule) {
  const int s = (EditCellId(gPage.first, editId) - kFirstMatrixEdit) / 6;
  // Nothing to do when the sector is already current and alone, or when Shift is to keep the
  // others. Without Shift, a click into the current sector reduces a multiple selection to it.
  if (s == Current() && (SelectedCount() < 2 || shiftRule)) return;
  MakeCurrent(s, shiftRule);
}

bool PickColourAtScreenPoint(POINT screen) {
  if (!gPage.page || !OverMainPreview(screen)) return false;
  uint8_t r = 0, g = 0, b = 0;
  // The press still counts as handled when no colour was picked, because the point did lie on the
  // preview.
  if (!PickOnPreview(gPage.page, screen, &r, &g, &b)) return true;
  const int s = ColourSector(r, g, b);
  const bool shift = Held(VK_SHIFT);
  if (s == Current() && (SelectedCount() < 2 || shift)) return true;
  if (ColumnOfSector(gPage.first, s) < 0) {
    // A hidden sector is scrolled into the third column: for s = 0 the first becomes 10, and the
    // columns show 10, 11, 0, 1, 2, 3.
    gPage.first = (s + kMatrixSectors - 2) % kMatrixSectors;
    LayOutColumns();
  }
  // Set before the focus moves, so that the EN_SETFOCUS handler already finds this sector current;
  // MakeCurrent then settles the selection, adding to it with Shift.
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
      // FALSE tells Windows to leave the focus where the initialisation put it.
      return FALSE;
    case WM_DESTROY:
      OnMatrixPageDestroy(page);
      return TRUE;
    case WM_PAINT:
      PaintPageControls(page, kPainted, 5);
      return TRUE;
    case WM_SETCURSOR:
      if (!SetPageCursor(page)) return FALSE;
      // A dialog procedure hands back this message's result through DWLP_MSGRESULT; TRUE stops
      // further processing, so the cursor just set stays.
      SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != kMaskCombo) return FALSE;
      DrawOwnerDrawComboItem(item);
      return TRUE;
    }
    // For an owner-drawn combo this arrives before WM_INITDIALOG, so nothing here may depend on
    // gPage being set up.
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlID != kMaskCombo) return FALSE;
      MeasureOwnerDrawComboItem(item);
      return TRUE;
    }
    case WM_NOTIFY:
      return OnTooltipNeedText(kMatrixPage, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      // Without a current frame every command is dropped, since the handlers below read and write
      // its matrix.
      if (gCurrentFrame) OnMatrixPageCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      OnMatrixPageTimer(page, wParam);
      return TRUE;
    case WM_LBUTTONDOWN:
      return gCurrentFrame && PressPage(ScreenPointOf(page, lParam));
    case WM_MOUSEMOVE:
      if (GetCapture() == page && gPage.drag.kind) {
        SectorRow row;
        MoveWheelDrag(&gPage.drag, ScreenPointOf(page, lParam), Range(), gPage.geometry, row);
      }
      return TRUE;
    case WM_LBUTTONUP:
      // Only a press that captured the mouse for the page is finished here; a stray release would
      // lower the guard without a matching raise.
      if (GetCapture() == page) ReleasePage();
      return TRUE;
    default:
      return FALSE;
  }
}
