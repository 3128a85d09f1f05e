/*
 * Presents an image file as the scanner, keeping its path, header, depth, size and resolutions in
 * the shared gDeviceLayer. An opening runs through LoadImageDescription, which reads the header
 * into locals and changes the shared state only on success; OpenImageDevice then adds the name
 * source, the capabilities and the table name. The frame reading works later from the path, size
 * and highest resolution stored here. Side queries for texts, resources and profiles run between
 * AcquireImageReader and ReleaseImageReader, which share the reader of a running read or open one
 * of their own.
 */
#include "session/device_layer.h"

#include <cstring>
#include <vector>

#include "foundation/dialogs/alerts.h"
#include "foundation/file_names.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/system.h"
#include "readers/reader_errors.h"
#include "records/defaults_block.h"
#include "readers/reader_factory.h"
#include "session/device_chooser.h"
#include "session/device_platform.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "session/user_interface_hooks.h"
#include "sharpen/negative_curves.h"

DeviceLayerState gDeviceLayer;

namespace {

constexpr uint32_t kLowestResolution = 50;
constexpr int16_t kHeaderMode = 0;
constexpr int16_t kGeometryMode = 1;

// The name is worked out from deviceIndex at each call, so a changed index changes the name at
// once. An index outside the table, such as 0xFFFF after a bad recent image, gets the placeholder
// name instead of reading past the entries.
void CurrentDeviceName(unsigned char* name) {
  const DeviceTable& table = gDeviceLayer.table;
  uint16_t row = gDeviceLayer.deviceIndex;
  if (row < table.count)
    MakeEntryDeviceName(table.entries[row], name);
  else
    MakeDeviceName(name, "ZIR", "???");
}

bool NegativeOriginal() { return GetDefault(gDefaults, kDefaultNegativeMode) != 0; }
bool NegativeLetterM() { return GetDefault(gDefaults, kDefaultNegativeLetterM) != 0; }

const ScanNameSource kDeviceNameSource = {CurrentDeviceName, NegativeOriginal, NegativeLetterM};

}  // namespace

void InstallDeviceNameSource() { SetScanNameSource(&kDeviceNameSource); }

// Doubles from 50 and ends with the image's own resolution: 300 gives 50, 100, 200, 300, and 30
// gives just 30. The list has at least one entry, which LoadImageGeometry relies on when it takes
// the first and last values as its limits.
void BuildResolutionList(uint32_t imageResolution, ResolutionList* list) {
  list->count = 0;
  uint32_t next = imageResolution < kLowestResolution ? imageResolution : kLowestResolution;
  list->values[list->count++] = static_cast<uint16_t>(next);
  if (imageResolution <= kLowestResolution) return;
  while (list->count < 64) {
    next *= 2;
    // Equality ends the list too, so 400 gives 50, 100, 200, 400 and the last value is not entered
    // twice.
    if (next >= imageResolution) {
      list->values[list->count++] = static_cast<uint16_t>(imageResolution);
      return;
    }
    list->values[list->count++] = static_cast<uint16_t>(next);
  }
}

bool LoadImageGeometry() {
  DeviceLayerState& device = gDeviceLayer;
  device.kindWords[0] = device.kindWords[1] = 0;
  device.imageWidth = device.openedInfo.width;
  device.imageHeight = device.openedInfo.height;

  // The last value is the image's own resolution. FrameSourceRect multiplies a frame's inches by
  // maxResolution to find its pixels, so the list must be rebuilt whenever openedInfo changes.
  BuildResolutionList(device.openedInfo.xResolution, &gResolutionList);
  device.minResolution = gResolutionList.values[0];
  device.maxResolution = gResolutionList.values[gResolutionList.count - 1];

  // A second reader, in geometry mode, supplies the size that StartFrameRead compares with the
  // full width: a preview may use the reduced copy only when rawRead is set and this width is
  // smaller.
  std::unique_ptr<ImageFileReader> reader = CreateImageFileReader(device.imagePath, kGeometryMode, false);
  if (reader && reader->ImageReaderIsOpen()) {
    ImageFileInfo info = {};
    if (reader->ReadHeader(&info) == kReaderOk) {
      device.rawRead = reader->SupportsRawRead();
      device.geometryInfo = info;
    }
  }
  return true;
}

