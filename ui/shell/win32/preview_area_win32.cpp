#include "ui/shell/win32/preview_area_win32.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/win32/global_dib_draw_win32.h"
#include "frames/frame_list.h"
#include "frames/orientation/preview_orientation.h"
#include "output/job_manager.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/frame_geometry.h"
#include "session/prescan.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/main_window_layout.h"
#include "ui/shell/panel_table.h"
#include "ui/shell/prescan_busy_state.h"
#include "ui/shell/preview_paint_platform.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/win32/dialog_size_win32.h"
#include "ui/shell/win32/palette_buttons_win32.h"
#include "ui/shell/win32/preview_layout_win32.h"
#include "ui/shell/win32/window_rects_win32.h"

HWND gPaletteGeneralPage = nullptr;

namespace {

constexpr int kPreviewControl = 1047;
constexpr int kPreviewFrame = 1081;
constexpr int kHintLine = 1214;

HWND PreviewControl(HWND dialog) { return GetDlgItem(dialog, kPreviewControl); }

DRect CurrentFrameRect() {
  const FrameRecord* f = gCurrentFrame;
  return f ? DRect{f->originX, f->originY, f->width, f->height} : DRect{};
}

// The window minus the preview control, kept from the last layout for WM_SIZE.
SIZE gDialogExtra = {};
bool gLayoutDone = false;

// The preview's height over its width, as the control shows the scan area.
double PreviewRatio() {
  double ratio = gScanAreaInches.width > 0 ? gScanAreaInches.height / gScanAreaInches.width : 1.0;
  return OrientationSwapAxes() ? 1.0 / ratio : ratio;
}

MainWindowSizing CurrentSizing() {
  MinimumPreviewInputs minimum = {};
  GetDeviceScanExtent(&minimum.extentWidth, &minimum.extentHeight);
  if (OrientationSwapAxes()) std::swap(minimum.extentWidth, minimum.extentHeight);
  minimum.minPercent = GetDeviceScaleLimits().minPercent;
  minimum.factorA = kPreviewFactorA;
  minimum.factorB = kPreviewFactorB;
  // The side panel's controls stay inside the window.
  minimum.panelHeight = std::max<int32_t>(0, FramePanelContentHeight() - gPreviewClientRect.top);
  minimum.ratio = PreviewRatio();
  MainWindowSizing sizing = {};
  sizing.ratio = minimum.ratio;
  MinimumPreviewSize(&sizing.minWidth, &sizing.minHeight, minimum);
  sizing.extraWidth = gDialogExtra.cx;
  sizing.extraHeight = gDialogExtra.cy;
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  sizing.work = WinRect{work.left, work.top, work.right, work.bottom};
  return sizing;
}

// The preview control at width x height, its frame round it and the hint
// line below it.
void PlacePreviewControls(HWND dialog, LONG width, LONG height) {
  const RECT preview = ItemRectInDialog(dialog, kPreviewControl);
  MoveWindow(PreviewControl(dialog), preview.left, preview.top, width, height, FALSE);
  MoveWindow(GetDlgItem(dialog, kPreviewFrame), preview.left - kPreviewFrameMargin, preview.top - kPreviewFrameMargin,
             width + 2 * kPreviewFrameMargin, height + 2 * kPreviewFrameMargin, FALSE);
  const RECT hint = ItemRectInDialog(dialog, kHintLine);
  MoveWindow(GetDlgItem(dialog, kHintLine), preview.left, preview.top + height + 6, hint.right - hint.left,
             hint.bottom - hint.top, FALSE);
  gPreviewClientRect = WinRect{preview.left, preview.top, preview.left + width, preview.top + height};
}

// The preview pass at the control's size: over the whole scan area, or while
// zoomed over the zoom box round the current frame.
void SetupPreviewPass() {
  const LONG width = gPreviewClientRect.right - gPreviewClientRect.left;
  const LONG height = gPreviewClientRect.bottom - gPreviewClientRect.top;
  FrameRecord& pass = gDataSourceState.frameStateArea.scratchFrame;
  if (gPreviewZoomed) {
    ComputePreviewGeometry(CurrentFrameRect(), width, height, &pass);
    gZoomBox = DRect{pass.originX, pass.originY, pass.width, pass.height};
    gPrescanArea = gZoomBox;
    return;
  }
  pass.originX = pass.originY = 0.0;
  pass.width = gScanAreaInches.width;
  pass.height = gScanAreaInches.height;
  SetupPrescanFrame(&pass, width, height);
  gPrescanArea = DRect{0.0, 0.0, gScanAreaInches.width, gScanAreaInches.height};
}

// The pass set up, and the preview buffers remade at the control's size from the stored preview.
bool PreparePreviewPass() {
  SetupPreviewPass();
  return UpdatePreviewLayout();
}

// The prescan's window: its preview control, the Ctrl+"." keys and the
// cancel commands of the busy state.
class MainWindowPrescanView : public PrescanView {
 public:
  explicit MainWindowPrescanView(HWND dialog) : dialog_(dialog) {}
  void PreviewSize(int32_t* width, int32_t* height) override {
    RECT client;
    GetClientRect(PreviewControl(dialog_), &client);
    *width = client.right;
    *height = client.bottom;
  }
  bool StopRequested() override {
    PumpPaletteMouseInput();
    return gUiBusyState == kUiCancelRequested;
  }
  void DrawRows(int32_t first, int32_t count) override {
    DrawGlobalDibRows(gPreviewDib, dialog_, kPreviewControl, nullptr, first, count, true);
  }
  void ShowPrescanRunning(bool running) override { SetCancelButtonText(static_cast<HWND>(gPaletteWindow), running); }
  bool RestoreStoredPreview() override {
    SetupPreviewPass();
    if (!UpdatePreviewLayout()) return false;
    RepaintMainPreview();
    return true;
  }

