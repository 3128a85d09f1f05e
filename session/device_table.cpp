/*
 * Fills the list of image sources shown to the user: two fixed rows from string resources, then
 * one row per recent image record in gAppStore. BuildDeviceTable first drops records whose file is
 * gone, then trims the rest to the maximum, and only then copies their names into rows. The
 * listing relies on record ids running from 1 without gaps, so DropRecentImage renumbers what
 * follows a deleted record. Vendor and name of an entry also give the name of its preferences
 * file, which is deleted along with the record.
 */
#include "session/device_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/memory.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "foundation/text_field.h"
#include "state/data_source_state.h"

namespace {

const char kVendor[] = "ZIR     ";

// Writes a length byte and then the characters, without a terminator. Text beyond 63 characters is
// cut, so at most 64 bytes are written.
void SetEntryText(uint8_t* field, const char* text) {
  size_t length = std::strlen(text);
  if (length > 63) length = 63;
  field[0] = static_cast<uint8_t>(length);
  std::memcpy(field + 1, text, length);
}

// A full table ignores the entry without telling the caller. Two fixed rows and six recent images
// use 8 of the 9 places.
void AddEntry(DeviceTable* table, const char* name) {
  if (table->count >= kMaxDeviceEntries) return;
  DeviceEntry& entry = table->entries[table->count];
  // BuildDeviceTable resets only the count, so what an earlier build left in this row is cleared
  // here.
  entry = DeviceEntry{};
  entry.kind = 0;
  entry.index = table->count;
  entry.value = 1;
  SetEntryText(entry.vendor, kVendor);
  SetEntryText(entry.name, name);
  ++table->count;
}

void AddFixedEntry(DeviceTable* table, uint32_t stringId) {
  char text[256];
  LoadResourceString(GetModuleInstance(), stringId, text, sizeof text);
  // At least 16 characters, blank-padded, as the list shows them.
  std::string padded = text;
  if (padded.size() < 16) padded.resize(16, ' ');
  char entry[64];
  CopyTextToField(entry, sizeof entry, padded.c_str());
  AddEntry(table, entry);
}

// Fills a temporary entry just as AddEntry does, so that the file name comes out the same as for
// the image's table row.
void DeleteDeviceStoreOf(const char* imageName) {
  DeviceEntry entry = {};
  SetEntryText(entry.vendor, kVendor);
  SetEntryText(entry.name, imageName);
  PString deviceName, fileName;
  MakeEntryDeviceName(entry, deviceName);
  MakeDevicePrefsFileNameOf(fileName, deviceName);
  char folder[512];
  if (!GetPrefsFolder(folder)) return;
  char path[512];
  char name[256];
  PStrToText(fileName, name);
  // A path cut short could name another file.
  if (std::snprintf(path, sizeof path, "%s%s", folder, name) >= static_cast<int>(sizeof path)) return;
  DeleteFileAt(path);
}

}  // namespace

void EntryNameText(const DeviceEntry& entry, char* text) {
  size_t length = entry.name[0] > 63 ? 63 : entry.name[0];
  std::memcpy(text, entry.name + 1, length);
  text[length] = '\0';
}

void MakeEntryDeviceName(const DeviceEntry& entry, unsigned char* deviceName) {
  char vendor[64], name[64];
  size_t length = entry.vendor[0] > 63 ? 63 : entry.vendor[0];
  std::memcpy(vendor, entry.vendor + 1, length);
  vendor[length] = '\0';
  EntryNameText(entry, name);
  MakeDeviceName(deviceName, vendor, name);
}

void DropRecentImage(RecordType type, int32_t id) {
  char name[kRecordNameSize] = {};
  // The name has to be read before the record goes, as it is needed afterwards to find the
  // preferences file.
  bool named = RecordStoreNameById(gAppStore, type, id, name);
  if (!RecordStoreDelete(gAppStore, type, id)) return;
  int count = RecordStoreCount(gAppStore, type);
  // The count is taken after the deletion, so the highest old id is count + 1. Dropping 2 of 4
  // leaves 3, and ids 3 and 4 become 2 and 3. Going upwards keeps the target id free at each move.
  for (int32_t later = id + 1; later <= count + 1; ++later) {
    char path[kRecentImagePathSize] = {};
    char laterName[kRecordNameSize] = {};
    if (!RecordStoreRead(gAppStore, type, later, path, sizeof path)) continue;
    RecordStoreNameById(gAppStore, type, later, laterName);
    RecordStoreDelete(gAppStore, type, later);
    RecordStoreAdd(gAppStore, type, later - 1, path, sizeof path, laterName);
  }
  if (named) DeleteDeviceStoreOf(name);
}

void TrimRecentImages(RecordType type, int maximum) {
  while (RecordStoreCount(gAppStore, type) > maximum) {
    int before = RecordStoreCount(gAppStore, type);
    DropRecentImage(type, 1);
    if (RecordStoreCount(gAppStore, type) >= before) return;  // a store that will not shrink
  }
}

int BuildDeviceTable(DeviceTable* table) {
  table->count = 0;
  AddFixedEntry(table, kOpenImageString);
  AddFixedEntry(table, kOverviewString);

  // Runs downwards because a drop renumbers only the higher ids, which have been checked already.
  for (int32_t id = RecordStoreCount(gAppStore, kRecentImageType); id >= 1; --id) {
    // The extra byte keeps the path terminated even when the record fills all 256 bytes.
    char path[kRecentImagePathSize + 1] = {};
    if (RecordStoreRead(gAppStore, kRecentImageType, id, path, kRecentImagePathSize) && !FileExists(path))
      DropRecentImage(kRecentImageType, id);
  }
  TrimRecentImages(kRecentImageType, kMaxRecentImages);

  for (int32_t id = 1; id <= kMaxRecentImages; ++id) {
    char name[kRecordNameSize] = {};
    if (!RecordStoreNameById(gAppStore, kRecentImageType, id, name)) break;
    AddEntry(table, name);
  }
  return table->count;
}

// Row 0 can stand for "none" because the search starts at row 2. Entry names hold at most 63
// characters, so a longer text never matches.
uint16_t FindDeviceRowByName(const DeviceTable& table, const char* name) {
  if (table.count < 3) return 0;
  for (uint16_t row = kFirstRecentRow; row < table.count; ++row) {
    char text[64];
    EntryNameText(table.entries[row], text);
    if (std::strcmp(text, name) == 0) return row;
  }
  return 0;
}
