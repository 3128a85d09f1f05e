// The global colour correction's model: the stored offsets and base, the
// shifts per range and gear, and the colour circle both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "tone/global_color.h"
#include "tone/tests/tone_fixture.h"

namespace {

// A fresh RGB frame with distinct points, at the gear the case asks for.
struct GlobalColorFixture : ToneFixture {
  explicit GlobalColorFixture(uint16_t gear = 0) {
    gColorBalanceGear = gear;
    for (int k = 0; k < 4; ++k)
      for (int p = 1; p <= 5; ++p) frame.tone[k].gradationY[p] = static_cast<uint16_t>(40 * p + k);
  }
  ~GlobalColorFixture() { gColorBalanceGear = 1; }
  uint16_t Base(int k, int p) const {
    uint16_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&frame) + 1880 + 14 * k + 2 * (p - 1), sizeof v);
    return v;
  }
  int16_t StoredOffset(int k, int p) const {
    int16_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&frame) + 1824 + 14 * k + 2 * (p - 1), sizeof v);
    return v;
  }
  std::vector<int> RedShifts() const {
    std::vector<int> shifts;
    for (int p = 1; p <= 5; ++p) shifts.push_back(frame.tone[1].gradationY[p] - Base(1, p));
    return shifts;
  }
};

BalancePositions Positions(int r, int g, int b) {
  return BalancePositions{{static_cast<int16_t>(r), static_cast<int16_t>(g), static_cast<int16_t>(b)}};
}

std::vector<int> AsVector(const BalancePositions& p) { return {p.pos[0], p.pos[1], p.pos[2]}; }

TEST(GlobalColor, OpeningAndClosingTouchOnlyTheToolsBytes) {
  GlobalColorFixture f;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&f.frame);
  // Every byte from the offsets to the cast removal gets a pattern; the points carry old offsets.
  for (size_t i = 1824; i <= 1935; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i % 7);
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) f.frame.globalColorOffset[k].values[p - 1] = static_cast<int16_t>(p - 3);
  f.frame.globalColorRanges = 0;
  const FrameRecord before = f.frame;
  EXPECT_EQ(OpenGlobalColorState(), 7);   // a stored 0 reads as all ranges
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(f.Base(k, p), 40 * p + k - (p - 3)) << k << p;
  ApplyBalanceToChannel(10, 2, kGlobalColorAllRanges);
  CloseGlobalColorState(2);
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) {
      const int moved = k == 2 ? (p == 1 || p == 5 ? 5 : 10) : p - 3;
      EXPECT_EQ(f.StoredOffset(k, p), moved) << k << p;
    }
  EXPECT_EQ(bytes[1934], 2);
  // The 4-byte tails after each group of five are not the tool's (1935 is the cast removal).
  for (int k = 0; k < 4; ++k)
    for (size_t i = 0; i < 4; ++i) {
      const size_t offsetTail = 1824 + 14 * k + 10 + i, baseTail = 1880 + 14 * k + 10 + i;
      EXPECT_EQ(bytes[offsetTail], reinterpret_cast<const uint8_t*>(&before)[offsetTail]) << offsetTail;
      if (baseTail != 1934) {
        EXPECT_EQ(bytes[baseTail], reinterpret_cast<const uint8_t*>(&before)[baseTail]) << baseTail;
      }
    }
  // Nothing outside the tool's fields and the one channel's points changed.
  FrameRecord expected = before;
  std::memcpy(&expected.globalColorOffset, &f.frame.globalColorOffset, sizeof expected.globalColorOffset);
  std::memcpy(expected.globalColorBase, f.frame.globalColorBase, sizeof expected.globalColorBase);
  expected.globalColorRanges = 2;
  expected.tone[2] = f.frame.tone[2];
  EXPECT_EQ(std::memcmp(&expected, &f.frame, sizeof expected), 0);
}

