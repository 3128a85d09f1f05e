// The preview parameter record ("PSPa", device store): the frame template,
// the preview control's rectangle, the zoom factor and the scan area, as
// they were when the preview was made. Batch runs, the sharpening preview and
// the negative tool's automatic levels read it back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/record_type.h"
#include "records/frame_record.h"
#include "ui/shell/ui_rect.h"

constexpr RecordType kPreviewParamRecordType = TagFromString("PSPa");
constexpr int32_t kPreviewParamRecordId = 128;
constexpr uint32_t kPreviewParamRecordSize = 2120;

struct PreviewParamRecord {
  FrameRecord frameTemplate;
  UiRect previewRect;        // width and height exchanged under a quarter turn
  uint32_t zoomFactor;
  uint32_t reserved;
  double scanAreaWidth;      // inches
  double scanAreaHeight;
};

static_assert(sizeof(PreviewParamRecord) == kPreviewParamRecordSize, "stored size");
static_assert(offsetof(PreviewParamRecord, previewRect) == 2080, "stored layout");
static_assert(offsetof(PreviewParamRecord, zoomFactor) == 2096, "stored layout");
static_assert(offsetof(PreviewParamRecord, reserved) == 2100, "stored layout");
static_assert(offsetof(PreviewParamRecord, scanAreaWidth) == 2104, "stored layout");
static_assert(offsetof(PreviewParamRecord, scanAreaHeight) == 2112, "stored layout");

// The record of the current state: the preview control's rectangle goes in
// with width and height exchanged when the preview is turned a quarter.
PreviewParamRecord MakePreviewParam(const FrameRecord& frameTemplate, const UiRect& previewRect, uint32_t zoomFactor,
                                    double scanAreaWidth, double scanAreaHeight, bool quarterTurn);
// Any stored control far beyond a screen's size (pixels) is damaged.
constexpr int32_t kLargestPreviewSide = 8192;
constexpr uint32_t kLargestPreviewZoom = 64;

// Replaces every stored record by this one.
bool SavePreviewParam(const PreviewParamRecord& record);
// False, with the record untouched, when the store holds no record of the
// size. A record read is checked field by field, and what is out of range
// takes its default: the frame's fields as a stored frame's; a rectangle
// whose corner lies outside 0..kLargestPreviewSide or whose sides are not
// within 1..kLargestPreviewSide the preview control's as it is now; a zoom
// outside 1..kLargestPreviewZoom the preview's magnification; a scan area
// side that is not a number within (0, kLargestFrameInches], or that covers
// less than one pixel at the open device's resolution, the one shown now.
bool LoadPreviewParam(PreviewParamRecord* record);

// The record of the scan frame, the preview control and the scan area as they are now.
void StorePreviewParam();
// The preview made again as the record describes it: the prescan file goes,
// without keepFrames the record's frame becomes the only frame, and the
// preview buffers are filled from the image at the stored control's size for
// the record's frame area (shown as a zoom of it when it is less than the
// whole scan area). Nothing is drawn. False, with nothing changed, without a
// record; false also when no frame node could be made or the read failed.
bool RestorePreviewParam(bool keepFrames);
// RestorePreviewParam (frames kept) under the progress window "Bild-Automatik".
bool RestorePreviewUnderProgress();
// Before each frame of a batch: with the document feeder, each sheet's
// preview is made again under the progress window "Bild-Automatik". True
// when nothing needed doing or the preview was made.
bool PrecheckBatchPreview();
