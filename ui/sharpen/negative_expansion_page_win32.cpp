/*
 * Runs the dialog page on which a pair of levels for each of four channels is edited by graph
 * markers, colour wheels, saved records or automatic detection. High-bit sources work on
 * gNegativeToolParams16 and copy edits into the frames, while 8-bit sources work on
 * gNegativeToolParams8, which the apply button carries into gNegativeParams8. Handlers change the
 * levels and call RefreshExpansionPage, which updates the controls and sets flags in gPage. A 250
 * ms timer then acts on those flags, recomputing histograms and repainting the graph. InitPage
 * must fill gPage before the other handlers can work, and EndPage empties it again.
 */
#include "ui/sharpen/negative_expansion_page_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/sharpen/negative_expansion_page_parts_win32.h"
#include "ui/color/color_wheel_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/fixed_point.h"
#include "foundation/log/module_string.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "sharpen/negative_preview.h"
#include "sharpen/negative_tool_rules.h"
#include "ui/sharpen/negative_film_levels_win32.h"
#include "ui/sharpen/negative_parameters.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "state/data_source_state.h"
#include "tone/histogram_graph_layout.h"
#include "tone/tone_engine_state.h"
#include "ui/tone/histogram_graph_win32.h"
#include "ui/shell/preview_param.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_area_win32.h"

namespace negative_expansion_page {

ExpansionPage gPage;

}  // namespace negative_expansion_page

using namespace negative_expansion_page;

namespace {

// The index in this table is also the index in gPage.procs, so the order must be the same when the
// procedures are swapped in, called and put back.
const int kSubclassed[5] = {kGraph, kWheel0, kBar0, kWheel1, kBar1};

HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

// Every change of the mask goes into the current frame and the frame copy at once.
void CopyMaskToFrames() {
  float fractions[8];
  U16ToFloats(gNegativeToolParams16, 8, fractions);
  if (gCurrentFrame) std::memcpy(gCurrentFrame->negativeLimits, fractions, sizeof fractions);
  std::memcpy(gSessionFrame.negativeLimits, fractions, sizeof fractions);
}

// A value of 1 in reserved2048 means that the levels were set by hand, 0 that they are automatic.
// The automatic check box shows the inverse.
void MarkSetByHand() {
  if (gCurrentFrame) gCurrentFrame->reserved2048 = 1;
}

// The switch exchanges the roles of the wheels: with gNegativeRgbCmy set, shadows are on wheel 1
// and highlights on wheel 0. Code that needs a role should ask here and not index the array.
ColorWheel* ShadowWheel() { return gPage.wheels[gNegativeRgbCmy ? 1 : 0]; }
ColorWheel* HighlightWheel() { return gPage.wheels[gNegativeRgbCmy ? 0 : 1]; }

// Levels lie in pairs, so channel 2, marker 1 is element 5. The 8-bit graph runs backwards: level
// 255 is at position 0 and level 30 at position 225.
int32_t MarkerPosition(int channel, int marker) {
  if (gPage.highBit) return LevelToGraphPosition(gNegativeToolParams16[2 * channel + marker], kDisplayGamma);
  return 255 - gNegativeToolParams8[2 * channel + marker];
}

// The inverse of MarkerPosition, with the same gamma. In the 8-bit case the position must lie
// within 0 to 255, as 256 would give -1 and be stored as 255.
void SetMarkerPosition(int channel, int marker, int32_t position) {
  if (gPage.highBit)
    gNegativeToolParams16[2 * channel + marker] = GraphPositionToLevel(position, kDisplayGamma);
  else
    gNegativeToolParams8[2 * channel + marker] = static_cast<uint8_t>(255 - position);
}

void PaintGraph(HWND control) {
  PAINTSTRUCT paint;
  // This empty pair only validates the control. Without it Windows would keep sending WM_PAINT,
  // since the graph is drawn afterwards through the page window and not through this device
  // context.
  BeginPaint(control, &paint);
  EndPaint(control, &paint);
  HistogramPaintOptions options = {};
  options.window = gPage.page;
  options.control = kGraph;
  options.histogram = gPage.stale ? nullptr : gPage.histograms;
  options.useHistogram = 1;
  options.singlePaneMarkers = 1;
  options.showRangeMarkers = 1;
  options.useRangeValues = 1;
  for (int k = 0; k < 4; ++k) {
    // Sorting is needed because the 8-bit scale is reversed: levels 10 and 200 become positions
    // 245 and 55.
    const int a = MarkerPosition(k, 0), b = MarkerPosition(k, 1);
    options.rangeLow[k] = std::min(a, b);
    options.rangeHigh[k] = std::max(a, b);
  }
  // The graph draws its panes stacked, with the page's own marker layout.
  HistogramMarkerLayout shared;
  SaveHistogramMarkerLayout(&shared);
  const uint16_t mode = gHistogramDisplayMode;
  gHistogramDisplayMode = kHistogramStacked;
  PaintHistogramGraph(ToneBlock{}, false, &options);
  gHistogramDisplayMode = mode;
  // Painting leaves the marker places in the shared layout. They are kept in gPage.markers for
  // later hit tests, and then the shared layout is put back for other graphs.
  SaveHistogramMarkerLayout(&gPage.markers);
  RestoreHistogramMarkerLayout(&shared);
}

LRESULT CALLBACK PaintedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = GetDlgCtrlID(control);
  // A control that is not in the table gives slot 5. Only painting is replaced here, and other
  // messages go on to the control's former procedure.
  const int slot = static_cast<int>(std::find(kSubclassed, kSubclassed + 5, id) - kSubclassed);
  if (message == WM_PAINT && slot < 5) {
    if (id == kGraph) {
      PaintGraph(control);
      return 0;
    }
    ColorWheel* wheel = gPage.wheels[id == kWheel0 || id == kBar0 ? 0 : 1];
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (wheel) {
      if (id == kWheel0 || id == kWheel1)
        wheel->PaintWheel(dc);
      else
        wheel->PaintBar(dc);
    }
    EndPaint(control, &paint);
    return 0;
  }
  return CallWindowProcA(gPage.procs[slot < 5 ? slot : 0], control, message, wParam, lParam);
}

