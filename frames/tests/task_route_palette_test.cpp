// The guided palette without its window: the preferences record, the states
// and their transitions, the button images, the sequence timer and the clicks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame_store_fixture.h"
#include "frames/guided_step.h"
#include "frames/task_route_palette.h"

namespace {

// Drives the palette's state machine against a fake window that records commands, images, focus
// and hints and supplies the clock. Time passes when a test adds to now, and a waiting sequence
// moves on when OnTimer is called afterwards. Start leads from idle to waiting, the elapsed delay
// starts the current step, and PauseSequence returns to waiting, or to idle after a single step.
// The palette reads its preferences from the application store, so a test that changes them saves
// first and then has the palette load them again.
class FakeWindow : public TaskRouteWindow {
 public:
  bool Create(void*) override { return created = true; }
  void Destroy() override { created = false; }
  // The handle serves as a sign that the window exists: it is the fake itself while created and
  // null after Destroy, which is what GetPaletteWindow is checked for after closing.
  void* Handle() const override { return created ? const_cast<FakeWindow*>(this) : nullptr; }
  void SetButtonImage(int id, int image) override { images[id] = image; }
  void FocusButton(int id) override { focused = id; }
  void SetDefaultButton(int id) override { defaultButton = id; }
  void BringToFront() override {}
  void MoveStepMarker(int id) override { marker = id; }
  void LayoutPalette(const TaskRoutePrefs&) override { ++layouts; }
  void ShowHint(int step, bool) override { hints.push_back(step); }
  void RemoveHint() override { ++hintRemovals; }
  void Beep() override { ++beeps; }
  uint32_t Now() override { return now; }
  bool CurrentFrameIsRgb() override { return rgb; }
  void SendPaletteCommand(int command, bool) override {
    commands.push_back(command);
    // The step flag is set just for the duration of the gradation command, so it has to be sampled
    // inside the call; afterwards it reads false again.
    if (command == 1063) gradationFlagSeen = IsGuidedStepRunning();
  }
  void ShowFrameAlert() override { ++alerts; }
  bool RunOutputSize() override {
    ++outputSizes;
    return outputSizeOk;
  }
  void SelectSharpeningFilter() override { ++filters; }
  bool RunSetup(TaskRoutePrefs& prefs) override {
    prefs.used[2] = 1;
    return setupOk;
  }
  void ActivateMainDialog() override {}
  void PlaceBesidePalette(void* other) override { placed = other; }

  bool created = false;
  std::map<int, int> images;
  int focused = 0, defaultButton = 0, marker = 0, layouts = 0, beeps = 0, alerts = 0, outputSizes = 0, filters = 0,
      hintRemovals = 0;
  std::vector<int> hints, commands;
  // The palette's clock in milliseconds. It stands still until a test adds to it.
  uint32_t now = 100000;
  bool rgb = true, setupOk = true, gradationFlagSeen = false, outputSizeOk = true;
  void* placed = nullptr;
};

// Brings an open palette from idle into a state the way a user does.
void BringIntoState(TaskRoutePalette& palette, FakeWindow& window, int state) {
  // Both sequence states begin with the start button; the running step also needs the full delay
  // and one timer call. Idle needs no action, so the palette must be idle on entry.
  if (state == kTaskRouteSequenceWaiting || state == kTaskRouteSequenceStep)
    palette.OnPaletteCommand(kTaskRouteStartButton);
  if (state == kTaskRouteSequenceStep) {
    window.now += kTaskRouteSequenceDelayMs;
    palette.OnTimer();
  }
  if (state == kTaskRouteSingleStep) {
    // Moves past the time in which a click counts as merely focusing the button; without it the
    // click might not run the step.
    window.now += 1000;
    palette.OnStepClick(1290);
  }
  // A failure returns from this helper alone, and the calling test continues in the wrong state.
  ASSERT_EQ(palette.State(), state);
}

class TaskRoutePaletteTest : public FrameStoreTest {
 protected:
  void SetUp() override {
    FrameStoreTest::SetUp();
    // Runs after the base SetUp because it reads the preferences from the store that the base
    // prepares.
    palette.InitTaskRoutePalette();
  }
  // The fake's Create does not trigger the window's initialisation, so OnPaletteInit has to be
  // called by hand after OpenPalette.
  void Open() {
    palette.OpenPalette(nullptr);
    palette.OnPaletteInit();
  }
  void EnterState(int state) { BringIntoState(palette, window, state); }

