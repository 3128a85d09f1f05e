// The IT8 measurement and calibration maths on a generated target: 22 x 15
// cells, colour rows A-L, a gap, the grey row in units 13-15, scanned with a
// known per-channel distortion; both passes, their tolerances, the matrix,
// the cube, and the grey-balance points the tone engine reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "color/calibration_tables.h"
#include "color/color_cubes.h"
#include "color/color_matrix.h"
#include "color/grey_row_curve.h"
#include "color/it8_measurement.h"
#include "color/lab_rows.h"
#include "color/tests/it8_target.h"
#include "foundation/color_hsl.h"
#include "foundation/global_dib.h"
#include "foundation/orientation_maps.h"
#include "state/data_source_state.h"

namespace {

class It8Measurement : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    UseTargetColourBasis();
    SetDefault(gDefaults, kDefaultLimitGammaSlope, uint8_t{0});
    std::memset(&gCalibrationSet, 0, sizeof gCalibrationSet);
    ResetGreyRowTable(0, 87);
    ResetCalibrationTables(&gCalibrationTables);
    target_ = SyntheticTarget();
    ref_ = ReferenceOf(target_);
  }
  static std::vector<uint8_t> SetBytes() {
    const ColorMatrixLutSet& s = gCalibrationSet;
    std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(s.matrix),
                               reinterpret_cast<const uint8_t*>(s.matrix) + sizeof s.matrix);
    for (const void* part : {static_cast<const void*>(s.greyRow), static_cast<const void*>(s.patchValues)}) {
      const auto* first = static_cast<const uint8_t*>(part);
      bytes.insert(bytes.end(), first, first + (part == s.greyRow ? sizeof s.greyRow : sizeof s.patchValues));
    }
    return bytes;
  }
  Target target_;
  It8ReferenceData ref_;
};

TEST_F(It8Measurement, GeometryAndImageFailuresLeaveTheSetAsItWas) {
  struct Case {
    const char* name;
    PixelRect frame;
    bool image;
    bool measured;  // the tables hold the pass's measurements
  };
  const Case cases[] = {
      {"frame narrower than 22 x 15 pixels", {10, 7, 31, 157}, true, false},
      {"one pixel per cell is still too small", {10, 7, 32, 22}, true, false},
      {"no preview image", kFrame, false, false},
      {"patches beyond the image", {100, 7, 320, 157}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 1584; ++i) gCalibrationSet.patchValues[i] = static_cast<int16_t>(i);
    const std::vector<uint8_t> before = SetBytes();
    Scan scan;
    ScanTarget(&scan, target_, Undistorted, {0, 0, 0}, c.frame);
    if (!c.image) scan.view.preview = nullptr;
    gCalibrationTables.greyPassMeasured[0][0][0] = -1;
    EXPECT_FALSE(MeasureIt8Target(0, &ref_, scan.view));
    EXPECT_FALSE(MeasureIt8Target(1, &ref_, scan.view));
    EXPECT_EQ(SetBytes(), before);
    EXPECT_EQ(gCalibrationTables.greyPassMeasured[0][0][0] != -1, c.measured);
  }
}

TEST_F(It8Measurement, GreyPatchesAtTheirReferenceGiveTheIdentityGreyRow) {
  Scan scan;
  ScanTarget(&scan, target_, Undistorted);
  ASSERT_TRUE(MeasureIt8Target(0, &ref_, scan.view));
  for (int j = 0; j < 22; ++j) {
    SCOPED_TRACE(j);
    const int grey = target_.rgb[12][j][0];
    // The reference greys convert exactly: the target level is the grey itself.
    EXPECT_EQ(gCalibrationSet.greyRow[4 * j + 3], grey);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(gCalibrationSet.greyRow[4 * j + k], grey, 1);
      EXPECT_DOUBLE_EQ(gCalibrationTables.greyPassMeasured[12][j][k], grey / 255.0);
    }
  }
  EXPECT_DOUBLE_EQ(gCalibrationTables.greyPassMeasured[3][5][1], target_.rgb[3][5][1] / 255.0);
}

// Light patches measure above mid-grey: their mean x 256 does not fit 16 bits.
TEST_F(It8Measurement, GreyPassFindsTheLevelsThatReproduceTheReferenceGreys) {
  Scan scan;
  ScanTarget(&scan, target_, Distort);
  ASSERT_TRUE(MeasureIt8Target(0, &ref_, scan.view));
  for (int j = 0; j < 19; ++j) {
    SCOPED_TRACE(j);
    const uint8_t grey = target_.rgb[12][j][0];
    EXPECT_NEAR(gCalibrationSet.greyRow[4 * j + 3], grey, 1);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(gCalibrationSet.greyRow[4 * j + k], Distort(k, grey), 2);
  }
}

