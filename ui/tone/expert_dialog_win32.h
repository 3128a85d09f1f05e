// The expert dialog (template 175): every numeric tone setting of the current
// frame's four tone blocks as a grid of edits under a graph of the curves, in
// mode 1 "Experten Dialog"; mode 2 "Mitten-Pipette" keeps only the two rows
// of the mid-tone measuring point. Typed values go into the frame at once;
// impossible ones are limited and the field is rewritten with a beep two
// seconds after the last keystroke; the preview follows within a second.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr uint16_t kExpertDialogTemplate = 175;
constexpr UINT_PTR kExpertCorrectionTimer = 5002;
constexpr UINT kExpertCorrectionTimerMs = 1000;
constexpr int16_t kNoExpertCorrection = -32000;

// Runs the dialog modally over the parent in mode 1 (expert) or 2 (mid
// pipette); nothing while another tool dialog runs. The frame holds the outcome.
void RunExpertDialog(HWND parent, int mode);
INT_PTR CALLBACK ExpertDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Writes every field of the grid from the current frame; unforced, a field
// whose text is no number keeps it and waits for its correction.
void FillExpertValues(HWND dialog, bool force);
// The two mid-pipette rows of one column.
void FillMidPipetteValues(HWND dialog, int column, bool force);
// Reads every field of the grid into the current frame (EN_CHANGE of id).
void ApplyExpertValues(HWND dialog, int id);
// Arms the correction of the field (due 2000 ms from now), or disarms it when
// it is the pending one (kNoExpertCorrection disarms any).
void ArmExpertCorrection(bool arm, int16_t id);
// The preview brought up to date; a pending field rewritten with all others,
// selected, with a beep.
void FlushExpertCorrection(HWND dialog);
// end false: the dialog's own writes begin (EN_CHANGE ignored); end true: they end.
void SuppressExpertNotifications(bool end);
