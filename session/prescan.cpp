/*
 * Reads the image from the device in bands and turns them into the preview, at the control's size
 * or oversampled by a whole factor. A run fixes its sizes and opens the prescan file, allocates,
 * starts the device read, and then passes each band to the file, to the 16-bit store where one is
 * kept, and to the preview rows. It works on the shared scratch frame, which it changes and
 * restores, and on the global preview buffers, which outlive it. The zoom flag must be set before
 * a run, because the factor, the file and the store all depend on it.
 */
#include "session/prescan.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/dialogs/alerts.h"
#include "foundation/paths.h"
#include "foundation/system.h"
#include "frames/orientation/preview_orientation.h"
#include "readers/reader_errors.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/device_read.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"

namespace {

constexpr uint32_t kNoPreviewMemoryString = 107;  // "Nicht genügend Speicher für Vorschau vorhanden."
constexpr uint32_t kScanStartFailedString = 108;  // "Fehler bei Scan Start."
constexpr int kVirtualKeyDecimal = 0x6E;

// One prescan's buffers and counters; the prescan frame is put back at the end.
class Prescan {
 public:
  Prescan(PrescanView& view, bool fromStoredRect) : view_(view), stored_(fromStoredRect) {}
  int16_t Run();

 private:
  bool Allocate();
  void OpenPrescanFile(FrameRecord& frame);
  void BandLoop();
  void MakePreviewRows(const uint8_t* band, uint32_t rows);
  void AppendToPrescanFile(const uint8_t* band, uint32_t rows);
  void Finish(bool written);

