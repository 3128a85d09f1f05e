// The main window's overview command on the real window the source created:
// the folder chooser answered, a cell picked in the real overview, and the
// source opens and prescans that image.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/memory.h"
#include "ui/output/tests/win32/overview_robot_win32.h"
#include "foundation/dialogs/tests/dialog_robot_win32.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "twain/tests/overview_session_fixture_win32.h"
#include "twain/tests/twain_test_support.h"
#include "ui/main/main_commands.h"

namespace {

using OverviewCommandTest = OverviewSessionTest;

TEST_F(OverviewCommandTest, PickedCellIsOpenedAndPrescanned) {
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kFolder, pictures_.string());
  std::string caption;
  gPrescanArea = DRect{-1, -1, -1, -1};
  {
    OverviewRobot robot([&caption](HWND dialog) {
      caption = DialogRobot::TextOf(dialog);
      ShownGrid shown = ReadGrid(dialog, 3, 8);
      // Sorted by name: drei, eins, zwei; the user picks the third cell.
      SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(shown, 3));
      SendMessageA(dialog, WM_LBUTTONUP, 0, CellPoint(shown, 3));
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    // The tool strip's overview button.
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(kCommandOverview, BN_CLICKED), 0);
  }
  EXPECT_NE(caption.find("bilder"), std::string::npos) << caption;
  EXPECT_EQ(std::filesystem::path(gImagePath).filename().string(), "zwei.tif");
  // The command posted the prescan: it runs from the window's queue.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_NE(gPrescanArea.x, -1) << "the source prescanned the picked image";
}

}  // namespace
