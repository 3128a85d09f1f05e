/*
 * Drives the guided steps as a state machine over window_. Start sets the sequence waiting and
 * UpdateButtons arms a delayed command; OnTimer delivers it to OnPaletteCommand, which runs the
 * step and moves on to the next. That next step starts only after PauseSequence has turned the
 * running state back into waiting. A click on a step button runs a single step through the same
 * ExecuteStep. InitTaskRoutePalette must come before use and DestroyTaskRoutePalette at the end,
 * since they load and save the preferences, which also hold the current step.
 */
#include "frames/task_route_palette.h"

#include "frames/guided_step.h"
#include "state/data_source_state.h"

TaskRoutePalette* gTaskRoutePalette = nullptr;

namespace {

constexpr int kGradationStep = 6;
constexpr int kOutputSizeStep = 9;
constexpr int kFinalStep = 11;

}  // namespace

TaskRoutePalette::TaskRoutePalette(TaskRouteWindow* window) : window_(window) {}

TaskRoutePalette* ConstructTaskRoutePalette(TaskRouteWindow* window) { return new TaskRoutePalette(window); }

void TaskRoutePalette::InitTaskRoutePalette() {
  focusedStep_ = 0;
  parent_ = nullptr;
  open_ = false;
  busy_ = 0;
  state_ = kTaskRouteIdle;
  LoadPreferences();
  // Starts as the stored wish to open at start; OnPaletteInit clears it when the window is set up.
  shown_ = prefs_.openAtStart;
  savedHints_ = prefs_.showHints;
  held_ = 0;
  gGuidedSequenceHeld = 0;
}

void TaskRoutePalette::DestroyTaskRoutePalette() {
  window_->RemoveHint();
  ClosePalette();
  SavePreferences();
}

// True while a step is in progress, alone or within a sequence; the wait between two steps does
// not count.
bool TaskRoutePalette::IsSequenceRunning() const {
  return open_ && (state_ == kTaskRouteSequenceStep || state_ == kTaskRouteSingleStep);
}

bool TaskRoutePalette::IsSequenceHeld() const { return IsSequenceRunning() && held_ != 0; }

// Ends the step in progress, not the sequence: a sequence step goes back to waiting, where
// UpdateButtons arms the next command, and a single step goes to idle. The hold is released even
// when the palette is closed.
void TaskRoutePalette::PauseSequence() {
  if (state_ == kTaskRouteSequenceStep) state_ = kTaskRouteSequenceWaiting;
  else if (state_ == kTaskRouteSingleStep) state_ = kTaskRouteIdle;
  held_ = 0;
  gGuidedSequenceHeld = 0;
  if (!open_) return;
  window_->BringToFront();
  UpdateButtons();
  RestoreFocus();
}

void TaskRoutePalette::StopSequence() {
  if (open_) window_->BringToFront();
  RestoreFocus();
  state_ = kTaskRouteIdle;
}

bool TaskRoutePalette::HitTestRunButtons(int runButtonUnderPoint) const {
  return HitTestButton(runButtonUnderPoint);
}

// Tests no point: the answer follows from the state alone. Start gives true while a sequence waits
// or runs a step, Stop gives true otherwise, and a single step counts as no sequence here.
bool TaskRoutePalette::HitTestButton(int buttonId) const {
  const bool sequence = state_ == kTaskRouteSequenceWaiting || state_ == kTaskRouteSequenceStep;
  if (buttonId == kTaskRouteStartButton) return sequence;
  if (buttonId == kTaskRouteStopButton) return !sequence;
  return false;
}

void TaskRoutePalette::TogglePalette(void* parent) {
  if (open_) ClosePalette();
  else OpenPalette(parent);
}

void TaskRoutePalette::OpenPalette(void* parent) {
  if (open_) return;
  parent_ = parent;
  open_ = window_->Create(parent);
  if (!open_) parent_ = nullptr;
}

