// The sharpening dialog 305 "Schärfen": the current frame's unsharp-mask
// parameters and screen ruling, named presets, and the before and after
// pictures of a picked image detail with their zoom.
#pragma once

#include <windows.h>

#include <cstdint>

// Dialog and control ids that the pictures, the pick and the tests share.
enum SharpenDialogItem : int {
  kSharpenDialogId = 305,
  kSharpenRulingCombo = 1205,
  kSharpenPrescanButton = 1206,
  kSharpenAmountEdit = 1207,
  kSharpenRulingEdit = 1208,
  kSharpenMonochromeCheck = 1213,
  kSharpenThresholdEdit = 1037,
  kSharpenLimitEdit = 1038,
  kSharpenLightEdgeEdit = 1039,
  kSharpenDarkEdgeEdit = 1040,
  kSharpenPresetCombo = 1030,
  kSharpenSoftShadowsCheck = 1203,
  kSharpenMatrixCombo = 1204,
  kSharpenUseMaskCheck = 1486,
  kSharpenRulingUnitLabel = 1490,
  kSharpenDescreenGroup = 1500,
  kSharpenMaskGroup = 1491,
  kSharpenLimitLabel = 1494,
  kSharpenSoftShadowsLabel = 1497,
  kSharpenAmountSlider = 1509,
  kSharpenThresholdSlider = 1510,
  kSharpenLimitSlider = 1511,
  kSharpenLightEdgeSlider = 1512,
  kSharpenDarkEdgeSlider = 1513,
  kSharpenMoireCheck = 1534,
  kSharpenExpertButton = 1537,
  kSharpenZoomIn = 1414,
  kSharpenZoomOut = 1415,
  kSharpenZoomLabel = 1416,
  kSharpenReset = 3,
};

// Timer ids: the delayed correction of typed values (every second) and the hint line.
constexpr UINT_PTR kSharpenCorrectionTimer = 5006;
constexpr UINT kSharpenCorrectionTimerMs = 1000;
constexpr UINT_PTR kSharpenHintTimer = 5011;
constexpr UINT kSharpenHintTimerMs = 250;

// Runs the dialog modally over the owner on the current frame: 1 for OK
// (the frame keeps the edits), 0 for "Abbruch" (the frame and the
// monochrome flag as they were), -1 when another tool dialog runs.
INT_PTR RunSharpenDialog(HWND owner);
// Shift is held and a detail has been picked: the "Prescan" button reads
// "Update" and its hint takes the other variant.
bool IsSharpenShiftCompare();
// In pick mode a click into the main window's preview picks the detail
// around the screen point and scans it; false when the point lies outside the preview.
bool PickSharpenDetail(POINT screenPoint);