  FakeWindow window;
  // Declared after window, to whose address it holds a pointer, so it is destroyed first.
  TaskRoutePalette palette{&window};
};

TEST_F(TaskRoutePaletteTest, PreferencesDefaultAndRoundTripThroughTheStore) {
  const TaskRoutePrefs prefs = palette.Prefs();
  EXPECT_EQ(prefs.version, 1u);
  EXPECT_EQ(prefs.currentStep, 1u);
  EXPECT_EQ(prefs.openAtStart, 1);
  EXPECT_EQ(prefs.showHints, 1);
  const std::vector<uint8_t> used(prefs.used, prefs.used + 11);
  // Index 0 is step 1, so steps 1, 2, 4, 6, 9 and 11 are used by default.
  EXPECT_EQ(used, (std::vector<uint8_t>{1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1}));
  EXPECT_TRUE(palette.IsPaletteShown());

  TaskRoutePrefs changed = prefs;
  changed.currentStep = 9;
  changed.used[4] = 1;
  changed.openAtStart = 0;
  SaveTaskRoutePrefs(changed);
  // The second save must replace the record; the count below would otherwise be 2.
  SaveTaskRoutePrefs(changed);
  EXPECT_EQ(RecordStoreCount(gAppStore, kTaskRoutePrefsRecordType), 1);
  char name[64] = {};
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kTaskRoutePrefsRecordType, 128, name));
  EXPECT_STREQ(name, "TaskRoute_Preferences");
  const TaskRoutePrefs loaded = LoadTaskRoutePrefs();
  EXPECT_EQ(std::memcmp(&loaded, &changed, sizeof loaded), 0);
}

TEST_F(TaskRoutePaletteTest, RecordsOfTheWrongSizeAndStepsOutOfRangeLoadAsDefaults) {
  // One byte to either side of 24. Both sizes are refused as a whole, so not even the byte set
  // below reaches the loaded preferences.
  for (uint32_t size : {23u, 25u}) {
    std::vector<uint8_t> bytes(size, 0);
    bytes[4] = 5;
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kTaskRoutePrefsRecordType, 128, bytes.data(), size, "x"));
    const TaskRoutePrefs loaded = LoadTaskRoutePrefs();
    const TaskRoutePrefs defaults = DefaultTaskRoutePrefs();
    EXPECT_EQ(std::memcmp(&loaded, &defaults, sizeof loaded), 0) << size;
    // Index 1 is the first record. It has to go so that the next size can be stored under id 128
    // and the saves further down start without a wrong record.
    ASSERT_TRUE(RecordStoreDeleteIndexed(gAppStore, kTaskRoutePrefsRecordType, 1));
  }
  // Steps run from 1 to 11. 0, 12 and the largest 32-bit value lie outside and load as step 1.
  for (uint32_t step : {0u, 12u, 0xFFFFFFFFu}) {
    TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
    prefs.currentStep = step;
    SaveTaskRoutePrefs(prefs);
    EXPECT_EQ(LoadTaskRoutePrefs().currentStep, 1u) << step;
  }
  // Flags other than 0 or 1 take their defaults; fewer than two used steps the default steps.
  const TaskRoutePrefs defaults = DefaultTaskRoutePrefs();
  struct FlagCase {
    uint8_t openAtStart, showHints;
    uint8_t used[kTaskRouteStepCount];
    uint8_t loadedOpen, loadedHints;
    uint8_t loadedUsed[kTaskRouteStepCount];
  } flagCases[] = {
      {0, 0, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {2, 255, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 7}, 1, 1, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1}},
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, {1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1}},
      {0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 0, 0, {1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1}},
  };
  // In the second row 2 and 255 become the default 1, and the 7 at step 11 becomes 1, that step's
  // default, while its valid flags stay. The third row has no used step and the fourth just one,
  // so both get the complete default set, but keep their valid zeros for openAtStart and
  // showHints.
  for (const FlagCase& c : flagCases) {
    TaskRoutePrefs prefs = defaults;
    prefs.openAtStart = c.openAtStart;
    prefs.showHints = c.showHints;
    std::memcpy(prefs.used, c.used, sizeof prefs.used);
    SaveTaskRoutePrefs(prefs);
    const TaskRoutePrefs loaded = LoadTaskRoutePrefs();
    EXPECT_EQ(loaded.openAtStart, c.loadedOpen) << int{c.openAtStart};
    EXPECT_EQ(loaded.showHints, c.loadedHints) << int{c.showHints};
    EXPECT_EQ(std::memcmp(loaded.used, c.loadedUsed, sizeof loaded.used), 0) << int{c.openAtStart};
  }
}

