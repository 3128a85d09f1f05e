/*
 * Keeps the JPEG settings as one record in the application store, checks them on loading and
 * converts between slider steps and quality values.
 */
#include "output/jpeg_options.h"

#include "foundation/record_store.h"
#include "output/app_store_access.h"

namespace {

constexpr uint16_t kQualityOfStep[kJpegQualitySteps] = {10, 30, 50, 65, 75, 80, 85, 90, 93, 95};

// Field by field: a quality outside the library's 1 to 100, or a switch that
// is neither on nor off, takes its default.
JpegOptions WithinRanges(JpegOptions options) {
  if (options.quality < 1 || options.quality > 100) options.quality = kDefaultJpegOptions.quality;
  if (options.baseline > 1) options.baseline = kDefaultJpegOptions.baseline;
  if (options.optimised > 1) options.optimised = kDefaultJpegOptions.optimised;
  if (options.progressive > 1) options.progressive = kDefaultJpegOptions.progressive;
  return options;
}

}  // namespace

// JpegFileWriter loads its options from the store, so a change here reaches a file only after
// SaveJpegOptions.
JpegOptions gJpegOptions = kDefaultJpegOptions;

// Steps outside 1 to 10 are pulled to the nearest end: 0 gives 10, 12 gives 95.
int JpegQualityOfStep(int step) {
  if (step < 1) step = 1;
  if (step > kJpegQualitySteps) step = kJpegQualitySteps;
  return kQualityOfStep[step - 1];
}

int JpegStepOfQuality(int quality) {
  for (int step = 1; step <= kJpegQualitySteps; ++step)
    if (kQualityOfStep[step - 1] == quality) return step;
  // A stored quality of 88 shows as step 8, which converts back to 90.
  return kJpegStepOfUnknownQuality;
}

void LoadJpegOptions(JpegOptions* options) {
  *options = kDefaultJpegOptions;
  // The defaults are already in place, so a missing or rejected record needs no handling.
  WithAppStore([options](FileHandle store) {
    JpegOptions stored;
    uint32_t size = 0;
    // A record of another size is no options record of ours.
    if (RecordStoreSize(store, kJpegOptionsType, kJpegOptionsId, &size) && size == sizeof stored &&
        RecordStoreRead(store, kJpegOptionsType, kJpegOptionsId, &stored, sizeof stored) &&
        stored.version == kJpegOptionsVersion)
      *options = WithinRanges(stored);
    return true;
  });
}

bool SaveJpegOptions(const JpegOptions& options) {
  return WithAppStore([&options](FileHandle store) {
    // The old record goes first so that the new one replaces it. The version is stored as passed,
    // and loading ignores any but 1.
    RecordStoreDelete(store, kJpegOptionsType, kJpegOptionsId);
    return RecordStoreAdd(store, kJpegOptionsType, kJpegOptionsId, &options, sizeof options, kJpegOptionsName);
  });
}