TEST(GlobalColor, BalanceMovesThePointsByRangeAndGear) {
  const struct {
    uint16_t gear;
    int16_t balance;
    uint8_t ranges;
    std::vector<int> shifts;   // red points 1..5
  } cases[] = {
      {0, 10, kGlobalColorAllRanges, {5, 10, 10, 10, 5}},
      {1, 10, kGlobalColorAllRanges, {2, 5, 5, 5, 2}},
      {2, 10, kGlobalColorAllRanges, {1, 2, 2, 2, 1}},
      {0, -5, kGlobalColorAllRanges, {-2, -5, -5, -5, -2}},
      {1, -50, kGlobalColorAllRanges, {-12, -25, -25, -25, -12}},
      {0, 8, kGlobalColorHighlights, {0, 0, 0, 8, 4}},
      {0, 8, kGlobalColorMidtones, {0, 0, 8, 0, 0}},
      {0, 8, kGlobalColorShadows, {4, 8, 0, 0, 0}},
      {0, 8, 0, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    GlobalColorFixture f(c.gear);
    const FrameRecord opened = f.frame;
    OpenGlobalColorState();
    ApplyBalanceToChannel(c.balance, 1, c.ranges);
    EXPECT_EQ(f.RedShifts(), c.shifts) << "gear " << c.gear << " balance " << c.balance << " ranges " << +c.ranges;
    // The master, the other channels and points 0 and 6 stay.
    for (int k : {0, 2, 3}) EXPECT_EQ(std::memcmp(&f.frame.tone[k], &opened.tone[k], sizeof opened.tone[k]), 0);
    EXPECT_EQ(f.frame.tone[1].gradationY[0], opened.tone[1].gradationY[0]);
    EXPECT_EQ(f.frame.tone[1].gradationY[6], opened.tone[1].gradationY[6]);
    EXPECT_EQ(ShiftToBalance(BalanceToShift(20)), 20);
  }
}

TEST(GlobalColor, ShiftsStopAtTheScaleAndReopeningFindsWhatWasKept) {
  GlobalColorFixture f(0);
  f.frame.tone[1].gradationY[3] = 250;
  f.frame.tone[2].gradationY[3] = 5;
  // A base reaches full scale (256) and stops there.
  f.frame.tone[3].gradationY[4] = 256;
  f.frame.tone[3].gradationY[5] = 250;
  f.frame.globalColorOffset[3].values[4] = -10;
  OpenGlobalColorState();
  EXPECT_EQ(f.Base(3, 4), 256);
  EXPECT_EQ(f.Base(3, 5), 256);
  ApplyAllBalances(Positions(70, 30, 50), kGlobalColorMidtones);
  EXPECT_EQ(f.frame.tone[1].gradationY[3], 256);
  EXPECT_EQ(f.frame.tone[2].gradationY[3], 0);
  CloseGlobalColorState(kGlobalColorMidtones);
  EXPECT_EQ(f.frame.globalColorOffset[1].values[2], 6);
  EXPECT_EQ(f.frame.globalColorOffset[2].values[2], -5);
  EXPECT_EQ(OpenGlobalColorState(), kGlobalColorMidtones);
  BalancePositions shown = Positions(50, 50, 50);
  BalanceFromFrame(kGlobalColorMidtones, &shown);
  EXPECT_EQ(AsVector(shown), (std::vector<int>{56, 45, 50}));
}

TEST(GlobalColor, AnotherToolsChangeMovesTheBaseAndKeepsTheBalance) {
  GlobalColorFixture f(1);
  OpenGlobalColorState();
  ApplyAllBalances(Positions(70, 50, 50), kGlobalColorAllRanges);
  CloseGlobalColorState(kGlobalColorAllRanges);
  const uint16_t base = f.Base(1, 3);
  EXPECT_EQ(f.frame.globalColorOffset[1].values[2], 10);
  f.frame.tone[1].gradationY[3] += 8;   // another tool raises red point 3
  OpenGlobalColorState();
  EXPECT_EQ(f.Base(1, 3), base + 8);
  for (uint8_t ranges : {kGlobalColorAllRanges, kGlobalColorMidtones}) {
    BalancePositions shown = Positions(50, 50, 50);
    BalanceFromFrame(ranges, &shown);
    EXPECT_EQ(AsVector(shown), (std::vector<int>{70, 50, 50})) << +ranges;
  }
}

TEST(GlobalColor, BalanceIsReadAtTheFirstSelectedRangesPoint) {
  GlobalColorFixture f(0);
  OpenGlobalColorState();
  // Red differs from its base by 4 at point 4, 3 at point 3 and 2 at point 2.
  for (int p = 2; p <= 4; ++p) f.frame.tone[1].gradationY[p] = static_cast<uint16_t>(f.Base(1, p) + p);
  const struct {
    uint8_t ranges;
    int red;
  } cases[] = {{kGlobalColorAllRanges, 54}, {kGlobalColorHighlights | kGlobalColorShadows, 54},
               {kGlobalColorMidtones, 53}, {kGlobalColorMidtones | kGlobalColorShadows, 53},
               {kGlobalColorShadows, 52}, {0, 11}};
  for (const auto& c : cases) {
    BalancePositions shown = Positions(11, 22, 33);
    BalanceFromFrame(c.ranges, &shown);
    EXPECT_EQ(AsVector(shown), (std::vector<int>{c.red, c.ranges ? 50 : 22, c.ranges ? 50 : 33})) << +c.ranges;
  }
  // Applying what was read gives every selected range the probe's shift.
  BalancePositions shown = Positions(50, 50, 50);
  BalanceFromFrame(kGlobalColorMidtones, &shown);
  ApplyAllBalances(shown, kGlobalColorAllRanges);
  EXPECT_EQ(f.RedShifts(), (std::vector<int>{1, 3, 3, 3, 1}));
}

TEST(GlobalColor, ResetPutsThePointsBackAndClearsTheOffsets) {
  GlobalColorFixture f(0);
  f.frame.globalColorOffset[3].values[0] = 7;
  const FrameRecord opened = f.frame;
  OpenGlobalColorState();
  ApplyAllBalances(Positions(0, 100, 20), kGlobalColorAllRanges);
  ResetGlobalColor();
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) {
      EXPECT_EQ(f.frame.tone[k].gradationY[p], f.Base(k, p));
      EXPECT_EQ(f.frame.globalColorOffset[k].values[p - 1], 0);
    }
  EXPECT_EQ(f.frame.tone[3].gradationY[1], opened.tone[3].gradationY[1] - 7);
  // Balance 0 everywhere leaves a frame without an earlier correction as it was.
  GlobalColorFixture fresh(1);
  const FrameRecord before = fresh.frame;
  OpenGlobalColorState();
  ApplyAllBalances(Positions(50, 50, 50), kGlobalColorAllRanges);
  CloseGlobalColorState(before.globalColorRanges);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(std::memcmp(&fresh.frame.tone[k], &before.tone[k], sizeof before.tone[k]), 0);
  EXPECT_EQ(std::memcmp(&fresh.frame.globalColorOffset, &before.globalColorOffset, sizeof before.globalColorOffset), 0);
}

