// What acts while a prescan runs, and the modal nesting of the tool windows.
#include <gtest/gtest.h>

#include "ui/main/main_commands.h"
#include "ui/shell/tool_windows.h"

namespace {

// Both tests drive global state directly. The first sets gUiBusyState before each command and
// compares the returned flag with the state left behind; a command that is taken while the state
// stays the same is swallowed. The second steps gToolWindowDisableCount up and back down to zero.
TEST(BusyCommands, OnlyTheCancelCommandsActAndAskARunningPrescanToStop) {
  struct Case {
    uint8_t state;
    int command;
    bool taken;
    uint8_t after;
  } cases[] = {
      {kUiIdle, kCommandCancel, false, kUiIdle},
      {kUiIdle, kCommandScan, false, kUiIdle},
      {kUiPrescanRunning, kCommandCancel, true, kUiCancelRequested},
      {kUiPrescanRunning, kCommandPaletteCancel, true, kUiCancelRequested},
      {kUiPrescanRunning, kCommandCloseKey, true, kUiCancelRequested},
      {kUiPrescanRunning, kCommandScan, true, kUiPrescanRunning},
      {kUiPrescanRunning, kCommandPrescan, true, kUiPrescanRunning},
      {kUiCancelRequested, kCommandCancel, true, kUiCancelRequested},
  };
  for (const Case& c : cases) {
    gUiBusyState = c.state;
    EXPECT_EQ(TakeCommandWhileBusy(c.command), c.taken) << int{c.state} << " " << c.command;
    EXPECT_EQ(gUiBusyState, c.after) << int{c.state} << " " << c.command;
  }
  // The last case leaves kUiCancelRequested in the global, which would make later tests see their
  // commands taken.
  gUiBusyState = kUiIdle;
}

TEST(ToolWindowNesting, NestedModalsSwitchOnceEachWay) {
  gToolWindowDisableCount = 0;
  EXPECT_FALSE(StepToolWindowNesting(true)) << "an enable without a modal dialog changes nothing";
  EXPECT_EQ(gToolWindowDisableCount, 0);
  // The count runs 1, 2, 1, 0, and only the steps between 0 and 1 return true, so closing an inner
  // modal does not enable the windows under an outer one.
  EXPECT_TRUE(StepToolWindowNesting(false));
  EXPECT_FALSE(StepToolWindowNesting(false));
  EXPECT_FALSE(StepToolWindowNesting(true));
  EXPECT_TRUE(StepToolWindowNesting(true));
  EXPECT_EQ(gToolWindowDisableCount, 0);
  EXPECT_EQ(ToolWindowCount(true), 7);
  EXPECT_EQ(ToolWindowCount(false), 6);
}

}  // namespace
