// The job manager: a floating tool window beside the main window that holds
// the open job's entries, stores and opens jobs in the jobs folder and runs
// them. Its state and rules are in output/job_manager.h.
#pragma once

#include <cstdint>

struct FrameRecord;

constexpr int kJobManagerDialog = 1541;

// Creates the window owned by the main window when it is not open.
void OpenJobManager();
// Stops a run and the thumbnail thread and destroys the window; the job stays.
void CloseJobManager();
// Closes the window and deletes the job and the job-name list.
void ShutdownJobManager();
bool IsJobManagerOpen();
// Whether to go on: a modified job is offered for saving (the window opened for it).
bool OfferJobSave();

// The overview's additions: an entry for the image at the path (a new job made
// when none is open), then the last row scrolled into view.
void AddOverviewFileJob(FrameRecord* frame, uint8_t autoBeforeRun, const char* imagePath, void* thumbnail);
void EndOverviewJobAdds();
// An entry of the current source's kind for the frame, and its row.
void AddFrameAsJob(FrameRecord* frame);

// The commands that replace, store or delete jobs.
bool NewJob();
void CloseJob(bool ask);
void SaveJob(bool saveAs);
// True to go on: no job, not modified, stored, or the user declined to save.
bool SaveJobIfModified();
// Menu ids 10000 + n and 11000 + n (11000: every job).
void OpenJobFile(int menuId);
void DeleteJobFiles(int menuId);
// The job names of the current device's vendor found in the jobs folder, into both submenus.
void ListJobFiles();

// The icon buttons' images by availability; the controls for a job, a run or edit mode.
void UpdateJobButtonImages();
void EnableJobControls(bool enable, bool withMenu);
void UpdateJobMenu();

void DeleteSelectedJobEntries();
void PasteJobEntries();

// The run of the selected rows (every row when none is selected); the three
// answers of the questions before the run, each may be null.
bool PrepareJobRun(uint8_t* exists, uint8_t* sourceOverwrite, uint8_t* formatProblem);
void StartJobRun();

void StartJobThumbnailThread();
void StopJobThumbnailThread();
// Lets the windows below the job manager stop its thumbnail thread while
// they change the entries (RevalidateJobEntries).
void InstallJobThumbnailHold();
