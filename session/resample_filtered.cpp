/*
 * Applies weighted-sum filters to image lines with SSE2, and builds the tables they use.
 * BuildFilteredLine and BuildFilteredRows turn contribution tables into float weights and must
 * succeed before the filters are used. Horizontally, a line is widened into a padded float buffer
 * inside FilteredLine and each output sums a run of it; vertically, Columns sums the same column
 * over several lines. Both paths finish with the same clamp and rounding. Because the float buffer
 * belongs to the table, one FilteredLine cannot serve two calls at once.
 */
#include "session/resample_filtered.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Eight samples as two vectors of four floats.
inline void Widen(const uint8_t* p, __m128* low, __m128* high) {
  // Interleaving with zero widens unsigned values without sign extension. The load takes exactly 8
  // bytes, so it does not read past the group.
  const __m128i zero = _mm_setzero_si128();
  const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  *low = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
  *high = _mm_cvtepi32_ps(_mm_unpackhi_epi16(words, zero));
}

inline void Widen(const uint16_t* p, __m128* low, __m128* high) {
  // Values up to 65535 stay positive as 32-bit integers and are exact in a float, so widening
  // loses nothing.
  const __m128i zero = _mm_setzero_si128();
  const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  *low = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));
  *high = _mm_cvtepi32_ps(_mm_unpackhi_epi16(words, zero));
}

// Sums to sample values: clamped to the range, then rounded half up.
template <typename Sample>
inline __m128i ToSamples(__m128 sums) {
  // The clamp comes first so that the added half cannot pass the top: a sum of 300 becomes 255,
  // then 255.5, and truncates to 255. Truncation equals rounding half up here because negative
  // sums are already 0.
  const __m128 top = _mm_set1_ps(std::numeric_limits<Sample>::max());
  const __m128 clamped = _mm_min_ps(_mm_max_ps(sums, _mm_setzero_ps()), top);
  return _mm_cvttps_epi32(_mm_add_ps(clamped, _mm_set1_ps(0.5f)));
}

template <typename Sample>
inline Sample ToSample(float sum) {
  // Same order of steps as ToSamples, so that columns done singly follow the same rule as those
  // done in groups.
  const float top = std::numeric_limits<Sample>::max();
  return static_cast<Sample>(static_cast<int32_t>(std::min(std::max(sum, 0.0f), top) + 0.5f));
}

// Eight values already in the sample range, stored as samples.
inline void Store(__m128i low, __m128i high, uint8_t* target) {
  const __m128i words = _mm_packs_epi32(low, high);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(words, words));
}

inline void Store(__m128i low, __m128i high, uint16_t* target) {
  // SSE2 packs signed words only: move the range down by half and back.
  const __m128i half = _mm_set1_epi32(32768);
  // For 65535 the subtraction gives 32767, which fits a signed word, and flipping the top bit
  // turns 0x7FFF into 0xFFFF. Without the shift, values above 32767 would saturate.
  const __m128i words = _mm_packs_epi32(_mm_sub_epi32(low, half), _mm_sub_epi32(high, half));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_xor_si128(words, _mm_set1_epi16(-32768)));
}

// The sums of four outputs, each over taps values from its start; a count
// known when compiling (kTaps, 0 when not) unrolls the loop.
template <uint32_t kTaps>
inline __m128 SumFour(const float* values, const uint32_t* starts, const float* weights, uint32_t runtimeTaps) {
  // The loop reads four values at a time, so taps must be a multiple of 4; BuildFilteredLine
  // rounds it up. The weights of the four outputs lie one after another, taps apart.
  const uint32_t taps = kTaps ? kTaps : runtimeTaps;
  const float* in0 = values + starts[0];
  const float* in1 = values + starts[1];
  const float* in2 = values + starts[2];
  const float* in3 = values + starts[3];
  const float* w0 = weights;
  const float* w1 = w0 + taps;
  const float* w2 = w1 + taps;
  const float* w3 = w2 + taps;
  __m128 s0 = _mm_setzero_ps(), s1 = _mm_setzero_ps(), s2 = _mm_setzero_ps(), s3 = _mm_setzero_ps();
  for (uint32_t t = 0; t < taps; t += 4) {
    s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_loadu_ps(in0 + t), _mm_loadu_ps(w0 + t)));
    s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_loadu_ps(in1 + t), _mm_loadu_ps(w1 + t)));
    s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_loadu_ps(in2 + t), _mm_loadu_ps(w2 + t)));
    s3 = _mm_add_ps(s3, _mm_mul_ps(_mm_loadu_ps(in3 + t), _mm_loadu_ps(w3 + t)));
  }
  // Each vector's four lanes added into one lane of the result.
  const __m128 a = _mm_add_ps(_mm_unpacklo_ps(s0, s1), _mm_unpackhi_ps(s0, s1));
  const __m128 b = _mm_add_ps(_mm_unpacklo_ps(s2, s3), _mm_unpackhi_ps(s2, s3));
  // a holds two partial sums each for outputs 0 and 1, b the same for 2 and 3. Joining their low
  // halves and their high halves lines these up, so one addition completes all four.
  return _mm_add_ps(_mm_movelh_ps(a, b), _mm_movehl_ps(b, a));
}