void ResetDeviceStatus() {
  gDeviceLayer.scanAreaWidth = gDeviceLayer.imageWidth;
  gDeviceLayer.scanAreaHeight = gDeviceLayer.imageHeight;
  gDeviceLayer.statusFlags = 0;
  gDeviceLayer.stopFlag = 0;
}

// An image file has no options: only its depth and the resolutions it can be
// resampled to replace the defaults.
void FillDeviceInfo(DeviceCapabilityRecord* description) {
  const ImageFileInfo& info = gDeviceLayer.openedInfo;
  // The depth comes from the data source state, so NoteDeviceDepth must have run for this image
  // first. A pixel counts three samples: 48 bits at 16 a sample, 24 at 8.
  bool sixteen = gDataSourceState.deviceHas16Bits;
  description->blackAndWhite = info.samplesPerPixel == 1 && info.bitsPerSample == 1;
  description->bitsPerSample = sixteen ? 16 : 8;
  description->bitsPerPixel = sixteen ? 48 : 24;
  description->minResolution = 10;
  description->maxResolution = 1000;
  description->has16Bits = sixteen;
}

void NoteDeviceDepth(bool highBit) {
  gDataSourceState.deviceHas16Bits = highBit;
  // A file of more than 8 bits a sample is read through the 16-bit
  // intermediate stage, which then runs the colour management too.
  gSixteenBitColorOption = highBit;
  // A deep negative is inverted through its film's curve between the limits
  // measured on its preview; an 8-bit one through the finished tables.
  gFilmCurvesInGamma = highBit ? 1 : 0;
  // Must follow the assignment of deviceHas16Bits above, which it reads to choose the preview
  // depth.
  FollowPreviewStoreSwitch();
}

void FollowPreviewStoreSwitch() {
  // Both switches need negative mode, but only the preview depth depends on the image: an 8-bit
  // negative with film kind 0 has the conversion on and the 16-bit preview off.
  const bool negative = GetDefault(gDefaults, kDefaultNegativeMode) != 0;
  // A deep negative is measured and converted on 16-bit preview samples; a
  // positive keeps the 8-bit preview the reader's tables make.
  gHighBitPreview = gDataSourceState.deviceHas16Bits && negative;
  // A colour negative's finished tone tables carry its film conversion.
  gNegativeConversionOn = negative && GetDefault(gDefaults, kDefaultSecondFilmKind) == 0 ? 1 : 0;
}

namespace {

// The last line of a TIFF: its lines are read where they lie, so this costs one row.
int16_t ReadLastLine(ImageFileReader& reader, const ImageFileInfo& info) {
  // An image without lines or columns has no last line to test and passes.
  if (info.height == 0 || info.width == 0) return kReaderOk;
  int16_t error = reader.StartReading(1);
  std::vector<uint16_t> samples(info.width);
  int32_t count = static_cast<int32_t>(info.width);
  // The last line is asked for by the number height, not height - 1. The buffer holds one row of
  // width samples, and count tells the reader its size.
  if (error == kReaderOk) error = reader.ReadLineSamples(info.height, 0, 0, samples.data(), &count);
  reader.FinishReading();
  return error;
}

int16_t ReadHeaderOf(const char* path, ImageFileInfo* info, bool* highBit, bool wholeTiff) {
  *highBit = false;
  std::unique_ptr<ImageFileReader> reader = CreateImageFileReader(path, kHeaderMode, false);
  if (!reader) return kErrOutOfMemory;
  int16_t error = reader->ImageReaderIsOpen() ? reader->ReadHeader(info) : int16_t{kErrGeneralData};
  // The pixel test runs only after a good header, because it takes the line number and width from
  // it. Other file kinds are accepted on the header alone.
  if (error == kReaderOk && wholeTiff && ImageFileKindFromPath(path) == kImageFileTiff)
    error = ReadLastLine(*reader, *info);
  *highBit = error == kReaderOk && reader->IsHighBitDepth();
  return error;
}

}  // namespace

int16_t ReadImageHeader(const char* path, ImageFileInfo* info, bool* highBit) {
  return ReadHeaderOf(path, info, highBit, false);
}

int16_t ReadOpenedImageHeader(const char* path, ImageFileInfo* info, bool* highBit) {
  return ReadHeaderOf(path, info, highBit, true);
}

