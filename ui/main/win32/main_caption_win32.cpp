/*
 * Gathers the version, the device name and the output and job-edit state into one record, from
 * which ComposeMainCaption makes the main dialog's title. All of it is read at the moment of the
 * call, so a later change shows only after another call.
 */
#include "ui/main/win32/main_caption_win32.h"

#include <windows.h>

#include "color/color_profile_set.h"
#include "foundation/log/version_info.h"
#include "foundation/pstring.h"
#include "frames/frame_color_steps.h"
#include "frames/main_caption.h"
#include "output/job_manager.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "ui/main/device_names.h"

void SetMainCaption() {
  CaptionParts parts;
  char version[256] = "";
  ReadVersionNumber(version);
  parts.version = version;
  const DeviceLayerState& device = gDeviceLayer;
  // An index at or past the count, as with an empty table, leaves the device name unset.
  if (device.deviceIndex < device.table.count) {
    unsigned char name[256];
    char text[256];
    FormatDeviceName(name, device.table.entries[device.deviceIndex], false, true);
    PStrToText(name, text);
    parts.deviceName = text;
  }
  // The shown separation: the soft proof's ink, or all of them.
  parts.outputConversion = UsesOutputConversion();
  parts.separationChannel = gColorProfileSet.proofChannel;
  parts.editingJobEntry = IsEditingJobEntry();
  if (gMainDialog) SetWindowTextA(static_cast<HWND>(gMainDialog), ComposeMainCaption(parts).c_str());
}
