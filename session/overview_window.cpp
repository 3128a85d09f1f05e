#include "session/overview_window.h"

#include "foundation/round.h"

namespace {

bool NoOverviewWindow(WindowRef, OverviewParams*, OverviewResult* result) {
  result->reopen = 0;
  return false;
}

}  // namespace

OverviewWindowFunction gOverviewWindow = NoOverviewWindow;

HookRecordView OverviewWindowHookRecord() {
  static const OverviewWindowFunction kNone = NoOverviewWindow;
  return HookRecordView{"OverviewWindow", &gOverviewWindow, &kNone, sizeof kNone};
}

CellRect FitThumbnailInCell(int32_t width, int32_t height) {
  const CellRect& area = kCellImageArea;
  int32_t areaWidth = area.right - area.left;
  int32_t areaHeight = area.bottom - area.top;
  // An empty size gives an empty rectangle at the area's corner and keeps the divisions below from
  // a zero divisor.
  if (width <= 0 || height <= 0) return {area.left, area.top, area.left, area.top};
  double scale = static_cast<double>(areaWidth) / width;
  // The width is fitted first and the height overrides it when too tall. In the 96 x 96 area, 192
  // x 96 scales by 0.5 to 96 x 48 and lands at {17, 39, 113, 87}.
  if (height * scale > areaHeight) scale = static_cast<double>(areaHeight) / height;
  int32_t fittedWidth = TruncRound(width * scale);
  int32_t fittedHeight = TruncRound(height * scale);
  int32_t left = area.left + (areaWidth - fittedWidth) / 2;
  int32_t top = area.top + (areaHeight - fittedHeight) / 2;
  return {left, top, left + fittedWidth, top + fittedHeight};
}
