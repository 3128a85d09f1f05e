// The JPEG writer over the scan tests' images: each file is a JPEG of the
// pipeline's rows (the raw test writer's output) at the right precision,
// size and density, without its temporary file; its APP2 markers carry the
// embedded profile whole, its APP13 marker the thumbnail. The files stay in
// the working directory for check_jpeg_outputs.py, which decodes them with
// the library builds' djpeg against cjpeg of the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/memory.h"
#include "output/jpeg_file_writer.h"
#include "output/jpeg_markers.h"
#include "output/jpeg_options.h"
#include "output/output_names.h"
#include "output/tests/writer_test_support.h"
#include "readers/jpeg/jpeg_glue.h"
#include "readers/jpeg/jpeg_icc_profile.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "state/module_state.h"

namespace {

// The tests write one frame twice, through RawTestWriter for the plain rows and through
// JpegFileWriter for the file, and compare the two. MarkersOf cuts the file into its header
// segments, Find picks one by code, and the big-endian readers take the fields out of it;
// DecodedSamples is used where the pixels themselves matter. Options and output path are global
// state, so they have to be set before a writer runs. MarkerWriter adds a profile and a thumbnail
// by overriding two steps of the writer.
uint16_t Big16(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
// The top byte is widened to unsigned first, because shifting an int of 128 or more by 24 would
// run into the sign bit. The caller makes sure that four bytes are there.
uint32_t Big32(const uint8_t* at) { return uint32_t{at[0]} << 24 | at[1] << 16 | at[2] << 8 | at[3]; }

// The content is a copy, so a marker does not depend on the file's buffer.
struct Marker {
  int code;
  std::vector<uint8_t> content;  // the bytes after the length word
};

// The markers in front of the first scan.
std::vector<Marker> MarkersOf(const std::vector<uint8_t>& file) {
  std::vector<Marker> markers;
  // Without the start-of-image bytes FF D8 the list stays empty, and a later Find gives null.
  if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8) return markers;
  size_t at = 2;
  while (at + 4 <= file.size() && file[at] == 0xFF) {
    const int code = file[at + 1];
    // The length counts its own two bytes but not the marker's two. A JFIF segment of length 16
    // has 14 content bytes, and the next marker starts 18 bytes on.
    const size_t length = Big16(&file[at + 2]);
    // A segment that runs past the end of the file is dropped; the ones before it are kept.
    if (at + 2 + length > file.size()) break;
    markers.push_back(Marker{code, std::vector<uint8_t>(file.begin() + at + 4, file.begin() + at + 2 + length)});
    // After the start-of-scan header comes coded image data, which has no length words to step
    // over.
    if (code == 0xDA) break;
    at += 2 + length;
  }
  return markers;
}

// Gives the first marker of that code, or null. The pointer leads into the vector, so the vector
// must outlive it; passing a temporary would leave it dangling.
const Marker* Find(const std::vector<Marker>& markers, int code) {
  for (const Marker& marker : markers)
    if (marker.code == code) return &marker;
  return nullptr;
}

// The file's samples as the 8-bit library decodes them, row after row; its components counted.
std::vector<uint8_t> DecodedSamples(const std::vector<uint8_t>& file, int* components) {
  // On a failure before the rows this stays empty and the component count is not written, so
  // callers set the count beforehand.
  std::vector<uint8_t> samples;
  const JpegLibrary& library = JpegLibraryFor(8);
  JpegObject* decoder = library.createDecompress();
  bool headerOk = false;
  JpegDecodeInfo info;
  // The calls build on one another: source, header, start, then the output size. The first failure
  // skips the rest.
  if (library.memorySource(decoder, file.data(), static_cast<uint32_t>(file.size())) &&
      library.readHeader(decoder, true, &headerOk) && library.startDecompress(decoder) &&
      library.getDecodeInfo(decoder, &info)) {
    *components = info.outputComponents;
    std::vector<uint8_t> row(static_cast<size_t>(info.outputWidth) * info.outputComponents);
    // A row that cannot be read ends the loop, and the result is then shorter than the image.
    for (uint32_t y = 0; y < info.outputHeight && library.readScanline(decoder, row.data()); ++y)
      samples.insert(samples.end(), row.begin(), row.end());
  }
  // Reached after a failure too, so the decoder is released on either path.
  library.freeObject(decoder);
  return samples;
}

class JpegWriterTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    // The flag is global, so the tests set it themselves and do not rely on what ran before.
    gBatchOutput = false;
  }
  void TearDown() override {
    // Some tests switch three-channel output off in the shared defaults; without this the next
    // test would write CMYK.
    SetDefault(gDefaults, kDefaultThreeChannelOutput, uint8_t{1});
    WriterTest::TearDown();
  }

  // Writes the frame as JPEG to name.jpg in the working directory; failed or not.
  bool WriteJpeg(JpegFileWriter& writer, const std::string& name, FrameRecord frame) {
    // The writer takes its target from the saved output path, so this has to come before Write.
    EXPECT_TRUE(SaveOutputPath((name + ".jpg").c_str()));
    return Write(writer, frame);
  }
};

