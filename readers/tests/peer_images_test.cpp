// The test images that libtiff and libjpeg-turbo ship (fetched at test time,
// with ImageMagick's decode of each, by the photo library's peer_images.py)
// through the data source's own readers, made by the reader factory as the
// device layer makes them: every file's lines equal ImageMagick's pixels, or
// the reader refuses the file with the id listed for it. libpng's images have
// no reader here (the source reads TIFF, JPEG and PSD; none of the packages
// ships a PSD file).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "readers/reader_errors.h"
#include "readers/reader_factory.h"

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
};

const Family kTiff = {
    "tiff",
    ".tif",
    {
        {"lzw", kErrBadCompression, "LZW compression: the reader takes uncompressed files only"},
        {"deflate", kErrBadCompression, "Deflate compression: uncompressed files only"},
        {"testfax4", kErrBadCompression, "CCITT group 4 compression: uncompressed files only"},
        {"ojpeg_", kErrBadCompression, "old-style JPEG compression: uncompressed files only"},
        {"quad-tile.jpg", kErrBadCompression, "JPEG compression: uncompressed files only"},
        {"logluv", kErrBadPhotometric, "LogLuv samples: black-is-zero grey and RGB only"},
        {"palette-", kErrBadPhotometric, "colour maps: black-is-zero grey and RGB only"},
        {"miniswhite", kErrBadPhotometric, "white-is-zero grey: black-is-zero grey and RGB only"},
        {"minisblack-2c-8b-alpha", kErrBadPhotometric, "two samples of grey and alpha are no RGB"},
    },
};

const Family kJpeg = {
    "jpeg",
    ".jpg",
    {
        {"testorig12", kReaderLibraryMessageShown, "12-bit samples: the 8-bit library shows its own message"},
    },
};

struct PeerCase {
  std::string file;
  bool readable = false;
  uint32_t width = 0, height = 0;
  std::string reference;
};

// The family's cases; false when the images could not be had.
bool CasesOf(const char* family, std::vector<PeerCase>* cases) {
  std::ifstream list("peer_cases.txt");
  std::string line;
  bool any = false;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string kind, file, width;
    fields >> kind >> file >> width;
    any = any || !file.empty();
    if (kind != family) continue;
    PeerCase c;
    c.file = file;
    c.readable = width != "unreadable";
    if (c.readable) {
      c.width = static_cast<uint32_t>(std::stoul(width));
      fields >> c.height >> c.reference;
    }
    cases->push_back(c);
  }
  return any;
}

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
  std::vector<uint8_t> rgb;  // R, G, B bytes; grey repeated
};

// Header, then every line of every channel, as the scan reads them (bytes at
// the default output depth).
SourceDecode ReadThroughSource(const std::string& path) {
  SourceDecode d;
  std::unique_ptr<ImageFileReader> reader = CreateImageFileReader(path.c_str(), 0, false);
  if (!reader || !reader->ImageReaderIsOpen()) {
    d.error = kErrGeneralData;
    return d;
  }
  d.error = reader->ReadHeader(&d.info);
  if (d.error == kReaderOk) d.error = reader->StartReading(65536);
  if (d.error != kReaderOk) return d;
  const uint32_t width = d.info.width;
  const int channels = d.info.samplesPerPixel;
  d.rgb.assign(size_t{width} * d.info.height * 3, 0);
  std::vector<uint8_t> line(width);
  for (uint32_t y = 0; y < d.info.height && d.error == kReaderOk; ++y) {
    for (int c = 0; c < channels && c < 3 && d.error == kReaderOk; ++c) {
      int32_t count = static_cast<int32_t>(width);
      d.error = reader->ReadLineSamples(y + 1, 0, c, line.data(), &count);
      if (d.error == kReaderOk && count != static_cast<int32_t>(width)) d.error = kErrGeneralData;
      for (uint32_t x = 0; x < width; ++x) {
        uint8_t* pixel = &d.rgb[(size_t{y} * width + x) * 3];
        if (channels == 1)
          pixel[0] = pixel[1] = pixel[2] = line[x];
        else
          pixel[c] = line[x];
      }
    }
  }
  reader->FinishReading();
  return d;
}

const Refusal* RefusalOf(const Family& family, const std::string& file) {
  for (const Refusal& r : family.refused)
    if (file.find(r.filePart) != std::string::npos) return &r;
  return nullptr;
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int largest = a.size() == b.size() ? 0 : 256;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
  return largest;
}

void CheckFamily(const Family& family) {
  std::vector<PeerCase> cases;
  if (!CasesOf(family.name, &cases)) GTEST_SKIP() << "no peer images here: no source package could be fetched";
  ASSERT_FALSE(cases.empty()) << "no " << family.name << " images listed";
  for (const PeerCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = CopyWithExtension(c.file, family.extension);
    ASSERT_FALSE(path.empty());
    const SourceDecode d = ReadThroughSource(path);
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
    } else if (!c.readable) {
      ADD_FAILURE() << "read, though ImageMagick reads no image from it";
    } else if (d.info.width != c.width || d.info.height != c.height) {
      ADD_FAILURE() << d.info.width << " x " << d.info.height << " instead of " << c.width << " x " << c.height;
    } else {
      EXPECT_EQ(LargestDifference(d.rgb, FileBytes(c.reference)), 0)
          << d.info.samplesPerPixel << " samples of " << d.info.bitsPerSample << " bits";
    }
  }
}

TEST(SourcePeerImages, Tiff) { CheckFamily(kTiff); }
TEST(SourcePeerImages, Jpeg) { CheckFamily(kJpeg); }

}  // namespace
