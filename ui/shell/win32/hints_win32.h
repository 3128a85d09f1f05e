// The hint line, the tooltips and the owner-drawn combo items that every
// window of the data source shares.
#pragma once

#include <windows.h>

#include <cstdint>

// The item-data flag of a greyed combo entry: shown, not selectable.
constexpr int32_t kComboItemGreyed = 0x10000;

// The main window's hint line for the control under the pointer in the page
// (or the dialog), on the tool windows' 250 ms timers.
void UpdateHintLine(HWND dialog, int dialogId, HWND page);
// The tooltips of the dialog's controls from the hint table of dialogId, and their removal.
void AddDialogTooltips(int dialogId, HWND dialog);
void RemoveDialogTooltips(int dialogId, HWND dialog);
// Answers a tooltip request (TTN_NEEDTEXTA); false when the notification is none.
bool OnTooltipNeedText(int dialogId, HWND dialog, const NMHDR* header);
// Draws an item of an owner-drawn combo from WM_DRAWITEM.
void DrawOwnerDrawComboItem(const DRAWITEMSTRUCT* item);
