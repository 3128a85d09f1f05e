// The guided-workflow palette: eleven steps from the prescan to the final
// scan, run one at a time or as a sequence. The object holds the states and
// the step table's rules; its window is reached through TaskRouteWindow, which
// the palette window implements and tests replace.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "frames/task_route_prefs.h"

constexpr int kTaskRouteStartButton = 1320;
constexpr int kTaskRouteStopButton = 1321;
constexpr int kTaskRouteOptionButton = 1293;
constexpr int kTaskRouteSequenceCommand = 10000;
constexpr uint32_t kTaskRouteSequenceDelayMs = 3000;
constexpr uint32_t kTaskRouteFocusClickMs = 200;
// Run-button images: Start idle and running, Stop running and idle.
constexpr int kStartIdleImage = 376;
constexpr int kStartRunningImage = 378;
constexpr int kStopRunningImage = 377;
constexpr int kStopIdleImage = 379;

enum TaskRouteState : int32_t {
  kTaskRouteIdle = 1,
  kTaskRouteSequenceWaiting = 2,
  kTaskRouteSequenceStep = 3,
  kTaskRouteSingleStep = 4,
};

// What the object asks of its window and of the windows around it.
class TaskRouteWindow {
 public:
  virtual ~TaskRouteWindow() = default;
  // Creates the palette window over parent; false when that failed.
  virtual bool Create(void* parent) = 0;
  virtual void Destroy() = 0;
  virtual void* Handle() const = 0;
  virtual void SetButtonImage(int buttonId, int imageId) = 0;
  virtual void FocusButton(int buttonId) = 0;
  // The button that Return presses in the palette.
  virtual void SetDefaultButton(int buttonId) = 0;
  virtual void BringToFront() = 0;
  virtual void MoveStepMarker(int buttonId) = 0;
  virtual void LayoutPalette(const TaskRoutePrefs& prefs) = 0;
  virtual void ShowHint(int step, bool recreate) = 0;
  virtual void RemoveHint() = 0;
  virtual void Beep() = 0;
  virtual uint32_t Now() = 0;
  virtual bool CurrentFrameIsRgb() = 0;
  // The step actions: a tool command of the floating palette (laid out
  // unzoomed first when asked), the frame alert with the main dialog
  // activated, the output size dialog (false when it ended with Abbruch) and
  // the frame page's sharpening filter.
  virtual void SendPaletteCommand(int command, bool unzoomFirst) = 0;
  virtual void ShowFrameAlert() = 0;
  virtual bool RunOutputSize() = 0;
  virtual void SelectSharpeningFilter() = 0;
  // The setup dialog; true when it ended with OK.
  virtual bool RunSetup(TaskRoutePrefs& prefs) = 0;
  virtual void ActivateMainDialog() = 0;
  // Moves another window beside the palette, level with the step-9 button.
  virtual void PlaceBesidePalette(void* other) = 0;
};

// Where a window of the given width goes beside the palette (screen
// coordinates): to its right, or to its left when it would pass the work
// area's right edge, or when a step hint lies to the right and the left has room.
WinPoint PlaceBesidePalette(const WinRect& palette, int32_t stepNineTop, int32_t width, const WinRect& workArea,
                            bool hintOnRight);

class TaskRoutePalette {
 public:
  explicit TaskRoutePalette(TaskRouteWindow* window);
  virtual ~TaskRoutePalette() = default;

  virtual bool IsSequenceRunning() const;
  virtual bool IsSequenceHeld() const;
  virtual void PauseSequence();
  virtual void StopSequence();
  virtual bool IsPaletteShown() const { return shown_ != 0; }
  virtual void* GetPaletteWindow() const { return open_ ? window_->Handle() : nullptr; }
  virtual bool HitTestRunButtons(int runButtonUnderPoint) const;
  virtual void TogglePalette(void* parent);
  virtual void OpenPalette(void* parent);
  virtual void ClosePalette();
  virtual void StorePreferences() { SavePreferences(); }
  virtual void PlacePaletteWindow(void* other);
  virtual void LoadPreferences() { prefs_ = LoadTaskRoutePrefs(); }
  virtual void SavePreferences() { SaveTaskRoutePrefs(prefs_); }
  virtual int StepButtonBitmap(int buttonId, bool active) const;
  virtual void SetCurrentStep(int step);
  virtual void GoToNextStep();
  virtual void AdvanceToNextUsedStep();
  virtual void UpdateButtons();
  virtual void MarkCurrentStep();
  virtual void RestoreFocus();
  virtual void ShowStepHint(bool recreate);
  virtual void ExecuteStep();
  virtual bool HitTestButton(int buttonId) const;
  virtual void RunSetupDialog();
  virtual int CountUsedSteps() const { return ::CountUsedSteps(prefs_); }

  // The window's events.
  void OnPaletteInit();
  void OnPaletteCommand(int id);
  void OnStepFocus(int buttonId);
  void OnStepFocusLost(int buttonId);
  void OnStepClick(int buttonId);
  void OnTimer();
  void OnActivate(bool active);

  void InitTaskRoutePalette();
  void DestroyTaskRoutePalette();

  int State() const { return state_; }
  int CurrentStep() const { return static_cast<int>(prefs_.currentStep); }
  bool Busy() const { return busy_ != 0; }
  bool Held() const { return held_ != 0; }
  bool SequenceCommandPending() const { return pendingCommand_ != 0; }
  const TaskRoutePrefs& Prefs() const { return prefs_; }

 private:
  bool StepUsed(int step) const { return step >= 1 && step <= kTaskRouteStepCount && prefs_.used[step - 1]; }
  void RunStepAction(const TaskRouteStep& step);

  TaskRouteWindow* window_;
  int32_t focusedStep_ = 0;
  void* parent_ = nullptr;
  bool open_ = false;
  uint8_t shown_ = 0;
  uint8_t busy_ = 0;
  int32_t state_ = kTaskRouteIdle;
  TaskRoutePrefs prefs_ = DefaultTaskRoutePrefs();
  uint8_t savedHints_ = 0;
  uint8_t held_ = 0;
  int pendingCommand_ = 0;
  uint32_t commandDue_ = 0;
  int lastFocusButton_ = 0;
  uint32_t lastFocusTime_ = 0;
};

// A new object over its window, not yet initialised.
TaskRoutePalette* ConstructTaskRoutePalette(TaskRouteWindow* window);

// The object while the main dialog exists, else null.
extern TaskRoutePalette* gTaskRoutePalette;