TEST_F(TaskRoutePaletteTest, StepTableLooksUpButtonsAndCheckBoxes) {
  // Both arrays are in step order, which is not the order of the ids: step 2 has button 1311 and
  // step 3 has 1309. Ids therefore have to go through the table and cannot be computed from the
  // step.
  const int buttons[] = {1290, 1311, 1309, 1310, 1312, 1313, 1314, 1315, 1318, 1316, 1297};
  const int boxes[] = {1298, 1299, 1300, 1301, 1303, 1304, 1305, 1306, 1319, 1317, 1302};
  for (int step = 1; step <= 11; ++step) {
    EXPECT_EQ(StepFromControlId(buttons[step - 1]), step);
    EXPECT_EQ(StepFromControlId(boxes[step - 1]), step);
    EXPECT_EQ(StepButtonId(step), buttons[step - 1]);
    EXPECT_EQ(StepCheckBoxId(step), boxes[step - 1]);
  }
  EXPECT_EQ(StepTextId(9), 1815);
  EXPECT_EQ(StepTextId(10), 1814);
  // Outside 1 to 11 each of the three lookups gives 0, so their sum is 0 too.
  for (int outside : {0, 12}) EXPECT_EQ(StepButtonId(outside) + StepCheckBoxId(outside) + StepTextId(outside), 0);
  for (int other : {0, 1320, 1321, 1293, 1307, 1287}) EXPECT_EQ(StepFromControlId(other), 0);
  EXPECT_EQ(palette.StepButtonBitmap(1290, true), 1070);
  EXPECT_EQ(palette.StepButtonBitmap(1297, false), 1073);
  // 1298 is the check box of step 1, and a check box has no button image.
  EXPECT_EQ(palette.StepButtonBitmap(1298, true), 0);
}

struct Transition {
  int from;
  int command;  // a palette command, or 0 for a step click, -1 for the tool's end
  int to;
};

TEST_F(TaskRoutePaletteTest, EveryTransitionOfTheStateTable) {
  const Transition table[] = {
      {kTaskRouteIdle, kTaskRouteStartButton, kTaskRouteSequenceWaiting},
      {kTaskRouteIdle, 0, kTaskRouteSingleStep},
      {kTaskRouteIdle, kTaskRouteSequenceCommand, kTaskRouteSingleStep},
      {kTaskRouteIdle, kTaskRouteStopButton, kTaskRouteIdle},
      {kTaskRouteSequenceWaiting, kTaskRouteSequenceCommand, kTaskRouteSequenceStep},
      {kTaskRouteSequenceWaiting, kTaskRouteStopButton, kTaskRouteIdle},
      {kTaskRouteSequenceWaiting, 0, kTaskRouteSequenceWaiting},
      {kTaskRouteSequenceStep, -1, kTaskRouteSequenceWaiting},
      {kTaskRouteSequenceStep, 0, kTaskRouteSequenceWaiting},
      {kTaskRouteSingleStep, -1, kTaskRouteIdle},
      {kTaskRouteSingleStep, 0, kTaskRouteIdle},
  };
  // Each row gets its own window and palette, so no row depends on the state or the clock left by
  // the one before.
  for (const Transition& row : table) {
    SCOPED_TRACE(testing::Message() << row.from << " by " << row.command);
    FakeWindow fresh;
    TaskRoutePalette object(&fresh);
    object.InitTaskRoutePalette();
    object.OpenPalette(nullptr);
    object.OnPaletteInit();
    BringIntoState(object, fresh, row.from);
    // Puts the click of the row outside the focusing time. No timer call follows, so the step in a
    // waiting sequence does not start by itself.
    fresh.now += 1000;
    // A row with -1 ends the tool by calling PauseSequence. The single step row reaches idle this
    // way, so IsSequenceRunning must be true for a single step as well, not just in a sequence.
    if (row.command > 0) object.OnPaletteCommand(row.command);
    else if (row.command == 0) object.OnStepClick(1290);
    else if (object.IsSequenceRunning()) object.PauseSequence();
    EXPECT_EQ(object.State(), row.to);
  }
}

