// The image transfers over the real scan session, driven as a host drives
// them: a generated image is the device, the host negotiates pixel type, bit
// depth and transfer mechanism, enables the source, the scan command announces
// the image, and the host pulls it as memory blocks (also as the host that
// takes whole blocks only) or as the native bitmap. Every received row is
// checked against the image file's own pixels (no corrections, the image's
// own resolution).
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/color_hsl.h"
#include "foundation/dib.h"
#include "foundation/memory.h"
#include "foundation/progress/progress_window.h"
#include "frames/orientation/preview_orientation.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "twain/native_dib.h"
#include "twain/tests/transfer_test_support.h"
#include "twain/tests/twain_test_support.h"
#include "twain/transfer_state.h"
#include "twain/transfers.h"

namespace {

// Sizes chosen against the scan's bands of about a million bytes: the wide
// images take more than one band (8-bit RGB of 3000 pixels: bands of 110 rows).
constexpr GeneratedImage kRgb8Wide = {3, 8, 3000, 120, 300};
// 38 RGB pixels fill 114 bytes, which a memory row pads to 116, so the checks for zero padding
// have two bytes to look at.
constexpr GeneratedImage kRgb8Small = {3, 8, 38, 24, 300};
constexpr GeneratedImage kGrey8Wide = {1, 8, 10000, 130, 300};
constexpr GeneratedImage kGrey8Small = {1, 8, 41, 19, 150};
// 45 pixels are no multiple of eight: as 1-bit pixels they leave three unused bits in the sixth
// byte, and the six bytes are then padded to eight.
constexpr GeneratedImage kBwSource = {1, 8, 45, 17, 600};
constexpr GeneratedImage kRgb16Wide = {3, 16, 2000, 100, 300};
constexpr GeneratedImage kRgb16Small = {3, 16, 22, 14, 300};
constexpr GeneratedImage kGrey16Small = {1, 16, 19, 11, 300};
constexpr GeneratedImage kCmykSource = {3, 8, 2000, 130, 300};

// What the host asks for before it enables the source.
struct HostRequest {
  TW_UINT16 pixelType;
  // Bits per sample, not per pixel: a CMYK request of 8 means 32 bits a pixel, an RGB request of
  // 16 means 48.
  TW_UINT16 bitDepth;
  TW_UINT16 mechanism;
  TW_UINT16 flavor = TWPF_CHOCOLATE;  // of the pixel type the source then names
};

// The flavor stays at its default, chocolate; MemoryTransferTest replaces it from its own table.
constexpr HostRequest kRgbMemory = {TWPT_RGB, 8, TWSX_MEMORY};
constexpr HostRequest kGreyMemory = {TWPT_GRAY, 8, TWSX_MEMORY};

// Bytes of one row in a memory transfer: the row's bits rounded up to whole bytes, then to a
// multiple of four. 45 black-and-white pixels give 45 bits, 6 bytes, 8 padded; 38 RGB pixels of 8
// bits give 114, padded to 116. CMYK counts 32 bits a pixel, although the image behind it has
// three samples.
TW_UINT32 MemoryRowBytesOf(TW_UINT16 pixelType, const GeneratedImage& image) {
  const uint32_t bits = pixelType == TWPT_BW ? 1 : pixelType == TWPT_CMYK ? 32 : image.samplesPerPixel * image.bits;
  return ((static_cast<uint32_t>(image.columns) * bits + 7) / 8 + 3) & ~3u;
}

// Plays the host for the tests below. ScanReady takes a generated image as far as the ready state;
// from there PullWholeImage fetches it in blocks and ExpectRowsOf compares them with the pattern,
// or NativeTransfer fetches it in one call. The source keeps its state in globals, so whatever a
// test changes there outlives the fixture object unless TearDown puts it back.
class TransferTest : public TwainModuleTest {
 protected:
  void TearDown() override {
#ifdef _WIN32
    // A cancelled scan leaves the flag set until the next window opens.
    while (GetProgressWindow()) ProgressClose();
    SetProgressCancelled(false);
#endif
    // The orientation and the kept rows are global: a mirrored preview or rows left by a test that
    // stopped halfway would otherwise reach the next test.
    SetPreviewOrientation(0, 0, 0);
    DropLeftoverRows();
    TwainModuleTest::TearDown();
  }

  // Opens the source over the image, negotiates, enables it and lets the
  // scan command announce the image (state 6). Before the scan command
  // `beforeScan` plays the user's part.
  template <typename UserPart>
  void ScanReady(const GeneratedImage& image, const HostRequest& request, UserPart beforeScan) {
    // Tests that loop over several images call this again while the source is still open from the
    // round before; closing it lets Open start from the loaded state each time.
    if (gTwainState != kStateLoaded) Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr);
    // The counter gives each scan of a test its own file, bild1.tif, then bild2.tif, so a later
    // image never overwrites an earlier one.
    const std::string path = (folder_ / ("bild" + std::to_string(++images_) + ".tif")).string();
    image.WriteTiff(path);
    RememberImage(path);
    ASSERT_EQ(Open(), TWRC_SUCCESS);
    // The image's own resolution: one image pixel for each pixel of the scan.
    ASSERT_NO_FATAL_FAILURE(Negotiate(request.mechanism, request.pixelType, request.bitDepth, image.dpi));
    // The flavor belongs to the pixel type, so it is set after Negotiate has chosen that type.
    ASSERT_EQ(Set(ICAP_PIXELFLAVOR, TWTY_UINT16, request.flavor), TWRC_SUCCESS);
    ASSERT_EQ(Enable(), TWRC_SUCCESS);
    // The settings below are written through this pointer, so the test has to stop here if
    // enabling made no current frame.
    ASSERT_NE(gCurrentFrame, nullptr);
    gCurrentFrame->filterMode = 0;  // the user's choice: no filter over the rows
    // 16-bit samples as the file holds them: the user's raw bit-depth choice, without tone curves.
    if (request.bitDepth == 16) gCurrentFrame->bitDepthChoice = 1;
    // The user's part runs after the settings above so that it can override them:
    // LayoutsWithoutAPixelTypeAreRefused sets the bit-depth choice back to 0 here. It must also
    // come before the scan command, which acts on these settings.
    beforeScan();
    ASSERT_TRUE(StartTransferFromUi());
    ASSERT_EQ(gTwainState, kStateTransferReady);
    // Layouts without a pixel type are not described; the tests of those say so.
    TW_IMAGEINFO info = {};
    if (Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) return;
    // The unary plus hands the macro a temporary copy. The assertion macros take their arguments
    // by reference, and a field of a packed TWAIN record cannot be bound to one.
    ASSERT_EQ(+info.ImageWidth, image.columns) << "the frame covers the whole image";
    ASSERT_EQ(+info.ImageLength, image.rows) << "the frame covers the whole image";
  }
  // An overload instead of a default argument, because a template type cannot be deduced from a
  // default argument.
  void ScanReady(const GeneratedImage& image, const HostRequest& request) {
    ScanReady(image, request, [] {});
  }