void ReportReaderError(int16_t error, const char* path) {
  if (error == kReaderOk || error == kReaderLibraryMessageShown) return;
  ShowAlertText(GetModuleInstance(), kErrorCaptionString, ReaderErrorText(error, path).c_str());
}

bool LoadImageDescription(const char* path) {
  // Reading into locals first keeps the current image intact when the new file fails.
  ImageFileInfo info = {};
  bool highBit = false;
  if (ReadImageHeader(path, &info, &highBit) != kReaderOk) return false;
  DeviceLayerState& device = gDeviceLayer;
  // The caller may pass device.imagePath itself to load the current image again; copying a string
  // onto itself with strncpy is undefined, so that case skips the copy.
  if (path != device.imagePath) {
    std::strncpy(device.imagePath, path, sizeof device.imagePath - 1);
    // strncpy adds no terminator when the path fills the space, so the last byte is set here; a
    // longer path is cut.
    device.imagePath[sizeof device.imagePath - 1] = '\0';
  }
  // The order matters from here: LoadImageGeometry takes the size and resolution from openedInfo,
  // and ResetDeviceStatus then copies that size into the scan area.
  device.openedInfo = info;
  NoteDeviceDepth(highBit);
  LoadImageGeometry();
  ResetDeviceStatus();
  ComputeScanAreaInches();
  return true;
}

bool OpenImageDevice(const char* path) {
  // A bad file leaves the device as it was.
  if (!LoadImageDescription(path)) return false;
  DeviceLayerState& device = gDeviceLayer;
  InstallDeviceNameSource();
  // Defaults go in first, since FillDeviceInfo overwrites only the fields an image file decides.
  SetDeviceCapabilityDefaults(&device.description);
  FillDeviceInfo(&device.description);
  SessionUserInterface().initDeviceCapabilities();

  const char* name = FileNamePart(device.imagePath);
  for (uint16_t row = 0; row < device.table.count; ++row) {
    DeviceEntry& entry = device.table.entries[row];
    if (entry.kind != device.deviceKind || entry.index != device.deviceIndex) continue;
    size_t length = std::strlen(name);
    // The table name is length-prefixed: byte 0 holds the length and the text follows without a
    // terminator. A 70-character file name keeps its first 63 characters.
    if (length > 63) length = 63;
    entry.name[0] = static_cast<uint8_t>(length);
    std::memcpy(entry.name + 1, name, length);
  }
  return true;
}

bool GetDeviceIdentifier(uint16_t* kind, char** data) {
  *kind = 2;
  // The extra byte is the terminator, which the copy below takes along. The caller owns the block.
  size_t size = std::strlen(gDeviceLayer.imagePath) + 1;
  *data = static_cast<char*>(AllocBlock(static_cast<uint32_t>(size)));
  if (!*data) return false;
  std::memcpy(*data, gDeviceLayer.imagePath, size);
  return true;
}

bool IsDeviceAvailable() { return true; }

bool ClearScanStopFlag() {
  gDeviceLayer.stopFlag = 0;
  return false;
}

// The value counts from the start of the range, which is not subtracted from it: in a range from
// 100 to 300, a value of 50 gives 0.25. An empty range gives 0 instead of a division by zero.
double ProgressFraction(int32_t value) {
  const ProgressRange& range = gDeviceLayer.progress[0];
  int32_t extent = range.end - range.start;
  return extent == 0 ? 0.0 : static_cast<double>(value) / extent;
}

// Copies the whole array whatever the path's length, so the caller's buffer must be at least as
// large as imagePath.
void GetImagePath(char* path) { std::memcpy(path, gDeviceLayer.imagePath, sizeof gDeviceLayer.imagePath); }

void DeleteRecentPreviewFiles(bool previews, bool zoomFiles) {
  // The names carry the device's name, which follows the device index.
  const uint16_t kept = gDeviceLayer.deviceIndex;
  // Recent images begin at row 2; the rows before it are the entries that ask or choose first.
  for (uint16_t row = 2; row < gDeviceLayer.table.count; ++row) {
    gDeviceLayer.deviceIndex = row;
    DeletePreviewFiles(previews, zoomFiles);
  }
  // Without this the session would go on under the last recent image's index and name.
  gDeviceLayer.deviceIndex = kept;
}

