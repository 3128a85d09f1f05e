// The progress window of a batch run names the format in its title
// (strings 16029 TIFF, 16030 DCS, 16031 EPSF, 16032 JPEG).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "foundation/progress/progress_window.h"
#include "frames/frame_list.h"
#include "output/file_output.h"
#include "output/output_names.h"
#include "output/tests/writer_test_support.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"

namespace {

// Runs a one-frame batch once per output format and checks that the progress window's text ends
// with that format's title. A hook reads the text during the run, leaves it in gShownText and
// returns false, so SaveScanToFiles returns false as well and the test compares the noted text
// afterwards.
std::string gShownText;

// Called before each frame of the batch, with the progress window open: notes
// its text and stops the batch.
bool NoteTheProgressText() {
  char text[256] = "";
  // Takes at most 255 characters; a longer text would lose its end, which is the part the test
  // compares.
  GetDlgItemTextA(static_cast<HWND>(GetProgressWindow()), kProgressTextItem, text, sizeof text);
  gShownText = text;
  return false;
}

using BatchProgressTitles = WriterTest;

TEST_F(BatchProgressTitles, NameTheFormat) {
  const struct {
    int32_t format;
    const char* file;
    uint32_t titleId;
    const char* title;
  } cases[] = {{kFormatTiff, "Stapel Bild.tif", 16029, "Tiff Stapelbearbeitung"},
               {kFormatDcs, "Stapel Bild.eps", 16030, "DCS Stapelbearbeitung"},
               {kFormatEpsf, "Stapel Bild.eps", 16031, "EPSF Stapelbearbeitung"},
               {kFormatJpeg, "Stapel Bild.jpg", 16032, "JPEG Stapelbearbeitung"}};
  for (const auto& c : cases) system_->strings[c.titleId] = c.title;
  const SessionUserInterfaceHooks kept = SessionUserInterface();
  SessionUserInterfaceHooks hooks = kept;
  hooks.precheckBatchPreview = NoteTheProgressText;
  InstallSessionUserInterfaceHooks(hooks);
  const FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  gBatchOutput = true;
  for (const auto& c : cases) {
    gOutputFormat = c.format;
    ASSERT_TRUE(SaveOutputPath(Scratch(c.file).c_str()));
    AppendFrameNode(NewFrameNode(frame));
    // Without this, a run that never reached the hook would be judged by the text of the format
    // before it.
    gShownText.clear();
    EXPECT_FALSE(SaveScanToFiles()) << "the check before the frame stops the batch";
    const std::string title = c.title;
    // The size check comes first because the unsigned subtraction would wrap for a shorter text.
    // "DCS Stapelbearbeitung" has 21 characters, so a text of 30 is compared from position 9.
    EXPECT_TRUE(gShownText.size() >= title.size() &&
                gShownText.compare(gShownText.size() - title.size(), title.size(), title) == 0)
        << "format " << c.format << " shows \"" << gShownText << "\"";
    DeleteAllFrames();
  }
  gBatchOutput = false;
  InstallSessionUserInterfaceHooks(kept);
}

}  // namespace