  // Asks for one block into the host's own buffer. The record is cleared first, so that no count
  // or offset of the previous block can pass for an answer to this call, and the whole size of the
  // vector is offered as the buffer's length.
  TW_UINT16 MemoryBlock(TW_IMAGEMEMXFER* transfer, std::vector<uint8_t>& buffer) {
    *transfer = TW_IMAGEMEMXFER{};
    transfer->Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, static_cast<TW_UINT32>(buffer.size()), buffer.data()};
    return Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, transfer);
  }

  // Pulls blocks until the transfer ends; every row lands in the image at its offset.
  struct Received {
    // Indexed by the row's place in the transferred image. An empty entry is a row that has not
    // arrived; a filled one holds the full BytesPerRow, padding included.
    std::vector<std::vector<uint8_t>> rows;
    // Rows of each successful block in order of arrival, which shows how the source cut the image
    // into blocks.
    std::vector<uint32_t> blockRows;
    // The answer that ended the loop: TWRC_XFERDONE for a complete image, and TWRC_SUCCESS only if
    // the guard ran out first.
    TW_UINT16 lastAnswer;
    TW_UINT32 lastRows;
  };
  // Only blocks answered with TWRC_SUCCESS are stored, so the closing TWRC_XFERDONE is expected to
  // bring no rows of its own. A row that never came stays empty and is reported later by
  // ExpectRowsOf.
  Received PullWholeImage(const GeneratedImage& image, uint32_t bufferBytes) {
    Received received{std::vector<std::vector<uint8_t>>(image.rows), {}, TWRC_SUCCESS, 0};
    std::vector<uint8_t> buffer(bufferBytes);
    TW_IMAGEMEMXFER transfer;
    // The bound ends the test if the source keeps answering success; even one row a block, the
    // tallest image here needs only 230 rounds.
    for (int guard = 0; guard < 10000; ++guard) {
      received.lastAnswer = MemoryBlock(&transfer, buffer);
      received.lastRows = transfer.Rows;
      if (received.lastAnswer != TWRC_SUCCESS) break;
      EXPECT_EQ(+transfer.Columns, static_cast<TW_UINT32>(image.columns));
      EXPECT_EQ(+transfer.XOffset, 0u);
      EXPECT_EQ(+transfer.BytesWritten, transfer.Rows * transfer.BytesPerRow);
      received.blockRows.push_back(+transfer.Rows);
      for (uint32_t i = 0; i < transfer.Rows; ++i) {
        // The row's place comes from the block's own offset and not from the order of arrival,
        // since a mirrored scan delivers its bands from the bottom up.
        const uint32_t y = transfer.YOffset + i;
        // Checked before the vector is indexed: a wrong offset becomes a test failure instead of
        // an access past its end.
        if (y >= static_cast<uint32_t>(image.rows)) {
          ADD_FAILURE() << "row " << y << " outside the image";
          continue;
        }
        EXPECT_TRUE(received.rows[y].empty()) << "row " << y << " twice";
        const uint8_t* row = buffer.data() + i * transfer.BytesPerRow;
        received.rows[y].assign(row, row + transfer.BytesPerRow);
      }
    }
    return received;
  }

  // Each row the image's own, the rest of the host's row zero.
  void ExpectRowsOf(const GeneratedImage& image, TW_UINT16 pixelType, const Received& received, bool invert) {
    // Stops after five wrong rows, so that a shifted image does not flood the log with one failure
    // for each row.
    int wrong = 0;
    for (int y = 0; y < image.rows && wrong < 5; ++y) {
      const std::vector<uint8_t> wanted = image.HostRow(pixelType, y, image.columns, invert);
      const std::vector<uint8_t>& row = received.rows[y];
      // A row that never arrived is empty and fails here. The check must come first, because the
      // comparison below reads wanted.size() bytes from the row without looking at its length.
      ASSERT_GE(row.size(), wanted.size()) << "row " << y;
      bool same = std::equal(wanted.begin(), wanted.end(), row.begin());
      for (size_t i = wanted.size(); i < row.size(); ++i) same = same && row[i] == 0;
      if (!same) {
        // The first byte that differs from the pattern. If only the padding is wrong this is
        // wanted.size(), for example 114 for an RGB row of 38 pixels.
        const size_t at = std::mismatch(wanted.begin(), wanted.end(), row.begin()).first - wanted.begin();
        ADD_FAILURE() << "row " << y << " differs from byte " << at;
        ++wrong;
      }
    }
  }

  TW_HANDLE NativeTransfer(TW_UINT16* answer) {
    // Starts with a value that is neither null nor a real handle, so a null result proves that the
    // source cleared it.
    TW_HANDLE bitmap = reinterpret_cast<TW_HANDLE>(1);
    *answer = Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap);
    return bitmap;
  }

  // The progress window of the scan, which only the Windows build shows, is
  // the test program's own dialog; a person cancels it by holding Ctrl with
  // the number pad's full stop, which the scan sees at its next progress update.
  static bool ProgressWindowShown() {
#ifdef _WIN32
    return true;
#else
    return false;
#endif
  }
  void ShowProgressOfThisProgram() {
#ifdef _WIN32
    SetModuleInstance(GetModuleHandleA(nullptr));
#endif
  }
  void PressCancelKeys() {
#ifdef _WIN32
    system_->keysDown = {VK_CONTROL, VK_DECIMAL};
#endif
  }

  int images_ = 0;
};