TEST_F(TaskRoutePaletteTest, ClosingStopsAndTheFinalStepEndsTheSequence) {
  Open();
  EnterState(kTaskRouteSequenceStep);
  palette.ClosePalette();
  EXPECT_EQ(palette.State(), kTaskRouteIdle);
  EXPECT_EQ(palette.GetPaletteWindow(), nullptr);

  Open();
  palette.OnPaletteCommand(kTaskRouteStartButton);
  // Step 11 is the final one. It sends 1017 and goes straight to idle, whereas other steps of a
  // sequence stay in the running state until they are paused.
  palette.SetCurrentStep(11);
  palette.ExecuteStep();
  EXPECT_EQ(window.commands.back(), 1017);
  EXPECT_EQ(palette.State(), kTaskRouteIdle);
}

TEST_F(TaskRoutePaletteTest, ButtonImagesFollowTheStateAndTheFrameColour) {
  Open();
  window.rgb = false;
  for (int state : {kTaskRouteIdle, kTaskRouteSingleStep}) {
    EnterState(state);
    palette.UpdateButtons();
    // 1314 and 1315 belong to steps 7 and 8, which need a colour frame and show their inactive
    // images on a grey one. 1290 of step 1 keeps its active image 1070.
    EXPECT_EQ(window.images[1314], 1026) << state;
    EXPECT_EQ(window.images[1315], 240) << state;
    EXPECT_EQ(window.images[1290], 1070) << state;
    EXPECT_EQ(window.images[kTaskRouteStartButton], kStartIdleImage);
    EXPECT_EQ(window.images[kTaskRouteStopButton], kStopIdleImage);
    // Returns to idle, from where EnterState has to begin for the next state.
    palette.PauseSequence();
  }
  EnterState(kTaskRouteSequenceWaiting);
  // While the sequence waits, the buttons of all steps are inactive, whether or not the step is
  // used.
  for (const TaskRouteStep& step : kTaskRouteSteps) EXPECT_EQ(window.images[step.buttonId], step.inactiveImage);
  EXPECT_EQ(window.images[kTaskRouteStartButton], kStartRunningImage);
  EXPECT_EQ(window.images[kTaskRouteStopButton], kStopRunningImage);
}

TEST_F(TaskRoutePaletteTest, ColourStepsOnAGreyFrameDoNothingAndLeaveTheState) {
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  // Steps 7 and 8 are off by default. They are switched on here so that a refusal comes from the
  // grey frame and not from an unused step.
  prefs.used[6] = prefs.used[7] = 1;
  SaveTaskRoutePrefs(prefs);
  palette.InitTaskRoutePalette();
  Open();
  window.rgb = false;
  EnterState(kTaskRouteSequenceWaiting);
  for (int step : {7, 8}) {
    palette.SetCurrentStep(step);
    palette.ExecuteStep();
    EXPECT_TRUE(window.commands.empty()) << step;
    EXPECT_EQ(palette.State(), kTaskRouteSequenceWaiting);
  }
  window.rgb = true;
  // Step 8 is still current, and with a colour frame the same call now sends its command and
  // changes the state.
  palette.ExecuteStep();
  EXPECT_EQ(window.commands, std::vector<int>{1062});
  EXPECT_EQ(palette.State(), kTaskRouteSequenceStep);
}

