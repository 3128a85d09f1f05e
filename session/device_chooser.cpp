/*
 * Turns a row of the device list into an open image. The special rows ask for a file, show the
 * overview of a folder or take the current image again; other rows open a listed recent image
 * directly. A newly chosen file goes through TakeImageFile, which enters it into the record store,
 * rebuilds the device table and hands its row to OpenDeviceRow, where the header is read. Table
 * rows and store records are tied together by number, record = row - 1, so the table is rebuilt
 * after each change of the list.
 */
#include "session/device_chooser.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/file_names.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "readers/reader_errors.h"
#include "session/cell_thumbnail.h"
#include "session/device_layer.h"
#include "session/device_platform.h"
#include "session/device_state.h"
#include "session/intermediate_stage.h"
#include "session/overview_cells.h"
#include "session/overview_record.h"
#include "session/overview_window.h"
#include "session/thumbnail_cache.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"

namespace {

constexpr uint32_t kPathCapacity = 260;
constexpr int kMaxKeptRecentImages = 5;

std::string LoadText(uint32_t id) {
  char text[512];
  LoadResourceString(GetModuleInstance(), id, text, sizeof text);
  return text;
}

// Drive and folders of the path, with the trailing separator.
std::string FolderOfPath(const char* path) { return std::string(path, FileNamePart(path)); }

// An empty folder stays empty, and one that leaves no room for the separator and its terminator
// stays as it is.
void EnsureTrailingSeparator(char* folder, size_t size) {
  size_t length = std::strlen(folder);
  if (length > 0 && folder[length - 1] != '\\' && folder[length - 1] != '/' && length + 1 < size) {
    folder[length] = '\\';
    folder[length + 1] = '\0';
  }
}

void StartingFolder(char* folder, uint32_t size) {
  if (GetCurrentFolder(folder, size)) return;
  if (GetTemporaryFolder(folder, size)) return;
  std::snprintf(folder, size, "C:\\");
}

// Only the existence counts; the size is fetched because the call delivers it.
bool RecentImageExists(int32_t id) {
  uint32_t size;
  return RecordStoreSize(gAppStore, kRecentImageType, id, &size);
}

// The path is written even when the file does not exist, so it may be used only after a true
// result. The buffer must hold 256 bytes.
bool CalibrationImagePath(char* path) {
  char folder[512];
  if (!GetSettingsFolder(folder)) return false;
  std::snprintf(path, 256, "%.255s", (std::string(folder) + kCalibrationImageName).c_str());
  return FileExists(path);
}

bool AskForImage(char* path) {
  std::string title = LoadText(kImageFilePromptString);
  std::string filter = LoadText(kImageFilterNameString);
  // The dialog takes a list of name and pattern, each ended by a null character, with one more
  // null closing the list. They are appended by hand because the string's own terminator would end
  // only the last item.
  filter.push_back('\0');
  filter += LoadText(kImageFilterPatternString);
  filter.push_back('\0');
  filter.push_back('\0');
  char folder[kPathCapacity];
  StartingFolder(folder, sizeof folder);
  char chosen[kPathCapacity] = {};
  uint16_t nameOffset = 0;
  if (!AskOpenImageFile(gMainDialog, title.c_str(), filter.c_str(), folder, chosen, sizeof chosen, &nameOffset))
    return false;
  std::snprintf(path, 256, "%.255s", chosen);
  return true;
}

// Enters the file into the recent images and opens its row.
bool TakeImageFile(const char* path) {
  char name[kRecordNameSize];
  std::snprintf(name, sizeof name, "%s", FileNamePart(path));
  // The zeroed buffer makes the bytes behind the path defined, so the memcmp below can compare
  // whole records.
  char stored[kRecentImagePathSize] = {};
  std::strncpy(stored, path, sizeof stored - 1);

  BuildDeviceTable(&gDeviceTable);
  // The search goes by file name without the folder, and 0 means no such row. The full paths
  // therefore still have to be compared.
  uint16_t row = FindDeviceRowByName(gDeviceTable, name);
  if (row != 0) {
    char listed[kRecentImagePathSize] = {};
    if (RecordStoreRead(gAppStore, kRecentImageType, row - 1, listed, sizeof listed) &&
        std::memcmp(listed, stored, sizeof stored) == 0) {
      // The same file is already listed, so its row is opened and the list stays unchanged.
      bool opened = OpenDeviceRow(row);
      if (opened) gDeviceLayer.changePending = true;
      return opened;
    }
    // Another image of the same name: it leaves the list.
    DropRecentImage(kRecentImageType, row - 1);
    BuildDeviceTable(&gDeviceTable);
  }
  // Trimming comes before the add, so the new record is not among those it weighs.
  TrimRecentImages(kRecentImageType, kMaxKeptRecentImages);
  BuildDeviceTable(&gDeviceTable);
  // The new record's number comes from the table just rebuilt: with a count of 6 it is 5, which
  // belongs to row 6, the next one.
  RecordStoreAdd(gAppStore, kRecentImageType, gDeviceTable.count - 1, stored, sizeof stored, name);
  BuildDeviceTable(&gDeviceTable);
  // The row is looked up again instead of assumed; 0 means the image did not get into the table,
  // and nothing is opened.
  row = FindDeviceRowByName(gDeviceTable, name);
  bool opened = row != 0 && OpenDeviceRow(row);
  if (opened) gDeviceLayer.changePending = true;
  return opened;
}

bool ChooseOverviewFolder() {
  char start[kPathCapacity];
  if (gOverview.folder[0])
    std::snprintf(start, sizeof start, "%s", gOverview.folder);
  else
    StartingFolder(start, sizeof start);
  char chosen[kPathCapacity] = {};
  std::string caption = LoadText(kChooseFolderString);
  // Cancelling returns before anything is written, so the overview's folder stays as it was.
  if (!ChooseFolder(gMainDialog, caption.c_str(), start, chosen, sizeof chosen)) return false;
  EnsureTrailingSeparator(chosen, sizeof chosen);
  std::snprintf(gOverview.folder, sizeof gOverview.folder, "%.255s", chosen);
  SetCurrentFolder(chosen);
  return true;
}

// Finds a cell by an exact comparison of paths. Cells count from 1, which leaves 0 free for "not
// in this folder".
int CellOfPath(const std::string& path, int count) {
  char cellPath[256];
  for (int cell = 1; cell <= count; ++cell)
    if (GetOverviewImagePath(cell, cellPath, true) && path == cellPath) return cell;
  return 0;
}

std::string CellPath(int cell) {
  char path[256];
  return GetOverviewImagePath(cell, path, true) ? path : "";
}

std::vector<std::string> CellPaths(const uint16_t* cells, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) paths.push_back(CellPath(cells[i]));
  return paths;
}

