/*
 * Holds the calculations behind the negative tool: slider and exposure conversion, film name
 * parsing, adaptation of stored levels, editing of film curves and histogram markers. Curve edits
 * read points as fractions of the curve's last point, work in 0..1 and write back clamped to that
 * scale, so they first check that the last point has no zero. Dragging a point limits its input,
 * then either stores that point or bends the whole colour around it. Name functions build on one
 * parser that matches maker and line prefixes from string resources. Nothing is remembered between
 * calls; results go to return values or the caller's buffers.
 */
#include "sharpen/negative_tool_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/decimal.h"
#include "foundation/pstring.h"
#include "foundation/round.h"
#include "foundation/system.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"

namespace {

constexpr int32_t kSliderLow = 0;
constexpr int32_t kSliderHigh = 100;
// Stops on either side of the middle position, so the slider spans -3 to +3.
constexpr double kStopsPerHalfSlider = 3.0;
constexpr double kSingleModeMargin = 0.02;
constexpr double kWarpMargin = 0.1;
constexpr int32_t kMarkerGap = 20;
constexpr double kTinyRange = 1e-10;
constexpr int kFieldSize = 256;

double Clamp01(double v) { return std::min(std::max(v, 0.0), 1.0); }

// Reading stops at the first field that loads as empty or fails, so entries behind a gap in the
// list are not seen.
std::vector<std::string> StringFields(ModuleHandle module, uint32_t id) {
  std::vector<std::string> fields;
  char text[kFieldSize];
  for (int field = 1; LoadStringField(module, id, field, text, sizeof text) > 0; ++field) fields.emplace_back(text);
  return fields;
}

// The 1-based field of the longest entry that, followed by a blank, begins the text.
int LongestPrefixField(const std::vector<std::string>& entries, const std::string& text) {
  // 0 means no match. The added blank stops a match inside a word, and the longest entry wins: for
  // "Alpha II 100" the entry "Alpha II" beats "Alpha" whatever their order.
  int best = 0;
  size_t bestLength = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string prefix = entries[i] + ' ';
    if (text.compare(0, prefix.size(), prefix) == 0 && entries[i].size() > bestLength) {
      best = static_cast<int>(i) + 1;
      bestLength = entries[i].size();
    }
  }
  return best;
}

// An empty prefix matches every name.
bool BeginsWith(const char* name, const std::string& prefix) { return std::strncmp(name, prefix.c_str(), prefix.size()) == 0; }

// Normalised (input, output) of a point's colour (1-3) against the last point.
struct CurvePair {
  double u, v;
};

// A point stores input and output side by side per colour: red at 0 and 1, green at 2 and 3, blue
// at 4 and 5. Against a last input of 60000 an input of 15000 reads as 0.25. The last point's
// values must not be 0, so check HasScale first.
CurvePair Normalised(const FilmCurve* curve, int k, int colour) {
  const int n = FilmCurvePointCount(curve);
  const FilmPoint last = FilmCurvePoint(curve, n - 1);
  const FilmPoint p = FilmCurvePoint(curve, k);
  const int i = 2 * (colour - 1);
  return {static_cast<double>(p.value[i]) / last.value[i], static_cast<double>(p.value[i + 1]) / last.value[i + 1]};
}

// Rewrites one colour and keeps the point's other values. Callers pass interior points only,
// because storing into the last point would change the scale all the others are read against.
void StoreNormalised(FilmCurve* curve, int k, int colour, CurvePair pair) {
  const int n = FilmCurvePointCount(curve);
  const FilmPoint last = FilmCurvePoint(curve, n - 1);
  FilmPoint p = FilmCurvePoint(curve, k);
  const int i = 2 * (colour - 1);
  p.value[i] = static_cast<uint16_t>(TruncRound(Clamp01(pair.u) * last.value[i]));
  p.value[i + 1] = static_cast<uint16_t>(TruncRound(Clamp01(pair.v) * last.value[i + 1]));
  SetFilmCurvePoint(curve, k, p);
}

// Precondition of the normalised reads: two points or more, and no zero in the last one, which
// serves as divisor.
bool HasScale(const FilmCurve* curve) {
  const int n = FilmCurvePointCount(curve);
  if (n < 2) return false;
  for (uint16_t v : FilmCurvePoint(curve, n - 1).value)
    if (v < 1) return false;
  return true;
}

}  // namespace

