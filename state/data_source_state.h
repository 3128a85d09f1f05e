// The data source's session state: everything a session keeps lives in this
// one record, which MSG_OPENDS resets as a whole so that every session starts
// from zero. Later parts of the source add their members here.
#pragma once

#include <cstdint>

#include "foundation/file_io.h"
#include "foundation/memory.h"
#include "records/frame_state_area.h"
#include "state/platform_refs.h"

// Resolutions the image offers, ascending.
struct ResolutionList {
  uint16_t count;
  uint16_t values[64];
};

// Physical size of the image in inches.
struct ScanAreaInches {
  double width;
  double height;
};

// The buffers and counters of the band producer for one scan.
struct ScanBandState {
  MemHandle bandBuffer = nullptr;
  MemHandle outputBuffer = nullptr;      // the second buffer: oriented or interleaved bands
  MemHandle filterCopyBuffer = nullptr;  // the sharpening filters' copy of a read
  MemHandle workBuffer = nullptr;        // one-row conversions (plane exchange, CMYK separation)
  void* filterCarryBlock = nullptr;      // rows the sharpening filters carry between reads
  void* labLineBuffer = nullptr;
  void* transformLineBuffer = nullptr;
  uint32_t lineCounter = 0;  // rows read so far
  uint8_t passByte = 0;   // non-zero once the source is done
  uint8_t firstBand = 0;  // set at allocation; the sharpening filters clear it
  uint8_t multiScan = 0;  // the read runs through the multi-scan passes
};

// A fixed measuring point pinned on the preview, kept in scan-area inches and
// in pixels of the preview image (before its orientation).
// The fixed-pipette window shows its measured colour (around the point, before
// the frame's corrections) and the corrected one of the last measurement.
struct MarkedPoint {
  bool set;
  double x, y;
  int32_t px, py;
  bool measured;  // the colours below are valid
  uint8_t measuredRgb[3];
  uint8_t correctedRgb[3];
};
constexpr int kMarkedPointCount = 4;

struct DataSourceState {
  WindowRef mainDialog = nullptr;
  AcceleratorRef mainAccelerators[2] = {};
  uint16_t sessionEnded = 0;  // 1 once the user interface has ended the session
  ResolutionList resolutionList = {};
  ScanAreaInches scanAreaInches = {};
  bool deviceHas16Bits = false;  // the open image has 16 bits per sample
  uint8_t lightSourceFlag = 0;
  uint8_t optionUnitFlag = 0;
  int16_t optionSlot = 0;  // the option unit's selected slot
  FrameStateArea frameStateArea = {};  // the defaults block and the frame templates
  bool prescanNeeded = false;
  FrameRecord* currentFrame = nullptr;
  bool batchOutput = false;
  bool fileOutputMode = false;
  FileHandle deviceStore = nullptr;
  FileHandle appStore = nullptr;
  ModuleRef resModule = nullptr;
  MemHandle previewPendingHandle = nullptr;
  WindowRef toolWindow = nullptr;
  WindowRef jobManagerWindow = nullptr;
  WindowRef multiJobWindow = nullptr;
  WindowRef paletteFramePage = nullptr;  // the frame page the tone tools open over
  WindowRef fixedPipetteWindow = nullptr;
  WindowRef negativeToolWindow = nullptr;
  uint8_t analysisInset = 10;    // percent of a frame's extent the negative analysis leaves out
  uint8_t fixedPointsShown = 0;  // the fixed measuring points' window and markers are shown
  WindowRef paletteWindow = nullptr;     // the floating palette, while it exists
  // The tool the palette runs (0 none, 1 expert ... 8 pipette mode; other
  // tools set 10 and 11), read by the hint line.
  uint32_t activePaletteTool = 0;
  // How a zoomed preview was made: 0 not known, 1 cut from a stored prescan
  // with fewer pixels than the box, 2 with enough.
  uint8_t zoomHintState = 0;
  // The guided palette holds its sequence: the hint line shows its prompt whatever the control.
  uint8_t guidedSequenceHeld = 0;
  // The sharpening dialog's two compare values are set (with Shift, its controls show their compare hint).
  bool sharpenCompareSet = false;
  // The thumbnail overview was opened to add images to jobs.
  bool overviewAddMode = false;
  uint8_t rulingUnit = 0;      // the frame fields' screen ruling per inch (0) or per centimetre (1)
  uint8_t resolutionUnit = 0;  // the same for resolutions
  uint8_t ctrlResolutionShown = 0;  // the frame page's resolution field shows the scan resolution (Ctrl held)
  ScanBandState band = {};
  bool sixteenBitColorOption = false;  // colour management may run in the 16-bit intermediate stage
  uint16_t batchIndex = 0;             // frame in transfer and last frame of a batch; 0 outside one
  uint16_t batchLast = 0;
  uint8_t activePoints[7] = {};   // which marked points are active
  uint16_t colourBalanceGear = 0;
  uint8_t toolDialogBusy = 0;     // a modal tool dialog runs
  MarkedPoint markedPoints[kMarkedPointCount] = {};
  // The filmstrip offset tool's point (x, y, width, height in inches): an
  // image device has no filmstrip to offset, so it is only kept here.
  double filmstripOffsetPoint[4] = {};
};

