// The TIFF reader's samples: one channel of a line taken from the band and
// delivered at the output depth, through the reader's tables.
#include "readers/tiff_reader.h"

#include <algorithm>

#include "readers/reader_errors.h"

namespace {

// A 16-bit sample as delivered: through the output table (indexed by the
// sample >> 2) when there is one, as a word at output depth 16, else its high byte.
void PutSample16(uint32_t value, const uint8_t* table, int16_t outputDepth, void* buffer, int32_t k) {
  // The table has 16384 entries, one for each value of the upper 14 bits, so 65535 looks up entry
  // 16383.
  if (table) {
    const uint8_t entry = table[value >> 2];
    if (outputDepth == 16) {
      // The table holds bytes, so a 16-bit result has a zero low byte: entry 255 gives 65280, not
      // 65535.
      static_cast<uint16_t*>(buffer)[k] = static_cast<uint16_t>(entry * 256);
    } else {
      static_cast<uint8_t*>(buffer)[k] = entry;
    }
  } else if (outputDepth == 16) {
    static_cast<uint16_t*>(buffer)[k] = static_cast<uint16_t>(value);
  } else {
    static_cast<uint8_t*>(buffer)[k] = static_cast<uint8_t>(value >> 8);
  }
}

}  // namespace

// Lines count from 1, columns from 0. On entry *count is the number of samples wanted, and on
// success the number covered; an error leaves it as it was. The buffer takes words for samples of
// more than 8 bits at output depth 16, else bytes.
int16_t TiffReader::ReadLineSamples(uint32_t line, uint32_t firstColumn, int channel, void* buffer,
                                    int32_t* count) {
  if (!reading_) return kErrGeneralData;
  if (layout_.photometric == 1) channel = 0;
  int64_t wanted = std::min<int64_t>(*count, layout_.width);
  // Signed 64-bit arithmetic lets a first column past the right edge turn negative and fail the
  // test below. With width 100, first column 90 and 50 wanted, 10 remain.
  wanted = std::min<int64_t>(wanted, int64_t{layout_.width} - firstColumn);
  if (wanted < 1 || line == 0 || line > layout_.height || channel < 0 || channel >= layout_.samplesPerPixel) {
    return kErrGeneralData;
  }
  if (line < bandFirstLine_ || line > bandLastLine_) {
    LoadBand(line, line > bandLastLine_ && line - bandLastLine_ <= bandRows_ ? bandRows_ : requestedRows_);
  }
  // Index only after LoadBand, because the band's first line may have moved.
  if (lineShort_[line - bandFirstLine_]) return kErrGeneralData;

  const uint8_t* row = BandRow(line - bandFirstLine_);
  const uint32_t samples = layout_.samplesPerPixel;
  const uint32_t bits = layout_.bitsPerSample;
  const bool greyMean = greyOutput_ && samples == 3;
  auto* bytesOut = static_cast<uint8_t*>(buffer);
  const int32_t n = static_cast<int32_t>(wanted);
  if (bits < 8) {
    const uint32_t mask = (1u << bits) - 1;
    for (int32_t k = 0; k < n; ++k) {
      // Samples narrower than a byte are packed from the high bit down, and each must lie within
      // one byte. At 4 bits and one channel, column 3 starts at bit 12: byte 1, shift 0, the low
      // half. The values go out unscaled and without a table.
      const uint64_t bit = (uint64_t{firstColumn + static_cast<uint32_t>(k)} * samples + channel) * bits;
      bytesOut[k] = static_cast<uint8_t>(row[bit / 8] >> (8 - bits - bit % 8) & mask);
    }
  } else if (bits == 8) {
    const uint8_t* table = OutputTable(channel, 256);
    for (int32_t k = 0; k < n; ++k) {
      const size_t pixel = (size_t{firstColumn} + k) * samples;
      // Adding 1 before dividing by 3 rounds the mean to the nearest value: 10, 11, 11 give 11,
      // and 10, 10, 11 give 10.
      uint32_t value = greyMean ? (row[pixel] + row[pixel + 1] + row[pixel + 2] + 1) / 3 : row[pixel + channel];
      bytesOut[k] = table ? table[value] : static_cast<uint8_t>(value);
    }
  } else if (bandStored_) {
    // These words still have the file's byte order and no gamma map; DeliverStoredWords applies
    // both.
    const int16_t error =
        DeliverStoredWords(reinterpret_cast<const uint16_t*>(row), firstColumn, channel, n, greyMean, buffer);
    if (error != kReaderOk) return error;
  } else {
    const auto* words = reinterpret_cast<const uint16_t*>(row);
    const uint8_t* table = OutputTable(channel, 16384);
    for (int32_t k = 0; k < n; ++k) {
      const size_t pixel = (size_t{firstColumn} + k) * samples;
      const uint32_t value = greyMean ? (words[pixel] + words[pixel + 1] + words[pixel + 2] + 1) / 3
                                      : words[pixel + channel];
      PutSample16(value, table, outputDepth_, buffer, k);
    }
  }
  *count = n;
  return kReaderOk;
}

