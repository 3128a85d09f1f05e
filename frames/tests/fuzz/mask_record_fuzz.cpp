// A stored mask ("MASK" record) from fuzzed bytes, as the colour corrections
// build it: parsed, mapped to the preview, scaled onto frames of several
// sizes and places (at the ends of int too) and asked for its pixels.
#include <climits>
#include <vector>

#include "color/mask_region.h"
#include "frames/mask_record.h"
#include "frames/mask_services.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_masks.prf");
  if (!store.Put(kMaskRecordType, 1, data, size)) return 0;
  gAppStore = store.get();
  InstallFrameMaskServices();
  std::vector<WinRect> area;
  WinRect reference{};
  if (LoadMaskRegion(1, nullptr, &area, &reference)) MapMaskRegionToPreview(&area, &reference, false);
  const WinRect frames[] = {{0, 0, 100, 80}, {-50, 20, 3000, 40}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
  for (const WinRect& frame : frames) {
    for (uint8_t toPreview : {0, 1}) {
      MaskRegion* region = nullptr;
      BuildMaskRegionForRect(&region, "Fuzz", frame, toPreview);
      for (int32_t y = -1; y < 90; y += 7)
        for (int32_t x = -1; x < 110; x += 9) MaskRegionContains(region, x, y);
      ClearRegionSlot(&region, 0);
    }
  }
  InstallMaskRegionServices(MaskRegionServices());
  gAppStore = nullptr;
  return 0;
}