// The new wheels hold no colours of the current levels yet, so the callers follow up with
// RefreshExpansionPage, which sets them.
void CreateWheels(HWND page) {
  for (ColorWheel*& wheel : gPage.wheels)
    if (wheel) wheel->DeleteColorWheel(1);
  for (int i = 0; i < 2; ++i) {
    gPage.wheels[i] = new ColorWheel();
    gPage.wheels[i]->AttachColorWheel(page, static_cast<int16_t>(i ? kWheel1 : kWheel0),
                                      static_cast<int16_t>(i ? kBar1 : kBar0), 1.0, 0, 0);
  }
}

bool PageParamsDiffer(const uint8_t* other) { return std::memcmp(gNegativeToolParams8, other, 8) != 0; }

void RunUpkeep(HWND page) {
  // The source may change depth while the page is open. The page is then laid out again out of
  // sight, and the histograms are dropped because they belong to the former depth.
  if (NegativeHighBitSource() != gPage.highBit) {
    gPage.highBit = NegativeHighBitSource();
    const bool visible = IsWindowVisible(page);
    if (visible) ShowWindow(page, SW_HIDE);
    LayoutExpansionPage(page);
    if (visible) PlaceNegativeToolPage();
    std::free(gPage.histograms);
    gPage.histograms = nullptr;
    gPage.stale = true;
    gPage.repaint = true;
  }
  if (IsWindowVisible(page)) {
    // Only high-bit histograms are computed here. An 8-bit page stays stale, and its graph is
    // painted without a histogram, until DetectEightBitLevels fills one in.
    if (gPage.stale && gPage.highBit) {
      if (!gPage.histograms) gPage.histograms = static_cast<PreviewHistogram*>(std::calloc(1, sizeof(PreviewHistogram)));
      if (gPage.histograms) {
        PreviewHistogram* h = gPage.histograms;
        ComputeExpansionHistograms(h->grey, h->red, h->green, h->blue, 256, gCurrentFrame, kDisplayGamma, 1);
      }
      gPage.stale = false;
      gPage.repaint = true;
    }
    // Several refreshes between two ticks end in one repaint. While the page is hidden the flags
    // stay set, so the work is done once it shows.
    if (gPage.repaint) InvalidateRect(GetDlgItem(page, kGraph), nullptr, FALSE);
    gPage.repaint = false;
  }
  const uint8_t* working = gNegativeParams8;
  if (!gPage.highBit) {
    // Apply has a purpose only while the edited levels differ from those in effect.
    EnableItem(page, kApplyButton, PageParamsDiffer(working));
    EnableItem(page, kAutoButton, gPreviewDib && gPreviewBaseDib && gCurrentFrame);
    EnableItem(page, kResetButton, PageParamsDiffer(gPage.saved8));
  } else {
    EnableItem(page, kResetButton, true);
    EnableItem(page, kAutoButton, true);
  }
  SelectMatchingNegativeData(page, kDataCombo);
}