// Each grey patch scanned as a 1:1 mix of its level g and g + 1 measures g + 0.5, half-way: its
// channels round to the upper level, as to nearest, wherever the reference grey lands exactly on level
// g of the wide tables (64 steps a level) in all three channels; a reference a hair off it tips either way.
TEST_F(It8Measurement, AGreyHalfWayBetweenTwoLevelsTakesTheUpperOne) {
  Scan scan;
  ScanTarget(&scan, target_, Undistorted);
  uint8_t* bits = GlobalDibBits(scan.image);
  for (int32_t y = kFrame.top + 120; y < kFrame.bottom; ++y) {
    for (int32_t x = kFrame.left + 1; x < kFrame.right; x += 2) {
      uint8_t* pixel = bits + y * GlobalDibStride(scan.image) + 3 * x;
      if (pixel[0] < 255) std::memset(pixel, pixel[0] + 1, 3);
    }
  }
  ASSERT_TRUE(MeasureIt8Target(0, &ref_, scan.view));
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  int onTheirLevel = 0;
  for (int j = 0; j < 22; ++j) {
    SCOPED_TRACE(j);
    const int grey = target_.rgb[12][j][0];
    EXPECT_DOUBLE_EQ(gCalibrationTables.greyPassMeasured[12][j][0], (grey + 0.5) / 255);
    EXPECT_EQ(gCalibrationSet.greyRow[4 * j + 3], grey);
    double rgb[3];
    ReferencePatchRgb(ref_.grey[j], rgb);
    bool onItsLevel = true;
    for (double part : rgb) onItsLevel = onItsLevel && static_cast<int32_t>(part * (255 * 64)) == 64 * grey;
    onTheirLevel += onItsLevel;
    for (int k = 0; k < 3; ++k) {
      if (onItsLevel)
        EXPECT_EQ(gCalibrationSet.greyRow[4 * j + k], grey + 1) << "channel " << k;
      else
        EXPECT_NEAR(gCalibrationSet.greyRow[4 * j + k], grey + 0.5, 0.5) << "channel " << k;
    }
  }
  FreeLabTables();
  EXPECT_GE(onTheirLevel, 4);  // eight of the generated greys convert exactly
}

// The patches of a 10 x 10 cell leave out one pixel at each edge (a tenth of
// the cell): a ring painted black just inside that margin is measured, the
// 6 x 6 centre within it too, so each colour patch reads 36 / 64 of its colour,
// in every orientation of the preview.
TEST_F(It8Measurement, PatchesLeaveOutATenthOfTheCellAtEachEdge) {
  const Orientation orientations[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  for (const Orientation& o : orientations) {
    SCOPED_TRACE(testing::Message() << int(o.flipX) << int(o.flipY) << int(o.quarterTurn));
    Scan scan;
    ScanTarget(&scan, target_, Undistorted, o);
    const int32_t width = o.quarterTurn ? kDisplay.bottom : kDisplay.right;
    const int32_t height = o.quarterTurn ? kDisplay.right : kDisplay.bottom;
    const PixelRect bounds = {0, 0, width, height};
    uint8_t* bits = GlobalDibBits(scan.image);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        PixelPoint p = {x, y};
        MapPointToPreview(&p, &bounds, o.flipX, o.flipY, o.quarterTurn);
        if (p.x < kFrame.left || p.x >= kFrame.right || p.y < kFrame.top || p.y >= kFrame.top + 120) continue;
        const int ox = (p.x - kFrame.left) % 10, oy = (p.y - kFrame.top) % 10;
        const bool inside = ox >= 1 && ox <= 8 && oy >= 1 && oy <= 8;
        if (inside && (ox == 1 || ox == 8 || oy == 1 || oy == 8))
          std::memset(bits + y * GlobalDibStride(scan.image) + 3 * x, 0, 3);
      }
    }
    MeasureIt8Target(0, &ref_, scan.view);
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 22; ++c)
        for (int k = 0; k < 3; ++k)
          ASSERT_DOUBLE_EQ(gCalibrationTables.greyPassMeasured[r][c][k], 36.0 * target_.rgb[r][c][k] / 64 / 255)
              << "row " << r << " column " << c << " channel " << k;
  }
}

