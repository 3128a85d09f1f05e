// The Gradation dialog's preset combo 1030: the "Grad" presets in store
// order, then the actions "Photoshop-Import...", "Quillbrook-Import...",
// "Löschen..." and "Speichern...", told apart by their place from the end.
#pragma once

#include <windows.h>

// Clears combo 1030 and lists the presets and the four actions.
void FillGradationPresetCombo(HWND dialog);
// Selects the preset that equals the current settings, else the last item.
void SelectMatchingGradationPreset();
// The user chose an item of combo 1030 (the dialog has taken an undo snapshot).
void OnGradationPresetChosen(HWND dialog);

void SaveGradationPreset(HWND dialog);
// item: the 1-based combo index of a preset.
void LoadGradationPreset(HWND dialog, int item);
void ImportGradationPresets(HWND dialog);
void ImportCurvesFile(HWND dialog);
