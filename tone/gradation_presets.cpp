#include "tone/gradation_presets.h"

// Not built yet: older presets stay as they are.
void MigrateGradationPresets() {}

// Not built yet: the combo lists no presets.
void FillGradationPresetCombo(WindowRef) {}

// Not built yet: no preset matches.
void SelectMatchingGradationPreset() {}

// Not built yet: choosing an item changes nothing.
void OnGradationPresetChosen(WindowRef) {}
