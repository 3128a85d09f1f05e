#include "ui/main/win32/main_dialog_win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ui/main/win32/main_dialog_parts_win32.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "foundation/win32/global_dib_draw_win32.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/param_snapshot.h"
#include "frames/task_route_palette.h"
#include "frames/mask_services.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/frame_panel_layout_win32.h"
#include "frames/win32/mask_regions_win32.h"
#include "ui/main/frame_mouse_edit.h"
#include "ui/main/win32/frame_edit_view_win32.h"
#include "ui/main/win32/frame_overlay_win32.h"
#include "output/file_output.h"
#include "output/job_manager.h"
#include "ui/output/job_entry_edit_win32.h"
#include "ui/output/job_manager_window_win32.h"
#include "output/transfer_check.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "ui/sharpen/negative_curves_page_win32.h"
#include "ui/sharpen/negative_film_levels_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "state/data_source_state.h"
#include "ui/shell/frame_region_refresh.h"
#include "ui/main/frame_settings_reset.h"
#include "ui/main/main_commands.h"
#include "ui/main/marked_points.h"
#include "ui/main/preview_cursor.h"
#include "ui/shell/preview_geometry.h"
#include "ui/main/preview_orientation_store.h"
#include "ui/shell/preview_param.h"
#include "ui/shell/preview_services.h"
#include "ui/main/win32/brightness_extremes_win32.h"
#include "ui/main/win32/image_session_win32.h"
#include "ui/main/win32/main_caption_win32.h"
#include "ui/main/win32/tool_bitmaps_win32.h"
#include "ui/main/win32/tool_strip_images_win32.h"
#include "ui/main/win32/tool_strip_win32.h"
#include "ui/main/ui_state_records.h"
#include "ui/shell/win32/dialog_placement.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/channel_buttons_win32.h"
#include "ui/shell/win32/dialog_size_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/shell/win32/sharpen_request_win32.h"
#include "ui/sharpen/sharpen_dialog_win32.h"
#include "ui/main/palette_tools.h"
#include "ui/shell/win32/window_rects_win32.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/shell/window_state_records.h"
#include "ui/main/win32/scan_params_ole_win32.h"
#include "ui/main/floating_palette.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/main/win32/floating_palette_win32.h"

namespace main_dialog {

HWND PreviewControl(HWND dialog) { return GetDlgItem(dialog, kPreviewControl); }

RECT FramePreviewRect(const FrameRecord& frame) {
  const Rect16 r = FrameToPreviewRect(frame.originX, frame.originY, frame.width, frame.height, true, nullptr);
  return RECT{r.left, r.top, r.right, r.bottom};
}

}  // namespace main_dialog

using namespace main_dialog;

