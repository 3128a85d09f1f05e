// Printing from the overview that the main window's overview command opens:
// a click on its print button, the print dialog answered with the capture
// printer, and the contact sheet of the folder's three pictures in the file
// the printer wrote. Without the capture printer the test reports skipped.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "ui/output/tests/win32/capture_printer_win32.h"
#include "ui/output/tests/win32/overview_robot_win32.h"
#include "state/data_source_state.h"
#include "twain/tests/overview_session_fixture_win32.h"
#include "twain/tests/twain_test_support.h"
#include "ui/main/main_commands.h"

namespace {

constexpr int kPrintButton = 1266;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class OverviewPrintTest : public OverviewSessionTest {
 protected:
  void SetUp() override {
    capture_ = CapturePrinterFile();
    if (capture_.empty()) GTEST_SKIP() << "the capture printer is not installed";
    DeleteFileA(capture_.c_str());
    OverviewSessionTest::SetUp();
  }

  std::string capture_;
};

TEST_F(OverviewPrintTest, PrintButtonPrintsTheContactSheet) {
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kFolder, pictures_.string());
  prompts.Print(kCapturePrinter);
  const std::string capture = capture_;
  {
    OverviewRobot robot([&capture](HWND dialog) {
      // A click on the print button as the mouse makes it: the cursor over
      // the button, the press posted to it.
      HWND button = GetDlgItem(dialog, kPrintButton);
      RECT r;
      GetWindowRect(button, &r);
      SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      LPARAM inside = MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
      PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
      PostMessageA(button, WM_LBUTTONUP, 0, inside);
      // The overview ends once the printer has written the job.
      WaitUntil([&] { return GetFileAttributesA(capture.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000);
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(kCommandOverview, BN_CLICKED), 0);
  }
  ASSERT_EQ(prompts.Pending(), 0u) << "the print dialog was not asked";
  EXPECT_FALSE(prompts.Asked(1).selectionOffered);
  std::string job = ReadAll(capture_);
  ASSERT_FALSE(job.empty()) << "nothing printed to " << capture_;
  EXPECT_NE(job.find("\n%%Title: Quillbrook ContactSheet\n"), std::string::npos);
  EXPECT_EQ(Count(job, "\n%%Page:"), 1);
}

}  // namespace
