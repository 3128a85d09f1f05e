/*
 * Delivers the pixel lines of an uncompressed TIFF from a band buffer that holds several packed
 * rows at once. StartReading needs a header that parsed; it sizes the band, loads the first lines
 * and leaves the reader open until FinishReading. LoadBand fills the band from strips or planar
 * tiles, notes which rows came up short, and then prepares the samples for delivery. Lines are
 * numbered from 1, while rows inside the band, strips and tiles are counted from 0. Raw reads
 * bypass the band and go straight to the strip loader.
 */
#include "readers/tiff_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "readers/reader_errors.h"

namespace {

constexpr uint32_t kMinTiledBandBytes = 1000000;
// Lines read in order, or with less than a band passed over, are read ahead
// in bands of about this size, so that a read covers many rows of a strip; a
// jump further reads only the band the caller asked for.
constexpr uint32_t kReadAheadBytes = 512 * 1024;

}  // namespace

void TiffReader::TileCache::Reset() {
  for (int plane = 0; plane < 4; ++plane) {
    // Swapping with an empty vector gives the memory back, which clear would not. Number -1
    // matches no tile, since tile numbers are unsigned.
    std::vector<uint8_t>().swap(buffer[plane]);
    tileNumber[plane] = -1;
    shortRead[plane] = false;
  }
}

TiffReader::TiffReader(const char* path, bool reducedMode) : ImageFileReader(path, reducedMode) {}

TiffReader::~TiffReader() = default;

uint32_t TiffReader::RowBytes() const {
  return static_cast<uint32_t>(
      (uint64_t{layout_.width} * layout_.samplesPerPixel * layout_.bitsPerSample + 7) / 8);
}

bool TiffReader::IsHighBitDepth() { return layout_.bitsPerSample > 8; }

// ---------------------------------------------------------------- lines

int16_t TiffReader::StartReading(uint32_t bandBytes) {
  if (!headerValid_) return kErrGeneralData;
  FinishReading();
  const uint32_t rowBytes = RowBytes();
  uint32_t budget = bandBytes != 0 ? bandBytes : rowBytes;
  if (!layout_.stripLayout) budget = std::max(budget, kMinTiledBandBytes);
  // Rows of 9000 bytes with a 90000-byte budget give 10 requested rows and a band of 524288 / 9000
  // = 58 rows. The division needs a non-zero row size, which the header checks ensure.
  const uint32_t requested = std::min(std::max(budget / rowBytes, 1u), layout_.height);
  uint32_t rows = std::max(requested, std::min(std::max(kReadAheadBytes / rowBytes, 1u), layout_.height));

  if (layout_.bitsPerSample > 8) BuildGammaTables(14, layout_.samplesPerPixel);
  CreateColorTransform();
  tileCache_.Reset();

  // When memory is short the band shrinks by one row at a time until it fits. The failed band is
  // released before the next try, so that it does not take the room the smaller one needs.
  for (; rows > 0; --rows) {
    try {
      // The band is counted in 16-bit words, so an odd byte total is rounded up.
      band_.assign((uint64_t{rows} * rowBytes + 1) / 2, 0);
      lineShort_.assign(rows, 0);
      if (!layout_.stripLayout) {
        tileRow_.assign(uint64_t{layout_.width} * layout_.samplesPerPixel * (layout_.bitsPerSample / 8), 0);
      }
      break;
    } catch (const std::bad_alloc&) {
      std::vector<uint16_t>().swap(band_);
    }
  }
  if (rows == 0) return kErrOutOfMemory;
  bandRows_ = rows;
  requestedRows_ = std::min(requested, rows);
  reading_ = true;
  LoadBand(1, requestedRows_);
  return kReaderOk;
}

// Closes the line engine but keeps the parsed header, so StartReading can be called again.
// ReadHeader and StartReading both call it before their own work, so it must also work when
// nothing is open.
void TiffReader::FinishReading() {
  std::vector<uint16_t>().swap(band_);
  std::vector<uint8_t>().swap(lineShort_);
  std::vector<uint8_t>().swap(tileRow_);
  tileCache_.Reset();
  bandRows_ = 0;
  requestedRows_ = 0;
  bandFirstLine_ = 0;
  bandLastLine_ = 0;
  bandStored_ = false;
  wordTables_.Clear();
  reading_ = false;
}

