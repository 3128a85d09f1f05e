// The test images that libpng, libtiff and libjpeg-turbo ship (fetched at
// test time with ImageMagick's decode of each, by peer_images.py) through the
// photo library's readers at 24 bits: every file decodes to ImageMagick's
// pixels within the differences named below, or is refused with the code
// listed for it. PNG files are read with gamma correction off, so that their
// reference is plain compositing on the file's background (the gamma formula
// has its own test); a file no library decodes must be refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "codec_cases.h"
#include "tools/tests/peer_cases.h"

namespace {

using codec_tests::Bytes;
using codec_tests::Decoded;

// A file refused on purpose, with the code the reader gives.
struct Refusal {
  const char* file;
  int error;
  const char* why;
};

// Files whose decode may differ from ImageMagick's by up to `levels` in any
// sample, and why that difference is meant.
struct Difference {
  const char* file_part;
  int levels;
  const char* why;
};

struct Family {
  const char* name;
  codec_tests::Reader read;
  std::vector<Refusal> refused;
  std::vector<Difference> differences;
};

void* ReadJpeg(ImageStream s, int* w, int* h, int bits, PaletteEntry*) { return ReadJpegFile(s, w, h, bits); }
void* ReadTiff(ImageStream s, int* w, int* h, int bits, PaletteEntry*) { return ReadTiffFile(s, w, h, bits, 0, 0); }

const Family kPng = {
    "png",
    ReadPngFile,
    {
        {"huge_", kImagePngFailed, "a chunk claims more bytes than the file holds: the read ends at its header"},
        {"bad_iCCP", kImagePngFailed, "libpng raises an error on the damaged profile chunk"},
        {"badadler", kImagePngFailed, "the image data's zlib checksum is wrong"},
        {"badcrc", kImagePngFailed, "a critical chunk's checksum is wrong"},
    },
    {
        // Files with a gAMA 1/1.8 or an sRGB chunk and transparency: libpng
        // composites them in linear light by the file's gamma, as the reader
        // asks (Part's compositing), where the reference mixes stored samples.
        {"-1.8", 40, "transparency composited in linear light by the file's gamma 1/1.8"},
        {"-sRGB", 73, "transparency composited in linear light by the sRGB gamma"},
        {"", 1, "16-bit samples cut to their high byte, compositing rounded in 8 bits"},
    },
};

const Family kJpeg = {
    "jpeg",
    ReadJpeg,
    {
        {"testorig12", kImageJpegFailed, "12-bit samples: the photo program reads 8-bit JPEG files"},
    },
    {},
};

const Family kTiff = {
    "tiff",
    ReadTiff,
    {
        {"float64_predictor", kImageTiffOpenFailed, "libtiff's RGBA reader takes no floating-point samples"},
        {"ojpeg_", kImageTiffOpenFailed, "old-style JPEG compression: not in the library's libtiff"},
        {"quad-tile.jpg", kImageTiffOpenFailed, "JPEG compression: not in the library's libtiff"},
    },
    {
        // Not settled: the grey of this associated-alpha file as libtiff's
        // RGBA reader gives it (tiff2rgba agrees) is not ImageMagick's.
        {"minisblack-2c-8b-alpha", 120, "associated alpha: libtiff's RGBA reader, not ImageMagick, decides the grey"},
        {"", 1, "16-bit samples and colour maps cut to their high byte by libtiff's RGBA reader"},
    },
};

const Family kBmp = {
    "bmp",
    ReadBmpFile,
    {},
    {},
};

const Refusal* RefusalOf(const Family& family, const std::string& file) {
  for (const Refusal& r : family.refused)
    if (file.find(r.file) != std::string::npos) return &r;
  return nullptr;
}

int AllowedLevels(const Family& family, const std::string& file) {
  for (const Difference& d : family.differences)
    if (file.find(d.file_part) != std::string::npos) return d.levels;
  return 0;
}

int LargestDifference(const Bytes& a, const Bytes& b) {
  int largest = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
  return largest;
}

void CheckFamily(const Family& family) {
  std::vector<PeerCase> cases;
  if (!PeerCasesOf(family.name, &cases)) GTEST_SKIP() << "no peer images here: no source package could be fetched";
  ASSERT_FALSE(cases.empty()) << "no " << family.name << " images listed";
  for (const PeerCase& c : cases) {
    SCOPED_TRACE(c.file);
    const Decoded d = codec_tests::ReadFile(family.read, c.file, 24);
    const Refusal* refusal = RefusalOf(family, c.file);
    if (!d.ok) {
      if (!refusal) {
        ADD_FAILURE() << "refused with " << d.error << ", and not listed";
      } else {
        EXPECT_EQ(d.error, refusal->error) << refusal->why;
      }
      continue;
    }
    if (refusal) {
      ADD_FAILURE() << "decoded, though listed as refused: " << refusal->why;
    } else if (!c.readable) {
      ADD_FAILURE() << "decoded, though ImageMagick reads no image from it";
    } else if (d.width != c.width || d.height != c.height) {
      ADD_FAILURE() << d.width << " x " << d.height << " instead of " << c.width << " x " << c.height;
    } else {
      EXPECT_EQ(d.error, 0);
      EXPECT_LE(LargestDifference(d.pixels, codec_tests::FileBytes(c.reference)), AllowedLevels(family, c.file));
    }
  }
}

TEST(PeerImages, Png) {
  imagelib::GetContext()->png.gamma_correction = 0;
  CheckFamily(kPng);
}

TEST(PeerImages, Jpeg) { CheckFamily(kJpeg); }
TEST(PeerImages, Tiff) { CheckFamily(kTiff); }
TEST(PeerImages, Bmp) { CheckFamily(kBmp); }

}  // namespace
