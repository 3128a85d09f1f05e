// The colour side of a scan's end: the embedded profile handed to a host that
// takes one, and the colour system's fresh start with its separation table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "color/color_management.h"
#include "color/separation_tables.h"
#include "color/tests/color_test_support.h"
#include "foundation/file_io.h"
#include "records/defaults_block.h"
#include "records/session_block.h"
#include "session/profile_folder.h"
#include "session/scan_session.h"
#include "state/data_source_state.h"
#include "state/module_state.h"

namespace {

// The host's handles: each one a block of its own, counted when locked and unlocked.
struct HostHandles {
  std::vector<std::vector<uint8_t>> blocks;
  int locks = 0, unlocks = 0;
};
HostHandles gHost;

// The handle is the address of the block's vector, not of its bytes; only locking gives the bytes.
// The 0xEE fill makes bytes the code under test never wrote stand out in the comparison.
void* NewHostHandle(int32_t size) {
  gHost.blocks.emplace_back(static_cast<size_t>(size), uint8_t{0xEE});
  return &gHost.blocks.back();
}
void* LockHostHandle(void* handle) {
  ++gHost.locks;
  return static_cast<std::vector<uint8_t>*>(handle)->data();
}
void UnlockHostHandle(void*) { ++gHost.unlocks; }
const HostHandleProcedures kHostProcedures = {NewHostHandle, LockHostHandle, UnlockHostHandle};

// Clears the whole area before copying, so nothing of a longer earlier text remains and a text
// shorter than the area ends in a zero. The text must not be longer than the area, as the copy is
// bounded by the text alone.
void SetText(DefaultsArea area, const std::string& text) {
  std::memset(DefaultsBytes(gDefaults, area), 0, area.size);
  std::memcpy(DefaultsBytes(gDefaults, area), text.data(), text.size());
}

class ScanColourSystem : public ColorFolderTest {
 protected:
  void SetUp() override {
    ColorFolderTest::SetUp();
    gSessionStorage = SessionBlock{};
    gSession = &gSessionStorage;
    // The assignment replaces the vector along with its capacity, so the reserve has to come after
    // it. Handles are addresses inside that vector and hold only while it does not grow past the
    // four reserved places.
    gHost = HostHandles{};
    gHost.blocks.reserve(4);  // the handles stay where they are
  }
  void TearDown() override {
    FreeSeparationTables();
    ColorFolderTest::TearDown();
  }
};

TEST_F(ScanColourSystem, AHostThatTakesAProfileGetsTheEmbeddedProfilesBytes) {
  const std::vector<uint8_t> bytes = SmallProfile("mntr", "RGB ", "Output");
  WriteBytes(colorDirectory_ + "\\out.icm", bytes);
  SetDefault<int16_t>(gDefaults, kDefaultOutputCmsMode, 2);
  SetText(kDefaultOutputProfile, colorDirectory_ + "\\out.icm");

  // The first case has every condition met, and each later one changes a single input from it, so
  // a failure points at the condition that was ignored.
  const struct {
    const char* what;
    int32_t wanted;
    bool procedures;
    uint8_t icm;
    uint16_t colorMode;
    uint8_t embed;
    bool handed;
  } cases[] = {
      {"everything asks for it", 1, true, 1, 2, 1, true},
      {"the host takes none", 0, true, 1, 2, 1, false},
      {"no handle routines", 1, false, 1, 2, 1, false},
      {"colour management off", 1, true, 0, 2, 1, false},
      {"a grey frame", 1, true, 1, 0, 1, false},
      {"embedding not chosen", 1, true, 1, 2, 0, false},
  };
  for (const auto& c : cases) {
    // A fresh block drops the handle and size left by the previous case; otherwise the null and
    // zero checks could see old values.
    gSessionStorage = SessionBlock{};
    gSession->profileWanted = c.wanted;
    gSession->handleProcedures.value = c.procedures ? &kHostProcedures : nullptr;
    gIcmEnabled = c.icm;
    gScanFrame.colorMode = c.colorMode;
    SetDefault<uint8_t>(gDefaults, kDefaultEmbedIccProfile, c.embed);
    const size_t handles = gHost.blocks.size();
    ReportScannerStatus();
    // The record is packed: its fields are read into locals before they are compared.
    void* const handed = gSession->profileData.value;
    const int32_t size = gSession->profileSize;
    if (!c.handed) {
      EXPECT_EQ(handed, nullptr) << c.what;
      EXPECT_EQ(size, 0) << c.what;
      // A refused handover must not even allocate a block.
      EXPECT_EQ(gHost.blocks.size(), handles) << c.what;
      continue;
    }
    ASSERT_EQ(gHost.blocks.size(), handles + 1) << c.what;
    EXPECT_EQ(handed, &gHost.blocks.back());
    EXPECT_EQ(size, static_cast<int32_t>(bytes.size()));
    // Compares length and content together, so a block of the wrong size or with fill bytes left
    // in it fails.
    EXPECT_EQ(gHost.blocks.back(), bytes);
    EXPECT_EQ(gHost.locks, gHost.unlocks);
  }
}

TEST_F(ScanColourSystem, TheFreshStartReloadsTheSeparationTableInUse) {
  char folder[256];
  ASSERT_TRUE(ProfileFolderPath(folder));
  CreateFolder(folder);
  WriteBytes(std::string(folder) + "sep.ast",
             std::vector<uint8_t>(kSeparationFileHeaderBytes + kSeparationTableBytes, uint8_t{0x40}));
  SetText(kDefaultSeparationTableName, "sep.ast");

  for (uint8_t inUse : {1, 0}) {
    SetDefault<uint8_t>(gDefaults, kDefaultSeparationTablesInUse, inUse);
    // The table is loaded by hand in both rounds, so it is ready before the fresh start whatever
    // the setting. What is ready afterwards then depends on the in-use flag: 1 has it ready again,
    // 0 leaves none.
    ASSERT_EQ(LoadSeparationTableFromFolder("sep.ast"), 0);
    ASSERT_TRUE(AreSeparationTablesReady());
    EXPECT_EQ(InitColourSystem(), 0);
    EXPECT_EQ(AreSeparationTablesReady(), inUse == 1) << int{inUse};
    // The end of the scan session starts the colour system afresh too.
    EndScanSession();
    EXPECT_EQ(AreSeparationTablesReady(), inUse == 1) << int{inUse};
  }
}

}  // namespace