// The mask from the two edge colours, when they give a valid range.
void MaskFromEdgeColours() {
  // The reverse of ShowExtremeColours: the colours on the wheels are taken as the wanted look of
  // the darkest and lightest preview points. If a step fails, the frames are not updated.
  uint16_t low[3], high[3], dark[3], light[3];
  if (!ComputePreviewHistograms(low, high, gCurrentFrame, 0, 0, 0)) return;
  if (!FindPreviewExtremePoints(dark, light, gCurrentFrame, low, high)) return;
  double c[3], d[3];
  ShadowWheel()->GetWheelValues(&c[0], &c[1], &c[2]);
  HighlightWheel()->GetWheelValues(&d[0], &d[1], &d[2]);
  uint16_t c16[3], d16[3];
  for (int k = 0; k < 3; ++k) {
    // Scales a fraction to 16 bits with rounding: 0.5 gives 32768 and 1.0 gives 65535. The
    // fraction must lie within 0 to 1, the limits that ShowExtremeColours sets on the wheels.
    c16[k] = static_cast<uint16_t>(c[k] * 65535 + 0.5);
    d16[k] = static_cast<uint16_t>(d[k] * 65535 + 0.5);
  }
  if (EdgeColoursToMask(dark, light, c16, d16, gNegativeToolParams16)) CopyMaskToFrames();
}

// Follows the left button with a wheel, a bar or a marker until it is let go;
// the preview is rendered after the pointer has rested.
template <typename Step>
void TrackLeftButton(Step step) {
  // The two flags differ in scope: changed covers the whole drag, pending only the time since the
  // last rendering. The step returns true when it altered something.
  bool changed = false, pending = false;
  uint32_t lastChange = TickCountMs();
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    if (step()) {
      changed = pending = true;
      // The unsigned difference of ticks stays right even when the counter wraps round to zero.
      lastChange = TickCountMs();
    } else if (pending && TickCountMs() - lastChange >= kRenderRestMs) {
      RenderPreview(true);
      pending = false;
    }
    // This loop holds up the normal message flow, so paint messages are dispatched by hand to let
    // the graph follow the pointer. Timer messages wait until the button is released.
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
    SleepMs(10);
  }
  if (changed) {
    // The mark comes before the refresh, which reads it for the automatic check box.
    MarkSetByHand();
    RefreshExpansionPage(false);
    RenderPreview(true);
  }
}

