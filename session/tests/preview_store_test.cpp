/*
 * Runs the preview store, its bitmap rendering and the preview, zoom and prescan files through
 * real buffers and real files on disk. Samples enter the global 16-bit store as rows of planes,
 * are rendered into a bitmap of four bytes per pixel, and go out to files that are read back or
 * compared byte by byte. Two global flags, high-bit and zoomed, decide which buffers are made and
 * which file and format a write uses, so tests set them before allocating. The fixture puts these
 * globals back after each test, because the next one starts from whatever they hold.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "foundation/paths.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "session/tests/session_test_environment.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/tone_engine_state.h"

namespace {

// A file that can't be opened gives an empty vector, so a missing file shows up in the callers'
// size checks.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the path held before. The stream closes as the function returns, so the bytes
// are on disk before the caller reads the file through the store's own functions.
void WriteAll(const std::string& path, const void* bytes, size_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

// Gives the path for the standard streams above, which need the system's separator. Calls such as
// FileExists take the path as the store made it, so tests that use only those calls skip this
// step.
std::string PathOf(PreviewFileKind kind) {
  char path[kPathSize];
  // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
  // function that returns one.
  EXPECT_TRUE(PreviewFilePath(kind, path));
  std::string text = path;
  for (char& c : text)
    if (c == '\\') c = PathSeparator();  // the host takes the system's separators
  return text;
}

// The files carry the device's name, which an open image gives.
const ScanNameSource kDeviceName = {[](unsigned char* name) { PStrFromC(name, "ZIR test.tif"); }, [] { return false; },
                                    [] { return false; }};

// Gives every test a device name, which the file paths are built from, and takes back the buffers,
// prescan block and flags that a test leaves in the globals.
class PreviewStoreTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    SetScanNameSource(&kDeviceName);
  }
  void TearDown() override {
    // The name source goes first and the base class last, in the reverse order of SetUp.
    SetScanNameSource(nullptr);
    FreePreviewBuffers();
    // LoadStoredPreview leaves its block in this global. Setting it to null after disposal
    // prevents a second disposal, and the damaged-header test relies on starting with no block.
    if (gPrescanStore) DisposeMemHandle(gPrescanStore);
    gPrescanStore = nullptr;
    gHighBitPreview = false;
    gPreviewZoomed = false;
    SessionTest::TearDown();
  }
};

// Rows go in at chosen positions and come out through a different range, so a wrong row offset or
// plane stride shows up in the compared values.
TEST_F(PreviewStoreTest, StoreRowsKeepThreePlanesAndCopyGrey) {
  gHighBitPreview = true;
  ASSERT_TRUE(AllocPreviewBuffers(4, 3));
  ASSERT_NE(gPreviewStore, nullptr);
  // Four rows of three pixels, each pixel with three 16-bit samples: 4 * 3 * 6 = 72 bytes. The
  // arguments are height first, then width.
  EXPECT_EQ(gPreviewStore->size, 4u * 3 * 6);
  // A new store starts with its bytes at 0xFF, so rows not yet read appear white rather than
  // black.
  EXPECT_EQ(gPreviewStore->data[0], 0xFF);
  // A negative height marks a bitmap whose first row in memory is the top one, which lets store
  // row y and bitmap row y lie in the same order.
  EXPECT_EQ(gPreviewDib->height, -4);

  const uint16_t colour[2][9] = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 12, 13, 14, 15, 16, 17, 18, 19}};
  // Fills store rows 1 and 2. A row of nine samples is three planes of three, so 1, 2, 3 is the
  // first plane of row 1.
  ASSERT_TRUE(StoreRowsIn(&colour[0][0], 1, 2, 3, false));
  const uint16_t grey[3] = {40, 41, 42};
  // One grey row goes to row 3 and is copied into all three planes, so later steps needn't know
  // that the row was grey.
  ASSERT_TRUE(StoreRowsIn(grey, 3, 1, 3, true));
  uint16_t out[3][9];
  // Reads rows 1 to 3, so out[1] is store row 2 and out[2] is the grey row 3.
  ASSERT_TRUE(StoreRowsOut(&out[0][0], 1, 3, 3));
  EXPECT_EQ(std::vector<uint16_t>(out[1], out[1] + 9), std::vector<uint16_t>(colour[1], colour[1] + 9));
  EXPECT_EQ(std::vector<uint16_t>(out[2], out[2] + 9), std::vector<uint16_t>({40, 41, 42, 40, 41, 42, 40, 41, 42}));
  // The store has rows 0 to 3, so a write that starts at row 4 is refused rather than cut short.
  EXPECT_FALSE(StoreRowsIn(grey, 4, 1, 3, true));  // past the last row
  EXPECT_FALSE(StoreRowsOut(&out[0][0], 0, 1, 4));  // wider than the store

  // The identity table: the top 8 of 16 bits; red plane into byte 2, blue into byte 0.
  const uint16_t rgb[9] = {0x1200, 0x1200, 0x1200, 0x3400, 0x3400, 0x3400, 0x5600, 0x5600, 0x5600};
  ASSERT_TRUE(StoreRowsIn(rgb, 0, 1, 3, false));
  ASSERT_TRUE(RenderStoreToDib(gPreviewDib, nullptr));
  // Four bytes on is the second pixel of the top row. All three pixels of that row hold the same
  // colour, so a plane read with the wrong stride would give a wrong byte here.
  const uint8_t* pixel = GlobalDibBits(gPreviewDib) + 4;
  EXPECT_EQ(pixel[0], 0x56);
  EXPECT_EQ(pixel[1], 0x34);
  EXPECT_EQ(pixel[2], 0x12);
  EXPECT_EQ(PreviewConversionLut(), nullptr);  // freed after the render
}

TEST_F(PreviewStoreTest, GreyRowsFollowEachOtherAtOnePlaneEach) {
  gHighBitPreview = true;
  // Two rows tall and three wide, while the rows stored below are two samples wide: a row may be
  // narrower than the store.
  ASSERT_TRUE(AllocPreviewBuffers(3, 2));
  // Two grey rows of two samples, then samples that are no row of theirs.
  const uint16_t grey[8] = {5, 6, 7, 8, 90, 91, 92, 93};
  ASSERT_TRUE(StoreRowsIn(grey, 1, 2, 2, true));
  uint16_t out[2][6];
  ASSERT_TRUE(StoreRowsOut(&out[0][0], 1, 2, 2));
  EXPECT_EQ(std::vector<uint16_t>(out[0], out[0] + 6), std::vector<uint16_t>({5, 6, 5, 6, 5, 6}));
  EXPECT_EQ(std::vector<uint16_t>(out[1], out[1] + 6), std::vector<uint16_t>({7, 8, 7, 8, 7, 8}));
}

// A correction of one channel shows in that channel of the preview only.
TEST_F(PreviewStoreTest, EachPlaneTakesItsOwnChannelsCurve) {
  DefaultsBlock defaults;
  // Zeroes the whole block first, so that settings not named below have a known value.
  std::memset(&defaults, 0, sizeof defaults);
  SetDefault(defaults, kDefaultGammaReflective, 1.8);
  SetDefault(defaults, kDefaultZirGamma, 1.0);
  // Both high ends are 256, the top of the tone range. The frame takes them as its starting tone
  // values, and red's is then cut to 128.
  SetDefault<int16_t>(defaults, kDefaultToneOutputHigh, 256);
  SetDefault<int16_t>(defaults, kDefaultToneEndHigh, 256);
  FrameInitInputs inputs = {};
  inputs.defaults = &defaults;
  inputs.scanAreaWidth = 1.0;
  inputs.scanAreaHeight = 1.0;
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  InitFrameRecordWith(&frame, true, inputs);
  frame.colorMode = kColorModeRgb;
  // The frame's tone entries for red, green and blue are 1, 2 and 3, while the curves below are
  // numbered 0 to 2. Hence the c + 1 in the loop.
  frame.tone[1].outputHigh = 128;  // red ends at half its range
  FrameRecord* current = &frame;
  uint8_t lightSource = 0;
  // Points the tone engine at this test's own frame, defaults and light source. These are locals,
  // so the engine must be bound back to the globals before the test returns.
  BindToneEngine({&current, &defaults, &lightSource});

  gHighBitPreview = true;
  ASSERT_TRUE(AllocPreviewBuffers(1, 1));
  // The three channels are equal and well above the middle, so with equal curves the pixel would
  // be grey. Any difference between its bytes comes from the red correction.
  const uint16_t rgb[3] = {0xC000, 0xC000, 0xC000};
  ASSERT_TRUE(StoreRowsIn(rgb, 0, 1, 1, false));
  ASSERT_TRUE(RenderStoreToDib(gPreviewDib, &frame));
  const uint8_t* pixel = GlobalDibBits(gPreviewDib);
  // The expected curves are computed directly, one per channel, with the same number of entries as
  // the table that the render uses.
  uint8_t curve[3][kPreviewLutEntries];
  for (int16_t c = 0; c < 3; ++c) {
    ComputeToneTables(curve[c], frame.tone[c + 1], static_cast<int16_t>(kPreviewLutEntries),
                      static_cast<int16_t>(c + 1), 1, &frame, 1.0);
  }
  // The table has fewer entries than a sample has values, so the sample's low bits are shifted
  // away to find its entry.
  const size_t index = 0xC000 >> kPreviewLutShift;
  EXPECT_LT(pixel[2], pixel[1]) << "the red correction darkens red alone";
  // Byte 2 of the pixel is red and byte 0 is blue, so the curves are compared in reverse order.
  EXPECT_EQ(pixel[2], curve[0][index]);
  EXPECT_EQ(pixel[1], curve[1][index]);
  EXPECT_EQ(pixel[0], curve[2][index]);
  // Without this the engine would keep the addresses of locals that end with this test, and a
  // later test would read through them.
  BindToneEngine({&gCurrentFrame, &gDefaults, &gLightSourceFlag});
}

TEST_F(PreviewStoreTest, SamplingAndResampling) {
  // Nearest neighbour from width 4 to width 6.
  std::vector<int32_t> columns;
  // The result matches c * 4 / 6 with the fraction dropped: column 2 gives 1.33 and takes 1,
  // column 5 gives 3.33 and takes 3.
  for (int32_t c = 0; c < 6; ++c) columns.push_back(NearestSourceIndex(c, 4, 6));
  EXPECT_EQ(columns, std::vector<int32_t>({0, 0, 1, 2, 2, 3}));
  // One row of three planes, four samples each. Each plane is resampled by itself, so samples 6 to
  // 11 of the result come from the second plane only.
  const uint16_t source[12] = {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23};
  uint16_t wide[18];
  ResampleStoreNearest(source, 4, 1, wide, 6, 1);
  EXPECT_EQ(std::vector<uint16_t>(wide + 6, wide + 12), std::vector<uint16_t>({10, 10, 11, 12, 12, 13}));

  // f = 3: preview column j from prescan column 3j; 8-bit planes green, red, blue.
  uint8_t row[3 * 7];
  // Each plane has its own hundred, so every output byte shows which plane and column it came
  // from.
  for (int i = 0; i < 7; ++i) row[i] = static_cast<uint8_t>(100 + i), row[7 + i] = static_cast<uint8_t>(i),
                              row[14 + i] = static_cast<uint8_t>(200 + i);
  uint8_t pixels[3 * 4] = {};
  // Seven prescan columns at a step of 3 fill three pixels from columns 0, 3 and 6. Pixel 1 is
  // blue 203, green 103, red 3, and its fourth byte stays 0.
  PreviewRowFromPrescan8(row, 7, false, 3, pixels, 3);
  const uint8_t expected[12] = {200, 100, 0, 0, 203, 103, 3, 0, 206, 106, 6, 0};
  EXPECT_EQ(std::memcmp(pixels, expected, sizeof expected), 0);
  // Converted 16-bit planes come red, green, blue.
  PreviewRowFromRgbPlanes(row, 7, false, 3, pixels, 3);
  const uint8_t converted[4] = {203, 3, 103, 0};
  EXPECT_EQ(std::memcmp(pixels + 4, converted, 4), 0);

  EXPECT_TRUE(IsSmallPreviewArea(99, 100));
  EXPECT_FALSE(IsSmallPreviewArea(100, 100));
}

TEST_F(PreviewStoreTest, PrescanFileIsFilledToItsHeightWithTheLastRow) {
  const std::string path = PathOf(kPrescanFile);
  PrescanFileHeader header{};
  header.version = 1;
  header.channels = 3;
  header.bits = 16;
  header.width = 2;
  header.height = 5;
  header.prescanArea = DRect{0.5, 0.25, 4, 3};
  {
    PrescanFileWriter writer;
    // The writer takes the open file and the header together; the header's height of 5 is what
    // FillToHeight later fills up to.
    ASSERT_TRUE(writer.Begin(OpenFileReadWrite(path.c_str()), header));
    // Two rows of six samples: width 2 in three planes.
    std::vector<uint16_t> rows(2 * 6);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint16_t>(i + 1);
    ASSERT_TRUE(writer.AppendRows(rows.data(), 2));  // a cancelled prescan: two rows of five
    ASSERT_TRUE(writer.FillToHeight());
    EXPECT_EQ(writer.RowsWritten(), 5u);
  }
  const std::vector<uint8_t> bytes = ReadAll(path);
  // A 56-byte header, then five rows of 2 pixels * 3 planes * 2 bytes = 12 bytes each, 116 bytes
  // in all.
  ASSERT_EQ(bytes.size(), 56u + 5 * 12);
  EXPECT_EQ(std::memcmp(bytes.data(), &header, 56), 0);
  // Row 1, at byte 56 + 12, is the last one appended; rows 2 to 4 must repeat it.
  for (int r = 2; r < 5; ++r) EXPECT_EQ(std::memcmp(&bytes[56 + 12], &bytes[56 + r * 12], 12), 0) << r;

  ASSERT_TRUE(LoadStoredPreview());
  // The block holds the rows without the header: 5 * 12 = 60 bytes.
  EXPECT_EQ(gPrescanStore->size, 60u);
  EXPECT_EQ(gPrescanStoreRect.bottom, 5);
  EXPECT_EQ(gPrescanStoreRect.right, 2);
}

TEST_F(PreviewStoreTest, PreviewFilesRoundTrip) {
  struct Case {
    bool highBit, zoomed;
    // The expected sizes for 2 rows of 3 pixels. An 8-bit file is 4 bytes of height and width plus
    // 24 bytes of pixels, a zoom file is 32 bytes longer, and a 16-bit file has an 88-byte header
    // and 36 bytes of samples.
    size_t size;
  } cases[] = {{false, false, 4 + 2 * 3 * 4}, {false, true, 32 + 4 + 2 * 3 * 4}, {true, false, 88 + 2 * 3 * 6}};
  const DRect frame{1, 1, 2, 2};
  gPrescanArea = DRect{0, 0, 8, 10};
  for (const Case& c : cases) {
    // Both flags are set before the allocation, because the 16-bit store is filled below only in
    // the high-bit case, and the write picks its file and format by them.
    gHighBitPreview = c.highBit;
    gPreviewZoomed = c.zoomed;
    ASSERT_TRUE(AllocPreviewBuffers(2, 3));
    FillGlobalDib(gPreviewBaseDib, 0x123456);
    // The 16-bit file is written from the store and the 8-bit file from the base bitmap, so each
    // case fills the source that its file comes from.
    if (c.highBit) std::memset(gPreviewStore->data, 0x5A, gPreviewStore->size);
    ASSERT_TRUE(WritePreviewFile(frame));
    const std::vector<uint8_t> bytes = ReadAll(PathOf(c.zoomed ? kZoomFile : kPreviewFile));
    EXPECT_EQ(bytes.size(), c.size);
    if (c.highBit) {
      MemHandle samples;
      int32_t width = 0, height = 0;
      // On success the caller owns the block and disposes of it, as it does the bitmap in the
      // other branch.
      ASSERT_TRUE(ReadPreviewStoreFile(&samples, &width, &height, frame));
      EXPECT_EQ(width, 3);
      EXPECT_EQ(height, 2);
      // Byte 35 is the last of the 2 * 3 * 6 = 36, so the whole block has been read and not just
      // its start.
      EXPECT_EQ(samples->data[35], 0x5A);
      DisposeMemHandle(samples);
    } else {
      GlobalDib dib;
      ASSERT_TRUE(ReadPreviewFile(&dib, frame));
      EXPECT_EQ(std::memcmp(GlobalDibBits(dib), GlobalDibBits(gPreviewBaseDib), dib->sizeImage), 0);
      FreeGlobalDib(dib);
    }
  }
  // A zoom file counts only while the current frame lies within the prescan area.
  gHighBitPreview = false;
  gPreviewZoomed = true;
  GlobalDib dib;
  // The second case above read a zoom file back with the frame {1, 1, 2, 2}. This frame doesn't
  // lie within {0, 0, 8, 10}, so it gets no bitmap.
  EXPECT_FALSE(ReadPreviewFile(&dib, DRect{7, 9, 2, 2}));
}

// The stored preview laid out at another size covers the whole window, edges
// included, whichever of its sides changed.
TEST_F(PreviewStoreTest, AnEightBitPreviewLaidOutAtAnotherSizeFillsEveryPixel) {
  const DRect frame{1, 1, 2, 2};
  gPrescanArea = DRect{0, 0, 8, 10};
  const struct {
    int32_t width, height;
  } layouts[] = {{7, 5}, {3, 5}, {7, 2}, {3, 2}};  // stored: 3 x 2
  for (const auto& layout : layouts) {
    ASSERT_TRUE(AllocPreviewBuffers(2, 3));
    FillGlobalDib(gPreviewBaseDib, 0x123456);
    // The pixel is read back from the filled bitmap, so the comparison needs no assumption about
    // how the fill orders the colour's bytes.
    uint32_t stored;
    std::memcpy(&stored, GlobalDibBits(gPreviewBaseDib), sizeof stored);
    // The file has to be written before the layout, which replaces both bitmaps and takes its
    // picture from the stored preview.
    ASSERT_TRUE(WritePreviewFile(frame));
    ASSERT_TRUE(MakePreviewBitmap(layout.width, layout.height, frame, nullptr));
    // Both bitmaps are checked, because the layout has to fill the base as well as the one shown.
    for (GlobalDib dib : {gPreviewBaseDib, gPreviewDib}) {
      ASSERT_EQ(dib->width, layout.width);
      ASSERT_EQ(GlobalDibHeight(dib), layout.height);
      for (int32_t y = 0; y < layout.height; ++y)
        for (int32_t x = 0; x < layout.width; ++x) {
          uint32_t shown;
          std::memcpy(&shown, GlobalDibBits(dib) + y * GlobalDibStride(dib) + x * 4, sizeof shown);
          EXPECT_EQ(shown, stored) << layout.width << " x " << layout.height << ": " << x << ", " << y;
        }
    }
  }
}

// A 16-bit preview laid out at another size is made from its stored samples:
// each pixel shows the colour of the stored sample nearest to it, in both
// bitmaps, as the stored preview showed it at its own size.
TEST_F(PreviewStoreTest, AHighBitPreviewLaidOutLargerShowsItsNearestStoredSamples) {
  const DRect frame{1, 1, 2, 2};
  gPrescanArea = DRect{0, 0, 8, 10};
  gHighBitPreview = true;
  ASSERT_TRUE(AllocPreviewBuffers(2, 3));
  auto* samples = reinterpret_cast<uint16_t*>(gPreviewStore->data);
  // The 18 samples run from 1000 to 3000 * 17 + 1000 = 52000, which fits in 16 bits. A step of
  // 3000 is more than the 256 values that share one 8-bit level, so neighbouring samples stay
  // different after rendering.
  for (int i = 0; i < 2 * 3 * 3; ++i) samples[i] = static_cast<uint16_t>(3000 * i + 1000);
  ASSERT_TRUE(RenderStoreToDib(gPreviewDib, nullptr));
  const auto pixel = [](GlobalDib dib, int32_t x, int32_t y) {
    uint32_t shown;
    std::memcpy(&shown, GlobalDibBits(dib) + y * GlobalDibStride(dib) + x * 4, sizeof shown);
    // Drops the fourth byte, which carries no colour.
    return shown & 0xFFFFFF;
  };
  // The small picture is copied out now, because laying out the larger one replaces the bitmap it
  // is read from.
  uint32_t small[2][3];
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) small[y][x] = pixel(gPreviewDib, x, y);
  // Guards the comparison below: if the render had left one flat colour, every pixel would match
  // whichever sample it was taken from.
  ASSERT_NE(small[0][0], small[1][2]);
  ASSERT_TRUE(WritePreviewFile(frame));

  ASSERT_TRUE(MakePreviewBitmap(7, 5, frame, nullptr));
  for (GlobalDib dib : {gPreviewBaseDib, gPreviewDib}) {
    ASSERT_EQ(dib->width, 7);
    ASSERT_EQ(GlobalDibHeight(dib), 5);
    // The last pixel, x = 6 and y = 4, takes stored column 2 and row 1, since 6 * 3 / 7 = 2.57 and
    // 4 * 2 / 5 = 1.6 with the fractions dropped.
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(pixel(dib, x, y), small[NearestSourceIndex(y, 2, 5)][NearestSourceIndex(x, 3, 7)]) << x << ", " << y;
  }
}

// Headers are not trusted: sizes that overflow or pass the end of the file give no preview.
TEST_F(PreviewStoreTest, DamagedHeadersAreRefused) {
  // Height comes before width, as in the file. 2 x 3 pixels need 24 bytes and get 23; two cases
  // have a zero side; 65535 * 65535 * 4 is about 17 thousand million, which doesn't fit in 32
  // bits.
  struct EightBit {
    uint16_t height, width;
    size_t rowBytes;
  } eight[] = {{2, 3, 23}, {0, 3, 0}, {2, 0, 0}, {0xFFFF, 0xFFFF, 48}};
  for (const EightBit& c : eight) {
    std::vector<uint8_t> file(4 + c.rowBytes);
    std::memcpy(file.data(), &c.height, 2);
    std::memcpy(file.data() + 2, &c.width, 2);
    WriteAll(PathOf(kPreviewFile), file.data(), file.size());
    // Starts as null, so the check below shows that a refused file hands no bitmap to the caller.
    GlobalDib dib = nullptr;
    EXPECT_FALSE(ReadPreviewFile(&dib, DRect{})) << c.height << " x " << c.width;
    EXPECT_EQ(dib, nullptr);
  }

  gHighBitPreview = true;
  // 2 x 2 needs 24 bytes and has 23. The second case has the right size but a nonzero first field.
  // 0x10000 * 0x10000 is 2^32, which wraps to 0 in 32 bits, and 0xFFFFFFFF would be -1 as a signed
  // width. The last has no rows.
  struct Store {
    uint32_t zero0, width, height;
    size_t samples;
  } stores[] = {{0, 2, 2, 23}, {1, 1, 1, 6}, {0, 0x10000, 0x10000, 6}, {0, 0xFFFFFFFF, 3, 6}, {0, 1, 0, 6}};
  for (const Store& c : stores) {
    PreviewStoreHeader header{};
    header.zero0 = c.zero0;
    header.channels = 3;
    header.bits = 16;
    header.width = c.width;
    header.height = c.height;
    std::vector<uint8_t> file(sizeof header + c.samples);
    std::memcpy(file.data(), &header, sizeof header);
    WriteAll(PathOf(kPreviewFile), file.data(), file.size());
    MemHandle samples = nullptr;
    int32_t width = 0, height = 0;
    EXPECT_FALSE(ReadPreviewStoreFile(&samples, &width, &height, DRect{})) << c.width << " x " << c.height;
  }

  // In the first four cases the row bytes match the header, for example 2 * 2 * 3 * 2 = 24, so the
  // field under test is the only reason to refuse. 30000 * 30000 * 6 is 5.4 thousand million
  // bytes, more than 32 bits can count.
  struct Prescan {
    uint32_t version;
    uint16_t channels, single, bits;
    uint32_t width, height;
    size_t rowBytes;
  } prescans[] = {
      {1, 3, 0, 8, 2, 2, 12},         // 8 bits is no stored prescan
      {1, 1, 0, 16, 2, 2, 8},         // nor is one channel
      {1, 3, 1, 16, 2, 2, 24},        // nor a single-channel prescan
      {2, 3, 0, 16, 2, 2, 24},        // an unknown version
      {1, 3, 0, 16, 2, 2, 23},        // rows past the end
      {1, 3, 0, 16, 0xFFFFFFF, 0xFFFFFFF, 24},
      {1, 3, 0, 16, 30000, 30000, 24},  // more than one block would hold
  };
  for (const Prescan& c : prescans) {
    PrescanFileHeader header{};
    header.version = c.version;
    header.channels = c.channels;
    header.singleChannel = c.single;
    header.bits = c.bits;
    header.width = c.width;
    header.height = c.height;
    std::vector<uint8_t> file(sizeof header + c.rowBytes);
    std::memcpy(file.data(), &header, sizeof header);
    WriteAll(PathOf(kPrescanFile), file.data(), file.size());
    EXPECT_FALSE(LoadStoredPreview()) << c.version << " " << c.channels << " " << c.bits << " " << c.width;
    // A refusal leaves the global null, so no block from a damaged file is taken for a loaded
    // prescan.
    EXPECT_EQ(gPrescanStore, nullptr);
  }
}

TEST_F(PreviewStoreTest, DeletingPreviewFilesByKind) {
  // Builds the path from explicit keys, so the test can name files that don't belong to the
  // current settings.
  auto path = [](PreviewFileKind kind, bool transparent, bool optionUnit, int16_t slot) {
    char text[kPathSize];
    EXPECT_TRUE(PreviewFilePathFor(kind, transparent, optionUnit, slot, text));
    return std::string(text);
  };
  struct File {
    PreviewFileKind kind;
    bool transparent, optionUnit;
    int16_t slot;
    bool previewFile;  // deleted with the previews, else with the zoom files
  } files[] = {
      {kPreviewFile, false, false, 0, true}, {kPreviewFile, true, false, 0, true},
      {kPreviewFile, true, true, 9, true},   {kPrescanFile, false, false, 0, true},
      {kZoomFile, false, false, 0, false},   {kZoomFile, true, true, 3, false},
  };
  for (bool previews : {true, false}) {
    // Opening for read and write creates the file, and closing it at once leaves it empty. Its
    // existence is all that this test looks at.
    for (const File& f : files) CloseFile(OpenFileReadWrite(path(f.kind, f.transparent, f.optionUnit, f.slot).c_str()));
    EXPECT_TRUE(PreviewFileExists(false));
    // The first flag deletes the preview and prescan files and the second the zoom files, for
    // every combination of keys in the table. Each round sets just one flag and recreates the
    // files first.
    DeletePreviewFiles(previews, !previews);
    for (const File& f : files)
      EXPECT_EQ(FileExists(path(f.kind, f.transparent, f.optionUnit, f.slot).c_str()), f.previewFile != previews)
          << f.kind << " " << f.transparent << f.optionUnit << f.slot << " previews " << previews;
  }
  // The current keys alone: the preview and prescan files, or the zoom file.
  for (const File& f : files) CloseFile(OpenFileReadWrite(path(f.kind, f.transparent, f.optionUnit, f.slot).c_str()));
  // The zoomed flag is off here, so this removes the preview and prescan files of the current
  // keys: not transparent, no option unit, slot 0. The transparent preview and the zoom files
  // stay.
  DeleteCurrentPreviewFiles();
  EXPECT_FALSE(PreviewFileExists(false));
  EXPECT_FALSE(FileExists(path(kPrescanFile, false, false, 0).c_str()));
  EXPECT_TRUE(FileExists(path(kPreviewFile, true, false, 0).c_str()));
  EXPECT_TRUE(PreviewFileExists(true));
  // Removes the zoom file of the current keys; the one for the transparent option unit in slot 3
  // stays.
  DeletePreviewAuxFile();
  EXPECT_FALSE(PreviewFileExists(true));
  EXPECT_TRUE(FileExists(path(kZoomFile, true, true, 3).c_str()));
}

}  // namespace
