/*
 * Runs the modeless palette window with its tabs, tool buttons and scan buttons. PaletteProc
 * passes commands to PaletteCommand, which runs a tool, sends the command on to the main dialog or
 * carries out a menu choice. A message filter hook sees dialog messages before their windows do
 * and turns them into accelerators, tool-button presses and right-click menus, while timers poll
 * pending edits, keys and hints. gActivePaletteTool holds the tool in use; gUiBusyState and
 * gPaletteCommandBusy hold commands back. PaletteDestroy must undo what PaletteInitDialog and the
 * hook set up.
 */
#include "ui/main/win32/floating_palette_win32.h"

#include <commctrl.h>

#include "ui/main/win32/floating_palette_parts_win32.h"
#include "color/color_calibration.h"
#include "color/color_management.h"
#include "foundation/system.h"
#include "frames/frame_panel.h"
#include "frames/param_snapshot.h"
#include "ui/frames/frame_page_win32.h"
#include "output/job_manager.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/device_table.h"
#include "session/preview_store.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "state/data_source_state.h"
#include "ui/main/brightness_extremes.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/floating_palette.h"
#include "ui/main/frame_settings_reset.h"
#include "ui/main/main_commands.h"
#include "ui/main/palette_button_faces.h"
#include "ui/main/palette_info.h"
#include "ui/main/palette_state.h"
#include "ui/main/palette_tools.h"
#include "ui/main/preview_cursor.h"
#include "ui/main/preview_pipette.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/palette_buttons_win32.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/main/tone_end_points.h"
#include "tone/tone_engine_state.h"
#include "ui/main/win32/brightness_extremes_win32.h"
#include "ui/main/win32/densitometer_panel_win32.h"
#include "ui/main/win32/frame_overlay_win32.h"
#include "ui/main/win32/image_session_win32.h"
#include "ui/main/win32/main_caption_win32.h"
#include "ui/main/win32/main_dialog_win32.h"
#include "ui/main/win32/palette_button_faces_win32.h"
#include "ui/main/win32/palette_pages_win32.h"
#include "ui/main/win32/resolution_keys_win32.h"
#include "ui/main/win32/tool_bitmaps_win32.h"

namespace floating_palette {

HWND Palette() { return static_cast<HWND>(gPaletteWindow); }

// The point is in screen coordinates. A null window, a missing item or a hidden one gives false,
// so callers need not check first.
bool PointOnItem(HWND window, int id, POINT screen) {
  RECT r = {};
  HWND item = window ? GetDlgItem(window, id) : nullptr;
  return item && IsWindowVisible(item) && GetWindowRect(item, &r) && PtInRect(&r, screen);
}

}  // namespace floating_palette

using namespace floating_palette;

