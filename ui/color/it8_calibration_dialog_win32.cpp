#include "ui/color/it8_calibration_dialog_win32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "color/calibration_tables.h"
#include "color/color_calibration.h"
#include "color/color_management.h"
#include "color/color_matrix.h"
#include "color/it8_measurement.h"
#include "color/it8_reference.h"
#include "color/profile_writer.h"
#include "foundation/system.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "frames/orientation/preview_orientation.h"
#include "ui/frames/frame_page_win32.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "output/job_manager.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/gamma_tables.h"
#include "ui/tone/tool_dialog_frame_win32.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_paint_platform.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_area_win32.h"

namespace {

enum : int {
  kTemplate = 336,
  kPictureBitmap = 337,
  kPicture = 1264,
  kStatusLine = 1246,
  kApplySwitch = 1247,
  kStart = 1010,
  kReset = 1008,
  kExportIcc = 1011,
  kPreviewControl = 1047,
  kFramePageZoomItem = 1042,
};

enum : uint32_t {
  kTitleString = 1700,
  kFramingString = 1701,
  kChooseReferenceString = 1702,
  kNoReferenceString = 1703,
  kGreyPassString = 1704,
  kGreyFailedString = 1705,
  kColourPassString = 1706,
  kColourFailedString = 1707,
  kSucceededString = 1708,
  kIdentityString = 1709,
  kPrescanString = 1710,
  kExportedString = 1717,
};

// The input side's colour-management mode: the IT8 calibration in force, or the scanner profile.
constexpr int16_t kModeCalibrated = 3;
constexpr int16_t kModeScannerProfile = 1;

constexpr int32_t kCubeNodes = 33;
constexpr size_t kCubeXyzValues = size_t{kCubeNodes} * kCubeNodes * kCubeNodes * 3;
static_assert(kCubeXyzValues * sizeof(double) == 862488, "the XYZ table of the export");

constexpr int kFullGreyRow = 87;

// What the calibration is made of, kept at opening: the calibration set's
// matrix, grey row and patch values, and the whole tables.
struct CalibrationCopy {
  int16_t matrix[kMatrixCells];
  int16_t greyRow[88];
  int16_t patchValues[1584];
  std::unique_ptr<CalibrationTables> tables;
};

struct It8DialogState {
  HWND window = nullptr;
  HBITMAP picture = nullptr;
  int16_t modeAtOpening = 0;
  bool okEnabled = false;
  bool prescanUpdated = false;
  uint8_t lampAtOpening = 0;
  uint8_t focusAtOpening = 0;
  bool zoomedAtOpening = false;
  CalibrationCopy copy;
};
It8DialogState gIt8;

HWND MainDialog() { return static_cast<HWND>(gMainDialog); }

int16_t ModeWord() { return GetDefault(gDefaults, kDefaultInputCmsMode); }
void SetModeWord(int16_t mode) { SetDefault(gDefaults, kDefaultInputCmsMode, mode); }

// The text of the string into the status line, painted at once: the run
// does not return to the message loop before it ends.
void ShowStatus(HWND dialog, uint32_t id) {
  char text[512] = {};
  LoadResourceString(gResModule, id, text, sizeof text);
  SetDlgItemTextA(dialog, kStatusLine, text);
  UpdateWindow(GetDlgItem(dialog, kStatusLine));
}

void KeepCalibration() {
  std::memcpy(gIt8.copy.matrix, gCalibrationSet.matrix, sizeof gIt8.copy.matrix);
  std::memcpy(gIt8.copy.greyRow, gCalibrationSet.greyRow, sizeof gIt8.copy.greyRow);
  std::memcpy(gIt8.copy.patchValues, gCalibrationSet.patchValues, sizeof gIt8.copy.patchValues);
  std::memcpy(gIt8.copy.tables.get(), &gCalibrationTables, sizeof gCalibrationTables);
}

void RestoreCalibration() {
  std::memcpy(gCalibrationSet.matrix, gIt8.copy.matrix, sizeof gIt8.copy.matrix);
  std::memcpy(gCalibrationSet.greyRow, gIt8.copy.greyRow, sizeof gIt8.copy.greyRow);
  std::memcpy(gCalibrationSet.patchValues, gIt8.copy.patchValues, sizeof gIt8.copy.patchValues);
  std::memcpy(&gCalibrationTables, gIt8.copy.tables.get(), sizeof gCalibrationTables);
}

bool CalibrationChanged() {
  return std::memcmp(gIt8.copy.matrix, gCalibrationSet.matrix, sizeof gIt8.copy.matrix) != 0 ||
         std::memcmp(gIt8.copy.greyRow, gCalibrationSet.greyRow, sizeof gIt8.copy.greyRow) != 0 ||
         std::memcmp(gIt8.copy.patchValues, gCalibrationSet.patchValues, sizeof gIt8.copy.patchValues) != 0 ||
         std::memcmp(gIt8.copy.tables.get(), &gCalibrationTables, sizeof gCalibrationTables) != 0;
}

// The calibration set's tables from its matrix, the 8-bit cube baked from
// them and the 16-bit cube reset; the cubes are made first when missing.
void RebuildCalibration() {
  if (!CalibrationCube8()) return;
  RebuildCalibrationTables();
}

// "Löschen": the identity grey row, no matrix, empty tables; the patch values stay.
void ResetToIdentity() {
  ResetGreyRowTable(0, kFullGreyRow);
  std::memset(gCalibrationSet.matrix, 0, sizeof gCalibrationSet.matrix);
  ResetCalibrationTables(&gCalibrationTables);
  RebuildCalibration();
}

void RestoreFrameBytes() {
  if (FrameRecord* frame = gCurrentFrame) {
    frame->autoLampBrightness = gIt8.lampAtOpening;
    frame->focusMode = gIt8.focusAtOpening;
  }
}

// The zoom state where the palette shows it: the frame page's zoom item is
// usable only on the whole preview.
void ShowZoomState() {
  if (HWND item = GetDlgItem(PaletteFramePage(), kFramePageZoomItem)) EnableWindow(item, !gPreviewZoomed);
}

// A new prescan of the whole scan area: the tool-strip switch off while it
// runs, no zoom file left to take the preview from.
void FreshPrescan(bool layout) {
  const uint8_t toolStripSwitch = GetDefault(gDefaults, kDefaultToolStripSwitch);
  SetDefault(gDefaults, kDefaultToolStripSwitch, uint8_t{0});
  DeletePreviewAuxFile();
  gPreviewZoomed = false;
  if (layout) LayoutPreviewArea(MainDialog());
  RunMainPrescan(MainDialog());
  RepaintMainPreview();
  ShowZoomState();
  SetDefault(gDefaults, kDefaultToolStripSwitch, toolStripSwitch);
  gIt8.prescanUpdated = true;
}

// Where the target lies: the current frame on the preview control as it shows it.
It8TargetView TargetView() {
  It8TargetView view = {};
  const FrameRecord* frame = gCurrentFrame;
  HWND control = GetDlgItem(MainDialog(), kPreviewControl);
  RECT client = {};
  if (!frame || !control || !GetClientRect(control, &client)) return view;
  view.preview = gPreviewDib;
  view.control = PixelRect{0, 0, client.right, client.bottom};
  const Rect16 r = FrameToPreviewRect(frame->originX, frame->originY, frame->width, frame->height, true, nullptr);
  view.frame = PixelRect{std::max<int32_t>(r.left, 0), std::max<int32_t>(r.top, 0),
                         std::min<int32_t>(r.right, client.right), std::min<int32_t>(r.bottom, client.bottom)};
  view.flipX = OrientationFlipX();
  view.flipY = OrientationFlipY();
  view.quarterTurn = OrientationSwapAxes();
  view.invert = frame->invert;
  return view;
}

void RefreshPreview(uint16_t others) {
  if (gPreviewDib) RefreshFramesPreview(others);
}

// Steps 3 to 7 of the run; the status string it ends with.
uint32_t CalibrateWithTarget(HWND dialog) {
  auto reference = std::make_unique<It8ReferenceData>();
  if (!ReadIt8ReferenceFile(reference.get())) return kNoReferenceString;
  StoreReferenceInCalibration(&gCalibrationTables, reference.get());
  UpdateWindow(MainDialog());
  UpdateWindow(dialog);
  ShowStatus(dialog, kGreyPassString);
  FreshPrescan(true);
  if (!MeasureIt8Target(0, reference.get(), TargetView())) return kGreyFailedString;

  gCalibrationTables.greyDone = 1;
  ShowStatus(dialog, kColourPassString);
  // The colour patches are measured with the grey balance in force.
  const int16_t mode = ModeWord();
  SetModeWord(kModeCalibrated);
  FreshPrescan(false);
  SetModeWord(mode);
  if (!MeasureIt8Target(1, reference.get(), TargetView())) return kColourFailedString;

  RebuildCalibration();
  SetModeWord(kModeCalibrated);
  gIt8.okEnabled = true;
  gCalibrationTables.colourDone = 1;
  return kSucceededString;
}

// The cube as XYZ relative to the white of the RGB basis: the profile writer
// takes the white as (1, 1, 1) and scales it to the profile's D50 white,
// while the basis gives the white its chromaticity (Y below 1).
void CalibrationCubeAsXyz(double* xyz) {
  const double gamma = GetDefault(gDefaults, kDefaultDisplayGamma);
  CubeRgbToXyz(xyz, CalibrationCubeTable(), kCubeNodes, gamma);
  const double rgbWhite[3] = {1.0, 1.0, 1.0};
  double white[3] = {};
  CubeRgbToXyz(white, rgbWhite, 1, gamma);
  for (size_t i = 0; i < kCubeXyzValues; ++i) {
    if (white[i % 3] > 0) xyz[i] /= white[i % 3];
  }
}

void ExportIccProfile(HWND dialog) {
  std::unique_ptr<double[]> xyz(new (std::nothrow) double[kCubeXyzValues]);
  if (!xyz) return;
  CalibrationCubeAsXyz(xyz.get());
  if (!ColorProfileWriter(xyz.get(), kCubeNodes, CurrentGamma())) return;
  ShowStatus(dialog, kExportedString);
  UpdateIt8DialogControls(dialog);
}

// OK, and the end of "Abbruch": a changed calibration is saved as a new
// profile (a refused save discards it) and the preview scanned again with it.
void EndIt8Dialog(HWND dialog, bool keep) {
  ShowStatus(dialog, kPrescanString);
  RestoreFrameBytes();
  if (CalibrationChanged() && !SaveCalibrationProfile()) {
    RestoreCalibration();
    RebuildCalibration();
  }
  if (CalibrationChanged()) {
    DeletePreviewAuxFile();
    gPreviewZoomed = false;
    LayoutPreviewArea(MainDialog());
    RunMainPrescan(MainDialog());
    RefreshFramesPreview(0);
    RepaintMainPreview();
    // A job's entries were checked against the calibration they were made with.
    RevalidateJobEntries();
  } else if (gIt8.zoomedAtOpening && gPreviewDib) {
    // A zoomed preview goes back to the whole scan area, as the frames are
    // mapped on it from now on: the stored preview when there is one, else a prescan.
    gPreviewZoomed = true;
    StartMainPrescan(MainDialog(), false);
    RefreshFramesPreview(2);
    RepaintMainPreview();
  } else {
    gPreviewZoomed = false;
  }
  ShowZoomState();
  EndDialog(dialog, keep ? 1 : 0);
}

void CancelIt8Dialog(HWND dialog) {
  SetModeWord(gIt8.modeAtOpening);
  RestoreCalibration();
  RebuildCalibration();
  if (gIt8.prescanUpdated) DeletePreviewAuxFile();
  EndIt8Dialog(dialog, false);
}

void DestroyIt8Dialog(HWND dialog) {
  RemoveDialogTooltips(kTemplate, dialog);
  KillTimer(dialog, kHintTimerId);
  if (gIt8.picture) DeleteObject(gIt8.picture);
  gIt8.picture = nullptr;
  gIt8.window = nullptr;
}

}  // namespace