namespace {

// The preview-correction flag: frame changes re-render the preview with the frame's corrections.
bool LivePreviewOn() { return GetDefault(gDefaults, kDefaultLivePreview) != 0; }
constexpr int kPreviewFrame = 1081;
constexpr int kMainDialogSlot = 0;
constexpr int kMainDialogTemplate = 110, kHintLine = 1214;
constexpr UINT_PTR kHintTimer = 5011;
constexpr UINT kHintMs = 250;
constexpr uint32_t kWarningCaption = 500;
constexpr uint32_t kDeleteEverythingAlert = 505;
constexpr uint32_t kHoldPollMilliseconds = 10;

WNDPROC gPreviewControlProc = nullptr;
HCURSOR gPreviewClassCursor = nullptr;

// The window's rectangle as it last was upright and turned by a quarter: a
// turn back to an orientation the window has shown takes that rectangle
// again, so that turning never walks the window across the screen.
struct TurnPlacement {
  RECT rect[2];
  bool known[2];
};
TurnPlacement gTurnPlacement = {};


// With the preview image its rows, oriented and matched for the monitor, else the control's face lightened a little.
void PaintPreview(HWND dialog, HDC dc) {
  if (gPreviewDib) {
    DrawGlobalDibRows(gPreviewDib, dialog, kPreviewControl, dc, 0, 0, true);
    return;
  }
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  auto light = [](int v) { return std::min(v, 247) + 8; };
  HBRUSH brush = CreateSolidBrush(RGB(light(GetRValue(face)), light(GetGValue(face)), light(GetBValue(face))));
  RECT client;
  GetClientRect(PreviewControl(dialog), &client);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
}


// A zoomed preview is prescanned again as the zoom box.
void RunPrescanRoad(HWND dialog) {
  // A prescan ends the preview's tool mode and turns the calibration switch off.
  gCalibrationFlag = 0;
  gPreviewToolMode = 0;
  if (gPreviewZoomed) {
    gUiBusyState = kUiPrescanRunning;
    ZoomMainPreview(dialog, true);
    gUiBusyState = kUiIdle;
    SetToolButtonState(static_cast<HWND>(gPaletteWindow), kPaletteZoom, gPreviewZoomed);
  } else {
    DeletePreviewAuxFile();
    // An 8-bit negative measured automatically is read with the levels of its film.
    MeasureEightBitNegative();
    RunMainPrescan(dialog);
    // The new preview comes unprocessed: with the preview-correction flag it
    // shows the frames' corrections, as the scan will.
    if (LivePreviewOn()) RefreshFramesPreview(2);
    PaintPreviewNow(dialog);
  }
  // A negative measured automatically is measured again on the new preview.
  if (NegativeToolFollowsFrame()) SyncNegativeFromFrame();
  UpdateToolStripImages(dialog);
  RefreshPaletteToolButtons();
}

// The frame the transfer check refused, shown as the current one.
void ShowRefusedFrame() {
  PreviewEditView view(static_cast<HWND>(gMainDialog), kPreviewControl);
  ShowFramesAfterListChange(view);
}

void RunScanRoad() {
  // The scan button takes the edited frame back into its job entry.
  if (IsEditingJobEntry()) {
    CommitJobEntryEdit();
    return;
  }
  if (!OfferJobSave()) return;
  // In file mode the user first chooses where the files go.
  if (gFileOutputMode && !ChooseScanOutputFile(gMainDialog)) return;
  if (!CheckFramesBeforeTransfer(ShowRefusedFrame)) return;
  StorePreviewParam();
  MainWindowService().startTransfer();
}

// Not while zoomed. The last frame is not deleted: when the user confirms,
// the frames, the previews and their files start afresh instead.
void DeleteFrameCommand(HWND dialog) {
  if (gPreviewZoomed) return;
  if (CountFrames() > 1) {
    PreviewEditView view(dialog, kPreviewControl);
    view.DrawFocusPointMarker();
    DeleteCurrentFrameInteractive(view);
    return;
  }
  if (ShowAlert(GetModuleInstance(), kWarningCaption, kDeleteEverythingAlert, true, dialog) != kAnswerYes) return;
  ResetFrameSettings(true);
  DeletePreviewFiles(true, true);
  FreePreviewBuffers();
  PaintPreviewNow(dialog);
  UpdateFramePanelEnabling();
  SaveParamSnapshot();
}

// The preview laid out for the new orientation and the current frame rendered again.
void RedrawPreviewAfterRotation(HWND dialog) {
  InvalidateRect(PreviewControl(dialog), nullptr, TRUE);
  InvalidateRect(GetDlgItem(dialog, kPreviewFrame), nullptr, TRUE);
  LayoutPreviewArea(dialog);
  if (!gCurrentFrame) return;
  PreviewEditView view(dialog, kPreviewControl);
  RefreshPreviewAfterFrameChange(*gCurrentFrame, false, true, 2, view);
}

// A quarter turn clockwise; with Shift the other way, which is three turns
// unless exactly one mirror is on, since a single mirror reverses the turning.
void RotateCommand(HWND dialog) {
  const bool oneMirror = (PreviewMirrorH() != 0) != (PreviewMirrorV() != 0);
  const int turns = IsKeyDown(kVirtualKeyShift) != oneMirror ? 3 : 1;
  const int before = OrientationSwapAxes() ? 1 : 0;
  GetWindowRect(dialog, &gTurnPlacement.rect[before]);
  gTurnPlacement.known[before] = true;
  for (int i = 0; i < turns; ++i) RotatePreviewQuarter();
  const int after = OrientationSwapAxes() ? 1 : 0;
  if (gTurnPlacement.known[after]) {
    const RECT& r = gTurnPlacement.rect[after];
    SetWindowPos(dialog, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  }
  if (FrameRecord* frame = gCurrentFrame) {
    frame->mirrorH = PreviewMirrorH();
    frame->mirrorV = PreviewMirrorV();
    frame->quarterTurns = static_cast<uint16_t>(PreviewQuarterTurns());
  }
  ShowOriginalSize();
  ShowOutputSize();
  ShowScaleFields();
  // The lock images trade places with the fields they stand beside.
  ShowFrameUnits();
  ShowFrameOrientation(dialog);
  RedrawPreviewAfterRotation(dialog);
}

// Each frame's place in the list, at the top left of its outline.
void DrawFrameNumbers(HWND dialog) {
  HWND control = PreviewControl(dialog);
  HDC dc = GetDC(control);
  unsigned number = 0;
  for (const FrameListNode* node = FrameListHead(); node; node = node->next) {
    const RECT r = FramePreviewRect(node->frame);
    char text[8];
    const int length = std::snprintf(text, sizeof text, "%u", ++number);
    TextOutA(dc, r.left + 4, r.top + 4, text, length);
  }
  ReleaseDC(control, dc);
}

// The numbers show while the button stays held.
void FrameNumbersCommand(HWND dialog) {
  DrawFrameNumbers(dialog);
  while (IsKeyDown(kVirtualKeyLeftButton)) SleepMs(kHoldPollMilliseconds);
  PaintPreviewNow(dialog);
}

// Ctrl+Z: the parameters before the last change exchanged with the current
// ones, so that a second Ctrl+Z redoes it.
void UndoCommand(HWND dialog) {
  // The area the frame leaves goes back to the unprocessed preview first.
  if (LivePreviewOn() && gCurrentFrame) {
    PreviewEditView view(dialog, kPreviewControl);
    RestoreFrameArea(*gCurrentFrame, view);
  }
  SwapParamSnapshot();
  ReloadFramePanel();
  if (LivePreviewOn()) RefreshFramesPreview(2);
  PaintPreviewNow(dialog);
}

// The frame page asked for the sharpening dialog after a descreening kind was
// chosen; the page shows what the dialog left, and the guided palette's step ends.
void OpenSharpenDialog(HWND dialog) {
  RunSharpenDialog(dialog);
  ReloadFramePanel();
  kPaletteTools.guidedStepDone();
}

BOOL MainDialogCommand(HWND dialog, WPARAM wParam) {
  const int command = LOWORD(wParam);
  if (TakeCommandWhileBusy(command)) return TRUE;
  switch (command) {
    case kCommandCancel:
    case kCommandPaletteCancel:
    case kCommandCloseKey:
      if (IsEditingJobEntry()) EndJobEntryEdit();
      else if (OfferJobSave()) MainWindowService().requestClose();
      return TRUE;
    case kCommandPrescan:
      // Without Alt (outside a zoomed view) the button reads "Öffnen" and opens
      // another image; while a job entry is edited it reads "Prescan" and the
      // image with its frames stays.
      if (IsKeyDown(kVirtualKeyAlt) != gPreviewZoomed || IsEditingJobEntry()) {
        RunPrescanRoad(dialog);
      } else {
        if (gDeviceTable.count > kOpenImageRow) ReopenImageSession(gDeviceTable.entries[kOpenImageRow], nullptr, false);
        ShowNegativeTool();
      }
      return FALSE;
    case kCommandOverview:
      if (!IsEditingJobEntry() && ReinitializeSource(0)) {
        UpdateToolWindows();
        PostDeviceCommand(kCommandDevicePrescan, true);
      }
      return FALSE;
    case kCommandDevicePrescan:
      RunPrescanRoad(dialog);
      return TRUE;
    case kCommandScan:
      RunScanRoad();
      return TRUE;
    case kCommandPreview:
      return TRUE;
    case kCommandRotate:
      RotateCommand(dialog);
      return FALSE;
    case kCommandFilmstripOffset:
      gPreviewToolMode = gPreviewToolMode == kFilmstripOffsetMode ? 0 : kFilmstripOffsetMode;
      return FALSE;
    case kCommandDeleteFrame:
      DeleteFrameCommand(dialog);
      return FALSE;
    case kCommandFrameNumbers:
      FrameNumbersCommand(dialog);
      return FALSE;
    case kCommandUndo:
      UndoCommand(dialog);
      return TRUE;
    case kCommandToolStripSelector:
      // One step on, with Shift one step back, of the four values.
      WriteTdemSetting(static_cast<uint8_t>((ReadTdemSetting() + (IsKeyDown(kVirtualKeyShift) ? 3 : 1)) % 4));
      ReopenCurrentDevice();
      return FALSE;
    case kCommandJobManager:
      OpenJobManager();
      return TRUE;
    case kCommandBrightnessExtremes: {
      if (IsKeyDown(kVirtualKeyShift) &&
          (gSpecialCursorId == kCursorBrightestPoint || gSpecialCursorId == kCursorDarkestPoint)) {
        PlaceExtremeFixedPoint(gSpecialCursorId == kCursorBrightestPoint);
        return FALSE;
      }
      const RECT button = ItemRectInDialog(dialog, kCommandBrightnessExtremes);
      if (GetActiveWindow() != static_cast<HWND>(gJobManagerWindow)) ShowBrightnessExtremes(dialog, &button);
      return FALSE;
    }
    default:
      return ToolStripCommand(dialog, command);
  }
}

LRESULT CALLBACK PreviewControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    PaintPreview(GetParent(control), dc);
    DrawAllFrames(control, dc);
    EndPaint(control, &paint);
    return 0;
  }
  // The pointer moving over the preview: the densitometer measures under it
  // (a drag's own loop measures while a button is held).
  if (message == WM_MOUSEMOVE && !(wParam & (MK_LBUTTON | MK_RBUTTON))) TrackCursorForDensitometer();
  if (message == WM_LBUTTONDOWN && gUiBusyState == kUiIdle && IsCurvesPageToggleOn()) {
    // While the negative tool edits a film curve a click picks its colour point.
    RECT client;
    GetClientRect(control, &client);
    NegativeCurvesUpdate(static_cast<int16_t>(LOWORD(lParam)) / static_cast<double>(std::max<LONG>(client.right, 1)),
                         static_cast<int16_t>(HIWORD(lParam)) / static_cast<double>(std::max<LONG>(client.bottom, 1)));
    return 0;
  }
  if (message == WM_LBUTTONDOWN && gUiBusyState == kUiIdle) {
    // The loops follow the mouse until the button is released.
    PreviewEditView view(GetParent(control), kPreviewControl);
    PressOnPreview(WinPoint{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))}, view);
    // A pick of the pipette may have ended its tool: the palette's button follows.
    RefreshPaletteToolButtons();
    SetToolButtonState(static_cast<HWND>(gPaletteWindow), kPalettePipette, gActivePaletteTool == kToolPipette);
    return 0;
  }
  return CallWindowProcA(gPreviewControlProc, control, message, wParam, lParam);
}

