// The rows the sharpening dialog shows for a filter kind and the expert flag.
#pragma once

#include <windows.h>

#include <cstdint>

// Records the template places of the right-hand controls (once per dialog).
void CaptureSharpenLayout(HWND dialog);
// Kind 2: no unsharp-mask group; kinds other than 2 and 3: no descreening
// group and no "Benutze Unschärfemaske"; expert rows hidden: no limit, edge
// and soft-shadow rows; the "Auto:" row never. Gaps are closed, the group
// boxes shrunk and the dialog fitted to what stays.
void LayoutSharpenDialog(HWND dialog, uint8_t kind, bool expertRowsHidden);
