// The sharpening dialog's before and after pictures: a detail of the image
// scanned at the real output resolution through the device layer (and the
// descreening resampler for the descreening kinds), kept in the preview
// cache, and rendered through the frame's corrections and the sharpening.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/global_dib.h"

struct FrameRecord;
struct ScanAreaInches;

// Caption string ids of the two pictures; 0 shows none.
enum : uint16_t {
  kCaptionUnsharpened = 453,          // "nicht geschärft"
  kCaptionSharpened = 454,            // "geschärft"
  kCaptionNotDescreened = 455,        // "nicht entrastert"
  kCaptionDescreened = 456,           // "entrastert"
  kCaptionDescreenedSharpened = 457,  // "entrastert und geschärft"
};
struct SharpenCaptions {
  uint16_t before;
  uint16_t after;
};
// By the filter kind; kinds 2 and 3 show the image without descreening
// before with the moiré preview on.
SharpenCaptions SharpenPreviewCaptions(uint8_t kind, bool moirePreview);

// What the preview needs of the sharpening dialog.
class SharpenPreviewView {
 public:
  virtual ~SharpenPreviewView() = default;
  // The after picture's client size, width and height exchanged when the preview orientation exchanges the axes.
  virtual void PictureSize(int32_t* width, int32_t* height) = 0;
  // Writes a picture's caption (a string id, 0 for none).
  virtual void SetCaption(bool after, uint16_t stringId) = 0;
  // Both pictures painted again.
  virtual void InvalidatePictures() = 0;
  // While a detail is scanned: pick mode ends, the wait cursor and the
  // status window "Scannen..." show; afterwards the arrow and no status window.
  virtual void ShowScanning(bool scanning) = 0;
};

// The four bitmaps (32-bit, top-down, of the after picture's size, created
// white and together), the detail (scan-area units; all 0 for none), the
// captions shown and the moiré-preview flag.
struct SharpenPreviewState {
  GlobalDib rawAfter;
  GlobalDib displayAfter;
  GlobalDib rawBefore;
  GlobalDib displayBefore;
  DRect detail;
  SharpenCaptions captions;
  bool moirePreview;
};
extern SharpenPreviewState gSharpenPreview;

// Creates the four bitmaps unless they exist; when one cannot be had none is kept.
bool CreateSharpenPreviewBitmaps(int32_t width, int32_t height);
void FreeSharpenPreviewBitmaps();

// The captions, then the after picture scanned afresh or from the cache and
// the before picture by its caption; *secondScanMade tells whether the
// before picture was scanned on its own.
void UpdateSharpenPreviews(SharpenPreviewView& view, uint8_t kind, bool fresh, bool* secondScanMade);
// Scans the detail for the kind into the raw bitmap (filled white first) and
// sets the region rectangles; false when the read could not start.
bool ScanSharpenPreview(GlobalDib raw, const DRect& detail, uint8_t kind);
// A fresh scan of the detail, shown and written to the cache with the current frame.
void RescanSharpenPreview(SharpenPreviewView& view, uint8_t kind);

// The scanned area: a rectangle of the size centred on the detail's origin,
// moved inside the scan area (cut to it when larger).
DRect PlaceSharpenScanArea(const DRect& detail, double width, double height, const ScanAreaInches& extent);
// One row of the scan into 4-byte bitmap pixels: count pixels from column
// first of planar samples (planeWidth a plane). Colour planes red, green,
// blue go to bytes 2, 1, 0, a grey sample into all three; with pass 0-2 the
// row is one plane of a three-pass read and goes to byte 2 - pass. The fourth byte is 0.
void StoreSharpenScanRow(const uint8_t* line, int32_t planeWidth, int32_t first, int32_t count, int32_t planes,
                         int32_t pass, uint8_t* pixels);
