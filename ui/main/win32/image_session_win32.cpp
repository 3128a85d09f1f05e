/*
 * Switches the program to another image, or to another original of the same image, and brings
 * frames, preview, stored settings and the main window into line. Both switches first save what
 * belongs to the source being left, then change the source, clear the frames and preview buffers,
 * and reload the panel and window. ReopenImageSession also closes and opens the device store,
 * resets the colour state and asks for a prescan, which ApplySourceSelection does not. The main
 * dialog may be missing; the window steps are then skipped and the rest still runs.
 */
#include "ui/main/win32/image_session_win32.h"

#include <string>

#include "color/matrix12_presets.h"
#include "color/selective_color.h"
#include "color/selective_presets.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "foundation/settings_folders.h"
#include "foundation/file_io.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "frames/frame_storage.h"
#include "session/device_chooser.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/preview_store.h"
#include "session/scan_session.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"
#include "tone/fixed_pipette_window.h"
#include "ui/main/defaults_record.h"
#include "ui/main/dialog_shell.h"
#include "ui/shell/frame_region_refresh.h"
#include "ui/main/main_commands.h"
#include "ui/main/option_records.h"
#include "ui/main/preview_orientation_store.h"
#include "ui/main/ui_state_records.h"
#include "ui/shell/win32/dialog_size_win32.h"
#include "ui/main/win32/frame_edit_view_win32.h"
#include "ui/main/win32/main_caption_win32.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/main/win32/main_dialog_win32.h"
#include "ui/shell/window_state_records.h"

namespace {

constexpr int kPreviewControl = 1047;

// The name of the open image's row, by which it is found again after a failed open.
std::string OpenRowName() {
  // With no valid row the name is empty, and the caller then does not search for it.
  if (gDeviceLayer.deviceIndex >= gDeviceTable.count) return std::string();
  char name[64];
  EntryNameText(gDeviceTable.entries[gDeviceLayer.deviceIndex], name);
  return name;
}

// The window shows the current frame: painted with the outlines and its
// preview corrected for it.
void ShowCurrentFrame(HWND dialog) {
  // Pending painting is finished first, so that the correction below works on a preview already
  // shown.
  UpdateWindow(dialog);
  PaintPreviewNow(dialog);
  if (gCurrentFrame) {
    PreviewEditView view(dialog, kPreviewControl);
    // A copy, so the refresh keeps working on these values even if the current frame changes
    // meanwhile.
    const FrameRecord frame = *gCurrentFrame;
    // The preview-correction flag is not kept yet: its clear state.
    RefreshPreviewAfterFrameChange(frame, true, false, 2, view);
  }
}

void DeleteDeviceSettings() {
  char prefs[512];
  unsigned char name[256];
  // Without a preferences folder there is no path to build, and nothing is deleted.
  if (!GetPrefsFolder(prefs)) return;
  MakeDevicePrefsFileName(name);
  DeleteFileAt((std::string(prefs) + PStrToC(name)).c_str());
}

}  // namespace

