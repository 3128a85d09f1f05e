/*
 * Keeps control rectangles in a table of fixed capacity, closes the gap when one is hidden and
 * works out how tall the visible rest is. Hiding changes coordinates alone: the entry stays in the
 * table, and its shifted position is what marks it as hidden for later calls. Each hide starts
 * from the positions the earlier ones left, and an entry added afterwards is not moved up by them.
 */
#include "ui/shell/panel_table.h"

#include <algorithm>

PanelTable gFramePanelTable = {};
int32_t gFramePanelBandHeight = 0;

namespace {

constexpr int32_t kBandControl = 1216;

PanelTableEntry* Find(PanelTable* table, int32_t id) {
  for (int i = 0; i < table->count; ++i)
    if (table->entries[i].id == id) return &table->entries[i];
  return nullptr;
}

// Entries share a column when their horizontal extents overlap.
bool SameColumn(const WinRect& a, const WinRect& b) { return a.left < b.right && b.left < a.right; }

}  // namespace

void AddPanelTableEntry(PanelTable* table, int32_t id, const WinRect& rect) {
  if (table->count < kPanelTableCapacity) table->entries[table->count++] = PanelTableEntry{id, rect};
}

bool HidePanelTableEntry(PanelTable* table, int32_t id) {
  PanelTableEntry* hidden = Find(table, id);
  if (!hidden || IsPanelEntryHidden(*hidden)) return false;
  const WinRect gone = hidden->rect;
  bool below = false;
  int32_t distance = 0;
  // The first pass finds the nearest visible neighbour below, since all entries must move by one
  // common shift to keep their spacing.
  for (int i = 0; i < table->count; ++i) {
    const PanelTableEntry& e = table->entries[i];
    if (&e == hidden || IsPanelEntryHidden(e) || e.rect.top < gone.bottom || !SameColumn(e.rect, gone)) continue;
    distance = below ? std::min(distance, e.rect.top - gone.bottom) : e.rect.top - gone.bottom;
    below = true;
  }
  // Closing up moves the entries below over the hidden one's own room too.
  const int32_t shift = below ? distance + (gone.bottom - gone.top) : 0;
  // With the hidden entry at 100 to 120 and the nearest at 126, the distance is 6 and the shift
  // 26, so the nearest lands at 100.
  for (int i = 0; i < table->count; ++i) {
    PanelTableEntry& e = table->entries[i];
    if (&e == hidden || IsPanelEntryHidden(e) || e.rect.top < gone.bottom || !SameColumn(e.rect, gone)) continue;
    e.rect.top -= shift;
    e.rect.bottom -= shift;
  }
  // Moved last, because both passes compare against the place it had; top and bottom stay.
  hidden->rect.left += kPanelHiddenOffset;
  hidden->rect.right += kPanelHiddenOffset;
  return true;
}

int32_t FramePanelContentHeight(const PanelTable& table, int32_t bandHeight) {
  int32_t bottom = 0;
  bool bandControlHidden = false;
  for (int i = 0; i < table.count; ++i) {
    const PanelTableEntry& e = table.entries[i];
    if (IsPanelEntryHidden(e)) {
      bandControlHidden |= e.id == kBandControl;
      continue;
    }
    bottom = std::max(bottom, e.rect.bottom);
  }
  return bottom + (bandHeight > 0 && bandControlHidden ? bandHeight : 0);
}

int32_t FramePanelContentHeight() { return FramePanelContentHeight(gFramePanelTable, gFramePanelBandHeight); }
