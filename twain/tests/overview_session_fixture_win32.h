// The overview tests' session: the source opened and enabled by the test
// host's triplets, its real main window, and a folder of three small TIFFs
// for the overview to show.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "state/data_source_state.h"
#include "twain/tests/twain_test_support.h"

class OverviewSessionTest : public TwainModuleTest {
 protected:
  void SetUp() override {
    TwainModuleTest::SetUp();
    system_->strings.insert({1013, "\xdc" "bersicht \xfc" "ber: "});
    SetModuleInstance(GetModuleHandleA(nullptr));
    ASSERT_EQ(Open(), TWRC_SUCCESS);
    ASSERT_EQ(Enable(0), TWRC_CHECKSTATUS);
    window_ = static_cast<HWND>(gMainDialog);
    ASSERT_NE(window_, nullptr);
    pictures_ = folder_ / "bilder";
    std::filesystem::create_directories(pictures_);
    for (const char* name : {"eins.tif", "zwei.tif", "drei.tif"}) WriteSmallTiff((pictures_ / name).string());
  }

  HWND window_ = nullptr;
  std::filesystem::path pictures_;
};
