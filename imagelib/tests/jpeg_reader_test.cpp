// The JPEG reader and header reader over files of ImageMagick and of the
// dependency build's cjpeg: pixels against the same build's djpeg, the depth
// conversions, the kept comments and markers, a stop by the progress callback
// and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "imagelib/imagelib.h"
#include "imagelib/library_context.h"
#include "imagelib/platform.h"
#include "imagelib/tests/jpeg_test_files.h"
#include "tools/tests/jpeg_decode.h"

using namespace imagelib;

namespace {

// 33 and 17 are each one more than a multiple of 16, so the picture ends in partly filled blocks
// at its right and bottom edges, with 8-pixel and 16-pixel blocks alike.
constexpr int kWidth = 33;
constexpr int kHeight = 17;

// One header read with its answer and error. The resolution starts at -1, so a field the reader
// did not write cannot pass for a real density.
struct HeaderInfo {
  int result = 0;
  int error = 0;
  int width = 0;
  int height = 0;
  int bits = 0;
  ImageResolution resolution = {-1, -1, -1};
};

// Takes the last error before closing the stream, so that it belongs to the header read. The read
// also leaves its comments and markers in this thread's context, where the tests look for them
// afterwards.
HeaderInfo ReadInfo(const std::string& path) {
  HeaderInfo info;
  ImageStream stream = OpenFileSource(path.c_str());
  info.result = GetJpegFileInfo(stream, &info.width, &info.height, &info.bits, &info.resolution);
  info.error = GetLastImageError();
  CloseFileSource(stream);
  return info;
}

// Copies each kept comment into a string and frees the block it came in. A null answer becomes
// "(none)", which makes the comparison fail instead of building a string from a null pointer.
std::vector<std::string> KeptComments() {
  std::vector<std::string> texts;
  for (int i = 0, count = CountJpegComments(); i < count; ++i) {
    char* text = GetJpegComment(i);
    texts.push_back(text ? text : "(none)");
    GlobalBlockFree(text);
  }
  return texts;
}

// The parameter is a base name: the .jpg is the input and the .pnm beside it holds djpeg's pixels.
class DecodesLikeDjpeg : public ::testing::TestWithParam<const char*> {};

TEST_P(DecodesLikeDjpeg, RgbEqualsDjpegByteForByte) {
  std::string name = GetParam();
  JpegReadResult decoded = ReadJpeg(name + ".jpg", 24);
  PnmImage reference = ReadPnm(name + ".pnm");
  // ReadPnm answers an empty image with 0 channels when the file is missing, short or not 8-bit.
  // Without this check, a failed reference and a failed decode could compare as equal.
  ASSERT_EQ(reference.channels, 3);
  EXPECT_EQ(decoded.error, kImageOk);
  EXPECT_EQ(decoded.width, reference.width);
  EXPECT_EQ(decoded.height, reference.height);
  EXPECT_TRUE(decoded.pixels == reference.samples);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodesLikeDjpeg,
                         ::testing::Values("im420", "im444", "improgressive", "im300dpi", "cjpeg"),
                         [](const auto& info) { return std::string(info.param); });

TEST(JpegReader, GreyAs24GivesTheGreyInEveryChannel) {
  JpegReadResult decoded = ReadJpeg("imgrey.jpg", 24);
  PnmImage reference = ReadPnm("imgrey.pnm");
  ASSERT_EQ(reference.channels, 1);
  ASSERT_EQ(decoded.error, kImageOk);
  // The loop indexes the decoded pixels by the reference's size, so the sizes must agree before it
  // starts.
  ASSERT_EQ(decoded.pixels.size(), reference.samples.size() * 3);
  for (size_t i = 0; i < reference.samples.size(); ++i) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(decoded.pixels[i * 3 + c], reference.samples[i]) << i;
  }
  // At 8 bits the same file must give the grey samples as they are, without any conversion.
  EXPECT_TRUE(ReadJpeg("imgrey.jpg", 8).pixels == reference.samples);
}