int32_t ExposureToSliderPosition(float exposure) {
  const double e = ClampFilmExposure(exposure);
  return TruncRound(e * (kSliderHigh - kSliderLow) + kSliderLow);
}

float SliderPositionToExposure(int32_t position) {
  if (kSliderHigh <= kSliderLow) return 0.0f;
  return static_cast<float>(Clamp01(static_cast<double>(position - kSliderLow) / (kSliderHigh - kSliderLow)));
}

std::string ExposureEditText(int32_t position) {
  PString text;
  // Position 75 gives 25 * 0.02 * 3 = 1.5 stops, and position 50 gives 0.
  FormatDecimal(text, (position - 50) * 0.02 * kStopsPerHalfSlider, 1);
  return PStrToC(text);
}

ExposureEdit ReadExposureEdit(const char* text) {
  ExposureEdit edit = {true, 0, false};
  if (!text || !*text) return edit;
  PString number;
  PStrFromC(number, text);
  // Far beyond the trackbar every value acts alike; the bound keeps the position an int.
  const double value = std::min(std::max(ParseDecimal(number), -1e6), 1e6);
  // Rounded to the nearest position also below 0 stops (-1.5 gives 25).
  const auto position = static_cast<int32_t>(std::floor(value * (50.0 / kStopsPerHalfSlider) + 0.5)) + 50;
  edit.empty = false;
  edit.position = std::min(std::max(position, kSliderLow), kSliderHigh);
  // Set when clamping changed the position: 4 stops give floor(66.67 + 0.5) + 50 = 117, which is
  // stored as 100 and flagged.
  edit.outOfRange = position != edit.position;
  return edit;
}

// A maker or line number of 0 means not recognised. The line is looked for only once the maker is
// known, since each maker has its own list.
FilmNameParts ParseFilmName(ModuleHandle module, const char* name) {
  FilmNameParts parts = {0, "", 0, ""};
  const std::string text = name ? name : "";
  const std::vector<std::string> makers = StringFields(module, kFilmMakerListString);
  parts.maker = LongestPrefixField(makers, text);
  if (!parts.maker) return parts;
  parts.makerName = makers[parts.maker - 1];
  const std::vector<std::string> lines = FilmLinesOf(module, parts.maker);
  // The matched prefix included a blank, so the text is long enough to skip the maker's name and
  // that blank.
  parts.line = LongestPrefixField(lines, text.substr(parts.makerName.size() + 1));
  if (parts.line) parts.lineName = lines[parts.line - 1];
  return parts;
}

std::vector<std::string> FilmLinesOf(ModuleHandle module, int maker) {
  // A maker's lines sit in the string that many ids after the maker list; 0 would load the maker
  // list itself.
  if (maker < 1) return {};
  return StringFields(module, kFilmMakerListString + static_cast<uint32_t>(maker));
}

std::vector<std::string> FilmMakers(ModuleHandle module) { return StringFields(module, kFilmMakerListString); }

FilmLineChoices FilmLineChoicesOf(ModuleHandle module, int maker, const std::vector<FilmProfileName>& profiles) {
  FilmLineChoices choices{{}, false};
  if (maker < 1) return choices;
  const std::vector<std::string> lines = FilmLinesOf(module, maker);
  // Offers a line only if some profile belongs to it. The id 1 doubles as the answer for none
  // found.
  for (int line = 1; line <= static_cast<int>(lines.size()); ++line)
    if (FirstFilmProfileOf(module, maker, line, profiles) != 1) choices.lines.push_back(lines[line - 1]);
  // Also set when no line is offered at all, so the choice does not end up empty.
  choices.other = choices.lines.empty() || FirstFilmProfileOf(module, maker, -1, profiles) != 1;
  return choices;
}

