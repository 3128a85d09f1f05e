// Speckle noise reduction: each colour plane, framed by a border of zeros, is
// pulled towards its neighbours along four directions, one grey step at a
// time up and down; isolated spikes and pits shrink while edges stay.
// A step's second half needs its first half's rows only next to the row it
// writes, so the first half is kept in a ring of three rows, not a whole plane.
#include <cstring>

#include "imagelib/entry_work.h"
#include "imagelib/imagelib.h"
#include "imagelib/pixels.h"
#include "imagelib/result_block.h"

using namespace imagelib;

namespace {

struct Direction {
  int dx;
  int dy;
};

constexpr Direction kDirections[] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1}};
constexpr int kProgressSteps = 14;

class FramedPlanes {
 public:
  FramedPlanes(int width, int height)
      : width_(width), height_(height), stride_(static_cast<size_t>(width) + 2),
        size_(stride_ * (static_cast<size_t>(height) + 2)),
        block_(static_cast<uint64_t>(size_) * kRgbBytes + static_cast<uint64_t>(stride_) * kRingRows) {}

  bool ok() const { return static_cast<bool>(block_); }
  uint8_t* plane(int index) const { return block_.As<uint8_t>() + size_ * index; }

  void Fill(const uint8_t* rgb) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x, rgb += kRgbBytes)
        for (int c = 0; c < kRgbBytes; ++c) plane(c)[Interior(x, y)] = rgb[c];
  }

  void CopyBack(uint8_t* rgb) const {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x, rgb += kRgbBytes)
        for (int c = 0; c < kRgbBytes; ++c) rgb[c] = plane(c)[Interior(x, y)];
  }

  // One step with the neighbour at (dx, dy): up raises a value by one towards
  // a higher neighbour, down lowers it towards a lower one. "+ 1" wraps at 256.
  // The first half's row r is made just before the second half writes row
  // r - 1, when the plane's rows r - 1 to r + 1 it reads are still unwritten.
  template <bool kUp>
  void Step(uint8_t* plane, int dx, int dy) const {
    const ptrdiff_t width = width_;  // a local bound: byte stores could alias the member
    const ptrdiff_t o = static_cast<ptrdiff_t>(dy) * static_cast<ptrdiff_t>(stride_) + dx;
    // The first half of framed row r; the frame rows and columns are zero.
    auto firstHalf = [&](int r) {
      uint8_t* out = Ring(r);
      if (r == 0 || r == height_ + 1) {
        std::memset(out, 0, stride_);
        return;
      }
      out[0] = out[width + 1] = 0;
      const uint8_t* in = plane + static_cast<size_t>(r) * stride_ + 1;
      for (ptrdiff_t x = 0; x < width; ++x) {
        uint8_t a = in[x];
        uint8_t n = in[x + o];
        out[x + 1] = kUp ? (a < n ? a + 1 : a) : (static_cast<uint8_t>(n + 1) < a ? a - 1 : a);
      }
    };
    firstHalf(0);
    firstHalf(1);
    for (int r = 1; r <= height_; ++r) {
      firstHalf(r + 1);
      const uint8_t* in = Ring(r) + 1;
      const uint8_t* before = Ring(r - dy) + 1 - dx;
      const uint8_t* after = Ring(r + dy) + 1 + dx;
      uint8_t* out = plane + static_cast<size_t>(r) * stride_ + 1;
      for (ptrdiff_t x = 0; x < width; ++x) {
        uint8_t k = in[x];
        uint8_t m1 = static_cast<uint8_t>(before[x] + 1);
        uint8_t n = after[x];
        out[x] = kUp ? (k < m1 && k < n ? k + 1 : k) : (m1 < k && n < k ? k - 1 : k);
      }
    }
  }

 private:
  static constexpr int kRingRows = 3;

  uint8_t* Ring(int r) const {
    return block_.As<uint8_t>() + size_ * kRgbBytes + stride_ * static_cast<size_t>(r % kRingRows);
  }
  size_t Interior(int x, int y) const {
    return (static_cast<size_t>(y) + 1) * stride_ + static_cast<size_t>(x) + 1;
  }

  int width_;
  int height_;
  size_t stride_;
  size_t size_;
  ScratchBlock block_;
};

}  // namespace

extern "C" int ReduceNoise(void* pixels, int width, int height) {
  LibraryContext* context = GetContext();
  if (!context) return 0;
  if (!pixels || !ValidSize(width, height)) return Refuse(*context, kImageBadArgument);
  EntryWork work(*context);
  FramedPlanes planes(width, height);
  if (!planes.ok()) {
    work.error = kImageNoMemory;
    return 0;
  }
  auto* rgb = static_cast<uint8_t*>(pixels);
  planes.Fill(rgb);
  if (!work.Progress(0, kProgressSteps)) return 0;
  int pass = 0;
  for (const Direction& d : kDirections) {
    for (int c = 0; c < kRgbBytes; ++c) {
      uint8_t* plane = planes.plane(c);
      planes.Step<true>(plane, d.dx, d.dy);
      planes.Step<true>(plane, -d.dx, -d.dy);
      planes.Step<false>(plane, -d.dx, -d.dy);
      planes.Step<false>(plane, d.dx, d.dy);
      if (!work.Progress(2 + pass++, kProgressSteps)) return 0;
    }
  }
  planes.CopyBack(rgb);
  if (!work.Progress(kProgressSteps, kProgressSteps)) return 0;
  return work.Succeeded();
}
