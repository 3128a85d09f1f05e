// The layout of the main dialog's side panel by the control table, and of the
// densitometer's readout area.
#pragma once

#include <windows.h>

#include "ui/shell/panel_table.h"

// Builds the table once from the panel's tool controls (1170-1226), hides
// those whose device feature is absent and moves and shows the rest.
void LayoutFramePanelControls(HWND panel);
// Hides one entry of the table (its window moved with every entry that closes up).
void HidePanelTableEntry(HWND panel, PanelTable* table, int32_t id);
// The densitometer panel's rows and labels for its colour model.
void LayoutReadoutArea(HWND panel);
