/*
 * Builds the raw and shown bitmaps of a job entry's thumbnail and recomputes the shown one from
 * the raw one. BuildThumbnail clears the old pair, fixes the rectangle, makes new bitmaps and
 * fills them from the preview through the main window or from an overview entry's image file. A
 * thumbnail read from a file is drawn into a separate JobThumbnailImage, which TakeJobThumbnail
 * then moves into the entry. RenderJobThumbnail needs both bitmaps and a thumbRect that matches
 * them. For 8-bit RGB it switches the global colour settings to the entry's and back, so nothing
 * else may use them meanwhile.
 */
#include "output/job_thumbnails.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "color/dib_color_corrections.h"
#include "color/row_corrections.h"
#include "color/selective_color.h"
#include "foundation/file_io.h"
#include "foundation/global_dib.h"
#include "foundation/round.h"
#include "frames/frame_color_steps.h"
#include "frames/orientation/orient_image_block.h"
#include "frames/orientation/preview_orientation.h"
#include "output/color_settings_snapshot.h"
#include "output/job_hooks.h"
#include "tone/tone_engine_state.h"
#include "output/job_item.h"
#include "readers/reader_factory.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/gamma_tables.h"

namespace {

constexpr float kThumbnailScale = 0.02f;  // 1 / 50
constexpr uint32_t kRgbColorSpace = 0x52474220;  // 'RGB '
enum : uint16_t { kCmsModeIcm = 2, kCmsModeTables = 5 };

int32_t Width(const WinRect& r) { return r.right - r.left; }
int32_t Height(const WinRect& r) { return r.bottom - r.top; }
// The copies in this code move four times this many bytes, so both bitmaps must have exactly the
// size of thumbRect.
size_t PixelCount(const JobItem& item) { return size_t(Width(item.thumbRect)) * size_t(Height(item.thumbRect)); }

// The entry's shown thumbnail as rows of 32-bit pixels.
DibPixels ShownPixels(const JobItem& item) {
  return DibPixels{reinterpret_cast<uint8_t*>(item.thumbShownBits), Width(item.thumbRect), Height(item.thumbRect),
                   static_cast<uint32_t>(Width(item.thumbRect)) * 4, 32};
}

// The black-and-white table of a line-art frame: 255 from the threshold on.
void BuildThresholdTable(FrameRecord& frame, uint8_t* table) {
  uint16_t gamma[256];
  BuildGammaTableForMode(gamma, 256, CurrentGamma(), 0, 0, &frame);
  // The brightness word moves the threshold around the middle of the gamma table: 28 picks index
  // 100, or 156 when the frame is inverted. A word of 200 gives -72, which is clamped to 0.
  const int32_t word = frame.tone[0].brightness;
  // The stored word may lie anywhere: the index stays inside the table.
  const int32_t index = std::clamp(frame.invert ? 128 + word : 128 - word, 0, 255);
  const uint32_t threshold = gamma[index];
  for (uint32_t n = 0; n < 256; ++n) table[n] = n >= threshold ? 255 : 0;
}

constexpr uint8_t kOverviewGround = 200;  // light grey where the file gives no picture
constexpr int16_t kOverviewReaderMode = 50;

// An overview entry's image file, when the call asks for the file.
const char* OverviewFile(const JobItem& item, int32_t fromFile) {
  // The kind is tested before the cast, which relies on an overview entry being a FileJobItem.
  return item.Kind() == kJobOverview && fromFile ? static_cast<const FileJobItem&>(item).imagePath : nullptr;
}

// The rectangle of the image file's size; of 50 x 50 when its header cannot be read.
WinRect OverviewThumbnailRect(const char* path) {
  ImageFileInfo info = {};
  std::unique_ptr<ImageFileReader> reader = CreateImageFileReader(path, kOverviewReaderMode, false);
  const bool read = reader && reader->ImageReaderIsOpen() && reader->ReadHeader(&info) == 0;
  return read ? FitThumbnailSize(info.width, info.height, false) : FitThumbnailSize(50, 50, false);
}

// The image file read reduced into the raw bitmap over a light grey ground.
void MakeOverviewThumbnail(JobThumbnailImage& image, const char* path) {
  const int32_t width = Width(image.rect), height = Height(image.rect);
  // The grey goes down before the file is opened, so an early return or a failed read still leaves
  // a filled raw bitmap.
  std::memset(image.rawBits, kOverviewGround, size_t(width) * size_t(height) * 4);
  std::unique_ptr<ImageFileReader> reader = CreateImageFileReader(path, kOverviewReaderMode, false);
  if (!reader || !reader->ImageReaderIsOpen()) return;
  ImageFileInfo info = {};
  // The shown bitmap is copied only after a successful read. After a failure RenderJobThumbnail
  // still brings the raw pixels across, because it starts with the same copy.
  if (reader->ReadHeader(&info) == 0 && reader->StartReading(0) == 0 &&
      reader->ReadPreviewLines(image.raw, reinterpret_cast<uint8_t*>(image.rawBits), width, height, width * 4, 4))
    std::memcpy(image.shownBits, image.rawBits, size_t(width) * size_t(height) * 4);
  reader->FinishReading();
}

// Both bitmaps of the image's rectangle; false (none kept) when one cannot be made.
bool CreateThumbnailBitmaps(JobThumbnailImage& image) {
  image.raw = CreateJobBitmap(Width(image.rect), Height(image.rect), &image.rawBits);
  image.shown = CreateJobBitmap(Width(image.rect), Height(image.rect), &image.shownBits);
  if (image.raw && image.shown) return true;
  // One of the two may exist although the other failed, so both are deleted; this empties the
  // rectangle as well.
  DeleteJobThumbnailImage(image);
  return false;
}

// The entry owns its bitmaps: the old pair is destroyed before the new handles go in, so the
// entry's current handles must not be passed here. Nulls simply clear the thumbnail.
void ReplaceBitmaps(JobItem& item, void* raw, uint32_t* rawBits, void* shown, uint32_t* shownBits) {
  DeleteJobBitmap(item.thumbRaw);
  DeleteJobBitmap(item.thumbShown);
  item.thumbRaw = raw, item.thumbRawBits = rawBits;
  item.thumbShown = shown, item.thumbShownBits = shownBits;
}

// The colour steps as the entry is written: the input side (unless the
// 16-bit colour path suppresses the transforms), the film set over a
// negative where the device corrects film, then the frame's own correction
// inside its mask, which covers the thumbnail as it covers the frame.
void ApplyEntryColorSteps(const FrameRecord& frame, const DibPixels& pixels) {
  const WinRect all{0, 0, pixels.width, pixels.height};
  if (!gSixteenBitColorOption) ApplyInputColorSteps(pixels, all);
  if (GetDefault(gDefaults, kDefaultNegativeMode) && gDeviceLayer.description.filmCorrection &&
      IsSelectiveColorReady()) {
    SelectiveColorLutSet film = FilmSelectiveSet();
    ApplySelectiveColorToGlobalDib(pixels, nullptr, &film, all, nullptr);
  }
  ApplyRegionCorrection(frame, pixels, all, true);
}

}  // namespace

