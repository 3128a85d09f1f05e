/*
 * Translates between the tone values of a frame and the numbers in a 16 by 4 grid of edits.
 * ExpertCellOfControl turns a control id into a cell, ExpertShownValue computes the number for a
 * cell, and ApplyExpertValue limits a typed number and stores it, reversing the display
 * conversion. RGB display uses levels directly; the other display counts percent downwards, so a
 * high level is a low percentage. The three contrast rows are the same in both. Nothing is kept
 * between calls; the frame holds the state.
 */
#include "tone/expert_values.h"

#include <cmath>

#include "foundation/curves/inverse_lookup.h"
#include "tone/curve_tables.h"
#include "tone/gradation_points.h"

namespace {

// Edit ids by row, columns 0-3.
constexpr int kEdits[kExpertRows][kExpertColumns] = {
    {1056, 1049, 1042, 1035}, {1057, 1050, 1043, 1036}, {1058, 1051, 1044, 1037}, {1059, 1052, 1045, 1038},
    {1060, 1053, 1046, 1039}, {1061, 1054, 1047, 1040}, {1062, 1055, 1048, 1041}, {1069, 1067, 1065, 1063},
    {1070, 1068, 1066, 1064}, {1080, 1078, 1076, 1071}, {1081, 1079, 1077, 1072}, {1091, 1088, 1085, 1082},
    {1092, 1089, 1086, 1083}, {1093, 1090, 1087, 1084}, {1102, 1103, 1104, 1105}, {1106, 1107, 1108, 1109},
};
constexpr int kLabels[kExpertRows] = {1515, 1516, 1517, 1518, 1519, 1520, 1521, 1522,
                                      1523, 1528, 1524, 1525, 1526, 1527, 1454, 1455};
constexpr uint32_t kRgbHeaders[kExpertColumns] = {3000, 3001, 3002, 3016};
constexpr uint32_t kCmyHeaders[kExpertColumns] = {3003, 3004, 3005, 3016};

// Continues after the seven gradation rows, so the values must match the row order of kEdits and
// kLabels: kUpperRow is 13, followed by the source row 14 and the target row 15.
enum Row { kOutputLowRow = 7, kOutputHighRow, kInputLowRow, kInputHighRow, kLowerRow, kMidRow, kUpperRow };
constexpr int32_t kOutputGap = 10, kInputGap = 20;

ToneBlock& BlockOf(FrameRecord* frame, int column) { return frame->tone[ExpertBlockOfColumn(column)]; }
const ToneBlock& BlockOf(const FrameRecord& frame, int column) { return frame.tone[ExpertBlockOfColumn(column)]; }

// Percent of a 0..256 level without the inversion, truncated toward zero.
int32_t LevelPercent(int32_t level) { return level * 100 / 256; }

int16_t Truncated(double v) { return static_cast<int16_t>(std::trunc(v)); }

// Limits v to lo..hi, the upper limit first (a range that collapsed ends at hi's side).
double Limit(double v, double lo, double hi, bool* changed) {
  const double limited = v > hi ? hi : v < lo ? lo : v;
  *changed = *changed || limited != v;
  return limited;
}

// The lower end of a range (outputLow, inputLow) up to high - gap.
int16_t StoreLowEnd(double v, int32_t high, int32_t gap, bool rgb, bool* changed) {
  if (rgb) return Truncated(Limit(v, 0, high - gap, changed));
  // In percent, with high 200 and gap 10, the limit is LevelPercent(190) = 74. Typing 30 gives 70
  // and stores 179; typing 10 gives 90, is cut to 74, stores 189 and reports a change.
  const double w = Limit(100 - v, 0, LevelPercent(high - gap), changed);
  return Truncated(w * 2.56);
}

// The upper end (outputHigh, inputHigh) from low + gap up to 256.
int16_t StoreHighEnd(double v, int32_t low, int32_t gap, bool rgb, bool* changed) {
  if (rgb) return Truncated(Limit(v, low + gap, 256, changed));
  const double w = Limit(100 - v, LevelPercent(low + gap), 100, changed);
  return Truncated(w * 2.56);
}

// A mid-pipette level 0..255 from a typed value.
int32_t PipetteLevel(double v, bool rgb, bool* changed) {
  if (rgb) return static_cast<int32_t>(std::trunc(Limit(v, 0, 255, changed)));
  const double w = Limit(100 - v, 0, 100, changed);
  // Typing 50 percent gives 127.5, stored as 127, which ExpertPercent8 shows as 50 again.
  return static_cast<int32_t>(std::trunc(w * 2.55)) & 255;
}

// The column's channel curve without fixed points.
void ColumnCurve(const FrameRecord& frame, int column, uint8_t* table) {
  FrameRecord copy = frame;
  BuildChannelCurveTable(table, &copy, static_cast<int16_t>(ExpertBlockOfColumn(column)));
}

}  // namespace

