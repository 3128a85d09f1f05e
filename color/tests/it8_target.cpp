/*
 * Makes an artificial colour target with known patch colours, the reference values that belong to
 * it, and a scanned image of it. The target's RGB bytes feed both sides: ReferenceOf converts them
 * to XYZ and Lab, while ScanTarget paints them through a distortion and an orientation.
 * ReferenceOf reads the display gamma from the shared defaults, so UseTargetColourBasis has to run
 * before it.
 */
#include "color/tests/it8_target.h"

#include <cmath>
#include <cstring>

#include "color/lab_rows.h"
#include "foundation/color_hsl.h"
#include "state/data_source_state.h"

Target SyntheticTarget() {
  Target t;
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 22; ++c) {
      double red, green, blue;
      // fmod wraps the first argument below 1: the last patch would have 0.955 + 0.143 = 1.098 and
      // gets 0.098.
      HslToRgb(std::fmod(c / 22.0 + r * 0.013, 1.0), 0.35 + 0.05 * (r % 6), 0.3 + 0.035 * r, &red, &green, &blue);
      t.rgb[r][c][0] = static_cast<uint8_t>(red * 255 + 0.5);
      t.rgb[r][c][1] = static_cast<uint8_t>(green * 255 + 0.5);
      t.rgb[r][c][2] = static_cast<uint8_t>(blue * 255 + 0.5);
    }
  }
  // The greys fall from 250 to 250 - 231 = 19, so they stay within a byte.
  for (int c = 0; c < 22; ++c) t.rgb[12][c][0] = t.rgb[12][c][1] = t.rgb[12][c][2] = static_cast<uint8_t>(250 - 11 * c);
  return t;
}

// Every channel keeps 0 and 255 and bends the levels between: 128 in channel 1 becomes 125.
uint8_t Distort(int channel, uint8_t level) {
  const double v = level / 255.0;
  const double out = channel == 0 ? std::pow(v, 1.12) : channel == 1 ? v - 0.05 * v * (1 - v) : std::pow(v, 0.9);
  return static_cast<uint8_t>(out * 255 + 0.5);
}

uint8_t Undistorted(int, uint8_t level) { return level; }

void UseTargetColourBasis() {
  static const float kBasis[8] = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};
  std::memcpy(DefaultsBytes(gDefaults, kDefaultPrimaries), kBasis, 24);
  std::memcpy(DefaultsBytes(gDefaults, kDefaultWhitePoint), kBasis + 6, 8);
  SetDefault(gDefaults, kDefaultDisplayGamma, 1.8f);
}

It8ReferenceData ReferenceOf(const Target& t) {
  It8ReferenceData ref;
  std::memset(&ref, 0, sizeof ref);
  ref.hasXyz = ref.hasLab = 1;
  // The tables are built before the conversions and freed after the last patch.
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  for (int r = 0; r < 13; ++r) {
    for (int c = 0; c < 22; ++c) {
      It8Patch& p = r < 12 ? ref.rows[r][c] : ref.grey[c];
      const double rgb[3] = {t.rgb[r][c][0] / 255.0, t.rgb[r][c][1] / 255.0, t.rgb[r][c][2] / 255.0};
      double xyz[3], lab[3];
      RgbToXyz(rgb, xyz);
      XyzToLab(xyz, lab);
      p = It8Patch{1, xyz[0] * 100, xyz[1] * 100, xyz[2] * 100, lab[0], lab[1], lab[2]};
    }
  }
  FreeLabTables();
  return ref;
}

void ScanTarget(Scan* scan, const Target& t, const Distortion& distort, Orientation o, PixelRect frame) {
  const int32_t width = o.quarterTurn ? kDisplay.bottom : kDisplay.right;
  const int32_t height = o.quarterTurn ? kDisplay.right : kDisplay.bottom;
  scan->image = CreateGlobalDib(height, width, 24, true);
  const PixelRect bounds = {0, 0, width, height};
  uint8_t* bits = GlobalDibBits(scan->image);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      PixelPoint p = {x, y};
      // Maps each scan pixel back to the upright layout, so the patches are drawn turned and
      // mirrored as the view's flags say.
      MapPointToPreview(&p, &bounds, o.flipX, o.flipY, o.quarterTurn);
      const int c = (p.x - kFrame.left) / 10, unit = (p.y - kFrame.top) / 10;
      uint8_t rgb[3] = {128, 128, 128};
      // The edge tests are needed because division rounds towards zero: 5 pixels left of the frame
      // also gives column 0. Unit 12 stays a gap, and units 13 and 14 both show the grey row.
      if (p.x >= kFrame.left && p.y >= kFrame.top && c < 22 && unit < 15 && unit != 12) {
        const uint8_t* truth = t.rgb[unit < 12 ? unit : 12][c];
        for (int k = 0; k < 3; ++k) rgb[k] = distort(k, truth[k]);
      }
      uint8_t* pixel = bits + y * GlobalDibStride(scan->image) + 3 * x;
      pixel[0] = rgb[2];
      pixel[1] = rgb[1];
      pixel[2] = rgb[0];
    }
  }
  scan->view.preview = scan->image;
  scan->view.control = kDisplay;
  // The patches are drawn at kFrame, so a caller can pass a frame that is off.
  scan->view.frame = frame;
  scan->view.flipX = o.flipX;
  scan->view.flipY = o.flipY;
  scan->view.quarterTurn = o.quarterTurn;
  scan->view.invert = 0;
}
