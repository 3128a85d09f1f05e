// Choosing the image that plays the scanner: open an image, the overview of
// a folder, the current image again, or one of the recent images.
#pragma once

#include <cstdint>

#include "session/device_table.h"

struct FrameRecord;

enum : uint32_t {
  kOverviewTitleString = 1013,
  kChooseFolderString = 1015,
  kImageFilePromptString = 475,
  kImageFilterPatternString = 478,
  kImageFilterNameString = 479,
};
constexpr char kCalibrationImageName[] = "QB_CalImage.jpg";

// Progress ranges reset, then the entry's image is chosen and opened; false
// when nothing was opened.
bool OpenSourceDevice(const DeviceEntry& entry);
// Opens the recent image of a row (2 and above); a bad image is reported,
// dropped from the list, and the device index becomes 0xFFFF.
bool OpenDeviceRow(uint16_t row);
// The image OpenSourceDevice takes for the entry without asking the user
// (256 bytes); false when the user would be asked (a dialog or the overview).
bool ImagePathWithoutAsking(const DeviceEntry& entry, char* path);
// The device store's file name ("QB (<device>).prf") of the device opened for
// a listed image; false for the entries that ask or choose first.
bool DeviceStoreNameWithoutAsking(const DeviceEntry& entry, unsigned char* fileName);
// The overview of the current image's folder in add mode: the images chosen
// there become job entries (AddOverviewImagesToJobs); no image is opened.
void AddImagesFromOverview();
// The overview's add callback: one job per chosen cell's image, with the
// frame settings and thumbnail, handed to the job manager.
void AddOverviewImagesToJobs(int count, const uint16_t* cells, void* const* thumbnails, const FrameRecord* frame,
                             uint8_t runBeforeScan);
