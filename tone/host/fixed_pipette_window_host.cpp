#include "tone/fixed_pipette_window.h"

#include "state/data_source_state.h"

// No windows on this platform: there is no window to open and no marker to erase.
void UpdateFixedPipetteWindow() {}

void ClearFixedPipettePoints() {
  for (MarkedPoint& point : gMarkedPoints) point.set = false;
}

namespace {

int gCurrentPoint = 0;

}  // namespace

int CurrentFixedPoint() { return gCurrentPoint; }

void SelectPreviousFixedPoint() {
  if (gCurrentPoint > 0) --gCurrentPoint;
}
