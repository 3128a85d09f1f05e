/*
 * Answers what a host asks about an image before its rows move: buffer sizes, image description
 * and layout, all taken from gSession. The handlers check what they need and refuse through
 * FailWith, which also records the reason. MemoryRowBytes and LargestBlockRows hold the row
 * arithmetic behind the buffer sizes.
 */
#include "twain/transfers.h"

#include <algorithm>

#include "twain/capabilities.h"
#include "twain/transfer_state.h"

namespace {

constexpr uint32_t kBandByteLimit = 1000000;
constexpr uint32_t kPreferredByteLimit = 65535;

TW_FIX32 InchesOf(int16_t pixels, int32_t resolution) {
  // The resolution is 16.16 fixed point, hence the factor 65536: 2400 pixels at 300 dpi (19660800)
  // give 8.0 inches. A resolution of zero or less gives 0 instead of a division.
  return MakeFix32(resolution > 0 ? static_cast<float>(pixels * 65536.0 / resolution) : 0.0f);
}

}  // namespace

bool BandIsEmpty(const SessionBlock& session) {
  return !session.bandData.value || session.bandBottom <= session.bandTop || session.bandRight <= session.bandLeft;
}

// A negative row size counts as 0; 10 bytes become (10 + 3) & ~3 = 12.
uint32_t MemoryRowBytes() { return (static_cast<uint32_t>(std::max(gSession->rowBytes, 0)) + 3) & ~3u; }

uint32_t LargestBlockRows(uint32_t rowBytes) {
  // No row bytes, no rows: the division would otherwise fault.
  if (rowBytes == 0) return 0;
  // With 3000 bytes a row the limit allows 333 rows; an image of 200 rows lowers that to 200.
  return std::min<uint32_t>(kBandByteLimit / rowBytes, static_cast<uint32_t>(std::max<int16_t>(gSession->rows, 0)));
}

TW_UINT16 OnSetupMemoryTransfer(const TwainCall& call) {
  if (call.message != MSG_GET) return FailWith(TWCC_BADPROTOCOL);
  auto* setup = static_cast<TW_SETUPMEMXFER*>(call.data);
  if (!setup) return FailWith(TWCC_BADVALUE);
  // In these two states the answer is fixed and takes nothing from the session.
  if (gTwainState == kStateOpen || gTwainState == kStateEnabled) {
    *setup = TW_SETUPMEMXFER{400, 2048, 1024};
    return TWRC_SUCCESS;
  }
  if (gTwainState != kStateTransferReady) return FailWith(TWCC_SEQERROR);
  const uint32_t rowBytes = MemoryRowBytes();
  if (rowBytes == 0) return FailWith(TWCC_OPERATIONERROR);
  const uint32_t imageRows = static_cast<uint32_t>(std::max<int16_t>(gSession->rows, 0));
  setup->MinBufSize = rowBytes;
  setup->MaxBufSize = LargestBlockRows(rowBytes) * rowBytes;
  // Dividing before multiplying keeps the size at whole rows: 3000 bytes a row give 21 rows, so
  // 63000 bytes, or less for a shorter image.
  setup->Preferred = std::min(kPreferredByteLimit / rowBytes, imageRows) * rowBytes;
  // Rows kept from an earlier transfer would otherwise be carried into this one.
  DropLeftoverRows();
  return TWRC_SUCCESS;
}

TW_UINT16 OnImageInfo(const TwainCall& call) {
  if (gTwainState != kStateTransferReady) return FailWith(TWCC_SEQERROR);
  if (call.message != MSG_GET) return FailWith(TWCC_BADPROTOCOL);
  auto* info = static_cast<TW_IMAGEINFO*>(call.data);
  if (!info) return FailWith(TWCC_BADVALUE);
  const SessionBlock& session = *gSession;
  // Lab and four-sample 16-bit images have no pixel type a host could read;
  // their transfers are refused, so the description is too.
  if (ToTwainPixelType(session.imageMode) < 0) return FailWith(TWCC_OPERATIONERROR);
  *info = TW_IMAGEINFO{};
  // Only the whole dots of the 16.16 value are passed on; Frac stays 0 from the clearing above.
  info->XResolution.Whole = static_cast<TW_INT16>(session.horizontalResolution >> 16);
  info->YResolution.Whole = static_cast<TW_INT16>(session.verticalResolution >> 16);
  info->ImageWidth = session.columns;
  info->ImageLength = session.rows;
  info->SamplesPerPixel = session.planes;
  // Entries beyond the session's planes are 0: 8-bit RGB gives 8, 8, 8 and five zeros, with 24
  // bits per pixel.
  for (int i = 0; i < 8; ++i) info->BitsPerSample[i] = i < session.planes ? session.depth : 0;
  info->BitsPerPixel = static_cast<TW_INT16>(session.planes * session.depth);
  info->Planar = 0;
  info->PixelType = ToTwainPixelType(session.imageMode);
  info->Compression = TWCP_NONE;
  return TWRC_SUCCESS;
}

TW_UINT16 OnImageLayout(const TwainCall& call) {
  switch (call.message) {
    case MSG_GET:
    case MSG_GETCURRENT:
    case MSG_GETDEFAULT: {
      // Before any MSG_OPENDS there is no session to describe.
      if (!gSession) return FailWith(TWCC_SEQERROR);
      auto* layout = static_cast<TW_IMAGELAYOUT*>(call.data);
      if (!layout) return FailWith(TWCC_BADVALUE);
      *layout = TW_IMAGELAYOUT{};
      // Left and Top stay 0, so Right and Bottom are the image's width and height in inches.
      layout->Frame.Right = InchesOf(gSession->columns, gSession->horizontalResolution);
      layout->Frame.Bottom = InchesOf(gSession->rows, gSession->verticalResolution);
      layout->DocumentNumber = 1;
      layout->PageNumber = 1;
      layout->FrameNumber = 1;
      return TWRC_SUCCESS;
    }
    case MSG_SET:
    case MSG_RESET:
      // Accepted without reading the data or changing the session, so a later MSG_GET still
      // reports the whole image.
      return TWRC_SUCCESS;
    default:
      return FailWith(TWCC_BADPROTOCOL);
  }
}
