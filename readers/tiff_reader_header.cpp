// The TIFF reader's header: the image file directory it picks, the tags it
// reads into its layout, the refusals with their error ids, and the
// image resources kept in a tag.
#include "readers/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <utility>

#include "foundation/round.h"
#include "readers/psd/psd_format.h"
#include "readers/reader_errors.h"

namespace {

// A refusal of the header parse, carrying the id of its error text.
struct TiffRefusal {
  int16_t id;
};

// Every refusal unwinds to the catch in ReadHeader, so helpers that call this may run only beneath
// its try block.
[[noreturn]] void Refuse(int16_t id) { throw TiffRefusal{id}; }

enum TiffTag : uint16_t {
  kNewSubfileType = 254,
  kSubfileType = 255,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kFillOrder = 266,
  kImageDescription = 270,
  kDocumentName = 269,
  kStripOffsets = 273,
  kOrientation = 274,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanarConfiguration = 284,
  kSampleFormat = 339,
  kResolutionUnit = 296,
  kArtist = 315,
  kTileWidth = 322,
  kTileLength = 323,
  kTileOffsets = 324,
  kTileByteCounts = 325,
  kImageResources = 34377,
  kIccProfile = 34675,
};

constexpr uint32_t kResolutionUnitCentimetre = 3;
constexpr uint32_t kDefaultDpi = 72;
// A chain longer than this, or one that comes back to an IFD, is cut.
constexpr size_t kMaxDirectories = 256;

// The sum is taken in 64 bits so that large values cannot wrap. 100 rows in strips of 32 give 131
// / 32 = 4; b must not be 0.
uint32_t CeilDiv(uint32_t a, uint32_t b) { return static_cast<uint32_t>((uint64_t{a} + b - 1) / b); }

bool IsReadableDepth(uint16_t bits) { return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16; }

}  // namespace

int16_t TiffReader::ReadHeader(ImageFileInfo* info) {
  // A band sized for the previous header must not be read with the new one.
  FinishReading();
  headerValid_ = false;
  reducedFound_ = false;
  // The parse fills a local layout, and layout_ is replaced only on success. After a failure the
  // old layout_ is still there, but headerValid_ stays false and keeps line and raw reads from
  // using it.
  Layout layout;
  try {
    ChooseDirectory();
    ParseDirectory(&layout);
  } catch (const TiffRefusal& refusal) {
    return refusal.id;
  } catch (const std::bad_alloc&) {
    return kErrOutOfMemory;
  }
  layout_ = std::move(layout);
  headerValid_ = true;
  if (info) {
    info->width = layout_.width;
    info->height = layout_.height;
    info->xResolution = static_cast<uint32_t>(TruncRound(layout_.xResolution / 65536.0));
    info->yResolution = static_cast<uint32_t>(TruncRound(layout_.yResolution / 65536.0));
    info->samplesPerPixel = layout_.samplesPerPixel;
    info->bitsPerSample = layout_.bitsPerSample;
    std::memcpy(info->documentName, layout_.documentName, sizeof info->documentName);
    std::memcpy(info->artist, layout_.artist, sizeof info->artist);
  }
  return kReaderOk;
}

// Picks the directory to read by walking the chain of next offsets from the first one. The first
// directory whose subfile type suits the mode wins. If none does, or the chain breaks, the very
// first directory is used; reducedFound_ then stays false, so raw reads are not offered.
void TiffReader::ChooseDirectory() {
  uint64_t fileSize = 0;
  uint8_t head[8];
  if (!file_ || !GetFileSize(file_, &fileSize) || !ReadBytesAt(file_, 0, head, 8)) Refuse(kErrGeneralData);
  if (head[0] == 'M' && head[1] == 'M') {
    source_ = TiffSource(file_, fileSize, true);
  } else if (head[0] == 'I' && head[1] == 'I') {
    source_ = TiffSource(file_, fileSize, false);
  } else {
    Refuse(kErrGeneralData);
  }
  const uint32_t firstOffset = source_.U32(head + 4);
  TiffDirectory first;
  if (!first.Load(&source_, firstOffset)) Refuse(kErrGeneralData);

  std::set<uint32_t> visited{firstOffset};
  // The walk loads into a copy, because Load clears the entries even when it then fails, and first
  // must survive as the fallback.
  TiffDirectory candidate = first;
  for (;;) {
    const TiffEntry* newType = candidate.Find(kNewSubfileType);
    const TiffEntry* oldType = candidate.Find(kSubfileType);
    // Reduced mode takes NewSubfileType with bit 0 set or the older SubfileType 2; full mode takes
    // NewSubfileType 0 or SubfileType 1. A NewSubfileType of 2 suits neither, and a directory with
    // neither tag does not match.
    const bool matches =
        reducedMode_ ? (newType && (candidate.Value(*newType) & 1)) || (oldType && candidate.Value(*oldType) == 2)
                     : (newType && candidate.Value(*newType) == 0) || (oldType && candidate.Value(*oldType) == 1);
    if (matches) {
      if (reducedMode_) reducedFound_ = true;
      directory_ = std::move(candidate);
      return;
    }
    const uint32_t next = candidate.nextOffset();
    if (next == 0 || visited.size() >= kMaxDirectories || !visited.insert(next).second ||
        !candidate.Load(&source_, next)) {
      break;
    }
  }
  directory_ = std::move(first);
}