WinRect FitThumbnailSize(double width, double height, bool swapAxes) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // The larger side sets the scale: 3000 x 2000 gives 60 and so 50 x 33. A picture smaller than 50
  // is enlarged by the same rule.
  const float scale = std::max(w * kThumbnailScale, h * kThumbnailScale);
  int32_t across = 1, down = 1;
  // An empty picture has scale 0, so the division is skipped and 1 x 1 stays. For 10 x 5000 the
  // scale is 100 and the width would be 0.1, which is raised to 1.
  if (scale > 0) {
    across = std::max(1, TruncRound(w / scale));
    down = std::max(1, TruncRound(h / scale));
  }
  return swapAxes ? WinRect{0, 0, down, across} : WinRect{0, 0, across, down};
}

bool FitThumbnailRect(JobItem& item) {
  WinRect preview = {};
  if (!JobWindow().framePreviewRect(item.frame, &preview)) return false;
  const FrameRecord& f = item.frame;
  // Mirroring leaves the sides alone; only the quarter turn of the table row exchanges them.
  const bool swap = OrientationTableRow(f.mirrorH, f.mirrorV, f.quarterTurns).quarterTurn != 0;
  item.thumbRect = FitThumbnailSize(Width(preview), Height(preview), swap);
  return true;
}

void MakeThumbnail(JobItem& item) {
  const FrameRecord& f = item.frame;
  const OrientationFlags& row = OrientationTableRow(f.mirrorH, f.mirrorV, f.quarterTurns);
  // The bitmaps must already exist and thumbRect must have been fitted for the same orientation.
  // The call also receives the addresses of the entry's two preview rectangles.
  if (!JobWindow().renderFrameThumbnail(f, row.flipX, row.flipY, row.quarterTurn, item.thumbRaw, item.thumbRect,
                                        &item.previewBoxRect, &item.framePreviewRect))
    return;
  std::memcpy(item.thumbShownBits, item.thumbRawBits, PixelCount(item) * 4);
}