TEST(GlobalColorCircle, RadiiMarkerAndPointsFollowThePicturesGeometry) {
  int16_t rx = 0, ry = 0;
  ColorCircleRadii(158, 128, &rx, &ry);
  EXPECT_EQ(rx, 50);
  EXPECT_EQ(ry, 50);
  ColorCircleRadii(101, 77, &rx, &ry);   // 31.96 and 30.08
  EXPECT_EQ(rx, 32);
  EXPECT_EQ(ry, 30);
  const struct {
    BalancePositions positions;
    int x, y;
  } markers[] = {
      {Positions(70, 70, 70), 50, 38},   // no hue: the centre
      {Positions(100, 0, 0), 82, 38},    // red: the rim at the right
      {Positions(0, 100, 100), 19, 38},  // cyan: -31.5 truncates toward the centre
      {Positions(75, 50, 50), 61, 38},   // a third saturated: 32 x 1/3 + 0.5 truncates to 11
      {Positions(100, 100, 0), 66, 64},  // yellow, lower right: 30 x 0.866 + 0.5 truncates to 26
  };
  for (const auto& m : markers) {
    const WinPoint at = BalanceToCircleMarker(m.positions, 101, 77);
    EXPECT_EQ(at.x, m.x) << AsVector(m.positions)[0];
    EXPECT_EQ(at.y, m.y) << AsVector(m.positions)[0];
  }
  const struct {
    int dx, dy;
    std::vector<int> positions;
  } points[] = {
      {0, 0, {50, 50, 50}},
      {32, 0, {100, 0, 0}},    // the rim at red
      {90, 0, {100, 0, 0}},    // outside on the same ray
      {-32, 0, {0, 100, 99}},  // the quarter-turn literal leaves cyan a hair short of 0.5
      {0, 30, {50, 100, 0}},   // straight down: a quarter turn, between yellow and green
      {16, 0, {75, 25, 25}},   // half way out
  };
  for (const auto& p : points)
    EXPECT_EQ(AsVector(CirclePointToBalance(p.dx, p.dy, 101, 77)), p.positions) << p.dx << "," << p.dy;
}