// Returns the first match in the order of the list. A line of 0 accepts any profile of the maker,
// a positive one just that line, and a negative one the profiles whose line was not recognised.
int32_t FirstFilmProfileOf(ModuleHandle module, int maker, int line, const std::vector<FilmProfileName>& profiles) {
  const std::vector<std::string> makers = FilmMakers(module);
  if (maker < 1 || maker > static_cast<int>(makers.size())) return 1;
  for (const FilmProfileName& profile : profiles) {
    const FilmNameParts parts = ParseFilmName(module, profile.name.c_str());
    if (parts.maker != maker) continue;
    if (line == 0 || (line > 0 && parts.line == line) || (line < 0 && parts.line == 0)) return profile.id;
  }
  return 1;
}

FilmProfileFilter FilmProfileFilterFor(ModuleHandle module, const char* name) {
  FilmProfileFilter filter;
  const FilmNameParts parts = ParseFilmName(module, name);
  if (!parts.maker) {
    // With an unknown maker the list shows the names that begin with none of the known makers.
    for (const std::string& maker : StringFields(module, kFilmMakerListString)) filter.exclude.push_back(maker + ' ');
    return filter;
  }
  const std::string maker = parts.makerName + ' ';
  const std::vector<std::string> lines = FilmLinesOf(module, parts.maker);
  if (!parts.line) {
    // A known maker without a known line takes in the maker's names and leaves out those that
    // belong to one of its lines.
    filter.include = maker;
    for (const std::string& line : lines) filter.exclude.push_back(maker + line + ' ');
    return filter;
  }
  filter.include = maker + parts.lineName + ' ';
  // A longer line that begins like this one (Optima II beside Optima) has its own list.
  for (const std::string& line : lines) {
    // Strictly longer, so the line does not exclude itself.
    if (line.size() > parts.lineName.size() && line.compare(0, parts.lineName.size(), parts.lineName) == 0)
      filter.exclude.push_back(maker + line + ' ');
  }
  return filter;
}

// Exclusions win over the included prefix.
bool FilmProfileListed(const FilmProfileFilter& filter, const char* name) {
  if (!name || !BeginsWith(name, filter.include)) return false;
  for (const std::string& prefix : filter.exclude)
    if (BeginsWith(name, prefix)) return false;
  return true;
}

bool NegativeDataFits(uint32_t size, bool highBitSource) { return size == (highBitSource ? 16u : 8u); }

// Takes the largest ratio of measured to saved high level. Measured 30000, 20000 and 10000 against
// 20000 in each channel gives 1.5. Channels saved as 0 are skipped; if all three are, the result
// is 0, which AdaptNegativeData ignores.
double NegativeAdaptFactor(const uint16_t measuredHigh[3], const uint16_t saved[8]) {
  double k = 0;
  for (int c = 0; c < 3; ++c) {
    const uint16_t high = saved[3 + 2 * c];
    if (high != 0) k = std::max(k, static_cast<double>(measuredHigh[c]) / high);
  }
  return k;
}

void AdaptNegativeData(uint16_t saved[8], double k) {
  // Written as a negation so that NaN is turned away too. The master pair in entries 0 and 1 is
  // not scaled.
  if (!(k > 0)) return;
  // Limited before rounding: k may reach 65535, the product beyond int.
  for (int i = 2; i < 8; ++i) saved[i] = static_cast<uint16_t>(TruncRound(std::min(saved[i] * k, 65535.0)));
}

bool ExtremeColourFractions(const uint16_t sample[3], const uint16_t params[8], double out[3]) {
  for (int c = 0; c < 3; ++c) {
    const double low = params[2 + 2 * c] / 65535.0;
    const double high = params[3 + 2 * c] / 65535.0;
    // Guards the division against an empty or reversed range. Channels before the failing one have
    // already been written to out.
    if (high - low < kTinyRange) return false;
    // Runs backwards, as on a negative: the high level gives 0 and the low level 1. With 0.2 and
    // 0.8 a sample of 0.35 gives 0.75.
    out[c] = Clamp01((high - sample[c] / 65535.0) / (high - low));
  }
  return true;
}

// Keeps a point 2 percent of the neighbours' distance away from each: between 0.2 and 0.7 it may
// move from 0.21 to 0.69. If the neighbours coincide or are reversed, the input stays fixed at x0.
InputRange SingleModeInputRange(double previous, double x0, double next) {
  const double margin = (next - previous) * kSingleModeMargin;
  InputRange range = {previous + margin, next - margin};
  if (!(range.high > range.low)) range = {x0, x0};
  return range;
}