TEST_F(It8Measurement, OrientedPreviewsMeasureTheSamePatches) {
  Scan plain;
  ScanTarget(&plain, target_, Distort);
  ASSERT_TRUE(MeasureIt8Target(0, &ref_, plain.view));
  const std::vector<uint8_t> expected = SetBytes();
  const CalibrationTables* tables = &gCalibrationTables;
  std::vector<double> measured(&tables->greyPassMeasured[0][0][0], &tables->greyPassMeasured[0][0][0] + 13 * 22 * 3);
  const Orientation orientations[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {1, 0, 1}};
  for (const Orientation& o : orientations) {
    SCOPED_TRACE(testing::Message() << int(o.flipX) << int(o.flipY) << int(o.quarterTurn));
    ResetGreyRowTable(0, 87);
    Scan scan;
    ScanTarget(&scan, target_, Distort, o);
    ASSERT_TRUE(MeasureIt8Target(0, &ref_, scan.view));
    EXPECT_EQ(SetBytes(), expected);
    EXPECT_EQ(std::memcmp(measured.data(), tables->greyPassMeasured, measured.size() * sizeof(double)), 0);
  }
}

TEST_F(It8Measurement, GreyOrderIsTestedFromTheFourthPoint) {
  struct Case {
    int swapped;        // grey patch j swapped with j + 1
    uint8_t skipMore;   // defaults byte 3664
    bool passes;
  };
  // Point 22 - j holds patch j: swapping patches 19 and 20 exchanges points 2 and 3.
  const Case cases[] = {{20, 0, true}, {19, 0, true}, {18, 0, false}, {5, 0, false}, {16, 1, true}, {15, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swapped);
    SetDefault(gDefaults, kDefaultLimitGammaSlope, c.skipMore);
    ResetGreyRowTable(0, 87);
    const std::vector<uint8_t> before = SetBytes();
    Target t = target_;
    for (int k = 0; k < 3; ++k) std::swap(t.rgb[12][c.swapped][k], t.rgb[12][c.swapped + 1][k]);
    Scan scan;
    ScanTarget(&scan, t, Undistorted);
    EXPECT_EQ(MeasureIt8Target(0, &ref_, scan.view), c.passes);
    if (!c.passes) {
      EXPECT_EQ(SetBytes(), before);
    }
  }
}

TEST_F(It8Measurement, WithoutLabBothPassesFailAfterMeasuring) {
  It8ReferenceData xyzOnly = ref_;
  xyzOnly.hasLab = 0;
  Scan scan;
  ScanTarget(&scan, target_, Undistorted);
  const std::vector<uint8_t> before = SetBytes();
  EXPECT_FALSE(MeasureIt8Target(0, &xyzOnly, scan.view));
  EXPECT_FALSE(MeasureIt8Target(1, &xyzOnly, scan.view));
  EXPECT_EQ(SetBytes(), before);
  EXPECT_DOUBLE_EQ(gCalibrationTables.greyPassMeasured[12][0][0], target_.rgb[12][0][0] / 255.0);
  EXPECT_DOUBLE_EQ(gCalibrationTables.colourPassMeasured[0][0][2], target_.rgb[0][0][2] / 255.0);
}

// The cube at a colour, trilinear between its nodes.
void CubeAt(const double* cube, const double in[3], double out[3]) {
  int i[3];
  double f[3];
  for (int k = 0; k < 3; ++k) {
    const double level = in[k] * 255;
    i[k] = std::min(static_cast<int>(level / 8), 31);
    const double low = 8.0 * i[k], high = i[k] == 31 ? 255.0 : 8.0 * (i[k] + 1);
    f[k] = (level - low) / (high - low);
  }
  for (int k = 0; k < 3; ++k) {
    out[k] = 0;
    for (int corner = 0; corner < 8; ++corner) {
      double w = 1;
      int node[3];
      for (int a = 0; a < 3; ++a) {
        const int bit = corner >> (2 - a) & 1;
        node[a] = i[a] + bit;
        w *= bit ? f[a] : 1 - f[a];
      }
      out[k] += w * cube[((node[0] * 33 + node[1]) * 33 + node[2]) * 3 + k];
    }
  }
}

