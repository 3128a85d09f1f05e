// What the tool windows ask of the main window's preview: a fresh rendering
// after a change, and the densitometer's colours before a tool opens.
#pragma once

#include <cstdint>

// Renders the preview of the current frame again: exactly, or quickly
// through the colour lattice while a slider or drag gesture runs.
void RefreshFramePreview(bool throughLattice);
// The same, exactly, with the other frames as RefreshPreviewAfterFrameChange
// takes them (0 none, 1 the overlapping ones, 2 all), and the control painted
// again with the outlines.
void RefreshFramesPreview(uint16_t others);
// Before the frames are replaced: every frame's area back to the unprocessed
// preview, so that no correction of a frame that goes stays on show; the
// caller paints the control once the new frames are in.
void RestoreFramesPreview();
// The colour lattice built afresh from the current frame's settings, for the
// fast renders of a tool's gestures; FreePreviewLattice when the tool closes.
void RebuildPreviewLattice();
void FreePreviewLattice();
// With the 16-bit store: the whole preview rendered again from the store
// through the prescan frame's table (after a change of the tones the table
// is built from), taken as the unprocessed preview, every frame's area
// corrected again and the preview painted; with redrawFrames the outlines
// too. Nothing without the store or either preview image.
void RenderPreview(bool redrawFrames);
// Runs the densitometer colour through the current frame's corrections and
// measures the fixed pipette points.
void PrepareToolDensitometer();