// --- memory set-up --------------------------------------------------------

TEST_F(TransferTest, SetupBeforeAScanAnswersFixedSizes) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  // The first round asks with the source merely open, the second after it is enabled; without an
  // announced image both get the same sizes.
  for (int step = 0; step < 2; ++step) {
    if (step == 1) {
      ASSERT_EQ(Enable(), TWRC_SUCCESS);
    }
    TW_SETUPMEMXFER setup = {};
    ASSERT_EQ(Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS) << gTwainState;
    EXPECT_EQ(+setup.MinBufSize, 400u);
    EXPECT_EQ(+setup.MaxBufSize, 2048u);
    EXPECT_EQ(+setup.Preferred, 1024u);
  }
}

// 3001 grey pixels are padded to 3004 bytes. For 400 rows the largest block is 332 rows, 997,328
// bytes, and one row more would pass a million; the preferred block is 21 rows, 63,084 bytes, and
// one row more would pass 65,536. With only ten rows in the image both sizes drop to 30,040.
TEST_F(TransferTest, SetupOfAScanRoundsTheRowBytesUpToFour) {
  const struct {
    int rows;
    uint32_t maxRows, preferredRows;
  } cases[] = {{400, 332, 21}, {10, 10, 10}};  // a short image caps both at its rows
  for (const auto& c : cases) {
    const GeneratedImage image = {1, 8, 3001, c.rows, 150};
    ScanReady(image, kGreyMemory);
    TW_SETUPMEMXFER setup = {};
    ASSERT_EQ(Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
    EXPECT_EQ(+setup.MinBufSize, 3004u);
    EXPECT_EQ(+setup.MaxBufSize, c.maxRows * 3004u) << c.rows;
    EXPECT_EQ(+setup.Preferred, c.preferredRows * 3004u) << c.rows;
  }
}

TEST_F(TransferTest, SetupRefusesWrongCalls) {
  BringToState(kStateTransferReady);
  TW_SETUPMEMXFER setup = {};
  gSession->rowBytes = 0;  // no image description: no division by its row bytes
  EXPECT_EQ(Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_OPERATIONERROR);
  EXPECT_EQ(Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_SET, &setup), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADPROTOCOL);
  // The state is written directly, which tries the call in the transferring state without any
  // block having been fetched.
  gTwainState = kStateTransferring;
  EXPECT_EQ(Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_SEQERROR);
}

TEST_F(TransferTest, SetupFreesRowsKeptBack) {
  ScanReady(kRgb8Small, kRgbMemory);
  // Planted as if an earlier transfer had kept three rows back. The block comes from AllocBlock,
  // and the source takes over the duty of freeing it.
  gLeftoverRows = LeftoverRows{3, static_cast<uint8_t*>(AllocBlock(300))};
  TW_SETUPMEMXFER setup = {};
  ASSERT_EQ(Call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
  EXPECT_EQ(gLeftoverRows.count, 0u);
  EXPECT_EQ(gLeftoverRows.rows, nullptr);  // freed, as the leak checker of the host build confirms
}

// --- image information and layout -----------------------------------------

TEST_F(TransferTest, ImageInfoDescribesTheScan) {
  ScanReady(kRgb16Small, {TWPT_RGB, 16, TWSX_MEMORY});
  TW_IMAGEINFO info;
  // Filled with a pattern first, so that a field the source leaves unwritten shows up. The five
  // unused entries of BitsPerSample have to come back as zero, not as leftovers.
  std::memset(&info, 0x5A, sizeof info);
  ASSERT_EQ(Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
  EXPECT_EQ(+info.XResolution.Whole, 300);
  EXPECT_EQ(+info.XResolution.Frac, 0);
  EXPECT_EQ(+info.YResolution.Whole, 300);
  EXPECT_EQ(+info.ImageWidth, 22);
  EXPECT_EQ(+info.ImageLength, 14);
  EXPECT_EQ(+info.SamplesPerPixel, 3);
  const TW_INT16 bits[8] = {16, 16, 16, 0, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(+info.BitsPerSample[i], bits[i]) << i;
  EXPECT_EQ(+info.BitsPerPixel, 48);
  EXPECT_EQ(+info.Planar, 0);
  EXPECT_EQ(+info.PixelType, TWPT_RGB);
  EXPECT_EQ(+info.Compression, TWCP_NONE);
}

TEST_F(TransferTest, ImageInfoOnlyWhenReady) {
  BringToState(kStateTransferReady);
  TW_IMAGEINFO info = {};
  // The states on either side of the ready state: before an image is announced and once its
  // transfer has begun.
  for (int32_t state : {kStateEnabled, kStateTransferring}) {
    gTwainState = state;
    EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
    EXPECT_EQ(Status(), TWCC_SEQERROR);
  }
  // Back in the right state, a wrong message gets a different condition code: a protocol error
  // instead of a sequence error.
  gTwainState = kStateTransferReady;
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGEINFO, MSG_SET, &info), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADPROTOCOL);
}

TEST_F(TransferTest, ImageLayoutIsTheWholeImageInInches) {
  ScanReady({1, 8, 450, 300, 150}, kGreyMemory);  // 150 dpi: 3 x 2 inches
  for (TW_UINT16 message : {MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT}) {
    TW_IMAGELAYOUT layout;
    std::memset(&layout, 0x5A, sizeof layout);
    ASSERT_EQ(Call(DG_IMAGE, DAT_IMAGELAYOUT, message, &layout), TWRC_SUCCESS);
    EXPECT_EQ(Fix32ToDouble(layout.Frame.Left), 0.0);
    EXPECT_EQ(Fix32ToDouble(layout.Frame.Top), 0.0);
    // A Fix32 counts in steps of 1/65536 inch, about 0.000015, so the tolerance leaves room for
    // rounding in the conversion from pixels.
    EXPECT_NEAR(Fix32ToDouble(layout.Frame.Right), 3.0, 1e-4);
    EXPECT_NEAR(Fix32ToDouble(layout.Frame.Bottom), 2.0, 1e-4);
    EXPECT_EQ(+layout.DocumentNumber, 1u);
    EXPECT_EQ(+layout.PageNumber, 1u);
    EXPECT_EQ(+layout.FrameNumber, 1u);
  }
  TW_IMAGELAYOUT layout = {};
  // Setting and resetting are answered with success even for a layout of zeros; only the answer is
  // checked, not an effect on the frame.
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, &layout), TWRC_SUCCESS);
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_RESET, &layout), TWRC_SUCCESS);
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGELAYOUT, MSG_GETFIRST, &layout), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADPROTOCOL);
}

