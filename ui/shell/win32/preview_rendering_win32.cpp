/*
 * Draws parts of a DIB into bitmaps and windows, mirrored, turned and, for windows, matched to the
 * monitor's colours. The source is stretched into a 32-bit section, mirrored and turned there,
 * then copied to its destination bitmap. The window functions use an off-screen canvas as that
 * bitmap, offer it to monitor matching and draw it plainly when matching declines. The stretch
 * works in the image's axes, so width and height change places before it whenever the axes are
 * swapped.
 */
#include "ui/shell/win32/preview_rendering_win32.h"

#include <algorithm>
#include <utility>

#include "color/color_management.h"
#include "foundation/dialogs/win32/drawing_win32.h"
#include "foundation/round.h"
#include "foundation/system.h"
#include "foundation/win32/global_dib_draw_win32.h"
#include "foundation/orientation_maps.h"
#include "frames/orientation/preview_orientation.h"
#include "records/defaults_block.h"
#include "records/host_colour_services.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "ui/shell/monitor_matching.h"

namespace {

// Values of the monitor matching default; with any other value the picture is drawn unmatched.
constexpr uint8_t kMatchByTransform = 1;
constexpr uint8_t kMatchByHost = 2;
constexpr int kPreviewControl = 1047;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The device context the sections are made for: the main dialog's, or the desktop's.
class ReferenceDc {
 public:
  ReferenceDc() {
    HWND dialog = static_cast<HWND>(gMainDialog);
    // A handle whose window is already destroyed counts as no dialog. The window is kept because
    // ReleaseDC needs the one the context came from.
    window_ = dialog && IsWindow(dialog) ? dialog : GetDesktopWindow();
    dc_ = GetDC(window_);
  }
  ~ReferenceDc() { ReleaseDC(window_, dc_); }
  ReferenceDc(const ReferenceDc&) = delete;
  ReferenceDc& operator=(const ReferenceDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A 32-bit top-down DIB section.
class Section {
 public:
  Section(HDC dc, int width, int height) {
    BITMAPINFO info = {};
    // The negative height puts the top row first in memory, and 32-bit rows need no padding, so
    // pixel (x, y) is bits[y * width + x].
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    // An empty size makes no bitmap and the section tests false; RenderOriented returns a 0 x 0
    // section to report failure.
    if (width > 0 && height > 0) bitmap_ = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_) {
      bits_ = static_cast<uint32_t*>(bits);
      width_ = width;
      height_ = height;
    }
  }
  ~Section() {
    if (bitmap_) DeleteObject(bitmap_);
  }
  // The members start out empty and are then swapped, so the moved-from section holds null and
  // only one destructor deletes the bitmap.
  Section(Section&& other) noexcept { *this = std::move(other); }
  Section& operator=(Section&& other) noexcept {
    std::swap(bitmap_, other.bitmap_);
    std::swap(bits_, other.bits_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    return *this;
  }
  explicit operator bool() const { return bitmap_ != nullptr; }
  HBITMAP bitmap() const { return bitmap_; }
  uint32_t* bits() const { return bits_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  HBITMAP bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

void Mirror(const Section& s, bool flipX, bool flipY) {
  // GDI may still hold batched drawing; it must reach the bitmap before the pixels are touched
  // directly.
  GdiFlush();
  uint32_t* bits = s.bits();
  const int w = s.width(), h = s.height();
  if (flipX) {
    for (int y = 0; y < h; ++y) std::reverse(bits + y * w, bits + (y + 1) * w);
  }
  if (flipY) {
    // Only half the rows are visited, as each swap settles two: with 5 rows, 0 and 4 then 1 and 3
    // change places and row 2 stays.
    for (int y = 0; y < h / 2; ++y) std::swap_ranges(bits + y * w, bits + (y + 1) * w, bits + (h - 1 - y) * w);
  }
}

// A quarter turn clockwise: source row i becomes column n - 1 - i.
Section TurnClockwise(HDC dc, const Section& s) {
  Section turned(dc, s.height(), s.width());
  if (!turned) return turned;
  const int w = s.width(), n = s.height();
  for (int i = 0; i < n; ++i) {
    // With a source 3 wide and 2 high, the pixel at row 0, column 2 lands at index 2 * 2 + (2 - 1
    // - 0) = 5, the bottom right corner of the 2 x 3 result.
    for (int j = 0; j < w; ++j) turned.bits()[j * n + (n - 1 - i)] = s.bits()[i * w + j];
  }
  return turned;
}

// The source stretched to width x height, mirrored, then turned when asked.
Section RenderOriented(const DibHeader* image, const RECT& source, int width, int height, bool flipX, bool flipY,
                       bool swapAxes) {
  ReferenceDc reference;
  Section stretched(reference.get(), width, height);
  if (!stretched) return stretched;
  HDC memory = CreateCompatibleDC(reference.get());
  if (!memory) return Section(reference.get(), 0, 0);
  HGDIOBJ old = SelectObject(memory, stretched.bitmap());
  StretchDibHalftone(image, memory, source, RECT{0, 0, width, height});
  SelectObject(memory, old);
  DeleteDC(memory);
  // Called even when neither flip is set, as its flush also readies the pixels for the turn. The
  // flips apply to the image's own axes, so they must come before the turn.
  Mirror(stretched, flipX, flipY);
  return swapAxes ? TurnClockwise(reference.get(), stretched) : std::move(stretched);
}

// Copies the rendered picture into the 32-bit section at (x, y), clipped to
// the section. GDI copies it: a section does not tell its row order (its
// header reports the height without sign), its device context does.
bool CopyIntoSection(const Section& picture, HBITMAP section, uint8_t* bits, int x, int y) {
  DIBSECTION info;
  // GetObjectA fills a whole DIBSECTION only for a DIB section; for an ordinary bitmap it returns
  // a smaller size, and the copy is refused.
  if (!bits || GetObjectA(section, sizeof info, &info) != sizeof info || info.dsBm.bmBitsPixel != 32) return false;
  ReferenceDc reference;
  HDC from = CreateCompatibleDC(reference.get());
  HDC to = CreateCompatibleDC(reference.get());
  if (!from || !to) {
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    return false;
  }
  HGDIOBJ oldFrom = SelectObject(from, picture.bitmap());
  HGDIOBJ oldTo = SelectObject(to, section);
  const bool copied = BitBlt(to, x, y, picture.width(), picture.height(), from, 0, 0, SRCCOPY) != 0;
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  // Callers go on to work on the section's bits directly, so the copy has to be finished here.
  GdiFlush();
  return copied;
}

// Beeps and gives false, so that a failing path can report and return in one expression.
bool Failed() {
  PlayBeep(0);
  return false;
}

bool DrawIntoWindow(const DibHeader* image, const RECT& source, HWND window, HDC dc, const RECT& destination,
                    bool flipX, bool flipY, bool swapAxes, bool fitted) {
  ReferenceDc reference;
  // The canvas has its own origin at 0, 0; the destination's position matters only when the canvas
  // is put into the window.
  const RECT canvasRect = {0, 0, Width(destination), Height(destination)};
  Section canvas(reference.get(), canvasRect.right, canvasRect.bottom);
  if (!canvas) return Failed();
  const uint32_t menu = GetSysColor(COLOR_MENU);
  // A COLORREF keeps red in the low byte, the section's pixels keep it in bits 16 to 23, so red
  // and blue change places. This colour shows wherever a fitted picture leaves margins.
  std::fill(canvas.bits(), canvas.bits() + canvas.width() * canvas.height(),
            GetRValue(menu) << 16 | GetGValue(menu) << 8 | GetBValue(menu));
  uint8_t* bits = reinterpret_cast<uint8_t*>(canvas.bits());
  const bool rendered =
      fitted ? RenderImageFitted(image, source, canvas.bitmap(), bits, canvasRect, flipX, flipY, swapAxes)
             : RenderThumbnailFitted(image, source, canvas.bitmap(), bits, canvasRect, flipX, flipY, swapAxes);
  // A true result means the canvas needs no further drawing. This runs after a failed rendering
  // too, which leaves the plain menu colour in the window.
  if (!MatchBitmapForMonitor(canvas.bitmap(), bits, canvasRect, window, dc, destination)) {
    DrawBitmapInRect(window, dc, canvas.bitmap(), 0, &destination, SRCCOPY, false);
  }
  return rendered;
}

}  // namespace

void StretchDibHalftone(const DibHeader* image, HDC dc, const RECT& source, const RECT& destination) {
  const int previousMode = SetStretchBltMode(dc, HALFTONE);
  HPALETTE palette = nullptr, oldPalette = nullptr;
  // The halftone palette is used only when the width shrinks; an equal or larger width is
  // stretched without it.
  if (Width(source) > Width(destination)) {
    SetBrushOrgEx(dc, 0, 0, nullptr);
    palette = CreateHalftonePalette(dc);
    if (palette) {
      oldPalette = SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
  }
  StretchGlobalDibPart(dc, destination, image, source);
  if (palette) {
    // The palette must be out of the context before it can be deleted.
    SelectPalette(dc, oldPalette, FALSE);
    DeleteObject(palette);
  }
  SetStretchBltMode(dc, previousMode);
}

bool RenderImageToBitmap(const DibHeader* image, const RECT& source, HBITMAP destination, const RECT& destinationRect,
                         bool flipX, bool flipY, bool swapAxes) {
  const int w = Width(destinationRect), h = Height(destinationRect);
  if (!image || !destination) return false;
  // For a 300 x 200 destination with swapped axes the picture is stretched to 200 x 300, and the
  // turn brings it back to 300 x 200. Failure here is silent, unlike in the fitted renderers.
  const Section picture = RenderOriented(image, source, swapAxes ? h : w, swapAxes ? w : h, flipX, flipY, swapAxes);
  if (!picture) return false;
  ReferenceDc reference;
  HDC from = CreateCompatibleDC(reference.get());
  HDC to = CreateCompatibleDC(reference.get());
  HGDIOBJ oldFrom = SelectObject(from, picture.bitmap());
  HGDIOBJ oldTo = SelectObject(to, destination);
  const bool copied = BitBlt(to, destinationRect.left, destinationRect.top, w, h, from, 0, 0, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return copied;
}

bool RenderImageFitted(const DibHeader* image, const RECT& source, HBITMAP section, uint8_t* bits,
                       const RECT& destination, bool flipX, bool flipY, bool swapAxes) {
  const double sw = Width(source), sh = Height(source), dw = Width(destination), dh = Height(destination);
  if (!image || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return Failed();
  // Source pixels per destination pixel; the larger ratio wins so that the whole source fits. 400
  // x 200 into 100 x 100 gives max(4, 2) = 4, thus 100 x 50 with 25 rows free above and below.
  const double scale = swapAxes ? std::max(sw / dh, sh / dw) : std::max(sw / dw, sh / dh);
  // A very thin source could round to 0, which would make no section, so at least one pixel is
  // kept.
  const int width = std::max(1, TruncRound(sw / scale)), height = std::max(1, TruncRound(sh / scale));
  const Section picture = RenderOriented(image, source, width, height, flipX, flipY, swapAxes);
  if (!picture) return Failed();
  // The picture's size is read after the turn, so it is already in the destination's axes.
  const int x = destination.left + (Width(destination) - picture.width()) / 2;
  const int y = destination.top + (Height(destination) - picture.height()) / 2;
  return CopyIntoSection(picture, section, bits, x, y) || Failed();
}

bool RenderThumbnailFitted(const DibHeader* image, const RECT& source, HBITMAP section, uint8_t* bits,
                           const RECT& destination, bool flipX, bool flipY, bool swapAxes) {
  const int w = Width(destination), h = Height(destination);
  if (!image || Width(source) <= 0 || Height(source) <= 0 || w <= 0 || h <= 0) return Failed();
  // The source is stretched over the whole destination without keeping its aspect, so no margins
  // remain.
  const Section picture = RenderOriented(image, source, swapAxes ? h : w, swapAxes ? w : h, flipX, flipY, swapAxes);
  if (!picture) return Failed();
  return CopyIntoSection(picture, section, bits, destination.left, destination.top) || Failed();
}

bool DrawImageIntoWindow(const DibHeader* image, const RECT& source, HWND window, HDC dc, const RECT& destination,
                         bool flipX, bool flipY, bool swapAxes) {
  return DrawIntoWindow(image, source, window, dc, destination, flipX, flipY, swapAxes, true);
}

bool DrawThumbnailIntoWindow(const DibHeader* image, const RECT& source, HWND window, const RECT& destination,
                             bool flipX, bool flipY, bool swapAxes, bool framed) {
  const bool drawn = DrawIntoWindow(image, source, window, nullptr, destination, flipX, flipY, swapAxes, false);
  // The frame comes last because the image covers the whole rectangle; it is drawn even when the
  // image failed.
  if (framed) {
    HDC dc = GetDC(window);
    FrameRect(dc, &destination, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
  }
  return drawn;
}

bool MatchBitmapForMonitor(HBITMAP bitmap, uint8_t* bits, const RECT& bitmapRect, HWND window, HDC dc,
                           const RECT& destination) {
  const uint8_t mode = GetDefault(gDefaults, kDefaultMonitorMatchingMode);
  const int32_t width = Width(bitmapRect), height = Height(bitmapRect);
  if (!bits || width <= 0 || height <= 0) return false;
  if (mode == kMatchByHost && gSession && gSession->colourServices.value) {
    // The pixels lie in memory as blue, green, red and an unused byte, so bits + 2 is the red byte
    // of the first pixel.
    HostPixelBlock block = {1, 0, 0, height, width, 3, width * 4, 4, -1, bits + 2, {}};
    HostRect rect = {0, 0, height, width};
    // Only a context obtained here is released below; one passed in stays the caller's.
    HDC target = dc ? dc : GetDC(window);
    const auto procedure = reinterpret_cast<ColourServicesProc>(gSession->colourServices.value);
    const int16_t answer = procedure(&block, &rect, destination.top, destination.left, target);
    if (!dc) ReleaseDC(window, target);
    // Any answer but 0 counts as not matched, and the caller then draws the bitmap itself.
    return answer == 0;
  }
  if (mode != kMatchByTransform || !gIcmEnabled) return false;
  ColorTransformHandle transform = MonitorTransform(window);
  if (!transform) return false;
  GdiFlush();
  // Input and output are the same buffer: the bitmap holds monitor colours afterwards and must not
  // be matched a second time.
  CmsTranslateBitmapBits(transform, bits, kBitmapXrgbQuads, width, height, width * 4, bits, kBitmapXrgbQuads,
                         width * 4);
  DrawBitmapInRect(window, dc, bitmap, 0, &destination, SRCCOPY, false);
  return true;
}

void DrawPreviewRectMatched(const DibHeader* image, HDC dc, const RECT& rect) {
  HWND dialog = static_cast<HWND>(gMainDialog);
  HWND control = dialog ? GetDlgItem(dialog, kPreviewControl) : nullptr;
  if (!image || !control) return;
  RECT client;
  GetClientRect(control, &client);
  const uint8_t flipX = OrientationFlipX(), flipY = OrientationFlipY(), swapAxes = OrientationSwapAxes();
  // The bounds in the image's axes.
  PixelRect bounds = {0, 0, client.right, client.bottom};
  // On a quarter turn the image's width runs along the control's height, so the bounds change
  // sides before the mapping.
  if (swapAxes) SwapRectExtent(&bounds);
  PixelRect place = {rect.left, rect.top, rect.right, rect.bottom};
  MapRectToPreview(&place, &bounds, flipX, flipY, swapAxes);
  // The unmapped rect is the source and the mapped one the destination, so one image pixel stands
  // for one pixel of the control.
  DrawImageIntoWindow(image, rect, control, dc, RECT{place.left, place.top, place.right, place.bottom}, flipX != 0,
                      flipY != 0, swapAxes != 0);
}

void InstallPreviewDrawing() { InstallMatchedDibDraw(DrawPreviewRectMatched); }