// Leaves a tenth of the distance to either end: an x0 of 0.4 may move from 0.04 to 0.94.
InputRange WarpModeInputRange(double x0) { return {kWarpMargin * x0, 1 - kWarpMargin * (1 - x0)}; }

// Bends one colour so that the pressed point lands on X, Y. Positions are read from the pressed
// curve, so repeated calls during a drag do not add up. Both curves need the same number of
// points.
void WarpFilmCurve(FilmCurve* curve, const FilmCurve* pressed, int point, int colour, double X, double Y) {
  const int n = FilmCurvePointCount(curve);
  if (!curve || !pressed || FilmCurvePointCount(pressed) != n || point < 1 || point >= n - 1 || colour < 1 ||
      colour > 3 || !HasScale(pressed))
    return;
  const CurvePair start = Normalised(pressed, point, colour);
  // At an end of the axis the bend is not defined: that axis stays as it was.
  const double inSpan = (1 - start.u) * start.u;
  const double outSpan = (1 - start.v) * start.v;
  // Each axis moves by k * p * (1 - p), which vanishes at 0 and 1 and so keeps the ends. Moving
  // 0.5 to 0.6 gives k = 0.1 / 0.25 = 0.4, and a point at 0.2 goes to 0.2 + 0.4 * 0.16 = 0.264.
  const double kIn = inSpan != 0 ? (X - start.u) / inSpan : 0.0;
  const double kOut = outSpan != 0 ? (Y - start.v) / outSpan : 0.0;
  for (int k = 1; k < n - 1; ++k) {
    // Stored directly, so the dragged point reaches its target even on an axis where the bend is
    // undefined.
    if (k == point) {
      StoreNormalised(curve, k, colour, {X, Y});
      continue;
    }
    const CurvePair p = Normalised(pressed, k, colour);
    StoreNormalised(curve, k, colour, {p.u + kIn * p.u * (1 - p.u), p.v + kOut * p.v * (1 - p.v)});
  }
}

bool SmoothFilmCurve(FilmCurve* curve) {
  const int n = FilmCurvePointCount(curve);
  if (!curve || n < 2 || n > 50 || !HasScale(curve)) return false;
  for (int colour = 1; colour <= 3; ++colour) {
    std::vector<CurvePair> p(n);
    for (int k = 0; k < n; ++k) p[k] = Normalised(curve, k, colour);
    // The ends are pinned exactly; they anchor the smoothing and are not written back.
    p[0] = {0, 0};
    p[n - 1] = {1, 1};
    std::vector<CurvePair> D(n, CurvePair{0, 0});
    for (int i = 1; i < n - 1; ++i) {
      const CurvePair c = {p[i + 1].u - p[i - 1].u, p[i + 1].v - p[i - 1].v};
      const CurvePair u = {p[i].u - p[i - 1].u, p[i].v - p[i - 1].v};
      const double cc = c.u * c.u + c.v * c.v;
      // Coinciding neighbours define no chord, so the offset stays 0.
      if (cc == 0) continue;
      // Projects the point onto the chord between its neighbours; D becomes half the way from the
      // point to that foot, and 0 on a straight stretch.
      const double t = (u.u * c.u + u.v * c.v) / cc;
      D[i] = {0.5 * (t * c.u - u.u), 0.5 * (t * c.v - u.v)};
    }
    // Subtracting the neighbours' offsets keeps an even bend from being flattened, since equal
    // offsets cancel. For (0, 0), (0.5, 0.7), (1, 1) the offset is (0.05, -0.05) and the middle
    // moves to about (0.533, 0.667). The positions come from the copy p, so the order of storing
    // does not matter.
    for (int i = 1; i < n - 1; ++i) {
      StoreNormalised(curve, i, colour,
                      {p[i].u + (2 * D[i].u - D[i - 1].u - D[i + 1].u) / 3,
                       p[i].v + (2 * D[i].v - D[i - 1].v - D[i + 1].v) / 3});
    }
  }
  return true;
}