// --- memory transfers -----------------------------------------------------

TEST_F(TransferTest, MemoryBufferMustHoldOneRowAndNoMoreThanTheLargestBlock) {
  ScanReady(kRgb8Small, kRgbMemory);
  const uint32_t rb = MemoryRowBytesOf(TWPT_RGB, kRgb8Small);  // 116
  // One byte less than a row, the smallest miss.
  std::vector<uint8_t> buffer(rb - 1);
  TW_IMAGEMEMXFER transfer;
  EXPECT_EQ(MemoryBlock(&transfer, buffer), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADVALUE);
  // A refused buffer leaves the image pending, so the host may try again with another size, as the
  // steps below do.
  EXPECT_EQ(gTwainState, kStateTransferReady);

  // All 24 rows take 2784 bytes, which is the largest block for so small an image; 2785 is one
  // byte too many.
  buffer.resize(24 * rb + 1);
  EXPECT_EQ(MemoryBlock(&transfer, buffer), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADVALUE);
  EXPECT_EQ(gTwainState, kStateTransferReady);

  buffer.resize(rb);
  ASSERT_EQ(MemoryBlock(&transfer, buffer), TWRC_SUCCESS);
  // The first block that succeeds moves the source on to transferring; the two refusals before it
  // did not.
  EXPECT_EQ(gTwainState, kStateTransferring);
  EXPECT_EQ(+transfer.Rows, 1u);
  EXPECT_EQ(+transfer.BytesPerRow, rb);
  EXPECT_EQ(+transfer.YOffset, 0u);
  const std::vector<uint8_t> first = kRgb8Small.HostRow(TWPT_RGB, 0, kRgb8Small.columns, false);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), buffer.begin()));

  // Once transferring, a buffer shorter than a row would never finish.
  buffer.resize(rb - 1);
  EXPECT_EQ(MemoryBlock(&transfer, buffer), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADVALUE);
}

TEST_F(TransferTest, MemoryTransferOutOfStateOrWithAnotherMessage) {
  BringToState(kStateEnabled);
  std::vector<uint8_t> buffer(1024);
  TW_IMAGEMEMXFER transfer = {};
  EXPECT_EQ(MemoryBlock(&transfer, buffer), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_SEQERROR);
  gTwainState = kStateTransferReady;
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_SET, &transfer), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADPROTOCOL);
}

struct MemoryCase {
  const char* name;
  GeneratedImage image;
  HostRequest request;
  // Replaces the flavor inside the request, so cases of both flavors can share kRgbMemory and
  // kGreyMemory.
  TW_UINT16 flavor;
  // Whether the bytes are the complement of what HostRow builds. For 8-bit grey and RGB that is
  // vanilla. For 1-bit pixels it is chocolate, where zero is black, while HostRow sets the bit of
  // a dark pixel. The 16-bit and CMYK cases expect no inversion even with vanilla.
  bool inverted;
  uint32_t bufferRows;
  bool fourColourOutput;  // the user's choice of four-colour output
};

class MemoryTransferTest : public TransferTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryTransferTest, DeliversEveryRowOfTheImage) {
  const MemoryCase& c = GetParam();
  HostRequest request = c.request;
  request.flavor = c.flavor;
  ScanReady(c.image, request, [&] {
    // The source delivers CMYK only if the user has switched three-channel output off, so this is
    // set before the scan command.
    if (c.fourColourOutput) SetDefault(gDefaults, kDefaultThreeChannelOutput, uint8_t{0});
  });
  Received received = PullWholeImage(c.image, c.bufferRows * MemoryRowBytesOf(c.request.pixelType, c.image));
  EXPECT_EQ(received.lastAnswer, TWRC_XFERDONE);
  // At most, not exactly: a block also ends where a band of the scan ends, as
  // OtherHostsGetTheRestOfEachBand shows.
  for (uint32_t rows : received.blockRows) EXPECT_LE(rows, c.bufferRows);
  // Inversion covers the pixel bytes only. In the chocolate case of 45 1-bit pixels the three
  // spare bits of the sixth byte are expected set, while the two padding bytes after it stay zero.
  ExpectRowsOf(c.image, c.request.pixelType, received, c.inverted);
  // The last answer does not end the transfer state; that takes MSG_ENDXFER from the host.
  EXPECT_EQ(gTwainState, kStateTransferring);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, MemoryTransferTest,
    ::testing::Values(
        MemoryCase{"Rgb8", kRgb8Wide, kRgbMemory, TWPF_CHOCOLATE, false, 7, false},
        MemoryCase{"Rgb8Vanilla", kRgb8Small, kRgbMemory, TWPF_VANILLA, true, 5, false},
        MemoryCase{"Rgb8OneBlock", kRgb8Small, kRgbMemory, TWPF_CHOCOLATE, false, 24, false},
        MemoryCase{"Grey8", kGrey8Wide, kGreyMemory, TWPF_CHOCOLATE, false, 6, false},
        MemoryCase{"Grey8Vanilla", kGrey8Small, kGreyMemory, TWPF_VANILLA, true, 1, false},
        MemoryCase{"Bw1Chocolate", kBwSource, {TWPT_BW, 1, TWSX_MEMORY}, TWPF_CHOCOLATE, true, 4, false},
        MemoryCase{"Bw1Vanilla", kBwSource, {TWPT_BW, 1, TWSX_MEMORY}, TWPF_VANILLA, false, 4, false},
        MemoryCase{"Rgb16", kRgb16Wide, {TWPT_RGB, 16, TWSX_MEMORY}, TWPF_CHOCOLATE, false, 3, false},
        MemoryCase{"Grey16VanillaStaysAsItIs", kGrey16Small, {TWPT_GRAY, 16, TWSX_MEMORY}, TWPF_VANILLA, false, 5,
                   false},
        MemoryCase{"Cmyk8", kCmykSource, {TWPT_CMYK, 8, TWSX_MEMORY}, TWPF_VANILLA, false, 3, true}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) { return std::string(info.param.name); });