void RunIt8CalibrationDialog() {
  if (gToolDialogBusy) return;
  FrameRecord* frame = gCurrentFrame;
  gIt8.lampAtOpening = frame ? frame->autoLampBrightness : 0;
  gIt8.focusAtOpening = frame ? frame->focusMode : 0;
  gIt8.zoomedAtOpening = gPreviewZoomed;
  gIt8.copy.tables.reset(new (std::nothrow) CalibrationTables);
  if (!gIt8.copy.tables) return;
  // Neither the lamp nor the focus may change what the target's patches measure.
  if (frame) frame->autoLampBrightness = frame->focusMode = 0;
  if (RunToolDialog(kTemplate, MainDialog(), It8DialogProc, 0) < 0) RestoreFrameBytes();
  gIt8.copy.tables.reset();
}

void InitIt8Dialog(HWND dialog) {
  gIt8.modeAtOpening = ModeWord();
  gIt8.window = dialog;
  // The copies are taken of the profile as loaded: the file keeps its values
  // in fixed point, so a calibration kept in memory since its run differs
  // from its own file, and OK would ask to save it again unchanged.
  LoadCalibrationProfile();
  RebuildCalibration();
  KeepCalibration();
  gIt8.okEnabled = true;
  gIt8.prescanUpdated = false;
  gIt8.picture = LoadBitmapResource(kPictureBitmap);
  HGDIOBJ shown = reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(dialog, kPicture, STM_SETIMAGE, IMAGE_BITMAP,
                                                                reinterpret_cast<LPARAM>(gIt8.picture)));
  if (shown && shown != gIt8.picture) DeleteObject(shown);
  char title[256] = {};
  LoadResourceString(gResModule, kTitleString, title, sizeof title);
  SetWindowTextA(dialog, title);
  ShowStatus(dialog, kFramingString);
  UpdateIt8DialogControls(dialog);
  AddDialogTooltips(kTemplate, dialog);
  SetTimer(dialog, kHintTimerId, kHintTimerMs, nullptr);
}

