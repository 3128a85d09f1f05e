/*
 * Serves lines of a PSD composite image from a planar band of rows held in memory. ReadHeader
 * checks the file and builds the row tables, StartReading sizes the buffers from them and loads
 * the first band, and ReadLineSamples then delivers samples, calling LoadBand when a line lies
 * outside the band. The calls must come in that order: headerValid_ and reading_ make the later
 * ones fail otherwise. Colour conversion runs once per loaded band, in place, so repeated reads of
 * a line cost only the delivery.
 */
#include "readers/psd/psd_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "readers/planar_samples.h"
#include "readers/reader_errors.h"

namespace {

constexpr uint16_t kResolutionInfo = 1005;
constexpr uint16_t kIccProfile = 1039;
constexpr uint32_t kDefaultResolution = 72;
// 14 bits give 16384 entries, the table size ReadLineSamples asks for with 16-bit samples.
constexpr uint32_t kGammaTableBits = 14;
// Lines read in order, or with less than a band passed over, are read ahead
// in bands of about this size, a channel's rows in one read; a jump further
// reads only the band the caller asked for.
constexpr uint64_t kReadAheadBytes = 512 * 1024;

}  // namespace

PsdReader::PsdReader(const char* path, bool reducedMode) : ImageFileReader(path, reducedMode) {}

PsdReader::~PsdReader() { FinishReading(); }

bool PsdReader::IsHighBitDepth() { return headerValid_ && header_.depth > 8; }

// headerValid_ is cleared first and set only after every check has passed, so a failed call leaves
// a reader that refuses StartReading, even if an earlier header was good.
int16_t PsdReader::ReadHeader(ImageFileInfo* info) {
  FinishReading();
  headerValid_ = false;
  rowTables_.Clear();
  uint8_t bytes[kPsdHeaderBytes];
  if (!ReadBytesAt(file_, 0, bytes, kPsdHeaderBytes)) return kErrGeneralData;
  // A large-document file (version 2) stores its lengths and row counts in
  // wider fields: read as version 1 it would come out as garbage.
  if (!IsPsdVersion1(bytes)) return kErrNotPsdVersion1;
  header_ = ParsePsdHeader(bytes);
  samplesPerPixel_ = PsdSamplesPerPixel(header_.mode);
  xResolution_ = yResolution_ = kDefaultResolution;
  ReleaseProfileData();

  if (!LocatePsdSections(file_, &sections_)) return kErrOutOfMemory;
  // LoadBand divides by depth / 8, which would be zero for a 1-bit file.
  if (header_.depth != 8 && header_.depth != 16) return kErrBadBitsPerSample;
  if (samplesPerPixel_ == 0) return kErrBadPhotometric;
  // Without columns or rows there is nothing to read, and band sizes would divide by zero.
  if (header_.width == 0) return kErrZeroWidth;
  if (header_.height == 0) return kErrZeroHeight;
  // The format's own limit: a larger claim is damage, and would make the
  // reduced drawing walk millions of missing columns.
  if (header_.width > kPsdMaxSide || header_.height > kPsdMaxSide) return kErrGeneralData;
  switch (rowTables_.Build(file_, header_, samplesPerPixel_, sections_.imageDataOffset)) {
    case PsdTablesResult::kOk: break;
    case PsdTablesResult::kNoMemory: return kErrOutOfMemory;
    case PsdTablesResult::kBadData: return kErrGeneralData;
  }
  ReadResolutionAndProfile();
  headerValid_ = true;

  if (info) {
    std::memset(info, 0, sizeof *info);
    info->width = header_.width;
    info->height = header_.height;
    info->xResolution = xResolution_;
    info->yResolution = yResolution_;
    info->samplesPerPixel = samplesPerPixel_;
    info->bitsPerSample = header_.depth;
  }
  return kReaderOk;
}