bool ReopenImageSession(const DeviceEntry& entry, bool* posted, bool discard) {
  HWND dialog = static_cast<HWND>(gMainDialog);
  // The saves down to CloseDeviceStore use the state of the image being left, so they must run
  // before OpenSourceDevice replaces it.
  SaveFrameList();
  SaveColourBalanceAndDefaults();
  if (dialog) SaveDialogSize(dialog);
  SavePreviewOrientation();
  CloseDeviceStore();

  // The name is kept rather than the row number, because the table is rebuilt after a failure and
  // numbers may shift: the image in row 3 may then be in row 2.
  const std::string previous = OpenRowName();
  if (!OpenSourceDevice(entry)) {
    BuildDeviceTable(&gDeviceTable);
    const uint16_t row = previous.empty() ? 0 : FindDeviceRowByName(gDeviceTable, previous.c_str());
    // Row 0 means not found here, so no device is reopened, but the store is opened again in
    // either case. Frames and preview buffers have not been cleared by this function at this
    // point.
    if (row != 0) OpenDeviceRow(row);
    OpenDeviceStore();
    return false;
  }

  LoadImageGeometry();
  ClearFixedPipettePoints();
  UpdateFixedPipetteWindow();
  ResetDeviceStatus();
  InitDeviceCapabilities();
  ComputeScanAreaInches();
  FreeSelectiveColorLuts();
  FreeColorMatrix12State();
  ResetSelectiveColor();
  InitColorMatrix12State();
  DeleteAllFrames();
  SaveDialogPositions();
  FreePreviewBuffers();
  MoveDeviceStoreToPrefs();
  // Must come before OpenDeviceStore, so that the store is opened with the old settings file
  // already gone.
  if (discard) DeleteDeviceSettings();

  OpenDeviceStore();
  InstallSelectiveColorPresets();
  InstallColorMatrixPresets();
  InitToneTools();
  CheckScreenGeometry(true);
  LoadPreviewOrientation();
  // Cleared before the stored dialog size is applied below, which is chosen by this flag.
  gPreviewZoomed = false;

  // Emptied once more after the setup steps, so that the panel reload starts from an empty list.
  DeleteAllFrames();
  ResetUiState();
  ReloadFramePanel();
  if (dialog) {
    // Another image is another device: the caption names it.
    SetMainCaption();
    ApplyStoredDialogSize(dialog, gPreviewZoomed);
    LayoutPreviewArea(dialog);
    ShowCurrentFrame(dialog);
  }
  // Asked for last, when the new session is set up. The result goes to posted if the caller gave
  // one; the return value speaks of the opened image, not of the prescan.
  const bool wasPosted = PostDeviceCommand(kCommandDevicePrescan, false);
  if (posted) *posted = wasPosted;
  return true;
}

void ApplySourceSelection(int item) {
  HWND dialog = static_cast<HWND>(gMainDialog);
  SaveColourBalanceAndDefaults();
  if (dialog) SaveDialogSize(dialog);
  // The frames of the original left are kept for its return: each original has its own list.
  SaveFrameList();

  // The item kFirstOptionItem + 2 gives flag 1 and slot 2; an item below kFirstOptionItem gives 0
  // and 0.
  gOptionUnitFlag = item >= kFirstOptionItem ? 1 : 0;
  gOptionSlot = gOptionUnitFlag ? static_cast<int16_t>(item - kFirstOptionItem) : int16_t{0};
  // An image file has no option unit that would bring its own light source.
  gLightSourceFlag = item == kTransparencyItem ? 1 : 0;
  // The new choice is stored before the geometry is loaded and the scan area computed for it.
  StoreLightSource(gLightSourceFlag != 0);
  StoreOptionSelection(gOptionUnitFlag != 0);
  LoadImageGeometry();
  ComputeScanAreaInches();
  SaveDialogPositions();
  gPreviewZoomed = false;

  // The list was saved above, before the flags changed, so clearing it here does not lose the
  // frames of the original left.
  DeleteAllFrames();
  FreePreviewBuffers();
  ResetUiState();
  ReloadFramePanel();
  if (dialog) {
    ApplyStoredDialogSize(dialog, gPreviewZoomed);
    LayoutPreviewArea(dialog);
    ShowCurrentFrame(dialog);
  }
}

void RefreshMainEditor() {
  HWND dialog = static_cast<HWND>(gMainDialog);
  if (!dialog) return;
  ShowCurrentFrame(dialog);
  RefreshFramePanel();
}

void InstallImageSessionReopen() {
  // Starts from the hooks already installed and replaces one, so the others survive. Reopening
  // this way keeps the settings file and does not report whether the prescan was posted.
  SessionUserInterfaceHooks hooks = SessionUserInterface();
  hooks.reopenImageSession = [](const DeviceEntry& entry) { return ReopenImageSession(entry, nullptr, false); };
  InstallSessionUserInterfaceHooks(hooks);
}