TEST_F(TransferTest, MemoryBlocksOfAHandleBufferAreLockedAndFilled) {
  ScanReady(kGrey8Small, kGreyMemory);
  // 41 grey pixels padded to a multiple of four.
  const uint32_t rb = 44;
  TW_HANDLE handle = gTransferAllocator->allocate(19 * rb);
  TW_IMAGEMEMXFER transfer = {};
  // With the handle flag the field holds a handle instead of an address, so the source has to lock
  // it before it can write the rows.
  transfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_HANDLE, 19 * rb, handle};
  ASSERT_EQ(Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &transfer), TWRC_SUCCESS);
  EXPECT_EQ(+transfer.Rows, 19u);
  auto* bytes = static_cast<uint8_t*>(gTransferAllocator->lock(handle));
  // The first and the last row are enough to show that all 19 landed at the right distance from
  // each other.
  for (int y : {0, 18}) {
    const std::vector<uint8_t> wanted = kGrey8Small.HostRow(TWPT_GRAY, y, kGrey8Small.columns, false);
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), bytes + y * rb)) << y;
  }
  gTransferAllocator->unlock(handle);
  gTransferAllocator->release(handle);
}

TEST_F(TransferTest, MemoryTransferEndsWithCancelWhenTheProgressWindowWasCancelled) {
  if (!ProgressWindowShown()) GTEST_SKIP() << "only the Windows build shows a progress window that can be cancelled";
  ScanReady(kGrey8Wide, kGreyMemory);
  ShowProgressOfThisProgram();
  std::vector<uint8_t> buffer(MemoryRowBytesOf(TWPT_GRAY, kGrey8Wide) * 10);
  TW_IMAGEMEMXFER transfer;
  // One block is taken before the keys go down, so that the cancel falls in the middle of a
  // running transfer.
  ASSERT_EQ(MemoryBlock(&transfer, buffer), TWRC_SUCCESS);
  PressCancelKeys();
  uint32_t rows = transfer.Rows;
  TW_UINT16 answer;
  // Rows scanned before the cancel may still be handed out, so success is accepted for a while.
  // Blocks of ten rows would finish the 130 rows in 13 calls, far below the guard.
  for (int guard = 0; guard < 100 && (answer = MemoryBlock(&transfer, buffer)) == TWRC_SUCCESS; ++guard) {
    rows += transfer.Rows;
  }
  EXPECT_EQ(answer, TWRC_CANCEL);
  EXPECT_EQ(+transfer.Rows, 0u);
  EXPECT_LT(rows, static_cast<uint32_t>(kGrey8Wide.rows)) << "the scan stops at the cancel";
}

TEST_F(TransferTest, LayoutsWithoutAPixelTypeAreRefused) {
  // The user's colour output: L*a*b* of 8 and 16 bits, four samples of 16 bits.
  const struct {
    const char* name;
    GeneratedImage image;
    TW_UINT16 bitDepth;
    int16_t outputCmsMode;
    uint8_t threeChannelOutput;
  } cases[] = {{"Lab8", kRgb8Small, 8, 4, 1}, {"Lab16", kRgb16Small, 16, 4, 1}, {"FourSamples16", kRgb16Small, 16, 0, 0}};
  for (const auto& c : cases) {
    ScanReady(c.image, {TWPT_RGB, c.bitDepth, TWSX_MEMORY}, [&] {
      // ScanReady has just set this to 1 for the 16-bit cases; without the reset those would
      // deliver raw samples and not the layouts under test.
      gCurrentFrame->bitDepthChoice = 0;  // raw 16-bit samples leave the colour output aside
      SetDefault(gDefaults, kDefaultOutputCmsMode, c.outputCmsMode);
      SetDefault(gDefaults, kDefaultThreeChannelOutput, c.threeChannelOutput);
    });
    // Large enough for a row of each layout: four 16-bit samples for 22 pixels take 176 bytes,
    // exactly two CMYK rows of 88. The refusal therefore concerns the layout and not the buffer
    // size, which would give TWCC_BADVALUE.
    std::vector<uint8_t> buffer(MemoryRowBytesOf(TWPT_CMYK, c.image) * 2);
    TW_IMAGEMEMXFER transfer;
    EXPECT_EQ(MemoryBlock(&transfer, buffer), TWRC_FAILURE) << c.name;
    EXPECT_EQ(Status(), TWCC_OPERATIONERROR);
    TW_UINT16 answer;
    EXPECT_EQ(NativeTransfer(&answer), nullptr);
    EXPECT_EQ(answer, TWRC_FAILURE) << c.name;
    EXPECT_EQ(Status(), TWCC_OPERATIONERROR);
    TW_IMAGEINFO info = {};
    EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE) << c.name;
    EXPECT_EQ(Status(), TWCC_OPERATIONERROR);
    EXPECT_EQ(gTwainState, kStateTransferReady);
  }
}

