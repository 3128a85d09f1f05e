/*
 * Lays out the sharpening dialog from one table of control places, gLayout. CaptureSharpenLayout
 * fills the table and records the template places; LayoutSharpenDialog then starts from those
 * places on each call, hides rows for the filter kind and the expert flag, and moves the result to
 * the controls. The capture therefore has to come first.
 */
#include "ui/sharpen/sharpen_dialog_layout_win32.h"

#include <initializer_list>
#include <vector>

#include "ui/sharpen/sharpen_dialog_win32.h"
#include "ui/shell/layout_table.h"
#include "ui/shell/win32/dialog_placement.h"

namespace {

// One row of controls, hidden together.
using Row = std::initializer_list<int32_t>;

// The lists are namespace constants, so the arrays behind them live as long as the program and
// pointers to the rows stay valid.
const Row kRulingRow = {1501, kSharpenRulingCombo, kSharpenRulingEdit, kSharpenRulingUnitLabel};
const Row kMoireRow = {kSharpenMoireCheck};
const Row kUseMaskRow = {kSharpenUseMaskCheck};
const Row kAmountRow = {1492, kSharpenAmountSlider, kSharpenAmountEdit, 1530};
const Row kThresholdRow = {1493, kSharpenThresholdSlider, kSharpenThresholdEdit, 1529};
const Row kLimitRow = {kSharpenLimitLabel, kSharpenLimitSlider, kSharpenLimitEdit, 1531};
const Row kLightRow = {1495, kSharpenLightEdgeSlider, kSharpenLightEdgeEdit, 1532};
const Row kDarkRow = {1496, kSharpenDarkEdgeSlider, kSharpenDarkEdgeEdit, 1533};
const Row kSoftRow = {kSharpenSoftShadowsLabel, kSharpenSoftShadowsCheck};
const Row kMatrixRow = {1498, kSharpenMatrixCombo};
const Row kAutoRow = {1502, 1031};
const Row kPresetRow = {1499, kSharpenPresetCombo};
const Row kExpertRow = {kSharpenExpertButton};
const Row kButtonRow = {IDOK, kSharpenReset, IDCANCEL};

constexpr int kMargin = 7;

std::vector<LayoutEntry> gLayout;

// The pointer holds only until gLayout grows, so it is fetched anew for each call and
// CaptureLayout runs after the last push_back.
LayoutEntry* Table() { return gLayout.data(); }
int Count() { return static_cast<int>(gLayout.size()); }

// Hides the row and closes its gap from the row's highest control; the height taken out.
int32_t HideRow(const Row& row) {
  bool hid = false;
  int32_t highest = *row.begin();
  UiRect target, top;
  GetLayoutTarget(highest, &top, Table(), Count());
  for (int32_t id : row) {
    if (GetLayoutTarget(id, &target, Table(), Count()) && target.top < top.top) highest = id, top = target;
    // HideLayoutTarget stands before the "or" so that it runs for each control of the row. If none
    // reports being hidden, HideRow returns 0 and closes no gap, as when kind 2 passes the expert
    // rows a second time.
    hid = HideLayoutTarget(id, Table(), Count()) || hid;
  }
  return hid ? RelayoutAfterHide(highest, Table(), Count()) : 0;
}

void ShrinkGroup(int32_t group, int32_t by) { AdjustLayoutTarget(group, 0, 0, 0, -by, Table(), Count()); }

}  // namespace

void CaptureSharpenLayout(HWND dialog) {
  // Emptied first, or a second opening would append the same ids again.
  gLayout.clear();
  for (const Row* row : {&kRulingRow, &kMoireRow, &kUseMaskRow, &kAmountRow, &kThresholdRow, &kLimitRow, &kLightRow,
                         &kDarkRow, &kSoftRow, &kMatrixRow, &kAutoRow, &kPresetRow, &kExpertRow, &kButtonRow}) {
    for (int32_t id : *row) gLayout.push_back(LayoutEntry{id, {}, {}});
  }
  gLayout.push_back(LayoutEntry{kSharpenDescreenGroup, {}, {}});
  gLayout.push_back(LayoutEntry{kSharpenMaskGroup, {}, {}});
  UiRect bounds;
  CaptureLayout(dialog, Table(), Count(), &bounds);
}

void LayoutSharpenDialog(HWND dialog, uint8_t kind, bool expertRowsHidden) {
  // Back to the captured places, so that the shrinking of an earlier call does not add up.
  ResetLayoutTargets(Table(), Count());
  ShrinkGroup(kSharpenMaskGroup, HideRow(kAutoRow));
  if (expertRowsHidden) {
    int32_t taken = 0;
    for (const Row* row : {&kLimitRow, &kLightRow, &kDarkRow, &kSoftRow}) taken += HideRow(*row);
    ShrinkGroup(kSharpenMaskGroup, taken);
  }
  if (kind == 2) {
    for (const Row* row : {&kAmountRow, &kThresholdRow, &kLimitRow, &kLightRow, &kDarkRow, &kSoftRow, &kMatrixRow,
                           &kPresetRow, &kExpertRow})
      HideRow(*row);
    HideLayoutPair(kSharpenMaskGroup, 0, Table(), Count());
  }
  // Kind 2 keeps the mask check box, because that box switches between kinds 2 and 3.
  if (kind != 2 && kind != 3) {
    HideRow(kRulingRow);
    HideRow(kMoireRow);
    HideLayoutPair(kSharpenDescreenGroup, 0, Table(), Count());
    HideRow(kUseMaskRow);
  }
  ApplyLayout(dialog, Table(), Count());
  // A row hidden for the kind before comes back when the kind changes; hidden
  // ones go far enough off screen that fitting the dialog leaves them out.
  for (const LayoutEntry& entry : gLayout) {
    HWND control = GetDlgItem(dialog, entry.id);
    if (IsHiddenTarget(entry.target)) HideByOffscreen(control, dialog, false);
    else ShowWindow(control, SW_SHOW);
  }
  FitDialogToChildren(dialog, false, true, kMargin);
}
