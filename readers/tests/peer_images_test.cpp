// The test images that libtiff and libjpeg-turbo ship (fetched at test time
// by the photo library's peer_images.py) through the data source's own
// readers, made by the reader factory as the device layer makes them: every
// file's lines equal the trusted decode, or the reader refuses the file with
// the id listed for it. The trusted decode of a TIFF file is ImageMagick's;
// that of a JPEG file is djpeg of the library build the reader chooses, with
// the reader's floating-point DCT (peer_jpeg_references.py). libpng's images
// have no reader here (the source reads TIFF, JPEG and PSD; none of the
// packages ships a PSD file).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "readers/reader_errors.h"
#include "readers/reader_factory.h"
#include "readers/tests/pnm_file.h"
#include "tools/tests/peer_cases.h"

namespace {

// A file refused on purpose: a part of its name, the id its reader gives, why.
struct Refusal {
  const char* filePart;
  int16_t error;
  const char* why;
};

struct Family {
  const char* name;
  const char* extension;  // the one the reader factory takes for the family
  std::vector<Refusal> refused;
  // The difference from the trusted decode a Part's formula gives on purpose, in levels of 8 bits.
  int levels16Bit;
};

// The TIFF reader takes uncompressed black-is-zero grey and RGB only: the
// photometric check comes before the compression check.
const Family kTiff = {
    "tiff",
    ".tif",
    {
        {"float64_predictor", kErrBadCompression, "LZW compression (of floating-point samples)"},
        {"subifd_chain", kErrBadCompression, "LZW compression"},
        {"quad-lzw-compat", kErrBadCompression, "LZW compression"},
        {"deflate-last-strip", kErrBadCompression, "Deflate compression"},
        {"minisblack-2c-8b-alpha", kErrBadCompression, "PackBits compression"},
        {"lzw-single-strip", kErrBadPhotometric, "white-is-zero grey (and LZW compression)"},
        {"miniswhite-1c-1b", kErrBadPhotometric, "white-is-zero grey"},
        {"testfax4", kErrBadPhotometric, "white-is-zero grey (and CCITT group 4 compression)"},
        {"palette-", kErrBadPhotometric, "colour maps"},
        {"logluv", kErrBadPhotometric, "LogLuv samples (and SGILog compression)"},
        {"ojpeg_", kErrBadPhotometric, "YCbCr samples (and old-style JPEG compression)"},
        {"quad-tile.jpg", kErrBadPhotometric, "YCbCr samples (and JPEG compression)"},
    },
    // 16-bit samples delivered at 8 bits are their high byte; ImageMagick rounds.
    1,
};

const Family kJpeg = {"jpeg", ".jpg", {}, 0};

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file under a name the factory takes (".tiff" and ".jpeg" it does not).
std::string CopyWithExtension(const std::string& file, const char* extension) {
  const std::string copy = "source_reader__" + file + extension;
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  const std::vector<uint8_t> bytes = FileBytes(file);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good() ? copy : std::string();
}

struct SourceDecode {
  int16_t error = kReaderOk;
  ImageFileInfo info = {};
  std::vector<int> samples;  // rows of interleaved samples, as delivered
};

// Header, then every line of every channel as the scan reads them: bytes, or
// 16-bit words at output depth 16.
SourceDecode ReadThroughSource(const std::string& path, bool sixteen) {
  SourceDecode d;
  std::unique_ptr<ImageFileReader> reader = CreateImageFileReader(path.c_str(), 0, false);
  if (!reader || !reader->ImageReaderIsOpen()) {
    d.error = kErrGeneralData;
    return d;
  }
  d.error = reader->ReadHeader(&d.info);
  sixteen = sixteen && reader->IsHighBitDepth();
  if (sixteen) reader->SetOutputDepth(16);
  if (d.error == kReaderOk) d.error = reader->StartReading(65536);
  if (d.error != kReaderOk) return d;
  const uint32_t width = d.info.width;
  const int channels = d.info.samplesPerPixel;
  d.samples.assign(size_t{width} * d.info.height * channels, 0);
  std::vector<uint16_t> words(width);
  std::vector<uint8_t> bytes(width);
  for (uint32_t y = 0; y < d.info.height && d.error == kReaderOk; ++y) {
    for (int c = 0; c < channels && d.error == kReaderOk; ++c) {
      int32_t count = static_cast<int32_t>(width);
      d.error = reader->ReadLineSamples(y + 1, 0, c, sixteen ? static_cast<void*>(words.data()) : bytes.data(),
                                        &count);
      if (d.error == kReaderOk && count != static_cast<int32_t>(width)) d.error = kErrGeneralData;
      for (uint32_t x = 0; x < width; ++x)
        d.samples[(size_t{y} * width + x) * channels + c] = sixteen ? words[x] : bytes[x];
    }
  }
  reader->FinishReading();
  return d;
}

int LargestDifference(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size()) return 65536;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// ImageMagick's R, G, B bytes in the channels the reader delivers (grey: one).
std::vector<int> MagickSamples(const std::string& reference, int channels) {
  const std::vector<uint8_t> rgb = FileBytes(reference);
  std::vector<int> samples;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    for (int c = 0; c < channels; ++c) samples.push_back(rgb[i + std::min(c, 2)]);
  return samples;
}

// The decode's difference from the trusted one; -1 when there is none to compare with.
int DifferenceFromTrusted(const Family& family, const PeerCase& c, const SourceDecode& d) {
  if (family.extension == kJpeg.extension) {
    PnmImage reference;
    if (!ReadPnm(c.file + ".djpeg.pnm", &reference)) return -1;
    if (uint32_t(reference.width) != d.info.width || uint32_t(reference.height) != d.info.height ||
        reference.channels != d.info.samplesPerPixel)
      return 65536;
    // 12-bit samples come as 16-bit words, shifted by 4.
    std::vector<int> samples = d.samples;
    if (reference.maxval > 255)
      for (int& v : samples) v >>= 4;
    return LargestDifference(samples, reference.samples);
  }
  if (!c.readable || int64_t{d.info.width} != c.width || int64_t{d.info.height} != c.height) return -1;
  return LargestDifference(d.samples, MagickSamples(c.reference, d.info.samplesPerPixel));
}

const Refusal* RefusalOf(const Family& family, const std::string& file) {
  for (const Refusal& r : family.refused)
    if (file.find(r.filePart) != std::string::npos) return &r;
  return nullptr;
}

void CheckFamily(const Family& family) {
  std::vector<PeerCase> cases;
  if (!PeerCasesOf(family.name, &cases)) GTEST_SKIP() << "no peer images here: no source package could be fetched";
  ASSERT_FALSE(cases.empty()) << "no " << family.name << " images listed";
  for (const PeerCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = CopyWithExtension(c.file, family.extension);
    ASSERT_FALSE(path.empty());
    const SourceDecode d = ReadThroughSource(path, family.extension == kJpeg.extension);
    std::remove(path.c_str());
    const Refusal* refusal = RefusalOf(family, c.file);
    if (d.error != kReaderOk) {
      if (!refusal) {
        ADD_FAILURE() << "refused with " << d.error << ", and not listed";
      } else {
        EXPECT_EQ(d.error, refusal->error) << refusal->why;
      }
      continue;
    }
    if (refusal) {
      ADD_FAILURE() << "read, though listed as refused: " << refusal->why;
      continue;
    }
    const int difference = DifferenceFromTrusted(family, c, d);
    const int allowed = d.info.bitsPerSample == 16 ? family.levels16Bit : 0;
    EXPECT_GE(difference, 0) << "read, though the trusted decode reads no image of its size from it";
    EXPECT_LE(difference, allowed) << d.info.samplesPerPixel << " samples of " << d.info.bitsPerSample << " bits";
  }
}

TEST(SourcePeerImages, Tiff) { CheckFamily(kTiff); }
TEST(SourcePeerImages, Jpeg) { CheckFamily(kJpeg); }

}  // namespace
