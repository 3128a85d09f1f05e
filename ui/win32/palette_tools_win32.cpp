#include "ui/palette_tools.h"

#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/ui/expert_dialog_win32.h"
#include "tone/ui/global_color_dialog_win32.h"
#include "tone/ui/gradation_dialog_win32.h"

namespace {

void OpenExpertDialog(int mode) { RunExpertDialog(static_cast<HWND>(gPaletteWindow), mode); }
void OpenGlobalColourDialog() { RunGlobalColorDialog(static_cast<HWND>(gPaletteWindow)); }
// Not built yet: the selective colour correction dialog.
void OpenSelectiveColourDialog() {}
void OpenGradationDialog() { RunGradationDialog(static_cast<HWND>(gPaletteWindow)); }
// Not built yet: the histogram dialog.
void OpenHistogramDialog() {}
// Not built yet: the options dialog; the settings stay as they are.
void OpenOptionsDialog() {}
// Not built yet: the job manager window.
void OpenJobManagerWindow() {}
// Not built yet: the guided palette; no sequence runs.
void TellGuidedStepDone() {}

void RunAutomaticAdjustment() { RunAutoAdjust(false, false); }

}  // namespace

const PaletteTools kPaletteTools = {
    OpenExpertDialog,    OpenGlobalColourDialog, OpenSelectiveColourDialog, OpenGradationDialog,
    OpenHistogramDialog, RunAutomaticAdjustment, OpenOptionsDialog,         OpenJobManagerWindow,
    TellGuidedStepDone,
};