TEST_F(TaskRoutePaletteTest, UnusedOrOutOfRangeStepsDoNotRun) {
  Open();
  // Step 3 can be made current although it is unused, but it does not run. 12 and 0 are not
  // accepted at all, so step 3 stays current.
  palette.SetCurrentStep(3);  // not used by default
  palette.ExecuteStep();
  palette.SetCurrentStep(12);
  palette.SetCurrentStep(0);
  EXPECT_EQ(palette.CurrentStep(), 3);
  EXPECT_TRUE(window.commands.empty());
}

TEST_F(TaskRoutePaletteTest, TheSequenceCommandFiresNoEarlierThanThreeSeconds) {
  Open();
  palette.OnPaletteCommand(kTaskRouteStartButton);
  const uint32_t armed = window.now;
  // The timer is called every 250 ms from the moment of arming. Each call before the full delay
  // must leave the step unsent; the call exactly at the delay runs it, with 1012 as the command of
  // step 1.
  for (uint32_t elapsed = 0; elapsed < kTaskRouteSequenceDelayMs; elapsed += 250) {
    window.now = armed + elapsed;
    palette.OnTimer();
    ASSERT_TRUE(window.commands.empty()) << elapsed;
  }
  window.now = armed + kTaskRouteSequenceDelayMs;
  palette.OnTimer();
  EXPECT_EQ(window.commands, std::vector<int>{1012});
  EXPECT_EQ(palette.State(), kTaskRouteSequenceStep);
  // The prescan's end pauses the sequence and the next used step (2) waits.
  palette.PauseSequence();
  EXPECT_EQ(palette.CurrentStep(), 2);
  window.now += kTaskRouteSequenceDelayMs;
  palette.OnTimer();
  // Step 2 shows the frame alert and holds the sequence. gGuidedSequenceHeld mirrors
  // IsSequenceHeld for code outside the palette, and PauseSequence has to clear both together.
  EXPECT_EQ(window.alerts, 1);
  EXPECT_TRUE(palette.IsSequenceHeld());
  EXPECT_EQ(gGuidedSequenceHeld, 1);
  palette.PauseSequence();
  EXPECT_FALSE(palette.IsSequenceHeld());
  EXPECT_EQ(gGuidedSequenceHeld, 0);
}

// The sequence from step 9 on: OK in the output size dialog lets the final
// scan follow after the pause; Abbruch ends the sequence and no scan comes.
TEST_F(TaskRoutePaletteTest, AbbruchInTheOutputStepEndsTheSequenceWithoutTheScan) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Abbruch");
    FakeWindow fresh;
    fresh.outputSizeOk = ok;
    TaskRoutePalette object(&fresh);
    object.InitTaskRoutePalette();
    object.OpenPalette(nullptr);
    object.OnPaletteInit();
    object.SetCurrentStep(9);
    object.OnPaletteCommand(kTaskRouteStartButton);
    // Four full delays are more than the sequence needs: the first runs the output size dialog of
    // step 9, and a later one sends the final scan after OK. Any further tick finds the palette
    // idle, which is why the dialog is counted once and 1017 appears once.
    for (int tick = 0; tick < 4; ++tick) {
      fresh.now += kTaskRouteSequenceDelayMs;
      object.OnTimer();
    }
    EXPECT_EQ(fresh.outputSizes, 1);
    EXPECT_EQ(fresh.commands, ok ? std::vector<int>{1017} : std::vector<int>{});
    EXPECT_EQ(object.State(), kTaskRouteIdle);
    EXPECT_EQ(fresh.images[kTaskRouteStartButton], kStartIdleImage);
  }
}

TEST_F(TaskRoutePaletteTest, StartTurnsHintsOffUntilStopRestoresThem) {
  Open();
  palette.OnPaletteCommand(kTaskRouteStartButton);
  // Start changes showHints in the preferences themselves, so the earlier value has to be kept
  // until Stop puts it back. Stop also returns focus and default to the start button.
  EXPECT_EQ(palette.Prefs().showHints, 0);
  palette.OnPaletteCommand(kTaskRouteStopButton);
  EXPECT_EQ(palette.Prefs().showHints, 1);
  EXPECT_EQ(window.focused, kTaskRouteStartButton);
  EXPECT_EQ(window.defaultButton, kTaskRouteStartButton);
}

