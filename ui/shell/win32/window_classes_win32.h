// The window classes every window of the data source uses, and the tool
// windows that behave as one application window: one caption look, enabled
// and disabled together, and disabled once for a stack of modal dialogs.
#pragma once

#include <windows.h>

#include "ui/shell/tool_windows.h"

constexpr char kMainDialogClass[] = "QBDialog";

// Registers "QBDialog" (the main dialog) and "QBFloatingDialog" (the floating
// tool windows), each a copy of the system dialog class; the result of the second.
BOOL RegisterDialogClasses();
// The window the densitometer panel floats in: the panel's parent while it
// is not the palette's; null while the panel is docked or absent.
HWND FloatingDensitometerWindow();
// The tool windows in the list's order; closed ones are 0. The count listed.
int ListToolWindows(HWND (&list)[kToolWindowCapacity]);
// The non-zero tool windows, the main dialog last when asked for.
int CollectToolWindows(HWND* out, int capacity, bool withMain);

// The negative tool's private message: show the frame's film settings again.
constexpr UINT kRefreshNegativeToolMessage = WM_APP + 0x163;
// The main window composes its caption again (the job editor's part changed).
constexpr UINT kRefreshMainCaptionMessage = WM_APP + 0x165;
// Tools below the negative tool ask it to refresh after a change; nothing is
// sent while the tool-window list holds no negative tool window.
void RefreshNegativeToolWindow();
// Paints every open tool window now (UpdateWindow).
void UpdateToolWindows();
