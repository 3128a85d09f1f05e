/*
 * Fills and serves a combo whose fixed items act on the current frame's mask and whose remaining
 * items are the stored mask records by name. A choice passes through OnMaskComboChange, which
 * carries it out on the preview and then has SelectFrameMaskInCombo bring the list back in line
 * with the frame. The link between frame and mask is the name held in the frame record, so a name
 * that is no longer listed counts as no mask. The tool mode is shared state, shown as a mark on
 * one of two items.
 */
#include "ui/color/mask_combo_win32.h"

#include <cstdio>
#include <cstring>

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/record_store.h"
#include "foundation/system.h"
#include "frames/mask_record.h"
#include "frames/win32/mask_regions_win32.h"
#include "state/data_source_state.h"
#include "ui/color/selective_color_dialog_win32.h"
#include "ui/frames/mask_tools_win32.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/shell/win32/record_cleanup_win32.h"
#include "ui/shell/win32/record_combo_win32.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

int gMaskToolMode = kMaskToolLasso;

namespace {

constexpr uint32_t kFirstMaskString = 6050;
constexpr uint16_t kCheckMark = '*';

HWND MainDialog() { return static_cast<HWND>(gMainDialog); }

const char* FrameMaskName() { return gCurrentFrame ? gCurrentFrame->maskName : ""; }

void ClearFrameMaskName() {
  // The whole field is zeroed, not just its first byte, so no rest of a longer old name stays
  // behind a shorter new one.
  if (gCurrentFrame) std::memset(gCurrentFrame->maskName, 0, sizeof gCurrentFrame->maskName);
}

// Waits, with the tool's cursor, until the left button goes down.
void WaitForPress(uint16_t cursor) {
  // Polls every 10 ms and handles no messages meanwhile, which is why callers bring the windows up
  // to date with UpdateWindows first.
  while (!IsKeyDown(kVirtualKeyLeftButton)) {
    if (cursor) SetCursorById(cursor);
    else GetMaskToolCursorId(true, gMaskToolMode);
    SleepMs(10);
  }
}

void UpdateWindows(HWND dialog) {
  UpdateToolWindows();
  UpdateWindow(MainDialog());
  UpdateWindow(dialog);
}

void RefillNames(HWND dialog, int combo) {
  FillRecordCombo(dialog, combo, kMaskItemsBeforeNames, gAppStore, kMaskRecordType, -1, 0,
                  true, 0, nullptr, nullptr);
}

}  // namespace

void MaskCombo(HWND dialog, int combo) {
  ComboClear(dialog, combo);
  for (uint32_t id = kFirstMaskString; id <= kFirstMaskString + 4; ++id) ComboInsertStringId(dialog, combo, -1, id);
  ComboInsertText(dialog, combo, -1, "");
  // Item data is set by 0-based index while the item constants count from 1: index 5 is item 6,
  // and index 8 below is item 9.
  ComboSetItemData(dialog, combo, 5, kMaskSeparatorData);
  ComboInsertStringId(dialog, combo, -1, kFirstMaskString + 5);
  ComboInsertStringId(dialog, combo, -1, kFirstMaskString + 6);
  ComboInsertText(dialog, combo, -1, "");
  ComboSetItemData(dialog, combo, 8, kMaskSeparatorData);
  // The width is fitted while the list holds just the nine fixed items; the mask names follow
  // afterwards.
  ComboFitWidth(dialog, combo);
  SetMaskModeItems(dialog, combo);
  RefillNames(dialog, combo);
}

void SetMaskModeItems(HWND dialog, int combo) {
  for (int mode = kMaskToolLasso; mode <= kMaskToolPolygon; ++mode) {
    // Mode 1 takes image 0 and sits at index 6 (item 7), mode 2 takes image 1 at index 7 (item 8).
    int32_t data = kComboItemDrawImage | ((mode - 1) << kComboItemImageShift);
    if (mode == gMaskToolMode) data |= kComboItemDrawPrefix | FindListEntry(static_cast<char>(kCheckMark));
    ComboSetItemData(dialog, combo, mode + 5, data);
  }
  InvalidateRect(GetDlgItem(dialog, combo), nullptr, FALSE);
}

