#include "ui/frames/frame_panel_layout_win32.h"

#include "session/device_layer.h"
#include "ui/shell/densitometer_readout.h"

namespace {

constexpr int kFirstToolControl = 1170, kLastToolControl = 1226;
constexpr int kHolderSpin = 1211;
// The hint line lies among the ids but goes with the preview, not the panel.
constexpr int kHintLine = 1214;

// Tool controls that need a device feature, and whether the device has it.
struct FeatureControl {
  int id;
  bool (*present)();
};
const FeatureControl kFeatureControls[] = {
    {kHolderSpin, DeviceHasOptionUnit},
};

void BuildTable(HWND panel, PanelTable* table) {
  *table = PanelTable{};
  for (int id = kFirstToolControl; id <= kLastToolControl; ++id) {
    HWND control = id == kHintLine ? nullptr : GetDlgItem(panel, id);
    if (!control) continue;
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
    AddPanelTableEntry(table, id, WinRect{r.left, r.top, r.right, r.bottom});
  }
}

void PlaceEntries(HWND panel, const PanelTable& table) {
  for (int i = 0; i < table.count; ++i) {
    const PanelTableEntry& e = table.entries[i];
    HWND control = GetDlgItem(panel, e.id);
    SetWindowPos(control, nullptr, e.rect.left, e.rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(control, IsPanelEntryHidden(e) ? SW_HIDE : SW_SHOW);
  }
}

}  // namespace

void HidePanelTableEntry(HWND panel, PanelTable* table, int32_t id) {
  if (HidePanelTableEntry(table, id)) PlaceEntries(panel, *table);
}

void LayoutFramePanelControls(HWND panel) {
  // From the controls' places: an entry hidden before stays hidden.
  BuildTable(panel, &gFramePanelTable);
  for (const FeatureControl& feature : kFeatureControls)
    if (!feature.present()) HidePanelTableEntry(&gFramePanelTable, feature.id);
  PlaceEntries(panel, gFramePanelTable);
}

void LayoutReadoutArea(HWND panel) { LayoutReadout(panel); }
