// The IT8 tool of it8_reference_files.py and it8_maths_reference.py.
// "target" prints the generated target's reference (one line per patch:
// key, X, Y, Z, L, a, b);
// "parse <file>..." reads each file as the calibration does (picked at its
// file chooser) and prints
// "file <path> <ok|incomplete|failed> <hasXyz> <hasLab>", then each present
// patch in the same form as "target". "calibrate" scans the target with its
// distortion, runs the colour pass and prints what the numpy model needs:
// "patch r c" with the measured colour and the reference RGB, "values i"
// with the six patch values, "matrix s" rows and "node i0 i1 i2" cube values.
#include <cstdio>
#include <cstring>
#include <string>

#include "color/calibration_tables.h"
#include "color/color_matrix.h"
#include "color/it8_measurement.h"
#include "color/it8_reference.h"
#include "color/lab_rows.h"
#include "color/tests/it8_target.h"
#include "foundation/dialogs/prompts.h"
#include "state/data_source_state.h"

namespace {

void PrintPatch(int r, int c, const It8Patch& p) {
  char key[16];
  if (r == 12) std::snprintf(key, sizeof key, "GS%d", c + 1);
  else std::snprintf(key, sizeof key, "%c%02d", 'A' + r, c + 1);
  std::printf("%s %.17g %.17g %.17g %.17g %.17g %.17g\n", key, p.X, p.Y, p.Z, p.L, p.a, p.b);
}

void PrintPatches(const It8ReferenceData& ref, bool presentOnly) {
  for (int r = 0; r <= 12; ++r) {
    for (int c = 0; c < 22; ++c) {
      const It8Patch& p = r < 12 ? ref.rows[r][c] : ref.grey[c];
      if (p.present || !presentOnly) PrintPatch(r, c, p);
    }
  }
}

// The person at the file chooser picks the file.
class PickFile : public PromptResponder {
 public:
  explicit PickFile(const char* path) : path_(path) {}
  PromptAnswer Answer(const PromptRequest& request) override {
    PromptAnswer answer;
    if (request.kind == PromptKind::kOpenFile) {
      answer.result = kAnswerOk;
      answer.value = path_;
    }
    return answer;
  }

 private:
  std::string path_;
};

}  // namespace

int Calibrate() {
  UseTargetColourBasis();
  const Target target = SyntheticTarget();
  const It8ReferenceData ref = ReferenceOf(target);
  ResetCalibrationTables(&gCalibrationTables);
  Scan scan;
  ScanTarget(&scan, target, Distort);
  if (!MeasureIt8Target(1, &ref, scan.view)) {
    std::fprintf(stderr, "the colour pass failed\n");
    return 1;
  }
  const CalibrationTables& t = gCalibrationTables;
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  for (int r = 0; r < 13; ++r) {
    for (int c = 0; c < 22; ++c) {
      double rgb[3];
      ReferencePatchRgb(r < 12 ? ref.rows[r][c] : ref.grey[c], rgb);
      const double* m = t.colourPassMeasured[r][c];
      std::printf("patch %d %d %.17g %.17g %.17g %.17g %.17g %.17g\n", r, c, m[0], m[1], m[2], rgb[0], rgb[1], rgb[2]);
    }
  }
  FreeLabTables();
  for (int i = 0; i < 264; ++i) {
    const int16_t* v = &gCalibrationSet.patchValues[6 * i];
    std::printf("values %d %d %d %d %d %d %d\n", i, v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  for (int s = 0; s < 12; ++s) {
    const int16_t* m = &gCalibrationSet.matrix[6 * s];
    std::printf("matrix %d %d %d %d %d %d %d\n", s, m[0], m[1], m[2], m[3], m[4], m[5]);
  }
  for (int i0 = 0; i0 < 33; ++i0)
    for (int i1 = 0; i1 < 33; ++i1)
      for (int i2 = 0; i2 < 33; ++i2) {
        const double* v = t.cube[i0][i1][i2];
        std::printf("node %d %d %d %.17g %.17g %.17g\n", i0, i1, i2, v[0], v[1], v[2]);
      }
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "calibrate") == 0) return Calibrate();
  if (argc >= 2 && std::strcmp(argv[1], "target") == 0) {
    UseTargetColourBasis();
    PrintPatches(ReferenceOf(SyntheticTarget()), false);
    return 0;
  }
  if (argc < 3 || std::strcmp(argv[1], "parse") != 0) {
    std::fprintf(stderr, "usage: color_it8_tool target | calibrate | parse <file>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    PickFile person(argv[i]);
    InstallPromptResponder(&person);
    static It8ReferenceData ref;
    std::memset(&ref, 0, sizeof ref);
    const bool ok = ReadIt8ReferenceFile(&ref);
    InstallPromptResponder(nullptr);
    const bool found = ref.hasXyz || ref.hasLab;
    std::printf("file %s %s %d %d\n", argv[i], ok ? "ok" : found ? "incomplete" : "failed", ref.hasXyz, ref.hasLab);
    PrintPatches(ref, true);
  }
  return 0;
}