// Leaving the palette takes its hint away; coming back focuses the current
// step and shows its hint again, unless a running sequence turned hints off.
TEST_F(TaskRoutePaletteTest, ComingBackToThePaletteFocusesTheCurrentStepAndShowsItsHint) {
  const struct {
    bool sequence, hintShown;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sequence ? "sequence running" : "idle");
    FakeWindow fresh;
    TaskRoutePalette object(&fresh);
    object.InitTaskRoutePalette();
    object.OpenPalette(nullptr);
    object.OnPaletteInit();
    if (c.sequence) object.OnPaletteCommand(kTaskRouteStartButton);
    // Opening and starting may already have removed hints, so the count starts over here.
    fresh.hintRemovals = 0;
    object.OnActivate(false);
    EXPECT_EQ(fresh.hintRemovals, 1);
    fresh.hints.clear();
    fresh.focused = 0;
    object.OnActivate(true);
    EXPECT_EQ(fresh.focused, StepButtonId(object.CurrentStep()));
    EXPECT_EQ(fresh.hints, c.hintShown ? std::vector<int>{object.CurrentStep()} : std::vector<int>{});
    EXPECT_EQ(fresh.hintRemovals, 1) << "the hint shown again is not recreated";
  }
}

TEST_F(TaskRoutePaletteTest, AClickThatJustFocusedTheButtonOnlyFocuses) {
  Open();
  palette.OnStepFocus(1310);
  // The limit belongs to the focusing click: at exactly kTaskRouteFocusClickMs after the focus,
  // the click still just selects step 4. 50 ms later the same click runs it and sends 1065.
  window.now += kTaskRouteFocusClickMs;
  palette.OnStepClick(1310);
  EXPECT_TRUE(window.commands.empty());
  EXPECT_EQ(palette.CurrentStep(), 4);
  window.now += 50;
  palette.OnStepClick(1310);
  EXPECT_EQ(window.commands, std::vector<int>{1065});
  EXPECT_EQ(palette.State(), kTaskRouteSingleStep);
  // Another step while a tool runs pauses; while the sequence waits it beeps.
  palette.OnStepClick(1290);
  EXPECT_EQ(palette.State(), kTaskRouteIdle);
  palette.OnPaletteCommand(kTaskRouteStartButton);
  palette.OnStepClick(1290);
  EXPECT_EQ(window.beeps, 1);
}

TEST_F(TaskRoutePaletteTest, TheGradationStepRunsWithTheStepFlagSet) {
  Open();
  // 1313 is the button of step 6, whose command is the 1063 that the fake window looks for.
  palette.OnStepFocus(1313);
  window.now += 1000;
  palette.OnStepClick(1313);
  EXPECT_TRUE(window.gradationFlagSeen);
  EXPECT_FALSE(IsGuidedStepRunning());
}

TEST_F(TaskRoutePaletteTest, RunButtonsThatMustNotActAreSwallowed) {
  for (int state : {kTaskRouteIdle, kTaskRouteSequenceWaiting, kTaskRouteSequenceStep, kTaskRouteSingleStep}) {
    FakeWindow fresh;
    TaskRoutePalette object(&fresh);
    object.InitTaskRoutePalette();
    object.OpenPalette(nullptr);
    object.OnPaletteInit();
    BringIntoState(object, fresh, state);
    const bool sequence = state == kTaskRouteSequenceWaiting || state == kTaskRouteSequenceStep;
    // True means the click is swallowed: start while a sequence is under way, stop while none is.
    // A single step does not count as a sequence here, so stop is swallowed and start gets
    // through. Step buttons are not affected.
    EXPECT_EQ(object.HitTestRunButtons(kTaskRouteStartButton), sequence) << state;
    EXPECT_EQ(object.HitTestRunButtons(kTaskRouteStopButton), !sequence) << state;
    EXPECT_FALSE(object.HitTestRunButtons(1290));
  }
}

