// The checks every reader, information and writer entry point makes before
// its codec runs, the answer of the codecs still to come, the kept header
// data and the JPEG sampling settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "imagelib/imagelib.h"
#include "imagelib/io_state.h"
#include "imagelib/library_context.h"
#include "imagelib/platform.h"

using namespace imagelib;

namespace {

// One entry point called on a stream with a depth; answers whether it returned non-zero.
using StreamCall = std::function<bool(ImageStream stream, int bits)>;

// One row per entry point, shared by two suites: the whole table runs through the argument checks,
// and a selection by name runs through the pending check. The name also labels the generated test
// and decides whether the fixture opens a sink or a source.
struct EntryCase {
  const char* name;
  // Turns a returned pixel pointer or int result into a bool, so that readers, header readers and
  // writers can go through the same test bodies.
  StreamCall call;
  std::vector<int> offered;  // depths the entry takes; empty when the codec decides
};

// Targets for the outputs of the calls in the table. Their values are not checked; they are there
// so that a refusal comes from the stream or depth under test and not from a missing output.
int gWidth, gHeight, gBits, gColorType, gInterlace;
PaletteEntry gPalette[kPaletteEntries];
// 64 bytes: 4 x 4 pixels at up to four bytes each, enough for the deepest format of 32 bits.
const uint8_t kPixels[4 * 4 * 4] = {};

// An empty depth list has two effects: the refused-depth test skips the entry, and the other tests
// call it with 24.
std::vector<EntryCase> EntryCases() {
  return {
      {"ReadBmpFile", [](ImageStream s, int b) { return ReadBmpFile(s, &gWidth, &gHeight, b, gPalette) != nullptr; },
       {1, 8, 24}},
      {"ReadPcxFile", [](ImageStream s, int b) { return ReadPcxFile(s, &gWidth, &gHeight, b, gPalette) != nullptr; },
       {8, 24}},
      {"ReadTgaFile", [](ImageStream s, int b) { return ReadTgaFile(s, &gWidth, &gHeight, b, gPalette) != nullptr; },
       {8, 24}},
      {"ReadPsdFile", [](ImageStream s, int b) { return ReadPsdFile(s, &gWidth, &gHeight, b, gPalette) != nullptr; },
       {8, 24}},
      {"ReadTiffFile", [](ImageStream s, int b) { return ReadTiffFile(s, &gWidth, &gHeight, b, 0, 0) != nullptr; },
       {24, 32}},
      {"ReadPngFile", [](ImageStream s, int b) { return ReadPngFile(s, &gWidth, &gHeight, b, gPalette) != nullptr; },
       {8, 24, 32}},
      {"ReadJpegFile", [](ImageStream s, int b) { return ReadJpegFile(s, &gWidth, &gHeight, b) != nullptr; },
       {8, 24}},
      {"GetTiffFileInfo", [](ImageStream s, int) { return GetTiffFileInfo(s, &gWidth, &gHeight, &gBits, nullptr); },
       {}},
      {"GetJpegFileInfo", [](ImageStream s, int) { return GetJpegFileInfo(s, &gWidth, &gHeight, &gBits, nullptr); },
       {}},
      {"GetPngFileInfo",
       [](ImageStream s, int) {
         return GetPngFileInfo(s, &gWidth, &gHeight, &gBits, &gColorType, &gInterlace, nullptr);
       },
       {}},
      {"WriteBmpFile", [](ImageStream s, int b) { return WriteBmpFile(s, kPixels, 4, 4, b, 0, nullptr, 0, nullptr); },
       {}},
      {"WritePcxFile", [](ImageStream s, int b) { return WritePcxFile(s, kPixels, 4, 4, b, gPalette, nullptr); },
       {8, 24}},
      {"WriteTgaFile", [](ImageStream s, int b) { return WriteTgaFile(s, kPixels, 4, 4, b, gPalette); }, {8, 24}},
      {"WritePsdFile", [](ImageStream s, int b) { return WritePsdFile(s, kPixels, 4, 4, b, gPalette); }, {8, 24}},
      {"WriteTiffFile",
       [](ImageStream s, int b) { return WriteTiffFile(s, kPixels, 4, 4, b, gPalette, 1, nullptr); }, {8, 24}},
      {"WritePngFile",
       [](ImageStream s, int b) { return WritePngFile(s, kPixels, 4, 4, 12, b, 0, nullptr, 2, 0, 0, nullptr); },
       {}},
      {"WriteJpegFile", [](ImageStream s, int b) { return WriteJpegFile(s, kPixels, 4, 4, 75, 0, b, nullptr); },
       {8, 24}},
      {"WriteWmfFile", [](ImageStream s, int) { return WriteWmfFile(s, kPixels, 4, 4, 1); }, {}},
      {"WriteEmfFile", [](ImageStream s, int) { return WriteEmfFile(s, kPixels, 4, 4); }, {}},
  };
}

// Gives each test a newly opened stream of the direction its entry needs, so that a test which
// changes one argument gets its refusal from that argument.
class FileEntryPoint : public ::testing::TestWithParam<EntryCase> {
 protected:
  // The source file exists and can be read, but its twelve bytes of text are no image. A
  // bad-argument answer therefore has to come from the argument checks, not from a file that could
  // not be opened.
  void SetUp() override {
    std::FILE* file = std::fopen("entry_points.bin", "wb");
    std::fputs("not an image", file);
    std::fclose(file);
    // Searching backwards from position 0 can match only at the start: "WriteBmpFile" gives 0 and
    // gets a sink, "ReadBmpFile" and "GetPngFileInfo" give npos and get the source.
    stream_ = std::string(GetParam().name).rfind("Write", 0) == 0 ? OpenFileSink("entry_points_out.bin")
                                                                  : OpenFileSource("entry_points.bin");
    // A fatal failure in SetUp keeps gtest from running the test body, so no test calls its entry
    // with a stream that failed to open.
    ASSERT_NE(stream_, nullptr);
  }
  void TearDown() override { CloseFileSource(stream_); }

