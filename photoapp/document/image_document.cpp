/*
 * Holds one image in a block it owns and passes it to the library's processing functions,
 * answering with error codes. Some operations change the pixels in place; CopyRowsFrom,
 * ResampleFrom and SharpenFrom read another document and refuse this one as their source. Copies
 * and allocations drop the display palette, which DisplayPalette builds again when it is next
 * asked for.
 */
#include "photoapp/document/image_document.h"

#include <cstring>

#include "imagelib/platform.h"

using imagelib::GlobalBlockAlloc;
using imagelib::GlobalBlockFree;

ImageDocument::~ImageDocument() { ResetImage(); }

void ImageDocument::ResetImage() {
  if (pixels_) GlobalBlockFree(pixels_);
  // Cleared so that a second reset, or the destructor, does not free the block again.
  pixels_ = nullptr;
  width_ = 0;
  height_ = 0;
  dpi_x_ = 0;
  dpi_y_ = 0;
  DeletePalette();
}

// The cast comes first so that the product is not formed in int: 40000 x 30000 x 3 is 3.6 billion,
// beyond its range.
size_t ImageDocument::ByteCount() const { return static_cast<size_t>(width_) * height_ * 3; }

// Takes ownership without freeing a block already held, so the document must be emptied first, as
// CopyFrom does.
void ImageDocument::Adopt(PixelBuffer pixels, int width, int height) {
  if (!pixels) return;
  pixels_ = pixels;
  width_ = width;
  height_ = height;
}

// A block of the same size is reused: the pipeline copies the full-size
// image into its scratch document once per step.
int ImageDocument::CopyFrom(const ImageDocument& other) {
  if (!other.HasPixels()) return kImageBadArgument;
  if (&other == this) return kImageOk;
  const size_t bytes = other.ByteCount();
  // Bytes are compared, not shapes: a 200 x 100 block also serves a 100 x 200 image, both 60000
  // bytes. The width and height are therefore set anew.
  if (HasPixels() && ByteCount() == bytes) {
    std::memcpy(pixels_, other.pixels_, bytes);
    width_ = other.width_;
    height_ = other.height_;
    dpi_x_ = other.dpi_x_;
    dpi_y_ = other.dpi_y_;
    DeletePalette();
    return kImageOk;
  }
  // The new block is obtained before the old one is freed, so a failure loses nothing; the price
  // is that both exist for a moment.
  PixelBuffer copy = GlobalBlockAlloc(bytes);
  if (!copy) return kImageNoMemory;
  std::memcpy(copy, other.pixels_, bytes);
  ResetImage();
  Adopt(copy, other.width_, other.height_);
  // Set after ResetImage, which zeroes the resolution.
  dpi_x_ = other.dpi_x_;
  dpi_y_ = other.dpi_y_;
  return kImageOk;
}

int ImageDocument::CopyRowsFrom(const ImageDocument& other, int first_row, int rows) {
  if (!other.HasPixels() || &other == this || first_row < 0 || rows <= 0 || first_row + rows > other.height_)
    return kImageBadArgument;
  const size_t row_bytes = static_cast<size_t>(other.width_) * 3;
  if (!HasPixels() || ByteCount() != row_bytes * rows) {
    const int error = AllocateImage(other.width_, rows);
    if (error != kImageOk) return error;
  }
  width_ = other.width_;
  height_ = rows;
  DeletePalette();
  // At a width of 100 a row takes 300 bytes, so first_row 10 starts 3000 bytes in.
  std::memcpy(pixels_, static_cast<const uint8_t*>(other.pixels_) + row_bytes * first_row, row_bytes * rows);
  return kImageOk;
}

int ImageDocument::FitInto(int box_width, int box_height) {
  if (!HasPixels() || box_width <= 0 || box_height <= 0) return kImageBadArgument;
  // The larger factor decides. For 4000 x 3000 into 400 x 400, fx is 10 and fy 7.5, so the width
  // stays 400 and the height becomes 3000 / 10 = 300.
  const double fx = static_cast<double>(width_) / box_width;
  const double fy = static_cast<double>(height_) / box_height;
  int target_width = box_width;
  int target_height = box_height;
  if (fx > fy) target_height = static_cast<int>(height_ / fx);
  if (fx < fy) target_width = static_cast<int>(width_ / fy);
  // Resampling cannot read and write the same document, so the result is made in a temporary one
  // and copied back.
  ImageDocument resized;
  const int error = resized.ResampleFrom(target_width, target_height, *this);
  if (error != kImageOk) return error;
  return CopyFrom(resized);
}

int ImageDocument::ResampleFrom(int width, int height, const ImageDocument& source) {
  if (!source.HasPixels() || &source == this) return kImageBadArgument;
  const int error = AllocateImage(width, height);
  if (error != kImageOk) return error;
  ResampleImage(source.pixels_, source.width_, source.height_, pixels_, width_, height_, 3);
  return kImageOk;
}