// The checks follow what each step needs: the depth needs the sample count, the strip table needs
// height and depth, and the range check needs the finished table. The first refusal thrown decides
// the error id.
void TiffReader::ParseDirectory(Layout* layout) {
  const TiffDirectory& dir = directory_;
  const TiffEntry* entry = dir.Find(kImageWidth);
  if (!entry) Refuse(kErrMissingTiffInfo);
  layout->width = dir.Value(*entry);
  if (layout->width == 0) Refuse(kErrZeroWidth);

  entry = dir.Find(kImageLength);
  if (!entry) Refuse(kErrMissingTiffInfo);
  layout->height = dir.Value(*entry);
  if (layout->height == 0) Refuse(kErrZeroHeight);

  uint32_t samples = 1;
  if ((entry = dir.Find(kSamplesPerPixel))) samples = dir.Value(*entry);
  if (samples == 0) Refuse(kErrZeroSamples);
  if (samples > 4) Refuse(kErrTooManySamples);
  layout->samplesPerPixel = static_cast<uint16_t>(samples);

  if ((entry = dir.Find(kBitsPerSample))) {
    // One depth is expected per sample, and samples is at least 1 here, so bits[0] exists below.
    if (entry->count != samples) Refuse(kErrBadBitsPerSample);
    std::vector<uint32_t> bits;
    if (!dir.ReadNumbers(*entry, &bits)) Refuse(kErrGeneralData);
    for (uint32_t value : bits) {
      if (value != bits[0]) Refuse(kErrMixedBitsPerSample);
    }
    layout->bitsPerSample = static_cast<uint16_t>(bits[0]);
    // The value is cut to 16 bits first: 65544 would become 8, so the comparison with the full
    // value refuses it.
    if (bits[0] != layout->bitsPerSample) Refuse(kErrBadBitsPerSample);
  }

  layout->photometric = samples == 1 ? 1 : 2;
  if ((entry = dir.Find(kPhotometric))) layout->photometric = dir.Value(*entry);
  if (layout->photometric != 1 && layout->photometric != 2) Refuse(kErrBadPhotometric);

  if ((entry = dir.Find(kPlanarConfiguration))) layout->planarConfiguration = dir.Value(*entry);
  if (layout->planarConfiguration != 1 && layout->planarConfiguration != 2) Refuse(kErrBadSampleOrder);

  if ((entry = dir.Find(kCompression))) layout->compression = dir.Value(*entry);
  if (layout->compression != 1) Refuse(kErrBadCompression);

  // Samples below a byte are read highest bits first; fill order 2 packs
  // them from the lowest bits and would come out scrambled.
  if ((entry = dir.Find(kFillOrder)) && dir.Value(*entry) == 2 && layout->bitsPerSample < 8)
    Refuse(kErrBadBitsPerSample);
  // Signed and floating-point samples read as unsigned integers would give a
  // wrong picture without a word.
  if ((entry = dir.Find(kSampleFormat))) {
    std::vector<uint32_t> formats;
    if (!dir.ReadNumbers(*entry, &formats)) Refuse(kErrGeneralData);
    for (uint32_t format : formats) {
      if (format != 1) Refuse(kErrBadBitsPerSample);
    }
  }

  // A file without a usable strip table must be tiled; the strip table's own id is dropped.
  layout->stripLayout = BuildStripTable(layout) == kReaderOk;
  if (!layout->stripLayout) {
    if (!dir.Find(kTileWidth) || !dir.Find(kTileLength) || !dir.Find(kTileOffsets) ||
        !dir.Find(kTileByteCounts)) {
      Refuse(kErrMissingTiffInfo);
    }
    if (layout->planarConfiguration != 2) Refuse(kErrBadSampleOrder);
    BuildTileTable(layout);
    // Tiles are copied in whole samples of one or two bytes.
    if (layout->bitsPerSample != 8 && layout->bitsPerSample != 16) Refuse(kErrBadBitsPerSample);
  } else if (layout->planarConfiguration != 1) {
    Refuse(kErrBadSampleOrder);
  } else if (!IsReadableDepth(layout->bitsPerSample)) {
    // Depth 0 would size bands by a division by zero; other depths have no line delivery.
    Refuse(kErrBadBitsPerSample);
  }
  CheckDataRanges(*layout);

  entry = dir.Find(kResolutionUnit);
  layout->centimetreUnit = entry && dir.Value(*entry) == kResolutionUnitCentimetre;
  layout->xResolution = ReadResolution(kXResolution, layout->centimetreUnit);
  // A missing, short or zero resolution becomes 72 dpi horizontally, and the vertical one then
  // follows the horizontal.
  if (layout->xResolution == 0) layout->xResolution = kDefaultDpi << 16;
  layout->yResolution = ReadResolution(kYResolution, layout->centimetreUnit);
  if (layout->yResolution == 0) layout->yResolution = layout->xResolution;

  if ((entry = dir.Find(kOrientation))) layout->orientation = dir.Value(*entry) & 7;
  if (layout->orientation > 4) Refuse(kErrBadOrientation);

  if ((entry = dir.Find(kImageDescription)) && dir.HasData(*entry)) {
    if (!dir.ReadBytes(*entry, &layout->description)) Refuse(kErrGeneralData);
  }

  // Called even when the new header has no profile tag, since profileData_ lives outside the
  // layout and is not replaced with it.
  ReleaseProfileData();
  if ((entry = dir.Find(kIccProfile)) && dir.HasData(*entry)) {
    if (!dir.ReadBytes(*entry, &profileData_)) Refuse(kErrGeneralData);
  }

  ReadTextField(kDocumentName, layout->documentName);
  ReadTextField(kArtist, layout->artist);
}

