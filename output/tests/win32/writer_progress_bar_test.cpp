// The progress bar of a file after its last band: full, also for a descreen
// frame, whose rows are counted twice against its doubled scan height.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "foundation/progress/progress_window.h"
#include "output/tests/raw_test_writer.h"
#include "output/tests/writer_test_support.h"
#include "output/writer_progress.h"

namespace {

using WriterProgressBar = WriterTest;

TEST_F(WriterProgressBar, IsFullAfterTheLastBand) {
  const struct {
    const char* name;
    uint8_t filterKind;
  } cases[] = {{"plain", 0}, {"descreen", 2}};
  for (const auto& c : cases) {
    FrameRecord frame = OpenFrame("scan_rgb24", 8, true);
    frame.filterMode = c.filterKind;
    // The descreen source at twice the output resolution.
    frame.screenRulingCopy = frame.outputResolution;
    RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
    OpenWriterProgress(false, kWriteFilesTitleString, 0);
    EXPECT_FALSE(Write(writer, frame)) << c.name;
    const LRESULT position =
        SendDlgItemMessageA(static_cast<HWND>(GetProgressWindow()), kProgressBarItem, PBM_GETPOS, 0, 0);
    CloseWriterProgress();
    EXPECT_EQ(position, 100) << c.name;
  }
}

}  // namespace