// The fields down to quarterTurns set up the frame and the output; precision and components are
// what the file's frame header must then say.
struct JpegCase {
  const char* name;
  const char* image;
  int bits;
  bool rgb;
  uint32_t rows;
  uint8_t threeChannelOutput;
  uint16_t quarterTurns;
  int precision;
  int components;
};

// Frames of 16 bits are expected at 12 bits in the file, and three-channel output 0 turns the same
// RGB image into four components.
const JpegCase kJpegCases[] = {
    {"rgb8", "scan_small_rgb24", 8, true, 0, 1, 0, 8, 3},
    {"grey8", "scan_small_grey8", 8, false, 0, 1, 0, 8, 1},
    {"rgb16", "scan_rgb48", 16, true, 10, 1, 0, 12, 3},
    {"grey16", "scan_grey16", 16, false, 20, 1, 0, 12, 1},
    {"cmyk8", "scan_small_rgb24", 8, true, 0, 0, 0, 8, 4},
    {"rgb8_turned", "scan_small_rgb24", 8, true, 0, 1, 1, 8, 3},
};

class JpegFileTest : public JpegWriterTest, public ::testing::WithParamInterface<JpegCase> {};

TEST_P(JpegFileTest, CompressesThePipelinesRows) {
  const JpegCase& c = GetParam();
  SetDefault(gDefaults, kDefaultThreeChannelOutput, c.threeChannelOutput);
  FrameRecord frame = OpenFrame(c.image, c.bits, c.rgb, c.rows);
  frame.quarterTurns = c.quarterTurns;

  const std::string name = std::string("jpeg_") + c.name;
  // The raw writer runs first, with the same frame and defaults: its rows, columns and samples are
  // the reference for the JPEG. A quarter turn is thus checked without working out the exchanged
  // sides here.
  RawTestWriter raw(name + ".raw", Scratch("first.raw"));
  ASSERT_FALSE(Write(raw, frame));
  JpegFileWriter jpeg;
  ASSERT_FALSE(WriteJpeg(jpeg, name, frame));
  EXPECT_FALSE(FileExists((name + "0000.jpg").c_str()));

  const std::vector<uint8_t> file = ReadOutput(name + ".jpg");
  const std::vector<Marker> markers = MarkersOf(file);
  // Baseline, or the extended process that 12 bits need (optimised tables).
  const Marker* frameHeader = Find(markers, c.precision == 12 ? 0xC1 : 0xC0);
  ASSERT_NE(frameHeader, nullptr);
  // The frame header holds the precision in byte 0, the height in bytes 1 and 2, the width in 3
  // and 4 and the component count in byte 5.
  EXPECT_EQ(frameHeader->content[0], c.precision);
  EXPECT_EQ(Big16(&frameHeader->content[1]), raw.Rows());
  EXPECT_EQ(Big16(&frameHeader->content[3]), raw.Columns());
  EXPECT_EQ(frameHeader->content[5], c.components);
  // CMYK carries Adobe's marker instead of JFIF.
  if (c.components == 4) {
    EXPECT_EQ(Find(markers, 0xE0), nullptr);
    const Marker* adobe = Find(markers, 0xEE);
    ASSERT_NE(adobe, nullptr);
    EXPECT_EQ(std::memcmp(adobe->content.data(), "Adobe", 5), 0);
  } else {
  // JFIF: dots per inch at the session's resolution.
  const Marker* jfif = Find(markers, 0xE0);
  ASSERT_NE(jfif, nullptr);
  EXPECT_EQ(std::memcmp(jfif->content.data(), "JFIF", 5), 0);
  // Five bytes of identifier and two of version come first; unit 1 in byte 7 stands for dots per
  // inch, followed by the two densities.
  EXPECT_EQ(jfif->content[7], 1);
  // The session keeps resolutions as 16.16 fixed point, and the shift leaves the whole part: 300
  // dpi is held as 19660800, and 19660800 >> 16 is 300.
  EXPECT_EQ(Big16(&jfif->content[8]), static_cast<uint32_t>(gSession->horizontalResolution) >> 16);
  EXPECT_EQ(Big16(&jfif->content[10]), static_cast<uint32_t>(gSession->verticalResolution) >> 16);
  // Two zeros would pass the comparisons above, so a real density is asked for as well.
  EXPECT_GT(Big16(&jfif->content[8]), 0);
  }

  FILE* text = std::fopen((name + ".txt").c_str(), "w");
  ASSERT_NE(text, nullptr);
  // The last number is the frame's depth, 8 or 16, which is not the JPEG's precision of 12 for the
  // deep frames.
  std::fprintf(text, "%d %d %d %d\n", raw.Columns(), raw.Rows(), raw.SamplesPerPixel(), c.bits);
  std::fclose(text);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, JpegFileTest, ::testing::ValuesIn(kJpegCases),
                         [](const auto& info) { return std::string(info.param.name); });

