/*
 * Puts the JPEG and DCS option dialogs into the save-as output services and keeps the others.
 */
#include "ui/output/output_option_dialogs_win32.h"

#include "foundation/dialogs/dialog_services.h"

void InstallOutputOptionDialogs() {
  SaveAsOutputServices services = SaveAsOutput();
  services.runJpegOptions = RunJpegOptionsDialog;
  services.runDcsOptions = RunDcsOptionsDialog;
  InstallSaveAsOutputServices(services);
}
