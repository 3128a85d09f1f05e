// The thumbnail overview: a modal, resizable dialog with a scrolling grid of
// cells whose thumbnails a worker thread renders, visible page first. It knows
// nothing of files; its client's parameter block supplies the cells.
#pragma once

#include <windows.h>

#include <cstdint>

#include "session/overview_window.h"

constexpr int kOverviewDialog = 1567;
constexpr char kOverviewClass[] = "QBOverview";

// Runs the dialog on the owner: 1 after OK in choose mode, 0 otherwise. Writes
// the other-folder flag always and, for 1, the current cell and a new list of
// the selected cells (cell order, FreeBlock; null when none).
int OverviewWindow(HWND owner, const OverviewParams& params, uint16_t* currentCell, uint16_t* selectedCount,
                   uint16_t** selected, uint8_t* otherFolder);
bool IsOverviewAddMode();

// Opens the overview for the session's chooser and lets its add mode reach the job manager.
void InstallOverviewWindow();
