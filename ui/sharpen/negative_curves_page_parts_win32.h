// The negative tool's curves page's shared parts: its controls, the open
// page's state and the pick point's colour, with what
// negative_curves_plot_win32.cpp does for the page.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "sharpen/film_point_list.h"
#include "ui/color/color_wheel_win32.h"

namespace negative_curves_page {

enum : int {
  kPlot = 1332,
  kEditToggle = 1333,
  kSmoothButton = 1334,
  kResetButton = 1335,
  kSaveOverButton = 1336,
  kSaveAsButton = 1337,
  kBar = 1338,
  kWheel = 1339,
  kZoomIn = 1340,
  kZoomOut = 1341,
  kAllButton = 1342,  // 1342 .. 1345: all, red, green, blue
};
constexpr int kUndoCommand = 40001;
constexpr int kPreviewControl = 1047;
constexpr UINT_PTR kUpkeepTimer = 5005;
constexpr UINT kUpkeepMs = 250;
constexpr uint32_t kRenderRestMs = 200;
constexpr double kDisplayGamma = 2.0;
constexpr int kPointCursor = 225;
constexpr int kColourRounds = 10;
constexpr int kPageMargin = 6;
constexpr int kTableSize = 16384;

// The buttons with two pictures, in the order the message filter tests them.
constexpr int kButtons[8] = {1342, 1343, 1344, 1345, kSmoothButton, kResetButton, kSaveOverButton, kSaveAsButton};
constexpr int kActiveFaces[8] = {206, 204, 208, 210, 351, 356, 357, 367};
constexpr int kInactiveFaces[8] = {382, 386, 383, 381, 368, 369, 370, 380};
constexpr int kToggleFace = 350;
constexpr int kSubclassed[3] = {kPlot, kWheel, kBar};

struct CurvesPage {
  HWND page = nullptr;
  bool editing = false;
  bool colourMode = false;
  int channel = 0;
  int curveIndex = 0;
  float shownExposure = -1.0f;
  FilmPointList* editStart = nullptr;
  FilmPointList* undo = nullptr;
  RECT plot = {};
  std::vector<POINT> marks[4];
  std::vector<uint16_t> traces[4];
  bool dirty = false;
  double pickX = 0, pickY = 0;
  ColorWheel* wheel = nullptr;
  WNDPROC procs[3] = {};
  HBITMAP active[8] = {}, inactive[8] = {}, toggle = nullptr;
  HHOOK hook = nullptr;
  HCURSOR plotClassCursor = nullptr;
  bool undoTranslated = false;
};
extern CurvesPage gPage;

FilmCurve* Curve();
// The pick point's converted colour through the frame's conversion tables
// with the gamma given; with linear the inputs' positions on the curve.
bool SamplePickPoint(double gamma, bool linear, double out[3]);

// ---- The curve display (negative_curves_plot_win32.cpp) ----
void RedrawPlot();
LRESULT CALLBACK PaintedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace negative_curves_page
