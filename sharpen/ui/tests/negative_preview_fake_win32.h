// What the negative tool's window tests share: preview samples of 64 x 32
// pixels served through the analysis services as the main window would serve
// the preview, and the message pump of the host's loop.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "frames/frame_list.h"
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
