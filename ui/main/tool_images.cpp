/*
 * Turns button and frame state into bitmap ids; nothing is drawn or stored here. ToolButtonLookFor
 * picks a helper by button id, and the helpers test in a fixed order: unavailable first, then
 * pressed, then what the frame says. The small functions below it map one value each for the
 * orientation buttons and the tool strip.
 */
#include "ui/main/tool_images.h"

#include "records/frame_record.h"

namespace {

// The tools whose correction a frame byte marks as active: normal, active, unavailable.
struct ToolImages {
  uint16_t normal, active, unavailable;
  // A member pointer, so that one helper serves four tools that differ only in their images and
  // their frame byte.
  uint8_t FrameRecord::*flag;
};

ToolButtonLook Look(uint16_t image, bool pushed) { return ToolButtonLook{image, pushed}; }

ToolButtonLook FlaggedTool(const ToolImages& images, bool withoutTools, bool pressed, const FrameRecord& frame) {
  // Tested before the press: a held button on such a frame still shows as unavailable and not
  // pushed.
  if (withoutTools) return Look(images.unavailable, false);
  if (pressed) return Look(images.normal, true);
  return Look(frame.*images.flag ? images.active : images.normal, false);
}

ToolButtonLook AutoLook(bool withoutTools, bool pressed, const ToolButtonInputs& in) {
  if (withoutTools) return Look(1030, false);
  if (pressed) return Look(339, true);
  // The first flag is enough alone, the other two only together: {false, true, false} gives 243,
  // {false, true, true} gives 7003.
  const bool keep = in.autoFlags[0] || (in.autoFlags[1] && in.autoFlags[2]);
  if (in.scannerTransformInUse) return Look(keep ? 7004 : 420, false);
  return Look(keep ? 7003 : 243, false);
}

}  // namespace

bool FrameWithoutTools(const FrameRecord& frame) {
  // 16 bits with choice 0 keeps its tools.
  return frame.bitsPerChannel == 1 || (frame.bitsPerChannel == 16 && frame.bitDepthChoice != 0);
}

ToolButtonLook ToolButtonLookFor(int id, bool pressed, const ToolButtonInputs& in) {
  const FrameRecord& frame = *in.frame;
  const bool withoutTools = FrameWithoutTools(frame);
  switch (id) {
    case 1058:
      return withoutTools ? Look(1025, false) : Look(225, pressed);
    case 1060:
      if (!pressed) return Look(238, false);
      return Look(in.zoomHintState == 1 ? 1091 : in.zoomHintState == 2 ? 1092 : 1015, true);
    case 1061:
      return FlaggedTool({239, 248, 1026, &FrameRecord::fourthToolActive}, withoutTools, pressed, frame);
    case 1062:
      return FlaggedTool({240, 251, 1027, &FrameRecord::colorToolActive}, withoutTools, pressed, frame);
    case 1063:
      // Line art keeps its gradation.
      return FlaggedTool({241, 249, 1028, &FrameRecord::gradationToolActive},
                         frame.bitsPerChannel == 16 && frame.bitDepthChoice != 0, pressed, frame);
    case 1064:
      return FlaggedTool({242, 250, 1029, &FrameRecord::histogramToolActive}, withoutTools, pressed, frame);
    case 1065:
      return AutoLook(withoutTools, pressed, in);
    case 1066:
      return withoutTools ? Look(1031, false) : Look(244, pressed);
    default:
      return Look(0, pressed);
  }
}

// 2 turns give 309; 4 would run on into the mirror images at 311, so it answers 0.
uint16_t QuarterTurnImage(uint16_t turns) { return turns < 4 ? static_cast<uint16_t>(307 + turns) : 0; }
uint16_t MirrorHImage(uint8_t on) { return on ? 312 : 311; }
uint16_t MirrorVImage(uint8_t on) { return on ? 314 : 313; }
uint16_t OverlayImage(uint8_t on) { return on ? 316 : 315; }

uint16_t CalibrationSwitchImage(uint8_t flag) { return flag ? 256 : 260; }
uint16_t LampBrightnessImage(uint8_t on) { return on ? 255 : 261; }

uint16_t FocusModeImage(uint8_t mode) {
  constexpr uint16_t kImages[4] = {253, 257, 258, 1017};
  return mode < 4 ? kImages[mode] : 0;
}

uint16_t DustRemovalImage(uint8_t value) { return value == 0 ? 1085 : value == 1 ? 1084 : 0; }

uint16_t MultiPassImage(uint8_t entry) {
  // Entry 5 gives 338, entries 6 to 9 read the table's own zeros, and from 10 on the bound check
  // supplies the 0.
  return entry < sizeof kMultiPassImageIds / sizeof kMultiPassImageIds[0] ? kMultiPassImageIds[entry] : 0;
}

uint16_t It8Image(int16_t inputCmsMode, bool calibrationLoaded, bool negativeConverted) {
  return inputCmsMode == 3 && calibrationLoaded && !negativeConverted ? 1024 : 1023;
}
