// The floating palette's menu at the cursor: the image sources and, on the
// Scan button, the output colour modes; a choice reopens the session on
// another source or sets the output mode.
#include "ui/main/win32/floating_palette_win32.h"

#include "ui/main/win32/floating_palette_parts_win32.h"

#include "color/color_management.h"
#include "color/color_profile_set.h"
#include "foundation/pstring.h"
#include "foundation/system.h"
#include "frames/frame_panel.h"
#include "output/job_manager.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "ui/main/device_names.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/floating_palette.h"
#include "ui/main/main_commands.h"
#include "ui/shell/monitor_matching.h"
#include "ui/main/win32/image_session_win32.h"
#include "ui/main/win32/main_caption_win32.h"
#include "ui/main/win32/palette_button_faces_win32.h"

using namespace floating_palette;

namespace {

// Kind and index must both match; either one alone does not identify the open device.
bool IsCurrentSource(const DeviceEntry& entry) {
  return entry.kind == gDeviceLayer.deviceKind && entry.index == gDeviceLayer.deviceIndex;
}


}  // namespace

namespace floating_palette {

// The menu lists every entry of the device table (up to 9), so every one is taken.
void SourceCommand(int index) {
  // PaletteCommand lets through any index below kMaxDeviceEntries, so the table's real count is
  // checked here: with 3 entries, index 3 does nothing. Choosing the open source again does not
  // reopen it.
  if (index >= gDeviceTable.count || IsCurrentSource(gDeviceTable.entries[index])) return;
  ReopenImageSession(gDeviceTable.entries[index], nullptr, false);
}

void OutputModeCommand(HWND palette, int16_t mode) {
  SetDefault(gDefaults, kDefaultOutputCmsMode, mode);
  if (mode == kOutputModeLab) SetupMonitorMatching(gDefaults);
  SetMainCaption();
  RedrawMainPreview();
  ShowDataSize();
  UpdateScanButtons(palette, false);
}

}  // namespace floating_palette

void ShowPaletteContextMenu(HWND window) {
  POINT at;
  GetCursorPos(&at);
  const bool editing = IsEditingJobEntry();
  const bool onScan = PointOnItem(Palette(), kScanButton, at);
  // The sources are left out while a job entry is edited, so away from the Scan button the menu
  // would be empty.
  if (editing && !onScan) return;
  HMENU menu = CreatePopupMenu();
  int items = 0;
  if (!editing)
    for (uint16_t i = 0; i < gDeviceTable.count; ++i) {
      unsigned char name[256];
      char text[256];
      FormatDeviceName(name, gDeviceTable.entries[i], false, true);
      PStrToText(name, text);
      // The command id carries the table index: the third entry is kPaletteSourceFirst + 2, and
      // PaletteCommand subtracts the base again to call SourceCommand(2).
      AppendMenuA(menu, MF_STRING | (IsCurrentSource(gDeviceTable.entries[i]) ? MF_CHECKED : 0),
                  kPaletteSourceFirst + i, text);
      ++items;
    }
  if (onScan) {
    if (items) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    const ColourModeMenu modes = BuildColourModeMenu(ColourModeMenuInputs{
        GetDefault(gDefaults, kDefaultOutputCmsMode), gIcmEnabled != 0, IsOutputTransformReady(),
        MainWindowService().hostTakesCmykMemory(), DefaultsBytes(gDefaults, kDefaultSeparationTableName)[0] != 0});
    // The mode that BuildColourModeMenu returns is written back, so the stored default and the
    // check mark below agree.
    SetDefault(gDefaults, kDefaultOutputCmsMode, modes.mode);
    // Lab is greyed at all times: it can show as the current mode but cannot be chosen here. ICM
    // and CMYK depend on what BuildColourModeMenu allows.
    const struct {
      int16_t mode;
      uint32_t text;
      bool enabled;
    } entries[] = {{kOutputModeRgb, 814, true},
                   {kOutputModeIcm, 815, modes.icmEnabled},
                   {kOutputModeLab, 817, false},
                   {kOutputModeCmyk, 824, modes.cmykEnabled}};
    for (const auto& entry : entries) {
      char text[128] = "";
      // An entry whose string does not load is left out and not counted.
      if (!LoadResourceString(GetModuleInstance(), entry.text, text, sizeof text)) continue;
      AppendMenuA(menu,
                  MF_STRING | (entry.enabled ? 0 : MF_GRAYED) | (entry.mode == modes.mode ? MF_CHECKED : 0),
                  kPaletteColourModeFirst + entry.mode, text);
      ++items;
    }
  }
  if (items) {
    SetPopupMenuActive(true);
    // The call returns once the menu has closed, so the active flag spans the whole time it is
    // open. The choice is not returned here but reaches the palette as WM_COMMAND, where
    // PaletteCommand sorts it by id range. That message holds only the id, so the menu can be
    // destroyed below.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Palette() ? Palette() : window, nullptr);
    SetPopupMenuActive(false);
  }
  DestroyMenu(menu);
}
