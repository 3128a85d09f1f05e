/*
 * Saves the state a preview was made in to the device store and makes the preview again from it.
 * StorePreviewParam packs the current globals through MakePreviewParam; LoadPreviewParam checks
 * what it reads and replaces bad fields before anything uses them. RestorePreviewParam then sets
 * the shared geometry, frame list and scratch frame from the record and runs a prescan without
 * drawing. The two remaining functions wrap that in the progress window and decide whether a batch
 * needs it.
 */
#include "ui/shell/preview_param.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "foundation/file_io.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/round.h"
#include "frames/frame_list.h"
#include "frames/orientation/preview_orientation.h"
#include "output/writer_progress.h"
#include "session/device_layer.h"
#include "session/frame_geometry.h"
#include "session/device_state.h"
#include "session/prescan.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/preview_geometry.h"

namespace {

constexpr int32_t kImageAutomaticTitle = 16014;  // "Bild-Automatik"

// A restored preview keeps its stored size and is drawn by nobody; the
// progress window's cancel stops it.
class RestoredPreviewView : public PrescanView {
 public:
  void PreviewSize(int32_t* width, int32_t* height) override { *width = *height = 0; }
  bool StopRequested() override { return IsWriterCancelled(); }
  void DrawRows(int32_t, int32_t) override {}
  void ShowPrescanRunning(bool) override {}
};

// The 64-bit parameters keep the difference of two extreme 32-bit corners from overflowing.
bool SideInRange(int64_t from, int64_t to) { return to - from >= 1 && to - from <= kLargestPreviewSide; }

bool RectInRange(const UiRect& rect) {
  for (int32_t corner : {rect.left, rect.top})
    if (corner < 0 || corner > kLargestPreviewSide) return false;
  return SideInRange(rect.left, rect.right) && SideInRange(rect.top, rect.bottom);
}

// With a device open, a side must also cover at least one pixel of its image
// as the read rounds it: the restored preview reads the whole stored area,
// and a thinner one would be stretched from a line that is not there.
bool ExtentInRange(double inches) {
  // A stored NaN or infinity is refused here, before it could reach the rounding below.
  if (!(std::isfinite(inches) && inches > 0 && inches <= kLargestFrameInches)) return false;
  const uint16_t resolution = gDeviceLayer.maxResolution;
  // A resolution of 0 skips the pixel test. At 300 per inch a side of 0.001 inch is 0.3 pixels and
  // is refused.
  return resolution == 0 || TruncRound(inches * resolution) >= 1;
}

void ReplaceOutOfRangePreviewFields(PreviewParamRecord* record) {
  ReplaceOutOfRangeFields(&record->frameTemplate);
  if (!RectInRange(record->previewRect)) {
    const UiRect now{gPreviewClientRect.left, gPreviewClientRect.top, gPreviewClientRect.right,
                     gPreviewClientRect.bottom};
    const bool turned = OrientationSwapAxes() != 0;
    // Just the rectangle is taken from this record, so the zeros for zoom and area do not matter;
    // the call is there for its exchange of the sides.
    record->previewRect = MakePreviewParam(record->frameTemplate, now, 0, 0, 0, turned).previewRect;
  }
  if (record->zoomFactor < 1 || record->zoomFactor > kLargestPreviewZoom) record->zoomFactor = kPreviewMagnification;
  if (!ExtentInRange(record->scanAreaWidth)) record->scanAreaWidth = gPreviewExtentWidth;
  if (!ExtentInRange(record->scanAreaHeight)) record->scanAreaHeight = gPreviewExtentHeight;
}

}  // namespace

PreviewParamRecord MakePreviewParam(const FrameRecord& frameTemplate, const UiRect& previewRect, uint32_t zoomFactor,
                                    double scanAreaWidth, double scanAreaHeight, bool quarterTurn) {
  PreviewParamRecord record = {};
  record.frameTemplate = frameTemplate;
  record.previewRect = previewRect;
  if (quarterTurn) {
    // Both lines read the parameter, not the record, whose right side is already overwritten by
    // the second. From 10, 20, 410, 620 (400 by 600) the result is 10, 20, 610, 420 (600 by 400).
    record.previewRect.right = previewRect.left + (previewRect.bottom - previewRect.top);
    record.previewRect.bottom = previewRect.top + (previewRect.right - previewRect.left);
  }
  record.zoomFactor = zoomFactor;
  record.scanAreaWidth = scanAreaWidth;
  record.scanAreaHeight = scanAreaHeight;
  return record;
}

