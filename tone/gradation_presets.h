// Named gradation settings ("Grad" records of the application store).
#pragma once

#include "state/platform_refs.h"

// Converts the presets of the older record type "GRAD" once at start-up.
void MigrateGradationPresets();

// Clears the Gradation dialog's preset combo 1030 and lists the presets.
void FillGradationPresetCombo(WindowRef dialog);
// Selects the preset that equals the current frame's settings.
void SelectMatchingGradationPreset();
// The user chose an item of combo 1030 (the dialog has taken an undo snapshot).
void OnGradationPresetChosen(WindowRef dialog);
