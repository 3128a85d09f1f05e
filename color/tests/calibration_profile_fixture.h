// A calibration profile made by a test: its cube moves every colour node by a
// curve, written where the source looks for profiles.
#pragma once

#include <algorithm>
#include <string>

#include "color/calibration_profile_file.h"
#include "color/calibration_tables.h"
#include "color/color_cubes.h"

// Each output channel (0..1) from the node's red, green and blue (0..1).
using CubeCurve = double (*)(int channel, double red, double green, double blue);

// Fills the current calibration's cube from the curve (cut to 0..1) and writes
// the calibration as "<folder><name>.itp"; false when the file cannot be written.
inline bool WriteCalibrationProfileWithCube(const std::string& folder, const char* name, CubeCurve curve) {
  const auto node = [](int i) { return std::min(8 * i, 255) / 255.0; };
  for (int r = 0; r < kCubeNodes; ++r)
    for (int g = 0; g < kCubeNodes; ++g)
      for (int b = 0; b < kCubeNodes; ++b)
        for (int c = 0; c < 3; ++c)
          gCalibrationTables.cube[r][g][b][c] = std::min(1.0, std::max(0.0, curve(c, node(r), node(g), node(b))));
  return WriteCalibrationProfileFile((folder + name + ".itp").c_str());
}
