/*
 * Moves the inner gradation outputs by colour balance and converts balances to and from places on
 * a colour circle. Opening derives each base as output minus stored offset; shifts then write base
 * plus shift, so repeated slider moves do not add up, and closing stores output minus base as the
 * new offset. Opening must therefore come before shifting, reading back, resetting or closing,
 * which all rely on the bases in the frame. The frame is fetched anew on each call, and without
 * one nothing is changed. The circle functions use no frame.
 */
#include "tone/global_color.h"

#include <cmath>
#include <cstring>

#include "foundation/color_hsl.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

namespace {

// Block 0 gets a base and offsets like the others, although the balances shift only blocks 1 to 3.
constexpr int kBlocks = 4;
constexpr int kFirstPoint = 1, kLastPoint = 5;
constexpr int16_t kPointMax = 256;
// The two literals stand for a full and a quarter turn.
constexpr double kFullTurn = 6.2832;
constexpr double kQuarterTurn = 1.5708;
// Handed to RgbToHsl and then compared for equality, so it has to lie outside the real hues.
constexpr double kNoHue = 1234.0;

template <typename T>
T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

// The base values are u16 at unaligned places of the record.
uint16_t Base(const FrameRecord& frame, int k, int p) {
  uint16_t v = 0;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&frame) + GlobalColorBaseOffset(k, p), sizeof v);
  return v;
}

void SetBase(FrameRecord* frame, int k, int p, uint16_t v) {
  std::memcpy(reinterpret_cast<uint8_t*>(frame) + GlobalColorBaseOffset(k, p), &v, sizeof v);
}

// The offsets start at point 1 in element 0, while gradationY is indexed by the point itself.
int16_t& Offset(FrameRecord* frame, int k, int p) { return frame->globalColorOffset[k].values[p - 1]; }

// The hue of a point relative to the centre (0 red, clockwise on the screen).
// On the horizontal axis dx / dy is infinite, its arc tangent a quarter turn
// either way. Not for the centre itself.
double HueOfPoint(int dx, int dy) {
  const double ratio = dy == 0 ? std::copysign(HUGE_VAL, dx) : static_cast<double>(dx) / dy;
  const double h = (std::atan(ratio) - kQuarterTurn) * (-1.0 / kFullTurn);
  // The arc tangent repeats after half a turn, so points above the centre need 0.5 more: dx 0 with
  // dy 10 gives 0.25, with dy -10 it gives 0.75.
  return dy < 0 ? h + 0.5 : h;
}

double EllipseDistance(int dx, int dy, int width, int height) {
  int16_t rx = 0, ry = 0;
  ColorCircleRadii(width, height, &rx, &ry);
  // Any value above 1 counts as outside, and returning here avoids a division by zero.
  if (rx <= 0 || ry <= 0) return 2.0;   // a control too small to hold a circle
  return std::sqrt(static_cast<double>(dx) * dx / (static_cast<double>(rx) * rx) +
                   static_cast<double>(dy) * dy / (static_cast<double>(ry) * ry));
}

}  // namespace

uint8_t OpenGlobalColorState() {
  FrameRecord* frame = ToneCurrentFrame();
  if (!frame) return kGlobalColorAllRanges;
  for (int k = 0; k < kBlocks; ++k)
    for (int p = kFirstPoint; p <= kLastPoint; ++p) {
      // Output 140 with offset 12 gives base 128. If another tool has since lowered the output to
      // 5, the difference is -7 and the base becomes 0.
      const int16_t base = static_cast<int16_t>(frame->tone[k].gradationY[p] - Offset(frame, k, p));
      SetBase(frame, k, p, static_cast<uint16_t>(Clamp<int16_t>(base, 0, kPointMax)));
    }
  return frame->globalColorRanges ? frame->globalColorRanges : kGlobalColorAllRanges;
}

void CloseGlobalColorState(uint8_t ranges) {
  FrameRecord* frame = ToneCurrentFrame();
  if (!frame) return;
  // The offset is the shift that took effect after limiting: base 250 moved by 20 stops at 256 and
  // stores 6.
  for (int k = 0; k < kBlocks; ++k)
    for (int p = kFirstPoint; p <= kLastPoint; ++p)
      Offset(frame, k, p) = static_cast<int16_t>(frame->tone[k].gradationY[p] - Base(*frame, k, p));
  frame->globalColorRanges = ranges;
}

void ShiftGradationPoint(int16_t d, int16_t c, int16_t p) {
  FrameRecord* frame = ToneCurrentFrame();
  if (!frame) return;
  // Added as int, so the sum cannot wrap before it is limited.
  const int v = Base(*frame, c, p) + d;
  frame->tone[c].gradationY[p] = static_cast<uint16_t>(Clamp<int>(v, 0, kPointMax));
}

void ApplyBalanceToChannel(int16_t b, int16_t c, uint8_t ranges) {
  const int16_t v = BalanceToShift(b);
  // The outer points 5 and 1 move half as far as their neighbours. Division drops the fraction
  // towards zero, so -5 gives -2.
  const int16_t half = static_cast<int16_t>(v / 2);
  if (ranges & kGlobalColorHighlights) {
    ShiftGradationPoint(half, c, 5);
    ShiftGradationPoint(v, c, 4);
  }
  if (ranges & kGlobalColorMidtones) ShiftGradationPoint(v, c, 3);
  if (ranges & kGlobalColorShadows) {
    ShiftGradationPoint(v, c, 2);
    ShiftGradationPoint(half, c, 1);
  }
}