void RemapFilmCurveOutputs(FilmCurve* curve, int colour, const uint16_t* table) {
  const int n = FilmCurvePointCount(curve);
  if (!curve || !table || n < 3 || colour < 1 || colour > 3 || !HasScale(curve)) return;
  for (int k = 1; k < n - 1; ++k) {
    CurvePair p = Normalised(curve, k, colour);
    // The table needs 65536 entries, as the index reaches 65535. Inputs and the two end points are
    // kept.
    p.v = table[TruncRound(65535 * Clamp01(p.v))] / 65535.0;
    StoreNormalised(curve, k, colour, p);
  }
}

int FilmCurveIndexForExposure(float exposure, int curves) {
  // Picks the nearest curve: exposure 0.6 with 5 curves gives 0.6 * 4 + 0.5 = 2.9, so index 2.
  return static_cast<int>(ClampFilmExposure(exposure) * (curves - 1) + 0.5);
}

bool FilmCurveMarkAt(const FilmCurve* curve, int k, int channel, double displayGamma, double* x, double* y) {
  if (!HasScale(curve) || k < 0 || k >= FilmCurvePointCount(curve) || channel < 0 || channel > 3) return false;
  CurvePair mark = {0, 0};
  if (channel == 0) {
    for (int colour = 1; colour <= 3; ++colour) {
      const CurvePair p = Normalised(curve, k, colour);
      mark.u += p.u / 3;
      mark.v += p.v / 3;
    }
  } else {
    mark = Normalised(curve, k, channel);
  }
  // The averaged output is raised, not each colour on its own. A display gamma of 0 means none.
  if (displayGamma != 0) mark.v = std::pow(std::max(mark.v, 0.0), 1 / displayGamma);
  *x = mark.u;
  *y = mark.v;
  return true;
}

// The offsets dx and dy count from the pressed curve, not from the previous call. Channel 0 moves
// the three colours, each within its own input range, so they may stop at different places.
void DragFilmCurvePoint(FilmCurve* curve, const FilmCurve* pressed, int point, int channel, bool single, double dx,
                        double dy, double displayGamma) {
  const int n = FilmCurvePointCount(pressed);
  if (!curve || !HasScale(pressed) || FilmCurvePointCount(curve) != n || point < 1 || point >= n - 1) return;
  const double g = displayGamma != 0 ? displayGamma : 1.0;
  for (int colour = 1; colour <= 3; ++colour) {
    if (channel != 0 && channel != colour) continue;
    const CurvePair p = Normalised(pressed, point, colour);
    const InputRange range = single ? SingleModeInputRange(Normalised(pressed, point - 1, colour).u, p.u,
                                                           Normalised(pressed, point + 1, colour).u)
                                    : WarpModeInputRange(p.u);
    const double X = std::min(std::max(p.u + dx, range.low), range.high);
    // dy is a distance in display space: with gamma 2 an output of 0.25 shows at 0.5, a shift of
    // 0.1 makes it 0.6, and 0.36 is stored.
    const double Y = Clamp01(std::pow(Clamp01(std::pow(std::max(p.v, 0.0), 1 / g) + dy), g));
    if (single)
      StoreNormalised(curve, point, colour, {X, Y});
    else
      WarpFilmCurve(curve, pressed, point, colour, X, Y);
  }
}

bool FilmProfileChanged(const FilmPointList* profile, const FilmPointList* start) {
  if (!profile || !start) return true;
  const uint32_t size = FilmPointListSize(profile);
  // The sizes are compared first, so the byte comparison cannot run past the shorter list.
  return size != FilmPointListSize(start) || std::memcmp(profile, start, size) != 0;
}

CurvesPageButtons CurvesPageButtonStates(bool editing, bool changed, int32_t profileId) {
  CurvesPageButtons b = {true, editing, editing, editing && changed, false, editing && changed};
  // Overwriting needs an edited, changed profile with an id in the user range.
  b.saveOver = b.saveAs && profileId >= kFirstUserFilmId;
  return b;
}

// The graph runs backwards: level 65535 is at position 0 and level 0 at 255. The gamma must not be
// 0.
int32_t LevelToGraphPosition(uint16_t level, double gamma) {
  return TruncRound((1 - std::pow(level / 65535.0, 1 / gamma)) * 255);
}

