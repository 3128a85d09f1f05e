// The expansion page's layout: the controls' template positions recorded once,
// the rows a source's depth does without hidden and closed up, and the page
// sized to what shows.
#include "ui/sharpen/negative_expansion_page_win32.h"

#include <algorithm>
#include <initializer_list>

#include "ui/sharpen/negative_expansion_page_parts_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/layout_table.h"
#include "ui/shell/win32/dialog_placement.h"

using namespace negative_expansion_page;

namespace {

constexpr int kLayoutCount = sizeof ExpansionPage::layout / sizeof(LayoutEntry);
constexpr int32_t kLayoutIds[kLayoutCount] = {
    kGraph,         kFirstLabel, kZoomOut,   kZoomIn,      kSecondLabel, kBar0,      kWheel0,          kWheel1,
    kBar1,          kRgbCmyButton, kAdaptCheck, kDataCombo, kApplyButton, kAutoCheck, kAutoButton, kResetButton,
    kToleranceLabel, kToleranceSlider};
constexpr int kPageBottomMargin = 6;

// Hides the controls; with closeGap, the rows below move up into the space
// the highest of them leaves (a row that keeps other controls keeps its place).
void HideLayoutRow(std::initializer_list<int32_t> ids, bool closeGap) {
  int32_t highest = *ids.begin();
  UiRect target, top;
  GetLayoutTarget(highest, &top, gPage.layout, kLayoutCount);
  for (int32_t id : ids) {
    if (GetLayoutTarget(id, &target, gPage.layout, kLayoutCount) && target.top < top.top) highest = id, top = target;
    HideLayoutTarget(id, gPage.layout, kLayoutCount);
  }
  if (closeGap) RelayoutAfterHide(highest, gPage.layout, kLayoutCount);
}

}  // namespace

void LayoutExpansionPage(HWND page) {
  if (!gPage.layoutRecorded) {
    for (int i = 0; i < kLayoutCount; ++i) gPage.layout[i].id = kLayoutIds[i];
    UiRect bounds;
    CaptureLayout(page, gPage.layout, kLayoutCount, &bounds);
    gPage.layoutRecorded = true;
  }
  ResetLayoutTargets(gPage.layout, kLayoutCount);
  if (NegativeHighBitSource()) {
    HideLayoutRow({kApplyButton, kAdaptCheck}, true);
  } else {
    // No edge colours, tolerance or automatic switch for 8-bit levels: the
    // labels sit right below the graph and the rows below close up.
    HideLayoutRow({kWheel0, kBar0, kWheel1, kBar1}, true);
    HideLayoutRow({kZoomIn, kZoomOut}, false);
    HideLayoutRow({kAutoCheck}, false);
    HideLayoutRow({kAdaptCheck}, false);
    HideLayoutRow({kToleranceLabel, kToleranceSlider}, true);
    UiRect graph, label;
    GetLayoutTarget(kGraph, &graph, gPage.layout, kLayoutCount);
    GetLayoutTarget(kFirstLabel, &label, gPage.layout, kLayoutCount);
    const int32_t up = graph.bottom + 2 - label.top;
    for (int32_t id : {int32_t{kFirstLabel}, int32_t{kSecondLabel}})
      AdjustLayoutTarget(id, 0, up, 0, up, gPage.layout, kLayoutCount);
  }
  ApplyLayout(page, gPage.layout, kLayoutCount);
  int32_t bottom = 0;
  for (const LayoutEntry& entry : gPage.layout) {
    if (IsHiddenTarget(entry.target)) continue;
    ShowWindow(GetDlgItem(page, entry.id), SW_SHOWNA);
    bottom = std::max(bottom, entry.target.bottom);
  }
  RECT rect;
  GetWindowRect(page, &rect);
  SetWindowPos(page, nullptr, 0, 0, rect.right - rect.left, bottom + kPageBottomMargin,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ExpansionPageRect(RECT* out) {
  HWND page = gPage.page;
  SetRectEmpty(out);
  if (!page) return;
  LayoutExpansionPage(page);
  GetWindowRect(page, out);
}