TEST(JpegReader, RgbAs8GivesTheTruncatedLuminance) {
  JpegReadResult decoded = ReadJpeg("im444.jpg", 8);
  PnmImage reference = ReadPnm("im444.pnm");
  ASSERT_EQ(decoded.error, kImageOk);
  ASSERT_EQ(decoded.pixels.size() * 3, reference.samples.size());
  for (size_t i = 0; i < decoded.pixels.size(); ++i) {
    const uint8_t* rgb = &reference.samples[i * 3];
    // The cast cuts the fraction off and does not round: pure green gives 0.587 * 255 = 149.685,
    // so 149 is expected and 150 would fail.
    int grey = static_cast<int>(0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]);
    ASSERT_EQ(decoded.pixels[i], grey) << i;
  }
}

// The expected values come from the four raw samples of each pixel, decoded separately from the
// library's reader.
TEST(JpegReader, CmykAs24MultipliesEachInkByBlack) {
  JpegReadResult decoded = ReadJpeg("imcmyk.jpg", 24);
  DecodedJpeg samples = DecodeJpeg8("imcmyk.jpg");
  ASSERT_EQ(samples.components, 4) << samples.error;
  ASSERT_EQ(decoded.error, kImageOk);
  // Three bytes a pixel on one side and four samples on the other: both products are twelve times
  // the pixel count.
  ASSERT_EQ(decoded.pixels.size() * 4, samples.samples.size() * 3);
  for (size_t i = 0; i < decoded.pixels.size() / 3; ++i) {
    const int* cmyk = &samples.samples[i * 4];
    // The samples are inverted, with 255 meaning no ink, so 255 and 255 give white. The division
    // drops the remainder: 200 with black 128 gives 25600 / 255 = 100.
    for (int c = 0; c < 3; ++c) ASSERT_EQ(decoded.pixels[i * 3 + c], cmyk[c] * cmyk[3] / 255) << i;
  }
}

// The two refusals have different codes. 8 is a depth the reader takes, but it has no conversion
// from CMYK to grey; 16 is not offered for any file and counts as a bad argument.
TEST(JpegReader, RefusedDepthsLeaveNoBuffer) {
  JpegReadResult cmyk_grey = ReadJpeg("imcmyk.jpg", 8);
  EXPECT_FALSE(cmyk_grey.buffer);
  EXPECT_EQ(cmyk_grey.error, kImageUnsupported);
  JpegReadResult sixteen = ReadJpeg("im444.jpg", 16);
  EXPECT_FALSE(sixteen.buffer);
  EXPECT_EQ(sixteen.error, kImageBadArgument);
}

// Returning 0 asks the library to stop, which happens at the call that reports 10.
int StopAtRow10(int done, int, void*) { return done != 10; }

TEST(JpegReader, AStopKeepsTheRowsReadSoFar) {
  GetContext()->progress = StopAtRow10;
  JpegReadResult decoded = ReadJpeg("im444.jpg", 24);
  // The callback stays in the context until it is removed and would stop later reads on this
  // thread as well.
  GetContext()->progress = nullptr;
  PnmImage reference = ReadPnm("im444.pnm");
  ASSERT_TRUE(decoded.buffer);
  EXPECT_EQ(decoded.error, kImageStopped);
  ASSERT_EQ(decoded.pixels.size(), reference.samples.size());
  // The report of 10 comes once the eleventh row is there, so rows 0 to 10 are valid: 11 * 33 * 3
  // = 1089 bytes of the 1683.
  size_t done = 11 * kWidth * 3;
  EXPECT_TRUE(std::equal(decoded.pixels.begin(), decoded.pixels.begin() + done, reference.samples.begin()));
  // The buffer keeps its full size after a stop, and the 594 bytes of the six unread rows must be
  // zero.
  EXPECT_EQ(std::count(decoded.pixels.begin() + done, decoded.pixels.end(), 0),
            static_cast<long>(decoded.pixels.size() - done));
  EXPECT_EQ(GetContext()->depth, 0);
}