TEST_F(It8Measurement, ColourPassFitsTheCubeAndTheMatrix) {
  Scan scan;
  ScanTarget(&scan, target_, Distort);
  ASSERT_TRUE(MeasureIt8Target(1, &ref_, scan.view));
  const CalibrationTables& t = gCalibrationTables;
  EXPECT_EQ(t.cubeChannels, 3);
  EXPECT_EQ(t.cubeNodes, 33);
  // The patches' error after the run, against the error of the plain scan.
  double before = 0, after = 0;
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 22; ++c) {
      double reference[3], corrected[3];
      ReferencePatchRgb(ref_.rows[r][c], reference);
      const double* measured = t.colourPassMeasured[r][c];
      CubeAt(&t.cube[0][0][0][0], measured, corrected);
      for (int k = 0; k < 3; ++k) {
        before += std::fabs(measured[k] - reference[k]);
        after += std::fabs(corrected[k] - reference[k]);
      }
      // The reference colour as the matrix sees it: the patch's 8-bit Lab turned to RGB.
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(gCalibrationSet.patchValues[(22 * r + c) * 6 + 3 + k], target_.rgb[r][c][k], 4);
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(gCalibrationSet.patchValues[(22 * r + c) * 6 + k], Distort(k, target_.rgb[r][c][k]));
    }
  }
  FreeLabTables();
  EXPECT_LT(after, before * 0.25) << "error before " << before << ", after " << after;
  // Neutral nodes keep the identity; the matrix has cyan, magenta and yellow columns only.
  for (int i = 0; i < 33; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(t.cube[i][i][i][k], (i < 32 ? 8 * i : 255) / 255.0);
  bool inks = false;
  for (int s = 0; s < 12; ++s) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gCalibrationSet.matrix[6 * s + k], 0);
    for (int k = 3; k < 6; ++k) inks = inks || gCalibrationSet.matrix[6 * s + k] != 0;
  }
  EXPECT_TRUE(inks);
}

