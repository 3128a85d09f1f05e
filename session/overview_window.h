// What the image chooser hands the output subsystem's thumbnail overview
// window, and the geometry of one cell.
#pragma once

#include <cstdint>

#include "foundation/hook_record.h"
#include "state/platform_refs.h"

// A rectangle of a cell in cell pixels.
struct CellRect {
  int32_t left, top, right, bottom;
};

struct FrameRecord;

// Renders one cell. With create 1 (the thumbnail thread) it builds the cell's
// thumbnail into the three fields given (the thread's own, which the dialog's
// thread then moves into the cell); with 0 (painting) it draws from what
// they hold. On true *image is a bitmap the overview blits at *placement
// (cell pixels, from the cell's top-left) and then deletes.
typedef bool (*OverviewRenderCallback)(void* font, void* deviceContext, int cell, uint8_t selected, void** image,
                                       CellRect* placement, int create, void** thumbnail, CellRect* thumbnailRect,
                                       uint8_t* ready);
typedef void (*OverviewStartCallback)();
// The chosen cells (1-based, cell order), their thumbnails in the same order,
// and what the auto-adjust options dialog returned.
typedef void (*OverviewAddCallback)(int count, const uint16_t* cells, void* const* thumbnails,
                                    const FrameRecord* frame, uint8_t runBeforeScan);
typedef bool (*OverviewSelectableCallback)(int cell);
typedef void (*OverviewRefreshCallback)();
// Number 0 gives the page title, a cell number the cell's caption; text holds 260 bytes.
typedef void (*OverviewCaptionCallback)(int number, char* text);
typedef void (*OverviewSortCallback)(int key, int count);

// The overview's parameter block (16 words in the product).
struct OverviewParams {
  int32_t imageCount;
  int32_t cellWidth;   // 130
  int32_t cellHeight;  // 130
  OverviewRenderCallback render;
  OverviewStartCallback start;  // or none
  const char* title;
  uint16_t currentCell;  // to start with
  uint16_t chosenCount;
  const uint16_t* chosenCells;  // used when chosenCount is at least 2
  uint16_t cellGap;             // 8
  uint16_t startRows;           // 4
  uint16_t startColumns;        // 6
  OverviewAddCallback addImages;           // set: add mode
  OverviewSelectableCallback selectable;   // none: every cell
  OverviewRefreshCallback refresh;         // none: no refresh button
  OverviewCaptionCallback caption;         // or none
  OverviewSortCallback sortCells;
  uint8_t flags[2];  // the pause button, the other-folder button
};

// What the user did in the window: a pick writes the current cell and the
// chosen cells (allocated with AllocBlock, the caller frees them); reopen is
// written in every case.
struct OverviewResult {
  uint16_t currentCell;
  uint16_t chosenCount;
  uint16_t* chosenCells;
  uint8_t reopen;
};

// The overview window of the output subsystem (ui/output/), run modally on the
// parent; true when an image was picked. The session lies below the windows:
// the window installs itself at module attach, and the stand-in before it
// picks nothing.
typedef bool (*OverviewWindowFunction)(WindowRef parent, OverviewParams* params, OverviewResult* result);
extern OverviewWindowFunction gOverviewWindow;
// The installed window against the stand-in that picks nothing, for the module-attach check.
HookRecordView OverviewWindowHookRecord();

constexpr int32_t kOverviewCellSize = 130;
constexpr CellRect kCellImageArea = {17, 15, 113, 111};
constexpr CellRect kCellTextArea = {6, 111, 124, 127};
// The thumbnail of the size fitted into the image area, aspect kept, centred.
CellRect FitThumbnailInCell(int32_t width, int32_t height);
