// The TIFF writer over the scan tests' images: its files hold the rows the
// band pipeline makes (the raw test writer's output), behind the header; a
// turned frame passes through a first-pass file that is gone afterwards; a
// frame too large for classic TIFF is refused. The files stay in the working
// directory for the independent checks of check_tiff_outputs.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/memory.h"
#include "output/eps_resources.h"
#include "output/output_names.h"
#include "output/tests/writer_test_support.h"
#include "output/tiff_file_writer.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// The value of a tag of the first directory.
uint32_t TagValue(const std::vector<uint8_t>& file, uint16_t tag) {
  const uint16_t count = Le16(&file[8]);
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* e = &file[10 + 12 * i];
    if (Le16(e) == tag) return Le16(e + 2) == 3 && GetLittle32(e + 4) == 1 ? Le16(e + 8) : GetLittle32(e + 8);
  }
  return UINT32_MAX;
}

class TiffWriterTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    gBatchOutput = false;
  }
  void TearDown() override {
    SetDefault(gDefaults, kDefaultOutputCmsMode, int16_t{0});
    WriterTest::TearDown();
  }

  // Writes the frame as TIFF to name.tif in the working directory; failed or not.
  bool WriteTiff(TiffFileWriter& writer, const std::string& name, FrameRecord frame) {
    EXPECT_TRUE(SaveOutputPath((name + ".tif").c_str()));
    return Write(writer, frame);
  }
};

struct TiffCase {
  const char* name;
  const char* image;
  int bits;
  bool rgb;
  uint32_t rows;
  uint8_t threeChannelOutput;
  int16_t outputCmsMode;
  uint16_t quarterTurns;
  uint8_t mirrorH;
  uint16_t photometric;
};

const TiffCase kTiffCases[] = {
    {"rgb8", "scan_small_rgb24", 8, true, 0, 1, 0, 0, 0, 2},
    {"grey8", "scan_small_grey8", 8, false, 0, 1, 0, 0, 0, 1},
    {"grey16", "scan_grey16", 16, false, 20, 1, 0, 0, 0, 1},
    {"rgb16", "scan_rgb48", 16, true, 10, 1, 0, 0, 0, 2},
    {"lineart", "scan_small_grey8", 1, false, 0, 1, 0, 0, 0, 0},
    {"cmyk8", "scan_small_rgb24", 8, true, 0, 0, 0, 0, 0, 5},
    {"lab16", "scan_rgb48", 16, true, 10, 1, 4, 0, 0, 8},
    {"rgb8_turned", "scan_small_rgb24", 8, true, 0, 1, 0, 1, 0, 2},
    {"grey16_mirrored", "scan_grey16", 16, false, 20, 1, 0, 0, 1, 1},
};

class TiffFileTest : public TiffWriterTest, public ::testing::WithParamInterface<TiffCase> {};