void DragMarker(HWND page, POINT screen) {
  uint16_t pane = 0, marker = 0;
  HistogramMarkerLayout shared;
  SaveHistogramMarkerLayout(&shared);
  // The hit test reads the shared layout, so the page's own is lent to it for the call and the
  // shared one is put back before any return. Markers 2 and above cannot be dragged.
  RestoreHistogramMarkerLayout(&gPage.markers);
  const bool hit = HitTestHistogramMarkers(page, kGraph, screen, &pane, &marker) && marker < 2;
  const uint16_t mask = hit ? gPage.markers.paneMask[pane] : 0;
  RestoreHistogramMarkerLayout(&shared);
  if (!hit) return;
  int32_t pressed[4];
  // Offsets are measured from the places at the press, not from the last step, so rounding does
  // not add up over a long drag.
  for (int k = 0; k < 4; ++k) pressed[k] = MarkerPosition(k, marker);
  int lastX = screen.x;
  TrackLeftButton([&] {
    const WinPoint at = CursorScreenPosition();
    if (at.x == lastX) return false;
    lastX = at.x;
    const int32_t offset = gNegativeRgbCmy ? at.x - screen.x : screen.x - at.x;
    // Each bit of the pane's mask stands for a channel, so a mask of binary 1110 moves channels 1,
    // 2 and 3 together. The channel's other marker is passed along as the reference for the move.
    for (int k = 0; k < 4; ++k)
      if (mask >> k & 1) SetMarkerPosition(k, marker, MoveHistogramMarker(pressed[k], offset, MarkerPosition(k, 1 - marker)));
    if (gPage.highBit) CopyMaskToFrames();
    InvalidateRect(GetDlgItem(page, kGraph), nullptr, FALSE);
    RefreshExpansionPage(false);
    return true;
  });
}

void DragEdge(HWND page, ColorWheel* wheel, bool bar) {
  // A start outside the usual pointer range makes the first pass count as a move, so a click
  // without dragging also sets the colour.
  POINT last{-1, -1};
  TrackLeftButton([&] {
    const WinPoint at = CursorScreenPosition();
    if (at.x == last.x && at.y == last.y) return false;
    last = POINT{at.x, at.y};
    if (bar)
      wheel->TrackBarMouse(&last);
    else
      wheel->TrackWheelMouse(&last);
    // The page is not refreshed within the step, because that would set the wheels anew from the
    // mask while the user drags. TrackLeftButton does so after release.
    MaskFromEdgeColours();
    InvalidateRect(GetDlgItem(page, kGraph), nullptr, FALSE);
    return true;
  });
}

void OnButtonDown(HWND page, LPARAM lParam) {
  // The casts keep the sign, as client coordinates can be negative.
  POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  POINT screen = at;
  ClientToScreen(page, &screen);
  // Relies on the last WM_SETCURSOR: OnSetCursor has recorded whether the pointer is over a
  // marker. Markers take precedence over wheels, and wheels over bars.
  if (gPage.cursorKind != kNoMarkerCursor) return DragMarker(page, screen);
  for (int i = 0; i < 2; ++i)
    if (gPage.wheels[i] && gPage.wheels[i]->HitTestWheel(at.x, at.y)) return DragEdge(page, gPage.wheels[i], false);
  for (int i = 0; i < 2; ++i)
    if (gPage.wheels[i] && gPage.wheels[i]->HitTestBar(at.x, at.y)) return DragEdge(page, gPage.wheels[i], true);
}

