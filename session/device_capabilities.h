// The record of the device's abilities: what the capabilities, the frame
// tools and the options dialog ask of the scanner. Its defaults describe a
// plain flatbed without options; the device layer then writes what the open
// device really offers over them. Kept in memory only, in a layout of ours.
#pragma once

#include <cstdint>

constexpr int kDeviceDitherCapacity = 8;
constexpr int kDeviceApertureCapacity = 8;

struct DeviceCapabilityRecord {
  uint16_t version;
  bool blackAndWhite;
  uint16_t bitsPerSample;  // 8 or 16
  uint16_t bitsPerPixel;   // 24 or 48
  uint16_t minResolution;
  uint16_t maxResolution;
  uint16_t resolutionStep;
  double minScale;
  double maxScale;
  bool has16Bits;
  // The film set corrects film negatives; an image file offers no such correction.
  bool filmCorrection;
  // A colour read delivers the image three times, one plane a row in each
  // pass (red, green, blue); an image file delivers its planes together.
  bool threePass;

  // The options the options dialog offers only when the device has them.
  uint8_t ditherCount;
  char ditherNames[kDeviceDitherCapacity][32];
  uint8_t apertureCount;
  int32_t apertures[kDeviceApertureCapacity];
  bool lampControl;
  bool speedOptions;         // "Prescan schneller" and "Scan schneller"
  bool fastPrescanCoupled;   // a fast prescan also sets the inverse of a second flag
  bool superFineScan;
  bool fireWire;
  bool singleFocus;
  bool documentFeeder;
  bool feederFrameSize;
  bool calibration;
  bool scannerProfiles;      // the device's colours are described by scanner profiles
  bool zirOutput;            // data of more than 8 bits ("für ZIR-Ausgabe")
  bool whiteDropout;         // "Weiss" as the dropout colour
  bool transparencyUnit;
  uint8_t maxPrescanFactor;  // of the high-resolution prescan; below 2 none
  // The negative tool starts in 8 bits a channel.
  bool negativeEightBitDefault;
  // The negative tool's default 8-bit levels: low and high of master, red, green, blue.
  uint8_t negativeLevels[8];
  // The lamp control dialog: whether the device has an overall lamp value
  // beside the three channel lamps, the range of all four and their reset
  // values (overall, red, green, blue).
  bool overallLamp;
  int16_t lampMinimum;
  int16_t lampMaximum;
  int16_t lampReset[4];
  // The bases of the two auto-pipette mid factors; the stored factors are offsets from base x 10.
  float autoPipetteMidBase[2];
  // Scan options a scanner may have and an image file lacks; the job
  // manager's copy dialog offers only the groups of those present.
  bool autoLampBrightness;
  bool focusCapabilities[3];  // automatic focus, manual focus, focus point
  bool digitalIce;
  bool multipleScanning;
};

// Version 1, 8 bits a sample and 24 a pixel, 50 to 200 dpi in steps of 1,
// scaling from -3.0 to 3.0, lamps from 0 to 255 reset to 128, every flag,
// list and mid-factor base cleared.
void SetDeviceCapabilityDefaults(DeviceCapabilityRecord* record);