template <uint32_t kTaps, typename Sample>
void FilterOutputs(const FilteredLine& line, Sample* target) {
  const float* values = line.values.data();
  const uint32_t taps = line.taps;
  // Reads starts and weights for a full group even at the end of the line, which is why both are
  // padded to a multiple of eight outputs.
  for (uint32_t x = 0; x < line.outputWidth; x += 8) {
    const __m128i low =
        ToSamples<Sample>(SumFour<kTaps>(values, &line.starts[x], &line.weights[size_t{x} * taps], taps));
    const __m128i high =
        ToSamples<Sample>(SumFour<kTaps>(values, &line.starts[x + 4], &line.weights[size_t{x + 4} * taps], taps));
    if (x + 8 <= line.outputWidth) {
      Store(low, high, target + x);
    } else {
      // A full store would run past the end of the target. For an output width of 10 the second
      // group is stored here and only 2 samples are copied.
      Sample last[8];
      Store(low, high, last);
      std::memcpy(target + x, last, (line.outputWidth - x) * sizeof(Sample));
    }
  }
}

// Fills the float buffer as left padding, the line, then right padding, so the summing loop needs
// no edge tests. The source must hold at least one sample, as both paddings repeat an end sample.
template <typename Sample>
void Filter(FilteredLine& line, const Sample* source, Sample* target) {
  float* values = line.values.data();
  std::fill(values, values + line.leftPad, static_cast<float>(source[0]));
  float* middle = values + line.leftPad;
  uint32_t i = 0;
  for (; i + 8 <= line.sourceWidth; i += 8) {
    __m128 low, high;
    Widen(source + i, &low, &high);
    _mm_storeu_ps(middle + i, low);
    _mm_storeu_ps(middle + i + 4, high);
  }
  for (; i < line.sourceWidth; ++i) middle[i] = source[i];
  std::fill(middle + line.sourceWidth, values + line.values.size(), static_cast<float>(source[line.sourceWidth - 1]));

  // The reductions to a half and to a third, the commonest, with their tap counts unrolled.
  switch (line.taps) {
    case 8:
      FilterOutputs<8>(line, target);
      break;
    case 12:
      FilterOutputs<12>(line, target);
      break;
    default:
      FilterOutputs<0>(line, target);
  }
}

// Needs at least one tap, since the first line starts the sum. Each weight applies to a whole
// line, so it is fetched once and spread over all lanes.
template <typename Sample>
void Columns(const Sample* const* lines, const float* weights, uint32_t taps, uint32_t width, Sample* target) {
  uint32_t x = 0;
  // Sixteen columns at a time: four sums side by side for each weight fetched.
  for (; x + 16 <= width; x += 16) {
    __m128 in[4], sum[4];
    Widen(lines[0] + x, &in[0], &in[1]);
    Widen(lines[0] + x + 8, &in[2], &in[3]);
    const __m128 w0 = _mm_set1_ps(weights[0]);
    for (int k = 0; k < 4; ++k) sum[k] = _mm_mul_ps(in[k], w0);
    for (uint32_t t = 1; t < taps; ++t) {
      Widen(lines[t] + x, &in[0], &in[1]);
      Widen(lines[t] + x + 8, &in[2], &in[3]);
      const __m128 w = _mm_set1_ps(weights[t]);
      for (int k = 0; k < 4; ++k) sum[k] = _mm_add_ps(sum[k], _mm_mul_ps(in[k], w));
    }
    Store(ToSamples<Sample>(sum[0]), ToSamples<Sample>(sum[1]), target + x);
    Store(ToSamples<Sample>(sum[2]), ToSamples<Sample>(sum[3]), target + x + 8);
  }
  // The last few columns in the same operations, one lane at a time.
  for (; x < width; ++x) {
    float sum = lines[0][x] * weights[0];
    for (uint32_t t = 1; t < taps; ++t) sum += lines[t][x] * weights[t];
    target[x] = ToSample<Sample>(sum);
  }
}

}  // namespace

