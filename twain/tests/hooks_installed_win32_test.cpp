// Module attach installs every hook a lower library declares: after it, no
// pointer of any hook, record or single pointer, still holds its neutral
// default. Each hook's view sits beside its declaration; a new hook joins the
// table below.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "color/mask_region.h"
#include "color/matrix_presets.h"
#include "color/profile_writer.h"
#include "color/selective_presets.h"
#include "foundation/dialogs/dialog_services.h"
#include "foundation/file_names.h"
#include "foundation/log/log_file.h"
#include "foundation/progress/session_services.h"
#include "foundation/win32/global_dib_draw_win32.h"
#include "frames/frame_panel.h"
#include "frames/mask_services.h"
#include "output/job_hooks.h"
#include "session/overview_window.h"
#include "session/scan_read.h"
#include "session/user_interface_hooks.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_preview.h"
#include "tone/tone_window_hooks.h"
#include "twain/twain_state.h"
#include "ui/main/main_commands.h"

namespace {

HookRecordView (*const kHookRecords[])() = {
    SessionServicesHookRecord,  ToolWindowSwitchHookRecord,     SaveAsOutputHookRecord,
    FileThumbnailSourceHookRecord, MatchedDibDrawHookRecord,    MaskRegionHookRecord,
    ProfileWriterHookRecord,    OwnerPresetInstallerHookRecord,
    FilmProfileReloadHookRecord, NegativePreviewHookRecord,     ToneWindowHookRecord,
    MaskZoomHookRecord,         SessionUserInterfaceHookRecord,
    MultiScanHookRecord,        JobWindowHookRecord,            MainWindowHookRecord,
    ScanNameSourceHookRecord,   LogHostSourceHookRecord,        OverviewWindowHookRecord,
    NegativeCurrentGammaHookRecord, FramePanelViewHookRecord,
};

TEST(ModuleAttach, InstallsEveryHook) {
  ASSERT_TRUE(OnModuleAttach(GetModuleHandleA(nullptr)));
  size_t pointers = 0;
  for (auto view : kHookRecords) {
    const HookRecordView record = view();
    ASSERT_EQ(record.size % sizeof(void*), 0u) << record.name << " holds pointers only";
    for (size_t word = 0; word < record.size / sizeof(void*); ++word, ++pointers) {
      void* installed;
      void* neutral;
      std::memcpy(&installed, static_cast<const char*>(record.installed) + word * sizeof(void*), sizeof(void*));
      std::memcpy(&neutral, static_cast<const char*>(record.neutral) + word * sizeof(void*), sizeof(void*));
      EXPECT_NE(installed, neutral) << record.name << ": pointer " << word << " is still its neutral default";
    }
  }
  std::printf("%zu hooks, %zu pointers\n", std::size(kHookRecords), pointers);
}

}  // namespace
