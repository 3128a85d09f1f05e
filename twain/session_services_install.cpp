/*
 * Fills tables of callbacks through which the progress windows, the main window and the profile
 * writer reach the source's windows, stores, transfer calls and grey balance. Each table is built
 * locally, filled, and then handed to its install call, so a new entry must be assigned before
 * that call.
 */
#include "twain/session_services_install.h"

#include "color/output_colour_space.h"
#include "color/profile_writer.h"
#include "foundation/progress/session_services.h"
#include "session/scan_session.h"
#include "state/data_source_state.h"
#include "tone/gamma_tables.h"
#include "twain/capabilities.h"
#include "twain/source_lifecycle.h"
#include "twain/transfers.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/main_commands.h"

void InstallSourceSessionServices() {
  SessionServices services;
  // The lambda reads the global at each call, so a window created or destroyed after installation
  // is seen; a handle stored here would keep its old value.
  services.mainDialog = [] { return static_cast<WindowHandle>(gMainDialog); };
  services.jobManagerWindow = [] { return static_cast<WindowHandle>(gJobManagerWindow); };
  services.multiJobWindow = [] { return static_cast<WindowHandle>(gMultiJobWindow); };
  services.outputIsRgb = IsOutputRgb;
  // Progress windows centre over the main window while it exists.
  services.ownerWindow = [] { return static_cast<WindowHandle>(gMainDialog); };
  services.translateMainAccelerator = TranslateMainAccelerator;
  services.appStore = [] { return gAppStore; };
  services.openAppStore = OpenAppStore;
  services.closeAppStore = CloseAppStore;
  InstallSessionServices(services);

  // The main window's Scan and Cancel.
  MainWindowServices window;
  window.startTransfer = StartTransferFromUi;
  window.requestClose = RequestCloseSource;
  window.transferCountLimited = IsTransferCountLimited;
  // Compared when asked, because the host may negotiate another mechanism after installation.
  window.hostTakesCmykMemory = [] { return gXferMech == TWSX_MEMORY; };
  InstallMainWindowServices(window);
}

void InstallColorServices() {
  ProfileWriterServices services;
  services.greyBalanceTable = BuildGreyBalanceTable;
  InstallProfileWriterServices(services);
}
