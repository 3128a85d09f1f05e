// The Gradation dialog (template 1565, "Gradation"): the tone curve of the
// current frame shaped by its seven points, typed or dragged, and by five
// expert values with a slider and an edit each. Every change goes into the
// frame at once; Cancel puts the frame back as it was at opening.
#pragma once

#include <windows.h>

#include "records/tone_block.h"

constexpr int kGradationDialog = 1565;
constexpr int kGradationHintDialog = 181;
constexpr int kGradationPositionSlot = 2;
constexpr int kGradationGraph = 1107;
constexpr UINT_PTR kGradationApplyTimer = 5003;
constexpr UINT_PTR kGradationResetLabelTimer = 5005;

// The working copy as it stood before the edit now being made.
extern ToneBlock gGradationBefore;

// Runs the dialog modally over the owner; nothing while another tool dialog
// runs or no frame is current.
void RunGradationDialog(HWND owner);
INT_PTR CALLBACK GradationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GradationMsgFilterHook(int code, WPARAM wParam, LPARAM lParam);

// Draws the dialog's graph (control 1107) into its bitmap; with noRefresh 0
// and the live preview on, the preview is rendered again. Nothing while the
// dialog is closed.
void PaintGradationGraph(bool noRefresh);
// The dialog's window while it runs, else null.
HWND GradationDialogWindow();

// The point values shown again, with readout the densitometer's too when it shows.
void ShowGradationPointValues(HWND dialog, bool readout);
// The frame now stands as rendered into the preview.
void TakeGradationAppliedCopy();
// After a preset or a curve file replaced the frame's blocks: the working
// copy loaded again, the graph painted, the values shown.
void ShowReplacedGradation(HWND dialog);

void OnGradationInit(HWND dialog);
void SelectGradationChannel(HWND dialog, int channel);
void ResetGradation(HWND dialog);
void ToggleShiftMode(HWND dialog);
void UndoGradationChange(HWND dialog);
// A due correction of a typed value: the edits rewritten, the one typed in
// selected, with a beep.
void FlushEditCorrection(HWND dialog);