TEST_P(TiffFileTest, HoldsThePipelinesRowsBehindItsHeader) {
  const TiffCase& c = GetParam();
  SetDefault(gDefaults, kDefaultThreeChannelOutput, c.threeChannelOutput);
  SetDefault(gDefaults, kDefaultOutputCmsMode, c.outputCmsMode);
  // The monitor's gamma, primaries and white point, so that L*a*b* rows carry colour.
  SetDefault(gDefaults, kDefaultDisplayGamma, 1.8f);
  const float primaries[6] = {0.625f, 0.34f, 0.28f, 0.595f, 0.155f, 0.07f}, white[2] = {0.3127f, 0.329f};
  std::memcpy(DefaultsBytes(gDefaults, kDefaultPrimaries), primaries, sizeof primaries);
  std::memcpy(DefaultsBytes(gDefaults, kDefaultWhitePoint), white, sizeof white);
  FrameRecord frame = OpenFrame(c.image, c.bits, c.rgb, c.rows);
  frame.quarterTurns = c.quarterTurns;
  frame.mirrorH = c.mirrorH;

  const std::string name = std::string("tiff_") + c.name;
  RawTestWriter raw(name + ".raw", Scratch("first.raw"));
  ASSERT_FALSE(Write(raw, frame));
  TiffFileWriter tiff;
  ASSERT_FALSE(WriteTiff(tiff, name, frame));

  const std::vector<uint8_t> file = ReadOutput(name + ".tif");
  const std::vector<uint8_t> rows = ReadOutput(name + ".raw");
  ASSERT_GT(file.size(), 1278u);
  EXPECT_EQ(TagValue(file, 256), static_cast<uint32_t>(raw.Columns()));
  EXPECT_EQ(TagValue(file, 257), static_cast<uint32_t>(raw.Rows()));
  EXPECT_EQ(TagValue(file, 262), c.photometric);
  EXPECT_EQ(TagValue(file, 277), static_cast<uint32_t>(raw.SamplesPerPixel()));
  const uint32_t strip = TagValue(file, 273), bytes = TagValue(file, 279);
  EXPECT_EQ(strip, 1278u);
  ASSERT_EQ(bytes, rows.size());
  ASSERT_GE(file.size(), strip + bytes);
  if (c.outputCmsMode != 4) {
    EXPECT_EQ(std::memcmp(&file[strip], rows.data(), bytes), 0);
  } else {
    // L*a*b* keeps L and turns a and b from the offset form into signed a x 256.
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
      const uint16_t offsetForm = Le16(&rows[i]);
      const double a = offsetForm * 254.0 / 65535.0 - 127.0;
      const auto signedForm = static_cast<uint16_t>(static_cast<int16_t>(a * 256.0 + 0.5));  // truncated
      const uint16_t want = i / 2 % 3 == 0 ? offsetForm : signedForm;
      ASSERT_EQ(Le16(&file[strip + i]), want) << "sample " << i / 2;
    }
  }
  EXPECT_FALSE(FileExists((name + "0000.tif").c_str()));

  FILE* text = std::fopen((name + ".txt").c_str(), "w");
  ASSERT_NE(text, nullptr);
  std::fprintf(text, "%d %d %d %d %d\n", raw.Columns(), raw.Rows(), raw.SamplesPerPixel(), c.bits, c.photometric);
  std::fclose(text);
}