// Both resources are optional: a missing or unreadable one leaves the 72 dpi default or an empty
// profile, and the header still counts as read. For example, 0x012C8000 (300.5) gives 300, used
// for both directions.
void PsdReader::ReadResolutionAndProfile() {
  std::vector<uint8_t> blocks = ReadPsdResources(file_, sections_);
  const uint32_t length = static_cast<uint32_t>(blocks.size());
  ImageResourceView view;
  if (FindImageResourceBlock(blocks.data(), length, kResolutionInfo, &view) && view.size >= 4) {
    // The integer part of the horizontal 16.16 value; a zero resolution is no resolution.
    uint32_t dpi = BigEndian32(view.data) >> 16;
    if (dpi != 0) xResolution_ = yResolution_ = dpi;
  }
  if (FindImageResourceBlock(blocks.data(), length, kIccProfile, &view) && view.size > 0) {
    try {
      profileData_.assign(view.data, view.data + view.size);
    } catch (const std::bad_alloc&) {
      ReleaseProfileData();
    }
  }
}

// Works out two band sizes. For 8-bit RGB 1000 pixels wide a row of all channels takes 3000 bytes,
// so a 100000-byte budget gives requestedRows_ = 33, while the 512 KB read-ahead gives bandRows_ =
// 174; both are at least 1 and at most the image height. A budget of 0 means one row.
int16_t PsdReader::StartReading(uint32_t bandBytes) {
  FinishReading();
  if (!headerValid_) return kErrGeneralData;
  const uint32_t rowBytes = rowTables_.RowBytes();
  const uint64_t pixelRowBytes = uint64_t{samplesPerPixel_} * rowBytes;
  const uint64_t rows = (bandBytes ? bandBytes : pixelRowBytes) / pixelRowBytes;
  requestedRows_ = static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(rows, 1), header_.height));
  // Never below requestedRows_, so a load of either size fits the buffers.
  bandRows_ = std::max(requestedRows_, static_cast<uint32_t>(std::min<uint64_t>(
                                           std::max<uint64_t>(kReadAheadBytes / pixelRowBytes, 1), header_.height)));
  if (header_.depth > 8) BuildGammaTables(kGammaTableBits, samplesPerPixel_);
  CreateColorTransform();
  planeBytes_ = size_t{rowBytes} * bandRows_;
  try {
    band_.resize(planeBytes_ * samplesPerPixel_);
    // One unusually long row would inflate the product, so the total of all packed rows caps it.
    const uint64_t bandPackedBytes =
        std::min<uint64_t>(uint64_t{rowTables_.LargestPackedRow()} * bandRows_, rowTables_.PackedBytes());
    packedRows_.resize(rowTables_.Packed() ? static_cast<size_t>(bandPackedBytes) : 0);
  } catch (const std::bad_alloc&) {
    FinishReading();
    return kErrOutOfMemory;
  }
  reading_ = true;
  // Only the requested rows are loaded here; reading ahead starts when a later line passes the end
  // of this band.
  LoadBand(1, requestedRows_);
  return kReaderOk;
}

void PsdReader::LoadBand(uint32_t firstLine, uint32_t rows) {
  const uint32_t count = std::min(rows, header_.height - firstLine + 1);
  rowTables_.LoadRows(file_, firstLine - 1, count, band_.data(), planeBytes_, &packedRows_);
  bandFirstLine_ = firstLine;
  bandLastLine_ = firstLine + count - 1;
  const int32_t bytesPerSample = header_.depth / 8;
  // Strides count samples, not bytes: a 16-bit row of 2000 bytes has a stride of 1000. Channels
  // stay planeBytes_ apart even when fewer rows than bandRows_ are loaded.
  const auto rowStride = static_cast<int32_t>(rowTables_.RowBytes() / bytesPerSample);
  const auto channelStride = static_cast<int32_t>(planeBytes_ / bytesPerSample);
  const auto width = static_cast<int32_t>(header_.width);
  if (header_.depth == 16) {
    ConvertLines16(reinterpret_cast<uint16_t*>(band_.data()), width, static_cast<int32_t>(count), samplesPerPixel_, 16,
                   rowStride, 1, channelStride);
  }
  CorrectLineColors(band_.data(), width, static_cast<int32_t>(count), samplesPerPixel_, header_.depth, rowStride, 1,
                    channelStride);
}

