// The hint line and the tooltips that every window of the data source
// shares, both from the dialogs' hint tables (ui/shell/control_hints.h).
#pragma once

#include <windows.h>

#include <cstdint>

// A hint's text: up to 256 characters.
constexpr int kHintTextSize = 257;

// The hint of the control in the dialog, its variant chosen by the session's
// state; empty when there is none.
void ComposeControlHint(int dialogId, HWND dialog, int32_t control, char (&text)[kHintTextSize]);
// The colour of the hint the hint line shows, for its WM_CTLCOLORSTATIC.
COLORREF HintLineColour();

// The main window's hint line 1214 for the control under the pointer in the
// page (or the dialog), while the dialog is active; the tool windows call it
// on their 250 ms timers.
void UpdateHintLine(HWND dialog, int dialogId, HWND page);
// The id of the first visible child (at any depth) whose rectangle holds the
// screen point and whose id is neither skipped id; 0 when none.
int FindChildUnderPoint(HWND window, int x, int y, int skipped1, int skipped2);

// The one tooltip window of the data source, made when the common controls
// are 4.70 or newer; without it every tooltip operation does nothing.
void CreateTooltipWindow();
void DestroyTooltipWindow();
// The tooltips of the dialog's controls from the hint table of dialogId, and their removal.
void AddDialogTooltips(int dialogId, HWND dialog);
void RemoveDialogTooltips(int dialogId, HWND dialog);
// A tooltip over the control's rectangle (for controls that draw parts of
// themselves elsewhere), with the text of its row; and its removal.
void AddControlTooltip(int dialogId, HWND dialog, int control);
void RemoveControlTooltip(HWND dialog, int control);
// Answers a tooltip's request for its text (TTN_NEEDTEXTA); false for any other notification.
bool OnTooltipNeedText(int dialogId, HWND dialog, const NMHDR* header);