// The main dialog's share of the panel's first fill: its caption, then the
// preview laid out at the stored size.
void InitMainDialogPanel(HWND dialog) {
  SetMainCaption();
  ApplyStoredDialogSize(dialog, gPreviewZoomed);
  LayoutPreviewArea(dialog);
}

// The dialog takes frames' settings dropped from this or another window.
void AcceptFrameDrops(HWND dialog) {
  RegisterScanParamsFormat();
  ScanParamsDropTarget* target = NewDropTarget();
  if (!target) return;
  // Without OLE on this thread there are no drops.
  if (FAILED(CoLockObjectExternal(target, TRUE, TRUE))) {
    target->Release();
    return;
  }
  gScanParamsDropTarget = target;
  RegisterDragDrop(dialog, target);
}

void EndFrameDrops(HWND dialog) {
  ScanParamsDropTarget* target = gScanParamsDropTarget;
  if (!target) return;
  gScanParamsDropTarget = nullptr;
  RevokeDragDrop(dialog);
  // The lock holds the last reference: unlocking deletes the target.
  target->Release();
  CoLockObjectExternal(target, FALSE, TRUE);
}

void MainDialogInit(HWND dialog) {
  LoadToolBitmaps();
  LoadButtonBitmaps();
  LoadDialogPositions();
  RestoreDialogPosition(dialog, kMainDialogSlot);
  LoadPreviewOrientation();
  gTurnPlacement = TurnPlacement{};
  FreePreviewBuffers();
  gPreviewZoomed = false;
  DeleteAllFrames();
  ResetUiState();
  LayoutFramePanelControls(dialog);
  InitMainDialogPanel(dialog);
  InitFramePanel();
  SetupZoomSpin(dialog);
  ShowWindow(dialog, SW_SHOWNORMAL);
  UpdateWindow(dialog);
  SetForegroundWindow(dialog);
  SetActiveWindow(dialog);

  HWND control = PreviewControl(dialog);
  gPreviewClassCursor = reinterpret_cast<HCURSOR>(SetClassLongPtrA(control, GCLP_HCURSOR, 0));
  gPreviewControlProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviewControlProc)));
  UpdateToolStripImages(dialog);
  UpdateOrientationButtons(dialog);
  PaintPreviewNow(dialog);
  CreateTooltipWindow();
  AddDialogTooltips(kMainDialogTemplate, dialog);
  SetTimer(dialog, kHintTimer, kHintMs, nullptr);
}

