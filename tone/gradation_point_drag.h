// Where the gradation points lie on the Gradation dialog's graph for the
// mouse, and how a drag moves them: the hit squares, the neighbours' bounds
// and the free points spread between the nearest active ones. Pure geometry
// on screen coordinates; the dialog turns mouse messages into these calls.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "records/tone_block.h"
#include "tone/gradation_points.h"

// The graph control's window rectangle shrunk by 3 px, and its scales: a
// tone value v (0..256) lies trunc(v x 1000 / s) px from the origin edge.
struct GradationPlot {
  WinRect plot;
  int32_t width;
  int32_t height;
  int32_t sx;   // trunc(256000 / width)
  int32_t sy;   // trunc(256000 / height)
};

// False when the plot would be empty.
bool MakeGradationPlot(const WinRect& graphWindow, GradationPlot* plot);

// Point p of the block on the plot: CMY display from the top right, RGB display from the bottom left.
WinPoint GradationPointOnPlot(const GradationPlot& plot, const ToneBlock& block, int p, bool rgbDisplay);
// The first point whose square (3 px to each side) holds the cursor, or -1.
int HitGradationPoint(const GradationPlot& plot, const ToneBlock& block, bool rgbDisplay, WinPoint cursor);

// One drag, from the button press to its release.
struct GradationDrag {
  WinPoint start;
  WinPoint last;
  GradationPlot plot;
  int point;
  uint16_t startX;
  uint16_t startXs[kGradationPoints];
  int32_t px0;
  int32_t py0;
  uint8_t livePreview;   // gLivePreview before the drag, restored at the release
};

void StartGradationDrag(GradationDrag* drag, const GradationPlot& plot, int p, WinPoint mouse, const ToneBlock& block);

// The modifier keys of a move: Shift ignores horizontal movement, Alt keeps x.
struct DragModifiers {
  bool shift;
  bool alt;
};
// Moves the dragged point of the block to the mouse (screen coordinates)
// and spreads the free points beside it; active marks the active points.
// False when the mouse has not moved and nothing changed.
bool MoveGradationDrag(GradationDrag* drag, WinPoint mouse, bool rgbDisplay, DragModifiers keys,
                       const uint8_t active[kGradationPoints], ToneBlock* block);