// The parameters keep a pointer to the title's characters, so the caller's string must outlive
// them and stay unchanged.
OverviewParams MakeOverviewParams(int count, const std::string& title) {
  OverviewParams params = {};
  params.imageCount = count;
  params.cellWidth = kOverviewCellSize;
  params.cellHeight = kOverviewCellSize;
  params.render = DrawThumbnailCell;
  params.title = title.c_str();
  params.currentCell = 1;
  params.chosenCount = 1;
  params.cellGap = 8;
  params.startRows = 4;
  params.startColumns = 6;
  // A null callback means that images cannot be added to the jobs from this overview.
  params.addImages = gOverviewAddMode ? AddOverviewImagesToJobs : nullptr;
  params.caption = GetOverviewPathOrFolder;
  params.sortCells = SortOverviewCells;
  params.flags[0] = 0;
  params.flags[1] = 1;
  return params;
}

// The saved selection, as cells of the folder now shown.
void RestoreOverviewSelection(const OverviewRecord& saved, int count, OverviewParams* params,
                              std::vector<uint16_t>* chosen) {
  int current = CellOfPath(saved.current, count);
  if (current) params->currentCell = static_cast<uint16_t>(current);
  for (const std::string& path : saved.chosen) {
    int cell = CellOfPath(path, count);
    // Images that are no longer in the folder are skipped.
    if (cell) chosen->push_back(static_cast<uint16_t>(cell));
  }
  // With nothing found again, the preset single choice stands and the cell list stays null.
  if (chosen->empty()) return;
  params->chosenCount = static_cast<uint16_t>(chosen->size());
  // This points into the caller's vector, which must neither grow nor go away while the parameters
  // are in use.
  params->chosenCells = chosen->data();
}