// The hint line on the menu colour, in the colour of its hint.
INT_PTR HintLineColours(HWND control, HDC dc) {
  if (GetDlgCtrlID(control) != kHintLine) return FALSE;
  SetBkColor(dc, GetSysColor(COLOR_MENU));
  SetTextColor(dc, HintLineColour());
  return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_MENU));
}

void MainDialogDestroy(HWND dialog) {
  RemoveDialogTooltips(kMainDialogTemplate, dialog);
  DestroyTooltipWindow();
  KillTimer(dialog, kHintTimer);
  SaveDialogSize(dialog);
  HWND control = PreviewControl(dialog);
  if (gPreviewControlProc) SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPreviewControlProc));
  SetClassLongPtrA(control, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gPreviewClassCursor));
  gPreviewControlProc = nullptr;
  gPreviewClassCursor = nullptr;
  FreeMaskRegionCache();
  FreeMaskBrushes();
  ForgetPreviewLayout();
  FreeButtonBitmaps();
  ReleaseToolStripImages(dialog);
  ShutdownJobManager();
  FreeToolBitmaps();
  gMainDialog = nullptr;
}

}  // namespace

void ZoomMainPreview(HWND dialog, bool zoom) {
  if (zoom) {
    // The zoomed frame and the preview size, which the sizing of a zoomed window keeps.
    const FrameRecord* current = gCurrentFrame;
    const DRect frame = current ? DRect{current->originX, current->originY, current->width, current->height} : DRect{};
    uint32_t rect[8];
    static_assert(sizeof rect == sizeof frame, "four doubles");
    std::memcpy(rect, &frame, sizeof rect);
    DeleteZoomInfo();
    WriteZoomInfo(rect, gPreviewClientRect.right - gPreviewClientRect.left,
                  gPreviewClientRect.bottom - gPreviewClientRect.top);
    gPreviewZoomed = true;
  }
  StartMainPrescan(dialog, zoom);
  PaintPreviewNow(dialog);
}