int ExpertControlId(int row, int column) {
  if (row < 0 || row >= kExpertRows || column < 0 || column >= kExpertColumns) return 0;
  return kEdits[row][column];
}

bool ExpertCellOfControl(int id, int* row, int* column) {
  for (int r = 0; r < kExpertRows; ++r)
    for (int c = 0; c < kExpertColumns; ++c)
      if (kEdits[r][c] == id) {
        *row = r;
        *column = c;
        return true;
      }
  return false;
}

int ExpertRowOfControl(int id) {
  int row = -1, column = 0;
  return ExpertCellOfControl(id, &row, &column) && row < kExpertSourceRow ? row : -1;
}

bool IsExpertValueEdit(int id) {
  // These ranges cover exactly the ids in kEdits and must change with it. The gaps are 1073 to
  // 1075 and 1094 to 1101, the latter starting with the four header ids.
  return (id >= 1035 && id <= 1072) || (id >= 1076 && id <= 1093) || (id >= 1102 && id <= 1109);
}

int ExpertRowLabelId(int row) { return row >= 0 && row < kExpertRows ? kLabels[row] : 0; }
int ExpertHeaderId(int column) { return 1094 + column; }

uint32_t ExpertHeaderString(int column, bool rgbDisplay) {
  return (rgbDisplay ? kRgbHeaders : kCmyHeaders)[column];
}

int ExpertBlockOfColumn(int column) { return (column + 1) % 4; }
// Percent runs against the level, so the percent display lists the points in reverse: row 0 shows
// point 6.
int ExpertGradationPoint(int row, bool rgbDisplay) { return rgbDisplay ? row : 6 - row; }

int32_t ExpertPercent(int32_t level) { return (256 - level) * 100 / 256; }
int32_t ExpertPercent8(int32_t level) {
  return static_cast<int32_t>(std::trunc((255 - level) * 100 / 255.0 + 0.5));
}

int32_t ExpertShownValue(const FrameRecord& frame, int row, int column, bool rgbDisplay) {
  const ToneBlock& b = BlockOf(frame, column);
  if (row < kExpertGradationRows) {
    const int16_t i = static_cast<int16_t>(ExpertGradationPoint(row, rgbDisplay));
    int16_t x = 0;
    // Shows the evaluated point rather than the stored gradationY, which ApplyExpertValue recovers
    // through InvertGradationPoint. The x result is not needed.
    const int32_t y = EvaluateGradationPoint(i, static_cast<int16_t>(b.gradationY[i]), b.gradationX[i], b, &x);
    return rgbDisplay ? y : ExpertPercent(y);
  }
  switch (row) {
    case kOutputLowRow: return rgbDisplay ? b.outputLow : ExpertPercent(b.outputLow);
    case kOutputHighRow: return rgbDisplay ? b.outputHigh : ExpertPercent(b.outputHigh);
    case kInputLowRow: return rgbDisplay ? b.inputLow : ExpertPercent(b.inputLow);
    case kInputHighRow: return rgbDisplay ? b.inputHigh : ExpertPercent(b.inputHigh);
    case kLowerRow: return b.lowerContrast;
    case kMidRow: return b.midtoneShift;
    case kUpperRow: return b.upperContrast;
    case kExpertSourceRow: {
      const int32_t source = b.fixedPointValues[0].source;
      return rgbDisplay ? source : ExpertPercent8(source);
    }
    default: {
      uint8_t table[kCurveTableBytes] = {};
      ColumnCurve(frame, column, table);
      const int32_t target = b.fixedPointValues[0].target;
      // The target is stored as an input to the channel curve but shown as the curve's output
      // there. The index is kept in 0..255 whatever the record holds.
      const int32_t level = table[target < 0 ? 0 : target > 255 ? 255 : target];
      return rgbDisplay ? level : ExpertPercent8(level);
    }
  }
}