uint16_t GraphPositionToLevel(int32_t position, double gamma) {
  // Position 51 with gamma 2 gives 0.8 squared, 0.64 of full scale. With 256 positions, a level
  // sent through both conversions need not return unchanged.
  return static_cast<uint16_t>(TruncRound(std::pow(1 - Clamp01(position / 255.0), gamma) * 65535));
}

int32_t MoveHistogramMarker(int32_t pressPosition, int32_t offset, int32_t otherPosition) {
  const int32_t moved = pressPosition + offset;
  // The side is judged by where the marker was pressed, so it cannot cross the other one. Pressed
  // at 100 with the other at 150, an offset of 60 stops at 130.
  if (pressPosition < otherPosition) return std::min(std::max(moved, 0), otherPosition - kMarkerGap);
  return std::min(std::max(moved, otherPosition + kMarkerGap), 255);
}

bool EdgeColoursToMask(const uint16_t a[3], const uint16_t b[3], const uint16_t c[3], const uint16_t d[3],
                       uint16_t mask[8]) {
  uint16_t pairs[6];
  for (int k = 0; k < 3; ++k) {
    const double A = a[k] / 65535.0, B = b[k] / 65535.0, C = c[k] / 65535.0, D = d[k] / 65535.0;
    if (std::fabs(A - B) < kTinyRange || std::fabs(D - C) < kTinyRange) return false;
    // Solves for the line that runs from L at 0 to H at 1 and passes through A at C and B at D.
    // For A 0.6, B 0.3, C 0.25 and D 0.75, L is 0.75 and H is 0.15.
    const double L = (A * D - C * B) / (D - C);
    const double H = L - (A - B) / (D - C);
    if (H < 0 || L >= 1) return false;
    // The high end may pass full scale; the stored levels stop there.
    pairs[2 * k] = static_cast<uint16_t>(std::min(TruncRound(H * 65535), 65535));
    pairs[2 * k + 1] = static_cast<uint16_t>(std::min(std::max(TruncRound(L * 65535), 0), 65535));
  }
  // Copied once the three colours have succeeded, so a failure leaves the mask untouched; its
  // first two entries are kept in any case.
  std::memcpy(mask + 2, pairs, sizeof pairs);
  return true;
}

float ToleranceFromSliderFraction(double fraction) {
  const double f = Clamp01(fraction);
  // The square gives finer steps near 0: half the slider is 0.00025, the full slider 0.001.
  return static_cast<float>(f * f * 0.001);
}

// Negative tolerances count as 0; one above 0.001 yields a fraction above 1.
double SliderFractionFromTolerance(float tolerance) { return std::sqrt(std::max(tolerance, 0.0f) / 0.001); }

bool DetectNegativePair8(const uint8_t T[256], const uint32_t histogram[256], uint8_t* low, uint8_t* high) {
  int first = -1, last = -1;
  for (int bin = 0; bin < 256; ++bin) {
    if (!histogram[bin]) continue;
    if (first < 0) first = bin;
    last = bin;
  }
  // Bins run against the table, bin b belonging to T[255 - b], so the last occupied bin supplies
  // the low level: bins 40 to 200 give T[55] and T[215]. An empty histogram leaves both outputs
  // unset.
  if (first < 0) return false;
  *low = T[255 - last];
  *high = T[255 - first];
  return true;
}

void CarryHistogramThrough(const uint8_t T[256], const uint32_t histogram[256], uint32_t out[256]) {
  std::fill(out, out + 256, 0u);
  // Equal to the level of bin 255, the first one visited, so that bin is not spread.
  int previous = T[0];
  for (int bin = 255; bin >= 0; --bin) {
    const int level = T[255 - bin];
    const int from = std::min(previous, level), to = std::max(previous, level);
    const uint32_t span = static_cast<uint32_t>(to - from + 1);
    // Spreads a bin over the levels since the previous one, which fills the gaps where the table
    // is steep. Ten counts going from level 20 to 23 give 2 to each of four levels.
    const uint32_t share = histogram[bin] / span;
    for (int i = from; i <= to; ++i) out[i] += share;
    // The remainder of the division goes to the bin's own level, so the total count is preserved;
    // in that example level 23 ends with 4.
    out[level] += histogram[bin] - share * span;
    previous = level;
  }
}
