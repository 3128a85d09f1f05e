// What the jobs need of the main window above the output layer. The main
// window installs its parts at module attach; until then each part does
// nothing: resolutions unclamped, no monitor matching, no rows to redraw, no
// preview to lay out, no automatic adjustment
// before a file entry's run, no preview for thumbnails, sizes in inches,
// no editor controls to reset or refresh,
// and no missing-file dialog (the read is cancelled).
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/hook_record.h"

struct FrameRecord;

struct JobWindowHooks {
  // The scale value limited for its axis (ClampOutputResolution).
  double (*clampOutputResolution)(float value, bool xAxis, const FrameRecord* frame) =
      [](float value, bool, const FrameRecord*) { return static_cast<double>(value); };
  void (*setupMonitorMatching)() = [] {};
  // gScanFrame set up again for the preview (InitPreviewFrameRecordCb).
  void (*initScanFrame)() = [] {};
  // The job manager's row of the 1-based entry.
  void (*redrawJobRow)(int16_t index, int16_t mode) = [](int16_t, int16_t) {};
  // The job manager's thumbnail thread stopped (held) before the entries
  // change, and started again (released) afterwards.
  void (*holdJobThumbnails)(bool held) = [](bool) {};
  // The preview laid out again and its control invalidated, so that it is rebuilt.
  void (*relayoutPreview)() = [] {};
  // The main window's working state and frame panel started afresh for
  // other frames, and (refresh) its panel, tool strip, tone working copy and
  // preview shown for the current frame.
  void (*resetEditor)() = [] {};
  void (*refreshEditor)() = [] {};
  // Posts a command to the main window.
  void (*postMainCommand)(uint16_t command) = [](uint16_t) {};
  // The preview of the image file restored for the frame, so that the
  // automatic adjustment can measure it; failed (true) or not.
  bool (*autoAdjustFile)(const char* imagePath, const FrameRecord& frame) =
      [](const char*, const FrameRecord&) { return false; };
  // The frame's rectangle on the preview (FrameToPreviewRect); false without a preview.
  bool (*framePreviewRect)(const FrameRecord& frame, WinRect* rect) = [](const FrameRecord&, WinRect*) { return false; };
  // The frame's part of the preview drawn with the flips and axis swap into
  // the 32-bit bitmap at rect; the preview control's client rectangle and the
  // frame's preview rectangle (fixed-point display off) given back. False
  // when there is no preview image.
  bool (*renderFrameThumbnail)(const FrameRecord& frame, uint8_t flipX, uint8_t flipY, uint8_t swapAxes, void* bitmap,
                               const WinRect& rect, WinRect* previewBox, WinRect* framePreview) =
      [](const FrameRecord&, uint8_t, uint8_t, uint8_t, void*, const WinRect&, WinRect*, WinRect*) { return false; };
  // Units per inch of a size unit (UnitFactor; pixels take the resolution as factor).
  double (*unitFactor)(int unit, double pixelFactor) = [](int, double) { return 1.0; };
  // The missing-file dialog for the path: the button that ended it
  // (LocateFileAnswer) and the new path (260 bytes); "Abbrechen" without a window.
  int32_t (*locateFile)(const char* missingPath, char* newPath) = [](const char*, char*) { return int32_t{1018}; };
};

void InstallJobWindowHooks(const JobWindowHooks& hooks);
HookRecordView JobWindowHookRecord();
const JobWindowHooks& JobWindow();
