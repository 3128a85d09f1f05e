// What the tool windows ask of the main window's preview: a fresh rendering
// after a change, and the densitometer's colours before a tool opens.
#pragma once

// Renders the preview of the current frame again: exactly, or quickly
// through the colour lattice while a slider or drag gesture runs.
void RefreshFramePreview(bool throughLattice);
// Runs the densitometer colour through the current frame's corrections and
// measures the fixed pipette points.
void PrepareToolDensitometer();
