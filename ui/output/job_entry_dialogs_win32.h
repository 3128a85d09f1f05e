// The job manager's modal companions: "Scanparameter kopieren" (356), the
// missing image file of an entry (431) and "Multi Job" (1558), each owned by
// the job manager with the tool windows disabled around it.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kCopyScanParametersDialog = 356;
constexpr int kLocateFileDialog = 431;
constexpr int kMultiJobDialog = 1558;

// Copies the chosen groups of the edited frame into the other selected
// entries; 1 after OK, 0 after "Abbruch".
INT_PTR RunCopyScanParametersDialog();

// Asks what to do about the missing file: the id of the button that ended
// the dialog (1009, 1443, 1450, 1441 or 1018); newPath (260 bytes) receives
// the path found with "Suchen...", empty when none was.
int32_t RunLocateFileDialog(const char* missingPath, char* newPath);

// The text shortened with a path ellipsis to the control's width in its font.
void SetPathTextEllipsis(HWND control, const char* path);

// A Multi Job run is in progress; cleared by "Anhalten" or a stopped job.
extern uint8_t gMultiJobRunning;
void RunMultiJobDialog();
// The selected jobs checked together, then run one after the other.
void RunMultiJob();
void UpdateMultiJobButtons();
