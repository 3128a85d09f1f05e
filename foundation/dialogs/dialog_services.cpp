/*
 * Holds the parts that other layers plug into the dialogs. Installing one replaces the previous
 * entry, and the accessors hand it back. Nothing is owned here, so an installed thumbnail source
 * must live as long as it can be asked for.
 */
#include "foundation/dialogs/dialog_services.h"

namespace {
ToolWindowSwitch gToolWindowSwitch = nullptr;
// The struct is kept as a copy, but its batch pointer still refers to the installer's settings,
// which must stay alive.
SaveAsOutputServices gSaveAsOutput;
FileThumbnailSource* gFileThumbnailSource = nullptr;
}  // namespace

void InstallToolWindowSwitch(ToolWindowSwitch toolWindowSwitch) { gToolWindowSwitch = toolWindowSwitch; }

void EnableToolWindowsForModal(bool enable) {
  if (gToolWindowSwitch) gToolWindowSwitch(enable);
}

void InstallSaveAsOutputServices(const SaveAsOutputServices& services) { gSaveAsOutput = services; }

const SaveAsOutputServices& SaveAsOutput() { return gSaveAsOutput; }

void InstallFileThumbnailSource(FileThumbnailSource* source) { gFileThumbnailSource = source; }

FileThumbnailSource* InstalledFileThumbnailSource() { return gFileThumbnailSource; }

HookRecordView ToolWindowSwitchHookRecord() { return ViewHookRecord("ToolWindowSwitch", gToolWindowSwitch); }

HookRecordView SaveAsOutputHookRecord() { return ViewHookRecord("SaveAsOutput", gSaveAsOutput); }

HookRecordView FileThumbnailSourceHookRecord() { return ViewHookRecord("FileThumbnailSource", gFileThumbnailSource); }
