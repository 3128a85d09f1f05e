#include <windows.h>

#include "state/data_source_state.h"
#include "ui/shell/pending_field_edit_platform.h"

// The frame panel's fields live on the palette's frame page.
void FocusAndSelectField(uint16_t id) {
  HWND field = gPaletteFramePage ? GetDlgItem(static_cast<HWND>(gPaletteFramePage), id) : nullptr;
  if (!field) return;
  SetFocus(field);
  SendMessageA(field, EM_SETSEL, 0, -1);
}
