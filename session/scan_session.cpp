/*
 * Carries a scan from the settings stores and the device choice through one or more frames to the
 * freeing of the session. PrepareScan copies the current frame into gScanFrame, queues the second
 * frame of a batch as a frame-count record in the device store and starts the read.
 * ReportScannerStatus ends the read; PrepareNextFrame takes the queued record, loads its frame
 * into gScanFrame and queues the one after it. The stores have to be open first, since the records
 * are reached through gAppStore and gDeviceStore. gSessionEnded reports that no device or no
 * further frame could be had.
 */
#include "session/scan_session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "color/color_management.h"
#include "color/color_profile_set.h"
#include "color/profile_files.h"
#include "color/matrix12_presets.h"
#include "color/row_corrections.h"
#include "color/selective_color.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/tooltip_flag.h"
#include "foundation/file_names.h"
#include "foundation/log/log_file.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/progress/session_values.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "frames/frame_list.h"
#include "frames/frame_storage.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/band_producer.h"
#include "session/device_chooser.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/device_table.h"
#include "session/frame_geometry.h"
#include "session/profile_folder.h"
#include "session/reduction_tables.h"
#include "session/scan_read.h"
#include "session/session_image.h"
#include "session/user_interface_hooks.h"
#include "sharpen/film_profiles.h"
#include "sharpen/scaling_window.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "tone/tone_engine_state.h"