void TaskRoutePalette::ClosePalette() {
  if (!open_) return;
  state_ = kTaskRouteIdle;
  pendingCommand_ = 0;
  // Cleared before Destroy, so an event raised while the window goes finds the palette closed, and
  // a nested ClosePalette returns at once.
  open_ = false;
  window_->Destroy();
  window_->ActivateMainDialog();
  parent_ = nullptr;
}

void TaskRoutePalette::PlacePaletteWindow(void* other) {
  if (open_ && StepUsed(kOutputSizeStep)) window_->PlaceBesidePalette(other);
}

WinPoint PlaceBesidePalette(const WinRect& palette, int32_t stepNineTop, int32_t width, const WinRect& workArea,
                            bool hintOnRight) {
  // With a work area from 0 to 1000 and a width of 250, a palette at 700 to 900 would need 1150,
  // so the window goes left to 450. A palette at 400 to 600 puts it at 600, or at 150 when a hint
  // lies on the right.
  const bool passesRight = palette.right + width > workArea.right;
  const bool roomOnLeft = palette.left - width >= workArea.left;
  const bool left = passesRight || (hintOnRight && roomOnLeft);
  return WinPoint{left ? palette.left - width : palette.right, stepNineTop};
}

int TaskRoutePalette::StepButtonBitmap(int buttonId, bool active) const {
  const int step = StepFromControlId(buttonId);
  // StepFromControlId also knows the setup check boxes: 1298 gives step 1, whose button is 1290,
  // so the result is 0.
  if (step == 0 || kTaskRouteSteps[step - 1].buttonId != buttonId) return 0;
  return active ? kTaskRouteSteps[step - 1].activeImage : kTaskRouteSteps[step - 1].inactiveImage;
}

void TaskRoutePalette::SetCurrentStep(int step) {
  if (!busy_ && step >= 1 && step <= kTaskRouteStepCount) prefs_.currentStep = static_cast<uint32_t>(step);
}

void TaskRoutePalette::GoToNextStep() {
  SetCurrentStep(CurrentStep() < kTaskRouteStepCount ? CurrentStep() + 1 : 1);
}

void TaskRoutePalette::AdvanceToNextUsedStep() {
  // SetCurrentStep changes nothing while busy_ is set, so without this return the loop below could
  // spin forever on an unused step.
  if (busy_) return;
  while (!StepUsed(CurrentStep()) && CurrentStep() < kTaskRouteStepCount) SetCurrentStep(CurrentStep() + 1);
  if (StepUsed(CurrentStep())) return;
  // The end was passed: a running sequence ends and the steps start over.
  if (state_ == kTaskRouteSequenceWaiting || state_ == kTaskRouteSequenceStep) {
    state_ = kTaskRouteIdle;
    UpdateButtons();
  }
  SetCurrentStep(1);
  while (!StepUsed(CurrentStep()) && CurrentStep() < kTaskRouteStepCount) SetCurrentStep(CurrentStep() + 1);
  if (!StepUsed(CurrentStep())) SetCurrentStep(1);
}

void TaskRoutePalette::UpdateButtons() {
  const bool idle = state_ == kTaskRouteIdle || state_ == kTaskRouteSingleStep;
  const bool rgb = window_->CurrentFrameIsRgb();
  for (const TaskRouteStep& step : kTaskRouteSteps) {
    // Only the global colour step shows that a grey frame leaves it nothing to do.
    const bool active = idle && !(step.buttonId == kTaskRouteSteps[6].buttonId && !rgb);
    window_->SetButtonImage(step.buttonId, active ? step.activeImage : step.inactiveImage);
  }
  window_->SetButtonImage(kTaskRouteStartButton, idle ? kStartIdleImage : kStartRunningImage);
  window_->SetButtonImage(kTaskRouteStopButton, idle ? kStopIdleImage : kStopRunningImage);
  if (idle) {
    pendingCommand_ = 0;
  } else {
    pendingCommand_ = kTaskRouteSequenceCommand;
    // Each call during a sequence starts the delay afresh.
    commandDue_ = window_->Now() + kTaskRouteSequenceDelayMs;
  }
}

void TaskRoutePalette::MarkCurrentStep() {
  if (open_) window_->MoveStepMarker(StepButtonId(CurrentStep()));
}