// Returns an id instead of refusing, because a failure here only sends ParseDirectory on to the
// tile tags. It must leave rowsPerStrip at 1 or more, since line numbers are divided by it.
int16_t TiffReader::BuildStripTable(Layout* layout) const {
  const TiffDirectory& dir = directory_;
  const TiffEntry* rows = dir.Find(kRowsPerStrip);
  const uint32_t rowsValue = rows ? dir.Value(*rows) : 0;
  // A missing, zero or oversized value means one strip for the whole image: height 100 with
  // 0xFFFFFFFF gives 100 rows per strip and a strip count of 1.
  layout->rowsPerStrip = rowsValue != 0 && rowsValue <= layout->height ? rowsValue : layout->height;
  const uint32_t stripCount = CeilDiv(layout->height, layout->rowsPerStrip);

  const TiffEntry* offsets = dir.Find(kStripOffsets);
  if (!offsets) return kErrMissingTiffInfo;
  if (offsets->count != stripCount) return kErrStripOffsets;
  std::vector<uint32_t> offsetValues;
  if (!dir.ReadNumbers(*offsets, &offsetValues)) return kErrStripOffsets;

  std::vector<uint32_t> countValues;
  const TiffEntry* counts = dir.Find(kStripByteCounts);
  if (!counts) {
    if (stripCount != 1) return kErrMissingTiffInfo;
    // A single strip may lack its byte count. It is worked out from the image size instead, 100 x
    // 50 pixels of three one-byte samples giving 15000, and capped at 32 bits.
    const uint64_t bytes = uint64_t{layout->bitsPerSample / 8u} * layout->samplesPerPixel * layout->width *
                           layout->height;
    countValues.assign(1, static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX)));
  } else {
    if (counts->count != stripCount) return kErrStripByteCounts;
    if (!dir.ReadNumbers(*counts, &countValues)) return kErrStripByteCounts;
  }
  layout->strips.resize(stripCount);
  for (uint32_t i = 0; i < stripCount; ++i) layout->strips[i] = {offsetValues[i], countValues[i]};
  return kReaderOk;
}

void TiffReader::BuildTileTable(Layout* layout) const {
  const TiffDirectory& dir = directory_;
  const uint32_t lengthValue = dir.Value(*dir.Find(kTileLength));
  const uint32_t widthValue = dir.Value(*dir.Find(kTileWidth));
  // The length is cut to the image height, since rows below it are not needed. The width is kept
  // even when wider than the image, because it is also the distance between rows in a tile: a
  // 256-sample tile in a 100-sample image still steps by 256.
  layout->tileLength = lengthValue != 0 && lengthValue <= layout->height ? lengthValue : layout->height;
  layout->tileWidth = widthValue != 0 ? widthValue : layout->width;
  layout->tilesAcross = std::max(1u, CeilDiv(layout->width, layout->tileWidth));
  layout->tilesDown = std::max(1u, CeilDiv(layout->height, layout->tileLength));
  // The product is taken in 64 bits and must equal the 32-bit entry count, so the 32-bit tile
  // numbers formed in LoadTileLine cannot wrap.
  const uint64_t tileCount = uint64_t{layout->samplesPerPixel} * layout->tilesAcross * layout->tilesDown;

  const TiffEntry* offsets = dir.Find(kTileOffsets);
  const TiffEntry* counts = dir.Find(kTileByteCounts);
  if (offsets->count != tileCount) Refuse(kErrStripOffsets);
  if (counts->count != tileCount) Refuse(kErrStripByteCounts);
  std::vector<uint32_t> offsetValues;
  std::vector<uint32_t> countValues;
  if (!dir.ReadNumbers(*offsets, &offsetValues)) Refuse(kErrStripOffsets);
  if (!dir.ReadNumbers(*counts, &countValues)) Refuse(kErrStripByteCounts);
  layout->tiles.resize(static_cast<size_t>(tileCount));
  for (size_t i = 0; i < layout->tiles.size(); ++i) layout->tiles[i] = {offsetValues[i], countValues[i]};
}

