/*
 * Holds one flag for the whole program; calls are not counted, the last one wins.
 */
#include "frames/guided_step.h"

namespace {

bool gStepRunning = false;

}  // namespace

bool IsGuidedStepRunning() { return gStepRunning; }

void SetGuidedStepRunning(bool running) { gStepRunning = running; }