uint8_t* TiffReader::BandRow(uint32_t index) {
  return reinterpret_cast<uint8_t*>(band_.data()) + size_t{index} * RowBytes();
}

void TiffReader::LoadBand(uint32_t firstLine, uint32_t bandRows) {
  const uint32_t lastLine = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{firstLine} + bandRows - 1,
                                                                     layout_.height));
  const uint32_t rows = lastLine - firstLine + 1;
  if (layout_.stripLayout) {
    LoadStripLines(firstLine, rows, BandRow(0), lineShort_.data());
  } else {
    // Counted by index: a last line of 0xFFFFFFFF would wrap a loop over line numbers.
    for (uint32_t index = 0; index < rows; ++index) {
      lineShort_[index] = LoadTileLine(firstLine + index, BandRow(index)) ? 0 : 1;
    }
  }
  bandFirstLine_ = firstLine;
  bandLastLine_ = lastLine;
  // After the last line the tile memory is given up early; a jump back reads its tiles again.
  if (!layout_.stripLayout && lastLine == layout_.height) tileCache_.Reset();

  const int32_t width = static_cast<int32_t>(layout_.width);
  const int32_t samples = layout_.samplesPerPixel;
  const int32_t bits = layout_.bitsPerSample;
  // Packed depths below 8 bits and odd depths have no whole samples to correct.
  bandStored_ = bits == 16 && !CorrectsLineColors(samples);
  bandMappedChannels_ = bits == 16 ? ConvertibleChannels(samples, bits) : 0;
  if (bits == 16 && !bandStored_) {
    uint16_t* samples16 = band_.data();
    const size_t count = size_t{rows} * RowBytes() / 2;
    // Conversion needs numbers in machine order, so the swap comes first. A stored band skips both
    // steps, and its words stay in file order until they are delivered.
    if (source_.bigEndian()) {
      for (size_t i = 0; i < count; ++i) samples16[i] = static_cast<uint16_t>(samples16[i] >> 8 | samples16[i] << 8);
    }
    ConvertLines16(samples16, width, static_cast<int32_t>(rows), samples, bits, width * samples, samples, 1);
  }
  if (bits == 8 || bits == 16) {
    CorrectLineColors(band_.data(), width, static_cast<int32_t>(rows), samples, bits, width * samples, samples, 1);
  }
}

// Rows that lie one after another in the file come in one read; a run the
// file cannot give whole is read again line by line, so that each line is
// zero-filled and marked short on its own.
void TiffReader::LoadStripLines(uint32_t firstLine, uint32_t rows, uint8_t* to, uint8_t* lineShort) const {
  const uint64_t rowBytes = RowBytes();
  for (uint32_t index = 0; index < rows;) {
    const uint32_t line = firstLine + index;
    const uint32_t strip = (line - 1) / layout_.rowsPerStrip;
    const uint32_t rowInStrip = (line - 1) % layout_.rowsPerStrip;
    uint8_t* row = to + index * rowBytes;
    uint32_t run = 1;
    bool whole = false;
    if (strip < layout_.strips.size()) {
      run = std::min(rows - index, layout_.rowsPerStrip - rowInStrip);
      // Strips stored one after another make one run.
      for (size_t next = strip + 1; run < rows - index && next < layout_.strips.size() &&
                                    layout_.strips[next].offset == layout_.strips[next - 1].offset +
                                                                       layout_.rowsPerStrip * rowBytes;
           ++next) {
        run = std::min(rows - index, run + layout_.rowsPerStrip);
      }
      whole = run > 1 && source_.Read(layout_.strips[strip].offset + rowInStrip * rowBytes, row, run * rowBytes);
    }
    for (uint32_t k = 0; k < run; ++k) {
      const bool complete = whole || LoadStripLine(line + k, row + k * rowBytes);
      if (lineShort) lineShort[index + k] = complete ? 0 : 1;
    }
    index += run;
  }
}

bool TiffReader::LoadStripLine(uint32_t line, uint8_t* row) const {
  const uint32_t strip = (line - 1) / layout_.rowsPerStrip;
  // A file that lists fewer strips than its rows need: the rest reads as a short read.
  if (strip >= layout_.strips.size()) {
    std::memset(row, 0, RowBytes());
    return false;
  }
  const uint64_t offset =
      uint64_t{layout_.strips[strip].offset} + uint64_t{(line - 1) % layout_.rowsPerStrip} * RowBytes();
  return source_.ReadOrZero(offset, row, RowBytes());
}

