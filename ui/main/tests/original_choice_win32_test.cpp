// The palette's "Original" list on the real main window over an image file:
// a session left at transparencies (as a job entry for film leaves it) goes
// back to reflective originals when the user picks "Aufsicht": the light
// source is stored, the film frames are kept for their return and the
// window takes up the reflective frames.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/record_store.h"
#include "frames/frame_list.h"
#include "frames/frame_storage.h"
#include "ui/frames/source_combos_win32.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/option_records.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/image_device_fixture.h"
#include "ui/main/tests/pump_messages_win32.h"

namespace {

// The origins of the stored frame records of the current original, in id order.
std::vector<double> StoredOrigins() {
  std::vector<double> origins;
  for (int32_t id = kFirstFrameRecordId;; ++id) {
    FrameRecord frame;
    if (!RecordStoreRead(gDeviceStore, CurrentFrameListType(), id, &frame, sizeof frame)) break;
    origins.push_back(frame.originX);
  }
  return origins;
}

std::vector<double> ListOrigins() {
  std::vector<double> origins;
  for (const FrameListNode* node = FrameListHead(); node; node = node->next) origins.push_back(node->frame.originX);
  return origins;
}

class OriginalChoice : public ImageDeviceTest {
 protected:
  void SetUp() override {
    ImageDeviceTest::SetUp();
    gScanFrame.version = kFrameRecordVersion;
    // The reflective frames stored by an earlier session.
    AppendFramesAt({DRect{0.1, 0.1, 0.2, 0.2}});
    ASSERT_TRUE(SaveFrameList());
    DeleteAllFrames();
  }
  void TearDown() override {
    DestroyMainDialog();
    DeleteAllFrames();
    ImageDeviceTest::TearDown();
  }
  // The window opened on the given original, with two frames drawn on it.
  void OpenOn(bool transparency) {
    gLightSourceFlag = transparency ? 1 : 0;
    StoreLightSource(transparency);
    ASSERT_TRUE(CreateMainDialog());
    PumpMessages();
    page_ = gPaletteGeneralPage;
    ASSERT_NE(page_, nullptr);
    DeleteAllFrames();
    AppendFramesAt({DRect{0.05, 0.05, 0.1, 0.1}, DRect{0.25, 0.05, 0.1, 0.1}});
  }
  // As a user's pick: the list's selection, then its notification to the page.
  void Choose(int item) {
    HWND combo = GetDlgItem(page_, kOriginalCombo);
    SendMessageA(combo, CB_SETCURSEL, item - 1, 0);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(kOriginalCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    PumpMessages();
  }
  int Shown() { return ComboSelection(page_, kOriginalCombo); }

  HWND page_ = nullptr;
};

TEST_F(OriginalChoice, ReflectiveAfterFilmTakesUpTheReflectiveFramesAndKeepsTheFilmFrames) {
  OpenOn(true);
  ASSERT_EQ(Shown(), 2);
  Choose(1);
  EXPECT_EQ(gLightSourceFlag, 0);
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kLightSourceRecordType), 0) << "the next session starts reflective";
  EXPECT_EQ(ListOrigins(), std::vector<double>{0.1}) << "the reflective frames stored before";
  EXPECT_EQ(Shown(), 1);
  gLightSourceFlag = 1;
  EXPECT_EQ(StoredOrigins(), (std::vector<double>{0.05, 0.25})) << "the film frames, for their return";
  gLightSourceFlag = 0;

  // "Durchsicht" is not offered for an image file: nothing changes.
  Choose(2);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(gLightSourceFlag, 0);
  EXPECT_EQ(ListOrigins(), std::vector<double>{0.1});
}

TEST_F(OriginalChoice, TheSameOriginalAgainKeepsTheFramesAsTheyAre) {
  OpenOn(false);
  ASSERT_EQ(Shown(), 1);
  Choose(1);
  EXPECT_EQ(gLightSourceFlag, 0);
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kLightSourceRecordType), 0);
  EXPECT_EQ(ListOrigins(), (std::vector<double>{0.05, 0.25}));
}

}  // namespace