void TaskRoutePalette::RestoreFocus() {
  if (focusedStep_ == CurrentStep()) return;
  // Noted before the window is called, so a focus event that comes back through OnStepFocus finds
  // the step already focused and does not recurse.
  focusedStep_ = CurrentStep();
  if (!open_) return;
  window_->FocusButton(StepButtonId(CurrentStep()));
  ShowStepHint(true);
}

void TaskRoutePalette::ShowStepHint(bool recreate) {
  if (!open_) return;
  if (recreate) window_->RemoveHint();
  if (prefs_.showHints) window_->ShowHint(CurrentStep(), recreate);
}

void TaskRoutePalette::ExecuteStep() {
  const int current = CurrentStep();
  if (current < 1 || current > kTaskRouteStepCount || !StepUsed(current)) return;
  const TaskRouteStep& step = kTaskRouteSteps[current - 1];
  // The state is left as it was, so on a grey frame a waiting sequence passes over steps 7 and 8
  // and goes on after another delay.
  if (step.rgbOnly && !window_->CurrentFrameIsRgb()) return;
  // Held for the whole action, so focus events that arrive meanwhile cannot move the current step.
  busy_ = 1;
  RestoreFocus();
  // The final step ends the sequence before its action starts, so nothing is armed after it; any
  // other step stays in progress until PauseSequence or Stop.
  if (state_ == kTaskRouteSequenceWaiting) state_ = current == kFinalStep ? kTaskRouteIdle : kTaskRouteSequenceStep;
  RestoreFocus();
  RunStepAction(step);
  busy_ = 0;
}

void TaskRoutePalette::RunStepAction(const TaskRouteStep& step) {
  switch (step.action) {
    case TaskRouteAction::kPaletteCommand:
      // The flag covers just the sending of the step 6 command; the reset below runs after every
      // palette command.
      if (CurrentStep() == kGradationStep) SetGuidedStepRunning(true);
      window_->SendPaletteCommand(step.command, step.unzoomFirst);
      SetGuidedStepRunning(false);
      break;
    case TaskRouteAction::kFrameAlert:
      window_->ShowFrameAlert();
      // The sequence holds until Return in the main dialog pauses it.
      held_ = 1;
      // Repeats held_ outside the object; the two are set here and cleared in PauseSequence
      // together.
      gGuidedSequenceHeld = 1;
      window_->ActivateMainDialog();
      break;
    case TaskRouteAction::kOutputSize:
      // The result is known when the dialog returns, so this action ends its own step; the
      // sequence then waits for the delay and goes on.
      if (window_->RunOutputSize()) {
        PauseSequence();
        break;
      }
      // Abbruch ends a running sequence as Stop does: the final scan must not follow a cancel.
      if (state_ == kTaskRouteSequenceStep) OnPaletteCommand(kTaskRouteStopButton);
      else PauseSequence();
      break;
    case TaskRouteAction::kSharpeningFilter:
      window_->SelectSharpeningFilter();
      break;
  }
}

void TaskRoutePalette::RunSetupDialog() {
  // The dialog edits a copy, so a cancel leaves the preferences alone. If the current step was
  // switched off, OnPaletteCommand moves on to a used one afterwards.
  TaskRoutePrefs edited = prefs_;
  if (window_->RunSetup(edited)) {
    prefs_ = edited;
    window_->LayoutPalette(prefs_);
    ShowStepHint(true);
  }
  MarkCurrentStep();
}

void TaskRoutePalette::OnPaletteInit() {
  // No step has the number 0, so RestoreFocus below is sure to see a change.
  focusedStep_ = 0;
  shown_ = 0;
  window_->LayoutPalette(prefs_);
  UpdateButtons();
  AdvanceToNextUsedStep();
  RestoreFocus();
  MarkCurrentStep();
}

