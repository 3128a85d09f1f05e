#include "ui/shell/densitometer_readout.h"

// The host checks have no densitometer panel to draw into.
void UpdateDensitometerReadout(WindowRef) {}
void LayoutReadout(WindowRef) {}
void PaintReadoutSwatch(WindowRef) {}
void PaintNavigator(const WinRect*) {}