void PaintPreviewNow(HWND dialog) {
  HWND control = PreviewControl(dialog);
  HDC dc = GetDC(control);
  PaintPreview(dialog, dc);
  DrawAllFrames(control, dc);
  ReleaseDC(control, dc);
}

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      AcceptFrameDrops(dialog);
      gMainDialog = dialog;
      MainDialogInit(dialog);
      PostDeviceCommand(kCommandDevicePrescan, false);
      // The guided palette reopens as the tool strip's button opens it, once the dialog runs.
      if (gTaskRoutePalette && gTaskRoutePalette->IsPaletteShown())
        PostMessageA(dialog, WM_COMMAND, kCommandGuidedPalette, 0);
      return TRUE;
    case WM_DESTROY:
      EndFrameDrops(dialog);
      MainDialogDestroy(dialog);
      return FALSE;
    case WM_COMMAND:
      return MainDialogCommand(dialog, wParam);
    case kRefreshMainCaptionMessage:
      SetMainCaption();
      return TRUE;
    case kOpenSharpenDialogMessage:
      OpenSharpenDialog(dialog);
      return TRUE;
    case WM_TIMER:
      if (wParam != kHintTimer) return FALSE;
      KillTimer(dialog, kHintTimer);
      UpdateHintLine(dialog, kMainDialogTemplate, nullptr);
      SetTimer(dialog, kHintTimer, kHintMs, nullptr);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      return HintLineColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_NOTIFY:
      return OnTooltipNeedText(kMainDialogTemplate, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_SETCURSOR:
      return MainDialogSetCursor(dialog);
    case WM_DRAWITEM:
      if (wParam != kPreviewFrame) return FALSE;
      DrawPreviewFrame(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_SIZING:
      return LimitMainDialogSizing(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) ResizeMainDialog(dialog);
      return FALSE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kMainDialogSlot);
      return FALSE;
    default:
      return FALSE;
  }
}
