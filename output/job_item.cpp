/*
 * Keeps what a job entry needs to be scanned or edited later: its own frame record, colour
 * settings, orientation and cache names. An entry is filled from the window's current state, put
 * back into the window for editing by InstallPreview and then LoadIntoEditor, and updated by
 * TakeFromCurrent or, for single groups of values, CopyScanParameters. File entries also switch
 * the device to their image and back, and find a new path when the image is missing. Answers to
 * that search are shared by all entries of one read, so they must be cleared when it ends.
 */
#include "output/job_item.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "foundation/file_io.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/round.h"
#include "frames/frame_list.h"
#include "frames/orientation/preview_orientation.h"
#include "output/job_cache.h"
#include "output/job_hooks.h"
#include "output/job_run.h"
#include "output/job_thumbnails.h"
#include "output/output_checks.h"
#include "output/output_names.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/preview_files.h"
#include "state/data_source_state.h"

namespace {

// A null text counts as empty. The rest of the field is filled with zeros, and a text that is too
// long is cut.
void CopyText(char* out, const char* text, size_t size) {
  std::strncpy(out, text ? text : "", size - 1);
  out[size - 1] = '\0';
}

JobOrientation CurrentOrientation() {
  return {PreviewMirrorH(), PreviewMirrorV(), static_cast<uint16_t>(PreviewQuarterTurns())};
}

// The byte ranges [first, last] of the frame that a copy group takes whole.
struct ByteRange {
  uint16_t first;
  uint16_t last;
};
// Unused ranges are zero, and a last byte of 0 ends the list; group 1 fills all eight and ends
// with the array.
struct CopyGroup {
  int32_t group;
  ByteRange ranges[8];
};
// The numbers are byte offsets into FrameRecord, so moving a field there means changing them here.
// Groups 3, 4, 5, 7, 10 and 13 are missing because CopyScanParameters handles them itself; group
// 12 needs both.
constexpr CopyGroup kCopyGroups[] = {
    {0, {{928, 928}, {932, 935}}},
    {1, {{940, 940}, {941, 941}, {942, 943}, {944, 945}, {948, 948}, {1486, 1486}, {1488, 1489}, {1490, 1491}}},
    {2, {{1576, 1583}}},
    {6, {{912, 923}}},
    {8, {{20, 91}, {1608, 1755}}},
    {9, {{952, 1431}}},
    {11, {{1487, 1487}}},
    {12, {{1480, 1483}}},
    {14, {{1484, 1484}}},
    {15, {{1445, 1445}, {1556, 1557}}},
    {16, {{1558, 1558}}},
    {17, {{1559, 1559}}},
};

void CopyRanges(int32_t group, const FrameRecord& from, FrameRecord* to) {
  for (const CopyGroup& g : kCopyGroups) {
    if (g.group != group) continue;
    for (const ByteRange& r : g.ranges) {
      if (r.last == 0) break;
      // Both ends are included: {932, 935} copies 4 bytes.
      std::memcpy(reinterpret_cast<uint8_t*>(to) + r.first, reinterpret_cast<const uint8_t*>(&from) + r.first,
                  r.last - r.first + 1u);
    }
  }
}

// The entry's scale of the axis such that its output size equals the current frame's.
void MatchOutputSize(const FrameRecord& current, FrameRecord* entry, bool xAxis) {
  // A current width of 4 at scale 150 gives 600, so an entry 3 wide gets scale 200.
  const double currentSize = xAxis ? current.width * current.outputScaleX : current.height * current.outputScaleY;
  const double entrySize = xAxis ? entry->width : entry->height;
  // An entry without extent keeps its scale, which also avoids a division by zero.
  if (entrySize <= 0) return;
  (xAxis ? entry->outputScaleX : entry->outputScaleY) = static_cast<float>(currentSize / entrySize);
}

bool SameFrameBytes(const FrameRecord& a, const FrameRecord& b) {
  const uint8_t* x = reinterpret_cast<const uint8_t*>(&a);
  const uint8_t* y = reinterpret_cast<const uint8_t*>(&b);
  // The tool-active flags (1442-1444) and everything beyond 1583 do not count.
  return std::memcmp(x, y, 1442) == 0 && std::memcmp(x + 1445, y + 1445, 1584 - 1445) == 0;
}

// Copies a file unless the target exists.
bool CopyPreviewFile(const char* from, const char* to) {
  // InstallPreview deletes the target beforehand, so one that still exists could not be deleted
  // and is left alone.
  if (FileExists(to)) return false;
  return CopyFileContents(from, to);
}

}  // namespace

