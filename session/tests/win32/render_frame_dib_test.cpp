// The frame rendered as a packed bitmap for the drag-and-drop data object.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/progress/progress_window.h"
#include "frames/frame_list.h"
#include "session/scan_session.h"
#include "session/tests/scan_test_support.h"
#include "state/data_source_state.h"
#include "state/module_state.h"

namespace {

// Whether the progress window was seen, and the texts its frame counter was given, while the hook watched.
bool gProgressSeen = false;
std::vector<std::string> gCounters;

LRESULT CALLBACK NoteProgressCounter(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  HWND progress = static_cast<HWND>(GetProgressWindow());
  if (code == HC_ACTION && progress) {
    gProgressSeen = true;
    if (call->message == WM_SETTEXT && GetParent(call->hwnd) == progress &&
        GetDlgCtrlID(call->hwnd) == kProgressCounterItem)
      gCounters.emplace_back(reinterpret_cast<const char*>(call->lParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class RenderFrameDibTest : public ScanTest {
 protected:
  // The frame as the frame list's current frame.
  void MakeCurrent(const FrameRecord& frame) {
    AppendFrameNode(NewFrameNode(frame));
    MakeFrameCurrent(1);
  }
  void TearDown() override {
    DeleteAllFrames();
    ScanTest::TearDown();
  }
};

TEST_F(RenderFrameDibTest, ColourFrameInBlueGreenRedRowsFromTheBottom) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  const ExpectedImage expected = ReadStraight("scan_small_rgb24", frame);
  MakeCurrent(frame);
  void* handle = nullptr;
  ASSERT_TRUE(RenderFrameDib(&handle));
  const auto* header = static_cast<const BITMAPINFOHEADER*>(handle);
  // 8-bit colour frames come in even sizes: 36 x 22 of the 37 x 23 image.
  const uint32_t width = frame.scanPixelWidth;
  const uint32_t height = frame.scanPixelHeight;
  EXPECT_EQ(header->biWidth, 36);
  EXPECT_EQ(header->biHeight, 22);
  EXPECT_EQ(header->biBitCount, 24);
  // A program that takes the drop reads the scan's resolution from it, per metre.
  const double dotsPerInch = gSession->horizontalResolution / 65536.0;
  ASSERT_GT(dotsPerInch, 0.0);
  EXPECT_NEAR(header->biXPelsPerMeter, dotsPerInch / 0.0254, 1.0) << dotsPerInch << " dpi";
  EXPECT_EQ(header->biYPelsPerMeter, header->biXPelsPerMeter);
  const uint8_t* pixels = reinterpret_cast<const uint8_t*>(header + 1);
  const uint32_t stride = (width * 24 + 31) / 32 * 4;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (uint32_t c = 0; c < 3; ++c)
        ASSERT_EQ(pixels[(height - 1 - y) * stride + x * 3 + (2 - c)], expected.At(x, y, c)) << x << "," << y;
  GlobalFree(handle);
}

// The picture of a drag is one frame, not a batch: its progress shows no frame
// counter, not even when a batch transfer ended before on its second frame of three.
TEST_F(RenderFrameDibTest, ItsProgressShowsNoFrameCounter) {
  MakeCurrent(OpenFrame("scan_small_rgb24", 8, true));
  gBatchIndex = 2;
  gBatchLast = 3;
  gProgressSeen = false;
  gCounters.clear();
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, NoteProgressCounter, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  void* handle = nullptr;
  const bool rendered = RenderFrameDib(&handle);
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(rendered);
  GlobalFree(handle);
  ASSERT_TRUE(gProgressSeen) << "the progress window did not show";
  for (const std::string& counter : gCounters) EXPECT_EQ(counter, "");
}

TEST_F(RenderFrameDibTest, SixteenBitFramesGiveNoBitmap) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 16, true);
  MakeCurrent(frame);
  void* handle = nullptr;
  EXPECT_FALSE(RenderFrameDib(&handle));
  EXPECT_EQ(handle, nullptr);
}

}  // namespace