TEST_F(TaskRoutePaletteTest, TheEndOfTheStepsStopsTheSequenceAndStartsOver) {
  Open();
  palette.OnPaletteCommand(kTaskRouteStartButton);
  palette.SetCurrentStep(11);
  palette.GoToNextStep();
  EXPECT_EQ(palette.CurrentStep(), 1);
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  // With steps 1 and 11 unused, step 10 has no used step after it. Advancing then ends the
  // sequence and goes round to the first used step, which is 2 and not 1.
  prefs.used[0] = 0;
  prefs.used[10] = 0;
  SaveTaskRoutePrefs(prefs);
  palette.InitTaskRoutePalette();
  palette.SetCurrentStep(10);
  palette.OnPaletteCommand(kTaskRouteStartButton);
  palette.AdvanceToNextUsedStep();
  EXPECT_EQ(palette.State(), kTaskRouteIdle);
  EXPECT_EQ(palette.CurrentStep(), 2);
}


TEST(TaskRoutePlacement, AWindowGoesBesideThePaletteLevelWithStepNine) {
  const WinRect palette{500, 10, 580, 500};
  const WinRect work{0, 0, 1024, 740};
  struct Case {
    const char* what;
    int32_t width;
    bool hintOnRight;
    WinRect work;
    int32_t x;
  } cases[] = {
      {"right of the palette", 200, false, work, 580},
      {"left when the right would pass the work area", 500, false, work, 0},
      {"left when a hint lies to the right", 200, true, work, 300},
      {"right beside a hint when the left has no room", 200, true, WinRect{400, 0, 1024, 740}, 580},
  };
  for (const Case& c : cases) {
    // The palette spans 500 to 580. Width 200 fits on the right, as 580 + 200 = 780 is within
    // 1024. Width 500 would end at 1080, so it goes left to 500 - 500 = 0. With a hint on the
    // right, 500 - 200 = 300 is used, unless the work area begins at 400; then 580 is taken in
    // spite of the hint. The height passed in, 330, comes back unchanged.
    const WinPoint at = PlaceBesidePalette(palette, 330, c.width, c.work, c.hintOnRight);
    EXPECT_EQ(at.x, c.x) << c.what;
    EXPECT_EQ(at.y, 330) << c.what;
  }
}

TEST_F(TaskRoutePaletteTest, OnlyAnOpenPaletteWithStepNineUsedPlacesAWindow) {
  int other = 0;
  palette.PlacePaletteWindow(&other);
  EXPECT_EQ(window.placed, nullptr) << "closed";
  Open();
  palette.PlacePaletteWindow(&other);
  EXPECT_EQ(window.placed, &other);
  window.placed = nullptr;
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  prefs.used[8] = 0;
  SaveTaskRoutePrefs(prefs);
  // LoadPreferences takes the changed record into the open palette. Step 9 is the one the window
  // is placed beside, so without it there is no place to give.
  palette.LoadPreferences();
  palette.PlacePaletteWindow(&other);
  EXPECT_EQ(window.placed, nullptr) << "step 9 not used";
  EXPECT_EQ(StepExtraId(9), 0);
}

TEST(TaskRouteSetup, TheLastTwoUsedStepsCannotBeTurnedOff) {
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  // The defaults use six steps; switching off 2, 4, 6 and 9 leaves 1 and 11, the minimum of two.
  for (int step : {2, 4, 6, 9}) EXPECT_TRUE(SetStepUsed(prefs, step, false)) << step;
  EXPECT_EQ(CountUsedSteps(prefs), 2);
  for (int step : {1, 11}) {
    EXPECT_FALSE(SetStepUsed(prefs, step, false)) << step;
    EXPECT_EQ(prefs.used[step - 1], 1) << step;
  }
  EXPECT_TRUE(SetStepUsed(prefs, 3, false)) << "an unused step stays unused";
  // Step 7 makes three used steps, so step 1 may now be switched off and the count returns to 2.
  // Steps outside 1 to 11 are refused even when switching on.
  EXPECT_TRUE(SetStepUsed(prefs, 7, true));
  EXPECT_TRUE(SetStepUsed(prefs, 1, false));
  EXPECT_EQ(CountUsedSteps(prefs), 2);
  for (int outside : {0, 12}) EXPECT_FALSE(SetStepUsed(prefs, outside, true));
}

}  // namespace
