#include "photoapp/pipeline/enhancement.h"

#include <cstddef>
#include <cstdint>

#include "photoapp/pipeline/step_bands.h"

namespace {

// Levels clip 2 % at each end (low 5, high 250), the channels stretched together.
constexpr int kClipPercent = 2;
constexpr double kPositionScale = 0.01;
constexpr double kDetailsWeight = 0.5;
constexpr int kNeutralColour = 200;
// Luminance weights that sum to 256.
constexpr int kRedWeight = 77;
constexpr int kGreenWeight = 151;
constexpr int kBlueWeight = 28;
// Rows that a result row depends on, on either side: a noise-reduction pass
// moves each row by what lies up to 18 rows away (four steps along each of
// the three directions with a vertical part, each reaching two rows one way
// and one the other); sharpening looks at the next row.
constexpr int kDenoiseRowsPerPass = 18;
constexpr int kSharpenRows = 1;

// A step changes a copy of the document held in the scratch document, which
// keeps its block from step to step, and blends it back. A weight of 1 or
// more takes the result whole, so such a step works on the document itself.
// When the copy cannot be had the document stays as it is.
void RunOnCopy(ImageDocument& document, ImageDocument& scratch, double weight, void (*change)(ImageDocument&, int),
               int value) {
  if (weight >= 1.0) {
    change(document, value);
    return;
  }
  if (scratch.CopyFrom(document) != kImageOk) return;
  change(scratch, value);
  BlendStepResult(document, scratch, weight);
}

uint8_t Saturated(int c, int luminance, int s) {
  // Signed division truncates toward zero, as the formula wants.
  const int value = ((s + 256) * c - s * luminance + 127) / 256;
  if (value > 255) return 255;
  if (value < 0) return 0;
  return static_cast<uint8_t>(value);
}

}  // namespace

void BlendStepResult(ImageDocument& document, const ImageDocument& step_copy, double weight) {
  document.BlendFrom(step_copy, 0, 0, weight);
}

void AutoBalanceStep(ImageDocument& document, int position, ImageDocument& scratch) {
  RunOnCopy(document, scratch, position * kPositionScale,
            [](ImageDocument& copy, int) { copy.AutoLevels(kClipPercent, kClipPercent, 1); }, 0);
}

// The whole result replaces the image: the gamma works on the document itself.
void MidtonesStep(ImageDocument& document, int position, EnhancementObserver& observer) {
  const double gamma = position * kPositionScale;
  if (gamma == 1.0) return;
  observer.SetStatus("Adjusting Midtones...");
  document.AdjustMidtones(gamma);
}

// Band by band, even at full weight: the noise reduction of the whole image
// would hold a planar copy of it.
void DenoiseStep(ImageDocument& document, int position, int subject_type, EnhancementObserver& observer) {
  if (position == 0) return;
  observer.SetStatus("De-Noising...");
  const int passes = subject_type;
  BlendChangeInBands(document, kDenoiseRowsPerPass * passes, position * kPositionScale,
                     [passes](const ImageDocument& window, ImageDocument& result) {
                       return result.CopyFrom(window) == kImageOk && result.Denoise(passes) == kImageOk;
                     });
}

void EnhanceDetailsStep(ImageDocument& document, int position, EnhancementObserver& observer) {
  if (position == 0) return;
  observer.SetStatus("Enhancing edges...");
  BlendChangeInBands(document, kSharpenRows, kDetailsWeight,
                     [position](const ImageDocument& window, ImageDocument& result) {
                       return result.SharpenFrom(window, position) == kImageOk;
                     });
}

// Row by row over the pixels: every pixel on its own, so the order does not matter.
void EnhanceColors(ImageDocument& document, int position, EnhancementObserver& observer) {
  const int s = position - kNeutralColour;
  if (s == 0) return;
  observer.SetStatus("Enhancing Colors...");
  if (s < -256 || s > 256 || !document.HasPixels()) return;
  auto* pixel = static_cast<uint8_t*>(document.GetPixels());
  const size_t count = static_cast<size_t>(document.GetWidth()) * document.GetHeight();
  for (size_t i = 0; i < count; ++i, pixel += 3) {
    const int luminance = (kRedWeight * pixel[0] + kGreenWeight * pixel[1] + kBlueWeight * pixel[2]) >> 8;
    for (int channel = 0; channel < 3; ++channel) pixel[channel] = Saturated(pixel[channel], luminance, s);
  }
}

void EnhanceDocument(ImageDocument& document, const EnhancementSettings& settings, bool image_loaded,
                     EnhancementObserver& observer) {
  // Auto balance at part weight blends a changed copy of the whole image: the one scratch image of the steps.
  ImageDocument scratch;
  observer.SetProgress(0);
  if (image_loaded) AutoBalanceStep(document, settings.auto_balance, scratch);
  observer.SetProgress(20);
  if (image_loaded) MidtonesStep(document, settings.midtones, observer);
  observer.SetProgress(40);
  if (image_loaded) DenoiseStep(document, settings.denoise, settings.subject_type, observer);
  observer.SetProgress(60);
  if (image_loaded) EnhanceDetailsStep(document, settings.details, observer);
  observer.SetProgress(80);
  if (image_loaded) EnhanceColors(document, settings.colour, observer);
  observer.SetProgress(100);
}
