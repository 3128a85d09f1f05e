/*
 * Describes a frame's image in the shared session block and derives the pixel format code for it.
 * ChooseLayout picks code, samples, bits and bytes for the query and the setter alike, so both
 * agree for the same frame and defaults. Filling from a frame stores columns and rows first, since
 * the layout step computes its byte counts from them, and then empties the band window and sets
 * the resolution. The session pointer is used untested, so a session block must exist beforehand.
 */
#include "session/session_image.h"

#include "foundation/fixed_point.h"
#include "frames/orientation/preview_orientation.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/band_producer.h"
#include "state/data_source_state.h"
#include "state/module_state.h"

namespace {

struct PixelLayout {
  int16_t formatCode;
  int16_t samples;
  int16_t bits;
  int16_t bytesPerSample;
};

// Output colour-management mode that selects the alternative three-sample code.
constexpr int16_t kAlternativeThreeSampleMode = 4;

// The order of the tests is the priority: for 16-bit RGB highBitMode beats both output flags, and
// four-sample output beats the alternative code. RGB of a depth other than 16 is laid out as
// 8-bit.
PixelLayout ChooseLayout(int channelLayout, int bitsPerSample, bool highBitMode) {
  const bool fourSamples = GetDefault(gDefaults, kDefaultThreeChannelOutput) == 0;
  const bool alternative = GetDefault(gDefaults, kDefaultOutputCmsMode) == kAlternativeThreeSampleMode;
  if (channelLayout == kChannelLayoutRgb) {
    if (bitsPerSample == 16) {
      if (highBitMode) return {11, 3, 16, 2};
      if (fourSamples) return {13, 4, 16, 2};
      if (alternative) return {12, 3, 16, 2};
      return {11, 3, 16, 2};
    }
    if (fourSamples) return {4, 4, 8, 1};
    if (alternative) return {9, 3, 8, 1};
    return {3, 3, 8, 1};
  }
  if (bitsPerSample == 1) return {0, 1, 1, 1};
  if (bitsPerSample == 16) return {10, 1, 16, 2};
  return {1, 1, 8, 1};
}

int ChannelLayoutOf(const FrameRecord& frame) { return frame.colorMode == 2 ? kChannelLayoutRgb : kChannelLayoutOne; }

}  // namespace

int16_t ImageModeOfFrame(const FrameRecord& frame) {
  return ChooseLayout(ChannelLayoutOf(frame), frame.bitsPerChannel, frame.bitDepthChoice > 0).formatCode;
}

void SetSessionPixelLayout(int channelLayout, int bitsPerSample, bool highBitMode) {
  SessionBlock& session = *gSession;
  const PixelLayout layout = ChooseLayout(channelLayout, bitsPerSample, highBitMode);
  // Sizes up to 65535 pixels: the record's 16-bit words are read unsigned.
  const int64_t width = static_cast<uint16_t>(session.columns);
  const int64_t lines = static_cast<uint16_t>(session.rows);

  session.imageMode = layout.formatCode;
  session.planes = layout.samples;
  session.depth = layout.bits;
  session.columnBytes = layout.bytesPerSample;
  session.firstPlane = 0;
  // The range is inclusive: four samples give planes 0 to 3.
  session.lastPlane = static_cast<int16_t>(layout.samples - 1);
  if (channelLayout == kChannelLayoutRgb) {
    // Planar rows: every sample's plane row after the other; the count is one plane row.
    session.rowBytes = static_cast<int32_t>(layout.samples * layout.bytesPerSample * width);
    // With 3 samples of 2 bytes and 1000 columns, rowBytes is 6000 and planeBytes 2000.
    session.planeBytes = static_cast<int32_t>(layout.bytesPerSample * width);
  } else {
    // One-bit rows round up to whole bytes: 10 columns take (10 + 7) / 8 = 2 bytes.
    const int64_t rowBytes = layout.bits == 1 ? (width + 7) / 8 : layout.bytesPerSample * width;
    session.rowBytes = static_cast<int32_t>(rowBytes);
    session.planeBytes = static_cast<int32_t>(rowBytes * lines);
  }
}

void FillSessionImageInfo(const FrameRecord* frame) {
  SessionBlock& session = *gSession;
  int32_t width = frame->scanPixelWidth;
  int32_t height = frame->scanPixelHeight;
  if (frame->filterMode == 2 || frame->filterMode == 3) {
    width /= 2;
    height /= 2;
  }
  const bool turned = OrientationTableRow(frame->mirrorH, frame->mirrorV, frame->quarterTurns).quarterTurn != 0;
  // Halving came before this exchange, so a turned frame swaps the sizes already halved. A size
  // such as 40000 turns negative in the 16-bit word, and SetSessionPixelLayout gets it back by
  // reading the word unsigned.
  session.columns = static_cast<int16_t>(turned ? height : width);
  session.rows = static_cast<int16_t>(turned ? width : height);

  SetSessionPixelLayout(ChannelLayoutOf(*frame), frame->bitsPerChannel, frame->bitDepthChoice > 0);

  // The band window starts empty at the top, as wide as the frame's rows in frame order.
  session.bandTop = 0;
  session.bandBottom = 0;
  session.bandLeft = 0;
  // This is the width before the exchange, so it differs from the session's columns when a turned
  // frame is not square.
  session.bandRight = static_cast<int16_t>(width);
  // The band producer's bands start from the same empty window.
  gBandRect = Rect16{session.bandTop, session.bandLeft, session.bandBottom, session.bandRight};
  const int32_t resolution = static_cast<int32_t>(frame->outputResolution) * kFixedOne;
  session.horizontalResolution = resolution;
  session.verticalResolution = resolution;
}