void UpdateIt8DialogControls(HWND dialog) {
  CheckDlgButton(dialog, kApplySwitch, ModeWord() == kModeCalibrated ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(dialog, kStart), gPreviewDib != nullptr);
  EnableWindow(GetDlgItem(dialog, IDOK), gIt8.okEnabled);
  EnableWindow(GetDlgItem(dialog, kExportIcc), gIcmEnabled && gCalibrationTables.colourDone);
}

void OnIt8DialogTimer(HWND dialog, UINT_PTR timer) {
  if (timer != kHintTimerId) return;
  KillTimer(dialog, kHintTimerId);
  UpdateHintLine(dialog, kTemplate, nullptr);
  SetTimer(dialog, kHintTimerId, kHintTimerMs, nullptr);
}

void RunIt8Calibration(HWND dialog) {
  const uint8_t fastPrescan = GetDefault(gDefaults, kDefaultFastPrescan);
  SetDefault(gDefaults, kDefaultFastPrescan, uint8_t{0});
  ResetToIdentity();
  gIt8.okEnabled = false;
  ShowStatus(dialog, kChooseReferenceString);
  ShowStatus(dialog, CalibrateWithTarget(dialog));
  RefreshPreview(2);
  SetDefault(gDefaults, kDefaultFastPrescan, fastPrescan);
}

void OnIt8DialogCommand(HWND dialog, int command) {
  switch (command) {
    case kStart:
      RunIt8Calibration(dialog);
      UpdateIt8DialogControls(dialog);
      RefreshPreview(0);
      break;
    case kApplySwitch:
      SetModeWord(IsDlgButtonChecked(dialog, kApplySwitch) == BST_CHECKED ? kModeCalibrated : kModeScannerProfile);
      RefreshPreview(0);
      break;
    case kReset:
      ResetToIdentity();
      gIt8.okEnabled = true;
      ShowStatus(dialog, kIdentityString);
      UpdateIt8DialogControls(dialog);
      break;
    case kExportIcc:
      ExportIccProfile(dialog);
      break;
    case IDCANCEL:
      CancelIt8Dialog(dialog);
      break;
    case IDOK:
      EndIt8Dialog(dialog, true);
      break;
    default:
      break;
  }
}

INT_PTR CALLBACK It8DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitIt8Dialog(dialog);
      return FALSE;
    case WM_TIMER:
      OnIt8DialogTimer(dialog, wParam);
      return wParam == kHintTimerId;
    case WM_NOTIFY:
      return OnTooltipNeedText(kTemplate, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      OnIt8DialogCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      DestroyIt8Dialog(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}