  // A depth that passes the entry's own check, so that the stream decides the outcome: 1 for
  // ReadBmpFile, 24 for ReadTiffFile, and 24 for WriteBmpFile, whose list is empty.
  int OfferedDepth() const { return GetParam().offered.empty() ? 24 : GetParam().offered.front(); }

  ImageStream stream_ = nullptr;
};

TEST_P(FileEntryPoint, RefusesANullStreamWith5) {
  EXPECT_FALSE(GetParam().call(nullptr, OfferedDepth()));
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
}

TEST_P(FileEntryPoint, RefusesAnInvalidStreamWith38) {
  // The block has the full size of an IoState, so its fields can be looked at, but the start and
  // end magic that mark a real stream were not set. The answer must differ from the one for a null
  // stream.
  ImageStream foreign = GlobalBlockAlloc(sizeof(IoState));
  EXPECT_FALSE(GetParam().call(foreign, OfferedDepth()));
  EXPECT_EQ(GetLastImageError(), kImageInvalidStream);
  GlobalBlockFree(foreign);
}

// Every depth of the library that the entry does not offer, one by one.
TEST_P(FileEntryPoint, RefusesEveryDepthItDoesNotOfferWith5) {
  const std::vector<int>& offered = GetParam().offered;
  if (offered.empty()) GTEST_SKIP() << "the codec checks the depth";
  // For ReadBmpFile, which offers 1, 8 and 24, this leaves 4, 16 and 32 to be refused; for
  // ReadTiffFile it leaves 1, 4, 8 and 16.
  for (int depth : {1, 4, 8, 16, 24, 32}) {
    if (std::find(offered.begin(), offered.end(), depth) != offered.end()) continue;
    EXPECT_FALSE(GetParam().call(stream_, depth)) << "depth " << depth;
    EXPECT_EQ(GetLastImageError(), kImageBadArgument) << "depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(All, FileEntryPoint, ::testing::ValuesIn(EntryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The codecs are separate pieces of work; until one is in, its entry points
// answer 28. A built codec leaves this list, and its own tests take over.
// The host build has no GDI: its metafile writers answer 28 for good.
#ifdef _WIN32
const char* const kPendingEntries[] = {""};
#else
const char* const kPendingEntries[] = {
    "WriteWmfFile", "WriteEmfFile",
};
#endif

// Picks rows by comparing names, so each pending entry keeps its call and depth list from the one
// table. Taking a name off the list ends only its pending test; the argument checks still run for
// it.
std::vector<EntryCase> PendingEntryCases() {
  std::vector<EntryCase> pending;
  for (const EntryCase& entry : EntryCases())
    for (const char* name : kPendingEntries)
      if (std::string(entry.name) == name) pending.push_back(entry);
  return pending;
}

using PendingEntryPoint = FileEntryPoint;

// The alias gives gtest a second suite name over the same fixture, which lets this test run for
// the pending entries alone.
TEST_P(PendingEntryPoint, AnswersUnsupportedUntilItsCodecIsBuilt) {
  // Goes through the offered depths because those pass the argument check; any other depth would
  // give kImageBadArgument before the missing codec could answer.
  for (int depth : GetParam().offered.empty() ? std::vector<int>{24} : GetParam().offered) {
    EXPECT_FALSE(GetParam().call(stream_, depth));
    EXPECT_EQ(GetLastImageError(), kImageUnsupported) << "depth " << depth;
  }
  // This is the depth field of the library context, not the bit depth of the loop. It must read 0
  // once the calls have returned, on the refusing path too.
  EXPECT_EQ(GetContext()->depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Pending, PendingEntryPoint, ::testing::ValuesIn(PendingEntryCases()),
                         [](const auto& info) { return std::string(info.param.name); });
// gtest reports a parameterized suite without any cases as a failure; this permits the pending
// list to select nothing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PendingEntryPoint);

// Each call lacks a pointer it needs. The readers get a sink as well, since a valid stream is
// enough to reach the check of the pointers.
TEST(ReaderArguments, MissingOutputsAreRefusedWith5) {
  ImageStream sink = OpenFileSink("entry_points_out.bin");
  EXPECT_EQ(ReadPsdFile(sink, nullptr, &gHeight, 24, gPalette), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(ReadJpegFile(sink, &gWidth, nullptr, 24), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(GetPngFileInfo(sink, &gWidth, &gHeight, &gBits, nullptr, &gInterlace, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(WriteJpegFile(sink, nullptr, 4, 4, 75, 0, 24, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  // This call and the two below take no stream, yet report a missing pointer through the same last
  // error.
  EXPECT_EQ(RenderMetafileFile(nullptr, &gWidth, &gHeight, 100, 100, 0x808080), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(ReduceToPalette(kPixels, 4, 4, nullptr, 256, gPalette, 0), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(MakeOptimalPalette(kPixels, 4, 4, 256, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  CloseFileSink(sink);
}

TEST(JpegSampling, FactorsAreClampedAndANullArrayClearsTheFlag) {
  const int horizontal[10] = {0, 2, 3, 9, -1, 1, 4, 2, 3, -7};
  const int vertical[10] = {1, 1, 2, 2, 3, 3, 5, 100, 0, 2};
  SetJpegSampling(horizontal, vertical);
  // A reference into the context, so the checks after the second SetJpegSampling call see its
  // effect without fetching the settings again.
  JpegSettings& jpeg = GetContext()->jpeg;
  EXPECT_EQ(GetLastImageError(), kImageOk);
  EXPECT_EQ(jpeg.sampling_enabled, 1);
  // Factors 1 to 4 pass unchanged and 0 becomes 1. Larger values become 4, and so do negative
  // ones: 9, -1 and -7 all end as 4, not 1.
  const int clamped_horizontal[10] = {1, 2, 3, 4, 4, 1, 4, 2, 3, 4};
  const int clamped_vertical[10] = {1, 1, 2, 2, 3, 3, 4, 4, 1, 2};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(jpeg.horizontal_sampling[i], clamped_horizontal[i]) << i;
    EXPECT_EQ(jpeg.vertical_sampling[i], clamped_vertical[i]) << i;
  }
  // One missing array is enough to switch the custom sampling off, even though the other is given.
  SetJpegSampling(horizontal, nullptr);
  EXPECT_EQ(jpeg.sampling_enabled, 0);
}

// Fills the kept lists by hand in place of a header read, so the counting and copying functions
// are tested without a codec or a file.
class KeptHeaderData : public ::testing::Test {
 protected:
  void SetUp() override {
    LibraryContext* context = GetContext();
    context->png.kept_texts = {{"Title", "Harbour", 0}, {"Comment", "taken at dawn", 1}};
    context->jpeg.kept_comments = {{0xFE, "first", {}}, {0xFE, "second", {}}};
    context->jpeg.kept_markers = {{0xE1, "", std::vector<uint8_t>(100, 0x5A)}};
  }
  // The context outlives the test, so entries left here would be counted by later tests on this
  // thread.
  void TearDown() override {
    LibraryContext* context = GetContext();
    context->png.kept_texts.clear();
    context->jpeg.kept_comments.clear();
    context->jpeg.kept_markers.clear();
  }
};

TEST_F(KeptHeaderData, PngTextsAreCopiedOut) {
  EXPECT_EQ(CountPngTexts(), 2);
  char* keyword = nullptr;
  char* text = nullptr;
  // Starts at a value that is neither flag, so the later check proves that the call wrote it.
  int compressed = -1;
  ASSERT_EQ(GetPngText(1, &keyword, &text, &compressed), 1);
  EXPECT_STREQ(keyword, "Comment");
  EXPECT_STREQ(text, "taken at dawn");
  EXPECT_EQ(compressed, 1);
  // The texts are handed out as blocks of their own, which the caller has to free.
  GlobalBlockFree(keyword);
  GlobalBlockFree(text);
  // Indexes start at 0, so with two texts 2 is the first one past the end.
  EXPECT_EQ(GetPngText(2, &keyword, &text, &compressed), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(GetPngText(-1, &keyword, &text, &compressed), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
}

TEST_F(KeptHeaderData, JpegCommentsAreCopiedOutAndTheCountIsTheLimit) {
  // Plants an old error to show that a successful count resets it to kImageOk.
  GetContext()->last_error = kImageNoMemory;
  int count = CountJpegComments();
  EXPECT_EQ(count, 2);
  EXPECT_EQ(GetLastImageError(), kImageOk);
  char* comment = GetJpegComment(1);
  ASSERT_NE(comment, nullptr);
  EXPECT_STREQ(comment, "second");
  // Six letters and the terminating zero.
  EXPECT_EQ(GlobalBlockSize(comment), 7u);
  GlobalBlockFree(comment);
  EXPECT_EQ(GetJpegComment(count), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
}

TEST_F(KeptHeaderData, JpegMarkersAreCopiedOutWithTheirCode) {
  EXPECT_EQ(CountJpegMarkers(), 1);
  uint8_t* data = nullptr;
  int length = 0;
  int marker = 0;
  ASSERT_EQ(GetJpegMarker(0, &data, &length, &marker), 1);
  EXPECT_EQ(length, 100);
  EXPECT_EQ(marker, 0xE1);
  // The last of the 100 bytes, which shows that the copy reaches the end of the data.
  EXPECT_EQ(data[99], 0x5A);
  GlobalBlockFree(data);
  EXPECT_EQ(GetJpegMarker(1, &data, &length, &marker), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
}

TEST(KeptHeaderDataPerThread, AnotherThreadKeepsNothing) {
  GetContext()->jpeg.kept_comments = {{0xFE, "mine", {}}};
  int other = -1;
  // The kept lists belong to the calling thread's context, so a new thread counts 0. The join
  // comes before other is read, and its start value of -1 shows whether the count ran.
  std::thread([&] { other = CountJpegComments(); }).join();
  EXPECT_EQ(other, 0);
  EXPECT_EQ(CountJpegComments(), 1);
  // There is no fixture here to empty the list for the tests that follow.
  GetContext()->jpeg.kept_comments.clear();
}

}  // namespace
