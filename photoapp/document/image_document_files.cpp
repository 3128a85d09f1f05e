// Loading and saving the document by image type.
#include <cstdint>

#include "imagelib/platform.h"
#include "photoapp/document/image_document.h"
#include "photoapp/document/image_types.h"

namespace {

constexpr int kTrueColours = 16777216;
constexpr double kPngGamma = 0.345;
// Metafiles are played on mid-grey; the extent serves files without a placeable header.
constexpr uint32_t kMetafileBackground = 0x808080;
constexpr int kMetafileExtent = 100;

// Metafiles are drawn from their path by LoadFileAs, while the other types are decoded from an
// open stream; LoadByType therefore turns metafiles away.
bool IsMetafile(int type) { return type == kImageTypeWmf || type == kImageTypeEmf; }

constexpr double kCmPerInch = 2.54;
constexpr double kMetresPerInch = 0.0254;

// Resolution units as each format names them.
constexpr int kJpegPerInch = 1, kJpegPerCm = 2;
constexpr int kTiffPerInch = 2, kTiffPerCm = 3;
constexpr int kPngPerMetre = 1;
// BMP and PCX name no unit: BMP counts pixels per metre, PCX dots per inch.
constexpr int kBmpPerMetre = 0, kPcxPerInch = 0;

// Zero on either axis means the resolution is unknown, and Encode then passes the writer no
// resolution.
struct DotsPerInch {
  double x = 0;
  double y = 0;
};

// Inches per the format's unit; 0 where the unit gives no size (an aspect ratio only).
double InchesPerUnit(int type, int unit) {
  if (type == kImageTypeJpeg) return unit == kJpegPerInch ? 1 : unit == kJpegPerCm ? 1 / kCmPerInch : 0;
  if (type == kImageTypeTiff) return unit == kTiffPerInch ? 1 : unit == kTiffPerCm ? 1 / kCmPerInch : 0;
  if (type == kImageTypePng) return unit == kPngPerMetre ? 1 / kMetresPerInch : 0;
  if (type == kImageTypeBmp) return unit == kBmpPerMetre ? 1 / kMetresPerInch : 0;
  if (type == kImageTypePcx) return unit == kPcxPerInch ? 1 : 0;
  return 0;
}

// Divides by the inches in one unit: a PNG with 2835 pixels per metre gives 2835 / 39.37, about 72
// dpi. An unknown unit or a density of zero or less on either axis makes both axes unknown.
DotsPerInch FromFormat(int type, const ImageResolution& r) {
  const double inches = InchesPerUnit(type, r.unit);
  if (inches <= 0 || r.x_density <= 0 || r.y_density <= 0) return {};
  return {r.x_density / inches, r.y_density / inches};
}

// The resolution in the format's own unit: dots per inch for JPEG, TIFF and PCX, per metre for PNG and BMP.
ImageResolution ToFormat(int type, DotsPerInch dpi) {
  // TGA, WMF, PSD and EMF fall through to the last unit too. InchesPerUnit gives 0 for them, so
  // their densities come out as 0, and Encode hands none of their writers a resolution.
  const int unit = type == kImageTypeJpeg ? kJpegPerInch
                   : type == kImageTypeTiff ? kTiffPerInch
                   : type == kImageTypePng ? kPngPerMetre
                   : type == kImageTypeBmp ? kBmpPerMetre
                                           : kPcxPerInch;
  const double inches = InchesPerUnit(type, unit);
  // Adding 0.5 before the cast rounds to the nearest whole number: 72 dpi for PNG is 2834.65 per
  // metre and is stored as 2835, where plain truncation would give 2834.
  return {static_cast<int>(dpi.x * inches + 0.5), static_cast<int>(dpi.y * inches + 0.5), unit};
}

// The header-reading types read their header (and the resolution it names) before the decode, then rewind.
bool ReadHeaderAndRewind(ImageStream source, int type, DotsPerInch* dpi) {
  int width = 0, height = 0, bits = 0, color_type = 0, interlace = 0;
  ImageResolution resolution = {};
  // Starts as success because BMP, PCX, TGA and PSD have no header read here; their zeroed
  // resolution leaves the dpi unknown.
  int read = 1;
  if (type == kImageTypeJpeg) read = GetJpegFileInfo(source, &width, &height, &bits, &resolution);
  if (type == kImageTypePng)
    read = GetPngFileInfo(source, &width, &height, &bits, &color_type, &interlace, &resolution);
  if (type == kImageTypeTiff) read = GetTiffFileInfo(source, &width, &height, &bits, &resolution);
  *dpi = FromFormat(type, resolution);
  // The decoder reads the same stream from its start, so a failed rewind counts as a failed read.
  // After a failed header read the seek is skipped.
  return read && SeekStream(source, 0, 0);
}

PixelBuffer Decode(ImageStream source, int type, int* width, int* height) {
  switch (type) {
    case kImageTypeJpeg: return ReadJpegFile(source, width, height, 24);
    case kImageTypePng: return ReadPngFile(source, width, height, 24, nullptr);
    case kImageTypeBmp: return ReadBmpFile(source, width, height, 24, nullptr);
    case kImageTypePcx: return ReadPcxFile(source, width, height, 24, nullptr);
    case kImageTypeTiff: return ReadTiffFile(source, width, height, 24, 0, 0);
    case kImageTypeTga: return ReadTgaFile(source, width, height, 24, nullptr);
    case kImageTypePsd: return ReadPsdFile(source, width, height, 24, nullptr);
  }
  return nullptr;
}

// Every type of the table loads and saves.
bool IsKnownType(int type) {
  // The type numbers have gaps (1, 3, 6, 9 and so on), so a range test would let through numbers
  // without a format, such as 2.
  switch (type) {
    case kImageTypeJpeg: case kImageTypePng: case kImageTypeBmp: case kImageTypePcx: case kImageTypeTiff:
    case kImageTypeTga: case kImageTypeWmf: case kImageTypePsd: case kImageTypeEmf:
      return true;
  }
  return false;
}

// The sampling is set outside the write call, so both choices set it explicitly; otherwise one
// save's choice could carry over into the next.
void SetSampling(bool improve) {
  static const int kOneByOne[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (improve) {
    SetJpegSampling(kOneByOne, kOneByOne);
  } else {
    SetJpegSampling(nullptr, nullptr);
  }
}

// A resolution the document does not know leaves the format's default.
int Encode(ImageStream sink, PixelBuffer pixels, int width, int height, int type, int quality, bool improve,
           DotsPerInch dpi) {
  const ImageResolution resolution = ToFormat(type, dpi);
  // Both axes must be known. The pointer refers to a local, which lives until the writer called
  // below has returned.
  const ImageResolution* known = dpi.x > 0 && dpi.y > 0 ? &resolution : nullptr;
  switch (type) {
    case kImageTypeJpeg:
      SetSampling(improve);
      return WriteJpegFile(sink, pixels, width, height, quality, 0, 24, known);
    case kImageTypePng:
      // The pixels are three bytes each with no padding between rows, hence width * 3: 300 bytes
      // for a row of 100 pixels.
      return WritePngFile(sink, pixels, width, height, width * 3, 8, kTrueColours, nullptr, 2, kPngGamma, 0, known);
    case kImageTypeBmp: return WriteBmpFile(sink, pixels, width, height, 24, kTrueColours, nullptr, 0, known);
    case kImageTypePcx: return WritePcxFile(sink, pixels, width, height, 24, nullptr, known);
    case kImageTypeTiff: return WriteTiffFile(sink, pixels, width, height, 24, nullptr, 1, known);
    case kImageTypeTga: return WriteTgaFile(sink, pixels, width, height, 24, nullptr);
    case kImageTypeWmf: return WriteWmfFile(sink, pixels, width, height, 1);
    case kImageTypePsd: return WritePsdFile(sink, pixels, width, height, 24, nullptr);
    case kImageTypeEmf: return WriteEmfFile(sink, pixels, width, height);
  }
  // SaveFile filters out unknown types beforehand; SaveByType reads this 0 as a failed write.
  return 0;
}

}  // namespace

int ImageDocument::LoadFile(const std::string& path) {
  // Cleared before any check, so a load that fails, even on an empty path, leaves no earlier
  // picture behind.
  ResetImage();
  if (path.empty()) return kImageCannotOpen;
  return LoadFileAs(path, ImageTypeFromExtension(ExtensionOf(path)));
}

int ImageDocument::LoadFileAs(const std::string& path, int type) {
  ResetImage();
  if (IsMetafile(type)) {
    int width = 0, height = 0;
    PixelBuffer pixels =
        RenderMetafileFile(path.c_str(), &width, &height, kMetafileExtent, kMetafileExtent, kMetafileBackground);
    return AdoptLoaded(pixels, width, height);
  }
  ImageStream source = OpenFileSource(path.c_str());
  if (!source) return GetLastImageError();
  // The result is taken before the source is closed, so the close cannot change the code that is
  // reported.
  const int result = LoadByType(source, type);
  CloseFileSource(source);
  return result;
}

int ImageDocument::LoadByType(ImageStream source, int type) {
  ResetImage();
  // These types return kImageOk with the document empty. A ".gif" path, for example, maps to
  // kImageTypeNone and ends here once the file opens, so callers must check HasPixels() as well as
  // the code.
  if (!IsKnownType(type) || IsMetafile(type)) return kImageOk;
  DotsPerInch dpi;
  if (!ReadHeaderAndRewind(source, type, &dpi)) return GetLastImageError();
  int width = 0, height = 0;
  PixelBuffer pixels = Decode(source, type, &width, &height);
  const int error = AdoptLoaded(pixels, width, height);
  // The resolution is stored only beside pixels that were really taken over; an error code, or a
  // decode that gave no pixels, leaves it alone.
  if (HasPixels()) {
    dpi_x_ = dpi.x;
    dpi_y_ = dpi.y;
  }
  return error;
}

// Call this straight after the decode or render, since it judges that call by the library's last
// error. On success the buffer passes to the document; on an error a buffer that was still
// returned is freed here, so the caller must not use it afterwards.
int ImageDocument::AdoptLoaded(PixelBuffer pixels, int width, int height) {
  const int error = GetLastImageError();
  if (error == kImageOk) {
    Adopt(pixels, width, height);
  } else if (pixels) {
    imagelib::GlobalBlockFree(pixels);
  }
  return error;
}

// The quality and the sampling choice affect JPEG only; the other writers are not given them.
int ImageDocument::SaveFile(const std::string& path, int type, int quality, bool improve_sampling) const {
  if (!HasPixels() || !IsKnownType(type)) return kImageBadArgument;
  return SaveByType(path, type, quality, improve_sampling);
}

// The writer's result and code are taken before the close, whose clean end
// clears the code; a close that fails fails the save as well.
int ImageDocument::SaveByType(const std::string& path, int type, int quality, bool improve_sampling) const {
  ImageStream sink = OpenFileSink(path.c_str());
  if (!sink) return GetLastImageError();
  int error = kImageOk;
  if (!Encode(sink, pixels_, width_, height_, type, quality, improve_sampling, DotsPerInch{dpi_x_, dpi_y_})) {
    error = GetLastImageError();
    // A writer can report failure without setting a code; this keeps such a save from being
    // returned as kImageOk.
    if (error == kImageOk) error = kImageWriteFailed;
  }
  CloseFileSink(sink);
  // Asked only after a successful write, so a writer's error is not replaced by one from the
  // close.
  if (error == kImageOk) error = GetLastImageError();
  return error;
}
