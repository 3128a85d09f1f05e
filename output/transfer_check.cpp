/*
 * Sizes each frame of a run before the transfer, stops at the first one whose session image or
 * output is too large, and otherwise gathers which output names already exist for the overwrite
 * question. Sizing works on the global gScanFrame, so each listed frame is copied into it in turn
 * and the saved record is put back before the frame panel or an alert is touched. Names are looked
 * at just for batch output to files: frame by frame inside the walk, or by batch index after it in
 * option mode.
 */
#include "output/transfer_check.h"

#include <algorithm>
#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "output/dcs_options.h"
#include "output/output_checks.h"
#include "output/output_names.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/session_image.h"
#include "state/data_source_state.h"
#include "state/module_state.h"

namespace {

// The device kind whose option unit makes the batch run over its sheets.
constexpr uint16_t kOptionDeviceKind = 1;
// Separate DCS files are looked for under five names, plates 0 to 4; other output has plate 0
// alone.
constexpr int32_t kLastDcsPlate = 4;

// 300 x 33 percent x 8.5 inches x 0.01 is 841.5 and gives 841: the cast drops the fraction.
int64_t OutputPixels(const FrameRecord& frame, float scalePercent, double extent) {
  return static_cast<int64_t>(frame.outputResolution * static_cast<double>(scalePercent) * extent * 0.01);
}

bool InOptionMode() { return gDeviceLayer.deviceKind == kOptionDeviceKind && gOptionUnitFlag != 0; }

}  // namespace

int64_t OutputPixelWidth(const FrameRecord& frame) { return OutputPixels(frame, frame.outputScaleX, frame.width); }
int64_t OutputPixelHeight(const FrameRecord& frame) { return OutputPixels(frame, frame.outputScaleY, frame.height); }

// The width is tested first, so a frame too large both ways gets the width alert.
uint32_t FrameSizeRefusal(uint16_t sessionColumns, uint16_t sessionRows, int64_t outputWidth, int64_t outputHeight) {
  if (sessionColumns >= kSessionPixelLimit || outputWidth >= kOutputPixelLimit) return kOutputTooWideString;
  if (sessionRows >= kSessionPixelLimit || outputHeight >= kOutputPixelLimit) return kOutputTooHighString;
  return 0;
}

// The findings are only ever set to true, so they add up over several calls, while the return
// value speaks for this call alone.
bool FindExistingOutputNames(int32_t number, uint16_t position, const char* sourcePath, OutputNameFindings* found) {
  char base[kPathSize];
  if (!LoadOutputPath(base)) return false;
  DcsOptions dcs;
  LoadDcsOptions(&dcs);
  const int32_t lastPlate = gOutputFormat == kFormatDcs && dcs.separateFiles ? kLastDcsPlate : 0;
  bool any = false;
  for (int32_t plate = 0; plate <= lastPlate; ++plate) {
    char name[kPathSize];
    // The name is built in place, so each plate starts from a fresh copy of the output path.
    std::memcpy(name, base, sizeof name);
    MakeOutputFileName(gOutputFormat, name, plate, number, position);
    if (!FileExists(name)) continue;
    any = found->filesExist = true;
    if (SamePathText(name, sourcePath)) found->sourceOverwritten = true;
  }
  return any;
}

void FindExistingBatchNames(int count, const char* sourcePath, OutputNameFindings* found) {
  // A count of 150 is cut to 99; a count of 0 looks at nothing.
  const int last = std::min(count, kMostCheckedBatchIndexes);
  for (int index = 1; index <= last; ++index)
    if (FindExistingOutputNames(index, 1, sourcePath, found)) return;
}

bool CheckFramesBeforeTransfer(void (*showCurrentFrame)()) {
  const FrameRecord kept = gScanFrame;
  const char* source = gDeviceLayer.imagePath;
  const bool checkNames = gFileOutputMode && gBatchOutput;
  const bool optionMode = InOptionMode();
  OutputNameFindings found;
  uint32_t refusal = 0;
  uint16_t position = 0;
  for (const FrameListNode* node = FrameListHead(); node; node = gBatchOutput ? node->next : nullptr) {
    ++position;
    gScanFrame = node->frame;
    ChooseScanResolution(&gScanFrame);
    // Without a session the image size stays 0 and passes; the output size is still tested.
    uint16_t columns = 0, rows = 0;
    if (gSession) {
      FillSessionImageInfo(&gScanFrame);
      columns = static_cast<uint16_t>(gSession->columns);
      rows = static_cast<uint16_t>(gSession->rows);
    }
    refusal = FrameSizeRefusal(columns, rows, OutputPixelWidth(gScanFrame), OutputPixelHeight(gScanFrame));
    // Leaving here keeps position at the refused frame, which MakeFrameCurrent needs below.
    if (refusal) break;
    if (checkNames && !optionMode) FindExistingOutputNames(position, position, source, &found);
  }
  if (!refusal && checkNames && optionMode) FindExistingBatchNames(DeviceHighestOptionSlot(), source, &found);
  gScanFrame = kept;

  if (refusal) {
    MakeFrameCurrent(position);
    RefreshFramePanel();
    if (showCurrentFrame) showCurrentFrame();
    ShowAlert(GetModuleInstance(), kErrorCaptionString, refusal, false, nullptr);
    return false;
  }
  // Both findings are still false when no names were looked at.
  return ConfirmOutputOverwrite(found.sourceOverwritten, found.filesExist);
}