bool TiffReader::FetchTile(uint32_t plane, uint32_t tileNumber) {
  // One tile per plane is kept. Later lines reuse it when the plane is one tile wide; with more
  // columns, each column replaces it. A cached short tile still reports false, so each line cut
  // from it is marked short.
  if (tileCache_.tileNumber[plane] == tileNumber) return !tileCache_.shortRead[plane];
  std::vector<uint8_t>& buffer = tileCache_.buffer[plane];
  buffer.resize(size_t{layout_.tileWidth} * (layout_.bitsPerSample / 8) * layout_.tileLength);
  // Likewise a tile the file does not list.
  const bool listed = tileNumber < layout_.tiles.size();
  if (!listed) std::fill(buffer.begin(), buffer.end(), uint8_t{0});
  const bool complete = listed && source_.ReadOrZero(layout_.tiles[tileNumber].offset, buffer.data(),
                                                     static_cast<uint32_t>(buffer.size()));
  tileCache_.tileNumber[plane] = tileNumber;
  tileCache_.shortRead[plane] = !complete;
  return complete;
}

// Planar tiles: each plane's part of the row is gathered from its tiles, then the
// planes are interleaved into the band row.
bool TiffReader::LoadTileLine(uint32_t line, uint8_t* row) {
  const uint32_t sampleBytes = layout_.bitsPerSample / 8;
  const uint32_t samples = layout_.samplesPerPixel;
  const size_t planeRowBytes = size_t{layout_.width} * sampleBytes;
  const size_t tileLineBytes = size_t{layout_.tileWidth} * sampleBytes;
  const uint32_t tileRow = (line - 1) / layout_.tileLength;
  const size_t lineInTile = (line - 1) % layout_.tileLength;
  const uint32_t tilesPerPlane = layout_.tilesAcross * layout_.tilesDown;
  bool complete = true;
  for (uint32_t plane = 0; plane < samples; ++plane) {
    uint8_t* planeRow = tileRow_.data() + plane * planeRowBytes;
    for (uint32_t column = 0; column < layout_.tilesAcross; ++column) {
      const size_t start = size_t{column} * tileLineBytes;
      if (start >= planeRowBytes) break;
      // Tiles are numbered plane after plane: with 2 across and 3 down, plane 1, tile row 1,
      // column 0 is 1 * 2 + 0 + 1 * 6 = 8.
      const uint32_t tileNumber = tileRow * layout_.tilesAcross + column + plane * tilesPerPlane;
      if (!FetchTile(plane, tileNumber)) complete = false;
      // The last tile may reach past the image: with width 100, tile width 64 and one-byte
      // samples, column 1 starts at byte 64 and copies 36.
      std::memcpy(planeRow + start, tileCache_.buffer[plane].data() + lineInTile * tileLineBytes,
                  std::min(tileLineBytes, planeRowBytes - start));
    }
  }
  for (uint32_t x = 0; x < layout_.width; ++x) {
    for (uint32_t plane = 0; plane < samples; ++plane) {
      std::memcpy(row + (size_t{x} * samples + plane) * sampleBytes,
                  tileRow_.data() + plane * planeRowBytes + size_t{x} * sampleBytes, sampleBytes);
    }
  }
  return complete;
}

bool TiffReader::ReadLines(void*, uint8_t* bits, int32_t width, int32_t height, int32_t rowBytes,
                           int32_t pixelBytes) {
  if (!headerValid_) return false;
  return DrawReducedImage(layout_.width, layout_.height, bits, width, height, rowBytes, pixelBytes);
}

// ---------------------------------------------------------------- raw data

bool TiffReader::SupportsRawRead() { return reducedFound_ && headerValid_ && layout_.stripLayout; }

void TiffReader::ReadRawData(uint8_t* buffer) {
  if (!SupportsRawRead()) return;
  const uint32_t chunk = std::max(kReadAheadBytes / RowBytes(), 1u);
  for (uint32_t index = 0; index < layout_.height; index += chunk) {
    // The rows go to the caller's buffer in pieces of about 512 KiB. No short marks are asked for,
    // so missing data shows only as zeros.
    LoadStripLines(index + 1, std::min(chunk, layout_.height - index), buffer + size_t{index} * RowBytes(), nullptr);
  }
}
