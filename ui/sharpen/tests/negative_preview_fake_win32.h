// What the negative tool's window tests share: preview samples of 64 x 32
// pixels served through the analysis services as the main window would serve
// the preview, a current frame, and the message pump of the host's loop.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "foundation/global_dib.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "sharpen/negative_preview.h"
#include "state/data_source_state.h"

namespace {

std::vector<uint16_t> gSamples;  // planar rows: red, green and blue lines of each row
constexpr int32_t kWidth = 64, kHeight = 32;

bool Lock(bool large, PreviewSamples* out) {
  if (large) return false;
  *out = {gSamples.data(), kWidth, kHeight};
  return true;
}
void Unlock(bool) {}
bool Small(const FrameRecord*) { return false; }
PreviewRect Rect(const FrameRecord*, bool) { return {0, 0, kHeight, kWidth}; }
void Map(int32_t*, int32_t*) {}
bool BuildLut() { return true; }
bool ApplyLut(const uint16_t* in, uint8_t* out, int32_t pixels) {
  for (int32_t i = 0; i < 3 * pixels; ++i) out[i] = static_cast<uint8_t>(in[i] >> 8);
  return true;
}
void FreeLut() {}
FrameRecord* Current() { return gCurrentFrame; }
uint8_t* NegativeMode() { return &gNegativeFlag; }
uint8_t Inset() { return gAnalysisInset; }
uint8_t Grey() { return 0; }
double Gamma() { return 2.2; }
const NegativePreviewServices kServices = {Lock,    Unlock,  Small,        Rect,  Map,  BuildLut, ApplyLut,
                                           FreeLut, Current, NegativeMode, Inset, Grey, Gamma};

// A negative whose channels run from dark to light across the frame, served
// as the preview, and one frame made from the defaults as the current one.
inline void SeedNegativeSamplesAndFrame() {
  gSamples.assign(3 * kWidth * kHeight, 0);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) gSamples[(y * 3 + c) * kWidth + x] = static_cast<uint16_t>(8000 + 800 * x + 300 * c);
  InstallNegativePreviewServices(&kServices);
  FrameRecord frame{};
  FrameInitInputs inputs = {};
  inputs.defaults = &gDefaults;
  InitFrameRecordWith(&frame, true, inputs);
  AppendFrameNode(NewFrameNode(frame));
  gCurrentFrame = &FrameListHead()->frame;
}

// The bitmap's pixel bytes as the main window would paint them; none without one.
inline std::vector<uint8_t> DibBytes(GlobalDib dib) {
  if (!dib) return {};
  const uint8_t* bits = GlobalDibBits(dib);
  return std::vector<uint8_t>(bits, bits + size_t{GlobalDibStride(dib)} * GlobalDibHeight(dib));
}

// The messages waiting for the window, through the dialog filter the host's loop uses.
void Pump(HWND dialog) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
}

}  // namespace