// On failure the table is left empty, and the caller recognises that by its empty starts.
bool BuildFilteredLine(FilteredLine* line, uint32_t sourceWidth, uint32_t outputWidth) {
  *line = FilteredLine();
  ContributionTable table;
  if (!DescribeContributionTable(&table, sourceWidth, outputWidth)) return false;
  // Rounded up to whole vectors, for example 6 taps to 8. The added weights keep the 0 they are
  // assigned below, so they do not change the sums.
  const uint32_t taps = (table.taps + 3) / 4 * 4;
  // Outputs in groups of eight; those past the end read the first values and weigh nothing.
  const size_t outputs = (size_t{outputWidth} + 7) / 8 * 8;
  std::vector<int32_t> firsts;
  std::vector<uint32_t> indices;
  std::vector<double> weights;
  try {
    line->starts.assign(outputs, 0);
    line->weights.assign(outputs * taps, 0.0f);
    firsts.resize(outputWidth);
    indices.resize(table.taps);
    weights.resize(table.taps);
  } catch (const std::bad_alloc&) {
    *line = FilteredLine();
    return false;
  }
  for (uint32_t x = 0; x < outputWidth; ++x) {
    // The returned first tap can be negative at the left edge. The index list is not used here,
    // because the runs are read straight from the padded buffer.
    firsts[x] = FillContributionTaps(table, x, indices.data(), weights.data());
    for (uint32_t t = 0; t < table.taps; ++t) line->weights[size_t{x} * taps + t] = static_cast<float>(weights[t]);
  }
  // Past either end the clamped taps read the edge sample: the padding repeats it.
  const auto range = std::minmax_element(firsts.begin(), firsts.end());
  // Room for the leftmost run: a smallest first tap of -3 gives 3 padding values.
  const uint32_t leftPad = static_cast<uint32_t>(std::max<int64_t>(0, -int64_t{*range.first}));
  // Must cover the run that reaches furthest right, with its rounded tap count. For 100 samples, a
  // largest first tap of 95, 8 taps and 3 values of left padding this is 3 + 103 = 106.
  const int64_t valueCount = leftPad + std::max<int64_t>(sourceWidth, int64_t{*range.second} + taps);
  try {
    line->values.assign(static_cast<size_t>(valueCount), 0.0f);
  } catch (const std::bad_alloc&) {
    *line = FilteredLine();
    return false;
  }
  // Adding the padding makes every start non-negative and turns it into an index into values.
  for (uint32_t x = 0; x < outputWidth; ++x) line->starts[x] = static_cast<uint32_t>(firsts[x] + int64_t{leftPad});
  line->sourceWidth = sourceWidth;
  line->outputWidth = outputWidth;
  line->taps = taps;
  line->leftPad = leftPad;
  return true;
}

// Taps are not rounded up here, since Columns steps through them one line at a time. The first
// taps are stored as they come, without padding.
bool BuildFilteredRows(FilteredRows* rows, uint32_t sourceRows, uint32_t outputRows) {
  *rows = FilteredRows();
  ContributionTable table;
  if (!DescribeContributionTable(&table, sourceRows, outputRows)) return false;
  std::vector<uint32_t> indices;
  std::vector<double> weights;
  try {
    rows->firsts.resize(outputRows);
    rows->weights.resize(size_t{outputRows} * table.taps);
    indices.resize(table.taps);
    weights.resize(table.taps);
  } catch (const std::bad_alloc&) {
    *rows = FilteredRows();
    return false;
  }
  for (uint32_t row = 0; row < outputRows; ++row) {
    rows->firsts[row] = FillContributionTaps(table, row, indices.data(), weights.data());
    for (uint32_t t = 0; t < table.taps; ++t) {
      rows->weights[size_t{row} * table.taps + t] = static_cast<float>(weights[t]);
    }
  }
  rows->sourceRows = sourceRows;
  // A tap count other than 0 is what marks the table as usable, so it is set only after all rows
  // are filled.
  rows->taps = table.taps;
  return true;
}

// Overwrites the float buffer in line, which is why the table is not const.
void FilterLine(FilteredLine& line, const uint8_t* source, uint8_t* target) { Filter(line, source, target); }

void FilterLine(FilteredLine& line, const uint16_t* source, uint16_t* target) { Filter(line, source, target); }

void FilterColumns(const uint8_t* const* lines, const float* weights, uint32_t taps, uint32_t width,
                   uint8_t* target) {
  Columns(lines, weights, taps, width, target);
}

void FilterColumns(const uint16_t* const* lines, const float* weights, uint32_t taps, uint32_t width,
                   uint16_t* target) {
  Columns(lines, weights, taps, width, target);
}