TEST(GlobalColorCircle, PointsOutsideGiveTheRimOfTheirRay) {
  for (const auto& ray : {std::pair<int, int>{3, 2}, {-5, 1}, {-2, -7}, {6, -1}, {1, 9}}) {
    const int scale = 40;   // far outside a 101 x 77 control's circle
    const int dx = ray.first * scale, dy = ray.second * scale;
    EXPECT_FALSE(IsPointOnColorCircle(dx, dy, 101, 77));
    EXPECT_EQ(AsVector(CirclePointToBalance(dx, dy, 101, 77)), AsVector(CirclePointToBalance(2 * dx, 2 * dy, 101, 77)))
        << ray.first << "," << ray.second;
  }
  EXPECT_TRUE(IsPointOnColorCircle(32, 0, 101, 77));
  EXPECT_TRUE(IsPointOnColorCircle(0, -30, 101, 77));
  EXPECT_FALSE(IsPointOnColorCircle(33, 0, 101, 77));
  EXPECT_FALSE(IsPointOnColorCircle(23, 22, 101, 77));
}

TEST(GlobalColorCircle, SectorStepsByHue) {
  // Angles clockwise on the screen from the right; sector centres every 60
  // degrees, boundaries 30 degrees further, each probed one degree either side.
  const std::vector<int> red{+1, -1, -1}, yellow{+1, +1, -1}, green{-1, +1, -1}, cyan{-1, +1, +1},
      blue{-1, -1, +1}, magenta{+1, -1, +1};
  const std::vector<int> sectors[] = {red, yellow, green, cyan, blue, magenta};
  auto stepsAt = [](double degrees) {
    const double a = degrees * std::acos(-1.0) / 180;
    return AsVector(CircleSectorSteps(static_cast<int>(std::lround(1000 * std::cos(a))),
                                      static_cast<int>(std::lround(1000 * std::sin(a)))));
  };
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(stepsAt(60.0 * s), sectors[s]) << "centre of sector " << s;
    EXPECT_EQ(stepsAt(60.0 * s + 29), sectors[s]) << "before boundary " << s;
    EXPECT_EQ(stepsAt(60.0 * s + 31), sectors[(s + 1) % 6]) << "after boundary " << s;
  }
  EXPECT_EQ(AsVector(CircleSectorSteps(0, 0)), red);   // the centre counts as red
  EXPECT_EQ(AsVector(CircleSectorSteps(-20, 20)), green);   // the lower-left corner
}

}  // namespace