// The overview of a folder; true when an image was picked and opened. The
// folder is chosen by the user unless one is given (for the first pass only:
// the other-folder button asks again).
bool RunOverview(std::string givenFolder) {
  for (;;) {
    // Each pass starts from the saved record, so the folder dialog opens at the folder saved last,
    // or at the general starting folder without a record.
    gOverview.folder[0] = '\0';
    OverviewRecord saved;
    bool hasRecord = LoadOverviewRecord(&saved);
    if (hasRecord) std::snprintf(gOverview.folder, sizeof gOverview.folder, "%s", saved.folder.c_str());
    if (!givenFolder.empty()) {
      std::snprintf(gOverview.folder, sizeof gOverview.folder, "%s", givenFolder.c_str());
      // Emptied after use, so that a further pass asks the user.
      givenFolder.clear();
    } else if (!ChooseOverviewFolder()) {
      return false;
    }

    int count = CountFolderImages(gOverview.folder);
    FillOverviewCells(gOverview.folder, count);
    // Sorting has to come before the selection is restored, because that stores cell numbers,
    // which depend on the order.
    SortOverviewCells(kSortByName, count);
    std::string title = LoadText(kOverviewTitleString) + gOverview.folder;
    OverviewParams params = MakeOverviewParams(count, title);
    std::vector<uint16_t> restored;
    if (hasRecord) RestoreOverviewSelection(saved, count, &params, &restored);
    CreateThumbnailMutex();
    PruneThumbnailCache(gOverview.folder, count);

    OverviewResult result = {};
    bool picked = gOverviewWindow(gMainDialog, &params, &result);
    bool opened = false;
    if (picked) {
      // The selection is saved as paths, since cell numbers hold only for this folder and order.
      // The window's cell list is freed only after its paths have been built.
      SaveOverviewRecord(gOverview.folder, CellPath(result.currentCell).c_str(),
                         CellPaths(result.chosenCells, result.chosenCount));
      FreeBlock(result.chosenCells);
      char path[256];
      if (GetOverviewImagePath(result.currentCell, path, true)) {
        std::snprintf(gImagePath, sizeof gImagePath, "%s", path);
        SetCurrentFolder(FolderOfPath(path).c_str());
        opened = TakeImageFile(gImagePath);
      }
    } else {
      // Without a pick the restored cells are saved again, or the current cell alone when none
      // were restored.
      uint16_t current = params.currentCell;
      std::vector<std::string> chosen =
          restored.empty() ? CellPaths(&current, 1) : CellPaths(restored.data(), static_cast<int>(restored.size()));
      SaveOverviewRecord(gOverview.folder, CellPath(params.currentCell).c_str(), chosen);
    }
    CloseThumbnailMutex();
    gOverview.cells.clear();
    // Only a window closed without a pick and with the reopen mark goes round again. A picked
    // image that could not be opened ends the overview with false.
    if (picked || !result.reopen) return opened;
  }
}

}  // namespace

// Accepts only rows of listed images. The device kind and index are set before the header is read,
// so they have already changed when the reading fails.
bool OpenDeviceRow(uint16_t row) {
  if (row < kFirstRecentRow || row >= gDeviceTable.count) return false;
  const DeviceEntry& entry = gDeviceTable.entries[row];
  gDeviceLayer.deviceKind = entry.kind;
  gDeviceLayer.deviceIndex = entry.index;
  InstallDeviceNameSource();

  char path[kRecentImagePathSize + 1] = {};
  // The buffer is one byte longer than the most that is read, so the path stays terminated even
  // when the record fills its whole size.
  RecordStoreRead(gAppStore, kRecentImageType, row - 1, path, kRecentImagePathSize);
  std::memcpy(gImagePath, path, sizeof gImagePath);
  gImagePath[sizeof gImagePath - 1] = '\0';

  ImageFileInfo info = {};
  bool highBit = false;
  const int16_t error = ReadOpenedImageHeader(gImagePath, &info, &highBit);
  NoteDeviceDepth(highBit);
  if (error == kReaderOk) {
    gDeviceLayer.openedInfo = info;
    return true;
  }

  ReportReaderError(error, gImagePath);
  // An unreadable image leaves the list. The table is rebuilt to match, and the device index moves
  // to the current image because the row it named may now be gone or hold another image.
  DropRecentImage(kRecentImageType, row - 1);
  BuildDeviceTable(&gDeviceTable);
  gDeviceLayer.deviceIndex = kCurrentImageIndex;
  return false;
}