// Frees the old block before asking for the new one, so a failed allocation leaves the document
// empty, unlike CopyFrom. A bad size is refused with the old image still in place. The new pixels
// are not filled in here.
int ImageDocument::AllocateImage(int width, int height) {
  if (width <= 0 || height <= 0) return kImageBadArgument;
  ResetImage();
  PixelBuffer pixels = GlobalBlockAlloc(static_cast<size_t>(width) * height * 3);
  if (!pixels) return kImageNoMemory;
  pixels_ = pixels;
  width_ = width;
  height_ = height;
  return kImageOk;
}

int ImageDocument::SharpenFrom(const ImageDocument& source, int amount) {
  if (!source.HasPixels() || &source == this) return kImageBadArgument;
  if (!HasPixels() || ByteCount() != source.ByteCount()) {
    const int error = AllocateImage(source.width_, source.height_);
    if (error != kImageOk) return error;
  }
  width_ = source.width_;
  height_ = source.height_;
  DeletePalette();
  SharpenImage(source.pixels_, width_, height_, pixels_, amount);
  // The outcome is the library's last error, so no other library call may come between.
  return GetLastImageError();
}

int ImageDocument::AdjustMidtones(double gamma) {
  if (!HasPixels()) return kImageBadArgument;
  ApplyGamma(pixels_, width_, height_, gamma);
  return GetLastImageError();
}

int ImageDocument::AutoLevels(int a, int b, int flag) {
  if (!HasPixels()) return kImageBadArgument;
  // Percentages become levels from 0 to 255, rounded down: a = 2 gives 5.1, so low is 5, and b = 2
  // gives high = 255 - 5 = 250.
  const int low = static_cast<int>(a * 0.01 * 255);
  const int high = 255 - static_cast<int>(b * 0.01 * 255);
  AdjustLevels(pixels_, width_, height_, low, high, flag == 0 ? 1 : 0);
  return GetLastImageError();
}

int ImageDocument::Denoise(int passes) {
  if (!HasPixels()) return kImageBadArgument;
  // The first failing pass ends the loop, and the passes before it stay in the pixels. Zero passes
  // change nothing and succeed.
  for (int pass = 0; pass < passes; ++pass)
    if (!ReduceNoise(pixels_, width_, height_)) return GetLastImageError();
  return kImageOk;
}

int ImageDocument::BlendFrom(const ImageDocument& source, int x, int y, double opacity) {
  if (!HasPixels() || !source.HasPixels()) return kImageBadArgument;
  BlendImages(pixels_, width_, height_, source.pixels_, source.width_, source.height_, x, y, opacity, 0);
  return GetLastImageError();
}

int ImageDocument::BlendRowsFrom(const ImageDocument& source, int source_row, int first_row, int rows,
                                 double opacity) {
  if (!HasPixels() || !source.HasPixels() || first_row < 0 || rows <= 0 || first_row + rows > height_)
    return kImageBadArgument;
  // The rows as an image of their own, the source placed so that its row source_row meets their first.
  auto* band = static_cast<uint8_t*>(pixels_) + static_cast<size_t>(width_) * 3 * first_row;
  // With source_row 4 the source lies at y = -4: its rows 0 to 3 fall above the band and row 4
  // meets the band's first row.
  BlendImages(band, width_, rows, source.pixels_, source.width_, source.height_, 0, -source_row, opacity, 0);
  return GetLastImageError();
}

int ImageDocument::GetPixelColor(int x, int y) const {
  if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  const auto* pixel = static_cast<const uint8_t*>(pixels_) + (static_cast<size_t>(y) * width_ + x) * 3;
  // Bytes 1, 2, 3 give 1 + 512 + 196608 = 197121. A colour uses only 24 bits, so it can never be
  // mistaken for -1.
  return pixel[0] | pixel[1] << 8 | pixel[2] << 16;
}

int ImageDocument::SetPixelColor(int x, int y, int color) {
  if (!HasPixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  auto* pixel = static_cast<uint8_t*>(pixels_) + (static_cast<size_t>(y) * width_ + x) * 3;
  // Each cast keeps the low byte of its shift; the top byte of color is ignored.
  pixel[0] = static_cast<uint8_t>(color);
  pixel[1] = static_cast<uint8_t>(color >> 8);
  pixel[2] = static_cast<uint8_t>(color >> 16);
  return 1;
}

// The table must have room for kPaletteEntries entries.
int ImageDocument::ComputePalette(PaletteEntry* table) const {
  if (!HasPixels()) return kImageBadArgument;
  MakeOptimalPalette(pixels_, width_, height_, kPaletteEntries, table);
  return GetLastImageError();
}

// An analysis of the whole image: made once it is shown, not for every copy.
const Palette& ImageDocument::DisplayPalette() {
  if (!HasPalette()) BuildDisplayPalette();
  return *this;
}

void ImageDocument::BuildDisplayPalette() {
  // An empty document gets no palette, so DisplayPalette tries again at its next call.
  if (!HasPixels()) return;
  PaletteEntry table[kPaletteEntries] = {};
  ComputePalette(table);
  CreateFromTable(table);
}
