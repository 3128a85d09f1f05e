/*
 * Keeps window and zoom state in two record stores: preview boxes go to gDeviceStore, everything
 * else to gAppStore. Stored data comes in through ReadExact, and structured records are then
 * checked for version and range before the caller's output is touched, so a refused record leaves
 * the defaults standing. Dialog sizes and preview boxes take their id from the mode globals at the
 * moment of the call, so a mode change between load and save addresses a different record. The
 * relative zoom size can only be written once a zoom record is stored.
 */
#include "ui/shell/window_state_records.h"

#include <cmath>
#include <cstring>

#include "foundation/record_store.h"
#include "frames/orientation/preview_orientation.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/dialog_size_record.h"
#include "ui/shell/screen.h"

// All zero until LoadDialogPositions fills it, so that call has to come before a position is used.
DialogPosition gDialogPositions[kDialogPositionSlots];
PreviewBox gPreviewBox = {};

namespace {

constexpr int32_t kOffscreenFallback = 10;

// A record of exactly the size, read whole.
bool ReadExact(FileHandle store, RecordType type, int32_t id, void* data, uint32_t size) {
  uint32_t stored = 0;
  // The size is compared before the read, so a longer record cannot overrun data and a shorter one
  // cannot fill it in part; on a mismatch data stays as it was.
  return store && RecordStoreSize(store, type, id, &stored) && stored == size &&
         RecordStoreRead(store, type, id, data, size);
}

// The largest side a window of this system takes (Windows' own coordinate limit).
constexpr int32_t kLargestWindowSide = 32767;

bool IsWindowSide(int32_t side) { return side >= 1 && side <= kLargestWindowSide; }

// A place in scan-area inches, as frames are kept.
bool IsPlaceInches(double value) { return std::fabs(value) <= kLargestFrameInches; }
// NaN fails both comparisons and is refused without a test of its own. Zero passes, so an empty
// rectangle counts as in range.
bool IsSizeInches(double value) { return value >= 0.0 && value <= kLargestFrameInches; }

// A stored size or zoom state whose fields lie outside what a window or a
// scan area can be was not written by this system: it is not taken, and the
// caller's defaults stay, as for a record of another version.
bool IsDialogSizeInRange(const DialogSizeRecord& r) {
  return IsWindowSide(r.previewWidth) && IsWindowSide(r.previewHeight);
}

bool IsZoomInfoInRange(const ZoomInfoRecord& r) {
  return IsPlaceInches(r.rect[0]) && IsPlaceInches(r.rect[1]) && IsSizeInches(r.rect[2]) && IsSizeInches(r.rect[3]) &&
         IsWindowSide(r.width) && IsWindowSide(r.height);
}

bool IsPreviewBoxInRange(const PreviewBoxRecord& r) {
  return IsPlaceInches(r.left) && IsPlaceInches(r.top) && IsSizeInches(r.width) && IsSizeInches(r.height);
}

void Replace(FileHandle store, RecordType type, int32_t id, const void* data, uint32_t size, const char* name) {
  // Without a store the write is dropped silently, and callers get no result to act on.
  if (!store) return;
  RecordStoreDelete(store, type, id);
  RecordStoreAdd(store, type, id, data, size, name);
}

int32_t CurrentDialogSizeId() {
  // The zoom flag is part of this id, so zoomed and unzoomed sizes are asked for separately; the
  // preview box's id takes the negative mode instead.
  return DialogSizeRecordId(gLightSourceFlag != 0, gOptionUnitFlag != 0, gOptionSlot, gPreviewZoomed);
}

int32_t CurrentPreviewBoxId() {
  return PreviewBoxRecordId(gLightSourceFlag != 0, gOptionUnitFlag != 0, gOptionSlot,
                            GetDefault(gDefaults, kDefaultNegativeMode) != 0);
}

}  // namespace

uint8_t ReadTdemSetting() {
  uint8_t value = 1;
  if (!ReadExact(gAppStore, kToolStripRecordType, kSmallStateRecordId, &value, 1)) return 1;
  // Only the upper end is limited: a stored 7 reads as 3, while a stored 0 stays 0.
  return value > 3 ? 3 : value;
}

void WriteTdemSetting(uint8_t value) {
  Replace(gAppStore, kToolStripRecordType, kSmallStateRecordId, &value, 1, "");
}

uint8_t ReadFileFormatSetting() {
  // The list offers fewer than two entries, so every choice is its first.
  return 0;
}

