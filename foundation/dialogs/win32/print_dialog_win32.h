// The printer for a print job, asked through the prompt seam.
#pragma once

#include <windows.h>

// The print dialog owned by owner, with the selection option preset when
// selectionOffered. Returns the chosen printer's device context (the caller
// deletes it), or null when the dialog was cancelled or the printer cannot be
// opened; selectionChosen tells whether the selection option was chosen.
HDC AskPrinter(HWND owner, bool selectionOffered, bool* selectionChosen);