// CMYK samples go into the file as 255 - value (Adobe's convention): decoded
// through the library they come back close to the inverted pipeline rows.
TEST_F(JpegWriterTest, CmykSamplesAreWrittenInverted) {
  SetDefault(gDefaults, kDefaultThreeChannelOutput, uint8_t{0});
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  RawTestWriter raw(Scratch("cmyk.raw"), Scratch("first.raw"));
  ASSERT_FALSE(Write(raw, frame));
  ASSERT_EQ(raw.SamplesPerPixel(), 4);
  JpegFileWriter jpeg;
  ASSERT_FALSE(WriteJpeg(jpeg, Scratch("cmyk"), frame));
  const std::vector<uint8_t> rows = ReadOutput(Scratch("cmyk.raw"));
  const std::vector<uint8_t> file = ReadOutput(Scratch("cmyk.jpg"));

  int components = 0;
  const std::vector<uint8_t> decoded = DecodedSamples(file, &components);
  ASSERT_EQ(components, 4);
  ASSERT_EQ(decoded.size(), rows.size());
  double error = 0, straight = 0;
  for (size_t i = 0; i < decoded.size(); ++i) {
    // The bytes are promoted to int, so the differences can be negative without wrapping. A row
    // value of 200 should decode to about 55.
    error += std::abs(decoded[i] - (255 - rows[i]));
    straight += std::abs(decoded[i] - rows[i]);
  }
  const double samples = double(decoded.size());
  // JPEG is lossy, so only the mean error is bounded. The second bound shows that the image can
  // tell the two cases apart: samples near 128 would look much the same inverted or not.
  EXPECT_LT(error / samples, 3.0);
  EXPECT_GT(straight / samples, 10.0);
}

// The options' "optimised" switch: Huffman tables made for the image, the
// same pixels in fewer bytes; without it the standard tables (the first
// DC table as the standard lists it).
TEST_F(JpegWriterTest, OptimisedCodingMakesTablesForTheImage) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  std::vector<uint8_t> files[2];
  for (uint8_t optimised : {0, 1}) {
    // The writer picks the options up from the store, so they are saved before it runs. Quality 90
    // and baseline are the same in both rounds; only the coding differs.
    ASSERT_TRUE(SaveJpegOptions(JpegOptions{kJpegOptionsVersion, 90, 1, optimised, 0, 0}));
    const std::string name = Scratch(optimised ? "optimised" : "standard");
    JpegFileWriter jpeg;
    ASSERT_FALSE(WriteJpeg(jpeg, name, frame));
    files[optimised] = ReadOutput(name + ".jpg");
  }
  int components = 0;
  // Huffman coding loses nothing, so the decoded samples must be equal to the last one, not just
  // close.
  EXPECT_EQ(DecodedSamples(files[1], &components), DecodedSamples(files[0], &components));
  EXPECT_LT(files[1].size(), files[0].size());
  // The leading 0x00 means DC class, table 0. The 16 numbers after it count the codes of each
  // length from 1 to 16 bits: 1 + 5 + 6 x 1 = 12 codes.
  const std::vector<uint8_t> standardDc = {0x00, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  for (uint8_t optimised : {0, 1}) {
    const std::vector<Marker> markers = MarkersOf(files[optimised]);
    const Marker* tables = Find(markers, 0xC4);
    ASSERT_NE(tables, nullptr);
    // std::equal below reads as many bytes from the marker as the standard list has, so the marker
    // must be at least that long.
    ASSERT_GE(tables->content.size(), standardDc.size());
    EXPECT_EQ(std::equal(standardDc.begin(), standardDc.end(), tables->content.begin()), optimised == 0)
        << (optimised ? "optimised" : "standard");
  }
}

