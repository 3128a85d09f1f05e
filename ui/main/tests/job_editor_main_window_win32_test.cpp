// The real main window as the "Job-Editor": a job entry is edited through the
// job manager's button, then the palette's first button is clicked with the
// mouse. It reads "Prescan" and prescans; the image, its stored frames and
// the edited entry stay as they were. The overview button does nothing
// while an entry is edited.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/scripted_system.h"
#include "frames/frame_list.h"
#include "frames/frame_storage.h"
#include "output/job_manager.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/device_table.h"
#include "session/preview_store.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/preview_cursor.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/image_device_fixture.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/main/win32/image_session_win32.h"
#include "ui/main/win32/tool_strip_win32.h"
#include "ui/shell/window_state_records.h"
#include "ui/output/job_entry_edit_win32.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/output/job_row_win32.h"

namespace {

enum : int { kPalettePrescan = 1012, kToolStripOverview = 1220, kAddFrame = 1007, kEditEntry = 1252 };
constexpr int32_t kPipetteMode = 8;

// The messages of the host's loop, each offered to its dialog first.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    HWND dialog = GetAncestor(message.hwnd, GA_ROOT);
    if (!dialog || !IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

// A left click on the control, as the mouse delivers it.
void Click(HWND control) {
  ASSERT_NE(control, nullptr);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  Pump();
}

// The stored frame records of the device store, in id order.
std::vector<std::vector<uint8_t>> StoredFrames() {
  std::vector<std::vector<uint8_t>> frames;
  for (int32_t id = kFirstFrameRecordId;; ++id) {
    std::vector<uint8_t> frame(sizeof(FrameRecord));
    if (!RecordStoreRead(gDeviceStore, CurrentFrameListType(), id, frame.data(), sizeof(FrameRecord))) break;
    frames.push_back(frame);
  }
  return frames;
}

std::vector<uint8_t> Bytes(const FrameRecord& frame) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&frame);
  return std::vector<uint8_t>(bytes, bytes + sizeof frame);
}

class JobEditorMainWindow : public ImageDeviceTest {
 protected:
  void SetUp() override {
    ImageDeviceTest::SetUp();
    DeleteAllFrames();
    AppendFramesAt({DRect{0.1, 0.1, 0.3, 0.2}, DRect{0.2, 0.05, 0.2, 0.2}});
    ASSERT_TRUE(SaveFrameList());
    InstallImageSessionReopen();  // the overview button's way to the session, as module attach installs it
    ASSERT_TRUE(CreateMainDialog());
    dialog_ = static_cast<HWND>(gMainDialog);
    Pump();
  }
  void TearDown() override {
    LeaveJobEntryEdit();
    ShutdownJobManager();
    DestroyMainDialog();
    DeleteAllFrames();
    InstallSessionUserInterfaceHooks(SessionUserInterfaceHooks());
    ImageDeviceTest::TearDown();
  }
  // An entry of the current frame, then edited as the person does it.
  void EditAnEntry() {
    SendMessageA(dialog_, WM_COMMAND, 40019, 0);  // Ctrl+J
    HWND manager = static_cast<HWND>(gJobManagerWindow);
    ASSERT_NE(manager, nullptr);
    Click(GetDlgItem(manager, kAddFrame));
    ASSERT_EQ(gJobList->Count(), 1);
    SendDlgItemMessageA(manager, kJobEntryList, LB_SETSEL, TRUE, 0);
    SendMessageA(manager, WM_COMMAND, MAKEWPARAM(kJobEntryList, LBN_SELCHANGE), 0);
    Click(GetDlgItem(manager, kEditEntry));
    ASSERT_TRUE(IsEditingJobEntry());
  }

  HWND dialog_ = nullptr;
};

TEST_F(JobEditorMainWindow, PrescanWhileEditingPrescansAndKeepsTheImageItsFramesAndTheEntry) {
  EditAnEntry();
  const std::vector<std::vector<uint8_t>> frames = StoredFrames();
  ASSERT_EQ(frames.size(), 2u);
  const std::vector<uint8_t> entry = Bytes(NthJobNode(*gJobList, 1)->item->frame);
  FreePreviewBuffers();
  // The user had chosen the pipette and switched the calibration on: the prescan ends both.
  gPreviewToolMode = kPipetteMode;
  gCalibrationFlag = 1;
  {
    // "Öffnen" would ask for another image: nothing may be asked.
    ScopedPrompts none;
    ScopedScriptedSystem keys;  // Alt is up and the preview not zoomed
    Click(GetDlgItem(static_cast<HWND>(gPaletteWindow), kPalettePrescan));
  }
  EXPECT_NE(gPreviewBaseDib, nullptr) << "the prescan made the preview";
  char path[256];
  GetImagePath(path);
  EXPECT_EQ(std::string(path), image_);
  EXPECT_EQ(StoredFrames(), frames);
  EXPECT_TRUE(IsEditingJobEntry());
  EXPECT_EQ(Bytes(NthJobNode(*gJobList, 1)->item->frame), entry);
  EXPECT_EQ(gPreviewToolMode, 0) << "a press on the preview edits frames again";
  EXPECT_EQ(gCalibrationFlag, 0);
}

// The stored main-window size of the mode, or none.
std::vector<uint8_t> StoredWindowSize() {
  DialogSizeRecord record;
  if (!ReadDialogSizeRecord(&record)) return {};
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

void ResizeWindowBy(HWND window, int by) {
  RECT r;
  GetWindowRect(window, &r);
  SetWindowPos(window, nullptr, 0, 0, r.right - r.left + by, r.bottom - r.top + by,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
}

// The size a window has while an entry is edited is the entry's: it is not
// stored as the window's own; once the edit is left a new size is.
TEST_F(JobEditorMainWindow, ASizeGivenWhileEditingIsNotStored) {
  EditAnEntry();
  const std::vector<uint8_t> before = StoredWindowSize();
  ResizeWindowBy(dialog_, -100);
  EXPECT_EQ(StoredWindowSize(), before);

  LeaveJobEntryEdit();
  Pump();
  ResizeWindowBy(dialog_, -50);
  const std::vector<uint8_t> after = StoredWindowSize();
  ASSERT_FALSE(after.empty());
  DialogSizeRecord stored;
  std::memcpy(&stored, after.data(), sizeof stored);
  RECT preview;
  GetWindowRect(GetDlgItem(dialog_, 1047), &preview);
  EXPECT_EQ(stored.previewWidth, preview.right - preview.left);
  EXPECT_EQ(stored.previewHeight, preview.bottom - preview.top);
}

TEST_F(JobEditorMainWindow, TheOverviewButtonDoesNothingWhileEditing) {
  EditAnEntry();
  const std::vector<std::vector<uint8_t>> frames = StoredFrames();
  {
    // The overview would first ask for its folder.
    ScopedPrompts none;
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kToolStripOverview, BN_CLICKED), 0);
    Pump();
  }
  char path[256];
  GetImagePath(path);
  EXPECT_EQ(std::string(path), image_);
  EXPECT_EQ(StoredFrames(), frames);
  EXPECT_TRUE(IsEditingJobEntry());
}

}  // namespace
