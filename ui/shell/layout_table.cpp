/*
 * Rearranges a dialog's controls in a caller-owned table without touching any window. Lookups by
 * id feed each change, and changes go to the target rectangles while the recorded ones stay as the
 * source for a reset. Hiding moves a target sideways only, so its top still marks the row that
 * closing the gap starts from.
 */
#include "ui/shell/layout_table.h"

#include <algorithm>

void ResetLayoutTargets(LayoutEntry* table, int count) {
  for (int i = 0; i < count; ++i) table[i].target = table[i].recorded;
}

int FindLayoutEntry(int32_t id, const LayoutEntry* table, int count) {
  if (id <= 0) return -1;
  for (int i = 0; i < count; ++i) {
    if (table[i].id == id) return i;
  }
  return -1;
}

bool GetLayoutTarget(int32_t id, UiRect* target, const LayoutEntry* table, int count) {
  const int index = FindLayoutEntry(id, table, count);
  if (index < 0) return false;
  *target = table[index].target;
  return true;
}

void AdjustLayoutTarget(int32_t id, int32_t dl, int32_t dt, int32_t dr, int32_t db, LayoutEntry* table, int count) {
  const int index = FindLayoutEntry(id, table, count);
  if (index < 0) return;
  UiRect& target = table[index].target;
  target.left += dl;
  target.top += dt;
  // Uses the left edge already moved: 10..40 with dl 50 and dr 0 becomes 60..60.
  target.right = std::max(target.left, target.right + dr);
  target.bottom = std::max(target.top, target.bottom + db);
}

bool HideLayoutTarget(int32_t id, LayoutEntry* table, int count) {
  const int index = FindLayoutEntry(id, table, count);
  if (index < 0 || IsHiddenTarget(table[index].target)) return false;
  table[index].target.left += kLayoutHiddenX;
  table[index].target.right += kLayoutHiddenX;
  return true;
}

int32_t RelayoutAfterHide(int32_t id, LayoutEntry* table, int count) {
  const int index = FindLayoutEntry(id, table, count);
  if (index < 0) return 0;
  const int32_t top = table[index].target.top;
  int32_t gap = 32767;
  for (int i = 0; i < count; ++i) {
    const UiRect& other = table[i].target;
    // The strict comparison leaves out controls on the hidden one's own row. With a hidden top of
    // 40 and visible tops 40, 64 and 88, the gap is 24 and the tops become 40, 40 and 64.
    if (i != index && !IsHiddenTarget(other) && other.top > top) gap = std::min(gap, other.top - top);
  }
  if (gap == 32767) return 0;
  for (int i = 0; i < count; ++i) {
    UiRect& other = table[i].target;
    if (i != index && !IsHiddenTarget(other) && other.top > top) {
      other.top -= gap;
      other.bottom -= gap;
    }
  }
  return gap;
}

void HideLayoutPair(int32_t id1, int32_t id2, LayoutEntry* table, int count) {
  for (int32_t id : {id1, id2}) {
    if (HideLayoutTarget(id, table, count)) RelayoutAfterHide(id, table, count);
  }
}
