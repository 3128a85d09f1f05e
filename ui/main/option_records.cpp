/*
 * Keeps small settings as typed records in the device and application stores. Loading also
 * reconciles: a choice the device cannot offer is rewritten in the store, not just ignored.
 * Replacing a record means deleting the old one before adding the new.
 */
#include "ui/main/option_records.h"

#include <algorithm>

#include "foundation/record_store.h"
#include "session/device_layer.h"
#include "state/data_source_state.h"
#include "ui/shell/dialog_size_record.h"
#include "ui/shell/screen.h"
#include "ui/shell/ui_rect.h"

bool LoadOptionSelection() {
  gOptionSlot = 0;
  if (!DeviceHasOptionUnit()) {
    StoreOptionSelection(false);
    return false;
  }
  int16_t slot = 0;
  // On a failed read the slot stays at the 0 set above.
  if (!RecordStoreReadIndexed(gDeviceStore, kOptionRecordType, 1, &slot, sizeof(slot))) return false;
  // With a highest slot of 3, a stored 7 becomes 3 and a stored -1 becomes 0.
  gOptionSlot = std::max<int16_t>(0, std::min(slot, DeviceHighestOptionSlot()));
  return true;
}

void StoreOptionSelection(bool on) {
  RecordStoreDeleteRange(gDeviceStore, kOptionRecordType, 0, 0);
  if (on) {
    RecordStoreAdd(gDeviceStore, kOptionRecordType, kOptionRecordId, &gOptionSlot, sizeof(gOptionSlot), "Use_Option");
  }
}

bool LoadLightSource() {
  if (!DeviceHasTransparencyUnit()) {
    StoreLightSource(false);
    return false;
  }
  if (!DeviceOffersReflective()) {
    StoreLightSource(true);
    return true;
  }
  // The record carries no data; its mere presence means transparency.
  return RecordStoreCount(gDeviceStore, kLightSourceRecordType) > 0;
}

void StoreLightSource(bool transparency) {
  RecordStoreDeleteRange(gDeviceStore, kLightSourceRecordType, 0, 0);
  if (transparency) RecordStoreAdd(gDeviceStore, kLightSourceRecordType, kLightSourceRecordId, nullptr, 0, "Trans");
}

void CheckScreenGeometry(bool dropSizes) {
  const UiRect current = CurrentScreenRect();
  UiRect stored = {};
  uint32_t size = 0;
  // The size is compared before reading, so a record of another length counts as absent.
  const bool haveStored = RecordStoreSizeByIndex(gAppStore, kScreenGeometryRecordType, 1, &size) &&
                          size == sizeof(stored) &&
                          RecordStoreReadIndexed(gAppStore, kScreenGeometryRecordType, 1, &stored, sizeof(stored));
  if (haveStored && stored == current) return;

  RecordStoreDeleteRange(gAppStore, kScreenGeometryRecordType, 0, 0);
  // One smaller side is enough: going from 1920 by 1080 to 1600 by 1200 counts as shrinking.
  const bool shrank = !haveStored || stored.bottom > current.bottom || stored.right > current.right;
  if (dropSizes && shrank) {
    // The record id is built from the light source, option unit and slot globals, so these must be
    // loaded beforehand.
    RecordStoreDelete(gAppStore, kDialogSizeRecordType,
                      DialogSizeRecordId(gLightSourceFlag != 0, gOptionUnitFlag != 0, gOptionSlot, false));
  }
  RecordStoreAdd(gAppStore, kScreenGeometryRecordType, kScreenGeometryRecordId, &current, sizeof(current),
                 "Screen_Geometry");
}

void WriteVersionRecord(FileHandle store, uint32_t version) {
  RecordStoreDelete(store, kVersionRecordType, kVersionRecordId);
  RecordStoreAdd(store, kVersionRecordType, kVersionRecordId, &version, sizeof(version), "");
}

uint32_t ReadVersionRecord(FileHandle store) {
  uint32_t version = 0;
  // A result of 0 covers a failed read as well as a stored 0.
  if (!RecordStoreRead(store, kVersionRecordType, kVersionRecordId, &version, sizeof(version))) return 0;
  return version;
}
