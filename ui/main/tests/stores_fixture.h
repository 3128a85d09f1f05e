// A fresh application and device store for each test, named after the test,
// in the folder "ui_record_cases" of the working directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/file_io.h"
#include "foundation/folder_tools.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "state/data_source_state.h"

// Ends in a backslash because it is also put directly in front of file names.
inline const char* kCases = "ui_record_cases\\";

class StoresTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      // Parameterized tests have names such as "Row/0"; the slash would be read as a folder, so
      // the file becomes "Row_0_app.prf".
      if (c == '/') c = '_';
    }
    CreateFolder(kCases);
    // Files left by an earlier run would otherwise be opened with their old records. TearDown only
    // closes the stores, so they stay on disk until then.
    for (const char* kind : {"_app.prf", "_device.prf"}) DeleteFileAt((kCases + name + kind).c_str());
    gAppStore = OpenOrCreateFile((name + "_app.prf").c_str(), kCases);
    gDeviceStore = OpenOrCreateFile((name + "_device.prf").c_str(), kCases);
    ASSERT_NE(gAppStore, nullptr);
    ASSERT_NE(gDeviceStore, nullptr);
  }
  void TearDown() override {
    CloseFile(gAppStore);
    CloseFile(gDeviceStore);
    ResetDataSourceState();
  }

  static std::string NameOf(FileHandle store, RecordType type, int32_t id) {
    char name[64] = {};
    return RecordStoreNameById(store, type, id, name) ? name : "<none>";
  }
};