namespace {

constexpr int kPaletteTemplate = 367;
constexpr int kPaletteSlot = 21;
constexpr int kPrescanButton = 1012;
constexpr int kTabControl = 1286;
constexpr int kPaletteLogo = 1232;
constexpr int kMainPreview = 1047;
constexpr int kFrameSetCombo = 1042;
constexpr int kDeleteFrameCommand = 1223;
constexpr UINT_PTR kFieldEditTimer = 5000, kDeleteKeyTimer = 5001, kHintTimer = 5011, kIdleTimer = 5017;
constexpr UINT kFieldEditMs = 1000, kDeleteKeyMs = 100, kHintMs = 250, kIdleMs = 250;
constexpr uint32_t kKeyPollMs = 10;

HHOOK gPaletteHook = nullptr;
HCURSOR gSavedButtonCursor = nullptr;
// Nonzero while a Guarded body runs.
uint8_t gPaletteCommandBusy = 0;
uint16_t gPipetteCursorId = kPipetteCursorWhite;
uint32_t gLastPipettePress = 0;

// Collapse and expand: the margin below the buttons and the gap between the tabs and the buttons.
struct CollapseState {
  LONG bottomMargin = 0;
  LONG gap = 0;
};
// Measured when the tabs collapse and needed at the next expand, when the hidden gap can no longer
// be read from the layout.
CollapseState gCollapse;

HWND MainDialog() { return static_cast<HWND>(gMainDialog); }
HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

// Without a current frame, gScanFrame stands in, so callers always get a valid record.
const FrameRecord& ShownFrame() { return gCurrentFrame ? *gCurrentFrame : gScanFrame; }
bool ImageLoaded() { return gPreviewDib != nullptr; }

RECT ItemRectInWindow(HWND window, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(window, id), &r);
  // The rectangle is converted as two points, its top-left and bottom-right corners.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}


// The general page's frame-set combo acts only outside a zoom and outside the job editor.
void EnableFrameSetCombo() {
  if (gPaletteGeneralPage)
    EnableWindow(GetDlgItem(gPaletteGeneralPage, kFrameSetCombo), !gPreviewZoomed && !IsEditingJobEntry());
}

// The end of every tool: buttons released, the panel's combos refilled, the guided step told.
void EndTool(bool step) {
  gActivePaletteTool = kToolNone;
  RefreshPaletteToolButtons();
  ReloadFramePanel();
  if (step) kPaletteTools.guidedStepDone();
}

// The pipette stays on between commands, so its button is released here when another tool takes
// over.
void BeginTool(HWND palette, uint32_t tool, int id) {
  gActivePaletteTool = tool;
  SetToolButtonState(palette, kPalettePipette, false);
  SetToolButtonState(palette, id, true);
}

// The tool's button stays pressed until run returns; only then does EndTool clear the tool and
// refresh the panel.
void RunTool(HWND palette, uint32_t tool, int id, void (*run)(), bool step) {
  BeginTool(palette, tool, id);
  run();
  EndTool(step);
}

// Commands that do not run again while one of them runs.
template <typename Body>
void Guarded(Body body) {
  // A body that handles messages can let a second command in before it ends. That command is
  // dropped, not queued.
  if (gPaletteCommandBusy) return;
  gPaletteCommandBusy = 1;
  body();
  gPaletteCommandBusy = 0;
}

void ZoomCommand(HWND palette) {
  // From here until kUiIdle is set again, PaletteCommand swallows each command that
  // PaletteCommandActsWhileBusy does not allow.
  gUiBusyState = kUiPrescanRunning;
  gZoomHintState = 0;
  BeginTool(palette, kToolZoom, kPaletteZoom);
  // Replaces the pressed state BeginTool has just set: the button shows the state the toggle leads
  // to, so it is released when the preview is zoomed now. EndTool then sets it from the real
  // gPreviewZoomed, which also covers a zoom that did not happen.
  SetToolButtonState(palette, kPaletteZoom, !gPreviewZoomed);
  if (ImageLoaded() && MainDialog()) {
    ZoomMainPreview(MainDialog(), !gPreviewZoomed);
    EnableFrameSetCombo();
  } else {
    PlayBeep(0);
  }
  gUiBusyState = kUiIdle;
  EndTool(true);
}

void ResetToneEnds() {
  ResetToneEndPoints(&gToneWorkingCopy, gCurrentFrame);
  RefreshFramesPreview(0);
}

void AutoCommand(HWND palette) {
  // Alt alone resets the tone end points. With Ctrl held as well, the press counts as a plain one
  // and runs the automatic adjustment.
  const bool alt = IsKeyDown(VK_MENU), ctrl = IsKeyDown(VK_CONTROL);
  BeginTool(palette, kToolAuto, kPaletteAuto);
  // Taken before the parameters change, because undo exchanges them with this snapshot.
  SaveParamSnapshot();
  if (alt && !ctrl) {
    ResetToneEnds();
  } else if (ImageLoaded()) {
    kPaletteTools.autoAdjust();
    RedrawMainPreview();
  }
  EndTool(true);
}

// Unlike the tools run by RunTool, the pipette outlives its command, so this does not end with
// EndTool. DecidePipettePress chooses the action from the present state, the time of the last
// press and the Alt and Ctrl keys.
void PipetteCommand(HWND palette) {
  const uint32_t now = TickCountMs();
  const PipettePress press = DecidePipettePress(gActivePaletteTool == kToolPipette, gPipetteCursorId,
                                                gLastPipettePress, now, IsKeyDown(VK_MENU), IsKeyDown(VK_CONTROL));
  // Stored only after the decision; set earlier, the time between the two presses would always
  // come out as zero.
  gLastPipettePress = now;
  switch (press) {
    case PipettePress::kOpenExpertMode2:
      gActivePaletteTool = kToolNone;
      kPaletteTools.expert(2);
      break;
    case PipettePress::kSwitchOff:
      gActivePaletteTool = kToolNone;
      break;
    // gActivePaletteTool is left alone here, so a pipette that was on stays on after the reset.
    case PipettePress::kResetToneEnds:
      SaveParamSnapshot();
      ResetToneEnds();
      break;
    case PipettePress::kSwitchOn:
      SaveParamSnapshot();
      gActivePaletteTool = kToolPipette;
      break;
  }
  // While the pipette is on, a press on the preview picks with it.
  if (gActivePaletteTool == kToolPipette)
    gPreviewToolMode = kPipetteToolMode;
  else if (gPreviewToolMode == kPipetteToolMode)
    gPreviewToolMode = 0;
  // This releases the buttons of kToolButtonOrder except a zoomed Zoom button, so the pipette's
  // pressed state has to be set after it.
  RefreshPaletteToolButtons();
  SetToolButtonState(palette, kPalettePipette, gActivePaletteTool == kToolPipette);
  ReloadFramePanel();
  if (gActivePaletteTool != kToolPipette && MainDialog()) SetActiveWindow(MainDialog());
}

void OptionCommand(HWND palette) {
  const bool alt = IsKeyDown(VK_MENU), shift = IsKeyDown(VK_SHIFT);
  if (alt || shift) {
    SaveParamSnapshot();
    // Shift selects the kind of reset: Alt alone passes false, Shift with or without Alt passes
    // true.
    ResetFrameSettings(shift);
    ReloadFramePanel();
    EnableFrameSetCombo();
    RedrawMainPreview();
  } else {
    kPaletteTools.options();
    SetMainCaption();
    RedrawMainPreview();
    ShowDataSize();
  }
  RefreshPaletteToolButtons();
  UpdateScanButtons(palette, false);
  ReloadFramePanel();
}

// Ctrl+A: the current frame takes the whole scan area.
void SelectAllCommand() {
  FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  // Saved before the frame is touched, so undo can bring the former area back.
  SaveParamSnapshot();
  frame->originX = frame->originY = 0.0;
  frame->width = gScanAreaInches.width;
  frame->height = gScanAreaInches.height;
  ReloadFramePanel();
  // A negative whose tool follows the frame is measured again over the new area.
  if (NegativeToolFollowsFrame()) SyncNegativeFromFrame();
  // The whole image is corrected now, not only the area of the frame before.
  RefreshFramesPreview(0);
  RedrawMainPreview();
}

// The tabs and the buttons below them: the tabs hide and the buttons move up, or back.
void CollapseCommand(HWND palette) {
  HWND tabs = GetDlgItem(palette, kTabControl);
  const RECT tabRect = ItemRectInWindow(palette, kTabControl);
  const RECT buttons = ItemRectInWindow(palette, kPrescanButton);
  RECT window;
  GetWindowRect(palette, &window);
  RECT client;
  GetClientRect(palette, &client);
  // The tabs' visibility is the only record of the state; hidden tabs keep their rectangle, which
  // the expand relies on.
  const bool collapse = IsWindowVisible(tabs) != 0;
  LONG shift;
  if (collapse) {
    gCollapse.bottomMargin = client.bottom - buttons.bottom;
    gCollapse.gap = buttons.top - tabRect.bottom;
    ShowWindow(tabs, SW_HIDE);
    shift = tabRect.top - buttons.top;
  } else {
    shift = (tabRect.bottom - tabRect.top) + gCollapse.gap;
  }
  // All four get the same shift, so their arrangement stays as it was.
  for (int id : {kPrescanButton, kScanButton, int{kCommandPaletteCancel}, int{kPaletteOption}}) {
    const RECT r = ItemRectInWindow(palette, id);
    SetWindowPos(GetDlgItem(palette, id), nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (!collapse) ShowWindow(tabs, SW_SHOW);
  // The buttons rectangle was read before the move, so the shift is added here. The window then
  // changes by the difference in client height, as its borders stay the same.
  const LONG newClientBottom = buttons.bottom + shift + gCollapse.bottomMargin;
  SetWindowPos(palette, nullptr, 0, 0, window.right - window.left,
               (window.bottom - window.top) + (newClientBottom - client.bottom), SWP_NOMOVE | SWP_NOZORDER);
  SetCollapseArrow(palette, kPaletteCollapse, collapse ? 0 : 1);
  InvalidateRect(palette, nullptr, TRUE);
}

bool PaletteCommand(HWND palette, WPARAM wParam, LPARAM lParam) {
  const int command = LOWORD(wParam);
  // Reported as handled although nothing runs, so a command refused while busy goes no further.
  if (gUiBusyState != kUiIdle && !PaletteCommandActsWhileBusy(command)) return true;
  switch (command) {
    // The command is sent, not posted, so the guided step is told only after the main dialog has
    // dealt with the prescan or scan.
    case kCommandCancel:
    case kCommandPrescan:
    case kCommandScan:
    case kCommandPaletteCancel:
    case kCommandCloseKey:
    case kCommandUndo:
      // The main dialog carries these out; Ctrl+Z there exchanges the parameters with the snapshot.
      if (MainDialog()) SendMessageA(MainDialog(), WM_COMMAND, wParam, lParam);
      // A guided step that prescanned or scanned has finished.
      if (command == kCommandPrescan || command == kCommandScan) kPaletteTools.guidedStepDone();
      return true;
    case kPaletteOption: OptionCommand(palette); return true;
    // Passes false for the step, so closing this tool does not advance the guided sequence.
    case kPaletteExpert:
      RunTool(palette, kToolExpert, command, [] { kPaletteTools.expert(1); }, false);
      return true;
    case kPaletteZoom: Guarded([&] { ZoomCommand(palette); }); return true;
    case kPaletteGlobalColour:
      Guarded([&] { RunTool(palette, kToolGlobalColour, command, kPaletteTools.globalColour, true); });
      return true;
    case kPaletteSelectiveColour:
      RunTool(palette, kToolSelectiveColour, command, kPaletteTools.selectiveColour, true);
      return true;
    case kPaletteGradation:
      Guarded([&] { RunTool(palette, kToolGradation, command, kPaletteTools.gradation, true); });
      return true;
    case kPaletteHistogram:
      // The histogram needs a loaded preview; without one the press only beeps and no tool is
      // begun.
      if (ImageLoaded()) {
        RunTool(palette, kToolHistogram, command, kPaletteTools.histogram, true);
      } else {
        PlayBeep(0);
      }
      return true;
    case kPaletteAuto: Guarded([&] { AutoCommand(palette); }); return true;
    case kPalettePipette: Guarded([&] { PipetteCommand(palette); }); return true;
    case kPaletteCollapse: CollapseCommand(palette); return true;
    case kPaletteSelectAll: SelectAllCommand(); return true;
    case kPaletteJobManager: kPaletteTools.jobManager(); return true;
    case kPaletteDensitometerPlace: MoveDensitometer(palette); return true;
    default: break;
  }
  // Menu choices use id ranges, not single ids, so they are sorted out after the switch.
  if (command >= kPaletteSourceFirst && command < kPaletteSourceFirst + kMaxDeviceEntries) {
    SourceCommand(command - kPaletteSourceFirst);
    return true;
  }
  // Zero means that the id is no output mode, and the command is then reported as not handled.
  if (const int16_t mode = OutputModeOfCommand(command)) {
    OutputModeCommand(palette, mode);
    return true;
  }
  return false;
}

// Ctrl+., the cursor keys and the like are the main accelerators; a press on
// a tool button goes through the button rule; a right click on Scan or on the
// preview opens the menu.
bool PaletteTakesMessage(MSG* message) {
  HWND palette = Palette();
  // Accelerators come first: a key translated here has already arrived as a command and must not
  // reach the dialog as well.
  if (TranslateAcceleratorA(palette, static_cast<HACCEL>(gMainAccelerators[0]), message)) return true;
  switch (message->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return ClickAnyToolButton(palette, message->hwnd, message->pt);
    case WM_RBUTTONUP:
      // Tested before the palette's own menu, so a right click in the readout opens the
      // colour-model menu alone.
      if (IsInDensitometerReadout(message->pt.x, message->pt.y)) {
        ShowDensitometerModelMenu(static_cast<HWND>(gDensitometerPanel));
        return true;
      }
      if (PointOnItem(palette, kScanButton, message->pt) || PointOnItem(MainDialog(), kMainPreview, message->pt)) {
        ShowPaletteContextMenu(palette);
        return true;
      }
      return false;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The key is only noted; false lets the focused control still receive it.
      ResolutionKeyDown(message->wParam);
      return false;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      ResolutionKeyUp(message->wParam);
      return false;
    default:
      return false;
  }
}

LRESULT CALLBACK PaletteMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  // Returning 1 keeps the message from the dialog. Negative codes fail the first test and go on to
  // the next hook, as Windows requires.
  if (code == MSGF_DIALOGBOX && Palette() && gMainAccelerators[0] && PaletteTakesMessage(reinterpret_cast<MSG*>(lParam)))
    return 1;
  return CallNextHookEx(gPaletteHook, code, wParam, lParam);
}

// Over button 1066 the pipette cursors, over the main dialog's extremes button with Shift its two halves.
bool PaletteSetCursor(HWND palette) {
  POINT at;
  GetCursorPos(&at);
  RECT button;
  GetWindowRect(GetDlgItem(palette, kPalettePipette), &button);
  const FrameRecord& frame = ShownFrame();
  // The pipette is not offered for 1-bit frames, nor for 16-bit frames with a nonzero
  // bitDepthChoice. An 8-bit frame passes, and so does a 16-bit one whose choice is 0.
  const bool pipetteFrame = frame.bitsPerChannel != 1 && !(frame.bitsPerChannel == 16 && frame.bitDepthChoice != 0);
  // Once the pipette is on, the cursor picked before the press is kept, wherever in the button the
  // mouse moves.
  if (PtInRect(&button, at) && gActivePaletteTool == kToolPipette) {
    gPipetteKind = PipetteKindOfCursor(gPipetteCursorId);
    return SetCursorById(gPipetteCursorId);
  }
  if (PtInRect(&button, at) && !IsKeyDown(VK_MENU) && pipetteFrame) {
    // The place inside the button chooses the cursor. It is remembered, because PipetteCommand and
    // the branch above work from this id when the button is pressed.
    gPipetteCursorId = PipetteCursorAt(at.x, at.y, button.left, button.top, button.right - button.left,
                                       button.bottom - button.top);
    return SetCursorById(gPipetteCursorId);
  }
  RECT extremes;
  if (IsKeyDown(VK_SHIFT) && MainDialog() && GetWindowRect(GetDlgItem(MainDialog(), kCommandBrightnessExtremes), &extremes) &&
      PtInRect(&extremes, at))
    return SetCursorById(BrightestAtCursor(WinRect{extremes.left, extremes.top, extremes.right, extremes.bottom}, at.y)
                             ? kCursorBrightestPoint
                             : kCursorDarkestPoint);
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  return true;
}

// Delete held on the main dialog or the palette deletes the current frame
// (the last one only after the question), once per press.
void DeleteKeyTick(HWND palette) {
  const HWND active = GetActiveWindow();
  // Only a press made while one of the two windows is active counts, and not while the preview is
  // zoomed. The wait for release inside keeps this timer from being set again, so holding Delete
  // for a second removes one frame, not ten.
  if ((active == palette || active == MainDialog()) && IsKeyDown(VK_DELETE) && !gPreviewZoomed && MainDialog()) {
    SendMessageA(MainDialog(), WM_COMMAND, kDeleteFrameCommand, 0);
    while (IsKeyDown(VK_DELETE)) SleepMs(kKeyPollMs);
  }
  // The active window is asked for again, since the deletion above can have changed it. Ctrl
  // without Alt shows the extremes, except while the job manager is active.
  if (GetActiveWindow() != static_cast<HWND>(gJobManagerWindow) && IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU) &&
      MainDialog())
    ShowBrightnessExtremes(MainDialog(), nullptr);
  UpdateScanButtons(palette, false);
  SetToolButtonState(palette, kPaletteAuto, false);
}

// Over the tab control, a control of the shown page gives that page's hint;
// anywhere else the palette's own.
void UpdatePaletteHintLine(HWND palette) {
  POINT at;
  RECT tabs;
  int pageId = 0;
  HWND page = ShownPalettePage(&pageId);
  // With no page shown, the cursor outside the tabs or no control under it, the palette's own hint
  // is used.
  if (page && GetCursorPos(&at) && GetWindowRect(GetDlgItem(palette, kTabControl), &tabs) && PtInRect(&tabs, at) &&
      FindChildUnderPoint(page, at.x, at.y, 0, 0) != 0) {
    UpdateHintLine(palette, pageId, page);
    return;
  }
  UpdateHintLine(palette, kPaletteTemplate, nullptr);
}

void PaletteTimer(HWND palette, UINT_PTR timer) {
  // Each case sets its timer again after its work, so a slow handler, such as the wait for the
  // Delete key, is never entered a second time by its own timer.
  KillTimer(palette, timer);
  switch (timer) {
    case kFieldEditTimer:
      // While a modal dialog runs, a pending edit is that dialog's field, which its own timer puts right.
      if (gToolWindowDisableCount == 0 && PendingFieldEditDue() && ApplyFieldEdit(PaletteFramePage(), gPendingEditId))
        ReloadFramePanel();
      SetTimer(palette, timer, kFieldEditMs, nullptr);
      break;
    case kDeleteKeyTimer:
      if (MainDialog()) AnimateCurrentFrameOutline(GetDlgItem(MainDialog(), kMainPreview));
      DeleteKeyTick(palette);
      SetTimer(palette, timer, kDeleteKeyMs, nullptr);
      break;
    case kHintTimer:
      UpdatePaletteHintLine(palette);
      SetTimer(palette, timer, kHintMs, nullptr);
      break;
    case kIdleTimer:
      SetTimer(palette, timer, kIdleMs, nullptr);
      break;
    default:
      break;
  }
}

// Another program's command block: open an image, or load a calibration profile and open an image.
bool ExternalCommandBlockRun(const ExternalCommandBlock& command) {
  // The calibration is dealt with before the image is opened, so the new image is shown with the
  // new tables.
  if (command.command == 2) {
    ApplyExternalCalibration(command.calibrationPath);
    // Whether or not it loads: the cubes of the calibration before would colour the image.
    LoadCalibrationProfile();
    RebuildCalibrationTables();
  }
  // When the image does not open, a calibration loaded above stays in place.
  if (!OpenImageDevice(command.imagePath)) return false;
  DeviceEntry current = {};
  current.kind = kCurrentImageIndex;
  current.index = kCurrentImageIndex;
  return ReopenImageSession(current, nullptr, command.reopen != 0);
}

bool PaletteCopyData(const COPYDATASTRUCT* data) {
  ExternalCommandBlock command;
  // The tests run left to right: null data or a block that does not parse gives false before
  // anything is run.
  return data && ParseExternalCommandBlock(data->lpData, data->cbData, &command) && ExternalCommandBlockRun(command);
}

void PaletteNotify(HWND palette, const NMHDR* header) {
  // A notification the tabs have dealt with is not offered to the tooltips.
  if (OnPaletteTabNotify(palette, header)) return;
  OnTooltipNeedText(kPaletteTemplate, palette, header);
}

void PaletteInitDialog(HWND palette) {
  // Done while the window is still hidden, so it appears in its place and does not jump there.
  RestoreDialogPosition(palette, kPaletteSlot);
  LoadPaletteInfo();
  CreatePalettePages(palette);
  SetMainCaption();
  SetCancelButtonText(palette, false);
  SetPaletteLogo(palette);
  SetCollapseArrow(palette, kPaletteCollapse, 1);
  RefreshPaletteToolButtons();
  ShowWindow(palette, SW_SHOW);
  UpdateScanButtons(palette, true);
  UpdateWindow(palette);
  SetForegroundWindow(palette);
  SetActiveWindow(palette);
  AddDialogTooltips(kPaletteTemplate, palette);
  SetTimer(palette, kFieldEditTimer, kFieldEditMs, nullptr);
  SetTimer(palette, kDeleteKeyTimer, kDeleteKeyMs, nullptr);
  SetTimer(palette, kHintTimer, kHintMs, nullptr);
  SetTimer(palette, kIdleTimer, kIdleMs, nullptr);
  // The buttons' class draws no cursor of its own: WM_SETCURSOR chooses it over button 1066.
  gSavedButtonCursor =
      reinterpret_cast<HCURSOR>(SetClassLongPtrA(GetDlgItem(palette, kPalettePipette), GCLP_HCURSOR, 0));
}

void PaletteDestroy(HWND palette) {
  SavePaletteInfo();
  RemoveDialogTooltips(kPaletteTemplate, palette);
  // Windows sends WM_DESTROY to a parent before its children go, so the pages and buttons can
  // still be reached here and below.
  DestroyPalettePages(palette);
  for (UINT_PTR timer : {kFieldEditTimer, kDeleteKeyTimer, kHintTimer, kIdleTimer}) KillTimer(palette, timer);
  // The cursor belongs to the window class, not to this one button, so the change would outlast
  // the palette if it were not put back.
  SetClassLongPtrA(GetDlgItem(palette, kPalettePipette), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gSavedButtonCursor));
  gSavedButtonCursor = nullptr;
  // No button or static frees the image it shows, not even one its template
  // loaded; a host may load and unload the source many times.
  FreeScanButtonBitmap();
  const int images[] = {kPaletteLogo, kPaletteCollapse};
  DropStaticImages(palette, images, 2);
  if (gPaletteHook) UnhookWindowsHookEx(gPaletteHook);
  gPaletteHook = nullptr;
  gActivePaletteTool = kToolNone;
  // From here Palette() returns null, and calls such as RefreshPaletteToolButtons return at once.
  gPaletteWindow = nullptr;
}

}  // namespace

