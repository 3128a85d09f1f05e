// The negative tool's 8-bit negative levels that outlive its window: the
// block the tone engine reads for 8-bit negatives (gNegativeParams8), its
// default from the device, and the levels detected on the preview.
#pragma once

#include <cstdint>

#include "records/frame_record.h"
#include "tone/preview_histogram.h"

// The device's default 8-bit negative levels into the tone engine's block.
void RestoreNegativeParameters();

// Channel k's film level of each preview byte as it reads with neutral
// levels: the level of byte b is T[255 - b]. T composes the frame's tone
// table built without the negative flag with the complement of the one
// built with it, both without the film conversion of the finished tables.
void FilmLevelTable8(FrameRecord* frame, int16_t k, uint8_t T[256]);

// The 8-bit levels detected on the preview's four histograms (master, red,
// green, blue) as it reads with neutral levels. Per channel, with T of
// FilmLevelTable8, the pair is T at the ends of the histogram (a
// channel without counts keeps its pair); then every pair gets its minimum
// range. carried: the histograms brought onto the levels through T.
void DetectNegativeParams8(FrameRecord* frame, const PreviewHistogram& preview, uint8_t params[8],
                           PreviewHistogram* carried);
