/*
 * Resizes planar image lines in both directions while they stream through a queue buffer owned by
 * the caller. ResampleSetup puts positions, weights and the queue size into the single gResample.
 * The member calls share the Resample template, which resamples incoming lines horizontally into
 * the queue and makes a row once its last source line has arrived. linesConsumed ties source line
 * numbers to places in the queue, so the buffer and gResample must stay unchanged between calls.
 * Set-up comes first, and rows must be asked for in ascending order, because lines below the next
 * row are dropped. The shared state has no locking.
 */
#include "session/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "foundation/round.h"
#include "session/resample_filtered.h"

uint16_t gFilteredResampling = 0;

namespace {

// A source of one line makes as many output rows as are asked for.
const uint32_t kUnlimitedRows = std::numeric_limits<uint32_t>::max();

// State of one read. ResampleSetup fixes the sizes, offsets and tables; the line and row counters
// move with the member calls, which lets ResampleLinesNeeded and ResampleReadsLine answer between
// calls.
struct ResampleState {
  bool ready = false;
  uint32_t sourceWidth = 0;
  uint32_t outputWidth = 0;
  uint32_t sourceRows = 0;
  double verticalScale = 0.0;
  uint32_t offsets[3] = {0, 0, 0};
  uint32_t smallestOffset = 0;
  uint32_t largestOffset = 0;
  bool swap = false;
  bool thirds = false;
  uint16_t filtered = 0;
  uint32_t pendingLines = 0;
  FilteredLine horizontal;  // empty in fast mode or when it could not be built
  FilteredRows vertical;    // the same

  uint32_t outputRows = 0;
  double centreLine = 0.0;     // the one position of a single-row output
  uint32_t totalLines = 0;     // source lines of the read: the rows plus the largest offset
  uint32_t linesSupplied = 0;  // always linesConsumed + pendingLines
  uint32_t linesConsumed = 0;  // source lines dropped from (or never put into) the queue
  uint32_t queueLines = 0;       // the pending capacity, at least one row's lines, plus the offsets' spread
  // Taken from the latest member call and 0 until the first one, so questions asked before that
  // call assume the read starts at row 0.
  uint32_t firstRow = 0;
  // Does not include firstRow; the two are added to get the row's place in the source.
  uint32_t nextOutputRow = 0;

  // Fast horizontal step: outputs below fastInterior blend fastIndex and the
  // next sample by fastFraction / 65536; the others copy fastIndex.
  uint32_t fastInterior = 0;
  std::vector<uint32_t> fastIndex;
  std::vector<uint32_t> fastFraction;

  // The filtered vertical step of one row: the taps that weigh something.
  std::vector<uint32_t> rowTaps;
  // The row scratch vectors are sized to the vertical tap count at set-up, so making a row
  // allocates nothing.
  std::vector<float> rowWeights;
  std::vector<const uint8_t*> rowLines8;
  std::vector<const uint16_t*> rowLines16;

