/*
 * Swallows commands while the user interface is busy and holds the services the Scan and Cancel
 * commands end in.
 */
#include "ui/main/main_commands.h"

bool TakeCommandWhileBusy(int command) {
  if (gUiBusyState == kUiIdle) return false;
  const bool cancel = command == kCommandCancel || command == kCommandPaletteCancel || command == kCommandCloseKey;
  // A repeated cancel finds the state already changed and is merely taken.
  if (cancel && gUiBusyState == kUiPrescanRunning) gUiBusyState = kUiCancelRequested;
  return true;
}

namespace {
MainWindowServices gServices;
}

void InstallMainWindowServices(const MainWindowServices& services) { gServices = services; }
const MainWindowServices& MainWindowService() { return gServices; }

HookRecordView MainWindowHookRecord() { return ViewHookRecord("MainWindow", gServices); }