uint8_t IsTransparencyMode() { return gLightSourceFlag; }

bool PostDeviceCommand(uint16_t command, bool force) {
  // Forcing replaces only the pending change; disabled posting or a missing main dialog still
  // stops the command. The pending mark is left set.
  if (!gDeviceLayer.postingEnabled || !(gDeviceLayer.changePending || force) || !gMainDialog) return false;
  PostCommandToWindow(gMainDialog, command);
  return true;
}

bool ReinitializeSource(uint16_t mode) {
  if (mode == kReinitializeAddToJob) {
    AddImagesFromOverview();
    return true;
  }
  // The count is tested before the overview row is used as an index. Modes other than the two
  // handled here open nothing.
  if (mode != 0 || gDeviceTable.count <= kOverviewRow) return false;
  return SessionUserInterface().reopenImageSession(gDeviceTable.entries[kOverviewRow]);
}

// Pair each call with ReleaseImageReader. During a read, sideReader only borrows the read's
// reader, so it must be given up before CloseImageDevice destroys that reader. A reader whose
// header fails still leaves sideReader set, so a non-null pointer does not prove that sideInfo was
// filled.
void AcquireImageReader() {
  DeviceLayerState& device = gDeviceLayer;
  if (device.read.reader) {
    // A second header read would end the running read; the opened header tells the same.
    device.sideReader = device.read.reader.get();
    device.sideInfo = device.openedInfo;
    return;
  }
  device.ownedSideReader = CreateImageFileReader(device.imagePath, kHeaderMode, false);
  device.sideReader = device.ownedSideReader.get();
  if (device.sideReader && device.sideReader->ImageReaderIsOpen() &&
      device.sideReader->ReadHeader(&device.sideInfo) == kReaderOk)
    device.sideReader->StartReading(100000);
}

void ReleaseImageReader() {
  gDeviceLayer.sideReader = nullptr;
  // Only a reader opened for the query is finished; a borrowed one goes on with its read.
  if (gDeviceLayer.ownedSideReader) {
    gDeviceLayer.ownedSideReader->FinishReading();
    gDeviceLayer.ownedSideReader.reset();
  }
}

// Call between AcquireImageReader and ReleaseImageReader; without a taken reader the result and
// the name are empty.
std::vector<uint8_t> GetSourceImageResource(uint16_t resourceId, uint8_t* name) {
  if (name) name[0] = 0;
  if (!gDeviceLayer.sideReader) return {};
  return gDeviceLayer.sideReader->ReadImageResource(resourceId, name);
}

void GetImageTextFields(char* buffer) {
  std::memset(buffer, 0, 1024);
  // Cleared first so that a failed header read gives empty texts rather than those of an earlier
  // image.
  gDeviceLayer.sideInfo = ImageFileInfo{};
  AcquireImageReader();
  std::memcpy(buffer, gDeviceLayer.sideInfo.documentName, 512);
  std::memcpy(buffer + 512, gDeviceLayer.sideInfo.artist, 512);
  // A field that fills all its 512 bytes has no terminator of its own; its last character gives
  // way to one.
  buffer[511] = buffer[1023] = '\0';
  ReleaseImageReader();
}