  std::vector<uint8_t> greyRow;  // line art: the grey row before thresholding
  std::vector<uint32_t> sourceColumns;  // what ResampleSourceColumns gives
};

ResampleState gResample;

// Both parts are rounded down, so their sum cannot leave a byte: two samples of 255 give 85 + 170
// = 255.
struct ThirdsTables {
  uint8_t third[256];
  uint8_t twoThirds[256];
};

const ThirdsTables& Thirds() {
  static const ThirdsTables tables = [] {
    ThirdsTables t;
    for (int i = 0; i < 256; ++i) {
      t.third[i] = static_cast<uint8_t>(i / 3);
      t.twoThirds[i] = static_cast<uint8_t>(2 * i / 3);
    }
    return t;
  }();
  return tables;
}

bool HasTable(const FilteredRows& rows) { return rows.taps != 0; }

std::vector<const uint8_t*>& RowLines(ResampleState& s, const uint8_t*) { return s.rowLines8; }
std::vector<const uint16_t*>& RowLines(ResampleState& s, const uint16_t*) { return s.rowLines16; }

uint32_t OutputRowsFor(uint32_t sourceRows, double verticalScale) {
  if (sourceRows <= 1) return kUnlimitedRows;
  // Not a usable spacing: only an output of one line has none.
  if (!(verticalScale > 0.0) || !std::isfinite(verticalScale)) return 1;
  const double rows = std::trunc((sourceRows - 1) / verticalScale + 0.5) + 1;
  // One below kUnlimitedRows, so that a huge count is not mistaken for the single-line case, which
  // gets no vertical table.
  return rows >= kUnlimitedRows ? kUnlimitedRows - 1 : static_cast<uint32_t>(rows);
}

void BuildFastHorizontal(ResampleState& s) {
  s.fastInterior = 0;
  if (s.outputWidth == 1) {
    // With fastInterior still 0 the lone output is a plain copy of a sample at the middle of the
    // line.
    s.fastIndex[0] = TruncRound((s.sourceWidth - 1) / 2.0);
    return;
  }
  const double ratio = static_cast<double>(s.sourceWidth) / s.outputWidth;
  for (uint32_t x = 0; x < s.outputWidth; ++x) {
    const double position = x * ratio;
    const uint32_t base = std::min(static_cast<uint32_t>(position), s.sourceWidth - 1);
    s.fastIndex[x] = base;
    if (base + 1 < s.sourceWidth) {
      // The fraction is taken as the remainder of the base weight, so the two weights add up to
      // exactly 65536 whatever the rounding did.
      const uint32_t weightOfBase = TruncRound((base + 1 - position) * 65536);
      s.fastFraction[x] = 65536 - weightOfBase;
      s.fastInterior = x + 1;
    }
  }
}

// The columns the fast horizontal step reads: each output's sample, and the
// next one where it blends the two. Left empty when that is most of the line.
void ListFastSourceColumns(ResampleState& s) {
  s.sourceColumns.clear();
  // Equal widths are copied whole, so every column is needed and the list stays empty.
  if (s.sourceWidth == s.outputWidth) return;
  for (uint32_t x = 0; x < s.outputWidth; ++x) {
    const uint32_t i = s.fastIndex[x];
    // Neighbouring outputs often share samples. Comparing with the last entry keeps the list
    // ascending and free of duplicates, also when the previous output has already added i as its
    // right-hand neighbour.
    if (s.sourceColumns.empty() || s.sourceColumns.back() < i) s.sourceColumns.push_back(i);
    if (x < s.fastInterior && s.sourceColumns.back() < i + 1) s.sourceColumns.push_back(i + 1);
  }
  // The division comes first and truncates: for 10 columns the limit is 10 / 4 * 3 = 6, and below
  // 4 columns it is 0, which clears the list.
  if (s.sourceColumns.size() > s.sourceWidth / 4 * 3) s.sourceColumns.clear();
}

// Source line of channel c for base line k: lines past the image end read the
// last line, then the channel's offset applies.
uint32_t ChannelLine(const ResampleState& s, uint64_t line, int channel) {
  return static_cast<uint32_t>(std::min<uint64_t>(line, s.sourceRows - 1)) + s.offsets[channel];
}

double SourcePosition(const ResampleState& s, uint32_t row) {
  if (s.outputRows == 1 || s.sourceRows == 1) return s.centreLine;
  return std::max(0.0, row * s.verticalScale);
}

// Both ends are inclusive, and neither has been held to the image yet; the callers clamp them.
struct LineSpan {
  uint64_t lowest;
  uint64_t highest;
};

// Base lines (before channel offsets) that output row reads.
LineSpan BaseLinesOfRow(const ResampleState& s, uint32_t row) {
  // The filtered table was built from the row counts alone, so verticalScale plays no part here
  // beyond having set outputRows.
  if (HasTable(s.vertical)) return {s.vertical.Line(row, 0), s.vertical.Line(row, s.vertical.taps - 1)};
  const uint64_t base = static_cast<uint64_t>(std::floor(SourcePosition(s, row)));
  // The line after the base is counted even when the position is whole and its weight is 0,
  // because MakeRowFast asks for its pointer before looking at the weight. Thirds mixing reaches
  // one line further.
  return {base, base + 1 + (s.thirds ? 1 : 0)};
}

// First supplied line that any channel of the row can read, hence the smallest offset. Past the
// last row it answers totalLines, which lets the whole queue be dropped and the remaining lines be
// skipped.
uint64_t LowestLineOfRow(const ResampleState& s, uint32_t row) {
  if (row >= s.outputRows) return s.totalLines;
  return std::min<uint64_t>(BaseLinesOfRow(s, row).lowest, s.sourceRows - 1) + s.smallestOffset;
}

// Uses the largest offset, so a row waits for the channel whose line arrives last.
uint64_t HighestLineOfRow(const ResampleState& s, uint32_t row) {
  return std::min<uint64_t>(BaseLinesOfRow(s, row).highest, s.sourceRows - 1) + s.largestOffset;
}

// Lower bound for the queue capacity. With fewer lines than this a row could never have all its
// lines present, and Resample would stop with a full queue and nothing to drop.
uint32_t LargestRowSpan(const ResampleState& s) {
  if (!HasTable(s.vertical)) return 2 + (s.thirds ? 1 : 0);
  uint32_t span = 1;
  for (uint32_t row = 0; row < s.vertical.firsts.size(); ++row) {
    const LineSpan lines = BaseLinesOfRow(s, row);
    span = std::max<uint32_t>(span, static_cast<uint32_t>(lines.highest - lines.lowest + 1));
  }
  return span;
}

template <typename Sample>
void ResampleLineHorizontally(ResampleState& s, const Sample* source, Sample* target) {
  // This test precedes the filter on purpose of exactness: equal widths pass samples through
  // unchanged in both modes.
  if (s.sourceWidth == s.outputWidth) {
    std::memcpy(target, source, s.outputWidth * sizeof(Sample));
    return;
  }
  if (!s.horizontal.starts.empty()) {
    FilterLine(s.horizontal, source, target);
    return;
  }
  const uint32_t* index = s.fastIndex.data();
  const uint32_t* fraction = s.fastFraction.data();
  for (uint32_t x = 0; x < s.fastInterior; ++x) {
    const uint32_t i = index[x];
    const uint32_t f = fraction[x];
    // The weights total 65536, so even 16-bit samples fit: 65535 * 65536 is still below 2^32. The
    // unsigned constant keeps the arithmetic out of signed overflow.
    target[x] = static_cast<Sample>((source[i] * (65536u - f) + source[i + 1] * f) >> 16);
  }
  for (uint32_t x = s.fastInterior; x < s.outputWidth; ++x) target[x] = source[index[x]];
}

// The queue: pendingLines horizontally resampled lines, each `planes` planes
// of output width; queue line 0 is source line linesConsumed.
template <typename Sample>
struct Queue {
  Sample* lines;
  uint32_t planes;