// Without an overview file the image is left untouched, and when a bitmap cannot be made it is
// left empty. A file that cannot be read still gives true, with the grey ground as the picture.
bool DrawFileThumbnail(const JobItem& item, JobThumbnailImage* image) {
  const char* file = OverviewFile(item, 1);
  if (!file) return false;
  *image = JobThumbnailImage{};
  image->rect = OverviewThumbnailRect(file);
  if (!CreateThumbnailBitmaps(*image)) return false;
  MakeOverviewThumbnail(*image, file);
  return true;
}

// Ownership moves to the entry. Emptying the image afterwards keeps a later
// DeleteJobThumbnailImage from destroying bitmaps the entry now holds.
void TakeJobThumbnail(JobItem& item, JobThumbnailImage* image) {
  ReplaceBitmaps(item, image->raw, image->rawBits, image->shown, image->shownBits);
  item.thumbRect = image->rect;
  *image = JobThumbnailImage{};
}

void DeleteJobThumbnailImage(JobThumbnailImage& image) {
  DeleteJobBitmap(image.raw);
  DeleteJobBitmap(image.shown);
  image = JobThumbnailImage{};
}

bool BuildThumbnail(JobItem& item, int32_t fromFile) {
  // The old thumbnail goes first, so every false below leaves the entry without bitmaps, and
  // RenderJobThumbnail then returns at once.
  ReplaceBitmaps(item, nullptr, nullptr, nullptr, nullptr);
  JobThumbnailImage image;
  if (OverviewFile(item, fromFile)) {
    if (!DrawFileThumbnail(item, &image)) return false;
    TakeJobThumbnail(item, &image);
    return true;
  }
  if (!FitThumbnailRect(item)) return false;
  image.rect = item.thumbRect;
  if (!CreateThumbnailBitmaps(image)) return false;
  // MakeThumbnail draws into the entry's own bitmaps, so the new pair has to be handed over before
  // it runs.
  TakeJobThumbnail(item, &image);
  MakeThumbnail(item);
  return true;
}

bool RefreshThumbnail(JobItem& item, int32_t fromFile) {
  if (!BuildThumbnail(item, fromFile)) return false;
  RenderJobThumbnail(item);
  return true;
}

void RenderJobThumbnail(JobItem& item) {
  if (!item.thumbRawBits || !item.thumbShownBits) return;
  // Each rendering starts again from the raw pixels, so corrections do not pile up when an entry
  // is rendered repeatedly.
  std::memcpy(item.thumbShownBits, item.thumbRawBits, PixelCount(item) * 4);
  const DibPixels pixels = ShownPixels(item);
  const WinRect all{0, 0, pixels.width, pixels.height};
  FrameRecord& f = item.frame;
  const bool rgb = f.colorMode == 2;
  const uint8_t channel = gGreyChannelChoice;
  uint8_t table[kCurveTableBytes];
  if (f.bitsPerChannel == 16) {
    // A 16-bit RGB frame keeps the plain copy: no inversion, curve or colour step is applied to it
    // here.
    if (rgb) return;
    if (f.invert) InvertDibPixels(pixels, all);
    // The table maps each value to itself, so 16-bit grey gets the channel choice and inversion
    // but no curve.
    for (uint32_t n = 0; n < 256; ++n) table[n] = static_cast<uint8_t>(n);
    MapDibPixelsToGrey(pixels, channel, table, all);
  } else if (f.bitsPerChannel == 8 && rgb) {
    // The entry's colour and source settings are current while its
    // corrections run, as they are when it is written.
    const ColorSettingsSnapshot saved = TakeColorSettingsSnapshot();
    PutBackSourceSettings(item.settings);
    item.ApplyColorSettings();
    uint8_t red[kCurveTableBytes], green[kCurveTableBytes], blue[kCurveTableBytes];
    BuildCurveTable(red, f.tone[1], f.invert, &f, 1);
    BuildCurveTable(green, f.tone[2], f.invert, &f, 2);
    BuildCurveTable(blue, f.tone[3], f.invert, &f, 3);
    if (f.invert) InvertDibPixels(pixels, all);
    ApplyLutsToDibPixels(pixels, red, green, blue, all);
    ApplyEntryColorSteps(f, pixels);
    // ApplyChangedColorSettings takes a pointer to a changeable snapshot, so it gets a copy and
    // saved stays as it was taken. A return added before this point would leave the entry's
    // settings in force for the whole program.
    ColorSettingsSnapshot back = saved;
    ApplyChangedColorSettings(&back);
    PutBackSourceSettings(saved);
  } else if (f.bitsPerChannel == 8 && f.colorMode == 0) {
    BuildCurveTable(table, f.tone[0], f.invert, &f, 0);
    if (f.invert) InvertDibPixels(pixels, all);
    MapDibPixelsToGrey(pixels, channel, table, all);
  } else {
    // Line art and every combination not handled above end here. Inversion follows the threshold,
    // unlike in the other branches, and BuildThresholdTable has already mirrored the index for it.
    BuildThresholdTable(f, table);
    MapDibPixelsToGrey(pixels, 0, table, all);
    if (f.invert) InvertDibPixels(pixels, all);
  }
}

