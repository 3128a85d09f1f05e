/*
 * Connects the overview's file jobs to the job manager, handing over a modifiable copy of each
 * frame record.
 */
#include "output/ui/overview_window_win32.h"

#include "output/ui/job_manager_window_win32.h"
#include "records/frame_record.h"
#include "session/user_interface_hooks.h"

void InstallOverviewWindow() {
  // Changing a copy of the installed set keeps the other hooks.
  SessionUserInterfaceHooks hooks = SessionUserInterface();
  hooks.addOverviewJob = [](const FrameRecord& frame, uint8_t runBeforeScan, const char* imagePath, void* thumbnail) {
    FrameRecord settings = frame;
    AddOverviewFileJob(&settings, runBeforeScan, imagePath, thumbnail);
  };
  hooks.endOverviewJobAdds = EndOverviewJobAdds;
  InstallSessionUserInterfaceHooks(hooks);
}