JobItem::JobItem() = default;

JobItem::JobItem(const FrameRecord& f, uint8_t autoRun, const char* previewName, const char* zoomName)
    : frame(f), settings(TakeColorSettingsSnapshot()), autoBeforeRun(autoRun) {
  // The snapshot points to the window's current frame, which may be deleted while the entry lives
  // on; the entry has its own copy in frame.
  settings.currentFrame = nullptr;
  CaptureColorSettings();
  orientation = CurrentOrientation();
  CopyText(previewCacheName, previewName, sizeof previewCacheName);
  CopyText(zoomCacheName, zoomName, sizeof zoomCacheName);
}

// Both bitmaps belong to the entry.
JobItem::~JobItem() {
  DeleteJobBitmap(thumbRaw);
  DeleteJobBitmap(thumbShown);
}

// Refreshes only the input side: input mode, scanner profile and calibration name. Output
// settings, light source and position stay as they are, which lets copy group 13 use it alone.
void JobItem::CaptureColorSettings() {
  const ColorSettingsSnapshot current = TakeColorSettingsSnapshot();
  settings.inputMode = current.inputMode;
  // The scanner profile of the original the device holds now.
  CurrentScannerProfile(IsTransparencyMode(), settings.scannerProfile);
  std::memcpy(settings.calibrationName, current.calibrationName, sizeof settings.calibrationName);
}

void JobItem::ApplyColorSettings() { ApplyChangedColorSettings(&settings); }

void JobItem::BuildThumbnail(void*) { RefreshThumbnail(*this, 1); }

// Puts the entry's cached previews in place of the current ones and sets the window's light
// source, position and orientation to the entry's. The folder must end with its separator, because
// the names are appended directly.
void JobItem::InstallPreview(const char* cacheFolder) {
  const struct {
    PreviewFileKind kind;
    const char* name;
  } files[] = {{kPreviewFile, previewCacheName}, {kZoomFile, zoomCacheName}};
  for (const auto& file : files) {
    char cached[kPathSize], current[kPathSize];
    // An entry without a cached file of the kind, or with a path too long for the buffer, leaves
    // the current file of that kind in place.
    if (!file.name[0] || std::strlen(cacheFolder) + std::strlen(file.name) >= sizeof cached) continue;
    std::strcpy(cached, cacheFolder);
    std::strcat(cached, file.name);
    // The path is asked for with the entry's own light source and position, since the global ones
    // are set only after the loop.
    if (!PreviewFilePathFor(file.kind, settings.lightSource != 0, settings.positionMode != 0, settings.positionNumber,
                            current))
      continue;
    // Deleted even when the cached copy turns out to be missing: no preview is better than one
    // that belongs to another entry.
    DeleteFileAt(current);
    CopyPreviewFile(cached, current);
  }
  gLightSourceFlag = settings.lightSource;
  gOptionUnitFlag = settings.positionMode;
  gOptionSlot = settings.positionNumber;
  SetPreviewOrientation(orientation.mirrorH, orientation.mirrorV, orientation.quarterTurns);
}

void JobItem::LoadIntoEditor() {
  // The node is made before the old frames go, so a failed allocation leaves the window's frames
  // as they were.
  FrameListNode* node = NewFrameNode(frame);
  if (!node) return;
  DeleteAllFrames();
  AppendFrameNode(node);
  // Editing works on the node's frame, so the entry changes only when TakeFromCurrent or
  // CopyScanParameters brings values back.
  gCurrentFrame = &node->frame;
  SetDefault(gDefaults, kDefaultNegativeMode, settings.filmFlag);
  SetDefault(gDefaults, kDefaultThreeChannelOutput, settings.outputConversionByte);
  SetDefault(gDefaults, kDefaultAutoWithFeeder, autoBeforeRun);
  ApplyColorSettings();
}

