// The JPEG writer against the dependency build's cjpeg given the same pixels
// and settings, its frame header and density, the outgoing comments and
// markers, a stop by the progress callback, and sinks that fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "imagelib/imagelib.h"
#include "imagelib/io_state.h"
#include "imagelib/library_context.h"
#include "imagelib/platform.h"
#include "imagelib/tests/jpeg_test_files.h"

using namespace imagelib;

namespace {

// The size is known twice, from the writer's result and from closing the sink, and the two must
// agree after a successful write.
struct Written {
  int result = 0;
  int error = 0;
  long closed_size = 0;
};

// Derives the bit depth from the channels, 24 for a PPM and 8 for a PGM. The last error is taken
// before the sink is closed, so it is the writer's own.
Written WriteJpeg(const std::string& path, const PnmImage& image, int quality, int progressive,
                  const ImageResolution* resolution) {
  Written written;
  ImageStream sink = OpenFileSink(path.c_str());
  written.result = WriteJpegFile(sink, image.samples.data(), image.width, image.height, quality, progressive,
                                 image.channels * 8, resolution);
  written.error = GetLastImageError();
  written.closed_size = CloseFileSink(sink);
  return written;
}

// The component sampling bytes (h << 4 | v) of the first frame header.
std::vector<int> FrameSampling(const std::vector<uint8_t>& jpeg) {
  // Starts behind the two bytes of the start-of-image marker and goes from segment to segment.
  for (size_t at = 2; at + 4 <= jpeg.size();) {
    int marker = jpeg[at + 1];
    size_t length = static_cast<size_t>(jpeg[at + 2] << 8 | jpeg[at + 3]);
    // C0 is a baseline frame and C2 a progressive one, the two kinds these tests write.
    if (marker == 0xC0 || marker == 0xC2) {
      std::vector<int> sampling;
      // From the marker on, a frame header has two bytes of marker, two of length, one of
      // precision and four of size, so the component count is at 9. Each component takes three
      // bytes, the first at 10, with its sampling byte second: 11, 14, 17.
      for (int c = 0; c < jpeg[at + 9]; ++c) sampling.push_back(jpeg[at + 11 + 3 * c]);
      return sampling;
    }
    // The length counts its own two bytes but not the marker's. A segment at 2 with length 16 is
    // followed by one at 20.
    at += 2 + length;
  }
  return {};
}

// The name ties a case together: it labels the test, names the file written and selects the cjpeg
// file to compare with.
struct CjpegCase {
  const char* name;
  const char* source;
  int quality;
  int progressive;
  bool one_by_one;  // every sampling factor 1 through SetJpegSampling
};

class MatchesCjpeg : public ::testing::TestWithParam<CjpegCase> {
 protected:
  // The sampling set for one case stays in the context and would change the next case's output;
  // null arrays switch it off.
  void TearDown() override { SetJpegSampling(nullptr, nullptr); }
};

TEST_P(MatchesCjpeg, ByteForByte) {
  const CjpegCase& c = GetParam();
  const int ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (c.one_by_one) SetJpegSampling(ones, ones);
  std::string path = std::string("written_") + c.name + ".jpg";
  Written written = WriteJpeg(path, ReadPnm(c.source), c.quality, c.progressive, nullptr);
  std::vector<uint8_t> ours = FileBytes(path);
  EXPECT_EQ(written.error, kImageOk);
  // On success the writer answers the number of bytes it wrote, which must be the size of the
  // whole file.
  EXPECT_EQ(written.result, static_cast<int>(ours.size()));
  EXPECT_EQ(written.closed_size, written.result);
  EXPECT_TRUE(ours == FileBytes(std::string("cjpeg_") + c.name + ".jpg"));
}

INSTANTIATE_TEST_SUITE_P(Settings, MatchesCjpeg,
                         ::testing::Values(CjpegCase{"q75", "source.ppm", 75, 0, false},
                                           CjpegCase{"q20", "source.ppm", 20, 0, false},
                                           CjpegCase{"q95_1x1", "source.ppm", 95, 0, true},
                                           CjpegCase{"q80_progressive", "source.ppm", 80, 1, false},
                                           CjpegCase{"q90_grey", "source.pgm", 90, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegWriter, WithoutSamplingTheLibrarysDefaultApplies) {
  SetJpegSampling(nullptr, nullptr);
  WriteJpeg("written_default_sampling.jpg", ReadPnm("source.ppm"), 75, 0, nullptr);
  // Luminance at 2 x 2 and both colour components at 1 x 1, so colour is stored at half the
  // resolution in each direction.
  EXPECT_EQ(FrameSampling(FileBytes("written_default_sampling.jpg")), (std::vector<int>{0x22, 0x11, 0x11}));
}

// identify checks the density of written_72dpi.jpg as well (check_jpeg_density.py).
TEST(JpegWriter, WritesTheDensityOrItsDefault) {
  const ImageResolution dpi72 = {72, 72, 1};
  // Unequal densities keep the horizontal and vertical apart on the way out and back in.
  const ImageResolution wide = {300, 150, 2};
  PnmImage source = ReadPnm("source.ppm");
  ASSERT_EQ(WriteJpeg("written_72dpi.jpg", source, 75, 0, &dpi72).error, kImageOk);
  ASSERT_EQ(WriteJpeg("written_300x150dpcm.jpg", source, 75, 0, &wide).error, kImageOk);
  ASSERT_EQ(WriteJpeg("written_no_density.jpg", source, 75, 0, nullptr).error, kImageOk);
  // Without a resolution the file gets 1, 1 and unit 0, which in JFIF is a pixel aspect ratio and
  // no real density.
  for (const auto& expected : {std::make_pair("written_72dpi.jpg", dpi72),
                               std::make_pair("written_300x150dpcm.jpg", wide),
                               std::make_pair("written_no_density.jpg", ImageResolution{1, 1, 0})}) {
    ImageStream stream = OpenFileSource(expected.first);
    int width = 0, height = 0, bits = 0;
    ImageResolution read = {-1, -1, -1};
    EXPECT_EQ(GetJpegFileInfo(stream, &width, &height, &bits, &read), 1);
    CloseFileSource(stream);
    EXPECT_EQ(read.x_density, expected.second.x_density) << expected.first;
    EXPECT_EQ(read.y_density, expected.second.y_density) << expected.first;
    EXPECT_EQ(read.unit, expected.second.unit) << expected.first;
  }
}

TEST(JpegWriter, WritesTheOutgoingCommentsAndMarkers) {
  JpegSettings& jpeg = GetContext()->jpeg;
  // The empty comment in the middle must not come back: three go out, and two are read in their
  // old order.
  jpeg.outgoing_comments = {{0xFE, "Hafen", {}}, {0xFE, "", {}}, {0xFE, "am Morgen", {}}};
  jpeg.outgoing_markers = {{0xE3, "", {1, 2, 3, 4, 5}}};
  Written written = WriteJpeg("written_markers.jpg", ReadPnm("source.ppm"), 75, 0, nullptr);
  // Emptied before the first assertion, since a fatal failure would leave the test early and later
  // files would carry these comments and markers.
  jpeg.outgoing_comments.clear();
  jpeg.outgoing_markers.clear();
  ASSERT_EQ(written.error, kImageOk);

  ImageStream stream = OpenFileSource("written_markers.jpg");
  int width = 0, height = 0, bits = 0;
  ASSERT_EQ(GetJpegFileInfo(stream, &width, &height, &bits, nullptr), 1);
  CloseFileSource(stream);
  // The header read above has filled the same context that this reference points into.
  ASSERT_EQ(jpeg.kept_comments.size(), 2u);
  EXPECT_EQ(jpeg.kept_comments[0].text, "Hafen");
  EXPECT_EQ(jpeg.kept_comments[1].text, "am Morgen");
  ASSERT_EQ(jpeg.kept_markers.size(), 1u);
  EXPECT_EQ(jpeg.kept_markers[0].marker, 0xE3);
  EXPECT_EQ(jpeg.kept_markers[0].data, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

int StopAtRow10(int done, int, void*) { return done != 10; }

TEST(JpegWriter, AStopWritesNoFileSize) {
  GetContext()->progress = StopAtRow10;
  Written written = WriteJpeg("written_stopped.jpg", ReadPnm("source.ppm"), 75, 0, nullptr);
  GetContext()->progress = nullptr;
  // The result is 0 even though rows had already been handled, so a caller cannot take a stopped
  // file for a finished one.
  EXPECT_EQ(written.result, 0);
  EXPECT_EQ(written.error, kImageStopped);
  EXPECT_EQ(GetContext()->depth, 0);
}

// Width and height are set to zero in turn, so each must be refused by itself.
TEST(JpegWriter, RefusesAnEmptyImage) {
  PnmImage source = ReadPnm("source.ppm");
  ImageStream sink = OpenFileSink("written_empty.jpg");
  EXPECT_EQ(WriteJpegFile(sink, source.samples.data(), 0, source.height, 75, 0, 24, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(WriteJpegFile(sink, source.samples.data(), source.width, 0, 75, 0, 24, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  CloseFileSink(sink);
}

// A memory sink of 300 bytes: a small image's one write at the end does not
// fit, nor does a noisy image's first full buffer during the rows.
class SmallSink : public ::testing::Test {
 protected:
  // Builds the stream by hand. Both magics have to be set, or the writer would refuse it as an
  // invalid stream before it wrote anything.
  void SetUp() override {
    state_ = static_cast<IoState*>(GlobalBlockAlloc(sizeof(IoState)));
    state_->start_magic = kIoStartMagic;
    state_->end_magic = kIoEndMagic;
    state_->kind = kIoMemory;
    state_->write_mode = 1;
    // The state only points into the vector; the fixture owns the bytes and must keep them, at the
    // same size, while the sink is in use.
    state_->memory_base = memory_.data();
    state_->capacity = static_cast<uint32_t>(memory_.size());
  }
  void TearDown() override { GlobalBlockFree(state_); }

  int Write(int width, int height, const std::vector<uint8_t>& pixels) {
    return WriteJpegFile(state_, pixels.data(), width, height, 100, 0, 24, nullptr);
  }

  IoState* state_ = nullptr;
  // Written out as a constructor call because braces around 300 would mean a list with one
  // element, not 300 bytes.
  std::vector<uint8_t> memory_ = std::vector<uint8_t>(300);
};

TEST_F(SmallSink, AFailedWriteAtTheEndGives9) {
  // A uniform picture of 192 bytes still becomes a file of more than 300, because the JPEG headers
  // and tables count as well.
  ASSERT_EQ(Write(8, 8, std::vector<uint8_t>(8 * 8 * 3, 0x80)), 0);
  EXPECT_EQ(GetLastImageError(), kImageJpegFailed);
}

TEST_F(SmallSink, AFailedWriteDuringTheRowsGives4) {
  // 196,608 bytes that compress badly, so the encoder's output buffer fills while rows are still
  // coming in. The failure then gets the write code, not the codec code of a failure at the end.
  std::vector<uint8_t> noise(256 * 256 * 3);
  uint32_t seed = 12345;
  for (uint8_t& v : noise) {
    // The fixed seed and the wrapping 32-bit arithmetic give the same noise on every run. The top
    // byte is used because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    v = static_cast<uint8_t>(seed >> 24);
  }
  ASSERT_EQ(Write(256, 256, noise), 0);
  EXPECT_EQ(GetLastImageError(), kImageWriteFailed);
}

}  // namespace