bool OnSetCursor(HWND page) {
  POINT screen;
  GetCursorPos(&screen);
  POINT at = screen;
  ScreenToClient(page, &at);
  uint16_t pane = 0, marker = 0;
  HistogramMarkerLayout shared;
  SaveHistogramMarkerLayout(&shared);
  RestoreHistogramMarkerLayout(&gPage.markers);
  const bool hit = HitTestHistogramMarkers(page, kGraph, screen, &pane, &marker);
  RestoreHistogramMarkerLayout(&shared);
  gPage.cursorKind = hit ? (marker == 0 ? 109 : marker == 1 ? 108 : 110) : kNoMarkerCursor;
  int cursor = 0;
  if (hit) {
    cursor = kMarkerCursor;
  } else {
    for (ColorWheel* wheel : gPage.wheels) {
      if (wheel && wheel->HitTestWheel(at.x, at.y)) cursor = kWheelCursor;
      if (!cursor && wheel && wheel->HitTestBar(at.x, at.y)) cursor = kBarCursor;
    }
  }
  if (!cursor) return false;
  SetCursor(LoadCursorA(Module(), MAKEINTRESOURCEA(cursor)));
  // A dialog procedure hands the result of this message back through DWLP_MSGRESULT. Without it,
  // default handling could replace the cursor just set.
  SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);
  return true;
}

// An 8-bit preview is read through the levels: they are found on the
// histograms of the preview made again with neutral levels. The preview of
// the working levels is then taken back from the preview file.
void DetectEightBitLevels() {
  if (!gPreviewDib || !gPreviewBaseDib || !gCurrentFrame) return;
  // Measuring has to happen inside this callback, while gPreviewBaseDib holds the preview made
  // with neutral levels. The redrawing below waits until it has returned.
  WithNeutralPreview([] {
    PreviewHistogram preview = {};
    HistogramGlobalDibRect(gPreviewBaseDib, false, preview.red, preview.green, preview.blue, preview.grey, 0, 0,
                           GlobalDibWidth(gPreviewBaseDib), GlobalDibHeight(gPreviewBaseDib));
    PreviewHistogram carried = {};
    DetectNegativeParams8(gCurrentFrame, preview, gNegativeToolParams8, &carried);
    if (!gPage.histograms) gPage.histograms = static_cast<PreviewHistogram*>(std::calloc(1, sizeof(PreviewHistogram)));
    if (gPage.histograms) {
      // The graph runs from the light end: position 255 - level.
      const uint32_t* from[4] = {carried.grey, carried.red, carried.green, carried.blue};
      uint32_t* to[4] = {gPage.histograms->grey, gPage.histograms->red, gPage.histograms->green,
                         gPage.histograms->blue};
      for (int k = 0; k < 4; ++k) std::reverse_copy(from[k], from[k] + 256, to[k]);
      gPage.stale = false;
    }
  });
  gPage.repaint = true;
  if (HWND main = static_cast<HWND>(gMainDialog)) LayoutPreviewArea(main);
  if (gLivePreview) RefreshFramesPreview(2);
}

void DetectAutomatically() {
  if (!gPage.highBit) return DetectEightBitLevels();
  // Clears the mark of levels set by hand before the sync, so that the frame counts as automatic
  // when it is read.
  if (gCurrentFrame) gCurrentFrame->reserved2048 = 0;
  SyncNegativeFromFrame();
}

void Reset(HWND page) {
  bool changed;
  if (gPage.highBit) {
    const uint16_t full[8] = {0, 65535, 0, 65535, 0, 65535, 0, 65535};
    // Compared before the full range is copied in, since afterwards the two would always be equal.
    // A mask that was already full does not count as an edit.
    changed = std::memcmp(gNegativeToolParams16, full, sizeof full) != 0;
    std::memcpy(gNegativeToolParams16, full, sizeof full);
    CopyMaskToFrames();
    RenderPreview(true);
  } else {
    changed = PageParamsDiffer(gPage.saved8);
    std::memcpy(gPage.saved8, gNegativeToolParams8, 8);
  }
  if (changed) MarkSetByHand();
  RefreshExpansionPage(false);
  (void)page;
}