  size_t LineSamples() const { return static_cast<size_t>(planes) * gResample.outputWidth; }
  // sourceLine must be one of the queued lines. The subtraction is unsigned, so a line already
  // dropped would wrap round to an address far outside the buffer.
  const Sample* Plane(uint32_t sourceLine, int channel) const {
    return lines + (sourceLine - gResample.linesConsumed) * LineSamples() +
           static_cast<size_t>(channel) * gResample.outputWidth;
  }
};

int OutputPlane(const ResampleState& s, int channel) {
  if (!s.swap || channel > 1) return channel;
  return 1 - channel;
}

// Each side of the interpolation is line k at 1/3 mixed with line k + 1 at 2/3.
template <typename Sample>
void MixThirdsRow(const Sample* a, const Sample* b, const Sample* c, uint32_t f, uint32_t width, Sample* out) {
  // Resample is also instantiated for 16-bit samples, whose values could not index the 256-entry
  // tables. That version compiles to nothing, and MakeRowFast does not choose it.
  if constexpr (sizeof(Sample) == 1) {
    const ThirdsTables& t = Thirds();
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t upper = t.third[a[x]] + t.twoThirds[b[x]];
      const uint32_t lower = t.third[b[x]] + t.twoThirds[c[x]];
      out[x] = static_cast<Sample>((upper * (65536u - f) + lower * f) >> 16);
    }
  }
}

