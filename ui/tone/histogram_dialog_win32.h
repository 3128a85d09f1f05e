// The Histogram dialog (template 1566, "Histogramm"): the input, output and
// end ranges and the midtone shift of the current frame edited against the
// preview's histogram, by typing or by dragging the markers of the strips and
// of the stacked graph, and the cast removal of RGB frames. Every change goes
// into the frame at once; Abbruch puts the whole frame record back.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kHistogramDialog = 1566;
constexpr int kHistogramPositionSlot = 4;
constexpr uint32_t kHistogramTitleString = 304;
constexpr UINT_PTR kHistogramRenderTimer = 5003;
constexpr UINT_PTR kHistogramAltTimer = 5005;
constexpr UINT_PTR kHistogramHintTimer = 5011;
constexpr uint16_t kHistogramDragCursor = 228;
// Hot spots in gHoveredGradationPoint: the strip markers inputLow, midtone,
// inputHigh, outputLow, outputHigh, endLow, endHigh, then the stacked graph's
// highlight, shadow and midtone markers.
enum : uint16_t {
  kHotInputLow = 101,
  kHotMidtone = 102,
  kHotInputHigh = 103,
  kHotOutputLow = 104,
  kHotOutputHigh = 105,
  kHotEndLow = 106,
  kHotEndHigh = 107,
  kHotGraphHighlight = 108,
  kHotGraphShadow = 109,
  kHotGraphMidtone = 110,
};

// Runs the dialog modally over the owner on the current frame; nothing while
// another tool dialog runs.
void RunHistogramDialog(HWND owner);
INT_PTR CALLBACK HistogramDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The thread's message filter while the dialog runs: the main accelerators
// and the presses on the channel buttons.
LRESULT CALLBACK HistogramMsgFilterHook(int code, WPARAM wParam, LPARAM lParam);