void WriteFileFormatSetting(uint8_t value) {
  Replace(gAppStore, kFileFormatRecordType, kSmallStateRecordId, &value, 1, "");
}

DialogPosition DefaultDialogPosition(int slot) {
  switch (slot) {
    case 0: return DialogPosition{282, 10};
    case 19: return DialogPosition{520, 10};
    case 22: return DialogPosition{282, 200};
    case 28: return DialogPosition{282, 215};
    default: return DialogPosition{10, 10};
  }
}

bool IsDefaultDialogPosition(int slot) {
  if (slot < 0 || slot >= kDialogPositionSlots) return false;
  const DialogPosition d = DefaultDialogPosition(slot);
  // Compares coordinates and keeps no moved flag. Slot 0 pulled back from x 5000 to 10 no longer
  // equals its default 282 and so counts as placed, while a window moved back exactly onto its
  // default does not.
  return gDialogPositions[slot].x == d.x && gDialogPositions[slot].y == d.y;
}

void LoadDialogPositions() {
  // The defaults go in first because the stored record replaces all slots or none.
  for (int slot = 0; slot < kDialogPositionSlots; ++slot) gDialogPositions[slot] = DefaultDialogPosition(slot);
  DialogPosition stored[kDialogPositionSlots];
  if (ReadExact(gAppStore, kDialogPositionsRecordType, kDialogPositionsRecordId, stored, sizeof stored))
    std::memcpy(gDialogPositions, stored, sizeof stored);
  // A window stored on a larger screen, or left of or above this one's work
  // area, would open where it cannot be seen.
  const UiRect work = CurrentWorkArea();
  for (DialogPosition& p : gDialogPositions) {
    // Each axis is corrected on its own, with right and bottom exclusive. In a work area of
    // 0..1920 by 0..1040, a window at 2500, 300 comes back at 10, 300.
    if (p.x < work.left || p.x >= work.right) p.x = kOffscreenFallback;
    if (p.y < work.top || p.y >= work.bottom) p.y = kOffscreenFallback;
  }
}

void SaveDialogPositions() {
  if (!gAppStore) return;
  RecordStoreDelete(gAppStore, kDialogPositionsRecordType, kDialogPositionsRecordId);
  // All slots go out as one record of 400 bytes, 50 slots of 8. LoadDialogPositions takes no other
  // size, so changing the slot count or the struct makes existing records read as absent.
  RecordStoreAdd(gAppStore, kDialogPositionsRecordType, kDialogPositionsRecordId, gDialogPositions,
                 sizeof gDialogPositions, "Dialog Positions");
}

void StoreDialogPosition(int slot, int32_t x, int32_t y) {
  if (slot < 0 || slot >= kDialogPositionSlots) return;
  // Changes memory only; the store sees it at the next SaveDialogPositions. The bounds test above
  // also drops kCentredSlot (99), which has no entry in the array.
  gDialogPositions[slot] = DialogPosition{x, y};
}

bool ReadDialogSizeRecord(DialogSizeRecord* record) {
  DialogSizeRecord stored;
  // Reads into a local copy, so the caller's record is written only after every check has passed.
  if (!ReadExact(gAppStore, kDialogSizeRecordType, CurrentDialogSizeId(), &stored, sizeof stored) ||
      stored.version != 1 || !IsDialogSizeInRange(stored))
    return false;
  *record = stored;
  return true;
}

bool StoredDialogSizeFits(const DialogSizeRecord& record, bool zoomed) {
  if (zoomed) return true;
  if (gScanAreaInches.width <= 0.0 || gScanAreaInches.height <= 0.0) return false;
  // The test above keeps this division and the next from a zero divisor. For a scan area 8 wide
  // and 16 high the ratio is 2, so a stored height of 600 expects a width of 300 and accepts 298
  // to 302; with the axes swapped the ratio is 0.5 and the expected width 1200.
  const double ratio = OrientationSwapAxes() ? gScanAreaInches.width / gScanAreaInches.height
                                              : gScanAreaInches.height / gScanAreaInches.width;
  // Truncated as an integer would be, without the cast's overflow on a flat scan area.
  const double width = std::trunc(record.previewHeight / ratio);
  return std::fabs(width - record.previewWidth) <= 2.0;
}