// An 8-bit preview is read through the levels: they take effect with a new prescan.
void ApplyEightBitLevels() {
  std::memcpy(gNegativeParams8, gNegativeToolParams8, 8);
  // The user's levels stand: the prescan does not measure the film again.
  MarkSetByHand();
  // The levels and the mark are in place and the old preview files gone before the command is
  // sent, as SendMessageA returns only after the main window has handled it. Without a main window
  // no prescan starts, but the levels still hold.
  DeletePreviewFiles(true, true);
  HWND main = static_cast<HWND>(gMainDialog);
  if (!main) return;
  LayoutPreviewArea(main);
  SendMessageA(main, WM_COMMAND, kMainPrescanCommand, 0);
}

void OnTolerance(HWND page, int code) {
  const double f = std::min(std::max(TrackbarFraction(page, kToleranceSlider), 0.0), 1.0);
  const float tolerance = ToleranceFromSliderFraction(f);
  // Kept between calls, because one drag of the slider sends many messages. Detection runs once at
  // the end, and not at all if the tolerance stayed the same.
  static bool changed = false;
  if (tolerance != gNegativeTolerance) {
    gNegativeTolerance = tolerance;
    changed = true;
  }
  if (code == SB_ENDSCROLL && changed) {
    changed = false;
    DetectAutomatically();
  }
}

void OnCommand(HWND page, int id, int code) {
  switch (id) {
    case kRgbCmyButton:
      gNegativeRgbCmy = !gNegativeRgbCmy;
      // The roles of the wheels have been exchanged, so both are built again and then given their
      // colours by the refresh.
      CreateWheels(page);
      RefreshExpansionPage(false);
      return;
    case kDataCombo:
      if (code != CBN_SELCHANGE) return;
      if (OnNegativeDataCombo(page, kDataCombo)) MarkSetByHand();
      RefreshExpansionPage(false);
      RenderPreview(true);
      return;
    case kAutoButton: return DetectAutomatically();
    case kResetButton: return Reset(page);
    case kAutoCheck:
      if (gCurrentFrame) gCurrentFrame->reserved2048 = IsDlgButtonChecked(page, kAutoCheck) ? 0 : 1;
      SyncNegativeFromFrame();
      return;
    case kApplyButton: return ApplyEightBitLevels();
    case kAdaptCheck: gNegativeAdaptOnLoad = IsDlgButtonChecked(page, kAdaptCheck) != 0; return;
    case kZoomIn:
    case kZoomOut:
      for (ColorWheel* wheel : gPage.wheels) {
        if (!wheel) continue;
        if (id == kZoomIn)
          wheel->ZoomWheelIn();
        else
          wheel->ZoomWheelOut();
      }
      return;
  }
}

void InitPage(HWND page) {
  // Also clears layoutRecorded, so the template positions are taken afresh from this window. The
  // wheels must exist before the final refresh, as ShowExtremeColours gives up without them.
  gPage = ExpansionPage{};
  gPage.page = page;
  AddDialogTooltips(kNegativeExpansionPage, page);
  gPage.highBit = NegativeHighBitSource();
  std::memcpy(gPage.saved8, gNegativeToolParams8, 8);
  CreateWheels(page);
  FillNegativeDataCombo(page, kDataCombo);
  SendDlgItemMessageA(page, kToleranceSlider, TBM_SETRANGE, TRUE, MAKELPARAM(0, kSliderRange));
  SetTimer(page, kUpkeepTimer, kUpkeepMs, nullptr);
  for (int i = 0; i < 5; ++i)
    gPage.procs[i] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(GetDlgItem(page, kSubclassed[i]), GWLP_WNDPROC,
                                                                 reinterpret_cast<LONG_PTR>(PaintedControlProc)));
  LayoutExpansionPage(page);
  RefreshExpansionPage(true);
}