// Lines count from 1, columns from 0. On success count returns the samples delivered, cut at the
// right edge: 50 asked from column 90 of a 100-pixel line give 10. A start beyond the edge makes
// wanted negative in the 64-bit arithmetic and is refused.
int16_t PsdReader::ReadLineSamples(uint32_t line, uint32_t firstColumn, int channel, void* buffer, int32_t* count) {
  if (!reading_) return kErrGeneralData;
  // A greyscale file has one plane, which answers for whatever channel is asked.
  if (samplesPerPixel_ == 1) channel = 0;
  int64_t wanted = std::min<int64_t>(*count, header_.width);
  wanted = std::min<int64_t>(wanted, int64_t{header_.width} - firstColumn);
  if (wanted < 1 || line == 0 || line > header_.height || channel < 0 || channel >= samplesPerPixel_) {
    return kErrGeneralData;
  }
  if (line < bandFirstLine_ || line > bandLastLine_) {
    LoadBand(line, line > bandLastLine_ && line - bandLastLine_ <= bandRows_ ? bandRows_ : requestedRows_);
  }

  const size_t rowOffset = size_t{line - bandFirstLine_} * rowTables_.RowBytes();
  PlanarLine source{{nullptr, nullptr, nullptr}, header_.depth};
  for (int c = 0; c < samplesPerPixel_; ++c) source.planes[c] = band_.data() + c * planeBytes_ + rowOffset;
  const uint8_t* table = OutputTable(channel, header_.depth == 8 ? 256 : 16384);
  // The grey mean reads all three planes, so it is asked for only when the file has them.
  DeliverPlanarSamples(source, channel, greyOutput_ && samplesPerPixel_ == 3, firstColumn,
                       static_cast<uint32_t>(wanted), table, outputDepth_, buffer);
  *count = static_cast<int32_t>(wanted);
  return kReaderOk;
}

// The row tables stay with the header, so that reading can start again.
void PsdReader::FinishReading() {
  // Also called before anything has started, so it must work on empty state. Swapping with a
  // temporary releases the memory, which clear() would keep.
  reading_ = false;
  std::vector<uint8_t>().swap(band_);
  std::vector<uint8_t>().swap(packedRows_);
  bandRows_ = requestedRows_ = bandFirstLine_ = bandLastLine_ = 0;
  planeBytes_ = 0;
}

// Requires a read header but not a started reading; the bitmap argument is ignored.
bool PsdReader::ReadLines(void*, uint8_t* bits, int32_t width, int32_t height, int32_t rowBytes, int32_t pixelBytes) {
  if (!headerValid_) return false;
  return DrawReducedImage(header_.width, header_.height, bits, width, height, rowBytes, pixelBytes);
}

// Locates the sections afresh into a local, so it works without ReadHeader and leaves sections_
// alone. The search goes through the virtual FindImageResource, so an override applies here too.
std::vector<uint8_t> PsdReader::ReadImageResource(uint16_t resourceId, uint8_t* name) {
  PsdSections sections;
  if (!LocatePsdSections(file_, &sections)) return {};
  std::vector<uint8_t> blocks = ReadPsdResources(file_, sections);
  return FindImageResource(resourceId, blocks.data(), static_cast<uint32_t>(blocks.size()), name);
}

std::vector<uint8_t> PsdReader::FindImageResource(uint16_t resourceId, const uint8_t* blocks, uint32_t length,
                                                  uint8_t* name) {
  return CopyImageResource(blocks, length, resourceId, name);
}
