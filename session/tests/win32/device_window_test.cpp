// What the device layer does with windows: the command posted to the main
// dialog and the drawing of an overview cell.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "session/cell_thumbnail.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/overview_cells.h"
#include "session/overview_window.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "session/tests/session_test_environment.h"
#include "session/thumbnail_cache.h"
#include "state/data_source_state.h"

namespace fs = std::filesystem;

namespace {

using DeviceWindowTest = SessionTest;

// The preview files carry the device's name, which an open image gives.
const ScanNameSource kDeviceName = {[](unsigned char* name) { PStrFromC(name, "ZIR test.tif"); }, [] { return false; },
                                    [] { return false; }};

bool TakeCommand(HWND window, WPARAM* command) {
  MSG message;
  if (!PeekMessageA(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return false;
  *command = message.wParam;
  return true;
}

TEST_F(DeviceWindowTest, CommandIsPostedWhenPendingOrForced) {
  HWND window = CreateWindowA("STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  gMainDialog = window;
  WPARAM command = 0;

  gDeviceLayer.changePending = false;
  EXPECT_FALSE(PostDeviceCommand(10100, false));
  EXPECT_FALSE(TakeCommand(window, &command));
  EXPECT_TRUE(PostDeviceCommand(10100, true));
  ASSERT_TRUE(TakeCommand(window, &command));
  EXPECT_EQ(command, 10100u);
  gDeviceLayer.changePending = true;
  EXPECT_TRUE(PostDeviceCommand(10100, false));
  EXPECT_TRUE(TakeCommand(window, &command));
  gDeviceLayer.postingEnabled = false;
  EXPECT_FALSE(PostDeviceCommand(10100, true));

  gMainDialog = nullptr;
  DestroyWindow(window);
}

// The overview of a folder holding one image, and a 32-bit cell-sized bitmap to draw on.
class OverviewCellTest : public DeviceWindowTest {
 protected:
  void SetUp() override {
    DeviceWindowTest::SetUp();
    folder_ = Scratch("draw");
    fs::create_directories(folder_);
    fs::copy_file(Fixture("rgb48.tif"), folder_ + "\\rgb48.tif");
    std::snprintf(gOverview.folder, sizeof gOverview.folder, "%s\\", folder_.c_str());
    FillOverviewCells(gOverview.folder, CountFolderImages(gOverview.folder));
    CreateThumbnailMutex();

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kOverviewCellSize;
    info.bmiHeader.biHeight = -kOverviewCellSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    ASSERT_NE(bitmap_, nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    CloseThumbnailMutex();
    gOverview = OverviewState{};
    DeviceWindowTest::TearDown();
  }

  std::string folder_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
};

TEST_F(OverviewCellTest, CellShowsItsThumbnailInTheImageArea) {
  void* image = nullptr;
  CellRect at = {};
  void* thumbnail = nullptr;
  CellRect thumbnailRect = {};
  uint8_t ready = 1;
  EXPECT_FALSE(DrawThumbnailCell(nullptr, dc_, 2, 0, &image, &at, 1, &thumbnail, &thumbnailRect, &ready));
  ASSERT_TRUE(DrawThumbnailCell(nullptr, dc_, 1, 0, &image, &at, 1, &thumbnail, &thumbnailRect, &ready));
  ASSERT_NE(thumbnail, nullptr) << "the thread's call builds the cell's thumbnail";
  EXPECT_EQ(thumbnailRect.right - thumbnailRect.left, 96);
  EXPECT_EQ(thumbnailRect.bottom - thumbnailRect.top, 60);
  EXPECT_EQ(at.right - at.left, kOverviewCellSize);
  // The whole cell comes back as an image of its own, blitted as the overview does.
  HDC source = CreateCompatibleDC(dc_);
  HGDIOBJ oldSource = SelectObject(source, static_cast<HBITMAP>(image));
  BitBlt(dc_, at.left, at.top, at.right - at.left, at.bottom - at.top, source, 0, 0, SRCCOPY);
  SelectObject(source, oldSource);
  DeleteDC(source);
  DeleteObject(static_cast<HBITMAP>(image));
  DeleteObject(static_cast<HBITMAP>(thumbnail));
  GdiFlush();
  auto pixel = [this](int x, int y) { return static_cast<uint32_t*>(bits_)[y * kOverviewCellSize + x] & 0xFFFFFF; };
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  uint32_t faceDib = GetBValue(face) | GetGValue(face) << 8 | GetRValue(face) << 16;
  // 64 x 40 fits the area as 96 x 60: rows 33 to 92 hold the image, the rows above it the frame's face.
  EXPECT_EQ(pixel(65, 25), faceDib);
  int differing = 0;
  for (int x = 17; x < 113; ++x) differing += pixel(x, 63) != faceDib;
  EXPECT_GT(differing, 48) << "the thumbnail is drawn across the area";
  // The name is written in the button text's colour straight onto the face:
  // ink where its letters are, never a box of another background around them.
  auto level = [](uint32_t c) { return (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF); };
  int ink = 0, lighter = 0;
  for (int y = kCellTextArea.top; y < kCellTextArea.bottom; ++y)
    for (int x = kCellTextArea.left; x < kCellTextArea.right; ++x) {
      ink += level(pixel(x, y)) < level(faceDib);
      lighter += level(pixel(x, y)) > level(faceDib);
    }
  EXPECT_GT(ink, 20) << "the image's name is written";
  EXPECT_EQ(lighter, 0) << "the name's background is the face";
  // The built thumbnail went into the folder's cache, a file the user does not see there.
  const DWORD cacheAttributes = GetFileAttributesA((folder_ + "\\" + kThumbnailCacheName).c_str());
  ASSERT_NE(cacheAttributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(cacheAttributes & FILE_ATTRIBUTE_HIDDEN) << "attributes " << cacheAttributes;
}

// The overview draws its cells on every scroll and repaint, and the
// window lays the preview out again on every resize: each drawing gives back
// its memory DCs and bitmaps, and a new thumbnail the one it replaces.
TEST_F(OverviewCellTest, DrawingAgainKeepsNoGdiHandle) {
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  void* thumbnail = nullptr;
  CellRect thumbnailRect = {};
  auto draw = [&](int create, uint8_t selected) {
    void* image = nullptr;
    CellRect at = {};
    uint8_t ready = 1;
    EXPECT_TRUE(DrawThumbnailCell(font, dc_, 1, selected, &image, &at, create, &thumbnail, &thumbnailRect, &ready));
    DeleteObject(static_cast<HBITMAP>(image));
  };
  // The preview file of a 3 x 2 preview, laid out again at another size.
  SetScanNameSource(&kDeviceName);
  const DRect frame{1, 1, 2, 2};
  gPrescanArea = DRect{0, 0, 8, 10};
  ASSERT_TRUE(AllocPreviewBuffers(2, 3));
  FillGlobalDib(gPreviewBaseDib, 0x123456);
  ASSERT_TRUE(WritePreviewFile(frame));
  struct Row {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"cell building its thumbnail", [&] { draw(1, 0); }},
      {"selected cell with its thumbnail", [&] { draw(0, 1); }},
      {"preview laid out at another size", [&] { EXPECT_TRUE(MakePreviewBitmap(6, 4, frame, nullptr)); }},
  };
  for (const Row& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  FreePreviewBuffers();
  SetScanNameSource(nullptr);
  DeleteObject(static_cast<HBITMAP>(thumbnail));
  DeleteObject(font);
}

}  // namespace