extern DataSourceState gDataSourceState;

// The session state under the names the rest of the source uses.
inline WindowRef& gMainDialog = gDataSourceState.mainDialog;
inline WindowRef& gMultiJobWindow = gDataSourceState.multiJobWindow;
inline WindowRef& gPaletteFramePage = gDataSourceState.paletteFramePage;
inline WindowRef& gFixedPipetteWindow = gDataSourceState.fixedPipetteWindow;
inline WindowRef& gNegativeToolWindow = gDataSourceState.negativeToolWindow;
inline uint8_t& gAnalysisInset = gDataSourceState.analysisInset;
inline WindowRef& gPaletteWindow = gDataSourceState.paletteWindow;
inline uint32_t& gActivePaletteTool = gDataSourceState.activePaletteTool;
inline uint8_t& gZoomHintState = gDataSourceState.zoomHintState;
inline uint8_t& gGuidedSequenceHeld = gDataSourceState.guidedSequenceHeld;
inline bool& gSharpenCompareSet = gDataSourceState.sharpenCompareSet;
inline bool& gOverviewAddMode = gDataSourceState.overviewAddMode;
inline uint8_t& gCtrlResolutionShown = gDataSourceState.ctrlResolutionShown;
inline AcceleratorRef (&gMainAccelerators)[2] = gDataSourceState.mainAccelerators;
inline uint16_t& gSessionEnded = gDataSourceState.sessionEnded;
inline ResolutionList& gResolutionList = gDataSourceState.resolutionList;
inline ScanAreaInches& gScanAreaInches = gDataSourceState.scanAreaInches;
inline uint8_t& gLightSourceFlag = gDataSourceState.lightSourceFlag;
inline uint8_t& gOptionUnitFlag = gDataSourceState.optionUnitFlag;
inline int16_t& gOptionSlot = gDataSourceState.optionSlot;
inline DefaultsBlock& gDefaults = gDataSourceState.frameStateArea.defaults;
// Two settings of the defaults under the names the tone engine and the
// negative tool use: the negative mode flag (set for a film negative) and the
// 8-bit negative levels, low and high of master, red, green and blue, that
// the tone tables of an 8-bit source read.
inline uint8_t& gNegativeFlag = gDefaults.bytes[kDefaultNegativeMode.offset];
inline uint8_t* const gNegativeParams8 = gDefaults.bytes + kDefaultFilmLimits.offset;
inline bool& gPrescanNeeded = gDataSourceState.prescanNeeded;
// The frame frozen for the transfer, which also stands in for a missing frame list.
inline FrameRecord& gScanFrame = gDataSourceState.frameStateArea.defaultFrame;
// The image session's frame copy: the preview pass's frame, whose tables render
// the 16-bit preview; a negative's film settings go into it with the current frame's.
inline FrameRecord& gSessionFrame = gDataSourceState.frameStateArea.scratchFrame;
// The record of the frame list's first node (frames/frame_list.h), or null.
inline FrameRecord*& gCurrentFrame = gDataSourceState.currentFrame;
inline bool& gBatchOutput = gDataSourceState.batchOutput;
inline bool& gFileOutputMode = gDataSourceState.fileOutputMode;
inline FileHandle& gDeviceStore = gDataSourceState.deviceStore;
inline FileHandle& gAppStore = gDataSourceState.appStore;
inline ModuleRef& gResModule = gDataSourceState.resModule;
inline WindowRef& gJobManagerWindow = gDataSourceState.jobManagerWindow;

inline ScanBandState& gBand = gDataSourceState.band;
inline bool& gSixteenBitColorOption = gDataSourceState.sixteenBitColorOption;
inline uint16_t& gBatchIndex = gDataSourceState.batchIndex;
inline uint16_t& gBatchLast = gDataSourceState.batchLast;
inline uint8_t& gToolDialogBusy = gDataSourceState.toolDialogBusy;
inline MarkedPoint (&gMarkedPoints)[kMarkedPointCount] = gDataSourceState.markedPoints;
// The Gradation dialog's active gradation points (record "GAcP").
inline uint8_t (&gActivePoints)[7] = gDataSourceState.activePoints;
inline double (&gFilmstripOffsetPoint)[4] = gDataSourceState.filmstripOffsetPoint;
// The global colour dialog's gear (record "CBGe"): balance steps divided by 1, 2 or 4.
inline uint16_t& gColorBalanceGear = gDataSourceState.colourBalanceGear;

// Back to the state of a fresh session.
void ResetDataSourceState();