// --- the host that takes whole blocks only ----------------------------------

struct WholeBlockCase {
  const char* name;
  GeneratedImage image;
  HostRequest request;
  // Rows the buffer holds, and so the size of each block but the last.
  uint32_t blockRows;
  bool bottomUp;
};

class WholeBlockTest : public TransferTest, public ::testing::WithParamInterface<WholeBlockCase> {};

TEST_P(WholeBlockTest, EveryBlockButTheLastIsWhole) {
  const WholeBlockCase& c = GetParam();
  // The host's identity is changed before ScanReady opens the source. It is what sets these tests
  // apart from OtherHostsGetTheRestOfEachBand, where the bands cut the blocks short.
  application_ = MakeApplication(11, "Bildprogramm", "Wang Laboratories, Inc.");
  ScanReady(c.image, c.request, [&] {
    if (!c.bottomUp) return;
    // The user's mirror button: the preview turns, the current frame follows it.
    ToggleMirrorV();
    gCurrentFrame->mirrorV = PreviewMirrorV();
  });
  Received received = PullWholeImage(c.image, c.blockRows * MemoryRowBytesOf(c.request.pixelType, c.image));
  EXPECT_EQ(received.lastAnswer, TWRC_XFERDONE);
  ASSERT_FALSE(received.blockRows.empty());
  // Written as i + 1 < size so that the last block is left out without an unsigned subtraction.
  // 230 rows in blocks of 4 end with a block of 2.
  for (size_t i = 0; i + 1 < received.blockRows.size(); ++i) EXPECT_EQ(received.blockRows[i], c.blockRows) << i;
  if (c.bottomUp) {
    // The host sees the mirrored image: the file's row y arrives at the other end.
    std::reverse(received.rows.begin(), received.rows.end());
  }
  ExpectRowsOf(c.image, c.request.pixelType, received, false);
  // Rows kept back between blocks must be used up and freed by the time the image is complete.
  EXPECT_EQ(gLeftoverRows.rows, nullptr);
}

// 230 rows of 3000 RGB pixels come in bands of 110, 110 and 10 rows; 150 rows
// of 20000 grey pixels in bands of 30 rows, which blocks of 50 rows take
// whole and keep the rest of one band while the next one comes as well.
// Mirrored top to bottom, the bands come from the bottom up.
constexpr GeneratedImage kRgb8Tall = {3, 8, 3000, 230, 300};
constexpr GeneratedImage kGrey8ShortBands = {1, 8, 20000, 150, 300};

// Blocks of 4 and 7 rows leave 2 and 5 rows of a 110-row band to be joined with the next band;
// blocks of 10 divide it evenly. With 30-row bands, the first block of 50 takes 30 + 20 and keeps
// 10, the second takes 10 + 30 + 10 and keeps 20, the third takes 20 + 30.
INSTANTIATE_TEST_SUITE_P(
    BandsAndBlocks, WholeBlockTest,
    ::testing::Values(WholeBlockCase{"TopDown", kRgb8Tall, kRgbMemory, 4, false},
                      WholeBlockCase{"TopDownBlockOverTwoBands", kRgb8Tall, kRgbMemory, 7, false},
                      WholeBlockCase{"TopDownBlocksFitBands", kRgb8Tall, kRgbMemory, 10, false},
                      WholeBlockCase{"TopDownBlockOverThreeBands", kGrey8ShortBands, kGreyMemory, 50, false},
                      WholeBlockCase{"BottomUp", kRgb8Tall, kRgbMemory, 4, true},
                      WholeBlockCase{"BottomUpBlockOverTwoBands", kRgb8Tall, kRgbMemory, 7, true},
                      WholeBlockCase{"BottomUpBlockOverThreeBands", kGrey8ShortBands, kGreyMemory, 50, true}),
    [](const ::testing::TestParamInfo<WholeBlockCase>& info) { return std::string(info.param.name); });

TEST_F(TransferTest, OtherHostsGetTheRestOfEachBand) {
  ScanReady(kRgb8Wide, kRgbMemory);
  // This host does not wait for whole blocks, so a band's remainder comes as a short block and the
  // next band starts a new one.
  Received received = PullWholeImage(kRgb8Wide, 8 * MemoryRowBytesOf(TWPT_RGB, kRgb8Wide));
  // Bands of 110 and 10 rows: 13 blocks of 8, the band's last 6, then the second band.
  std::vector<uint32_t> wanted(13, 8);
  wanted.insert(wanted.end(), {6, 8, 2});
  EXPECT_EQ(received.blockRows, wanted);
}

// --- native transfers -----------------------------------------------------

TEST(NativeDib, ThreeHundredDotsPerInchIs11811PixelsPerMetre) {
  EXPECT_EQ(PixelsPerMetre(300 << 16), 11811);
  // The argument is 16.16 fixed point. 72 dots per inch are 2834.6 per metre, so the result is cut
  // off, not rounded.
  EXPECT_EQ(PixelsPerMetre(72 << 16), 2834);
  EXPECT_EQ(PixelsPerMetre((300 << 16) | 0xFFFF), 11811);  // the fraction is dropped first
}

struct NativeCase {
  const char* name;
  GeneratedImage image;
  TW_UINT16 pixelType;
  uint16_t bitCount;
  // Palette entries between header and pixels: none for 24 bits, 256 for grey, 2 for black and
  // white.
  uint32_t colors;
};

class NativeTransferTest : public TransferTest, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(NativeTransferTest, BuildsABottomUpBitmap) {
  const NativeCase& c = GetParam();
  // The bit depth is per sample, so a bitmap of 24 bits a pixel is negotiated as 8.
  ScanReady(c.image, {c.pixelType, static_cast<TW_UINT16>(c.bitCount == 1 ? 1 : 8), TWSX_NATIVE});
  TW_UINT16 answer;
  TW_HANDLE bitmap = NativeTransfer(&answer);
  // A native transfer hands over the whole image in one call, so its first answer is already the
  // final one.
  ASSERT_EQ(answer, TWRC_XFERDONE);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(gTwainState, kStateTransferring);

