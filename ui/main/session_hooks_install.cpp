/*
 * Puts the user interface's functions for device capabilities, option and defaults records, the
 * batch end and the preview panes into one table of pointers and installs it in a single call. The
 * session then reaches them through that table, while the mask code gets its rectangle conversion
 * through a separate hook.
 */
#include "ui/main/session_hooks_install.h"

#include "frames/mask_services.h"
#include "session/device_layer.h"
#include "session/user_interface_hooks.h"
#include "ui/main/batch_end.h"
#include "ui/main/defaults_record.h"
#include "ui/main/option_records.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_param.h"
#include "ui/main/progress_panes.h"
#include "ui/main/ui_state_records.h"

void InstallUserInterfaceSessionHooks() {
  SessionUserInterfaceHooks hooks;
  hooks.initDeviceCapabilities = InitDeviceCapabilities;
  hooks.loadOptionSelection = LoadOptionSelection;
  hooks.loadColourBalanceAndDefaults = LoadColourBalanceAndDefaults;
  hooks.saveColourBalanceAndDefaults = SaveColourBalanceAndDefaults;
  hooks.announceBatchEnd = AnnounceBatchEnd;
  hooks.saveUserInterfaceState = SaveUserInterfaceState;
  hooks.pushPreviewPane = PushProgressPreviewPane;
  hooks.drawRowsIntoPreviewPane = DrawRowsIntoProgressPane;
  hooks.popPreviewPane = PopProgressPreviewPane;
  hooks.freePaneBitmap = FreePaneBitmap;
  hooks.precheckBatchPreview = PrecheckBatchPreview;
  InstallSessionUserInterfaceHooks(hooks);
  InstallMaskZoomHook(UnzoomedRectToZoomed);
}
