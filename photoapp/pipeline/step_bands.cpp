#include "photoapp/pipeline/step_bands.h"

#include <algorithm>

namespace {

// Rows a band makes: the margins cost little beside them, and the three
// windows alive (the rows, their change, the library's work on them) stay a
// small part of a full-size image.
constexpr int kBandRows = 256;

struct Window {
  int first;  // of the window, in the image
  int rows;
};

Window WindowOf(int top, int margin, int height) {
  const int first = std::max(0, top - margin);
  return {first, std::min(height, top + kBandRows + margin) - first};
}

}  // namespace

void BlendChangeInBands(ImageDocument& document, int margin, double weight, const WindowChange& change) {
  const int height = document.GetHeight();
  ImageDocument window, result;
  Window taken = WindowOf(0, margin, height);
  bool have = window.CopyRowsFrom(document, taken.first, taken.rows) == kImageOk;
  for (int top = 0; top < height; top += kBandRows) {
    const Window current = taken;
    const bool made = have && change(window, result);
    // The next window's rows above this band are still unblended.
    if (top + kBandRows < height) {
      taken = WindowOf(top + kBandRows, margin, height);
      have = window.CopyRowsFrom(document, taken.first, taken.rows) == kImageOk;
    }
    if (made)
      document.BlendRowsFrom(result, top - current.first, top, std::min(kBandRows, height - top), weight);
  }
}