// Rows and tiles must fit in the file, and their data must start inside it: no
// buffer is sized, and no read is aimed, by a number the file cannot back.
void TiffReader::CheckDataRanges(const Layout& layout) const {
  const uint64_t fileSize = source_.fileSize();
  // RowBytes would use layout_, which does not hold this header yet, so the row size is worked out
  // from the argument, in 64 bits to keep a huge width from being cut.
  const uint64_t rowBytes = (uint64_t{layout.width} * layout.samplesPerPixel * layout.bitsPerSample + 7) / 8;
  if (rowBytes > fileSize) Refuse(kErrGeneralData);
  if (layout.stripLayout) {
    for (const DataBlock& strip : layout.strips) {
      // Only the start is tested. A strip that begins inside the file but runs past its end is
      // accepted, and what is missing is zero-filled as its rows load.
      if (strip.offset >= fileSize) Refuse(kErrStripOffsets);
    }
    return;
  }
  const uint64_t tileBytes = uint64_t{layout.tileWidth} * (layout.bitsPerSample / 8) * layout.tileLength;
  if (tileBytes > fileSize) Refuse(kErrGeneralData);
  for (const DataBlock& tile : layout.tiles) {
    if (tile.offset >= fileSize) Refuse(kErrStripOffsets);
  }
}

uint32_t TiffReader::ReadResolution(uint16_t tag, bool centimetres) const {
  const TiffEntry* entry = directory_.Find(tag);
  if (!entry) return 0;
  std::vector<uint8_t> bytes;
  if (!directory_.ReadBytes(*entry, &bytes)) Refuse(kErrGeneralData);
  // A RATIONAL takes 8 bytes, numerator before denominator. Anything shorter, like a zero
  // denominator, returns 0, which ParseDirectory turns into its default.
  if (bytes.size() < 8) return 0;
  uint64_t numerator = source_.U32(bytes.data());
  const uint32_t denominator = source_.U32(bytes.data() + 4);
  if (denominator == 0) return 0;
  // The shared rounding rule, trunc(x + 0.5), in 64 bits: the product exceeds 32 bits.
  if (centimetres) numerator = static_cast<uint64_t>(numerator * 2.54 + 0.5);
  // Shifting before the division makes a 16.16 number and keeps the fraction: 145 / 2 gives 72.5,
  // held as 4751360. A larger result stops at the 32-bit maximum.
  return static_cast<uint32_t>(std::min<uint64_t>((numerator << 16) / denominator, UINT32_MAX));
}

// At most 511 bytes, so that the field stays zero-terminated.
void TiffReader::ReadTextField(uint16_t tag, char (&field)[512]) const {
  // Cleared first, so that a missing tag gives an empty string and a short text ends in a zero.
  std::memset(field, 0, sizeof field);
  const TiffEntry* entry = directory_.Find(tag);
  if (!entry || !directory_.HasData(*entry)) return;
  std::vector<uint8_t> bytes;
  if (!directory_.ReadBytes(*entry, &bytes)) Refuse(kErrGeneralData);
  if (!bytes.empty()) std::memcpy(field, bytes.data(), std::min<size_t>(bytes.size(), sizeof field - 1));
}

// The image-resource blocks of the layered-editor format, big-endian whatever the file's order.
std::vector<uint8_t> TiffReader::ReadImageResource(uint16_t resourceId, uint8_t* name) {
  // This works after the header is read because directory_ is kept. A missing tag or a value
  // outside the file gives an empty result, not an error id.
  if (!headerValid_) return {};
  const TiffEntry* entry = directory_.Find(kImageResources);
  std::vector<uint8_t> block;
  if (!entry || !directory_.ReadBytes(*entry, &block)) return {};
  return CopyImageResource(block.data(), static_cast<uint32_t>(block.size()), resourceId, name);
}
