#include "twain/host_choices.h"

#include <algorithm>
#include <cmath>

#include "frames/frame_panel.h"
#include "frames/panel_bounds.h"
#include "frames/scan_type.h"
#include "records/frame_record.h"
#include "session/frame_geometry.h"
#include "session/session_image.h"
#include "state/data_source_state.h"
#include "twain/capabilities.h"
#include "ui/main/dialog_shell.h"

HostStartValues gHostStartValues;

namespace {

struct StartFrame {
  bool known = false;
  FrameRecord frame;
};
StartFrame gStartFrame;

// Neither frame nor image: the resolution of a frame made without settings.
constexpr uint16_t kResolutionWithoutImage = 228;

bool IsTransferring() {
  return (gTwainState == kStateTransferReady || gTwainState == kStateTransferring) && gSession;
}

// 16 bits only where the image has them and the host takes them (memory transfers).
bool HostWants16Bits() {
  if (!gDataSourceState.deviceHas16Bits) return false;
  return gPixelType == TWPT_GRAY ? WantsGray16Memory() : gPixelType == TWPT_RGB && WantsRgb16Memory();
}

// The scan-type item of the host's pixel type. CMYK comes of an RGB frame
// through the source's four-colour output.
int ScanTypeItemForHost() {
  switch (gPixelType) {
    case TWPT_BW:
      return kScanTypeLineArt;
    case TWPT_GRAY:
      return HostWants16Bits() ? kScanTypeGrey16 : kScanTypeGrey8;
    default:
      return HostWants16Bits() ? kScanTypeColor16 : kScanTypeColor8;
  }
}

}  // namespace

void ClearHostStartValues() { gHostStartValues = HostStartValues{}; }

void SetStartFrame(const FrameRecord* frame) {
  gStartFrame.known = frame != nullptr;
  if (frame) gStartFrame.frame = *frame;
}

void ApplyHostStartValues(FrameRecord* frame) {
  const PanelLimits limits = CurrentPanelLimits();
  if (gHostStartValues.pixelTypeSet) {
    const int item = ScanTypeItemForHost();
    // A frame already of that type keeps its own filter and quality factor.
    if (BitDepthComboIndex(*frame) != item) ApplyScanTypeChoice(frame, item, gScanFrame.qualityFactor, limits);
  }
  if (gHostStartValues.resolution != 0) {
    ApplyOutputResolutionEdit(frame, limits, TypedNumber{true, static_cast<double>(gHostStartValues.resolution)}, 1.0);
  }
}

void StartCurrentFrameFromHost() {
  if (!gCurrentFrame || (!gHostStartValues.pixelTypeSet && gHostStartValues.resolution == 0)) return;
  ApplyHostStartValues(gCurrentFrame);
  ReloadToneToolsForCurrentFrame();
  ReloadFramePanel();
  RefreshMainEditor();
}

uint16_t NearestListedResolution(double dpi) {
  uint16_t nearest = 0;
  for (uint16_t i = 0; i < gResolutionList.count && i < 64; ++i) {
    const uint16_t value = gResolutionList.values[i];
    if (nearest == 0 || std::fabs(value - dpi) < std::fabs(nearest - dpi)) nearest = value;
  }
  return nearest;
}

TW_INT16 CurrentPixelType() {
  TW_INT16 type = -1;
  if (IsTransferring()) {
    type = ToTwainPixelType(gSession->imageMode);
  } else if (gCurrentFrame) {
    type = ToTwainPixelType(ImageModeOfFrame(*gCurrentFrame));
  }
  // L*a*b* output has no TWAIN pixel type; the host's choice stands for it.
  return type >= 0 ? type : gPixelType;
}

uint16_t CurrentResolution() {
  if (IsTransferring()) return static_cast<uint16_t>(gSession->horizontalResolution >> 16);
  if (gCurrentFrame) return static_cast<uint16_t>(gCurrentFrame->outputResolution);
  if (gHostStartValues.resolution != 0) return gHostStartValues.resolution;
  return DefaultResolution();
}

TW_INT16 DefaultPixelType() {
  // By the frame alone: the output settings that could make four colours of
  // a colour frame are loaded only when the source is enabled.
  if (!gStartFrame.known || gStartFrame.frame.colorMode == 2) return TWPT_RGB;
  return gStartFrame.frame.bitsPerChannel == 1 ? TW_INT16{TWPT_BW} : TW_INT16{TWPT_GRAY};
}

uint16_t DefaultResolution() {
  if (gStartFrame.known && gStartFrame.frame.outputResolution > 0)
    return static_cast<uint16_t>(gStartFrame.frame.outputResolution);
  // Before enabling the image is known but not the frame: the image's own resolution.
  if (gResolutionList.count > 0) return gResolutionList.values[std::min<int>(gResolutionList.count, 64) - 1];
  return kResolutionWithoutImage;
}

int CurrentBitsPerChannel() {
  if (IsTransferring()) return gSession->depth;
  if (gCurrentFrame) return gCurrentFrame->bitsPerChannel;
  if (gStartFrame.known && !gHostStartValues.pixelTypeSet) return gStartFrame.frame.bitsPerChannel;
  if (gPixelType == TWPT_BW) return 1;
  return HostWants16Bits() ? 16 : 8;
}
