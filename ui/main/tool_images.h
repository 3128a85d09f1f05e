// Which bitmap each tool button, tool-strip button and orientation button
// shows for the state of the current frame: a tool unavailable for the
// frame's bit depth, its correction active in the frame, running now.
// Every function answers 0 for "leave the image as it is".
#pragma once

#include <cstddef>
#include <cstdint>

struct FrameRecord;

// The shared bitmaps loaded once with the main dialog (resource ids; 1095
// four times and 1084 twice, each a load of its own), and the multi-pass
// images, each kept beside its id.
constexpr uint16_t kToolBitmapIds[] = {
    436,  437,  307,  308,  309,  310,  311,  312,  313,  314,  315,  316,  256,  260,  255,  261,  253,
    257,  258,  1017, 1095, 1095, 1095, 1095, 1024, 1023, 225,  1025, 238,  1015, 1091, 1092, 239,  248,
    1026, 240,  251,  1027, 241,  249,  1028, 242,  250,  1029, 243,  7003, 420,  7004, 339,  1030, 244,
    1031, 227,  245,  246,  247,  418,  419,  219,  7007, 7008, 252,  259,  1085, 1084, 1084, 226,  399,
    400,  401,  402,  403,  404,  405,  406,  407,  408,  409,  410,  411,  412,  413,  1090, 1094, 1096,
    1097};
constexpr size_t kToolBitmapCount = sizeof kToolBitmapIds / sizeof kToolBitmapIds[0];
static_assert(kToolBitmapCount == 86, "the shared tool bitmaps");
// The multi-pass table: ten places, six of them used, by the frame's multi-pass entry.
constexpr uint16_t kMultiPassImageIds[10] = {1102, 1101, 1100, 1099, 1098, 338, 0, 0, 0, 0};
// The tool strip's buttons without a state of their own, each showing one
// of the main dialog's shared images: eject, information, help, the device's
// lamp, holder back, home and forward, reset, the two further device
// functions, the guided palette, reopen, rotate, filmstrip offset, delete
// frame, brightest and darkest point, frame numbers.
struct StripPicture {
  int buttonId;
  uint16_t imageId;
};
constexpr StripPicture kStripPictures[] = {
    {1199, 399}, {1200, 400}, {1201, 401}, {1202, 402}, {1203, 403}, {1204, 404},
    {1205, 405}, {1206, 406}, {1212, 407}, {1215, 408}, {1217, 409}, {1220, 410},
    {1221, 411}, {1222, 412}, {1223, 413}, {1224, 1096}, {1225, 1097}};
// The bitmap the focus value label of button 1216 is drawn on.
constexpr uint16_t kFocusLabelImage = 340;

// A frame without tools: line art, or 16 bits with the bit-depth choice set.
bool FrameWithoutTools(const FrameRecord& frame);

struct ToolButtonInputs {
  const FrameRecord* frame;
  uint8_t zoomHintState;     // 1 or 2 choose the zoom button's pressed image
  bool autoFlags[3];         // the frame's automatic-adjust mode
  bool scannerTransformInUse;  // input colour management mode 2 with its transform ready
};
struct ToolButtonLook {
  uint16_t imageId;  // 0: the button keeps its image
  bool pushed;
};
// Button 1058-1066 (1059 excepted) pressed or released; any other button
// keeps its image and is pushed as pressed.
ToolButtonLook ToolButtonLookFor(int id, bool pressed, const ToolButtonInputs& in);

// The orientation buttons: 1208 by quarter turns 0-3, 1209 mirror
// horizontal, 1207 mirror vertical, 1210 the navigator's overlay switch.
uint16_t QuarterTurnImage(uint16_t turns);
uint16_t MirrorHImage(uint8_t on);
uint16_t MirrorVImage(uint8_t on);
uint16_t OverlayImage(uint8_t on);

// The tool strip: 1196 the calibration switch, 1197 automatic lamp
// brightness, 1198 the focus mode 0-3, 1218 by its byte 0 or 1, 1219 the
// multi-pass entry, 1213 the calibration in use.
uint16_t CalibrationSwitchImage(uint8_t flag);
uint16_t LampBrightnessImage(uint8_t on);
uint16_t FocusModeImage(uint8_t mode);
uint16_t DustRemovalImage(uint8_t value);
uint16_t MultiPassImage(uint8_t entry);
// 1024 when the input colour management mode is 3 with a calibration loaded,
// except while a negative is converted; else 1023.
uint16_t It8Image(int16_t inputCmsMode, bool calibrationLoaded, bool negativeConverted);
