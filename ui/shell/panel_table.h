// The frame panel's control table: the main dialog's side-panel controls with
// their rectangles (dialog pixels). A hidden entry stands 5000 to the right,
// its neighbours below closed up over the room it took, and takes no height.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

constexpr int32_t kPanelHiddenOffset = 5000;
constexpr int kPanelTableCapacity = 108;

struct PanelTableEntry {
  int32_t id;
  WinRect rect;
};

struct PanelTable {
  PanelTableEntry entries[kPanelTableCapacity];
  int count;
};
// The main dialog's table, filled by the panel's layout.
extern PanelTable gFramePanelTable;
// The height of the extra band that the focus modes show below control 1216;
// 0 while the band is off.
extern int32_t gFramePanelBandHeight;

inline bool IsPanelEntryHidden(const PanelTableEntry& entry) {
  return entry.rect.left >= kPanelHiddenOffset || entry.rect.top >= kPanelHiddenOffset;
}
// Adds an entry (ignored when the table is full).
void AddPanelTableEntry(PanelTable* table, int32_t id, const WinRect& rect);
// Hides the entry: the visible entries below it in its column move up by the
// smallest distance from its bottom to their tops, and it moves 5000 to the
// right. False when the entry is absent or hidden already.
bool HidePanelTableEntry(PanelTable* table, int32_t id);
// The largest bottom among visible entries, plus the band's height while the
// band is on and control 1216 is hidden; 0 for an empty table.
int32_t FramePanelContentHeight(const PanelTable& table, int32_t bandHeight);
int32_t FramePanelContentHeight();