  PrescanView& view_;
  bool stored_;
  // Shared state, not a copy: until Run puts it back, other code that looks at the scratch frame
  // sees the prescan's values.
  FrameRecord& frame_ = gDataSourceState.frameStateArea.scratchFrame;
  bool grey_ = false;
  bool highBit_ = false;
  // Prescan pixels per preview pixel along each axis; 1 means no oversampling.
  int32_t factor_ = 1;
  int32_t previewWidth_ = 0, previewHeight_ = 0;
  int32_t prescanWidth_ = 0, prescanHeight_ = 0;
  uint32_t bandRows_ = 10;
  uint32_t rowBytes_ = 0;
  // band_ takes the device's rows, fileBand_ reorders 8-bit colour planes for the file, and
  // planes8_ receives converted 16-bit rows. The last two stay empty when their mode is not in
  // use.
  std::vector<uint8_t> band_, fileBand_, planes8_;
  std::vector<uint16_t> row16_;
  PrescanFileWriter file_;
  // Counts prescan rows, not preview rows, and is the number of the current band's first row while
  // that band is handled.
  int32_t rowsRead_ = 0;
};

bool DefaultOn(DefaultsField<uint8_t> field) { return GetDefault(gDefaults, field) != 0; }

int16_t Prescan::Run() {
  const FrameRecord kept = frame_;
  highBit_ = gHighBitPreview;
  // One or two samples per pixel count as grey; 0 is treated as colour.
  grey_ = gDeviceLayer.openedInfo.samplesPerPixel > 0 && gDeviceLayer.openedInfo.samplesPerPixel < 3;
  if (highBit_) frame_.bitsPerChannel = 16;
  frame_.colorMode = grey_ ? 0 : 2;
  if (stored_) {
    previewWidth_ = frame_.scanPixelWidth;
    previewHeight_ = frame_.scanPixelHeight;
  } else {
    view_.PreviewSize(&previewWidth_, &previewHeight_);
    // The control reports its size as displayed, while the rows are read in the image's own
    // orientation.
    if (OrientationSwapAxes()) std::swap(previewWidth_, previewHeight_);
  }
  view_.ShowPrescanRunning(true);

  const uint32_t wanted = GetDefault(gDefaults, kDefaultPrescanFactor);
  // Zoomed and monochrome prescans keep factor 1; otherwise a setting of 12, for example, is
  // capped to 8.
  if (wanted > 1 && !gPreviewZoomed && !DefaultOn(kDefaultMonochromePrescan))
    factor_ = static_cast<int32_t>(std::min<uint32_t>(wanted, 8));
  // Must come before Allocate: it settles the factor and the prescan size from which the buffers
  // are sized.
  OpenPrescanFile(frame_);

  int16_t result = 0;
  if (!Allocate()) {
    ShowAlert(GetModuleInstance(), kErrorCaptionString, kNoPreviewMemoryString, false, nullptr);
    result = -1;
  } else if (!StartDeviceRead(&frame_, true)) {
    ShowError(GetModuleInstance(), kErrorCaptionString, kScanStartFailedString, gDeviceErrorWord, 0, 0);
    result = -1;
  } else {
    if (!stored_) view_.DrawRows(0, previewHeight_);
    BandLoop();
    // A line the reader could not give fails the prescan with the reader's own word.
    if (gDeviceLayer.read.readerError != kReaderOk) {
      ReportReaderError(gDeviceLayer.read.readerError, gDeviceLayer.imagePath);
      result = -1;
    }
  }
  if (result != 0) FreePreviewBuffers();
  // Runs on failure as well, to close the file and free the conversion table, and before the frame
  // is put back, because it takes the prescan area from the frame.
  Finish(result == 0);
  frame_ = kept;
  view_.ShowPrescanRunning(false);
  return result;
}

void Prescan::OpenPrescanFile(FrameRecord& frame) {
  char path[kPathSize];
  const bool folder = PreviewFilePath(kPrescanFile, path);
  // A zoomed run leaves the stored prescan alone, so the unzoomed view can still be taken back
  // from it.
  if (folder && !gPreviewZoomed) DeleteFileAt(path);
  FileHandle file = folder && factor_ > 1 ? OpenFileReadWrite(path) : nullptr;
  // Oversampling depends on having a file to keep it in; without one the prescan has the preview's
  // own resolution.
  if (!file) factor_ = 1;
  factor_ = FitPrescanFactor(factor_, previewWidth_, previewHeight_, gDeviceLayer.imageWidth, gDeviceLayer.imageHeight);
  if (factor_ > 1) SetupPrescanFrame(&frame, previewWidth_ * factor_, previewHeight_ * factor_);
  prescanWidth_ = factor_ > 1 ? previewWidth_ * factor_ : frame.scanPixelWidth;
  prescanHeight_ = factor_ > 1 ? previewHeight_ * factor_ : frame.scanPixelHeight;
  if (!file) return;
  // Fitting to the image may have lowered the factor to 1 after the file was opened, so the file
  // is removed again.
  if (factor_ == 1) {
    CloseFile(file);
    DeleteFileAt(path);
    return;
  }
  PrescanFileHeader header{};
  header.version = 1;
  header.channels = grey_ ? 1 : 3;
  header.singleChannel = DefaultOn(kDefaultMonochromePrescan) ? 1 : 0;
  header.bits = highBit_ ? 16 : 8;
  header.width = static_cast<uint32_t>(prescanWidth_);
  header.height = static_cast<uint32_t>(prescanHeight_);
  header.prescanArea = DRect{frame.originX, frame.originY, frame.width, frame.height};
  // A header that cannot be written costs the file but not the prescan, since Run's result does
  // not depend on it.
  if (!file_.Begin(file, header)) file_.Close();
}

bool Prescan::Allocate() {
  if (prescanWidth_ <= 0 || prescanHeight_ <= 0) return false;
  const int32_t magnification = kPreviewMagnification;
  if (!AllocPreviewBuffers(previewHeight_ * magnification, previewWidth_ * magnification)) return false;
  // The size of the bitmap actually made replaces the requested one, so later row and column
  // limits match the buffer.
  previewHeight_ = GlobalDibHeight(gPreviewBaseDib);
  previewWidth_ = GlobalDibWidth(gPreviewBaseDib);
  const uint32_t channels = grey_ ? 1 : 3;
  bandRows_ = grey_ ? 30 : 10;
  // For 900 colour pixels at 16 bits this is 900 * 3 * 2 = 5400 bytes, and a band of 10 rows takes
  // 54000.
  rowBytes_ = static_cast<uint32_t>(prescanWidth_) * channels * (highBit_ ? 2 : 1);
  try {
    band_.assign(size_t{rowBytes_} * bandRows_, 0);
    if (!highBit_ && !grey_) fileBand_.assign(size_t{rowBytes_} * bandRows_, 0);
    if (highBit_) {
      row16_.assign(size_t(previewWidth_) * 3, 0);
      planes8_.assign(size_t(prescanWidth_) * channels, 0);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (highBit_) {
    // Finish frees the table, also when a later step here fails.
    if (!BuildPreviewConversionLut(&frame_)) return false;
    if (!gPreviewZoomed && factor_ > 1) {
      if (gPrescanStore) DisposeMemHandle(gPrescanStore);
      // Three 16-bit samples per pixel, multiplied in 64 bits so that the limit is tested before
      // the size is narrowed to 32.
      const uint64_t bytes = uint64_t{static_cast<uint32_t>(prescanWidth_)} * static_cast<uint32_t>(prescanHeight_) * 6;
      gPrescanStore = bytes <= kMaxPreviewDataBytes ? NewMemHandle(static_cast<uint32_t>(bytes)) : nullptr;
      if (!gPrescanStore) return false;
      // Filled whole, band by band, from the first band on.
      PrefaultBlock(gPrescanStore->data, gPrescanStore->size);
      SetRect16(&gPrescanStoreRect, 0, 0, static_cast<int16_t>(prescanHeight_), static_cast<int16_t>(prescanWidth_));
    }
  }
  if (DefaultOn(kDefaultMonochromePrescan)) {
    FillGlobalDib(gPreviewBaseDib, 0);
  } else {
    FillGlobalDib(gPreviewBaseDib, 0xFFFFFF);
    FillGlobalDib(gPreviewDib, 0xFFFFFF);
  }
  return true;
}

void Prescan::BandLoop() {
  for (;;) {
    // Sampled before the read and acted on after it, so the rows that come with a stop still reach
    // the file and the preview. A stop is not an error: Run returns 0.
    const bool stopped = PrescanCancelKeysDown() || view_.StopRequested();
    uint32_t made = 0;
    // A whole band that fits the stored prescan is read into its place there, saving a copy.
    const bool stores = highBit_ && gPrescanStore && !gPreviewZoomed && factor_ > 1;
    uint8_t* const place = stores ? gPrescanStore->data + size_t{rowBytes_} * rowsRead_ : nullptr;
    uint8_t* const band = stores && rowsRead_ + int32_t(bandRows_) <= prescanHeight_ ? place : band_.data();
    if (!ReadDeviceLines(stopped, band, bandRows_, &made)) break;
    made = std::min<uint32_t>(made, static_cast<uint32_t>(prescanHeight_ - rowsRead_));
    AppendToPrescanFile(band, made);
    // Needed for a band that would run past the store's end. With 605 rows and 600 read, a band of
    // 10 goes through band_ and the 5 remaining rows are copied.
    if (stores && band != place) std::memcpy(place, band, size_t{rowBytes_} * made);
    MakePreviewRows(band, made);
    // Advanced last, because the store position and MakePreviewRows both number the band's rows
    // from the old value.
    rowsRead_ += static_cast<int32_t>(made);
    // The last test ends the read once the preview is full, even if prescan rows remain.
    if (stopped || made == 0 || rowsRead_ >= prescanHeight_ || rowsRead_ / factor_ >= previewHeight_) break;
  }
  uint32_t none = 0;
  // However the loop ended, the device read gets a closing call with the stop flag set and no
  // lines asked for.
  ReadDeviceLines(true, band_.data(), 0, &none);
}

// The band goes to the file in one write.
void Prescan::AppendToPrescanFile(const uint8_t* band, uint32_t rows) {
  if (!file_.IsOpen() || rows == 0) return;
  // The file keeps 8-bit colour planes green, red, blue.
  if (highBit_ || grey_) {
    file_.AppendRows(band, rows);
    return;
  }
  const size_t plane = static_cast<size_t>(prescanWidth_);
  for (uint32_t r = 0; r < rows; ++r) {
    const uint8_t* row = band + size_t{rowBytes_} * r;
    uint8_t* to = fileBand_.data() + size_t{rowBytes_} * r;
    // The device's planes come red, green, blue, so the first two change places; at width 900,
    // green moves from byte 900 to byte 0.
    std::memcpy(to, row + plane, plane);
    std::memcpy(to + plane, row, plane);
    std::memcpy(to + 2 * plane, row + 2 * plane, plane);
  }
  file_.AppendRows(fileBand_.data(), rows);
}

void Prescan::MakePreviewRows(const uint8_t* band, uint32_t rows) {
  int32_t first = -1, last = -1;
  const uint32_t stride = GlobalDibStride(gPreviewBaseDib);
  for (uint32_t r = 0; r < rows; ++r) {
    const int32_t n = rowsRead_ + static_cast<int32_t>(r);
    // Point sampling by rows: with factor 3 and a band of rows 10 to 19, rows 12, 15 and 18 become
    // preview rows 4, 5 and 6, and the others are skipped.
    if (n % factor_ != 0 || n / factor_ >= previewHeight_) continue;
    const int32_t previewRow = n / factor_;
    uint8_t* pixels = GlobalDibBits(gPreviewBaseDib) + size_t{stride} * previewRow;
    const uint8_t* row = band + size_t{rowBytes_} * r;
    if (highBit_) {
      const auto* samples = reinterpret_cast<const uint16_t*>(row);
      const int32_t planes = grey_ ? 1 : 3;
      // Only the prescan columns the preview takes, every factor-th, are converted, where they lie.
      const int32_t columns = std::min(previewWidth_, (prescanWidth_ + factor_ - 1) / factor_);
      const SampleLayout taken{0, factor_, prescanWidth_};
      // Input and output share one layout, so the converted samples keep their factor-wide spacing
      // and PreviewRowFromRgbPlanes can step through them just as through an 8-bit row. The loop
      // below packs the unconverted samples tightly for the store instead.
      ApplyPreviewConversionLut(samples, planes8_.data(), 1, columns, taken, taken, grey_);
      for (int32_t p = 0; p < planes; ++p)
        for (int32_t c = 0; c < columns; ++c)
          row16_[size_t(p) * previewWidth_ + c] = samples[size_t(p) * prescanWidth_ + c * factor_];
      StoreRowsIn(row16_.data(), previewRow, 1, previewWidth_, grey_);
      row = planes8_.data();
    }
    PreviewRowFromRgbPlanes(row, prescanWidth_, grey_, factor_, pixels, previewWidth_);
    if (first < 0) first = previewRow;
    last = previewRow;
  }
  // Copies and draws just the rows this band produced; with a large factor a band may produce
  // none.
  if (first >= 0 && !stored_) {
    CopyGlobalDibRect(gPreviewBaseDib, gPreviewDib, WinRect{0, first, previewWidth_, last + 1});
    view_.DrawRows(first, last - first + 1);
  }
}

void Prescan::Finish(bool made) {
  // A prescan stopped early has appended fewer rows than its header states, so the file is brought
  // to full height before it closes.
  file_.FillToHeight();
  file_.Close();
  FreePreviewConversionLut();
  if (!made) return;
  // Copies the whole bitmap, which also serves runs from the stored rectangle, whose bands were
  // not copied one by one.
  CopyGlobalDib(gPreviewBaseDib, gPreviewDib);
  // Set before WritePreviewFile, which stores this area in the 16-bit layout.
  gPrescanArea = DRect{frame_.originX, frame_.originY, frame_.width, frame_.height};
  if (stored_) return;
  const FrameRecord* current = gCurrentFrame;
  WritePreviewFile(current ? DRect{current->originX, current->originY, current->width, current->height} : DRect{});
}

}  // namespace

int32_t FitPrescanFactor(int32_t wanted, int32_t width, int32_t height, uint32_t imageWidth, uint32_t imageHeight) {
  // For a 300 x 200 preview of a 1000 x 900 image, a wanted 4 needs 1200 columns and drops to 3,
  // which needs 900 x 600 and fits. The products are 64-bit so that large sizes do not overflow.
  int32_t f = wanted;
  while (f > 1 && (int64_t{width} * f > int64_t{imageWidth} || int64_t{height} * f > int64_t{imageHeight})) --f;
  return f < 1 ? 1 : f;
}

bool PrescanCancelKeysDown() {
  return IsKeyDown(kVirtualKeyControl) && (IsCharKeyDown('.') || IsKeyDown(kVirtualKeyDecimal));
}

int16_t RunPrescan(PrescanView& view, bool fromStoredRect) { return Prescan(view, fromStoredRect).Run(); }

int16_t StartPrescan(PrescanView& view, bool zoom) {
  if (gPreviewZoomed && !zoom) {
    // Cleared before anything is restored, because the preview file readers choose their file by
    // this flag. A failed reload of the 16-bit store does not end the attempt; the view's answer
    // decides.
    gPreviewZoomed = false;
    if (gHighBitPreview) LoadStoredPreview();
    if (view.RestoreStoredPreview()) return 0;
  }
  gPreviewZoomed = zoom;
  return RunPrescan(view, false);
}
