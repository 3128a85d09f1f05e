// Module attach installs every hook a lower library declares: after it, no
// pointer of any hook record still holds its neutral default. The records
// are those the headers declare (declared_hook_records.py lists them at build
// time), so a hook declared and not installed fails here.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "twain/tests/declared_hook_records.h"
#include "twain/twain_state.h"

namespace {

TEST(ModuleAttach, InstallsEveryHook) {
  ASSERT_GT(kDeclaredHookRecordCount, 0u) << "no hook declaration was read from the headers";
  ASSERT_TRUE(OnModuleAttach(GetModuleHandleA(nullptr)));
  size_t pointers = 0;
  for (size_t i = 0; i < kDeclaredHookRecordCount; ++i) {
    const HookRecordView record = kDeclaredHookRecords[i].view();
    const char* header = kDeclaredHookRecords[i].header;
    ASSERT_EQ(record.size % sizeof(void*), 0u) << record.name << " (" << header << ") holds pointers only";
    for (size_t word = 0; word < record.size / sizeof(void*); ++word, ++pointers) {
      void* installed;
      void* neutral;
      std::memcpy(&installed, static_cast<const char*>(record.installed) + word * sizeof(void*), sizeof(void*));
      std::memcpy(&neutral, static_cast<const char*>(record.neutral) + word * sizeof(void*), sizeof(void*));
      EXPECT_NE(installed, neutral) << record.name << " (" << header << "): pointer " << word
                                    << " is still its neutral default";
    }
  }
  std::printf("%zu hooks, %zu pointers\n", kDeclaredHookRecordCount, pointers);
}

}  // namespace