void TaskRoutePalette::OnPaletteCommand(int id) {
  switch (id) {
    case kTaskRouteOptionButton:
      RunSetupDialog();
      break;
    case 2:
    case 40007:
      ClosePalette();
      return;
    case kTaskRouteStartButton:
      savedHints_ = prefs_.showHints;
      prefs_.showHints = 0;
      ShowStepHint(true);
      state_ = kTaskRouteSequenceWaiting;
      UpdateButtons();
      window_->FocusButton(kTaskRouteStopButton);
      window_->SetDefaultButton(kTaskRouteStopButton);
      break;
    case kTaskRouteStopButton:
      // With nothing running, savedHints_ may be older than the present setting and must not
      // overwrite it.
      if (state_ == kTaskRouteIdle) break;
      state_ = kTaskRouteIdle;
      UpdateButtons();
      window_->FocusButton(kTaskRouteStartButton);
      window_->SetDefaultButton(kTaskRouteStartButton);
      prefs_.showHints = savedHints_;
      ShowStepHint(true);
      break;
    case kTaskRouteSequenceCommand:
      if (state_ == kTaskRouteIdle) state_ = kTaskRouteSingleStep;
      // The order matters: the step can move on only after ExecuteStep has cleared busy_, and
      // UpdateButtons comes last to act on the state the step left behind.
      ExecuteStep();
      GoToNextStep();
      MarkCurrentStep();
      UpdateButtons();
      break;
    default:
      return;
  }
  AdvanceToNextUsedStep();
  RestoreFocus();
}

void TaskRoutePalette::OnStepFocus(int buttonId) {
  const int step = StepFromControlId(buttonId);
  if (!StepUsed(step)) return;
  SetCurrentStep(step);
  MarkCurrentStep();
  lastFocusButton_ = buttonId;
  lastFocusTime_ = window_->Now();
  AdvanceToNextUsedStep();
  RestoreFocus();
}

void TaskRoutePalette::OnStepFocusLost(int buttonId) {
  if (StepUsed(StepFromControlId(buttonId))) window_->SetDefaultButton(kTaskRouteStartButton);
  AdvanceToNextUsedStep();
  RestoreFocus();
}

void TaskRoutePalette::OnStepClick(int buttonId) {
  const int step = StepFromControlId(buttonId);
  if (state_ == kTaskRouteIdle) {
    // The click that gave the button its focus only focuses it.
    const bool focusClick = lastFocusButton_ == buttonId && window_->Now() - lastFocusTime_ <= kTaskRouteFocusClickMs;
    // Focus at 1000 ms and a click at 1150 only focuses; a click at 1300 runs the step.
    if (!focusClick) {
      SetCurrentStep(step);
      // If the focus is still on another step, the click runs nothing and RestoreFocus at the end
      // brings the focus here.
      if (focusedStep_ == step) {
        state_ = kTaskRouteSingleStep;
        ExecuteStep();
        GoToNextStep();
        MarkCurrentStep();
      }
    }
    // Forgotten after one click, so a quick second click runs the step.
    lastFocusButton_ = 0;
  } else if (state_ == kTaskRouteSequenceStep || state_ == kTaskRouteSingleStep) {
    PauseSequence();
  } else {
    window_->Beep();
  }
  AdvanceToNextUsedStep();
  RestoreFocus();
}

void TaskRoutePalette::OnTimer() {
  // UpdateButtons arms a command during a running step too, so the waiting state is what holds it
  // back. The signed difference survives the wrap of the 32-bit clock: armed at 4294967040, the
  // command is due at 2744, and the difference starts at -3000.
  if (state_ == kTaskRouteSequenceWaiting && pendingCommand_ != 0 &&
      static_cast<int32_t>(window_->Now() - commandDue_) >= 0) {
    OnPaletteCommand(pendingCommand_);
    return;
  }
  AdvanceToNextUsedStep();
  RestoreFocus();
}

void TaskRoutePalette::OnActivate(bool active) {
  if (!open_) return;
  if (active) {
    // Called directly, because RestoreFocus does nothing when the step has not changed.
    window_->FocusButton(StepButtonId(CurrentStep()));
    ShowStepHint(false);
  } else {
    window_->RemoveHint();
  }
}
