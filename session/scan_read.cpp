/*
 * Routes the read of a scan either to the multi-scan hooks or to the device. StartScanRead makes
 * the choice once and keeps it in gBand.multiScan, which ReadScanLines and EndScanRead follow, so
 * gBand must not be reset between the start and the end of a read.
 */
#include "session/scan_read.h"

#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/device_read.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "sharpen/scaling_window.h"
#include "state/data_source_state.h"

namespace {
MultiScanHooks gMultiScan;
}

void InstallMultiScanHooks(const MultiScanHooks& hooks) { gMultiScan = hooks; }

uint16_t StartScanRead(FrameRecord* frame) {
  gDeviceErrorWord = kDeviceErrorNone;
  gBand.multiScan = gMultiScan.possible(*frame) ? 1 : 0;
  const bool started = gBand.multiScan ? gMultiScan.start(frame) : StartDeviceRead(frame, false);
  if (started) return kDeviceErrorNone;
  // Left set, the flag would make a later EndScanRead call the multi-scan's end instead of closing
  // the device.
  gBand.multiScan = 0;
  // A failure that set no error word must still return non-zero, since 0 means the read has
  // started.
  return gDeviceErrorWord != kDeviceErrorNone ? gDeviceErrorWord : uint16_t{kDeviceErrorFile};
}

uint8_t ReadScanLines(bool finish, uint8_t* out, uint32_t firstRow, uint32_t wanted, uint32_t* count) {
  if (gBand.multiScan) return gMultiScan.finish(finish, out, firstRow, wanted, count) ? 1 : 0;
  return ReadDeviceScanLines(finish, out, wanted, count);
}

uint8_t ReadDeviceScanLines(bool finish, uint8_t* out, uint32_t wanted, uint32_t* count) {
  const bool read = ReadDeviceLines(finish, out, wanted, count);
  // The device closes its read after the last row and on a failure.
  return !read || !gDeviceLayer.read.sourceBuffer ? 1 : 0;
}

void EndScanRead() {
  if (gBand.multiScan) {
    // Cleared first, so a second call goes to the device close and does not end the passes twice.
    gBand.multiScan = 0;
    gMultiScan.end();
    return;
  }
  CloseImageDevice();
}

void SetDescreenSource(FrameRecord* frame) {
  frame->qualityFactor = 1.0;
  frame->outputResolution = frame->screenRulingCopy;
  frame->outputScaleX = frame->outputScaleY = 100.0f;
  ChooseScanResolution(frame);
  StartScalingWindow(frame->scanPixelWidth, frame->scanPixelHeight);
}

HookRecordView MultiScanHookRecord() { return ViewHookRecord("MultiScan", gMultiScan); }