// Picks the cheapest of three ways for the line: a folded byte lookup, a plain copy or swap, or a
// word map followed by PutSample16.
int16_t TiffReader::DeliverStoredWords(const uint16_t* row, uint32_t firstColumn, int channel, int32_t n,
                                       bool greyMean, void* buffer) {
  const int samples = layout_.samplesPerPixel;
  const uint16_t* gammaMaps[4] = {};
  const uint8_t* outputTables[4] = {};
  for (int c = 0; c < samples; ++c) {
    if (c < bandMappedChannels_) gammaMaps[c] = GammaSampleMap(c);
    outputTables[c] = OutputTable(c, 16384);
  }
  // The byte order is part of the key because the tables are indexed by words as stored, before
  // any swap.
  const StoredWordTables::Key key{source_.bigEndian(), bandMappedChannels_, TableGeneration()};
  if (!wordTables_.Prepare(key, samples, gammaMaps, outputTables)) return kErrOutOfMemory;

  const uint16_t* words = row + size_t{firstColumn} * samples;
  const uint8_t* folded = wordTables_.Folded(channel);
  // A read that takes only some columns gets only those.
  const bool listed = wantedColumns_ && !wantedColumns_->empty();
  const uint32_t* column = listed ? wantedColumns_->data() : nullptr;
  // Listed columns count from firstColumn and must be ascending for this search. With columns 0,
  // 4, 9 and n = 8, only 0 and 4 are delivered; the other places in the buffer stay untouched.
  const uint32_t* columnsEnd = listed ? std::lower_bound(column, column + wantedColumns_->size(), uint32_t(n)) : nullptr;
  if (!greyMean && folded && outputDepth_ != 16) {
    // The common case: one lookup from the stored word to the output byte.
    auto* bytesOut = static_cast<uint8_t*>(buffer);
    words += channel;
    if (listed) {
      for (; column != columnsEnd; ++column) bytesOut[*column] = folded[words[size_t{*column} * samples]];
      return kReaderOk;
    }
    for (int32_t k = 0; k < n; ++k, words += samples) bytesOut[k] = folded[*words];
    return kReaderOk;
  }
  const uint8_t* table = outputTables[channel];
  // A channel at or above bandMappedChannels_ has no gamma map, so without an output table only
  // the byte order can differ.
  if (!greyMean && !table && outputDepth_ == 16 && channel >= bandMappedChannels_) {
    // Words as they are, or swapped: cheaper than a lookup.
    auto* wordsOut = static_cast<uint16_t*>(buffer);
    words += channel;
    const bool swap = source_.bigEndian();
    if (listed && swap) {
      for (; column != columnsEnd; ++column) {
        const uint16_t word = words[size_t{*column} * samples];
        wordsOut[*column] = static_cast<uint16_t>(word >> 8 | word << 8);
      }
    } else if (listed) {
      for (; column != columnsEnd; ++column) wordsOut[*column] = words[size_t{*column} * samples];
    } else if (swap) {
      for (int32_t k = 0; k < n; ++k, words += samples) wordsOut[k] = static_cast<uint16_t>(*words >> 8 | *words << 8);
    } else {
      for (int32_t k = 0; k < n; ++k, words += samples) wordsOut[k] = *words;
    }
    return kReaderOk;
  }
  // For the grey mean each colour goes through its own map before the sum; otherwise only maps[0]
  // is read. This path ignores the column list and fills all n places.
  const uint16_t* maps[3] = {wordTables_.WordMap(greyMean ? 0 : channel), wordTables_.WordMap(greyMean ? 1 : channel),
                             wordTables_.WordMap(greyMean ? 2 : channel)};
  for (int32_t k = 0; k < n; ++k, words += samples) {
    const uint32_t value = greyMean ? (maps[0][words[0]] + maps[1][words[1]] + maps[2][words[2]] + 1) / 3
                                    : maps[0][words[channel]];
    PutSample16(value, table, outputDepth_, buffer, k);
  }
  return kReaderOk;
}
