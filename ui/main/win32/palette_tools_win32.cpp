#include "ui/palette_tools.h"

#include "color/ui/selective_color_dialog_win32.h"
#include "frames/task_route_palette.h"
#include "frames/ui/frame_page_win32.h"
#include "frames/ui/frame_set_combo_win32.h"
#include "frames/ui/options_dialog_win32.h"
#include "output/ui/job_manager_window_win32.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/ui/expert_dialog_win32.h"
#include "tone/ui/global_color_dialog_win32.h"
#include "tone/ui/gradation_dialog_win32.h"
#include "tone/ui/histogram_dialog_win32.h"
#include "ui/floating_palette.h"
#include "ui/main_commands.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/win32/floating_palette_win32.h"
#include "ui/win32/main_caption_win32.h"
#include "ui/win32/tool_strip_images_win32.h"

namespace {

void OpenExpertDialog(int mode) { RunExpertDialog(static_cast<HWND>(gPaletteWindow), mode); }
void OpenGlobalColourDialog() { RunGlobalColorDialog(static_cast<HWND>(gPaletteWindow)); }
void OpenSelectiveColourDialog() { SelectiveColorDialog(static_cast<HWND>(gPaletteWindow)); }
void OpenGradationDialog() { RunGradationDialog(static_cast<HWND>(gPaletteWindow)); }
void OpenHistogramDialog() { RunHistogramDialog(static_cast<HWND>(gPaletteWindow)); }
// The main window's caption, tool strip and settings combo show the applied options.
void ShowAppliedOptions() {
  SetMainCaption();
  if (gMainDialog) UpdateToolStripImages(static_cast<HWND>(gMainDialog));
  if (gPaletteFramePage) FillSettingsComboOfPanel(PaletteFramePage());
  if (gPaletteGeneralPage) FillFrameSetCombo(gPaletteGeneralPage, kFrameSetCombo);
}

void ReleaseZoomButton() {
  if (gPaletteWindow) SetToolButtonState(static_cast<HWND>(gPaletteWindow), kPaletteZoom, false);
}

void OpenOptionsDialog() {
  RunOptionsDialog(static_cast<HWND>(gPaletteWindow),
                   {MainWindowService().hostTakesCmykMemory(), ShowAppliedOptions, ReleaseZoomButton});
}
// A tool the guided palette started has finished: its sequence goes on.
void TellGuidedStepDone() {
  if (gTaskRoutePalette && gTaskRoutePalette->IsSequenceRunning()) gTaskRoutePalette->PauseSequence();
}

void RunAutomaticAdjustment() { RunAutoAdjust(false, false); }

}  // namespace

const PaletteTools kPaletteTools = {
    OpenExpertDialog,    OpenGlobalColourDialog, OpenSelectiveColourDialog, OpenGradationDialog,
    OpenHistogramDialog, RunAutomaticAdjustment, OpenOptionsDialog,         OpenJobManager,
    TellGuidedStepDone,
};
