/*
 * Binds the palette's tools to their Windows dialogs through one constant table of functions,
 * kPaletteTools. The dialog wrappers read gPaletteWindow at each call, so the table stays valid
 * however often the palette is made anew. The options dialog also receives two functions of this
 * file, through which it can have the applied options shown and the zoom button released.
 */
#include "ui/main/palette_tools.h"

#include "frames/task_route_palette.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "ui/color/selective_color_dialog_win32.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/frame_set_combo_win32.h"
#include "ui/frames/options_dialog_win32.h"
#include "ui/main/floating_palette.h"
#include "ui/main/main_commands.h"
#include "ui/main/win32/floating_palette_win32.h"
#include "ui/main/win32/main_caption_win32.h"
#include "ui/main/win32/tool_strip_images_win32.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/tone/expert_dialog_win32.h"
#include "ui/tone/global_color_dialog_win32.h"
#include "ui/tone/gradation_dialog_win32.h"
#include "ui/tone/histogram_dialog_win32.h"

namespace {

void OpenExpertDialog(int mode) { RunExpertDialog(static_cast<HWND>(gPaletteWindow), mode); }
void OpenGlobalColourDialog() { RunGlobalColorDialog(static_cast<HWND>(gPaletteWindow)); }
void OpenSelectiveColourDialog() { SelectiveColorDialog(static_cast<HWND>(gPaletteWindow)); }
void OpenGradationDialog() { RunGradationDialog(static_cast<HWND>(gPaletteWindow)); }
void OpenHistogramDialog() { RunHistogramDialog(static_cast<HWND>(gPaletteWindow)); }
// The main window's caption, tool strip and settings combo show the applied options.
void ShowAppliedOptions() {
  SetMainCaption();
  // The tool strip and the two combos are each filled only when their window exists, so this may
  // run with the palette or a page missing.
  if (gMainDialog) UpdateToolStripImages(static_cast<HWND>(gMainDialog));
  if (gPaletteFramePage) FillSettingsComboOfPanel(PaletteFramePage());
  if (gPaletteGeneralPage) FillFrameSetCombo(gPaletteGeneralPage, kFrameSetCombo);
}

void ReleaseZoomButton() {
  if (gPaletteWindow) SetToolButtonState(static_cast<HWND>(gPaletteWindow), kPaletteZoom, false);
}

void OpenOptionsDialog() {
  // The host's CMYK answer is fetched afresh at each opening; the two functions are handed over
  // uncalled.
  RunOptionsDialog(static_cast<HWND>(gPaletteWindow),
                   {MainWindowService().hostTakesCmykMemory(), ShowAppliedOptions, ReleaseZoomButton});
}
// A tool the guided palette started has finished: its sequence goes on.
void TellGuidedStepDone() {
  if (gTaskRoutePalette && gTaskRoutePalette->IsSequenceRunning()) gTaskRoutePalette->PauseSequence();
}

// Fixes both arguments so that the call fits a table entry without parameters.
void RunAutomaticAdjustment() { RunAutoAdjust(false, false); }

}  // namespace

// The entries are matched by position, so their order must follow the members of PaletteTools. Two
// entries of the same signature could change places and still compile.
const PaletteTools kPaletteTools = {
    OpenExpertDialog,    OpenGlobalColourDialog, OpenSelectiveColourDialog, OpenGradationDialog,
    OpenHistogramDialog, RunAutomaticAdjustment, OpenOptionsDialog,         OpenJobManager,
    TellGuidedStepDone,
};
