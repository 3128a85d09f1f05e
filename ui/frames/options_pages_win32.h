// The options dialog's shared parts: the controls of its four pages, the
// open dialog's state, and what options_pages_win32.cpp does for the dialog:
// the pages' fields, check boxes and combos filled and refreshed from the
// state area, and the choices made on them stored.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frames/options_settings.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "ui/frames/options_dialog_win32.h"
#include "ui/shell/pending_field_edit.h"

namespace options_dialog {

// The controls of the pages.
enum GeneralControl {
  kColorModelCombo = 1120, kUnitCombo = 1141, kRadiusCombo = 1133, kSettingsCombo = 1157,
  kInterpolationCombo = 1159, kPrescanFactorCombo = 1160, kFolderButton = 1509, kFolderText = 1510,
  kGradationGammaEdit = 1127, kZirGammaEdit = 1128, kZirOutputBox = 1580, kQualityEdit = 1122,
  kReopenBox = 1158, kRealTimeBox = 1161,
};
enum AutoControl {
  kHighlightThresholdEdit = 1142, kHighlightThresholdArrows = 1129, kHighlightLevelsBox = 1277,
  kShadowThresholdEdit = 1153, kShadowThresholdArrows = 1152, kShadowLevelsBox = 1278,
  kHighlightTargetEdit = 1143, kHighlightTargetArrows = 1130, kShadowTargetEdit = 1144, kShadowTargetArrows = 1131,
  kCastEdit = 1148, kCastArrows = 1133, kShrinkEdit = 1149, kShrinkArrows = 1135, kAutoPipetteButton = 1134,
  kAutoContrastBox = 1138, kAutoWithFeederBox = 1137, kMidTargetEdit = 1145, kMidTargetArrows = 1132,
  kMidTargetBox = 1279,
};
enum CmsControl {
  kInputModeCombo = 1139, kMonitorModeCombo = 1141, kOutputModeCombo = 1140, kIntentCombo = 1142,
  kScannerReflectiveCombo = 1264, kScannerTransparencyCombo = 1270, kInternalCombo = 1266, kOutputProfileCombo = 1268,
  kEmbedBox = 1433, kEmbeddedText = 1438, kToEmbedText = 1436, kCalibrationCombo = 1156, kCmykCombo = 1151,
  kProfileGroup = 1271, kEmbedGroup = 1437, kGamutColour = 1542,
};
enum SpecialControl {
  kDitherCombo = 1123, kDropoutCombo = 1124, kApertureCombo = 1138, kLampButton = 1135,
  kMonochromePrescanBox = 1136, kFastPrescanBox = 1126, kFastScanBox = 1125, kSuperFineBox = 1132,
  kFireWireBox = 1130, kGammaSlopeBox = 1127, kSingleFocusBox = 1128, kFeederFrameBox = 1129,
};
constexpr int kAlwaysHiddenSpecial[] = {1232, 1237, 1154, 1155, 1131, 1157};

struct OptionsDialog {
  bool open = false;
  bool changed = false;
  uint16_t savedPanelPendingId = kNoPendingEdit;
  HWND window = nullptr;
  HWND pages[kOptionTabCount] = {};
  HHOOK hook = nullptr;
  int suppress = 0;
  // The dialog's own pending field edit, apart from the panel's.
  uint16_t pendingId = kNoPendingEdit;
  int32_t pendingDeadline = kNoPendingDeadline;
  int pendingTab = -1;
  OptionsDialogCaller caller;
  // OK found a change that the preview shows only after a new prescan.
  bool prescanChanged = false;
  // The profile paths behind the items of the four profile combos (item data = index + 1).
  std::vector<std::string> profilePaths[4];
};
extern OptionsDialog gOptions;

inline FrameStateArea& Area() { return gDataSourceState.frameStateArea; }
inline bool Transparency() { return gLightSourceFlag != 0; }
inline const DeviceCapabilityRecord& Device() { return gDeviceLayer.description; }
inline HWND Page(int tab) { return gOptions.pages[tab]; }

// ---- Value fields ----

// Whether the control of the tab's page is one of its value fields, the
// field's stored value, and a typed value stored clamped to the field's range.
bool IsValueEdit(int tab, int id);
double StoredEditValue(int tab, int id);
void StoreEditValue(int tab, int id, double typed);

// The working copies the tools read follow the state area.
void TakeWorkingCopies();

// ---- The pages ----

// The controls the device does not offer hidden, those a job entry keeps disabled.
void HideUnavailableControls();
void FillGeneralCombos(HWND page);
void FillCmsCombos(HWND page);
void FillSpecialCombos(HWND page);
// The page's fields from the state area; the pending edit's field only when forced.
void RefreshPage(int tab, bool forcePending);
void RefreshPages(bool forcePending = false);

// ---- Choices ----

// A combo's choice on the page stored in the state area.
void OnGeneralChoice(HWND page, int id);
void OnCmsChoice(HWND page, int id);
void OnSpecialChoice(HWND page, int id);
// A check box clicked on the tab's page.
void OnCheck(int tab, HWND page, int id);

}  // namespace options_dialog