TEST(JpegFileInfo, SizeComponentsAndDensity) {
  HeaderInfo colour = ReadInfo("im300dpi.jpg");
  EXPECT_EQ(colour.result, 1);
  EXPECT_EQ(colour.error, kImageOk);
  EXPECT_EQ(colour.width, kWidth);
  EXPECT_EQ(colour.height, kHeight);
  // Eight bits for each component of the file: 24 for colour, 8 for grey and 32 for CMYK, although
  // the pixel reader itself offers only 8 and 24.
  EXPECT_EQ(colour.bits, 24);
  EXPECT_EQ(colour.resolution.x_density, 300);
  EXPECT_EQ(colour.resolution.y_density, 300);
  // Unit 1 means dots per inch in a JFIF header.
  EXPECT_EQ(colour.resolution.unit, 1);
  EXPECT_EQ(ReadInfo("imgrey.jpg").bits, 8);
  EXPECT_EQ(ReadInfo("imcmyk.jpg").bits, 32);
}

TEST(JpegFileInfo, KeepsAnApp1MarkerWithItsBytes) {
  ASSERT_EQ(ReadInfo("app1.jpg").result, 1);
  ASSERT_EQ(CountJpegMarkers(), 1);
  uint8_t* data = nullptr;
  int length = 0;
  int marker = 0;
  ASSERT_EQ(GetJpegMarker(0, &data, &length, &marker), 1);
  EXPECT_EQ(marker, 0xE1);
  // Fatal, because the loop below trusts this length for its reads.
  ASSERT_EQ(length, 100);
  // The pattern wraps at 256: byte 0 is 3, and byte 23 is 253 + 3 = 256, which becomes 0.
  for (int i = 0; i < length; ++i) EXPECT_EQ(data[i], (i * 11 + 3) & 0xFF) << i;
  GlobalBlockFree(data);
  EXPECT_EQ(CountJpegComments(), 0);
}

TEST(JpegFileInfo, KeepsApp14ButNotApp15) {
  ASSERT_EQ(ReadInfo("app14_app15.jpg").result, 1);
  ASSERT_EQ(CountJpegMarkers(), 1);
  uint8_t* data = nullptr;
  int length = 0;
  int marker = 0;
  ASSERT_EQ(GetJpegMarker(0, &data, &length, &marker), 1);
  EXPECT_EQ(marker, 0xEE);
  // The string is built from the reported length, since marker data is plain bytes and need not
  // end in a zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(length)), "vierzehn");
  GlobalBlockFree(data);
}

// The JFIF header is itself an APP0 marker, so a file with nothing else to keep must leave both
// lists empty.
TEST(JpegFileInfo, App0AloneKeepsNoMarker) {
  ASSERT_EQ(ReadInfo("cjpeg.jpg").result, 1);
  EXPECT_EQ(CountJpegMarkers(), 0);
  EXPECT_EQ(CountJpegComments(), 0);
}

TEST(JpegFileInfo, KeepsTwoCommentsWithTheirTexts) {
  ASSERT_EQ(ReadInfo("twocomments.jpg").result, 1);
  EXPECT_EQ(KeptComments(), (std::vector<std::string>{"Hafen am Morgen", "zweiter Kommentar"}));
}

// The lists are filled again before each further case, so that only the next read can have emptied
// them. A failed header read empties them too, and the pixel reader replaces them with what its
// own file holds.
TEST(JpegFileInfo, EveryHeaderReadEmptiesTheLists) {
  ReadInfo("twocomments.jpg");
  ReadInfo("cjpeg.jpg");
  EXPECT_EQ(CountJpegComments(), 0);
  ReadInfo("twocomments.jpg");
  EXPECT_EQ(ReadInfo("empty.jpg").result, 0);
  EXPECT_EQ(CountJpegComments(), 0);
  ReadInfo("twocomments.jpg");
  EXPECT_EQ(ReadJpeg("app1.jpg", 24).error, kImageOk);
  EXPECT_EQ(CountJpegComments(), 0);
  EXPECT_EQ(CountJpegMarkers(), 1);
}