bool SavePreviewParam(const PreviewParamRecord& record) {
  RecordStoreDeleteRange(gDeviceStore, kPreviewParamRecordType, 0, 0);
  return RecordStoreAdd(gDeviceStore, kPreviewParamRecordType, kPreviewParamRecordId, &record, sizeof(record),
                        "PreviewParam");
}

bool LoadPreviewParam(PreviewParamRecord* record) {
  uint32_t size = 0;
  // The size must match exactly before the fixed-size read, so a record of another layout is
  // treated as absent.
  if (!RecordStoreSize(gDeviceStore, kPreviewParamRecordType, kPreviewParamRecordId, &size) ||
      size != sizeof(*record)) {
    return false;
  }
  // Read into a local, so that a failed read leaves the caller's record as it was.
  PreviewParamRecord read;
  if (!RecordStoreRead(gDeviceStore, kPreviewParamRecordType, kPreviewParamRecordId, &read, sizeof read)) return false;
  ReplaceOutOfRangePreviewFields(&read);
  *record = read;
  return true;
}

void StorePreviewParam() {
  const UiRect rect{gPreviewClientRect.left, gPreviewClientRect.top, gPreviewClientRect.right,
                    gPreviewClientRect.bottom};
  // The turn is passed along so that the rectangle is stored in the image's axes, which
  // RestorePreviewParam relies on when it turns it back.
  SavePreviewParam(MakePreviewParam(gScanFrame, rect, kPreviewMagnification, gPreviewExtentWidth,
                                    gPreviewExtentHeight, OrientationSwapAxes() != 0));
}

bool RestorePreviewParam(bool keepFrames) {
  PreviewParamRecord record;
  if (!LoadPreviewParam(&record)) return false;
  char path[kPathSize];
  if (PreviewFilePath(kPrescanFile, path)) DeleteFileAt(path);
  if (!keepFrames) {
    FrameListNode* node = NewFrameNode(record.frameTemplate);
    // The new node is made before the old frames are deleted, so this return leaves the frame list
    // as it was.
    if (!node) return false;
    DeleteAllFrames();
    AppendFrameNode(node);
  }

  // The stored rectangle is in the image's axes; the control's are turned.
  const UiRect& stored = record.previewRect;
  int32_t width = stored.right - stored.left, height = stored.bottom - stored.top;
  // A stored 600 by 400 becomes 400 by 600 in a turned control, undoing the exchange made on
  // saving.
  if (OrientationSwapAxes()) std::swap(width, height);
  gPreviewClientRect = WinRect{stored.left, stored.top, stored.left + width, stored.top + height};
  gPreviewExtentWidth = record.scanAreaWidth;
  gPreviewExtentHeight = record.scanAreaHeight;
  // With the zoom off, the geometry functions scale by the extents just set and not by an old zoom
  // box.
  gPreviewZoomed = false;
  FrameRecord& pass = gDataSourceState.frameStateArea.scratchFrame;
  // The pass starts at the origin and spans the record's scan area; the pixel size it is set up
  // for is the control's, in turned axes.
  pass.originX = pass.originY = 0.0;
  pass.width = record.scanAreaWidth;
  pass.height = record.scanAreaHeight;
  SetupPrescanFrame(&pass, width, height);
  FreePreviewBuffers();
  RestoredPreviewView view;
  return RunPrescan(view, true) == 0;
}

bool PrecheckBatchPreview() {
  const bool feeder = DeviceHasOptionUnit() && gOptionUnitFlag != 0;
  // Returning true without any work lets the batch go on when there is no batch output, no active
  // feeder or no frame.
  if (!gBatchOutput || !feeder || CountFrames() == 0) return true;
  return RestorePreviewUnderProgress();
}

bool RestorePreviewUnderProgress() {
  // The window must be open while the prescan runs, because the restored view asks the writer's
  // cancel state whether to stop. It is closed on success and failure alike.
  OpenWriterProgress(false, kImageAutomaticTitle, 0);
  const bool restored = RestorePreviewParam(true);
  CloseWriterProgress();
  return restored;
}