  auto* block = static_cast<const uint8_t*>(gTransferAllocator->lock(bitmap));
  DibHeader header;
  std::memcpy(&header, block, sizeof header);
  // Bitmap rows are padded to whole 32-bit words: 45 1-bit pixels need two words, 8 bytes; 38 RGB
  // pixels are 912 bits, 29 words, 116 bytes.
  const uint32_t stride = ((c.bitCount * c.image.columns + 31) / 32) * 4;
  EXPECT_EQ(header.size, 40u);
  EXPECT_EQ(header.width, c.image.columns);
  EXPECT_EQ(header.height, c.image.rows);
  EXPECT_EQ(header.planes, 1);
  EXPECT_EQ(header.bitCount, c.bitCount);
  EXPECT_EQ(header.compression, 0u);
  EXPECT_EQ(header.sizeImage, stride * c.image.rows);
  EXPECT_EQ(header.xPelsPerMeter, PixelsPerMetre(c.image.dpi << 16));
  EXPECT_EQ(header.yPelsPerMeter, header.xPelsPerMeter);
  EXPECT_EQ(header.colorsUsed, c.colors);
  EXPECT_EQ(header.colorsImportant, 0u);

  const auto* palette = reinterpret_cast<const PaletteEntry*>(block + 40);
  for (uint32_t i = 0; i < c.colors; ++i) {
    // With two colours, entry 0 is white and entry 1 black, which agrees with HostRow's set bit
    // for a dark pixel. The rows below are therefore compared without inversion, although the same
    // chocolate request inverts them in a memory transfer.
    const uint8_t grey = c.colors == 2 ? (i == 0 ? 255 : 0) : static_cast<uint8_t>(i);
    EXPECT_EQ(palette[i].blue, grey) << i;
    EXPECT_EQ(palette[i].green, grey) << i;
    EXPECT_EQ(palette[i].red, grey) << i;
    EXPECT_EQ(palette[i].reserved, 0) << i;
  }

  // The pixels follow the palette directly: at byte 40 for RGB, 48 for two colours and 1064 for
  // 256 greys.
  const uint8_t* pixels = block + 40 + 4 * c.colors;
  int wrong = 0;
  for (int y = 0; y < c.image.rows && wrong < 5; ++y) {
    // The bitmap is stored from the bottom up, so the image's top row is the last one in memory.
    const uint8_t* row = pixels + (c.image.rows - 1 - y) * stride;
    std::vector<uint8_t> wanted = c.image.HostRow(c.pixelType, y, c.image.columns, false);
    if (c.pixelType == TWPT_RGB) {
      // A bitmap stores blue, green, red; HostRow builds red, green, blue, so the outer two
      // samples change places.
      for (size_t x = 0; x < wanted.size(); x += 3) std::swap(wanted[x], wanted[x + 2]);
    }
    bool same = std::equal(wanted.begin(), wanted.end(), row);
    for (uint32_t i = wanted.size(); i < stride; ++i) same = same && row[i] == 0;
    if (!same) {
      ADD_FAILURE() << "row " << y << " differs";
      ++wrong;
    }
  }
  gTransferAllocator->unlock(bitmap);
  // The bitmap belongs to the host once it is handed over, so the test releases it.
  gTransferAllocator->release(bitmap);
}

INSTANTIATE_TEST_SUITE_P(EveryNativeLayout, NativeTransferTest,
                         ::testing::Values(NativeCase{"Rgb8", kRgb8Wide, TWPT_RGB, 24, 0},
                                           NativeCase{"Grey8", kGrey8Small, TWPT_GRAY, 8, 256},
                                           NativeCase{"Bw1", kBwSource, TWPT_BW, 1, 2},
                                           NativeCase{"OneBand", kRgb8Small, TWPT_RGB, 24, 0}),
                         [](const ::testing::TestParamInfo<NativeCase>& info) { return std::string(info.param.name); });

// A host that negotiated a memory transfer but asks for the native bitmap:
// CMYK and 16 bits do not fit one, and the image stays whole for the memory transfer.
TEST_F(TransferTest, NativeCannotCarryCmykOrSixteenBits) {
  const struct {
    const char* name;
    GeneratedImage image;
    HostRequest request;
    bool fourColourOutput;
  } cases[] = {{"Cmyk8", kRgb8Small, {TWPT_CMYK, 8, TWSX_MEMORY}, true},
               {"Rgb16", kRgb16Small, {TWPT_RGB, 16, TWSX_MEMORY}, false},
               {"Grey16", kGrey16Small, {TWPT_GRAY, 16, TWSX_MEMORY}, false}};
  for (const auto& c : cases) {
    ScanReady(c.image, c.request, [&] {
      // Written in every round, with 1 as well as 0, so the choice of the CMYK case cannot carry
      // over to the cases after it.
      SetDefault(gDefaults, kDefaultThreeChannelOutput, static_cast<uint8_t>(c.fourColourOutput ? 0 : 1));
    });
    TW_UINT16 answer;
    EXPECT_EQ(NativeTransfer(&answer), nullptr) << c.name;
    EXPECT_EQ(answer, TWRC_CANCEL) << c.name;
    EXPECT_EQ(gTwainState, kStateTransferReady) << c.name;
    // Pulling every row afterwards proves that the refused native request used up nothing of the
    // image.
    const Received received = PullWholeImage(c.image, 2 * MemoryRowBytesOf(c.request.pixelType, c.image));
    EXPECT_EQ(received.lastAnswer, TWRC_XFERDONE) << c.name;
    ExpectRowsOf(c.image, c.request.pixelType, received, false);
  }
}