void WriteDialogSizeRecord(int32_t previewWidth, int32_t previewHeight, uint16_t extraWidth, uint16_t extraHeight) {
  const DialogSizeRecord record{1, previewWidth, previewHeight, extraWidth, extraHeight};
  Replace(gAppStore, kDialogSizeRecordType, CurrentDialogSizeId(), &record, sizeof record, "Dialog Size");
  // This divides by the sides in the stored zoom record, so WriteZoomInfo must have run before for
  // it to have an effect.
  if (gPreviewZoomed) WriteRelativeZoomSize(previewWidth, previewHeight);
}

bool ReadZoomInfo(uint32_t* rect, int32_t* width, int32_t* height) {
  ZoomInfoRecord stored;
  // Only the low 16 bits of the version are compared, so a record with other bits set in the upper
  // half is still accepted.
  if (!ReadExact(gAppStore, kZoomInfoRecordType, kSmallStateRecordId, &stored, sizeof stored) ||
      static_cast<uint16_t>(stored.version) != 1 || !IsZoomInfoInRange(stored))
    return false;
  // Copies 32 bytes, the bit patterns of four doubles, into eight words; no value is converted.
  if (rect) std::memcpy(rect, stored.rect, sizeof stored.rect);
  if (width) *width = stored.width;
  if (height) *height = stored.height;
  return true;
}

void WriteZoomInfo(const uint32_t rect[8], int32_t width, int32_t height) {
  // Zeroed first so that the reserved word is stored as 0. Values are not checked here: a side of
  // 0 is written, but ReadZoomInfo then refuses the record.
  ZoomInfoRecord record{};
  record.version = 1;
  std::memcpy(record.rect, rect, sizeof record.rect);
  record.width = width;
  record.height = height;
  Replace(gAppStore, kZoomInfoRecordType, kSmallStateRecordId, &record, sizeof record, "Zoom Info");
}

void DeleteZoomInfo() {
  if (gAppStore) RecordStoreDelete(gAppStore, kZoomInfoRecordType, kSmallStateRecordId);
}

float ReadRelativeZoomSize() {
  float ratio = 1.0f;
  if (!ReadExact(gAppStore, kRelativeZoomRecordType, kSmallStateRecordId, &ratio, sizeof ratio)) return 1.0f;
  // One window side over another: a ratio no two sides give (NaN included) reads as the default.
  const float largest = static_cast<float>(kLargestWindowSide);
  return ratio >= 1.0f / largest && ratio <= largest ? ratio : 1.0f;
}

void WriteRelativeZoomSize(int32_t width, int32_t height) {
  int32_t storedWidth = 0;
  int32_t storedHeight = 0;
  if (!ReadZoomInfo(nullptr, &storedWidth, &storedHeight)) return;
  // With a stored zoom of 800 by 600, a new size of 400 by 300 gives 400 / 800 = 0.5; equal sides
  // use the height. ReadZoomInfo has already ensured both divisors are at least 1.
  const float ratio = storedWidth > storedHeight ? static_cast<float>(width) / storedWidth
                                                 : static_cast<float>(height) / storedHeight;
  Replace(gAppStore, kRelativeZoomRecordType, kSmallStateRecordId, &ratio, sizeof ratio, "Relative Zoom Size");
}

int32_t PreviewBoxRecordId(bool transparency, bool optionMode, int16_t slot, bool negative) {
  int32_t id;
  // The option unit takes precedence over transparency. Slot 3 in negative mode gives 130 + 3 + 50
  // = 183, and slot 0 or below shares 130 before the negative offset.
  if (optionMode)
    id = 130 + (slot < 1 ? 0 : slot);
  else
    id = transparency ? 129 : 128;
  return negative ? id + 50 : id;
}

bool LoadPreviewBox() {
  PreviewBoxRecord stored;
  // On failure gPreviewBox keeps its former box and flag, so callers must look at the result
  // before using it.
  if (!ReadExact(gDeviceStore, kPreviewBoxRecordType, CurrentPreviewBoxId(), &stored, sizeof stored) ||
      stored.version != 1 || !IsPreviewBoxInRange(stored))
    return false;
  gPreviewBox.box = DRect{stored.left, stored.top, stored.width, stored.height};
  gPreviewBox.valid = 1;
  return true;
}

void SavePreviewBox() {
  PreviewBoxRecord record{};
  record.version = 1;
  record.left = gPreviewBox.box.x;
  record.top = gPreviewBox.box.y;
  record.width = gPreviewBox.box.width;
  record.height = gPreviewBox.box.height;
  record.valid = gPreviewBox.valid;
  Replace(gDeviceStore, kPreviewBoxRecordType, CurrentPreviewBoxId(), &record, sizeof record, "PreviewBox");
}