TEST_F(It8Measurement, GreyRowTolerance) {
  struct Case {
    const char* name;
    std::function<int16_t(int j, int k)> level;
    bool within;
  };
  const Case cases[] = {
      {"neutral", [](int j, int) { return static_cast<int16_t>(250 - 11 * j); }, true},
      {"a slight cast", [](int j, int k) { return static_cast<int16_t>(200 - 5 * j + (k == 0 ? 20 : 0)); }, true},
      {"one light patch far off",
       [](int j, int k) { return static_cast<int16_t>(j == 3 && k == 2 ? 40 : 200 - 5 * j); }, false},
      {"dark patches do not count",
       [](int j, int k) { return static_cast<int16_t>(j < 11 ? 120 : (k == 0 ? 100 : 0)); }, true},
      {"nothing lighter than 0.2", [](int, int) { return static_cast<int16_t>(51); }, false},
      {"a red patch of lightness 0.25 counts",
       [](int j, int k) { return static_cast<int16_t>(j != 5 ? 200 - 5 * j : k == 0 ? 100 : 28); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int j = 0; j < 22; ++j)
      for (int k = 0; k < 4; ++k) gCalibrationSet.greyRow[4 * j + k] = c.level(j, k);
    EXPECT_EQ(GreyRowWithinTolerance(), c.within);
  }
}

TEST_F(It8Measurement, ColourPatchTolerance) {
  // Patch colours from hue, saturation and lightness; every other patch black (not counted).
  struct Patch {
    double h1, s1, l1, h2, s2, l2;
  };
  struct Case {
    const char* name;
    std::vector<Patch> patches;
    bool within;
  };
  const Case cases[] = {
      {"equal hues", {{0.3, 0.5, 0.5, 0.3, 0.5, 0.5}}, true},
      {"hue distance 0.9 counts as 0.1",
       {{0.95, 0.5, 0.5, 0.05, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, {0.6, 0.5, 0.4, 0.6, 0.5, 0.4}}, true},
      {"a distance of 0.3 fails", {{0.2, 0.5, 0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}}, false},
      {"grey-ish and too light or dark patches do not count",
       {{0.2, 0.5, 0.5, 0.2, 0.5, 0.5}, {0.0, 0.05, 0.5, 0.5, 0.5, 0.5}, {0.0, 0.5, 0.8, 0.5, 0.5, 0.5},
        {0.0, 0.5, 0.1, 0.5, 0.5, 0.5}},
       true},
      {"lightness 0.2 and 0.7 are inside", {{0.0, 1.0, 0.2, 0.4, 1.0, 0.7}, {0.4, 1.0, 0.7, 0.4, 1.0, 0.7}}, false},
      {"no patch qualifies", {{0.0, 0.05, 0.5, 0.0, 0.05, 0.5}}, false},
      {"a faint patch above saturation 0.1 counts",
       {{0.2, 0.5, 0.5, 0.2, 0.5, 0.5}, {0.0, 0.15, 0.5, 0.5, 0.15, 0.5}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(gCalibrationSet.patchValues, 0, sizeof gCalibrationSet.patchValues);
    for (size_t i = 0; i < c.patches.size(); ++i) {
      const Patch& p = c.patches[i];
      const double hsl[2][3] = {{p.h1, p.s1, p.l1}, {p.h2, p.s2, p.l2}};
      for (int side = 0; side < 2; ++side) {
        double rgb[3];
        HslToRgb(hsl[side][0], hsl[side][1], hsl[side][2], &rgb[0], &rgb[1], &rgb[2]);
        for (int k = 0; k < 3; ++k)
          gCalibrationSet.patchValues[6 * i + 3 * side + k] = static_cast<int16_t>(rgb[k] * 255 + 0.5);
      }
    }
    EXPECT_EQ(ColourPatchesWithinTolerance(), c.within);
  }
}

TEST_F(It8Measurement, MatrixRowOfOneRedPatch) {
  std::memset(gCalibrationSet.patchValues, 0, sizeof gCalibrationSet.patchValues);
  std::fill(gCalibrationSet.matrix, gCalibrationSet.matrix + 72, int16_t{7});
  // Measured pure red (inks 0, 255, 255) lies in sector 0 alone; the
  // reference inks (20, 235, 245) deviate by (20, -20, -10), less their mean.
  const int16_t values[6] = {255, 0, 0, 235, 20, 10};
  std::copy(values, values + 6, gCalibrationSet.patchValues + 6 * 40);
  DeriveCalibrationMatrix();
  const int16_t row0[6] = {0, 0, 0, 9, -6, -2};  // trunc(100 x d / 255 + 0.5) toward zero
  for (int s = 0; s < 12; ++s)
    for (int k = 0; k < 6; ++k) EXPECT_EQ(gCalibrationSet.matrix[6 * s + k], s == 0 ? row0[k] : 0) << s << " " << k;
}

TEST_F(It8Measurement, CubeFromModelsFadesIntoTheIdentityNearGrey) {
  // Models fitted to p_k = 0.5 x input_k, which their terms hold exactly.
  PolyModel* models[3];
  for (int k = 0; k < 3; ++k) {
    models[k] = CreatePolyModel(1, 3, 3);
    PolySampleSet* set = CreatePolySampleSet(64, 3);
    for (int i = 0; i < 64; ++i) {
      const double point[3] = {(i % 4) / 3.0, (i / 4 % 4) / 3.0 + 0.01, (i / 16) / 3.0 + 0.02};
      AddPolySample(set, point, 0.5 * point[k]);
    }
    ASSERT_TRUE(FitPolynomialLeastSquares(models[k], set));
    FreePolyBlock(set);
  }
  std::vector<double> cube(kCubeEntries * 3);
  ASSERT_TRUE(BuildCubeFromPolyModels(cube.data(), models));
  auto node = [&](int i0, int i1, int i2, int k) { return cube[((i0 * 33 + i1) * 33 + i2) * 3 + k]; };
  EXPECT_DOUBLE_EQ(node(20, 20, 20, 0), 160 / 255.0);
  EXPECT_DOUBLE_EQ(node(32, 32, 32, 2), 1.0);
  EXPECT_NEAR(node(32, 0, 0, 0), 0.5, 1e-9);  // chroma above 0.1: the model alone
  // (8, 8, 9): chroma 8 / 255 x sqrt(2/3), t = 10 x chroma.
  const double t = 10 * 8 / 255.0 * std::sqrt(2.0 / 3);
  EXPECT_NEAR(node(1, 1, 2, 2), t * 0.5 * 16 / 255 + (1 - t) * 16 / 255, 1e-9);
  // Unfitted, missing and two-variable models build nothing.
  PolyModel* unfitted = CreatePolyModel(1, 3, 3);
  PolyModel* two = CreatePolyModel(1, 3, 2);
  PolyModel* bad[][3] = {{models[0], models[1], unfitted}, {models[0], nullptr, models[2]}, {two, models[1], models[2]}};
  for (auto& set : bad) EXPECT_FALSE(BuildCubeFromPolyModels(cube.data(), set));
  for (PolyModel* m : {models[0], models[1], models[2], unfitted, two}) FreePolyBlock(m);
}

TEST_F(It8Measurement, CubeToXyzUnderTheGammaOfTheExport) {
  const double in[2 * 2 * 2 * 3] = {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1};
  double out[24];
  CubeRgbToXyz(out, in, 2, 2.2);
  BuildLabTables(2.2);
  for (int i = 0; i < 8; ++i) {
    double xyz[3];
    RgbToXyz(in + 3 * i, xyz);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(out[3 * i + k], xyz[k]);
  }
  FreeLabTables();
  EXPECT_FALSE(LabTablesBuilt());
  CubeRgbToXyz(nullptr, in, 2, 2.2);
  CubeRgbToXyz(out, nullptr, 2, 2.2);
}

TEST_F(It8Measurement, GreyRowCurvePointsOfTheGreyRowOrTheMeasurement) {
  double x[40], y[40];
  int32_t count = -1;
  GreyRowCurvePoints(x, y, &count, 1, 256, 0);
  EXPECT_EQ(count, 0);
  // The reset grey row: points on the diagonal, darkest three patches left out.
  GreyRowCurvePoints(x, y, &count, 40, 256, 1);
  ASSERT_EQ(count, 21);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(y[0], 0);
  EXPECT_EQ(x[20], 256);
  EXPECT_EQ(y[20], 256);
  for (int i = 1; i < 20; ++i) EXPECT_DOUBLE_EQ(x[i], y[i]);
  EXPECT_DOUBLE_EQ(x[1], (255 - 18 * 255 / 21) / 255.0 * 255);
  // The 0.1 rule and the point limit.
  gCalibrationSet.greyRow[4 * 17 + 2] = gCalibrationSet.greyRow[4 * 18 + 2];
  GreyRowCurvePoints(x, y, &count, 40, 256, 2);
  EXPECT_EQ(count, 20);
  GreyRowCurvePoints(x, y, &count, 5, 256, 2);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(x[4], 256);
  // Half a level (one step of the grey row on a range of 128) is more than 0.1: the point is taken.
  gCalibrationSet.greyRow[4 * 17 + 1] = static_cast<int16_t>(gCalibrationSet.greyRow[4 * 18 + 1] + 1);
  GreyRowCurvePoints(x, y, &count, 40, 128, 1);
  EXPECT_EQ(count, 21);
  EXPECT_NEAR(x[2] - x[1], 127 / 255.0, 1e-9);

  // After a grey pass with the reference in the tables: the measured greys against the reference greys.
  Scan scan;
  ScanTarget(&scan, target_, Distort);
  ASSERT_TRUE(MeasureIt8Target(0, &ref_, scan.view));
  StoreReferenceInCalibration(&gCalibrationTables, &ref_);
  gCalibrationTables.greyDone = 1;
  gCalibrationTables.reference[12][10].present = 0;
  SetDefault(gDefaults, kDefaultLimitGammaSlope, uint8_t{1});
  GreyRowCurvePoints(x, y, &count, 40, 4096, 0);
  ASSERT_EQ(count, 2 + 15);  // patches 15..0, patch 10 without reference
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  for (int i = 1, j = 15; j >= 0; --j) {
    if (j == 10) continue;
    double rgb[3];
    ReferencePatchRgb(ref_.grey[j], rgb);
    EXPECT_DOUBLE_EQ(x[i], 4095 * Distort(0, target_.rgb[12][j][0]) / 255.0);
    EXPECT_DOUBLE_EQ(y[i], 4095 * rgb[0]);
    ++i;
  }
  FreeLabTables();
  EXPECT_FALSE(LabTablesBuilt());
  EXPECT_EQ(x[16], 4096);

  // Tinted reference greys: each channel's curve reaches that channel's part of the reference.
  for (int j = 0; j < kCalibrationColumns; ++j) {
    gCalibrationTables.reference[12][j].a = 6;
    gCalibrationTables.reference[12][j].b = -10;
  }
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  for (int16_t channel : {0, 1, 2}) {
    GreyRowCurvePoints(x, y, &count, 40, 4096, channel);
    ASSERT_EQ(count, 2 + 15);
    double rgb[3];
    ReferencePatchRgb(gCalibrationTables.reference[12][15], rgb);
    EXPECT_DOUBLE_EQ(y[1], 4095 * rgb[channel]) << channel;
    EXPECT_NE(rgb[channel], rgb[(channel + 1) % 3]) << "the tint shows in every channel";
  }
  FreeLabTables();
}

}  // namespace