namespace {

uint32_t BigEndian32(const uint8_t* bytes) {
  // The first byte is widened before the shift, since 0x80 or more shifted by 24 would run into an
  // int's sign bit. Bytes 00 00 02 0C give 524.
  return static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

// An ICC profile: its header's signature "acsp", and a declared size that the data holds.
bool LooksLikeProfile(const std::vector<uint8_t>& data) {
  constexpr size_t kHeaderSize = 128;
  // The size is tested first so that the signature at bytes 36 to 39 lies within the data.
  if (data.size() < kHeaderSize || std::memcmp(data.data() + 36, "acsp", 4) != 0) return false;
  uint32_t declared = BigEndian32(data.data());
  // Extra bytes after the profile are accepted: a declared 560 passes with 562 bytes of data but
  // fails with 500.
  return declared >= kHeaderSize && declared <= data.size();
}

}  // namespace

uint8_t* GetEmbeddedProfile(uint16_t resourceId, uint32_t* size, uint8_t* name) {
  *size = 0;
  if (name) name[0] = 0;
  AcquireImageReader();
  std::vector<uint8_t> data;
  if (gDeviceLayer.sideReader) data = gDeviceLayer.sideReader->ReadImageResource(resourceId, name);
  // The reader can go before the checks because data holds its own bytes. The name may already be
  // filled when the result turns out to be null.
  ReleaseImageReader();
  if (!LooksLikeProfile(data)) return nullptr;
  uint8_t* copy = static_cast<uint8_t*>(AllocBlock(static_cast<uint32_t>(data.size())));
  if (!copy) return nullptr;
  std::memcpy(copy, data.data(), data.size());
  *size = static_cast<uint32_t>(data.size());
  return copy;
}

void GetImageProfileDescription(std::string* text) {
  text->clear();
  AcquireImageReader();
  if (gDeviceLayer.sideReader) gDeviceLayer.sideReader->GetProfileDescription(text);
  ReleaseImageReader();
}

ColorTransformHandle GetImageColorTransform() {
  return gDeviceLayer.read.reader ? gDeviceLayer.read.reader->ColorTransform() : nullptr;
}

int DeviceNoOp() { return 0; }

bool DeviceReadyStub(uint8_t* ready) {
  *ready = 1;
  return false;
}

bool InitializeOle() {
  // A result of 0 or more is a success still to be balanced, so it is undone before the next start
  // replaces it.
  if (gDeviceLayer.oleResult >= 0) PlatformOleUninitialize();
  gDeviceLayer.oleResult = PlatformOleInitialize();
  return true;
}

bool UninitializeOle() {
  if (gDeviceLayer.oleResult >= 0) PlatformOleUninitialize();
  // Without this reset, a second close or the next InitializeOle would undo the same success
  // twice.
  gDeviceLayer.oleResult = DeviceLayerState::kOleNotInitialised;
  return true;
}

// An image file is a device without options: no scaling steps, no margins,
// no option unit, reflective originals only; its resolutions come from the
// list and its scales are 16.16 values.
DeviceScaleLimits GetDeviceScaleLimits() { return DeviceScaleLimits{1, 1000, 0}; }
bool DeviceHasFixedOutputResolution() { return false; }
bool DeviceUsesIntegerScales() { return false; }
bool GetDeviceMargins(double*, double*, double*, double*) { return false; }

void GetDeviceScanExtent(int32_t* width, int32_t* height) {
  *width = static_cast<int32_t>(gDeviceLayer.scanAreaWidth);
  *height = static_cast<int32_t>(gDeviceLayer.scanAreaHeight);
}

bool DeviceHasOptionUnit() { return false; }
int16_t DeviceHighestOptionSlot() { return 0; }
bool DeviceHasTransparencyUnit() { return false; }
bool DeviceOffersReflective() { return true; }
uint16_t ComputeFrameArea(double x, double y, double width, double height, FrameRecord* frame) {
  // 8-bit colour lines are taken in pixel pairs: both sizes even, at least 2,
  // each the even size nearest the frame's, so that the rows keep the
  // picture's proportions at the resolution the image reports.
  const bool pairs = frame->bitsPerChannel == 8 && (frame->colorMode == 2 || frame->colorMode == 3);
  const int32_t least = pairs ? 2 : 1;
  // 65534 is the largest even number that fits in 16 bits, so a paired size can reach the limit
  // and stay even.
  const int32_t most = pairs ? 65534 : 65535;
  ComputeFramePixelSizes(x, y, width, height, frame, least, least, most, most, pairs);
  return pairs ? kEvenFrameSizes : 0;
}

int16_t ComputeScanResolution(const FrameRecord* frame) {
  FrameRecord copy = *frame;
  ChooseScanResolution(&copy);
  return static_cast<int16_t>(copy.scanResolutionX);
}const DeviceEntry* OpenDeviceEntry() {
  // Gives a pointer into the device table, not a copy, so later changes to that row show through
  // it. The first matching row wins.
  const DeviceLayerState& device = gDeviceLayer;
  for (uint16_t i = 0; i < device.table.count; ++i) {
    const DeviceEntry& entry = device.table.entries[i];
    if (entry.kind == device.deviceKind && entry.index == device.deviceIndex) return &entry;
  }
  return nullptr;
}