// Blends the two lines around the row's position, separately for each channel because the offsets
// differ. Row 3 at scale 1.5 lies at 4.5, so n is 4 and f is 32768, half of each line.
template <typename Sample>
void MakeRowFast(const ResampleState& s, const Queue<Sample>& queue, uint32_t row, Sample* target) {
  const double position = SourcePosition(s, row);
  const double base = std::floor(position);
  const uint32_t f = TruncRound((position - base) * 65536);
  const uint64_t n = static_cast<uint64_t>(base);
  const uint32_t width = s.outputWidth;
  for (uint32_t c = 0; c < queue.planes; ++c) {
    const int channel = static_cast<int>(c);
    Sample* out = target + static_cast<size_t>(OutputPlane(s, channel)) * width;
    const Sample* a = queue.Plane(ChannelLine(s, n, channel), channel);
    const Sample* b = queue.Plane(ChannelLine(s, n + 1, channel), channel);
    if (s.thirds && channel > 0 && sizeof(Sample) == 1) {
      MixThirdsRow(a, b, queue.Plane(ChannelLine(s, n + 2, channel), channel), f, width, out);
    } else if (f == 0 || a == b) {
      std::memcpy(out, a, width * sizeof(Sample));
    } else {
      for (uint32_t x = 0; x < width; ++x) {
        out[x] = static_cast<Sample>((a[x] * (65536u - f) + b[x] * f) >> 16);
      }
    }
  }
}

// Weighs the row's source lines with its slice of the vertical table. The tap list is worked out
// once and reused for each plane; only the channel offset changes between planes.
template <typename Sample>
void MakeRowFiltered(ResampleState& s, const Queue<Sample>& queue, uint32_t row, Sample* target) {
  const uint32_t taps = s.vertical.taps;
  const float* weights = &s.vertical.weights[static_cast<size_t>(row) * taps];
  const uint32_t width = s.outputWidth;
  // Taps of weight 0 add nothing.
  uint32_t count = 0;
  for (uint32_t t = 0; t < taps; ++t) {
    if (weights[t] == 0.0f) continue;
    s.rowTaps[count] = s.vertical.Line(row, t);
    s.rowWeights[count] = weights[t];
    ++count;
  }
  // The target's sample type selects the scratch list of matching pointers.
  std::vector<const Sample*>& lines = RowLines(s, target);
  for (uint32_t c = 0; c < queue.planes; ++c) {
    const int channel = static_cast<int>(c);
    Sample* out = target + static_cast<size_t>(OutputPlane(s, channel)) * width;
    // FilterColumns starts its sum from the first line without checking the count, so an empty
    // list must not reach it.
    if (count == 0) {
      std::fill(out, out + width, Sample{0});
      continue;
    }
    for (uint32_t k = 0; k < count; ++k) lines[k] = queue.Plane(ChannelLine(s, s.rowTaps[k], channel), channel);
    FilterColumns(lines.data(), s.rowWeights.data(), count, width, out);
  }
}

// Drops the queue lines below the first line that output row still needs.
template <typename Sample>
void DropLinesBefore(ResampleState& s, const Queue<Sample>& queue, uint32_t row) {
  const uint64_t lowest = LowestLineOfRow(s, row);
  if (lowest <= s.linesConsumed) return;
  // The next row may start beyond everything queued, so the drop is limited to what is there.
  // Resample skips the rest as those lines arrive.
  const uint32_t drop = static_cast<uint32_t>(std::min<uint64_t>(lowest - s.linesConsumed, s.pendingLines));
  const size_t lineSamples = queue.LineSamples();
  // Source and destination can overlap, so memcpy would not do. As the move touches every line
  // that stays, Resample drops lines only when the queue is full and once at the end of a call.
  std::memmove(queue.lines, queue.lines + drop * lineSamples, (s.pendingLines - drop) * lineSamples * sizeof(Sample));
  s.pendingLines -= drop;
  // Both counters move by the same amount, which keeps linesSupplied equal to their sum and Plane
  // pointing at the right lines.
  s.linesConsumed += drop;
}

// Where each made row goes: straight into the output, or (line art) through a
// grey row that is then packed to bits.
template <typename Sample>
struct DirectRows {
  Sample* output;
  size_t rowSamples;
  Sample* Target(uint32_t i) const { return output + i * rowSamples; }
  void Finish(uint32_t) const {}
};