void EndPage(HWND page) {
  std::free(gPage.histograms);
  RemoveDialogTooltips(kNegativeExpansionPage, page);
  // The former procedures return before the wheels are deleted, so a late paint message cannot
  // reach a deleted wheel. Clearing gPage at the end turns later refresh calls into no-ops.
  for (int i = 0; i < 5; ++i)
    if (gPage.procs[i])
      SetWindowLongPtrA(GetDlgItem(page, kSubclassed[i]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPage.procs[i]));
  KillTimer(page, kUpkeepTimer);
  for (ColorWheel* wheel : gPage.wheels)
    if (wheel) wheel->DeleteColorWheel(1);
  gPage = ExpansionPage{};
}

}  // namespace

INT_PTR CALLBACK NegativeExpansionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitPage(page);
      return FALSE;
    case WM_DESTROY:
      EndPage(page);
      return FALSE;
    case WM_SETCURSOR: return OnSetCursor(page);
    case WM_NOTIFY: return OnTooltipNeedText(kNegativeExpansionPage, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      OnCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam != kUpkeepTimer) return FALSE;
      // The timer rests during the upkeep and starts anew afterwards, so a slow histogram pass is
      // followed by a full 250 ms pause and not by a waiting tick.
      KillTimer(page, kUpkeepTimer);
      RunUpkeep(page);
      SetTimer(page, kUpkeepTimer, kUpkeepMs, nullptr);
      return TRUE;
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(page, kToleranceSlider)) OnTolerance(page, LOWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      OnButtonDown(page, lParam);
      return TRUE;
  }
  return FALSE;
}

// Does nothing while no page is open. Pass true when the preview itself may have changed and the
// histograms must be computed again; after a mere change of levels, false keeps them.
void RefreshExpansionPage(bool force) {
  HWND page = gPage.page;
  if (!page) return;
  if (force) gPage.stale = true;
  gPage.repaint = true;
  SetDlgItemTextA(page, kFirstLabel, ModuleString(gNegativeRgbCmy ? kShadowsString : kHighlightsString).c_str());
  SetDlgItemTextA(page, kSecondLabel, ModuleString(gNegativeRgbCmy ? kHighlightsString : kShadowsString).c_str());
  ShowExtremeColours(gNegativeToolParams16);
  CheckDlgButton(page, kAutoCheck, gCurrentFrame && !gCurrentFrame->reserved2048 ? BST_CHECKED : BST_UNCHECKED);
  SetTrackbarFraction(page, kToleranceSlider, SliderFractionFromTolerance(gNegativeTolerance));
  CheckDlgButton(page, kAdaptCheck, gNegativeAdaptOnLoad ? BST_CHECKED : BST_UNCHECKED);
}

void ShowExtremeColours(const uint16_t params16[8]) {
  if (!gPage.page || !gPage.wheels[0]) return;
  uint16_t low[3], high[3], dark[3], light[3];
  if (!ComputePreviewHistograms(low, high, gCurrentFrame, 0, 0, 0)) return;
  if (!FindPreviewExtremePoints(dark, light, gCurrentFrame, low, high)) return;
  double darkColour[3], lightColour[3];
  // Both colours are worked out before a wheel is touched, so a failure leaves the pair as it was
  // and never half updated.
  if (!ExtremeColourFractions(dark, params16, darkColour) || !ExtremeColourFractions(light, params16, lightColour))
    return;
  ColorWheel* darkWheel = ShadowWheel();
  ColorWheel* lightWheel = HighlightWheel();
  for (ColorWheel* wheel : {darkWheel, lightWheel}) {
    // The limits are opened to the full range before the values are set, so that limits left from
    // earlier do not stand in the way of the new colours.
    wheel->SetWheelLowerLimits(0, 0, 0);
    wheel->SetWheelUpperLimits(1, 1, 1);
  }
  darkWheel->SetWheelValues(darkColour[0], darkColour[1], darkColour[2]);
  lightWheel->SetWheelValues(lightColour[0], lightColour[1], lightColour[2]);
  for (ColorWheel* wheel : {darkWheel, lightWheel}) wheel->RefreshWheelIfChanged(1);
}
