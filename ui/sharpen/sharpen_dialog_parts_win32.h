// The sharpening dialog's shared parts: its controls, the open dialog's state and
// the controls shown from the record, with what sharpen_pictures_win32.cpp and
// sharpen_values_win32.cpp do for the dialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/dialogs/field_correction.h"
#include "foundation/orientation_maps.h"
#include "records/frame_record.h"
#include "session/win32/sharpen_preview_draw_win32.h"
#include "sharpen/sharpen_zoom.h"

namespace sharpen_dialog {

constexpr int kBeforeItem = kSharpenBeforeItem, kAfterItem = kSharpenAfterItem;

enum : uint32_t {
  kNegativeLimitText = 452,
  kNegativeSoftText = 462,
  kUpdateText = 461,
  kPrescanText = 25,
  kRulingFirstText = 70,
  kRulingLastText = 73,
  kMatrixFirstText = 458,
  kMatrixLastText = 460,
  kSaveText = 413,
  kDeleteText = 414,
  kPresetPromptText = 724,
  kPresetProposalText = 483,
  kWarningText = 500,
  kReplaceText = 501,
  kLpiText = 652,
  kLpcmText = 653,
  kScanningText = 16002,
};

struct SharpenDialogState {
  HWND dialog = nullptr;
  FrameRecord entryCopy{};
  FrameRecord cancelCopy{};
  FrameRecord defaults{};
  uint8_t savedMonochrome = 0;
  FieldCorrection correction;
  int refreshDepth = 0;
  bool expertRowsHidden = false;
  HBITMAP expertBitmaps[2] = {};
  HBITMAP zoomBitmaps[2] = {};
  bool pickMode = false;
  bool pressed = false;
  bool panning = false;
  PixelPoint panFrom{};
  int panItem = 0;
  SharpenZoom zoom{};
  HCURSOR afterClassCursor = nullptr;
  HHOOK mouseHook = nullptr;
};

extern SharpenDialogState gDialog;

FrameRecord& Frame();
uint8_t Kind();
bool ShowsMask(uint8_t kind);
bool Negative();
double RulingUnitFactor();
int32_t Clamp(int32_t value, int32_t lo, int32_t hi);
int32_t ClampRuling(int32_t ruling);
bool ShiftDown();

// The after picture with the current frame, sharpened for kinds 1 and 3 while
// the button is not held on it; the before picture with the entry copy.
void RenderPictures(bool after, bool before);
void ReloadPreviews();
void ShowZoom();
int32_t ShownLimit();
void SetSlider(int item, int32_t position);

// The ruling combo shows the first entry from the second on whose clamped
// value is the frame's ruling, else the first.
void SelectRulingEntry();
void Refresh();

// ---- Pictures under the pointer (sharpen_pictures_win32.cpp) ----
int PictureUnder(POINT client);
void OnButtonDown(POINT client);
void OnMouseMove(POINT client);
void OnButtonUp();

// ---- Presets and values (sharpen_values_win32.cpp) ----
void FillPresets();
bool ExpertValuesAreDefaults();
void SetExpertRowsHidden(bool hidden);
void OnPresetChosen();
void ApplyLayoutForKind();
void ShowKind();
void ToggleExpertRows();
void OnEditChanged(int item);
void OnCorrectionTimer();
void OnSlider(HWND slider, int code);

}  // namespace sharpen_dialog