 private:
  HWND dialog_;
};

}  // namespace

// WM_SIZING: the dragged rectangle follows the preview's rules.
BOOL LimitMainDialogSizing(int edge, RECT* dragged) {
  if (!gLayoutDone) return FALSE;
  const WinRect r = LimitMainWindowRect(WinRect{dragged->left, dragged->top, dragged->right, dragged->bottom}, edge,
                                        CurrentSizing());
  *dragged = RECT{r.left, r.top, r.right, r.bottom};
  return TRUE;
}

// WM_SIZE: the preview takes the window's new size less the extra size; the
// preview is remade at it from the stored preview.
void ResizeMainDialog(HWND dialog) {
  if (!gLayoutDone) return;
  RECT window;
  GetWindowRect(dialog, &window);
  const LONG width = window.right - window.left - gDialogExtra.cx;
  const LONG height = window.bottom - window.top - gDialogExtra.cy;
  if (width < 1 || height < 1) return;
  if (width == gPreviewClientRect.right - gPreviewClientRect.left &&
      height == gPreviewClientRect.bottom - gPreviewClientRect.top)
    return;
  FreePreviewBuffers();
  PlacePreviewControls(dialog, width, height);
  PreparePreviewPass();
  // Every frame within the scan area again: no wider or higher, its origin moved back.
  auto limit = [](FrameRecord& f) {
    KeepRectInArea(&f.originX, &f.originY, &f.width, &f.height, gScanAreaInches.width, gScanAreaInches.height);
  };
  limit(gDataSourceState.frameStateArea.scratchFrame);
  limit(gDataSourceState.frameStateArea.defaultFrame);
  for (FrameListNode* node = FrameListHead(); node; node = node->next) limit(node->frame);
  // The controls were moved without repainting: the preview and its frame
  // redrawn whole from the remade bitmap, and the places they left erased.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  // The size a job entry's edit brings is the entry's, not the window's own.
  if (!IsEditingJobEntry()) SaveDialogSize(dialog);
}

// The preview control keeps the aspect of the scan area within the work
// area and the device's minimum; its frame and the hint line follow it, and
// the preview pass is set up for its size. A stored preview of the image is
// taken back when one exists.
// Nothing else paints the ring between the line and the preview: the dialog
// clips its children, and the preview covers only its own rectangle. So
// whatever a larger or turned preview left there goes when the frame is redrawn.
void DrawPreviewFrame(const DRAWITEMSTRUCT& item) {
  const RECT& r = item.rcItem;
  const int m = kPreviewFrameMargin;
  const RECT ring[] = {{r.left, r.top, r.right, r.top + m},
                       {r.left, r.bottom - m, r.right, r.bottom},
                       {r.left, r.top + m, r.left + m, r.bottom - m},
                       {r.right - m, r.top + m, r.right, r.bottom - m}};
  for (const RECT& strip : ring) FillRect(item.hDC, &strip, GetSysColorBrush(COLOR_3DFACE));
  RECT edge = r;
  DrawEdge(item.hDC, &edge, EDGE_ETCHED, BF_RECT);
}

void LayoutPreviewArea(HWND dialog) {
  FreePreviewBuffers();
  gPreviewExtentWidth = gScanAreaInches.width;
  gPreviewExtentHeight = gScanAreaInches.height;
  RECT window, preview = ItemRectInDialog(dialog, kPreviewControl);
  GetWindowRect(dialog, &window);
  gDialogExtra = SIZE{(window.right - window.left) - (preview.right - preview.left),
                      (window.bottom - window.top) - (preview.bottom - preview.top)};
  const WinRect limited =
      LimitMainWindowRect(WinRect{window.left, window.top, window.right, window.bottom}, 0, CurrentSizing());
  // Resizing the window below sends WM_SIZE: the controls are placed first, so that it finds nothing to do.
  PlacePreviewControls(dialog, limited.right - limited.left - gDialogExtra.cx,
                       limited.bottom - limited.top - gDialogExtra.cy);
  gLayoutDone = true;
  SetWindowPos(dialog, nullptr, limited.left, limited.top, limited.right - limited.left, limited.bottom - limited.top,
               SWP_NOZORDER);
  PreparePreviewPass();
  // The controls were moved without repainting: all of them drawn again at their new places.
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ForgetPreviewLayout() { gLayoutDone = false; }

int16_t RunMainPrescan(HWND dialog) {
  gUiBusyState = kUiPrescanRunning;
  MainWindowPrescanView view(dialog);
  const int16_t result = RunPrescan(view, false);
  gUiBusyState = kUiIdle;
  return result;
}

int16_t StartMainPrescan(HWND dialog, bool zoom) {
  if (zoom) SetupPreviewPass();
  MainWindowPrescanView view(dialog);
  return StartPrescan(view, zoom);
}