namespace {

constexpr uint32_t kScanStartFailedString = 108;  // "Fehler bei Scan Start."
constexpr uint32_t kOptionOpenString = 104;        // "Option ist offen."

FileHandle OpenStore(void (*makeName)(unsigned char*), FileHandle* slot) {
  // A failed enable leaves its store open; the file is held for this handle
  // alone, so the next enable takes it as it is.
  if (*slot) return *slot;
  unsigned char name[256];
  makeName(name);
  char folder[512];
  // A failure here leaves the slot null, so a later call tries again from the start.
  if (!GetPrefsFolder(folder)) return nullptr;
  *slot = OpenOrCreateFile(PStrToC(name), folder);
  return *slot;
}

void CloseStore(FileHandle* slot) {
  if (*slot) CloseFile(*slot);
  *slot = nullptr;
}

// The option unit (document feeder) is in use.
bool IsFeederMode() { return DeviceHasOptionUnit() && gOptionUnitFlag; }

// The id a count is stored under carries the light source: PrepareNextFrame sets gLightSourceFlag
// again from the id it finds.
int32_t FrameCountId() { return gLightSourceFlag ? kFrameCountTransparentId : kFrameCountReflectiveId; }

void WriteFrameCount(uint16_t value) {
  RecordStoreAdd(gDeviceStore, kFrameCountType, FrameCountId(), &value, sizeof value, kFrameCountName);
}

int StoredFrameCount() { return RecordStoreCount(gDeviceStore, CurrentFrameListType()); }

// The session image and band window for gScanFrame.
void DescribeScanImage() {
  ChooseScanResolution(&gScanFrame);
  FillSessionImageInfo(&gScanFrame);
}

// Frees what an earlier scan left and starts the read of gScanFrame.
bool StartScan() {
  AllocateBandBuffers(false, 0, 0, 0, 0, 0);
  // The reset has to come before StartScanRead, which records in gBand whether the frame
  // multi-scans.
  gBand = ScanBandState{};
  // A descreen mode reads its source at the descreen ruling, unscaled; the
  // frame keeps its output geometry for everything after the start.
  const FrameRecord output = gScanFrame;
  if (IsDescreenKind(gScanFrame.filterMode)) SetDescreenSource(&gScanFrame);
  const uint16_t error = StartScanRead(&gScanFrame);
  // Restored before the error is looked at, so a failed start also leaves the frame with its
  // output geometry.
  gScanFrame = output;
  if (error == kDeviceErrorNone) return true;
  ShowError(GetModuleInstance(), kErrorCaptionString, kScanStartFailedString, error, 0, 0);
  return false;
}

// The first stored frame of the device the entry opens, from its device store
// opened for the look only (never created here).
bool ReadStartFrame(const DeviceEntry& entry, FrameRecord* frame) {
  unsigned char name[256];
  char path[kPathSize] = "";
  if (!DeviceStoreNameWithoutAsking(entry, name) || !GetPrefsFolder(path) || !AppendToPath(path, PStrToC(name)))
    return false;
  const FileHandle store = OpenExistingFile(path);
  if (!store) return false;
  const bool found = ReadFirstStoredFrame(store, frame);
  CloseFile(store);
  return found;
}

// The row of the device table that the SCAN record names; row 0 without one,
// and for a record of another size or with a name longer than its field.
uint16_t RecordedDeviceRow() {
  DeviceEntry recorded;
  uint32_t size = 0;
  if (!RecordStoreSize(gAppStore, kScanDeviceType, kScanDeviceId, &size) || size != sizeof recorded ||
      !RecordStoreRead(gAppStore, kScanDeviceType, kScanDeviceId, &recorded, sizeof recorded))
    return 0;
  // The first byte of each string is its length and takes up one byte of the field itself, so a
  // length equal to the field size is already too long. Checked before the comparisons below,
  // which go by that length.
  if (recorded.vendor[0] >= sizeof recorded.vendor || recorded.name[0] >= sizeof recorded.name) return 0;
  for (uint16_t i = 0; i < gDeviceTable.count; ++i) {
    const DeviceEntry& entry = gDeviceTable.entries[i];
    // Names alone do not tell two equal devices apart, so kind and index must match too; a device
    // that has since gone matches no row and falls back to row 0.
    if (PStrCompare(entry.vendor, recorded.vendor) == 0 && PStrCompare(entry.name, recorded.name) == 0 &&
        entry.kind == recorded.kind && entry.index == recorded.index)
      return i;
  }
  return 0;
}

// A host that takes a profile gets the scan's embedded profile in a handle of
// its own routines, with its size, in the session's profile fields.
void HandProfileToHost() {
  SessionBlock& session = *gSession;
  const HostHandleProcedures* host = session.handleProcedures.value;
  if (!session.profileWanted || !host || !EmbedsProfile(&gScanFrame)) return;
  MemHandle bytes = nullptr;
  uint32_t size = 0;
  ColorProfileHandle profile = nullptr;
  LoadEmbeddedProfile(&gScanFrame, &bytes, &size, &profile);
  if (bytes && size > 0) {
    // The session's profile fields are set only after the copy has succeeded; when the host gives
    // no handle or cannot lock it, they keep their earlier values.
    void* handle = host->newHandle(static_cast<int32_t>(size));
    void* target = handle ? host->lockHandle(handle) : nullptr;
    if (target) {
      std::memcpy(target, bytes->data, size);
      host->unlockHandle(handle);
      session.profileData.value = handle;
      session.profileSize = static_cast<int32_t>(size);
    }
  }
  // Reached whether or not the copy succeeded: the host has its own copy of the bytes, so the
  // loaded profile can go.
  FreeEmbeddedProfile(&bytes, &profile);
}

}  // namespace

FileHandle OpenAppStore() { return OpenStore(MakeAppPrefsFileName, &gAppStore); }
FileHandle OpenDeviceStore() { return OpenStore(MakeDevicePrefsFileName, &gDeviceStore); }
void CloseAppStore() { CloseStore(&gAppStore); }
void CloseDeviceStore() { CloseStore(&gDeviceStore); }

bool MoveDeviceStoreToPrefs() {
  unsigned char name[256];
  MakeDevicePrefsFileName(name);
  const std::string file = PStrToC(name);
  char settings[512];
  char prefs[512];
  if (!GetSettingsFolder(settings) || !GetPrefsFolder(prefs)) return false;
  const std::string old = std::string(settings) + file;
  if (!FileExists(old.c_str())) return false;
  return std::rename(old.c_str(), (std::string(prefs) + file).c_str()) == 0;
}

bool SelectSourceDevice() {
  gDeviceLayer.deviceKind = 0;
  gDeviceLayer.deviceIndex = 65535;
  BuildDeviceTable(&gDeviceTable);
  // RecordedDeviceRow falls back to row 0, which exists only in a table with entries, so the empty
  // table has to be handled first. The message is left out when the session has already ended.
  if (gDeviceTable.count == 0) {
    if (gSessionEnded == 1) return false;
    ShowNoScannerMessage();
    gSessionEnded = 1;
    return false;
  }
  if (OpenSourceDevice(gDeviceTable.entries[RecordedDeviceRow()])) return true;
  // Forgetting the device that failed to open makes the next choice start from row 0 instead of
  // failing on the same record again.
  RecordStoreDelete(gAppStore, kScanDeviceType, kScanDeviceId);
  gSessionEnded = 1;
  return false;
}

