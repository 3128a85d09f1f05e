// A film profile ("NgFm" record) from fuzzed bytes, as a frame uses it: loaded
// by its id, every curve made into a table (with and without a gamma), the
// blended tables at several exposures (NaN among them), and the curve tools'
// smoothing on a copy.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_film.prf");
  if (!store.Put(kFilmRecordType, 1, data, size)) return 0;
  gAppStore = store.get();
  std::vector<uint16_t> table(4096);
  FilmPointList* list = nullptr;
  LoadFilmProfile(&list, 1);
  for (int16_t c = 0; c < FilmCurveCount(list); ++c) {
    for (double gamma : {0.0, 1.8})
      ComputeFilmCurveTable(FilmCurveAt(list, c), table.data(), 0, 4095, 0, 65535, c % 4, gamma);
  }
  if (FilmCurveCount(list) > 0) {
    FilmPointList* copy = CopyFilmPointList(list);
    SmoothFilmCurve(FilmCurveAt(copy, 0));
    FreeFilmPointList(copy);
  }
  FreeFilmPointList(list);
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  frame.filmProfileRef = 1;
  for (float exposure : {0.0f, 0.37f, 1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    frame.filmProfileValue = exposure;
    ComputeNegativeCurves(table.data(), 0, 4095, 0, 65535, 1, &frame, 0.0);
  }
  FreeFilmProfileCache();
  gAppStore = nullptr;
  return 0;
}
