// Whether the guided workflow is in the middle of one of its steps; the tool
// dialogs lock the controls that the step sets.
#pragma once

bool IsGuidedStepRunning();
// Set by the guided palette for the duration of its gradation step.
void SetGuidedStepRunning(bool running);
