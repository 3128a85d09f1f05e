#include "frames/guided_step.h"

// Not built yet: the guided workflow runs no step.
bool IsGuidedStepRunning() { return false; }
