/*
 * Fills the global working state of a session and writes it back, mostly by calling the modules
 * that own each part. ResetUiState is order-dependent: the defaults are loaded before the steps
 * that take them, and the frame list before the channel mask that looks at the current frame. The
 * results of the saving and loading calls are not checked here.
 */
#include "ui/main/ui_state_records.h"

#include <cstring>

#include "color/color_management.h"
#include "color/color_profile_set.h"
#include "foundation/curves/curve_spline.h"
#include "frames/frame_list.h"
#include "frames/frame_migration.h"
#include "frames/frame_record_init.h"
#include "frames/frame_storage.h"
#include "session/device_chooser.h"
#include "session/device_capabilities.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/scan_session.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/gradation_presets.h"
#include "tone/tone_engine_state.h"
#include "ui/main/defaults_record.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/device_names.h"
#include "ui/shell/monitor_matching.h"
#include "ui/main/palette_state.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/main/preview_orientation_store.h"
#include "ui/shell/window_state_records.h"

namespace {

// The offsets of a raising curve over the identity and of a lowering one under it.
void BuildToneOffsetTables() {
  // Both curves share these knots; swapping the two arrays in the call mirrors the curve about the
  // identity.
  const uint16_t low[5] = {0, 6, 27, 126, 255};
  const uint16_t high[5] = {0, 32, 83, 176, 255};
  uint8_t curve[256];
  FrameStateArea& area = gDataSourceState.frameStateArea;
  CurveSpline(low, high, 5, 255, curve);
  // Only the distance from the identity is kept: a curve value of 83 at i = 27 is stored as 56.
  // Where the spline dips to the wrong side the offset is 0, since a difference of -1 would wrap
  // to 255 in the byte.
  for (int i = 0; i < 256; ++i) area.toneOffsetRaise[i] = static_cast<uint8_t>(curve[i] > i ? curve[i] - i : 0);
  CurveSpline(high, low, 5, 255, curve);
  for (int i = 0; i < 256; ++i) area.toneOffsetLower[i] = static_cast<uint8_t>(curve[i] < i ? i - curve[i] : 0);
}

}  // namespace

void ResetUiState() {
  std::memset(gDataSourceState.activePoints, 1, sizeof gDataSourceState.activePoints);
  gIcmEnabled = IsColorSystemLoaded() ? 1 : 0;
  FreeMonitorTransform();
  gPipetteKind = 0;
  LoadColourBalanceAndDefaults();
  LoadAutoAdjustLimits(gDefaults);
  RebuildColorTransforms();
  NotePendingFieldEdit(false, kNoPendingEdit);
  BuildToneOffsetTables();
  InitFrameRecord(&gDataSourceState.frameStateArea.scratchFrame, true);
  InitPreviewFrameRecord(&gScanFrame);
  // The frame list is loaded by this name, so the name has to be fetched first.
  char deviceName[256];
  OpenDeviceModelName(deviceName);
  LoadFrameList(deviceName);
  // 14 is binary 1110, bits 1 to 3 like the three channel blocks of an RGB frame; 1 is bit 0, the
  // master block. Having no current frame also gives 1.
  gToneChannelMask = gCurrentFrame && gCurrentFrame->colorMode == 2 ? 14 : 1;
}

// The start-up passes of the frame lists, frame sets and gradation presets, in their order.
void InitToneTools() {
  MigrateFrameListTypes();
  MigrateFrameSetTypes();
  MigrateGradationPresets();
  UpgradeAllFrameListRecords();
  UpgradeAllFrameSetRecords();
}

void InitDeviceCapabilities() {
  SetDeviceCapabilityDefaults(&gDeviceLayer.description);
  FillDeviceInfo(&gDeviceLayer.description);
}

void ReopenCurrentDevice() {
  // Without an entry the opening is skipped, but the call below still runs.
  if (const DeviceEntry* entry = OpenDeviceEntry()) OpenSourceDevice(*entry);
  ShowNegativeToolWindow();
}

void SaveUserInterfaceState() {
  SaveSelectedDevice();
  SavePreviewOrientation();
  SavePreviewBox();
  SaveFrameList();
  SaveDialogPositions();
  SaveColourBalanceAndDefaults();
}

int InitPreviewFrameRecordCb(FrameRecord* frame) {
  InitPreviewFrameRecord(frame);
  return 0;
}
