// The negative tool's expansion page's shared parts: its controls, the open
// page's state, with the page's layout that negative_expansion_layout_win32.cpp
// keeps.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tone/histogram_graph_layout.h"
#include "tone/preview_histogram.h"
#include "ui/color/color_wheel_win32.h"
#include "ui/shell/layout_table.h"

namespace negative_expansion_page {

enum : int {
  kGraph = 1317,
  kFirstLabel = 1318,
  kWheel0 = 1319,
  kBar0 = 1320,
  kWheel1 = 1321,
  kBar1 = 1322,
  kSecondLabel = 1323,
  kRgbCmyButton = 1324,
  kDataCombo = 1325,
  kAutoButton = 1326,
  kResetButton = 1327,
  kAutoCheck = 1328,
  kApplyButton = 1329,
  kAdaptCheck = 1330,
  kToleranceLabel = 1347,
  kToleranceSlider = 1346,
  kZoomIn = 1348,
  kZoomOut = 1349,
};
constexpr UINT_PTR kUpkeepTimer = 5005;
constexpr UINT kUpkeepMs = 250;
constexpr uint32_t kHighlightsString = 450, kShadowsString = 451;
constexpr int kSliderRange = 120;
constexpr double kDisplayGamma = 2.0;
constexpr uint32_t kRenderRestMs = 200;
constexpr int kMarkerCursor = 228, kWheelCursor = 225, kBarCursor = 263;
constexpr int kNoMarkerCursor = 33536;
// The main window's prescan road: the new preview, its painting and the tool buttons.
constexpr int kMainPrescanCommand = 10100;

struct ExpansionPage {
  HWND page = nullptr;
  bool highBit = false;
  ColorWheel* wheels[2] = {};
  WNDPROC procs[5] = {};
  PreviewHistogram* histograms = nullptr;
  bool stale = true;
  bool repaint = true;
  uint8_t saved8[8] = {};
  HistogramMarkerLayout markers = {};
  int cursorKind = kNoMarkerCursor;
  LayoutEntry layout[18] = {};  // the controls' template positions, recorded once
  bool layoutRecorded = false;
};
extern ExpansionPage gPage;

}  // namespace negative_expansion_page