// Follows the choices of OpenSourceDevice without showing a dialog. It returns false where the
// user would have to be asked, that is for the overview and for the open row unless the
// calibration image would be taken.
bool ImagePathWithoutAsking(const DeviceEntry& entry, char* path) {
  switch (entry.index) {
    case kOpenImageRow:
      return !RecentImageExists(1) && CalibrationImagePath(path);
    case kOverviewRow:
      return false;
    case kCurrentImageIndex:
      std::snprintf(path, 256, "%s", gImagePath);
      return path[0] != '\0';
    default: {
      char stored[kRecentImagePathSize + 1] = {};
      if (!RecordStoreRead(gAppStore, kRecentImageType, entry.index - 1, stored, kRecentImagePathSize)) return false;
      std::snprintf(path, 256, "%.255s", stored);
      return true;
    }
  }
}

bool DeviceStoreNameWithoutAsking(const DeviceEntry& entry, unsigned char* fileName) {
  // A listed image's row is its entry's index (OpenDeviceRow), which names the device.
  if (entry.index == kOpenImageRow || entry.index == kOverviewRow || entry.index >= gDeviceTable.count) return false;
  unsigned char deviceName[256];
  MakeEntryDeviceName(gDeviceTable.entries[entry.index], deviceName);
  MakeDevicePrefsFileNameOf(fileName, deviceName);
  return true;
}

bool OpenSourceDevice(const DeviceEntry& entry) {
  // Every progress range is set back to the full span, and the intermediate state is freed before
  // another image can be opened.
  for (ProgressRange& range : gDeviceLayer.progress) range = {0, 32767};
  FreeIntermediateState();
  gDeviceLayer.changePending = false;

  switch (entry.index) {
    case kOpenImageRow: {
      char path[256];
      // With no record 1 in the recent images, an existing calibration image is opened without a
      // dialog.
      if (!RecentImageExists(1) && CalibrationImagePath(path)) return TakeImageFile(path);
      // Cancelling the dialog goes back to the row that was open before; that fails if the index
      // does not name a listed image.
      if (!AskForImage(path)) return OpenDeviceRow(gDeviceLayer.deviceIndex);
      std::snprintf(gImagePath, sizeof gImagePath, "%s", path);
      SetCurrentFolder(FolderOfPath(path).c_str());
      return TakeImageFile(gImagePath);
    }
    case kOverviewRow:
      return RunOverview("");
    case kCurrentImageIndex: {
      char path[256];
      // Passes a copy, because OpenDeviceRow overwrites gImagePath on the way.
      std::snprintf(path, sizeof path, "%s", gImagePath);
      return TakeImageFile(path);
    }
    default:
      return OpenDeviceRow(entry.index);
  }
}

void AddImagesFromOverview() {
  // The flag is read when the overview's parameters are made, so it has to be set before the call
  // and cleared after it. Without a current image the folder is empty and the user is asked for
  // one.
  gOverviewAddMode = true;
  RunOverview(gImagePath[0] ? FolderOfPath(gImagePath) : "");
  gOverviewAddMode = false;
}

void AddOverviewImagesToJobs(int count, const uint16_t* cells, void* const* thumbnails, const FrameRecord* frame,
                             uint8_t runBeforeScan) {
  const SessionUserInterfaceHooks& hooks = SessionUserInterface();
  for (int i = 0; i < count; ++i) {
    char path[256];
    // Cells and thumbnails run in parallel under one index. A cell without a path is skipped, and
    // the closing hook runs even if no job was added.
    if (GetOverviewImagePath(cells[i], path, true)) hooks.addOverviewJob(*frame, runBeforeScan, path, thumbnails[i]);
  }
  hooks.endOverviewJobAdds();
}