// Tells whether the window holds changes the entry lacks; without a current frame it says yes.
// Light source, position and the automatic adjustment flag are not compared.
bool JobItem::DiffersFromCurrent() const {
  const ColorSettingsSnapshot current = TakeColorSettingsSnapshot();
  const JobOrientation now = CurrentOrientation();
  if (!gCurrentFrame || !SameFrameBytes(frame, *gCurrentFrame)) return true;
  return settings.filmFlag != current.filmFlag || settings.outputConversionByte != current.outputConversionByte ||
         settings.outputMode != current.outputMode || settings.inputMode != current.inputMode ||
         std::strcmp(settings.internalProfile, current.internalProfile) != 0 ||
         std::strcmp(settings.outputProfile, current.outputProfile) != 0 ||
         std::strcmp(settings.cmykProfileName, current.cmykProfileName) != 0 ||
         std::strcmp(settings.scannerProfile, current.scannerProfile) != 0 ||
         std::strcmp(settings.calibrationName, current.calibrationName) != 0 || orientation.mirrorH != now.mirrorH ||
         orientation.mirrorV != now.mirrorV || orientation.quarterTurns != now.quarterTurns;
}

// Without a current frame the old frame stays, but settings and orientation are still taken. The
// cache names and the automatic adjustment flag are left alone.
void JobItem::TakeFromCurrent() {
  if (gCurrentFrame) frame = *gCurrentFrame;
  settings = TakeColorSettingsSnapshot();
  settings.currentFrame = nullptr;
  // Must follow the snapshot, which would otherwise overwrite the scanner profile fetched here.
  CaptureColorSettings();
  orientation = CurrentOrientation();
  RefreshThumbnail(*this, 0);
}

// Deletes the current preview files that InstallPreview filled, found by the same light source and
// position. The copies in the job's folder are not touched.
void JobItem::DeleteCachedFiles() {
  for (PreviewFileKind kind : {kPreviewFile, kZoomFile}) {
    char path[kPathSize];
    if (PreviewFilePathFor(kind, settings.lightSource != 0, settings.positionMode != 0, settings.positionNumber, path))
      DeleteFileAt(path);
  }
}

// Copies one group of values from the current frame or settings into the entry and leaves the
// rest. A group known neither here nor in the table changes nothing.
void JobItem::CopyScanParameters(int32_t group) {
  if (!gCurrentFrame) return;
  const FrameRecord& current = *gCurrentFrame;
  const ColorSettingsSnapshot now = TakeColorSettingsSnapshot();
  switch (group) {
    case 3: MatchOutputSize(current, &frame, true); break;
    case 4: MatchOutputSize(current, &frame, false); break;
    case 5:
      MatchOutputSize(current, &frame, true);
      MatchOutputSize(current, &frame, false);
      break;
    case 7:
      settings.outputConversionByte = now.outputConversionByte;
      settings.outputMode = now.outputMode;
      std::memcpy(settings.internalProfile, now.internalProfile, kProfilePathSize);
      std::memcpy(settings.outputProfile, now.outputProfile, kProfilePathSize);
      std::memcpy(settings.cmykProfileName, now.cmykProfileName, kProfilePathSize);
      break;
    case 10: autoBeforeRun = GetDefault(gDefaults, kDefaultAutoWithFeeder); break;
    case 12:
      // The thumbnail shows the entry's own orientation: turn it before that changes.
      ReorientThumbnail(*this, JobOrientation{current.mirrorH, current.mirrorV, current.quarterTurns});
      CopyRanges(group, current, &frame);
      orientation = CurrentOrientation();
      break;
    case 13: CaptureColorSettings(); break;
    default: CopyRanges(group, current, &frame); break;
  }
}