INSTANTIATE_TEST_SUITE_P(Frames, TiffFileTest, ::testing::ValuesIn(kTiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A turned frame exchanges width and height; the first-pass file lies beside
// the output while the rows are written and is gone at the end.
TEST_F(TiffWriterTest, ATurnedFrameGoesThroughAFirstPassFile) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  frame.quarterTurns = 1;
  TiffFileWriter writer;
  ASSERT_FALSE(WriteTiff(writer, Scratch("turn"), frame));
  const std::vector<uint8_t> file = ReadOutput(Scratch("turn.tif"));
  ASSERT_GT(file.size(), 1278u);
  EXPECT_EQ(TagValue(file, 256), frame.scanPixelHeight);
  EXPECT_EQ(TagValue(file, 257), frame.scanPixelWidth);
  EXPECT_FALSE(FileExists(Scratch("turn0000.tif").c_str()));
}

// Classic TIFF offsets end at 4 GiB: a 9.6 GB frame is refused with the
// writers' alert and no file is made.
TEST_F(TiffWriterTest, AFrameBeyondClassicTiffIsRefused) {
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  TiffFileWriter writer;
  EXPECT_TRUE(WriteTiff(writer, Scratch("huge"), OpenFrame("writer_huge_rgb48", 16, true)));
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_FALSE(FileExists(Scratch("huge.tif").c_str()));
}

// The free space asked for: the image bytes, twice when reoriented, and the spare.
TEST(TiffSpaceNeed, ImageBytesAndTheSpare) {
  EXPECT_EQ(TiffSpaceNeed(100000000, false), 102098430u);
  EXPECT_EQ(TiffSpaceNeed(100000000, true), 202098430u);
}

// A writer that embeds a real output profile (the fixtures' output.icc), as colour management would hand it over.
class ProfileWriter : public TiffFileWriter {
 public:
  explicit ProfileWriter(std::vector<uint8_t> profile) : profile_(std::move(profile)) {}

 protected:
  bool OpenOutput() override {
    profileData_ = NewMemHandle(static_cast<uint32_t>(profile_.size()));
    if (!profileData_) return false;
    std::memcpy(profileData_->data, profile_.data(), profile_.size());
    profileSize_ = static_cast<uint32_t>(profile_.size());
    return TiffFileWriter::OpenOutput();
  }

 private:
  std::vector<uint8_t> profile_;
};

TEST_F(TiffWriterTest, AnEmbeddedProfileStandsBeforeTheRowsPaddedToEven) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  RawTestWriter raw("tiff_profile.raw", Scratch("first.raw"));
  ASSERT_FALSE(Write(raw, frame));
  const std::vector<uint8_t> profile = ReadOutput("output.icc");
  ASSERT_GT(profile.size(), 128u);
  ProfileWriter writer(profile);
  ASSERT_FALSE(WriteTiff(writer, "tiff_profile", frame));
  const std::vector<uint8_t> file = ReadOutput("tiff_profile.tif");
  const uint32_t padded = static_cast<uint32_t>(profile.size() + profile.size() % 2);
  ASSERT_GT(file.size(), 1278u + padded);
  // The live pane's thumbnail (a Windows build) keeps 34377; without a resource it leaves: 17 entries.
  const bool thumbnail = TagValue(file, 34377) != UINT32_MAX;
  EXPECT_EQ(Le16(&file[8]), thumbnail ? 18 : 17);
  EXPECT_EQ(TagValue(file, 34675), 1278u);
  EXPECT_EQ(TagValue(file, 273), 1278u + padded);
  EXPECT_TRUE(std::equal(profile.begin(), profile.end(), file.begin() + 1278));
  if (padded != profile.size()) {
    EXPECT_EQ(file[1278 + profile.size()], 0);
  }
  const std::vector<uint8_t> rows = ReadOutput("tiff_profile.raw");
  EXPECT_EQ(std::memcmp(&file[1278 + padded], rows.data(), rows.size()), 0);
  FILE* text = std::fopen("tiff_profile.txt", "w");
  ASSERT_NE(text, nullptr);
  std::fprintf(text, "%d %d 3 8 2\n", raw.Columns(), raw.Rows());
  std::fclose(text);
}

// The drive's free space against the image and its spare: too little refuses the file with "Zu wenig Platz
// auf dem Laufwerk"; 4 GiB free count as enough.
TEST_F(TiffWriterTest, TooLittleRoomRefusesTheFile) {
  const FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  system_->freeSpaceKnown = true;
  system_->freeBytes = TiffSpaceNeed(1, false);  // the spare and a byte: less than the image needs
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    TiffFileWriter writer;
    EXPECT_TRUE(WriteTiff(writer, "kein_platz", frame));
    EXPECT_EQ(prompts.Asked(0).textId, 216u);
  }
  system_->freeBytes = uint64_t{1} << 32;
  TiffFileWriter writer;
  EXPECT_FALSE(WriteTiff(writer, "kein_platz", frame));
  system_->freeSpaceKnown = false;
  DeleteFileAt("kein_platz.tif");
}

// A TIFF writer that counts the bands handed to it.
class BandCountingTiffWriter : public TiffFileWriter {
 public:
  int bands = 0;

 protected:
  bool WriteProcessedLines(const uint8_t* buffer, uint64_t bytes, int32_t rows) override {
    ++bands;
    return TiffFileWriter::WriteProcessedLines(buffer, bytes, rows);
  }
};

// An output file that cannot be made (a folder of its name is in the way)
// fails the file before the frame is read: no band is processed, the folder
// stays, and the writer asks nothing of the user.
TEST_F(TiffWriterTest, AnOutputFileThatCannotBeMadeFailsBeforeTheFrameIsRead) {
  const FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  const std::string blocked = Scratch("besetzt.tif");
  ASSERT_NE(CreateFolder(blocked.c_str()), kFolderFailed);
  ScopedPrompts prompts;
  BandCountingTiffWriter writer;
  EXPECT_TRUE(WriteTiff(writer, Scratch("besetzt"), frame));
  EXPECT_EQ(writer.bands, 0);
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_TRUE(FolderExists(blocked.c_str()));
  RemoveFolder(blocked.c_str());
}