// A writer that embeds the given profile and hands over a thumbnail, as
// colour management and the progress pane would.
class MarkerWriter : public JpegFileWriter {
 public:
  explicit MarkerWriter(std::vector<uint8_t> profile) : profile(std::move(profile)) {
    // Rows are padded to four bytes: 33 pixels need 99 bytes, and (792 + 31) / 32 * 4 gives 100.
    // The padding byte stays zero.
    const int stride = (kThumbWidth * 24 + 31) / 32 * 4;
    thumbnail_.assign(static_cast<size_t>(stride) * kThumbHeight, 0);
    for (int y = 0; y < kThumbHeight; ++y)
      for (int x = 0; x < kThumbWidth; ++x) {
        uint8_t* p = &thumbnail_[static_cast<size_t>(y) * stride + 3 * x];
        // The largest values are 32 * 7 = 224 and 24 * 9 = 216, so neither gradient wraps.
        p[0] = static_cast<uint8_t>(x * 7);
        p[1] = static_cast<uint8_t>(y * 9);
        p[2] = 128;
      }
  }
  // With an odd width the stride differs from three times the width, so mixing up the two would
  // show.
  static constexpr int kThumbWidth = 33, kThumbHeight = 25;
  std::vector<uint8_t> profile;

 protected:
  bool OpenOutput() override {
    const uint32_t size = static_cast<uint32_t>(profile.size());
    profileData_ = NewMemHandle(size);
    // Without memory the writer fails here, before the base class has opened anything.
    if (!profileData_) return false;
    std::memcpy(profileData_->data, profile.data(), size);
    profileSize_ = size;
    return JpegFileWriter::OpenOutput();
  }
  // The preview handed in is ignored. The substitute lives only for this call, and its pixels
  // belong to thumbnail_, which lasts as long as the writer.
  bool WriteOutput(const PanePreview&) override {
    PanePreview preview;
    preview.thumbnailRect = WinRect{0, 0, kThumbWidth, kThumbHeight};
    preview.thumbnail = thumbnail_.data();
    return JpegFileWriter::WriteOutput(preview);
  }

 private:
  std::vector<uint8_t> thumbnail_;
};

// The fixtures' generated output profiles: one that fits a marker, one that
// needs three. check_jpeg_profiles.py has exiftool extract them again.
TEST_F(JpegWriterTest, ProfileChunksAndThumbnailMarkerStandBeforeTheImage) {
  struct ProfileCase {
    const char* profile;
    const char* name;
    size_t chunkCount;
  } cases[] = {{"output.icc", "jpeg_profile_small", 1}, {"output_large.icc", "jpeg_profile_large", 3}};
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  FILE* list = std::fopen("profiles_in_jpeg.txt", "w");
  ASSERT_NE(list, nullptr);
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.profile);
    const std::vector<uint8_t> profile = ReadOutput(c.profile);
    ASSERT_GT(profile.size(), 128u) << "the fixtures' profile";
    // An ICC profile starts with its own size as a big-endian number, so a fixture that was cut
    // short is caught here and not blamed on the writer.
    ASSERT_EQ(Big32(profile.data()), profile.size()) << "the profile's own size";
    // Three chunks need a profile of 131039 to 196557 bytes, since a chunk holds at most 65519.
    ASSERT_EQ(IccMarkerCount(static_cast<uint32_t>(profile.size())), c.chunkCount);
    MarkerWriter writer(profile);
    const std::string name = c.name;
    ASSERT_FALSE(WriteJpeg(writer, name, frame));
    std::fprintf(list, "%s.jpg %s\n", c.name, c.profile);
    const std::vector<uint8_t> file = ReadOutput(name + ".jpg");
    const std::vector<Marker> markers = MarkersOf(file);

    std::vector<uint32_t> chunks;
    IccChunkAssembler assembler;
    for (const Marker& marker : markers) {
      if (marker.code != 0xE2) continue;
      IccMarkerChunk chunk;
      ASSERT_TRUE(ParseIccMarker(marker.content.data(), static_cast<uint32_t>(marker.content.size()), &chunk));
      // Chunk numbers start at 1 and have to follow the order in the file; the size is read before
      // this chunk is added.
      EXPECT_EQ(chunk.number, chunks.size() + 1);
      EXPECT_EQ(chunk.count, c.chunkCount);
      chunks.push_back(chunk.size);
      assembler.AddChunk(chunk);
    }
    // A marker holds 65533 bytes, of which 14 go to the identifier, chunk number and count,
    // leaving 65519. Every chunk but the last is full: 140000 bytes would give 65519, 65519 and
    // 8962.
    std::vector<uint32_t> expected(c.chunkCount, 65519);
    expected.back() = static_cast<uint32_t>(profile.size() - 65519 * (c.chunkCount - 1));
    EXPECT_EQ(chunks, expected);
    ASSERT_TRUE(assembler.Complete());
    EXPECT_EQ(assembler.Profile(), profile);

    const Marker* app13 = Find(markers, 0xED);
    ASSERT_NE(app13, nullptr);
    const std::vector<uint8_t>& p = app13->content;
    const uint32_t total = static_cast<uint32_t>(p.size());
    EXPECT_EQ(total % 2, 0u);
    // The 22 bytes are the 14 of the signature with its zero, "8BIM", the resource number 0x0409
    // and an empty name padded to two bytes.
    EXPECT_EQ(std::memcmp(p.data(), "Photoshop 3.0\0" "8BIM\x04\x09\0\0", 22), 0);
    // The resource's length stands at 22 and its data start at 26, so the length covers everything
    // after that.
    EXPECT_EQ(Big32(&p[22]), total - 26);
    // A thumbnail header of 28 bytes follows: format 1 for JPEG, width, height, stride, two sizes,
    // depth and planes. The JPEG stream thus begins at 26 + 28 = 54, where FF D8 is expected
    // below.
    EXPECT_EQ(Big32(&p[26]), 1u);
    EXPECT_EQ(Big32(&p[30]), uint32_t{MarkerWriter::kThumbWidth});
    EXPECT_EQ(Big32(&p[34]), uint32_t{MarkerWriter::kThumbHeight});
    EXPECT_EQ(Big32(&p[38]), (MarkerWriter::kThumbWidth * 24u + 31) / 32 * 4);
    EXPECT_EQ(Big32(&p[46]), total - 54);
    EXPECT_EQ(Big16(&p[50]), 24);
    EXPECT_EQ(Big16(&p[52]), 1);
    EXPECT_EQ(Big16(&p[54]), 0xFFD8);
  }
  std::fclose(list);
  FILE* text = std::fopen("jpeg_thumbnail.txt", "w");
  ASSERT_NE(text, nullptr);
  std::fprintf(text, "jpeg_profile_small.jpg %d %d\n", MarkerWriter::kThumbWidth, MarkerWriter::kThumbHeight);
  std::fclose(text);
}