// All rows share one grey buffer, so Finish must pack a row before the next one is made.
struct LineArtRows {
  uint8_t* output;
  uint8_t* grey;
  uint32_t width;
  uint8_t* Target(uint32_t) const { return grey; }
  void Finish(uint32_t i) const {
    uint8_t* bits = output + static_cast<size_t>(i) * ((width + 7) / 8);
    // The loop below only sets bits, so the row has to start at zero; this also leaves the unused
    // low bits of the last byte clear. For width 10 a row takes 2 bytes, and dark sample 9 sets
    // 0x40 in the second.
    std::memset(bits, 0, (width + 7) / 8);
    for (uint32_t x = 0; x < width; ++x) {
      if (grey[x] < 128) bits[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
  }
};

// Common body of the members. It alternates between taking in one line and making every row that
// line completes, which keeps the queue short. A call that does not match the set-up returns 0 and
// leaves the state untouched.
template <typename Sample, typename Rows>
uint32_t Resample(const Sample* sourceLines, Sample* queueLines, uint32_t sourceLineCount, uint32_t firstRow,
                  uint32_t sourceWidth, uint32_t outputRow, uint32_t outputRowsWanted, uint32_t outputWidth,
                  uint32_t planes, const Rows& rows) {
  ResampleState& s = gResample;
  if (!s.ready || sourceWidth != s.sourceWidth || outputWidth != s.outputWidth) return 0;
  if (sourceLineCount != 0 && sourceLines == nullptr) return 0;
  s.firstRow = firstRow;
  const Queue<Sample> queue = {queueLines, planes};
  const size_t sourceLineSamples = static_cast<size_t>(planes) * sourceWidth;
  const uint32_t firstImageRow = firstRow + outputRow;
  uint32_t made = 0;
  // Vertical step: every row whose lines are all present.
  auto makeReadyRows = [&] {
    // The three conditions are the caller's limit, the end of the image and the presence of the
    // row's last line. linesSupplied is a count, so line k is present when k is below it.
    while (made < outputRowsWanted && firstImageRow + made < s.outputRows &&
           HighestLineOfRow(s, firstImageRow + made) < s.linesSupplied) {
      const uint32_t row = firstImageRow + made;
      if (HasTable(s.vertical)) {
        MakeRowFiltered(s, queue, row, rows.Target(made));
      } else {
        MakeRowFast(s, queue, row, rows.Target(made));
      }
      rows.Finish(made);
      ++made;
    }
  };
  // An earlier call may have stopped at its row limit with complete rows still in the queue; those
  // are made before new lines take up space.
  makeReadyRows();
  for (; sourceLineCount > 0 && s.linesSupplied < s.totalLines; --sourceLineCount, sourceLines += sourceLineSamples) {
    if (s.pendingLines == s.queueLines) {
      DropLinesBefore(s, queue, firstImageRow + made);
      // Nothing could be freed, so the remaining source lines are left untaken. The return value
      // does not report this, which is why callers keep to ResampleLinesNeeded.
      if (s.pendingLines == s.queueLines) break;
    }
    // Horizontal step for the new line; a line that no row needs any more is
    // skipped without being resampled.
    if (s.pendingLines == 0 && s.linesSupplied < LowestLineOfRow(s, firstImageRow + made)) {
      ++s.linesConsumed;
    } else {
      Sample* target = queue.lines + s.pendingLines * queue.LineSamples();
      for (uint32_t c = 0; c < planes; ++c) {
        ResampleLineHorizontally(s, sourceLines + c * sourceWidth, target + c * outputWidth);
      }
      ++s.pendingLines;
    }
    ++s.linesSupplied;
    makeReadyRows();
    // When the next row starts past every queued line, the queue empties
    // without moving anything, and the lines up to that row can be skipped.
    if (s.pendingLines > 0 && LowestLineOfRow(s, firstImageRow + made) >= s.linesSupplied) {
      s.linesConsumed = s.linesSupplied;
      s.pendingLines = 0;
    }
  }
  // Frees the space now, so that ResampleLinesNeeded sees the full room before the next call.
  DropLinesBefore(s, queue, firstImageRow + made);
  s.nextOutputRow = outputRow + made;
  return made;
}

}  // namespace

// Starts from a cleared state, and ready is set last, so after any failure the members make
// nothing. A filter table that fails to build is not a failure; running out of memory for the
// working buffers is.
bool ResampleSetup(uint32_t sourceWidth, uint32_t outputWidth, uint32_t sourceRows, double verticalScale,
                   int16_t offset0, int16_t offset1, int16_t offset2, uint8_t swap, uint8_t thirds,
                   uint16_t pendingCapacity) {
  ResampleTeardown();
  ResampleState& s = gResample;
  if (sourceWidth == 0 || outputWidth == 0 || sourceRows == 0) return false;
  s.sourceWidth = sourceWidth;
  s.outputWidth = outputWidth;
  s.sourceRows = sourceRows;
  s.verticalScale = verticalScale;
  const int16_t offsets[3] = {offset0, offset1, offset2};
  for (int c = 0; c < 3; ++c) s.offsets[c] = offsets[c] > 0 ? static_cast<uint32_t>(offsets[c]) : 0;
  s.smallestOffset = *std::min_element(s.offsets, s.offsets + 3);
  s.largestOffset = *std::max_element(s.offsets, s.offsets + 3);
  s.swap = swap != 0;
  s.thirds = thirds != 0;
  // Copied so that a change of the global setting cannot switch modes in the middle of a read.
  s.filtered = gFilteredResampling;
  s.outputRows = OutputRowsFor(sourceRows, verticalScale);
  s.centreLine = TruncRound((sourceRows - 1) / 2.0);
  s.totalLines = sourceRows + s.largestOffset;
  // Builds the shared tables here rather than during the first mixed row.
  Thirds();
  try {
    s.fastIndex.resize(outputWidth);
    s.fastFraction.resize(outputWidth);
    s.greyRow.resize(outputWidth);
  } catch (const std::bad_alloc&) {
    ResampleTeardown();
    return false;
  }
  BuildFastHorizontal(s);
  if (!s.filtered) {
    try {
      ListFastSourceColumns(s);
    } catch (const std::bad_alloc&) {
      s.sourceColumns.clear();  // then every column is read
    }
  }
  if (s.filtered) {
    // A table that cannot be built leaves that direction to the fast step.
    BuildFilteredLine(&s.horizontal, sourceWidth, outputWidth);
    // A single source line can be repeated for any number of rows, so there is no finite row count
    // to build a table for.
    if (s.outputRows != kUnlimitedRows) BuildFilteredRows(&s.vertical, sourceRows, s.outputRows);
    try {
      // When the vertical table is missing its tap count is 0 and these lists stay empty.
      s.rowTaps.resize(s.vertical.taps);
      s.rowWeights.resize(s.vertical.taps);
      s.rowLines8.resize(s.vertical.taps);
      s.rowLines16.resize(s.vertical.taps);
    } catch (const std::bad_alloc&) {
      ResampleTeardown();
      return false;
    }
  }
  // The spread is added because channels of one row sit that many lines apart. With a capacity of
  // 4, a row span of 2 and offsets 0, 8 and 16 the queue holds 4 + 16 = 20 lines.
  s.queueLines = std::max<uint32_t>(pendingCapacity, LargestRowSpan(s)) + s.largestOffset - s.smallestOffset;
  s.ready = true;
  return true;
}

// Assigning a fresh state releases the vectors and clears ready, so calling it repeatedly does no
// harm.
void ResampleTeardown() { gResample = ResampleState(); }

uint32_t ResampleQueueLines() { return gResample.queueLines; }

// Refers to the engine's own list, whose contents are replaced by the next set-up or teardown.
const std::vector<uint32_t>& ResampleSourceColumns() { return gResample.sourceColumns; }

uint32_t ResampleOutputRows() { return gResample.outputRows; }

uint32_t ResampleLinesNeeded(uint32_t outputLinesWanted) {
  const ResampleState& s = gResample;
  const uint64_t first = static_cast<uint64_t>(s.firstRow) + s.nextOutputRow;
  if (!s.ready || outputLinesWanted == 0 || first >= s.outputRows) return 0;
  const uint32_t last = static_cast<uint32_t>(std::min<uint64_t>(first + outputLinesWanted - 1, s.outputRows - 1));
  const uint64_t highest = HighestLineOfRow(s, last);
  if (highest < s.linesSupplied) return 0;
  uint64_t room = s.queueLines - s.pendingLines;
  const uint64_t lowest = LowestLineOfRow(s, static_cast<uint32_t>(first));
  if (s.pendingLines == 0 && s.linesSupplied < lowest) room += lowest - s.linesSupplied;
  const uint64_t needed = std::min({highest + 1 - s.linesSupplied, room, uint64_t(s.totalLines - s.linesSupplied)});
  return static_cast<uint32_t>(needed);
}

bool ResampleReadsLine(uint32_t line) {
  const ResampleState& s = gResample;
  // Without a set-up nothing is known, so the caller is told to fill the line.
  if (!s.ready) return true;
  if (line >= s.totalLines) return false;
  // Rows read lines in order: the first row whose lines pass it decides.
  for (uint64_t row = uint64_t{s.firstRow} + s.nextOutputRow; row < s.outputRows; ++row) {
    if (LowestLineOfRow(s, static_cast<uint32_t>(row)) > line) return false;
    if (HighestLineOfRow(s, static_cast<uint32_t>(row)) >= line) return true;
  }
  return false;
}

// The queue buffer holds three planes per line, and its contents carry over from one call to the
// next, so the same buffer must be passed throughout a read.
uint32_t ResampleRgb8(const uint8_t* sourceLines, uint8_t* queue, uint8_t* output, uint32_t sourceLineCount,
                      uint32_t firstRow, uint32_t sourceWidth, uint32_t outputRow, uint32_t outputRowsWanted,
                      uint32_t outputWidth) {
  const DirectRows<uint8_t> rows = {output, static_cast<size_t>(3) * outputWidth};
  return Resample(sourceLines, queue, sourceLineCount, firstRow, sourceWidth, outputRow, outputRowsWanted,
                  outputWidth, 3, rows);
}

uint32_t ResampleRgb16(const uint16_t* sourceLines, uint16_t* queue, uint16_t* output, uint32_t sourceLineCount,
                       uint32_t firstRow, uint32_t sourceWidth, uint32_t outputRow, uint32_t outputRowsWanted,
                       uint32_t outputWidth) {
  const DirectRows<uint16_t> rows = {output, static_cast<size_t>(3) * outputWidth};
  return Resample(sourceLines, queue, sourceLineCount, firstRow, sourceWidth, outputRow, outputRowsWanted,
                  outputWidth, 3, rows);
}

uint32_t ResampleGrey8(const uint8_t* sourceLines, uint8_t* queue, uint8_t* output, uint32_t sourceLineCount,
                       uint32_t firstRow, uint32_t sourceWidth, uint32_t outputRow, uint32_t outputRowsWanted,
                       uint32_t outputWidth) {
  const DirectRows<uint8_t> rows = {output, outputWidth};
  return Resample(sourceLines, queue, sourceLineCount, firstRow, sourceWidth, outputRow, outputRowsWanted,
                  outputWidth, 1, rows);
}

uint32_t ResampleGrey16(const uint16_t* sourceLines, uint16_t* queue, uint16_t* output, uint32_t sourceLineCount,
                        uint32_t firstRow, uint32_t sourceWidth, uint32_t outputRow, uint32_t outputRowsWanted,
                        uint32_t outputWidth) {
  const DirectRows<uint16_t> rows = {output, outputWidth};
  return Resample(sourceLines, queue, sourceLineCount, firstRow, sourceWidth, outputRow, outputRowsWanted,
                  outputWidth, 1, rows);
}

uint32_t ResampleLineArt(const uint8_t* sourceLines, uint8_t* queue, uint8_t* output, uint32_t sourceLineCount,
                         uint32_t firstRow, uint32_t sourceWidth, uint32_t outputRow, uint32_t outputRowsWanted,
                         uint32_t outputWidth) {
  // The grey row was sized at set-up. Without one the pointer may be null, but Resample returns
  // before using it.
  const LineArtRows rows = {output, gResample.greyRow.data(), outputWidth};
  return Resample(sourceLines, queue, sourceLineCount, firstRow, sourceWidth, outputRow, outputRowsWanted,
                  outputWidth, 1, rows);
}