struct Resource {
  uint16_t id;
  std::string name;
  std::vector<uint8_t> data;
};

// The Photoshop resource blocks in the bytes, thumbnails (1033) left out.
std::vector<Resource> ResourcesIn(const uint8_t* at, size_t size) {
  std::vector<Resource> found;
  for (size_t i = 0; i + 12 <= size && std::memcmp(at + i, "8BIM", 4) == 0;) {
    Resource r;
    r.id = static_cast<uint16_t>(at[i + 4] << 8 | at[i + 5]);
    const size_t nameLength = at[i + 6];
    r.name.assign(reinterpret_cast<const char*>(at + i + 7), nameLength);
    i += 6 + (nameLength + 2) / 2 * 2;
    const size_t length = size_t{at[i]} << 24 | size_t{at[i + 1]} << 16 | size_t{at[i + 2]} << 8 | at[i + 3];
    r.data.assign(at + i + 4, at + i + 4 + length);
    i += 4 + (length + 1) / 2 * 2;
    if (r.id != kResourceThumbnail) found.push_back(r);
  }
  return found;
}

std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// The source's paths (2003 "Umriss", 2010) are numbered again from 2000 in
// the order found, its IPTC block (1028) follows; nothing else is carried
// over. The same holds for the EPS writer's Photoshop block, which adds the
// output resolution.
TEST_F(TiffWriterTest, SourcePathsAndTheIptcBlockAreCarriedOver) {
  const std::vector<uint8_t> iptc = {0x1c, 0x02, 0x05, 0x00, 0x04, 'B', 'i', 'l', 'd'};
  for (const std::string source : {"tif", "psd"}) {
    SCOPED_TRACE(source);
    FrameRecord frame = OpenFrame("writer_paths_rgb24." + source, 8, true);
    const std::string name = "tiff_paths_" + source;
    RawTestWriter raw(name + ".raw", Scratch("first.raw"));
    ASSERT_FALSE(Write(raw, frame));
    TiffFileWriter writer;
    ASSERT_FALSE(WriteTiff(writer, name, frame));
    const std::vector<uint8_t> file = ReadOutput(name + ".tif");
    const uint32_t count = GetLittle32(&file[kTiffResourceCountAt]), at = GetLittle32(&file[kTiffResourceOffsetAt]);
    ASSERT_LE(size_t{at} + count, file.size());
    const std::vector<Resource> written = ResourcesIn(&file[at], count);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].id, 2000);
    EXPECT_EQ(written[0].name, "Umriss");
    EXPECT_EQ(written[0].data, Bytes("path one data"));
    EXPECT_EQ(written[1].id, 2001);
    EXPECT_EQ(written[1].name, "");
    EXPECT_EQ(written[1].data, Bytes("pathtwo!"));
    EXPECT_EQ(written[2].id, kResourceIptc);
    EXPECT_EQ(written[2].data, iptc);
    FILE* text = std::fopen((name + ".txt").c_str(), "w");
    ASSERT_NE(text, nullptr);
    std::fprintf(text, "%d %d 3 8 2\n", raw.Columns(), raw.Rows());
    std::fclose(text);

    std::string block;
    ASSERT_TRUE(BuildImageResourcesBlock(PanePreview{}, 300, &block));
    std::vector<uint8_t> bytes;
    for (size_t i = block.find("\r\n") + 2; i + 1 < block.size() && block.compare(i, 4, "%End") != 0;) {
      if (block[i] == '%' || block[i] == ' ' || block[i] == '\r' || block[i] == '\n') {
        ++i;
        continue;
      }
      bytes.push_back(static_cast<uint8_t>(std::stoi(block.substr(i, 2), nullptr, 16)));
      i += 2;
    }
    const std::vector<Resource> eps = ResourcesIn(bytes.data(), bytes.size());
    ASSERT_EQ(eps.size(), 4u);
    EXPECT_EQ(eps[0].id, 2000);
    EXPECT_EQ(eps[0].name, "Umriss");
    EXPECT_EQ(eps[1].id, 2001);
    EXPECT_EQ(eps[1].data, Bytes("pathtwo!"));
    EXPECT_EQ(eps[2].id, kResourceIptc);
    EXPECT_EQ(eps[2].data, iptc);
    EXPECT_EQ(eps[3].id, 1005) << "the output resolution";
  }
}

