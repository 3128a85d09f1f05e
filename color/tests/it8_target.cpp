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
      HslToRgb(std::fmod(c / 22.0 + r * 0.013, 1.0), 0.35 + 0.05 * (r % 6), 0.3 + 0.035 * r, &red, &green, &blue);
      t.rgb[r][c][0] = static_cast<uint8_t>(red * 255 + 0.5);
      t.rgb[r][c][1] = static_cast<uint8_t>(green * 255 + 0.5);
      t.rgb[r][c][2] = static_cast<uint8_t>(blue * 255 + 0.5);
    }
  }
  for (int c = 0; c < 22; ++c) t.rgb[12][c][0] = t.rgb[12][c][1] = t.rgb[12][c][2] = static_cast<uint8_t>(250 - 11 * c);
  return t;
}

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