void JobItem::ApplyDeviceLimits() {
  const double deviceQuality = GetDefault(gDefaults, kDefaultQualityFactor);
  const bool sixteen = frame.bitsPerChannel == 16;
  // In mode 0 a depth other than 8 or 16 gets the quality factor 1, and only 8 bits keep the
  // filter. In mode 2 the factor is always the device's, and 16 bits lose the filter. Other modes
  // keep both values.
  if (frame.colorMode == 0) {
    if (frame.bitsPerChannel == 8) {
      frame.qualityFactor = deviceQuality;
    } else {
      frame.qualityFactor = sixteen ? deviceQuality : 1.0;
      frame.filterMode = 0;
    }
  } else if (frame.colorMode == 2) {
    frame.qualityFactor = deviceQuality;
    if (sixteen) frame.filterMode = 0;
  }
  // The minimum of 100 is applied before the clamp, so the device's own limits have the last word.
  if (frame.filterMode == 2 || frame.filterMode == 3) {
    if (frame.outputScaleX < 100) frame.outputScaleX = 100;
    if (frame.outputScaleY < 100) frame.outputScaleY = 100;
  }
  frame.outputScaleX = static_cast<float>(JobWindow().clampOutputResolution(frame.outputScaleX, true, &frame));
  frame.outputScaleY = static_cast<float>(JobWindow().clampOutputResolution(frame.outputScaleY, false, &frame));
  if (gResolutionList.count > 0) {
    const DeviceScaleLimits limits = GetDeviceScaleLimits();
    // The first list value serves as the lowest and the last as the highest. The lower limit is
    // rounded up and the upper one down, so neither leaves the allowed range: 75 at 50 percent
    // gives 38, 675 at 150 percent gives 1012.
    const int32_t low = (gResolutionList.values[0] * limits.minPercent + 99) / 100;
    const int32_t high = gResolutionList.values[gResolutionList.count - 1] * limits.maxPercent / 100;
    // The resolution is limited before the screen ruling is derived from it: 300 with a quality
    // factor of 2 gives a ruling of 150.
    if (frame.outputResolution < low) frame.outputResolution = static_cast<int16_t>(low);
    if (frame.outputResolution > high) frame.outputResolution = static_cast<int16_t>(high);
  }
  // A quality factor of 0 gives no screen ruling: it stays as it is.
  if (frame.qualityFactor != 0)
    frame.screenRuling = static_cast<int16_t>(TruncRound(frame.outputResolution / frame.qualityFactor));
  RenderJobThumbnail(*this);
}

bool JobItem::CanSaveInFormat(int32_t format, uint32_t* messageId) const {
  return CanFormatHoldFrame(format, frame, false, messageId);
}

bool JobItem::Run(int16_t number, int16_t total, uint8_t* cancelled, uint8_t* autoRan) {
  return RunJobItem(*this, number, total, cancelled, autoRan);
}

// The caller's buffer must hold the whole name field. The last byte is forced to zero in case the
// stored name fills it.
void JobItem::GetFrameName(char* name, uint8_t* hasName) const {
  std::memcpy(name, frame.name, sizeof frame.name);
  name[sizeof frame.name - 1] = '\0';
  *hasName = frame.hasName;
}

void JobItem::GetNames(char* preview, char* zoom) const {
  std::memcpy(preview, previewCacheName, sizeof previewCacheName);
  std::memcpy(zoom, zoomCacheName, sizeof zoomCacheName);
}

// Each name is judged separately, and one already set is never replaced, so the entry keeps
// pointing to its cached file.
void JobItem::SetNamesIfEmpty(const char* preview, const char* zoom) {
  if (!previewCacheName[0]) CopyText(previewCacheName, preview, sizeof previewCacheName);
  if (!zoomCacheName[0]) CopyText(zoomCacheName, zoom, sizeof zoomCacheName);
}

FileJobItem::FileJobItem(const FrameRecord& f, uint8_t autoRun, const char* previewName, const char* zoomName,
                         const char* path)
    : JobItem(f, autoRun, previewName, zoomName) {
  CopyText(imagePath, path, sizeof imagePath);
}

FileJobItem::~FileJobItem() { FreeBlock(previousSource); }

// After the previews are in place the device is switched to the entry's image, and its former
// source is remembered. DeleteCachedFiles is the counterpart that switches back.
void FileJobItem::InstallPreview(const char* cacheFolder) {
  JobItem::InstallPreview(cacheFolder);
  uint16_t kind = 0;
  // A source remembered by an earlier call is released before the pointer is reused. The null
  // covers the case that the device names no source.
  FreeBlock(previousSource);
  previousSource = nullptr;
  GetDeviceIdentifier(&kind, &previousSource);
  OpenImageDevice(imagePath);
}

void FileJobItem::DeleteCachedFiles() {
  JobItem::DeleteCachedFiles();
  if (!previousSource) return;
  OpenImageDevice(previousSource);
  FreeBlock(previousSource);
  // Cleared so that a second call does not switch the device again and the destructor does not
  // release the same block twice.
  previousSource = nullptr;
}

void FileJobItem::ApplyDeviceLimits() {
  // The device describes the entry's file while its limits apply.
  uint16_t kind = 0;
  char* previous = nullptr;
  const bool known = GetDeviceIdentifier(&kind, &previous);
  // The base method reads the resolution list and scale limits of the open device, so the image
  // must be opened before it runs.
  OpenImageDevice(imagePath);
  JobItem::ApplyDeviceLimits();
  if (known && previous) OpenImageDevice(previous);
  FreeBlock(previous);
}

