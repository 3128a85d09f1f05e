/*
 * Keeps the densitometer's docking state in the application store and computes its window height.
 * Loading starts from the defaults, so a missing store, a wrong size or a failed read leaves valid
 * bytes.
 */
#include "ui/main/palette_info.h"

#include "foundation/record_store.h"
#include "state/data_source_state.h"
#include "ui/shell/densitometer_readout.h"

PaletteInfoRecord gPaletteInfo = {{1, 1}, 0};

void LoadPaletteInfo() {
  gPaletteInfo = PaletteInfoRecord{{1, 1}, 0};
  uint32_t size = 0;
  if (!gAppStore || !RecordStoreSize(gAppStore, kPaletteInfoType, kPaletteInfoId, &size) || size != kPaletteInfoSize)
    return;
  // Read into a local first, so that a failed read cannot leave half a record in gPaletteInfo.
  PaletteInfoRecord stored;
  if (!RecordStoreRead(gAppStore, kPaletteInfoType, kPaletteInfoId, &stored, sizeof stored)) return;
  gPaletteInfo = stored;
  // Docked or floating: another byte is neither and takes the default.
  if (gPaletteInfo.densitometerDocked > 1) gPaletteInfo.densitometerDocked = 0;
}

void SavePaletteInfo() {
  if (!gAppStore) return;
  RecordStoreDelete(gAppStore, kPaletteInfoType, kPaletteInfoId);
  RecordStoreAdd(gAppStore, kPaletteInfoType, kPaletteInfoId, &gPaletteInfo, sizeof gPaletteInfo, "Palette Info");
}

int32_t DensitometerWindowHeight(int32_t firstHeight, int32_t rowPitch, uint16_t model) {
  // With a first height of 100 and a pitch of 12: CMYK 112, grey 64, others 88.
  switch (model) {
    case kReadoutCmyk: return firstHeight + rowPitch;
    case kReadoutGrey: return firstHeight - 3 * rowPitch;
    default: return firstHeight - rowPitch;
  }
}