TEST(JpegFileInfo, AnotherThreadSeesNoneOfThem) {
  ReadInfo("twocomments.jpg");
  ReadInfo("app1.jpg");
  ReadInfo("twocomments.jpg");
  int comments = -1;
  int markers = -1;
  std::thread([&] {
    comments = CountJpegComments();
    markers = CountJpegMarkers();
  }).join();
  EXPECT_EQ(comments, 0);
  EXPECT_EQ(markers, 0);
  EXPECT_EQ(CountJpegComments(), 2);
}

// The code also settles the buffer: pixels are expected only together with kImageOk.
struct DamagedFile {
  const char* file;
  int code;
  const char* reference;  // djpeg's decoding when the file still loads
};

class DamagedJpeg : public ::testing::TestWithParam<DamagedFile> {};

// The read on a thread of its own: a decoder that never ends fails its case
// instead of holding up the whole run.
struct DamagedRead {
  JpegReadResult decoded;
  int depth = -1;
  // Set last by the reading thread, so that once it reads true the other two fields are complete
  // and can be read without a lock.
  std::atomic<bool> ended{false};
};

TEST_P(DamagedJpeg, ReadsWithItsCode) {
  const DamagedFile& damaged = GetParam();
  // Shared with the detached thread. If the wait runs out, the test returns while the read may
  // still be going, and the thread's own reference keeps the result alive.
  auto read = std::make_shared<DamagedRead>();
  std::thread([read, file = std::string(damaged.file)] {
    read->decoded = ReadJpeg(file, 24);
    // The context belongs to the thread, so its depth has to be taken here and not on the test's
    // thread.
    read->depth = GetContext()->depth;
    read->ended = true;
  }).detach();
  ASSERT_TRUE(WaitUntil([&] { return read->ended.load(); }, 10000)) << "the read never ended";
  const JpegReadResult& decoded = read->decoded;
  EXPECT_EQ(decoded.error, damaged.code);
  EXPECT_EQ(decoded.buffer, damaged.code == kImageOk);
  if (damaged.reference) {
    PnmImage reference = ReadPnm(damaged.reference);
    EXPECT_EQ(decoded.width, reference.width);
    EXPECT_EQ(decoded.height, reference.height);
    EXPECT_TRUE(decoded.pixels == reference.samples);
  }
  EXPECT_EQ(read->depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedJpeg,
                         ::testing::Values(DamagedFile{"empty.jpg", kImageJpegFailed, nullptr},
                                           DamagedFile{"cut_header.jpg", kImageJpegFailed, nullptr},
                                           DamagedFile{"cut_app1.jpg", kImageJpegFailed, nullptr},
                                           DamagedFile{"garbage.jpg", kImageJpegFailed, nullptr},
                                           DamagedFile{"twelve.jpg", kImageJpegFailed, nullptr},
                                           DamagedFile{"huge.jpg", kImageNoMemory, nullptr},
                                           DamagedFile{"zero_width.jpg", kImageJpegFailed, nullptr},
                                           // The rows past the cut would be libjpeg's filler.
                                           DamagedFile{"cut_scan.jpg", kImageReadFailed, nullptr}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           // Cuts the name at its dot, which gtest does not allow in a test name:
                           // "cut_scan.jpg" becomes "cut_scan".
                           return name.substr(0, name.find('.'));
                         });

// The header read needs no memory for pixels. At 24 bits this frame would take 65500 * 65500 * 3 =
// 12,870,750,000 bytes, and reading its pixels gives kImageNoMemory.
TEST(JpegFileInfo, AHugeFrameStillHasItsHeaderRead) {
  HeaderInfo huge = ReadInfo("huge.jpg");
  EXPECT_EQ(huge.result, 1);
  EXPECT_EQ(huge.width, 65500);
  EXPECT_EQ(huge.height, 65500);
}

}  // namespace