bool FileJobItem::Run(int16_t number, int16_t total, uint8_t* cancelled, uint8_t* autoRan) {
  return RunFileJobItem(*this, number, total, cancelled, autoRan);
}

bool FileJobItem::AutoAdjustBeforeRun() { return JobWindow().autoAdjustFile(imagePath, frame); }

bool FileJobItem::IsSourceFile(const char* path) const { return SamePathText(path, imagePath); }

namespace {

// The answers remembered while one job is read: "Alle Löschen", and the old
// folder that "Alle Ändern" mapped to a new one.
struct MissingFileAnswers {
  bool deleteAll = false;
  // An empty old folder means that no mapping has been given.
  char oldFolder[kImagePathSize] = {};
  char newFolder[kImagePathSize] = {};
};
MissingFileAnswers gMissingFileAnswers;

// The drive and directory of the path, with its final separator.
std::string FolderOf(const char* path) {
  const char* name = FileNamePart(path);
  return std::string(path, static_cast<size_t>(name - path));
}

void CopyPath(char* target, const std::string& path) {
  std::strncpy(target, path.c_str(), kImagePathSize - 1);
  target[kImagePathSize - 1] = 0;
}

}  // namespace

void ForgetMissingFileAnswers() { gMissingFileAnswers = MissingFileAnswers(); }

// ReadJobFile calls this after its last record, so the answers last for the whole read.
void FileJobItem::EndReading() { ForgetMissingFileAnswers(); }

// Tries the answers already given before it asks again: an existing file is kept even after "Alle
// Löschen", then a remembered folder is tried, and only then does the dialog appear.
int32_t FileJobItem::LocateMissingFile() {
  if (FileExists(imagePath)) return kJobEntryKept;
  MissingFileAnswers& answers = gMissingFileAnswers;
  if (answers.deleteAll) return kJobEntryDropped;
  const std::string folder = FolderOf(imagePath);
  if (answers.oldFolder[0] && SamePathText(folder.c_str(), answers.oldFolder)) {
    const std::string moved = answers.newFolder + std::string(FileNamePart(imagePath));
    if (moved.size() < kImagePathSize && FileExists(moved.c_str())) {
      CopyPath(imagePath, moved);
      return kJobEntryChanged;
    }
  }
  char newPath[kImagePathSize] = "";
  switch (JobWindow().locateFile(imagePath, newPath)) {
    case kLocateDeleteAll: answers.deleteAll = true; return kJobEntryDropped;
    case kLocateDelete: return kJobEntryDropped;
    case kLocateChangeAll:
      // Both folders keep their final separator, so a file name can be appended directly for later
      // entries.
      CopyPath(answers.oldFolder, folder);
      CopyPath(answers.newFolder, FolderOf(newPath));
      CopyPath(imagePath, newPath);
      return kJobEntryChanged;
    case kLocateChange: CopyPath(imagePath, newPath); return kJobEntryChanged;
    default: return kJobReadFailed;
  }
}

void OverviewJobItem::BuildThumbnail(void* bitmap) { BuildOverviewThumbnail(*this, bitmap); }

void OverviewJobItem::LoadIntoEditor() {
  JobItem::LoadIntoEditor();
  char path[kPathSize];
  if (!PreviewFilePath(kPreviewFile, path) || !FileExists(path)) PostDeviceCommand(10100, true);
  // The base method has just copied the entry's flag into the defaults. It is cleared there once
  // the command is posted, while the entry keeps its own flag.
  if (autoBeforeRun) {
    JobWindow().postMainCommand(1065);
    SetDefault(gDefaults, kDefaultAutoWithFeeder, uint8_t{0});
  }
}

// The caller owns the new entry. Null means an unknown kind or no memory, and the image path is
// ignored for kJobCurrentSource.
JobItem* NewJobItem(int32_t kind, const FrameRecord& frame, uint8_t autoBeforeRun, const char* previewCacheName,
                    const char* zoomCacheName, const char* imagePath) {
  switch (kind) {
    case kJobCurrentSource: return new (std::nothrow) JobItem(frame, autoBeforeRun, previewCacheName, zoomCacheName);
    case kJobFile:
      return new (std::nothrow) FileJobItem(frame, autoBeforeRun, previewCacheName, zoomCacheName, imagePath);
    case kJobOverview:
      return new (std::nothrow) OverviewJobItem(frame, autoBeforeRun, previewCacheName, zoomCacheName, imagePath);
    default: return nullptr;
  }
}