// A thumbnail that compresses beyond one marker's 65533 bytes is left out;
// the image is written all the same.
TEST(JpegMarkers, AThumbnailTooLargeForAMarkerIsLeftOut) {
  constexpr uint32_t width = 400, height = 300, stride = (width * 24 + 31) / 32 * 4;
  std::vector<uint8_t> noise(size_t{stride} * height);
  uint32_t seed = 12345;
  // The upper bits are taken because the lowest bits of such a generator repeat after a few steps,
  // and a pattern would compress well.
  for (uint8_t& value : noise) {
    seed = seed * 1103515245u + 12345u;
    value = static_cast<uint8_t>(seed >> 16);
  }
  EXPECT_TRUE(BuildPhotoshopMarker(noise.data(), width, height).empty());
  // The counter-check: the first 8 x 24 = 192 bytes of the same noise fit, so the empty result
  // above comes from the size and not from the content.
  const std::vector<uint8_t> small = BuildPhotoshopMarker(noise.data(), 8, 8);
  ASSERT_FALSE(small.empty());
  EXPECT_LE(small.size(), kLargestMarkerContent);
}

TEST(JpegMarkers, ProfileChunkCounts) {
  EXPECT_EQ(IccMarkerCount(0), 0u);
  EXPECT_EQ(IccMarkerCount(1), 1u);
  // The border between one marker and two: 65519 bytes just fill one, and a single byte more needs
  // another.
  EXPECT_EQ(IccMarkerCount(65519), 1u);
  EXPECT_EQ(IccMarkerCount(65520), 2u);
  const std::vector<uint8_t> profile(70000, 7);
  // Chunk 2 of 70000 bytes carries the remaining 4481 after its 14 bytes of header. There is no
  // chunk 3, so asking for it gives an empty marker.
  EXPECT_EQ(BuildIccMarker(profile.data(), 70000, 2).size(), 14u + 70000 - 65519);
  EXPECT_TRUE(BuildIccMarker(profile.data(), 70000, 3).empty());
}

TEST_F(JpegWriterTest, ProgressTitles) {
  // The local class makes the inherited ProgressTitleId callable from the test; nothing is opened
  // or written.
  struct TitleWriter : JpegFileWriter {
    uint32_t Title(bool mirror, bool rotate) const { return ProgressTitleId(mirror, rotate); }
  } writer;
  EXPECT_EQ(writer.Title(false, false), 16024u);
  EXPECT_EQ(writer.Title(true, false), 16016u);
  EXPECT_EQ(writer.Title(true, true), 16017u);
}

}  // namespace