INT_PTR CALLBACK PaletteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Set before the initialisation, because CreateDialogParamA has not returned yet and
      // RefreshPaletteToolButtons finds the window through Palette().
      gPaletteWindow = dialog;
      PaletteInitDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      return PaletteCommand(dialog, wParam, lParam);
    case WM_NOTIFY:
      PaletteNotify(dialog, reinterpret_cast<const NMHDR*>(lParam));
      return FALSE;
    case WM_SETCURSOR:
      // A dialog procedure gives this message's result through DWLP_MSGRESULT; TRUE only says that
      // it was handled.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, PaletteSetCursor(dialog));
      return TRUE;
    case WM_TIMER:
      PaletteTimer(dialog, wParam);
      return TRUE;
    case WM_COPYDATA:
      // The sender gets this as the result of its SendMessage: nonzero when the image was opened
      // and the session reopened.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, PaletteCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)));
      return TRUE;
    case WM_RBUTTONUP:
      ShowPaletteContextMenu(dialog);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kPaletteSlot);
      // FALSE leaves the message to the default handling, which produces WM_SIZE and WM_MOVE from
      // it.
      return FALSE;
    case WM_DESTROY:
      PaletteDestroy(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

bool CreateFloatingPalette(HWND owner) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  // The hook covers this thread only and goes in before the window exists; if the window cannot be
  // created, it is taken out again below.
  gPaletteHook = SetWindowsHookExA(WH_MSGFILTER, PaletteMsgFilterHook, nullptr, GetCurrentThreadId());
  HWND palette = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kPaletteTemplate), owner, PaletteProc, 0);
  if (!palette && gPaletteHook) {
    UnhookWindowsHookEx(gPaletteHook);
    gPaletteHook = nullptr;
  }
  return palette != nullptr;
}

bool DestroyFloatingPalette() {
  // With a window, PaletteDestroy has removed the hook and cleared both handles by the time this
  // returns. The lines below matter when there was no window, and they make a second call
  // harmless.
  if (Palette()) DestroyWindow(Palette());
  if (gPaletteHook) UnhookWindowsHookEx(gPaletteHook);
  gPaletteHook = nullptr;
  gPaletteWindow = nullptr;
  return true;
}

void RefreshPaletteToolButtons() {
  HWND palette = Palette();
  if (!palette) return;
  // Zoom alone shows a lasting state here. A caller that wants another button pressed, as the
  // pipette does, must set it afterwards.
  for (int id : kToolButtonOrder) SetToolButtonState(palette, id, id == kPaletteZoom && gPreviewZoomed);
}
