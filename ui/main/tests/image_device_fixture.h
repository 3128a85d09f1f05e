// Fresh stores with the small test image opened as the session's device (the
// test program's working folder holds it) and the test program's resources
// as the module's; the frame template in 8-bit colour at 72 dpi.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/memory.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/device_table.h"
#include "state/data_source_state.h"
#include "ui/main/tests/stores_fixture.h"

class ImageDeviceTest : public StoresTest {
 protected:
  void SetUp() override {
    StoresTest::SetUp();
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
    gResModule = GetModuleHandleA(nullptr);
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    image_ = std::string(here) + "\\scan_small_rgb24.tif";
    ASSERT_TRUE(OpenImageDevice(image_.c_str()));
    BuildDeviceTable(&gDeviceTable);
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 72;
  }
  void TearDown() override {
    SetModuleInstance(module_);
    StoresTest::TearDown();
  }

  ModuleHandle module_ = nullptr;
  std::string image_;
};