TEST_F(TransferTest, NativeOnlyWhenReadyAndOnlyGet) {
  BringToState(kStateTransferReady);
  TW_HANDLE bitmap = nullptr;
  gTwainState = kStateTransferring;
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_SEQERROR);
  gTwainState = kStateTransferReady;
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_SET, &bitmap), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADPROTOCOL);
}

TEST_F(TransferTest, NativeCancelHandsNothingOver) {
  if (!ProgressWindowShown()) GTEST_SKIP() << "only the Windows build shows a progress window that can be cancelled";
  ScanReady(kRgb8Wide, {TWPT_RGB, 8, TWSX_NATIVE});
  ShowProgressOfThisProgram();
  // The keys are already down when the transfer starts, so the scan meets the cancel inside the
  // one call that would build the bitmap.
  PressCancelKeys();
  TW_UINT16 answer;
  EXPECT_EQ(NativeTransfer(&answer), nullptr);
  EXPECT_EQ(answer, TWRC_CANCEL);
}

// --- pending transfers and unknown triplets ----------------------------------

TEST_F(TransferTest, PendingCountsByState) {
  BringToState(kStateTransferReady);
  TW_PENDINGXFERS pending = {};
  const struct {
    int32_t state;
    bool batch;
    uint16_t index;
    uint16_t last;
    // A batch counts from the current index to the last, both included: 2 to 3 gives 2, and 3 to 3
    // gives 1. 0xFFFF is TWAIN's -1, a number not yet known.
    TW_UINT16 count;
  } cases[] = {
      {kStateOpen, false, 0, 0, 0xFFFF},         {kStateEnabled, false, 0, 0, 1},
      {kStateEnabled, true, 0, 0, 1},            // a batch of the frame list, which holds the default frame
      {kStateTransferReady, false, 0, 0, 0},     {kStateTransferReady, true, 2, 3, 2},
      {kStateTransferring, true, 3, 3, 1},       {kStateTransferring, true, 0, 0, 0xFFFF},
  };
  for (const auto& c : cases) {
    gTwainState = c.state;
    gBatchOutput = c.batch;
    gBatchIndex = c.index;
    gBatchLast = c.last;
    // A value none of the cases expects, so a count the source did not write is noticed.
    pending.Count = 1234;
    ASSERT_EQ(Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, &pending), TWRC_SUCCESS) << c.state;
    EXPECT_EQ(+pending.Count, c.count) << c.state << " batch " << c.batch;
  }
  // The batch settings are global and are put back for the tests that follow.
  gBatchOutput = false;
  gBatchIndex = gBatchLast = 0;
}

TEST_F(TransferTest, EndOfTheLastImageReturnsToEnabled) {
  ScanReady(kGrey8Small, {TWPT_GRAY, 8, TWSX_NATIVE});
  // Two rows of 44 bytes, planted although this host takes a native bitmap, to see them freed at
  // the end of the image.
  gLeftoverRows = LeftoverRows{2, static_cast<uint8_t*>(AllocBlock(88))};
  TW_UINT16 answer;
  TW_HANDLE bitmap = NativeTransfer(&answer);
  ASSERT_EQ(answer, TWRC_XFERDONE);
  gTransferAllocator->release(bitmap);
  TW_IMAGEINFO info;
  EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_SEQERROR);

  // Starts at 7, so the zero checked below must have been written by the source.
  TW_PENDINGXFERS pending = {7, 0};
  ASSERT_EQ(Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_SUCCESS);
  EXPECT_EQ(+pending.Count, 0);
  EXPECT_EQ(gTwainState, kStateEnabled);
  EXPECT_EQ(gLeftoverRows.rows, nullptr);  // kept rows go with the image, whoever the host is
}

TEST_F(TransferTest, ResetOfAPendingImageReturnsToEnabled) {
  // No block is fetched here: the reset drops an image that was announced but never transferred.
  ScanReady(kGrey8Small, kGreyMemory);
  TW_PENDINGXFERS pending = {7, 0};
  ASSERT_EQ(Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
  EXPECT_EQ(+pending.Count, 0);
  EXPECT_EQ(gTwainState, kStateEnabled);
}

TEST_F(TransferTest, PendingTransfersOutOfState) {
  BringToState(kStateTransferReady);
  TW_PENDINGXFERS pending = {};
  const struct {
    int32_t state;
    TW_UINT16 message;
    TW_UINT16 condition;
  } cases[] = {
      {kStateEnabled, MSG_ENDXFER, TWCC_SEQERROR},  {kStateOpen, MSG_ENDXFER, TWCC_SEQERROR},
      {kStateTransferring, MSG_RESET, TWCC_SEQERROR}, {kStateEnabled, MSG_RESET, TWCC_SEQERROR},
      {kStateTransferReady, MSG_SET, TWCC_BADPROTOCOL},
  };
  for (const auto& c : cases) {
    gTwainState = c.state;
    EXPECT_EQ(Call(DG_CONTROL, DAT_PENDINGXFERS, c.message, &pending), TWRC_FAILURE);
    EXPECT_EQ(Status(), c.condition);
    // A refused message must leave the state alone, or the host and the source would disagree
    // about what may come next.
    EXPECT_EQ(gTwainState, c.state);
  }
}

// The scan starts from the source's window only: a custom triplet
// is answered as any triplet the source does not know.
TEST_F(TransferTest, CustomTripletIsUnknown) {
  BringToState(kStateEnabled);
  TW_UINT16 item = 1;
  for (TW_UINT16 message : {MSG_SET, MSG_GET}) {
    EXPECT_EQ(Call(DG_CONTROL, DAT_CUSTOMBASE, message, &item), TWRC_FAILURE) << message;
    EXPECT_EQ(Status(), TWCC_BADPROTOCOL) << message;
    // Staying enabled shows that the triplet started no scan, which would have moved the source on
    // to the ready state.
    EXPECT_EQ(gTwainState, kStateEnabled) << message;
  }
}

}  // namespace