void SelectFrameMaskInCombo(HWND dialog, int combo) {
  SendDlgItemMessageA(dialog, combo, CB_SETTOPINDEX, 0, 0);
  const int count = ComboCount(dialog, combo);
  int found = 0;
  if (*FrameMaskName())
    for (int index = kMaskItemsBeforeNames + 1; index <= count && !found; ++index) {
      char text[256] = "";
      ComboItemText(dialog, combo, index, text);
      if (std::strcmp(text, FrameMaskName()) == 0) found = index;
    }
  // A name without a list entry is dropped from the frame, so a deleted mask leaves no dangling
  // reference. OnMaskComboChange relies on this after a deletion.
  if (!found) {
    ClearFrameMaskName();
    found = kMaskItemNone;
  }
  ComboSelect(dialog, combo, found);
  const int32_t needsMask = *FrameMaskName() ? 0 : kMaskDisabledData;
  ComboSetItemData(dialog, combo, kMaskItemInvert - 1, needsMask);
  ComboSetItemData(dialog, combo, kMaskItemMove - 1, needsMask);
  // Deleting needs a stored mask, not one on this frame, so it depends on the list's length
  // instead of the frame's name.
  ComboSetItemData(dialog, combo, kMaskItemDelete - 1, count > kMaskItemsBeforeNames ? 0 : kMaskDisabledData);
}

void OnMaskComboChange(HWND dialog, int combo, bool fromCombo) {
  (void)fromCombo;
  const int item = ComboSelection(dialog, combo);
  if (item <= 0 || !gCurrentFrame) return;
  // The separators' data 0x90000 contains the bit 0x10000, so this test turns them away together
  // with the disabled items.
  if (ComboItemData(dialog, combo, item - 1) & kMaskDisabledData) {
    SelectFrameMaskInCombo(dialog, combo);
    return;
  }
  HWND main = MainDialog();
  switch (item) {
    case kMaskItemNone:
      InvalidateMaskArea(main, FrameMaskName(), nullptr);
      ClearFrameMaskName();
      break;
    case kMaskItemDraw:
      UpdateWindows(dialog);
      WaitForPress(0);
      DrawMaskWithMouse(main, dialog, true, gMaskToolMode);
      RefillNames(dialog, combo);
      break;
    case kMaskItemInvert:
      // Invalidated before and after the inversion, since the area belonging to the name is not
      // the same once the mask has changed.
      InvalidateMaskArea(main, FrameMaskName(), nullptr);
      InvertMask(FrameMaskName());
      InvalidateMaskArea(main, FrameMaskName(), nullptr);
      break;
    case kMaskItemMove:
      UpdateWindows(dialog);
      WaitForPress(kCursorMoveMask);
      InvalidateMaskArea(main, FrameMaskName(), nullptr);
      MoveMaskWithMouse(main, FrameMaskName());
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      break;
    case kMaskItemDelete: {
      RECT area = {};
      // The area is fetched while the record still exists; after the cleanup dialog it could no
      // longer be found by name.
      InvalidateMaskAreaInDialog(FrameMaskName(), &area);
      RunRecordCleanupDialog(dialog, gAppStore, kMaskRecordType, 0, true, nullptr, nullptr);
      RefillNames(dialog, combo);
      SelectFrameMaskInCombo(dialog, combo);
      // An empty name here means that the selection above did not find the frame's mask any more,
      // so its old area is repainted.
      if (!*FrameMaskName() && main) InvalidateRect(main, &area, FALSE);
      RefreshIfMatrixPage(dialog);
      return;
    }
    case kMaskItemLasso:
    case kMaskItemPolygon:
      gMaskToolMode = item - 6;
      SetMaskModeItems(dialog, combo);
      SelectFrameMaskInCombo(dialog, combo);
      return;
    case 6:
    case kMaskItemsBeforeNames:
      SelectFrameMaskInCombo(dialog, combo);
      return;
    default: {
      char name[256] = "";
      ComboItemText(dialog, combo, item, name);
      // The old mask's area must be invalidated before the name is cleared, because FrameMaskName
      // points into the frame record and would then read as empty.
      InvalidateMaskArea(main, FrameMaskName(), nullptr);
      ClearFrameMaskName();
      std::snprintf(gCurrentFrame->maskName, sizeof gCurrentFrame->maskName, "%s", name);
      DrawMaskOnPreview(main, FrameMaskName(), false, nullptr);
      if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
      break;
    }
  }
  SelectFrameMaskInCombo(dialog, combo);
  RefreshIfMatrixPage(dialog);
}

void SelectDrawMaskItem(HWND dialog) {
  ComboSelect(dialog, kMaskCombo, kMaskItemDraw);
  OnMaskComboChange(dialog, kMaskCombo, true);
}
