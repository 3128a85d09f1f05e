/*
 * Decides before writing whether the output can go ahead. CanFormatHoldFrame judges one frame
 * against a format and CanFormatHoldFrames applies it to the current frame or the batch list.
 * HasFreeSpaceFor turns the output path into a root and queries its drive, and
 * ConfirmOutputOverwrite puts the remaining decision to the user.
 */
#include "output/output_checks.h"

#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/system_services.h"
#include "frames/frame_list.h"
#include "output/output_names.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"

namespace {

// The output colour management's L*a*b* mode.
constexpr int16_t kOutputCmsModeLab = 4;

}  // namespace

bool CanFormatHoldFrame(int32_t format, const FrameRecord& frame, bool outputStaysRgb, uint32_t* messageId) {
  if (messageId) *messageId = 0;
  uint32_t refusal = 0;
  // The JPEG and PostScript writers take RGB or CMYK samples: L*a*b* bands would come out as wrong colours.
  const bool lab = frame.colorMode == 2 && GetDefault(gDefaults, kDefaultOutputCmsMode) == kOutputCmsModeLab;
  switch (format) {
    case kFormatDcs:
      // The format needs colour frames of 8 bits that are not kept as RGB on output.
      if (frame.colorMode != 2 || frame.bitsPerChannel != 8 || outputStaysRgb) refusal = kDcsCmykOnlyString;
      break;
    case kFormatEpsf:
      if (frame.bitsPerChannel == 1 || frame.bitsPerChannel == 16) refusal = kEpsfDepthString;
      break;
    case kFormatJpeg:
      if (frame.bitsPerChannel == 1) refusal = kJpegLineArtString;
      break;
    default:
      break;
  }
  const bool labRefused = format == kFormatJpeg || format == kFormatDcs || format == kFormatEpsf;
  // Comes after the switch so that its text replaces an earlier one: a 16-bit L*a*b* frame for
  // EPSF reports kLabOutputString, not kEpsfDepthString.
  if (lab && labRefused) refusal = kLabOutputString;
  if (messageId) *messageId = refusal;
  return refusal == 0;
}

bool CanFormatHoldFrames(int32_t format) {
  const bool staysRgb = GetDefault(gDefaults, kDefaultThreeChannelOutput) != 0;
  // Without a current frame, or with an empty batch list, nothing speaks against the format and
  // the answer is true.
  if (!gBatchOutput) return !gCurrentFrame || CanFormatHoldFrame(format, *gCurrentFrame, staysRgb, nullptr);
  for (const FrameListNode* node = FrameListHead(); node; node = node->next)
    if (!CanFormatHoldFrame(format, node->frame, staysRgb, nullptr)) return false;
  return true;
}

namespace {

// The drive's root ("C:\"), or for a path without a drive its folder.
void FreeSpaceRoot(const char* path, char* root) {
  // "D:\out\a.tif" gives "D:\". Other paths are cut to their parent, and an empty result becomes
  // the current folder.
  if (path[0] != '\0' && path[1] == ':') {
    root[0] = path[0];
    std::strcpy(root + 1, ":\\");
    return;
  }
  std::strcpy(root, path);
  GetParentPath(root);
  if (root[0] == '\0') std::strcpy(root, ".");
}

}  // namespace

bool QueryFreeDiskSpace(const char* root, uint64_t* freeBytes) { return System().FreeDiskSpace(root, freeBytes); }

bool HasFreeSpaceFor(uint64_t bytes) {
  char path[kPathSize];
  if (!LoadOutputPath(path)) return true;
  char root[kPathSize];
  FreeSpaceRoot(path, root);
  uint64_t freeBytes = 0;
  if (!QueryFreeDiskSpace(root, &freeBytes) || (freeBytes >> 32) != 0) return true;
  return freeBytes >= bytes;
}

bool ConfirmOutputOverwrite(bool sourceOverwritten, bool filesExist) {
  // Tested first, because overwriting the source is refused outright and no answer can allow it.
  if (sourceOverwritten) {
    ShowAlert(GetModuleInstance(), kOutputWarningString, kSourceOverwriteString, false, nullptr);
    return false;
  }
  if (!filesExist) return true;
  return ShowAlert(GetModuleInstance(), kOutputWarningString, kFilesExistString, true, nullptr) == kAnswerYes;
}
