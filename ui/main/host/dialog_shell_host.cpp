#include "ui/main/dialog_shell.h"

#include "ui/main/ui_state_records.h"

// The host checks have no windows: the user interface starts from the
// working state the window's creation sets up.
bool CreateMainDialog() {
  ResetUiState();
  return true;
}
void DestroyMainDialog() {}
bool TranslateMainAccelerator(void*) { return false; }
void RelayoutMainPreview() {}
void RedrawMainPreview() {}
void RefreshMainEditor() {}
void ShowNegativeToolWindow() {}
void InstallUserInterfaceWindowHooks() {}