// A writer that hands its own preview and thumbnail to the trailing parts, as the pane would.
class KnownPreviewWriter : public TiffFileWriter {
 public:
  static constexpr int kWidth = 40, kHeight = 30, kThumbWidth = 33, kThumbHeight = 25;
  KnownPreviewWriter() {
    block_.resize(kWidth * kHeight * 3);
    for (size_t i = 0; i < block_.size(); ++i) block_[i] = static_cast<uint8_t>(i * 7);
    const int stride = (kThumbWidth * 24 + 31) / 32 * 4;
    thumbnail_.assign(static_cast<size_t>(stride) * kThumbHeight, 0);
    for (int y = 0; y < kThumbHeight; ++y)
      for (int x = 0; x < kThumbWidth; ++x) {
        uint8_t* p = &thumbnail_[static_cast<size_t>(y) * stride + 3 * x];
        p[0] = static_cast<uint8_t>(x * 7);
        p[1] = static_cast<uint8_t>(y * 9);
        p[2] = 128;
      }
  }
  bool withThumbnail = true;

 protected:
  bool WriteOutput(const PanePreview&) override {
    PanePreview preview;
    preview.rect = WinRect{0, 0, kWidth, kHeight};
    preview.block = block_.data();
    if (withThumbnail) {
      preview.thumbnailRect = WinRect{0, 0, kThumbWidth, kThumbHeight};
      preview.thumbnail = thumbnail_.data();
    }
    return TiffFileWriter::WriteOutput(preview);
  }

 private:
  std::vector<uint8_t> block_, thumbnail_;
};

TEST_F(TiffWriterTest, PreviewDirectoryAndThumbnailResourceAreAppended) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  KnownPreviewWriter writer;
  ASSERT_FALSE(WriteTiff(writer, "tiff_preview", frame));
  const std::vector<uint8_t> file = ReadOutput("tiff_preview.tif");
  const uint32_t imageEnd = 1278 + TagValue(file, 279);
  ASSERT_GT(file.size(), imageEnd + 196u);
  // The preview directory follows the image; its rows follow it.
  EXPECT_EQ(GetLittle32(&file[214]), imageEnd);
  EXPECT_EQ(Le16(&file[imageEnd]), 14);
  const uint32_t resources = imageEnd + 196 + KnownPreviewWriter::kWidth * KnownPreviewWriter::kHeight * 3;
  const uint32_t count = GetLittle32(&file[kTiffResourceCountAt]), offset = GetLittle32(&file[kTiffResourceOffsetAt]);
  EXPECT_EQ(offset, resources);
  EXPECT_EQ(offset + count, file.size());
  EXPECT_EQ(std::memcmp(&file[offset], "8BIM\x04\x09\0\0", 8), 0);
  // Data length N - 12, compressed size N - 40, the JPEG's start marker at 40.
  const uint32_t length = uint32_t{file[offset + 8]} << 24 | file[offset + 9] << 16 | file[offset + 10] << 8 |
                          file[offset + 11];
  EXPECT_EQ(length, count - 12);
  const uint32_t compressed = uint32_t{file[offset + 32]} << 24 | file[offset + 33] << 16 |
                              file[offset + 34] << 8 | file[offset + 35];
  EXPECT_EQ(compressed, count - 40);
  EXPECT_EQ(file[offset + 40], 0xFF);
  EXPECT_EQ(file[offset + 41], 0xD8);
  FILE* text = std::fopen("tiff_preview.thumb", "w");
  ASSERT_NE(text, nullptr);
  std::fprintf(text, "%u %u %d %d\n", offset + 40, compressed, KnownPreviewWriter::kThumbWidth,
               KnownPreviewWriter::kThumbHeight);
  std::fclose(text);
}

}  // namespace
