// The negative tool window's shared parts: its controls, the open window's
// state and the preview rendered after a change of the frame's film, with
// the film combos that negative_film_combos_win32.cpp fills and answers.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/shell/pending_field_edit.h"

namespace negative_tool {

enum : int {
  kFilmGroup = 1266,
  kExposureTrackbar = 1267,
  kExposureEdit = 1268,
  kExpandButton = 1270,
  kProfileCombo = 1271,
  kHelpImage = 1272,
  kMakerCombo = 1274,
  kLineCombo = 1275,
  kMaskSetImage = 1330,
  kMaskByHandImage = 1331,
  kTabControl = 1315,
  kAutoButton = 1584,
  kCurvesPage = 1570,
};
constexpr int kCloseCommand = 40007;
constexpr UINT_PTR kUpkeepTimer = 5005;
constexpr UINT kUpkeepMs = 500;
constexpr UINT_PTR kHintTimer = 5011;
constexpr UINT kHintMs = 250;
constexpr uint32_t kTitleString = 51;
constexpr uint32_t kExpansionTabString = 2207;
constexpr uint32_t kCurvesTabString = 2208;
constexpr uint32_t kOtherString = 2251;
constexpr uint32_t kImportString = 411;
constexpr uint32_t kDeleteString = 414;
constexpr uint32_t kGuideString = 524;
constexpr int kCollapsedFace = 438, kExpandedFace = 439, kPickingFace = 417;
constexpr int kPageTop = 25;
constexpr int kBelowMargin = 8;
constexpr int kPositiveItem = 1;
constexpr int kPositiveNegativeCombo = 1032;

struct NegativeToolState {
  HWND window = nullptr;
  HWND pages[2] = {};
  HWND shown = nullptr;
  bool expanded = false;
  int32_t position = 0;
  int updating = 0;
  int32_t pendingProfile = 0;
  PendingEdit delayed;  // the exposure edit's rewrite after an out-of-range value
  HHOOK hook = nullptr;
  HBITMAP faces[3] = {};
  int32_t loadedProfile = -1;  // the id gNegativeToolProfile was loaded for
};
extern NegativeToolState gTool;

HINSTANCE Module();

struct Updating {
  Updating() { ++gTool.updating; }
  ~Updating() { --gTool.updating; }
};

void RenderAfterFrameChange(bool idChanged);

// ---- The film combos (negative_film_combos_win32.cpp) ----
int32_t FrameProfileId();
void FillFilmCombos(HWND dialog);
// The profile id taken: loaded, stored in the frame, the controls and the preview brought along.
void TakeProfile(HWND dialog, int32_t id);
void OnMakerChosen(HWND dialog);
void OnLineChosen(HWND dialog);
void OnProfileChosen(HWND dialog);

}  // namespace negative_tool
