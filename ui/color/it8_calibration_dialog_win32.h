// The modal IT8 calibration dialog 336: the current frame drawn round the
// target's patch field on the preview, "Start" runs the grey and the colour
// pass with a fresh prescan before each, the switch turns the calibration on
// or off, "Löschen" returns to the identity, "Export ICC" writes the
// calibration as an ICC profile, and OK keeps a changed calibration by saving
// it as a new profile.
#pragma once

#include <windows.h>

// Opens the dialog over the main window; nothing while another tool dialog runs.
void RunIt8CalibrationDialog();

// The dialog procedure and its parts.
INT_PTR CALLBACK It8DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void InitIt8Dialog(HWND dialog);
void OnIt8DialogCommand(HWND dialog, int command);
void OnIt8DialogTimer(HWND dialog, UINT_PTR timer);
void UpdateIt8DialogControls(HWND dialog);
// One calibration run ("Start"), steps as the status line reports them.
void RunIt8Calibration(HWND dialog);
