// The job manager's state and rules, without its window: the open job, the
// edit and run flags, which icon buttons and menu items are available, and
// what a row of the output format list does.
#pragma once

#include <cstdint>

#include "foundation/name_list.h"
#include "output/job_list.h"

// The open job, null when none is open.
extern JobList* gJobList;
// An entry is being edited; its 1-based index and that of the row marked as
// edited, which a click on another row moves ahead of the switch (0: none).
extern uint8_t gEditingJobEntry;
extern int16_t gEditedJobEntry;
extern int16_t gPendingEditEntry;
// A run is in progress.
extern uint8_t gJobRunActive;
// The job names found in the jobs folder, in the order prepended; menu ids are 1-based positions.
extern NameNode* gJobFileNames;
// The running number of new job names.
extern uint16_t gNextJobNumber;

// The "Job" menu: its two submenus of job names and their command ids
// (base + the name's position; the delete menu's base itself is "Alle Jobs").
constexpr int kOpenSubmenuPosition = 1, kDeleteSubmenuPosition = 7;
constexpr int kOpenJobBase = 10000, kDeleteJobBase = 11000;
enum : uint32_t {
  kNewJobNameString = 1601,    // "Unbenannt-"
  kSaveJobPromptString = 1618,  // "Job speichern unter:"
};

// True while a job entry's frame is loaded into the main window for editing.
bool IsEditingJobEntry();
bool IsJobRunActive();
// False without a job; else whether an entry's frame is so named (case-insensitively).
bool JobListHasFrameName(const char* name);

// The icon buttons and the commands of the job manager.
enum : int {
  kJobAddFrameButton = 1007,
  kJobAddAllFramesButton = 1004,
  kJobAddOverviewButton = 1005,
  kJobDeleteButton = 1008,
  kJobEditButton = 1252,
  kJobCopyParametersButton = 1281,
};
constexpr int kJobIconButtons[] = {kJobAddFrameButton,  kJobAddAllFramesButton, kJobAddOverviewButton,
                                   kJobDeleteButton,    kJobEditButton,         kJobCopyParametersButton};

struct JobButtonInputs {
  bool runActive;
  bool hasJob;
  bool editing;
  int selectedRows;
  bool overviewOffered;  // the current device offers the image overview
};
bool IsJobButtonAvailable(int control, const JobButtonInputs& inputs);

// The "Job" menu's positions: whether the item is enabled (separators answer false).
bool IsJobMenuItemEnabled(int position, bool editing, bool hasJob);

// The output format list: four formats (their codes are the rows), an empty
// separator row and the two option dialogs.
enum : uint32_t { kFormatRowNoChoice = 0x10000, kFormatRowSeparator = 0x90000 };
enum class FormatRowAction { kSetFormat, kDcsOptions, kJpegOptions, kNone };
constexpr int kFormatSeparatorRow = 4, kDcsOptionsRow = 5, kJpegOptionsRow = 6;
FormatRowAction FormatRowActionOf(int row, uint32_t itemData);
// A file type's text cut before its " (" ("TIFF (*.tif)" gives "TIFF").
void CutBeforeFileTypePattern(char* text);

// The group box title: the job's name, with " *" while the job is modified.
void JobTitle(const JobList& list, char* title, uint32_t size);

// Each entry re-checks its resolution and scale against the current device
// limits and re-renders its thumbnail; its row is redrawn. Only while the
// job manager's window is open and a job exists.
void RevalidateJobEntries();