void ReorientThumbnail(JobItem& item, const JobOrientation& to) {
  if (!item.thumbRawBits || !item.thumbShownBits) return;
  const FrameRecord& f = item.frame;
  // The difference is brought back into 0 to 3: a frame at 1 and a target at 3 give -2, which
  // becomes 2. Both values must lie in 0 to 3 for the single addition to be enough.
  int32_t turns = int32_t(f.quarterTurns) - int32_t(to.quarterTurns);
  if (turns < 0) turns += 4;
  // A mirror set on both sides cancels out; only one that differs is applied.
  const OrientationFlags& row =
      OrientationTableRow((f.mirrorH != 0) != (to.mirrorH != 0), (f.mirrorV != 0) != (to.mirrorV != 0), turns);
  const int32_t width = Width(item.thumbRect), height = Height(item.thumbRect);
  const WinRect turned = row.quarterTurn ? WinRect{0, 0, height, width} : WinRect{0, 0, width, height};
  uint32_t *rawBits = nullptr, *shownBits = nullptr;
  // The new pair is made and filled before the old one is touched, so a failure leaves the
  // thumbnail and its rectangle as they were.
  void* raw = CreateJobBitmap(turned.right, turned.bottom, &rawBits);
  void* shown = CreateJobBitmap(turned.right, turned.bottom, &shownBits);
  if (!raw || !shown ||
      !OrientImageBlock(reinterpret_cast<const uint8_t*>(item.thumbRawBits), reinterpret_cast<uint8_t*>(rawBits),
                        height, width,
                        32, row.flipX, row.flipY, row.quarterTurn, true)) {
    DeleteJobBitmap(raw);
    DeleteJobBitmap(shown);
    return;
  }
  ReplaceBitmaps(item, raw, rawBits, shown, shownBits);
  // RenderJobThumbnail takes its sizes from thumbRect, so the rectangle changes before it runs.
  // The frame's own orientation fields are not changed here.
  item.thumbRect = turned;
  RenderJobThumbnail(item);
}

bool EntryOutputIsRgb(const JobItem& item) {
  const uint16_t mode = item.settings.outputMode;
  // Modes other than 2 and 5 count as RGB. In mode 2 an empty profile path, a file that does not
  // open or a failed header read counts as not RGB.
  if (mode == kCmsModeTables) return false;
  if (mode != kCmsModeIcm) return true;
  if (!item.settings.outputProfile[0]) return false;
  FileHandle file = OpenFileForReading(item.settings.outputProfile);
  uint8_t header[128];
  const bool read = file && ReadBytesAt(file, 0, header, sizeof header);
  CloseFile(file);
  // The ICC header's data colour space, big-endian at byte 16.
  return read && (uint32_t(header[16]) << 24 | header[17] << 16 | header[18] << 8 | header[19]) == kRgbColorSpace;
}