bool LoadRecordedDeviceGeometry(FrameRecord* startFrame, bool* startFrameFound) {
  *startFrameFound = false;
  char path[256];
  // The order matters: the table must have an entry before a row is taken from it, and the path
  // must be known before the description is loaded.
  const bool loaded = BuildDeviceTable(&gDeviceTable) > 0 &&
                      ImagePathWithoutAsking(gDeviceTable.entries[RecordedDeviceRow()], path) &&
                      LoadImageDescription(path);
  if (loaded) *startFrameFound = ReadStartFrame(gDeviceTable.entries[RecordedDeviceRow()], startFrame);
  return loaded;
}

void SaveSelectedDevice() {
  // With no device open the old record is still deleted and nothing replaces it, so the next
  // session starts from row 0.
  RecordStoreDelete(gAppStore, kScanDeviceType, kScanDeviceId);
  if (const DeviceEntry* entry = OpenDeviceEntry())
    RecordStoreAdd(gAppStore, kScanDeviceType, kScanDeviceId, entry, sizeof *entry, "");
}

void ClearFrameCountRecords() {
  // Deleting index 1 repeatedly empties the list as the rest move up. A failed delete leaves the
  // count unchanged, so without the break the loop would not end.
  while (RecordStoreCount(gDeviceStore, kFrameCountType) > 0)
    if (!RecordStoreDeleteIndexed(gDeviceStore, kFrameCountType, 1)) break;
  ResetBatchCounter();
}

bool PrepareScan() {
  BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &gLightSourceFlag});
  // The scan works on a copy, so the resolution choice and the temporary descreen settings do not
  // reach the current frame. Without a current frame, gScanFrame is used as it stands.
  if (gCurrentFrame) gScanFrame = *gCurrentFrame;
  FrameRecord& frame = gScanFrame;

  PrepareScanReduction(frame);
  if (IsFeederMode() && gDeviceLayer.stopFlag) return false;
  if (frame.colorMode == 2) BuildRegionCorrectionLuts(&frame);

  // The frame prepared here is the first of the batch, so the record written names the second.
  // With three stored frames the index is 1, the last is 3 and the record holds
  // kFirstFrameRecordId + 1.
  if (gBatchOutput) {
    bool write = true;
    uint16_t value = kFeederFrameCount;
    if (IsFeederMode()) {
      gBatchIndex = 1;
      gBatchLast = 0;
      // With fewer than two slots nothing follows the first sheet, so no record is queued.
      if (DeviceHighestOptionSlot() < 2) {
        gSession->transferActive = 0;
        write = false;
      }
    } else if (CountFrames() > 1) {
      gBatchIndex = 1;
      gBatchLast = static_cast<uint16_t>(StoredFrameCount());
      value = kFirstFrameRecordId + 1;
    } else {
      write = false;
    }
    if (write) {
      WriteFrameCount(value);
      gSession->transferActive = 1;
    }
  }

  DescribeScanImage();
  if (!SessionUserInterface().precheckBatchPreview()) return false;
  // No tooltips pop up over a batch transfer.
  gTooltipsEnabled = !gSession->transferActive;
  return StartScan();
}

