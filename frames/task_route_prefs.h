// The guided workflow's preferences record and its table of eleven steps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/record_store.h"

constexpr int kTaskRouteStepCount = 11;

// Stored as it stands in the application store.
struct TaskRoutePrefs {
  uint32_t version;
  uint32_t currentStep;  // 1-11
  uint8_t openAtStart;
  uint8_t unused;
  uint8_t used[kTaskRouteStepCount];  // per step 1-11
  uint8_t showHints;
  uint8_t reserved[2];
};
static_assert(sizeof(TaskRoutePrefs) == 24, "the record holds 24 bytes");
static_assert(offsetof(TaskRoutePrefs, currentStep) == 4, "current step at 4");
static_assert(offsetof(TaskRoutePrefs, openAtStart) == 8, "open at start at 8");
static_assert(offsetof(TaskRoutePrefs, used) == 10, "used flags at 10");
static_assert(offsetof(TaskRoutePrefs, showHints) == 21, "hints at 21");

constexpr RecordType kTaskRoutePrefsRecordType = TagFromString("sPlt");
constexpr int32_t kTaskRoutePrefsRecordId = 128;
constexpr char kTaskRoutePrefsRecordName[] = "TaskRoute_Preferences";

TaskRoutePrefs DefaultTaskRoutePrefs();
// Defaults, then the stored record when it holds exactly 24 bytes; a stored
// step outside 1-11 would index past the step table, so it reads as step 1.
// A flag other than 0 or 1 takes its default, and fewer than two used steps
// the default steps.
TaskRoutePrefs LoadTaskRoutePrefs();
void SaveTaskRoutePrefs(const TaskRoutePrefs& prefs);

// What the palette does for a step.
enum class TaskRouteAction { kPaletteCommand, kFrameAlert, kOutputSize, kSharpeningFilter };

struct TaskRouteStep {
  int buttonId;
  int checkBoxId;   // in the setup dialog
  int textId;       // step hint
  int activeImage;
  int inactiveImage;
  TaskRouteAction action;
  int command;      // sent to the floating palette, or 0
  bool rgbOnly;
  bool unzoomFirst;
};

// Step n (1-11) at index n - 1.
extern const TaskRouteStep kTaskRouteSteps[kTaskRouteStepCount];

// A step's controls and hint text by step 1-11; 0 for any other step.
int StepButtonId(int step);
int StepCheckBoxId(int step);
int StepTextId(int step);
// No step has a further control.
int StepExtraId(int step);
// Step 1-11 of a step button or setup check box, 0 for any other id.
int StepFromControlId(int id);
int CountUsedSteps(const TaskRoutePrefs& prefs);
// Sets a step's used flag; false, with nothing changed, when fewer than two
// steps would remain used.
bool SetStepUsed(TaskRoutePrefs& prefs, int step, bool used);