void ApplyAllBalances(const BalancePositions& positions, uint8_t ranges) {
  for (int16_t c = 1; c <= 3; ++c)
    ApplyBalanceToChannel(static_cast<int16_t>(positions.pos[c - 1] - kNeutralBalance), c, ranges);
}

void BalanceFromFrame(uint8_t ranges, BalancePositions* positions) {
  const FrameRecord* frame = ToneCurrentFrame();
  // Probes only points that take the full shift; 5 and 1 would give back half the balance.
  int probe = 0;
  if (ranges & kGlobalColorHighlights)
    probe = 4;
  else if (ranges & kGlobalColorMidtones)
    probe = 3;
  else if (ranges & kGlobalColorShadows)
    probe = 2;
  if (!frame || probe == 0) return;
  for (int c = 1; c <= 3; ++c) {
    // Fractions lost in the gear do not return: in gear 1 a balance of 15 shifts by 7, which reads
    // back as 14, position 64.
    const int16_t shift = static_cast<int16_t>(frame->tone[c].gradationY[probe] - Base(*frame, c, probe));
    positions->pos[c - 1] = Clamp<int16_t>(static_cast<int16_t>(ShiftToBalance(shift) + kNeutralBalance), 0,
                                           kMaxBalancePosition);
  }
}

void ResetGlobalColor() {
  FrameRecord* frame = ToneCurrentFrame();
  if (!frame) return;
  for (int k = 0; k < kBlocks; ++k)
    for (int p = kFirstPoint; p <= kLastPoint; ++p) {
      frame->tone[k].gradationY[p] = Base(*frame, k, p);
      Offset(frame, k, p) = 0;
    }
}

int16_t BalanceToShift(int16_t balance) {
  switch (gColorBalanceGear) {
    case 0: return balance;
    case 1: return static_cast<int16_t>(balance / 2);
    default: return static_cast<int16_t>(balance / 4);
  }
}

int16_t ShiftToBalance(int16_t shift) {
  switch (gColorBalanceGear) {
    case 0: return shift;
    case 1: return static_cast<int16_t>(2 * shift);
    default: return static_cast<int16_t>(4 * shift);
  }
}

// Each axis scales on its own, so a control of 316 x 128 gets radii 100 and 50, an ellipse.
void ColorCircleRadii(int width, int height, int16_t* rx, int16_t* ry) {
  *rx = static_cast<int16_t>(std::trunc(width * static_cast<double>(kColorCircleRadius) / kColorCircleWidth + 0.5));
  *ry = static_cast<int16_t>(std::trunc(height * static_cast<double>(kColorCircleRadius) / kColorCircleHeight + 0.5));
}

WinPoint BalanceToCircleMarker(const BalancePositions& positions, int width, int height) {
  double hue = 0, saturation = 0, lightness = 0;
  RgbToHsl(positions.pos[0] * 0.01, positions.pos[1] * 0.01, positions.pos[2] * 0.01, &hue, &saturation, &lightness,
           kNoHue);
  WinPoint centre{width / 2, height / 2};
  // Three equal positions are a grey without hue, so the marker sits in the centre whatever their
  // level.
  if (hue == kNoHue) return centre;
  int16_t rx = 0, ry = 0;
  ColorCircleRadii(width, height, &rx, &ry);
  const double a = hue * kFullTurn;
  // Screen y grows downwards, so adding the sine turns the hue clockwise, matching HueOfPoint.
  centre.y += static_cast<int32_t>(std::trunc(ry * saturation * std::sin(a) + 0.5));
  centre.x += static_cast<int32_t>(std::trunc(rx * saturation * std::cos(a) + 0.5));
  return centre;
}

BalancePositions CirclePointToBalance(int dx, int dy, int width, int height) {
  const double h = dx == 0 && dy == 0 ? 0.0 : HueOfPoint(dx, dy);
  const double s = Clamp(EllipseDistance(dx, dy, width, height), 0.0, 1.0);
  double r = 0, g = 0, b = 0;
  // Lightness 0.5 makes zero saturation the neutral 50, 50, 50 and lets full saturation reach 0
  // and 100.
  HslToRgb(h, s, 0.5, &r, &g, &b);
  return BalancePositions{{static_cast<int16_t>(std::trunc(100 * r)), static_cast<int16_t>(std::trunc(100 * g)),
                           static_cast<int16_t>(std::trunc(100 * b))}};
}

BalancePositions CircleSectorSteps(int dx, int dy) {
  // The centre has no hue and counts as red.
  if (dx == 0 && dy == 0) return {{+1, -1, -1}};
  // Each sector is a sixth of a turn centred on its hue. Red straddles 0, below 0.0833 and from
  // 0.9167 on, so it is what the tests leave over.
  const double h = HueOfPoint(dx, dy);
  if (h >= 0.0833 && h < 0.25) return {{+1, +1, -1}};    // yellow
  if (h >= 0.25 && h < 0.4167) return {{-1, +1, -1}};    // green
  if (h >= 0.4167 && h < 0.5833) return {{-1, +1, +1}};  // cyan
  if (h >= 0.5833 && h < 0.75) return {{-1, -1, +1}};    // blue
  if (h >= 0.75 && h < 0.9167) return {{+1, -1, +1}};    // magenta
  return {{+1, -1, -1}};                                 // red
}

bool IsPointOnColorCircle(int dx, int dy, int width, int height) {
  return EllipseDistance(dx, dy, width, height) <= 1.0;
}