void ReportScannerStatus() {
  HandProfileToHost();
  AllocateBandBuffers(false, 0, 0, 0, 0, 0);
  EndScanRead();
  if (IsFeederMode()) {
    const uint8_t stop = gDeviceLayer.stopFlag;
    // Stop values 1 to 3 select consecutive strings: 1 gives 104, 2 gives 105 and 3 gives 106.
    // Other values show no alert.
    if (stop >= 1 && stop <= 3)
      ShowAlert(GetModuleInstance(), kErrorCaptionString, kOptionOpenString + stop - 1, false, nullptr);
    if (stop != 0 || gSession->transferActive) {
      gSession->transferActive = 0;
      RecordStoreDeleteIndexed(gDeviceStore, kFrameCountType, 1);
      ResetBatchCounter();
    }
    if (gBatchOutput && (stop != 0 || DeviceHighestOptionSlot() <= gBatchIndex)) SessionUserInterface().announceBatchEnd();
    return;
  }
  // An inactive transfer means that no further frame was queued. The end is announced only once no
  // count is left under either light source's id.
  if (gBatchOutput && !gSession->transferActive) {
    RecordStoreDeleteIndexed(gDeviceStore, kFrameCountType, 1);
    if (RecordStoreCount(gDeviceStore, kFrameCountType) == 0) SessionUserInterface().announceBatchEnd();
  }
}

void PrepareNextFrame() {
  AllocateBandBuffers(false, 0, 0, 0, 0, 0);
  gBand = ScanBandState{};
  gLightSourceFlag = 0;
  gOptionUnitFlag = 0;
  uint16_t value = 0;
  // The reflective count is tried first, so when both exist the transparent one waits for a later
  // call. Finding neither is how a finished batch ends the session.
  if (!RecordStoreRead(gDeviceStore, kFrameCountType, kFrameCountReflectiveId, &value, sizeof value)) {
    if (!RecordStoreRead(gDeviceStore, kFrameCountType, kFrameCountTransparentId, &value, sizeof value)) {
      gSessionEnded = 1;
      return;
    }
    gLightSourceFlag = 1;
  }
  // Must follow the setting of gLightSourceFlag, which selects the id. The record is consumed
  // here, and a new one is written below if another frame follows.
  RecordStoreDelete(gDeviceStore, kFrameCountType, FrameCountId());

  // All sheets of the feeder share the first stored frame, so the record is a fixed marker and
  // gBatchIndex does the counting. With highest slot 3, index 1 becomes 2 and the marker is
  // written again; then 2 becomes 3, 4 exceeds 3, and none is queued.
  if (value == kFeederFrameCount) {
    gOptionUnitFlag = 1;
    RecordStoreRead(gDeviceStore, CurrentFrameListType(), kFirstFrameRecordId, &gScanFrame, sizeof gScanFrame);
    gBatchIndex = static_cast<uint16_t>(gBatchIndex + 1);
    gBatchLast = 0;
    if (gBatchIndex + 1 <= DeviceHighestOptionSlot()) WriteFrameCount(kFeederFrameCount);
  } else {
    SessionUserInterface().loadOptionSelection();
    if (!RecordStoreRead(gDeviceStore, CurrentFrameListType(), value, &gScanFrame, sizeof gScanFrame)) {
      gSessionEnded = 1;
      return;
    }
    const int stored = StoredFrameCount();
    // Turns the record id back into a position counted from 1: kFirstFrameRecordId + 1 gives 2.
    // With three stored frames 3 > 2 queues the next id; at position 3 nothing is queued and the
    // transfer becomes inactive.
    gBatchIndex = static_cast<uint16_t>(value - (kFirstFrameRecordId - 1));
    gBatchLast = static_cast<uint16_t>(stored);
    if (stored > gBatchIndex) {
      WriteFrameCount(static_cast<uint16_t>(value + 1));
      gSession->transferActive = 1;
    } else {
      gSession->transferActive = 0;
    }
  }

  // The frame comes straight from the store: its floats are checked as a loaded list's are.
  ReplaceOutOfRangeFields(&gScanFrame);
  SessionUserInterface().loadColourBalanceAndDefaults();
  DescribeScanImage();
  if (StartScan())
    RebuildColorTransforms();
  else
    gSessionEnded = 1;
}

// Can be called with no scan running, since EndScanRead does nothing then. The two settings stores
// stay open; CloseAppStore and CloseDeviceStore close them separately.
void EndScanSession() {
  AllocateBandBuffers(false, 0, 0, 0, 0, 0);
  DeleteColorTransforms();
  FreeProfileLists();
  FreeOutputLineBuffer();
  EndScanRead();
  FreeReductionTable(&gScanReduction.table, &gScanReduction.inBits, &gScanReduction.outBits);
  FreeFilmProfileCache();
  FreeSelectiveColorLuts();
  FreeColorMatrix12State();
  InitColourSystem();
}
