// The mask combo of the selective colour pages (control 1031, owner-drawn):
// no mask, drawing, inverting, moving and deleting masks, the mask tool's
// mode, and the stored masks by name. Both pages share it.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kMaskCombo = 1031;
// The combo's items (1-based) before the stored masks.
enum MaskComboItem : int {
  kMaskItemNone = 1,
  kMaskItemDraw = 2,
  kMaskItemInvert = 3,
  kMaskItemMove = 4,
  kMaskItemDelete = 5,
  kMaskItemLasso = 7,
  kMaskItemPolygon = 8,
  kMaskItemsBeforeNames = 9,
};
constexpr int32_t kMaskSeparatorData = 0x90000;
constexpr int32_t kMaskDisabledData = 0x10000;

// The mask tool the combo's drawing uses (1 lasso, 2 polygon); kept for the session.
extern int gMaskToolMode;

void MaskCombo(HWND dialog, int combo);
void SetMaskModeItems(HWND dialog, int combo);
// Selects the frame's mask (none: item 1, and the frame's name cleared) and
// enables the items that need a mask.
void SelectFrameMaskInCombo(HWND dialog, int combo);
// The combo set to its drawing item ("new mask"), which is then carried out.
void SelectDrawMaskItem(HWND dialog);
// The chosen item carried out; fromCombo: the user chose it in the combo.
void OnMaskComboChange(HWND dialog, int combo, bool fromCombo);