bool ApplyExpertValue(FrameRecord* frame, int row, int column, bool rgbDisplay, double typed, bool notNumber) {
  ToneBlock& b = BlockOf(frame, column);
  bool changed = false;
  double v = typed;
  if (row < kExpertGradationRows) {
    v = Limit(v, 0, rgbDisplay ? 256 : 100, &changed);
    // Typing 25 percent gives 75 x 256 / 100 = 192. The inner cast drops the fraction first, so
    // 25.5 counts as 74 and gives 189.
    const int16_t level = rgbDisplay ? Truncated(v) : static_cast<int16_t>(static_cast<int32_t>(100 - v) * 256 / 100);
    const int16_t i = static_cast<int16_t>(ExpertGradationPoint(row, rgbDisplay));
    int16_t x = 0;
    b.gradationY[i] = static_cast<uint16_t>(InvertGradationPoint(i, level, b.gradationX[i], b, &x));
  } else {
    switch (row) {
      // Each end is limited by the other end's stored value, so the order of entry matters: with
      // an output range of 0..100 in RGB display, a low of 120 becomes 90 unless the high end is
      // raised first.
      case kOutputLowRow: b.outputLow = StoreLowEnd(v, b.outputHigh, kOutputGap, rgbDisplay, &changed); break;
      case kOutputHighRow: b.outputHigh = StoreHighEnd(v, b.outputLow, kOutputGap, rgbDisplay, &changed); break;
      case kInputLowRow: b.inputLow = StoreLowEnd(v, b.inputHigh, kInputGap, rgbDisplay, &changed); break;
      case kInputHighRow: b.inputHigh = StoreHighEnd(v, b.inputLow, kInputGap, rgbDisplay, &changed); break;
      case kLowerRow: b.lowerContrast = Truncated(Limit(v, -50, 50, &changed)); break;
      case kMidRow: b.midtoneShift = Truncated(Limit(v, -20, 20, &changed)); break;
      case kUpperRow: b.upperContrast = Truncated(Limit(v, -50, 50, &changed)); break;
      case kExpertSourceRow:
        b.fixedPointValues[0].source = static_cast<int16_t>(PipetteLevel(v, rgbDisplay, &changed));
        break;
      default: {
        const int32_t level = PipetteLevel(v, rgbDisplay, &changed);
        uint8_t table[kCurveTableBytes] = {};
        ColumnCurve(*frame, column, table);
        // Looks up the input at which the curve reaches the typed level, so that ExpertShownValue
        // gets about that level back. The curve is built without the channel's fixed points, as it
        // is for display; adding 0.5 before truncating rounds.
        b.fixedPointValues[0].target =
            static_cast<int16_t>(std::trunc(InverseLookup8(table, static_cast<uint8_t>(level), 255) + 0.5));
        break;
      }
    }
  }
  // A text that is no number still runs through the store with the shown value and reports true,
  // so that the field gets corrected.
  return changed || notNumber;
}
