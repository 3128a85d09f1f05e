/*
 * Keeps the shared job state in plain globals and answers questions about it. The button, menu and
 * format row rules read only their arguments, so a caller has to gather current values first.
 * RevalidateJobEntries instead goes through the open job itself and reports each row to the window
 * hooks.
 */
#include "output/job_manager.h"

#include <cstdio>

#include "output/job_hooks.h"
#include "state/data_source_state.h"

JobList* gJobList = nullptr;
uint8_t gEditingJobEntry = 0;
int16_t gEditedJobEntry = 0;
int16_t gPendingEditEntry = 0;
uint8_t gJobRunActive = 0;
NameNode* gJobFileNames = nullptr;
uint16_t gNextJobNumber = 1;

bool IsEditingJobEntry() { return gEditingJobEntry != 0; }
bool IsJobRunActive() { return gJobRunActive != 0; }

bool JobListHasFrameName(const char* name) { return gJobList && gJobList->ContainsFrameName(name); }

bool IsJobButtonAvailable(int control, const JobButtonInputs& in) {
  if (in.runActive || !in.hasJob) return false;
  if (in.editing) {
    // Editing stays available here whatever the selection, while copying needs a second row: one
    // selected row answers false, two answer true.
    if (control == kJobEditButton) return true;
    return control == kJobCopyParametersButton && in.selectedRows > 1;
  }
  switch (control) {
    case kJobAddFrameButton:
    case kJobAddAllFramesButton: return true;
    case kJobAddOverviewButton: return in.overviewOffered;
    case kJobDeleteButton: return in.selectedRows > 0;
    case kJobEditButton: return in.selectedRows == 1;
    default: return false;
  }
}

bool IsJobMenuItemEnabled(int position, bool editing, bool hasJob) {
  switch (position) {
    case 0:
    case 1:
    case 7: return !editing;
    case 3:
    case 4:
    case 5: return !editing && hasJob;
    case 9: return true;
    default: return false;
  }
}

FormatRowAction FormatRowActionOf(int row, uint32_t itemData) {
  // Tested before the row number, so a marked format row does nothing. kFormatRowSeparator
  // (0x90000) contains this bit too.
  if (itemData & kFormatRowNoChoice) return FormatRowAction::kNone;
  if (row >= 0 && row < kFormatSeparatorRow) return FormatRowAction::kSetFormat;
  if (row == kDcsOptionsRow) return FormatRowAction::kDcsOptions;
  if (row == kJpegOptionsRow) return FormatRowAction::kJpegOptions;
  return FormatRowAction::kNone;
}

void CutBeforeFileTypePattern(char* text) {
  for (char* c = text; *c; ++c)
    if (c[0] == ' ' && c[1] == '(') {
      *c = 0;
      return;
    }
}

void JobTitle(const JobList& list, char* title, uint32_t size) {
  char name[kJobNameSize];
  list.GetName(name);
  // When the buffer is too small snprintf cuts from the end, so the star is lost before the name.
  std::snprintf(title, size, list.IsModified() ? "%s *" : "%s", name);
}

void RevalidateJobEntries() {
  // Leaving before the hold is set keeps hold and release paired.
  if (!gJobManagerWindow || !gJobList) return;
  JobWindow().holdJobThumbnails(true);
  for (int16_t i = 1; i <= gJobList->Count(); ++i) {
    gJobList->ApplyDeviceLimitsTo(i);
    JobWindow().redrawJobRow(i, 0);
  }
  JobWindow().holdJobThumbnails(false);
}
