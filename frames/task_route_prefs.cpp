/*
 * Holds the table of guided steps and loads, checks and saves the preferences that say which of
 * them are used. Loading starts from the defaults, lays a stored record of the right size over
 * them and then repairs single fields, so callers can index the table by the current step. The
 * lookups turn step numbers into control ids and back, with 0 for no match.
 */
#include "frames/task_route_prefs.h"

#include <algorithm>

#include "state/data_source_state.h"

namespace {

constexpr int kFewestUsedSteps = 2;

constexpr int kPrescanCommand = 1012;
constexpr int kScanCommand = 1017;

}  // namespace

// The order is part of the stored format, as the used flags and the current step refer to rows by
// position. The palette also counts on steps 6, 7, 9 and 11 standing where they are, so a row
// cannot be moved or inserted alone.
const TaskRouteStep kTaskRouteSteps[kTaskRouteStepCount] = {
    {1290, 1298, 1806, 1070, 1071, TaskRouteAction::kPaletteCommand, kPrescanCommand, false, true},
    {1311, 1299, 1807, 1033, 1034, TaskRouteAction::kFrameAlert, 0, false, false},
    {1309, 1300, 1808, 238, 1032, TaskRouteAction::kPaletteCommand, 1060, false, true},
    {1310, 1301, 1809, 243, 1030, TaskRouteAction::kPaletteCommand, 1065, false, false},
    {1312, 1303, 1810, 242, 1029, TaskRouteAction::kPaletteCommand, 1064, false, false},
    {1313, 1304, 1811, 241, 1028, TaskRouteAction::kPaletteCommand, 1063, false, false},
    {1314, 1305, 1812, 239, 1026, TaskRouteAction::kPaletteCommand, 1061, true, false},
    {1315, 1306, 1813, 240, 1027, TaskRouteAction::kPaletteCommand, 1062, true, false},
    {1318, 1319, 1815, 1074, 1075, TaskRouteAction::kOutputSize, 0, false, false},
    {1316, 1317, 1814, 1076, 1077, TaskRouteAction::kSharpeningFilter, 0, false, false},
    {1297, 1302, 1816, 1072, 1073, TaskRouteAction::kPaletteCommand, kScanCommand, false, false},
};

TaskRoutePrefs DefaultTaskRoutePrefs() {
  // Steps 1, 2, 4, 6, 9 and 11 are used, the palette opens at start and hints are shown.
  return TaskRoutePrefs{1, 1, 1, 0, {1, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1}, 1, {0, 0}};
}

TaskRoutePrefs LoadTaskRoutePrefs() {
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  uint32_t size = 0;
  // The size is compared first, since the record is read straight over the structure.
  if (RecordStoreCount(gAppStore, kTaskRoutePrefsRecordType) > 0 &&
      RecordStoreSize(gAppStore, kTaskRoutePrefsRecordType, kTaskRoutePrefsRecordId, &size) &&
      size == sizeof prefs) {
    RecordStoreRead(gAppStore, kTaskRoutePrefsRecordType, kTaskRoutePrefsRecordId, &prefs, sizeof prefs);
  }
  // Field by field: what lies outside its range takes the default.
  const TaskRoutePrefs defaults = DefaultTaskRoutePrefs();
  if (prefs.currentStep < 1 || prefs.currentStep > kTaskRouteStepCount) prefs.currentStep = 1;
  if (prefs.openAtStart > 1) prefs.openAtStart = defaults.openAtStart;
  if (prefs.showHints > 1) prefs.showHints = defaults.showHints;
  for (int i = 0; i < kTaskRouteStepCount; ++i)
    if (prefs.used[i] > 1) prefs.used[i] = defaults.used[i];
  // The palette always offers two steps at least, as the setup dialog keeps it.
  if (CountUsedSteps(prefs) < kFewestUsedSteps) std::copy(defaults.used, defaults.used + kTaskRouteStepCount, prefs.used);
  return prefs;
}

void SaveTaskRoutePrefs(const TaskRoutePrefs& prefs) {
  // Removes all records of the type, each time the first, as the rest move up. A failed deletion
  // ends the save, which avoids an endless loop and a second record beside the old one.
  while (RecordStoreCount(gAppStore, kTaskRoutePrefsRecordType) > 0)
    if (!RecordStoreDeleteIndexed(gAppStore, kTaskRoutePrefsRecordType, 1)) return;
  RecordStoreAdd(gAppStore, kTaskRoutePrefsRecordType, kTaskRoutePrefsRecordId, &prefs, sizeof prefs,
                 kTaskRoutePrefsRecordName);
}

namespace {

const TaskRouteStep* StepEntry(int step) {
  return step >= 1 && step <= kTaskRouteStepCount ? &kTaskRouteSteps[step - 1] : nullptr;
}

}  // namespace

int StepButtonId(int step) { return StepEntry(step) ? StepEntry(step)->buttonId : 0; }
int StepCheckBoxId(int step) { return StepEntry(step) ? StepEntry(step)->checkBoxId : 0; }
int StepTextId(int step) { return StepEntry(step) ? StepEntry(step)->textId : 0; }
int StepExtraId(int) { return 0; }

int StepFromControlId(int id) {
  for (int step = 1; step <= kTaskRouteStepCount; ++step) {
    const TaskRouteStep& entry = kTaskRouteSteps[step - 1];
    // Button and check box ids share one search, so no id may occur twice across both columns.
    // Hint text ids are not searched: 1806 gives 0.
    if (entry.buttonId == id || entry.checkBoxId == id) return step;
  }
  return 0;
}

int CountUsedSteps(const TaskRoutePrefs& prefs) {
  int count = 0;
  // Counts nonzero flags instead of adding their values, so a flag of 5 would still be one step.
  for (uint8_t used : prefs.used) count += used != 0;
  return count;
}

bool SetStepUsed(TaskRoutePrefs& prefs, int step, bool used) {
  if (step < 1 || step > kTaskRouteStepCount) return false;
  uint8_t& flag = prefs.used[step - 1];
  // With only steps 1 and 11 used, switching off 11 is refused, while switching off step 3, which
  // is off already, succeeds and changes nothing.
  if (!used && flag && CountUsedSteps(prefs) <= kFewestUsedSteps) return false;
  flag = used ? 1 : 0;
  return true;
}
