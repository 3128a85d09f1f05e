// The device capability record at the start of a session and after a change
// of device: the plain defaults, then what an image device writes over them.
#include <gtest/gtest.h>

#include "session/device_state.h"
#include "state/data_source_state.h"
#include "ui/main/ui_state_records.h"

namespace {

TEST(DeviceCapabilitiesTest, DefaultsThenTheImageDevicesOwnValues) {
  DeviceCapabilityRecord& record = gDeviceLayer.description;
  SetDeviceCapabilityDefaults(&record);
  EXPECT_EQ(record.version, 1);
  EXPECT_EQ(record.bitsPerSample, 8);
  EXPECT_EQ(record.bitsPerPixel, 24);
  EXPECT_EQ(record.minResolution, 50);
  EXPECT_EQ(record.maxResolution, 200);
  EXPECT_EQ(record.resolutionStep, 1);
  EXPECT_EQ(record.minScale, -3.0);
  EXPECT_EQ(record.maxScale, 3.0);

  // Leftovers of an earlier device are cleared; a 16-bit image takes its depth and range.
  record.ditherCount = 3;
  record.lampControl = true;
  record.maxPrescanFactor = 4;
  gDataSourceState.deviceHas16Bits = true;
  InitDeviceCapabilities();
  EXPECT_EQ(record.version, 1);
  EXPECT_EQ(record.ditherCount, 0);
  EXPECT_FALSE(record.lampControl);
  EXPECT_EQ(record.maxPrescanFactor, 0);
  EXPECT_EQ(record.bitsPerSample, 16);
  EXPECT_EQ(record.bitsPerPixel, 48);
  EXPECT_TRUE(record.has16Bits);
  EXPECT_EQ(record.minResolution, 10);
  EXPECT_EQ(record.maxResolution, 1000);
  EXPECT_EQ(record.resolutionStep, 1);
  EXPECT_EQ(record.maxScale, 3.0);
  gDataSourceState.deviceHas16Bits = false;
}

}  // namespace
