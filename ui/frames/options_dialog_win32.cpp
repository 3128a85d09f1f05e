#include "ui/frames/options_dialog_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "color/cmyk_tables.h"
#include "color/color_management.h"
#include "color/color_profile_set.h"
#include "color/output_colour_space.h"
#include "color/profile_files.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "foundation/working_folder.h"
#include "frames/frame_panel.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "frames/options_settings.h"
#include "frames/param_snapshot.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/small_option_dialogs_win32.h"
#include "output/job_manager.h"
#include "records/session_block.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/light_source_option.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "tone/auto_adjust.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/monitor_matching.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_placement.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/win32/settings_combo_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

constexpr int kDialogTemplate = 345;
constexpr int kTabControl = 1265;
constexpr int kResetButton = 3, kApplyButton = 4;
constexpr int kUndoCommand = 40001;
constexpr int kPrescanCommand = 10100;
constexpr uint32_t kCaptionString = 303;
constexpr int kPageTemplates[kOptionTabCount] = {341, 342, 343, 344};
constexpr uint32_t kTabLabelStrings[kOptionTabCount] = {2203, 2204, 2205, 2206};
constexpr UINT_PTR kButtonTimer = 5011, kPageTimer = 5004;
constexpr UINT kButtonTimerMs = 250, kPageTimerMs = 1000;
constexpr int kPositionSlot = 3;
// A label's id is its control's + 3000 (resources/options.rc).
constexpr int kLabelOffset = 3000;
constexpr int kPageMargin = 10;
constexpr int kTabRowMargin = 35, kPageTopInTab = 25;
constexpr uint32_t kMissingHeaderString = 828, kMissingFooterString = 829;
constexpr uint32_t kPrescanQuestionString = 842, kNoticeCaptionString = 550;
constexpr uint32_t kNoProfileString = 833, kNoneItemString = 812;
constexpr uint32_t kFolderPromptString = 1021, kAutoBeforeScanString = 1612;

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
OptionsDialog gOptions;

FrameStateArea& Area() { return gDataSourceState.frameStateArea; }
bool Transparency() { return gLightSourceFlag != 0; }
const DeviceCapabilityRecord& Device() { return gDeviceLayer.description; }
bool LivePreview() { return GetDefault(gDefaults, kDefaultLivePreview) != 0; }
HWND Page(int tab) { return gOptions.pages[tab]; }

HINSTANCE ResourceModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  return module ? module : GetModuleHandleA(nullptr);
}

// ---- Value fields ----

struct EditRow {
  int tab;
  int id;
  int decimals;
  double (*get)();
  void (*set)(double typed);  // stores the value clamped to the field's range
};

template <typename T>
double Field(DefaultsField<T> field) {
  return static_cast<double>(GetDefault(gDefaults, field));
}
template <typename T>
void SetField(DefaultsField<T> field, OptionRange range, double value) {
  SetDefault(gDefaults, field, static_cast<T>(ClampToRange(value, range)));
}

const EditRow kEdits[] = {
    {kOptionTabGeneral, kGradationGammaEdit, 2, [] { return GradationGamma(Area(), Transparency()); },
     [](double v) { SetGradationGamma(Area(), Transparency(), v); }},
    {kOptionTabGeneral, kZirGammaEdit, 2, [] { return Field(kDefaultZirGamma); },
     [](double v) { SetField(kDefaultZirGamma, kGammaRange, v); }},
    {kOptionTabGeneral, kQualityEdit, 1, [] { return Field(kDefaultQualityFactor); },
     [](double v) { SetDefaultQualityFactor(Area(), v); }},
    {kOptionTabAuto, kHighlightThresholdEdit, 0, [] { return Field(kDefaultAutoHighlightThreshold); },
     [](double v) { SetField(kDefaultAutoHighlightThreshold, kPercentRange, v); }},
    {kOptionTabAuto, kShadowThresholdEdit, 0, [] { return Field(kDefaultAutoShadowThreshold); },
     [](double v) { SetField(kDefaultAutoShadowThreshold, kPercentRange, v); }},
    {kOptionTabAuto, kHighlightTargetEdit, 0, [] { return Field(kDefaultHighlightTargetPercent); },
     [](double v) { SetField(kDefaultHighlightTargetPercent, kHighlightTargetRange, v); }},
    {kOptionTabAuto, kShadowTargetEdit, 0, [] { return static_cast<double>(ShadowTargetPercent(gDefaults)); },
     [](double v) { SetShadowTargetPercent(gDefaults, v); }},
    {kOptionTabAuto, kCastEdit, 0, [] { return Field(kDefaultCastRemoval); },
     [](double v) { SetField(kDefaultCastRemoval, kPercentRange, v); }},
    {kOptionTabAuto, kShrinkEdit, 0, [] { return Field(kDefaultFrameShrink); },
     [](double v) { SetField(kDefaultFrameShrink, kFrameShrinkRange, v); }},
    {kOptionTabAuto, kMidTargetEdit, 0, [] { return Field(kDefaultMidPipetteTarget); },
     [](double v) { SetField(kDefaultMidPipetteTarget, kPercentRange, v); }},
};

// The arrows beside the edits of the "Auto" page and the ranges they run over.
struct ArrowRow {
  int arrows;
  int edit;
  OptionRange range;
};
const ArrowRow kArrows[] = {
    {kHighlightThresholdArrows, kHighlightThresholdEdit, kPercentRange},
    {kShadowThresholdArrows, kShadowThresholdEdit, kPercentRange},
    {kHighlightTargetArrows, kHighlightTargetEdit, kHighlightTargetRange},
    {kShadowTargetArrows, kShadowTargetEdit, kShadowTargetRange},
    {kCastArrows, kCastEdit, kPercentRange},
    {kShrinkArrows, kShrinkEdit, kFrameShrinkRange},
    {kMidTargetArrows, kMidTargetEdit, kPercentRange},
};

const EditRow* FindEdit(int tab, int id) {
  for (const EditRow& row : kEdits)
    if (row.tab == tab && row.id == id) return &row;
  return nullptr;
}

// Check boxes that hold one byte of the defaults, some of them inverted.
struct CheckRow {
  int tab;
  int id;
  DefaultsField<uint8_t> field;
  bool inverted;
};
const CheckRow kChecks[] = {
    {kOptionTabGeneral, kZirOutputBox, kDefaultZirOutputReduction, false},
    {kOptionTabGeneral, kReopenBox, kDefaultReopenAfterScan, false},
    {kOptionTabGeneral, kRealTimeBox, kDefaultRealTimeCorrectionOff, true},
    {kOptionTabAuto, kHighlightLevelsBox, kDefaultAutoHighlightLevels, false},
    {kOptionTabAuto, kShadowLevelsBox, kDefaultAutoShadowLevels, false},
    {kOptionTabAuto, kMidTargetBox, kDefaultMidPipetteTargetOn, false},
    {kOptionTabAuto, kAutoWithFeederBox, kDefaultAutoWithFeeder, false},
    {kOptionTabCms, kEmbedBox, kDefaultEmbedIccProfile, false},
    {kOptionTabSpecial, kMonochromePrescanBox, kDefaultMonochromePrescan, false},
    {kOptionTabSpecial, kFastPrescanBox, kDefaultFastPrescan, false},
    {kOptionTabSpecial, kSuperFineBox, kDefaultSuperFineScan, false},
    {kOptionTabSpecial, kFireWireBox, kDefaultFireWireBoost, false},
    {kOptionTabSpecial, kGammaSlopeBox, kDefaultLimitGammaSlope, false},
    {kOptionTabSpecial, kSingleFocusBox, kDefaultSingleFocusInBatch, false},
    {kOptionTabSpecial, kFeederFrameBox, kDefaultMaxFrameWithFeeder, false},
};

void SetCheck(HWND page, int id, bool on) {
  if ((IsDlgButtonChecked(page, id) == BST_CHECKED) != on) CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// ---- Combos: every item carries its value, greyed when it cannot be chosen ----

void AddItem(HWND page, int combo, const std::string& text, int32_t value, bool available = true) {
  ComboAddText(page, combo, text.c_str());
  ComboSetItemData(page, combo, ComboCount(page, combo) - 1, value | (available ? 0 : kComboItemGreyed));
}
void AddItem(HWND page, int combo, uint32_t stringId, int32_t value, bool available = true) {
  AddItem(page, combo, ModuleString(stringId), value, available);
}

int32_t ItemValue(HWND page, int combo, int index) { return ComboItemData(page, combo, index - 1) & 0xFFFF; }
bool ItemAvailable(HWND page, int combo, int index) {
  return (ComboItemData(page, combo, index - 1) & kComboItemGreyed) == 0;
}

void SelectValue(HWND page, int combo, int32_t value) {
  const int count = ComboCount(page, combo);
  for (int index = 1; index <= count; ++index)
    if (ItemValue(page, combo, index) == value) {
      if (ComboSelection(page, combo) != index) ComboSelect(page, combo, index);
      return;
    }
  ComboSelect(page, combo, 1);
}

// The chosen item's value; -1 when an unavailable item was chosen (the
// caller's current value is selected again then).
int32_t ChosenValue(HWND page, int combo, int32_t current) {
  const int index = ComboSelection(page, combo);
  if (index <= 0 || !ItemAvailable(page, combo, index)) {
    SelectValue(page, combo, current);
    return -1;
  }
  return ItemValue(page, combo, index);
}

// The working copies the tools read follow the state area: the tone tools'
// colour model and the automatic adjustment's output limits. (Its thresholds
// it reads from the defaults themselves.)
void TakeWorkingCopies() {
  gRgbDisplay = GetDefault(gDefaults, kDefaultColorModelRgb) != 0 ? 1 : 0;
  LoadAutoAdjustLimits(gDefaults);
}

bool IcmAvailable() { return gIcmEnabled != 0; }
bool BuppSession() { return gSession && gSession->hostSignature == kHostSignatureBupp; }
bool HostColourCallback() { return gSession && gSession->colourServices.value; }

// ---- Showing and hiding ----

void HideControl(HWND page, int id) {
  for (int each : {id, id + kLabelOffset}) {
    HWND control = GetDlgItem(page, each);
    if (!control) continue;
    ShowWindow(control, SW_HIDE);
    if (!IsOffscreen(control, page)) HideByOffscreen(control, page, false);
  }
}

void EnableControls(HWND page, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) EnableItem(page, id, enable);
}

void HideUnavailableControls() {
  const DeviceCapabilityRecord& device = Device();
  const bool editingJob = IsEditingJobEntry();
  HWND general = Page(kOptionTabGeneral);
  HideControl(general, kReopenBox);
  if (!device.zirOutput) HideControl(general, kZirOutputBox);
  if (device.maxPrescanFactor < 2) HideControl(general, kPrescanFactorCombo);

  HWND autoPage = Page(kOptionTabAuto);
  if (!editingJob && !device.documentFeeder) HideControl(autoPage, kAutoWithFeederBox);
  if (editingJob) SetDlgItemTextA(autoPage, kAutoWithFeederBox, ModuleString(kAutoBeforeScanString).c_str());

  HWND cms = Page(kOptionTabCms);
  HideControl(cms, kGamutColour);
  if (!DeviceOffersReflective()) HideControl(cms, kScannerReflectiveCombo);
  if (!DeviceHasTransparencyUnit()) HideControl(cms, kScannerTransparencyCombo);
  if (!device.calibration) HideControl(cms, kCalibrationCombo);
  if (!IcmAvailable()) {
    for (int id : {kProfileGroup, kEmbedGroup, kScannerReflectiveCombo, kScannerTransparencyCombo, kInternalCombo,
                   kOutputProfileCombo, kEmbedBox, kEmbeddedText, kToEmbedText})
      HideControl(cms, id);
  }

  HWND special = Page(kOptionTabSpecial);
  for (int id : kAlwaysHiddenSpecial) HideControl(special, id);
  if (device.ditherCount == 0) HideControl(special, kDitherCombo);
  if (device.apertureCount == 0) HideControl(special, kApertureCombo);
  if (!device.lampControl) HideControl(special, kLampButton);
  if (!device.speedOptions) {
    HideControl(special, kFastPrescanBox);
    HideControl(special, kFastScanBox);
  }
  if (!device.superFineScan) HideControl(special, kSuperFineBox);
  if (!device.fireWire) HideControl(special, kFireWireBox);
  if (!device.singleFocus) HideControl(special, kSingleFocusBox);
  if (!device.feederFrameSize) HideControl(special, kFeederFrameBox);

  if (editingJob) {
    EnableControls(general, {kColorModelCombo, kUnitCombo, kRadiusCombo, kSettingsCombo, kGradationGammaEdit,
                             kQualityEdit, kReopenBox}, false);
    EnableControls(autoPage, {kHighlightThresholdEdit, kHighlightThresholdArrows, kShadowThresholdEdit,
                              kShadowThresholdArrows, kShadowLevelsBox, kHighlightTargetEdit, kShadowTargetEdit,
                              kHighlightTargetArrows, kShadowTargetArrows, kAutoPipetteButton}, false);
    EnableControls(cms, {kMonitorModeCombo, kScannerReflectiveCombo, kScannerTransparencyCombo, kInternalCombo,
                         kOutputProfileCombo, kCalibrationCombo, kCmykCombo}, false);
    for (HWND child = GetWindow(special, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      EnableWindow(child, FALSE);
  }
  for (HWND page : gOptions.pages) FitDialogToChildren(page, false, false, kPageMargin);
}

// ---- Filling the combos ----

struct ProfileComboRow {
  int combo;
  DefaultsArea path;
  uint32_t deviceClass;
  uint32_t flags;
};
const ProfileComboRow kProfileCombos[4] = {
    {kScannerReflectiveCombo, kDefaultScannerProfileReflective, TagFromString("scnr"),
     kMatchDeviceClass | kMatchColorSpace},
    {kScannerTransparencyCombo, kDefaultScannerProfileTransparency, TagFromString("scnr"),
     kMatchDeviceClass | kMatchColorSpace},
    {kInternalCombo, kDefaultInternalProfile, TagFromString("mntr"), kMatchDeviceClass | kMatchColorSpace},
    {kOutputProfileCombo, kDefaultOutputProfile, TagFromString("prtr"), kMatchDeviceClass},
};

void FillProfileCombos(HWND page) {
  if (!IcmAvailable()) return;
  for (int i = 0; i < 4; ++i) {
    const ProfileComboRow& row = kProfileCombos[i];
    ComboClear(page, row.combo);
    gOptions.profilePaths[i].clear();
    AddItem(page, row.combo, kNoneItemString, 0);
    PathPairNode* list = EnumerateColorProfiles(row.deviceClass, TagFromString("RGB "), row.flags, nullptr);
    for (PathPairNode* node = list; node; node = node->next) {
      gOptions.profilePaths[i].emplace_back(node->path);
      AddItem(page, row.combo, node->first, static_cast<int32_t>(gOptions.profilePaths[i].size()));
    }
    FreePathPairList(&list);
    ComboFitWidth(page, row.combo);
  }
}

void FillGeneralCombos(HWND page) {
  AddItem(page, kColorModelCombo, 826, 1);
  AddItem(page, kColorModelCombo, 827, 0);
  const uint32_t units[] = {800, 801, 656, 657, 658};
  for (int i = 0; i < 5; ++i) AddItem(page, kUnitCombo, units[i], i);
  for (int i = 0; i < 3; ++i) AddItem(page, kRadiusCombo, 807 + i, i);
  FillSettingsCombo(page, kSettingsCombo, false);
  AddItem(page, kInterpolationCombo, 836, 0);
  AddItem(page, kInterpolationCombo, 837, 1);
  for (int factor = 1; factor <= Device().maxPrescanFactor; ++factor) {
    char text[16];
    std::snprintf(text, sizeof text, "%dx", factor);
    AddItem(page, kPrescanFactorCombo, text, factor);
  }
}

void FillCmsCombos(HWND page) {
  const bool icm = IcmAvailable();
  ComboClear(page, kInputModeCombo);
  AddItem(page, kInputModeCombo, 812, kInputCmsNone);
  AddItem(page, kInputModeCombo, 813, kInputCmsIcm, icm);
  if (Device().calibration) {
    const bool profile = DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)[0] != '\0';
    AddItem(page, kInputModeCombo, 825, kInputCmsCalibration, profile);
  }
  AddItem(page, kInputModeCombo, 835, kInputCmsEmbedded, icm);
  ComboClear(page, kMonitorModeCombo);
  AddItem(page, kMonitorModeCombo, 830, kMonitorCmsNone);
  AddItem(page, kMonitorModeCombo, 831, kMonitorCmsIcm, icm);
  AddItem(page, kMonitorModeCombo, 832, kMonitorCmsAuto, HostColourCallback());
  const bool cmyk = gOptions.caller.hostTakesCmykMemory;
  ComboClear(page, kOutputModeCombo);
  AddItem(page, kOutputModeCombo, 814, kOutputCmsRgb);
  AddItem(page, kOutputModeCombo, 815, kOutputCmsIcm, icm && cmyk && !BuppSession());
  AddItem(page, kOutputModeCombo, 817, kOutputCmsLab, cmyk && !BuppSession());
  AddItem(page, kOutputModeCombo, 818, kOutputCmsCmyk);
  for (int i = 0; i < 4; ++i) AddItem(page, kIntentCombo, 838 + i, i);
  FillProfileCombos(page);
  if (Device().calibration) {
    AddItem(page, kCalibrationCombo, kNoneItemString, 0);
    const char* name = reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
    if (name[0]) AddItem(page, kCalibrationCombo, name, 1);
  }
  FillProfileCombo(page, kCmykCombo);
}

void FillSpecialCombos(HWND page) {
  const DeviceCapabilityRecord& device = Device();
  AddItem(page, kDitherCombo, 806, 0);
  for (int i = 0; i < device.ditherCount && i < kDeviceDitherCapacity; ++i)
    AddItem(page, kDitherCombo, device.ditherNames[i], i + 1);
  const uint32_t dropouts[] = {802, 803, 804, 805};
  for (int i = 0; i < 4; ++i) AddItem(page, kDropoutCombo, dropouts[i], i);
  AddItem(page, kApertureCombo, 811, 1);
  for (int i = 0; i < device.apertureCount && i < kDeviceApertureCapacity; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(device.apertures[i]));
    AddItem(page, kApertureCombo, text, i + 2);
  }
}

// "Weiss" cannot be chosen with a monochrome prescan or when the device lacks it.
void UpdateDropoutAvailability(HWND page) {
  const bool white = Device().whiteDropout && !GetDefault(gDefaults, kDefaultMonochromePrescan);
  ComboSetItemData(page, kDropoutCombo, 0, white ? 0 : kComboItemGreyed);
}

// ---- Refreshing the pages from the state area ----

void ShowProfileCombo(HWND page, int i) {
  const ProfileComboRow& row = kProfileCombos[i];
  const char* path = reinterpret_cast<const char*>(DefaultsBytes(gDefaults, row.path));
  int32_t value = 0;
  for (size_t k = 0; k < gOptions.profilePaths[i].size(); ++k)
    if (gOptions.profilePaths[i][k] == path) value = static_cast<int32_t>(k + 1);
  SelectValue(page, row.combo, value);
}

void RefreshPage(int tab, bool forcePending) {
  HWND page = Page(tab);
  if (!page) return;
  ++gOptions.suppress;
  for (const EditRow& row : kEdits) {
    if (row.tab != tab || (row.id == gOptions.pendingId && !forcePending)) continue;
    const double value = row.get();
    if (row.decimals > 0) {
      SetItemRealIfChanged(page, row.id, static_cast<float>(value), row.decimals);
    } else {
      SetItemIntIfChanged(page, row.id, static_cast<int32_t>(value), true);
    }
  }
  for (const CheckRow& row : kChecks)
    if (row.tab == tab) SetCheck(page, row.id, (GetDefault(gDefaults, row.field) != 0) != row.inverted);
  switch (tab) {
    case kOptionTabGeneral: {
      SelectValue(page, kColorModelCombo, GetDefault(gDefaults, kDefaultColorModelRgb) ? 1 : 0);
      SelectValue(page, kUnitCombo, GetDefault(gDefaults, kDefaultSizeUnit));
      SelectValue(page, kRadiusCombo, GetDefault(gDefaults, kDefaultDensitometerRadius));
      SelectValue(page, kSettingsCombo, static_cast<int32_t>(GetDefault(gDefaults, kDefaultSettingsRecordId)));
      SelectValue(page, kInterpolationCombo, GetDefault(gDefaults, kDefaultInterpolation));
      SelectValue(page, kPrescanFactorCombo, static_cast<int32_t>(GetDefault(gDefaults, kDefaultPrescanFactor)));
      char folder[MAX_PATH + 2] = {};
      if (!GetWorkingFolder(folder, sizeof folder)) folder[0] = '\0';
      FitPathToItem(page, kFolderText, folder);
      SetItemTextIfChanged(page, kFolderText, folder);
      break;
    }
    case kOptionTabAuto:
      SetCheck(page, kAutoContrastBox, GetLightSourceOption() != 0);
      break;
    case kOptionTabCms: {
      const bool filmLocked = InputCmsLockedByFilm(gDefaults, Device().filmCorrection);
      SelectValue(page, kInputModeCombo, filmLocked ? int16_t{kInputCmsNone} : GetDefault(gDefaults, kDefaultInputCmsMode));
      EnableControls(page, {kInputModeCombo, kEmbeddedText}, !filmLocked);
      SelectValue(page, kMonitorModeCombo, gOptionsCopies.workingMonitorMode);
      SelectValue(page, kOutputModeCombo, GetDefault(gDefaults, kDefaultOutputCmsMode));
      SelectValue(page, kIntentCombo, static_cast<int32_t>(GetDefault(gDefaults, kDefaultRenderingIntent)));
      if (IcmAvailable())
        for (int i = 0; i < 4; ++i) ShowProfileCombo(page, i);
      const char* cmyk = reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCmykSourceName));
      if (!cmyk[0] || !ComboSelectText(page, kCmykCombo, cmyk)) ComboSelect(page, kCmykCombo, 1);
      if (Device().calibration)
        SelectValue(page, kCalibrationCombo, DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)[0] ? 1 : 0);
      std::string embedded;
      GetImageProfileDescription(&embedded);
      SetItemTextIfChanged(page, kEmbeddedText, embedded.empty() ? ModuleString(kNoProfileString).c_str()
                                                                 : embedded.c_str());
      char toEmbed[256];
      GetFrameProfileDescription(toEmbed);
      SetItemTextIfChanged(page, kToEmbedText, toEmbed);
      break;
    }
    case kOptionTabSpecial:
      UpdateDropoutAvailability(page);
      SelectValue(page, kDitherCombo, GetDefault(gDefaults, kDefaultLineArtDither));
      SelectValue(page, kDropoutCombo, GetDefault(gDefaults, kDefaultDropoutColor));
      SelectValue(page, kApertureCombo, static_cast<int32_t>(std::max<uint32_t>(1, GetDefault(gDefaults, kDefaultAperture))));
      SetCheck(page, kFastScanBox, GetDefault(gDefaults, kDefaultFastScan) != 0);
      break;
    default:
      break;
  }
  if (gOptions.suppress > 0) --gOptions.suppress;
}

void RefreshPages(bool forcePending = false) {
  for (int tab = 0; tab < kOptionTabCount; ++tab) RefreshPage(tab, forcePending);
}

// ---- Tabs ----

int ShownTab() { return TabCtrl_GetCurSel(GetDlgItem(gOptions.window, kTabControl)); }

void PlacePage(int tab) {
  RECT tabRect, pageRect;
  ItemWindowRect(gOptions.window, kTabControl, &tabRect);
  GetWindowRect(Page(tab), &pageRect);
  const int difference = (tabRect.right - tabRect.left) - (pageRect.right - pageRect.left);
  RECT units = {0, kPageTopInTab, 0, 0};
  MapDialogRect(gOptions.window, &units);
  POINT at = {tabRect.left + difference / 2, tabRect.top + units.top};
  ScreenToClient(gOptions.window, &at);
  SetWindowPos(Page(tab), HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE);
}

void OnTabChanging() {
  const int tab = ShownTab();
  if (tab >= 0 && tab < kOptionTabCount) ShowWindow(Page(tab), SW_HIDE);
}

void OnTabChanged() {
  const int tab = ShownTab();
  if (tab < 0 || tab >= kOptionTabCount) return;
  PlacePage(tab);
  ShowWindow(Page(tab), SW_SHOW);
}

// Selects the tab with the notifications a click sends, so that the pages are swapped.
void SelectOptionTab(int tab) {
  HWND tabs = GetDlgItem(gOptions.window, kTabControl);
  NMHDR header = {tabs, static_cast<UINT_PTR>(kTabControl), static_cast<UINT>(TCN_SELCHANGING)};
  SendMessageA(gOptions.window, WM_NOTIFY, kTabControl, reinterpret_cast<LPARAM>(&header));
  TabCtrl_SetCurSel(tabs, tab);
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  SendMessageA(gOptions.window, WM_NOTIFY, kTabControl, reinterpret_cast<LPARAM>(&header));
}

// The tab control and the dialog around the largest page.
void FitAroundPages() {
  int width = 0, height = 0;
  for (HWND page : gOptions.pages) {
    RECT r;
    GetWindowRect(page, &r);
    width = std::max<int>(width, r.right - r.left);
    height = std::max<int>(height, r.bottom - r.top);
  }
  RECT margin = {0, kTabRowMargin, 10, 0};
  MapDialogRect(gOptions.window, &margin);
  HWND tabs = GetDlgItem(gOptions.window, kTabControl);
  RECT tabRect;
  GetWindowRect(tabs, &tabRect);
  POINT origin = {tabRect.left, tabRect.top};
  ScreenToClient(gOptions.window, &origin);
  const int tabWidth = width + margin.right, tabHeight = height + margin.top;
  SetWindowPos(tabs, nullptr, 0, 0, tabWidth, tabHeight, SWP_NOMOVE | SWP_NOZORDER);
  // The buttons below the tab control, the dialog around both.
  int buttonTop = origin.y + tabHeight + margin.right / 2;
  int buttonBottom = buttonTop;
  for (int id : {IDOK, IDCANCEL, kResetButton, kApplyButton}) {
    HWND button = GetDlgItem(gOptions.window, id);
    RECT r;
    GetWindowRect(button, &r);
    POINT p = {r.left, r.top};
    ScreenToClient(gOptions.window, &p);
    SetWindowPos(button, nullptr, p.x, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    buttonBottom = buttonTop + (r.bottom - r.top);
  }
  RECT window, client;
  GetWindowRect(gOptions.window, &window);
  GetClientRect(gOptions.window, &client);
  const int frameWidth = (window.right - window.left) - client.right;
  const int frameHeight = (window.bottom - window.top) - client.bottom;
  SetWindowPos(gOptions.window, nullptr, 0, 0, origin.x * 2 + tabWidth + frameWidth,
               buttonBottom + origin.y + frameHeight, SWP_NOMOVE | SWP_NOZORDER);
}

// ---- Pending field edits ----

void StartPendingEdit(int tab, int id) {
  gOptions.pendingId = static_cast<uint16_t>(id);
  gOptions.pendingDeadline = static_cast<int32_t>(TickCountMs() + kPendingEditDelayMs);
  gOptions.pendingTab = tab;
}

void ClearPendingEdit() {
  gOptions.pendingId = kNoPendingEdit;
  gOptions.pendingDeadline = kNoPendingDeadline;
  gOptions.pendingTab = -1;
}

// The field shows its stored value again, on its tab, its whole text selected.
void ApplyPendingEdit() {
  if (gOptions.pendingId == kNoPendingEdit) return;
  const int tab = gOptions.pendingTab, id = gOptions.pendingId;
  if (tab >= 0 && tab < kOptionTabCount && ShownTab() != tab) SelectOptionTab(tab);
  RefreshPages(true);
  if (tab >= 0 && tab < kOptionTabCount) FocusAndSelect(Page(tab), id, 0, -1);
  ClearPendingEdit();
}

bool PendingEditDue() {
  return gOptions.pendingId != kNoPendingEdit &&
         static_cast<int32_t>(TickCountMs() - static_cast<uint32_t>(gOptions.pendingDeadline)) >= 0;
}

void OnEditChanged(int tab, int id) {
  const EditRow* row = FindEdit(tab, id);
  if (!row || gOptions.suppress > 0) return;
  HWND page = Page(tab);
  char text[256] = {};
  GetItemText(page, id, text);
  bool invalid = false;
  const double typed = ReadNumberFromEdit(page, id, row->get(), &invalid);
  row->set(typed);
  TakeWorkingCopies();
  const double stored = row->get();
  if (invalid || text[0] == '\0' || std::fabs(stored - typed) > 1e-9) {
    StartPendingEdit(tab, id);
  } else if (gOptions.pendingId == id) {
    ClearPendingEdit();
  }
}

// ---- Choices ----

void SetProfilePath(DefaultsArea area, const std::string& path) {
  char* bytes = reinterpret_cast<char*>(DefaultsBytes(gDefaults, area));
  std::memset(bytes, 0, area.size);
  std::strncpy(bytes, path.c_str(), area.size - 1);
}

// The warning about the internal profile, unless it was suppressed.
void WarnAboutInternalProfile() {
  if (!GetDefault(gDefaults, kDefaultCmsWarningSuppressed)) ShowInternalProfileWarning(gOptions.window);
}

void OnCmsChoice(HWND page, int id) {
  switch (id) {
    case kInputModeCombo: {
      const int32_t value = ChosenValue(page, id, GetDefault(gDefaults, kDefaultInputCmsMode));
      if (value > 0) SetDefault(gDefaults, kDefaultInputCmsMode, static_cast<int16_t>(value));
      break;
    }
    case kMonitorModeCombo: {
      const int32_t value = ChosenValue(page, id, gOptionsCopies.workingMonitorMode);
      if (value < 0) break;
      gOptionsCopies.workingMonitorMode = static_cast<uint8_t>(value);
      if (value == kMonitorCmsAuto) WarnAboutInternalProfile();
      break;
    }
    case kOutputModeCombo: {
      const int32_t value = ChosenValue(page, id, GetDefault(gDefaults, kDefaultOutputCmsMode));
      if (value < 0) break;
      SetDefault(gDefaults, kDefaultOutputCmsMode, static_cast<int16_t>(value));
      if (value == kOutputCmsLab) SetupMonitorMatching(gDefaults);
      SetDefault(gDefaults, kDefaultThreeChannelOutput, static_cast<uint8_t>(IsOutputRgb() ? 1 : 0));
      ShowDataSize();
      break;
    }
    case kIntentCombo:
      SetDefault(gDefaults, kDefaultRenderingIntent, static_cast<uint32_t>(std::max(0, ComboSelection(page, id) - 1)));
      break;
    case kCalibrationCombo:
      if (ComboSelection(page, id) <= 1) {
        SetProfilePath(kDefaultCalibrationProfileName, "");
      } else if (!LoadCalibrationProfile()) {
        SetProfilePath(kDefaultCalibrationProfileName, "");
        ComboSelect(page, id, 1);
      }
      break;
    case kCmykCombo: {
      const int index = ComboSelection(page, id);
      char text[256] = {};
      if (index > 1) ComboItemText(page, id, index, text);
      SetProfilePath(kDefaultCmykSourceName, text);
      if (index > 1 && !LoadCmykConversionTables()) {
        SetProfilePath(kDefaultCmykSourceName, "");
        ComboSelect(page, id, 1);
      }
      break;
    }
    default:
      for (int i = 0; i < 4; ++i) {
        if (kProfileCombos[i].combo != id) continue;
        const int32_t value = ItemValue(page, id, ComboSelection(page, id));
        const std::vector<std::string>& paths = gOptions.profilePaths[i];
        SetProfilePath(kProfileCombos[i].path, value > 0 && value <= static_cast<int32_t>(paths.size())
                                                   ? paths[value - 1] : std::string());
        if (id == kInternalCombo) {
          SetupMonitorMatching(gDefaults);
          if (gOptionsCopies.workingMonitorMode == kMonitorCmsAuto) WarnAboutInternalProfile();
        }
      }
      break;
  }
}

void OnGeneralChoice(HWND page, int id) {
  const int32_t value = ItemValue(page, id, ComboSelection(page, id));
  switch (id) {
    case kColorModelCombo:
      SetDefault(gDefaults, kDefaultColorModelRgb, static_cast<uint8_t>(value));
      TakeWorkingCopies();
      break;
    case kUnitCombo:
      SetDefault(gDefaults, kDefaultSizeUnit, static_cast<uint8_t>(value));
      break;
    case kRadiusCombo:
      SetDefault(gDefaults, kDefaultDensitometerRadius, static_cast<int16_t>(value));
      break;
    case kSettingsCombo:
      SetDefault(gDefaults, kDefaultSettingsRecordId, static_cast<uint32_t>(ComboItemData(page, id, ComboSelection(page, id) - 1)));
      break;
    case kInterpolationCombo:
      SetDefault(gDefaults, kDefaultInterpolation, static_cast<uint8_t>(value));
      break;
    case kPrescanFactorCombo:
      SetDefault(gDefaults, kDefaultPrescanFactor,
                 static_cast<uint32_t>(std::min<int32_t>(std::max<int32_t>(value, 1), Device().maxPrescanFactor)));
      break;
    default:
      break;
  }
}

void OnSpecialChoice(HWND page, int id) {
  switch (id) {
    case kDitherCombo: {
      const auto value = static_cast<uint8_t>(ItemValue(page, id, ComboSelection(page, id)));
      SetDefault(gDefaults, kDefaultLineArtDither, value);
      Area().defaultFrame.lineArtDither = value;
      break;
    }
    case kDropoutCombo: {
      const int32_t value = ChosenValue(page, id, GetDefault(gDefaults, kDefaultDropoutColor));
      if (value >= 0) SetDefault(gDefaults, kDefaultDropoutColor, static_cast<uint8_t>(value));
      break;
    }
    case kApertureCombo:
      SetDefault(gDefaults, kDefaultAperture, static_cast<uint32_t>(std::max(1, ComboSelection(page, id))));
      break;
    default:
      break;
  }
}

void ChooseWorkingFolder(HWND page) {
  char start[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof start, start);
  char chosen[MAX_PATH] = {};
  if (!ChooseFolder(page, ModuleString(kFolderPromptString).c_str(), start, chosen, sizeof chosen) || !chosen[0])
    return;
  SetCurrentDirectoryA(chosen);
}

void OnCheck(int tab, HWND page, int id) {
  const bool on = IsDlgButtonChecked(page, id) == BST_CHECKED;
  for (const CheckRow& row : kChecks)
    if (row.tab == tab && row.id == id) SetDefault(gDefaults, row.field, static_cast<uint8_t>(on != row.inverted));
  if (tab == kOptionTabAuto && id == kAutoContrastBox) SetLightSourceOption(uint8_t{on});
  if (tab == kOptionTabSpecial && id == kFastScanBox) {
    SetDefault(gDefaults, kDefaultFastScan, uint8_t{on});
    Area().defaultFrame.fastScan = on;
    for (FrameListNode* node = FrameListHead(); node; node = node->next) node->frame.fastScan = on;
  }
  // The scratch frame describes the preview pass: its colour mode is the
  // prescan's pixel type, and its fast-scan byte takes "Prescan schneller".
  if (tab == kOptionTabSpecial && id == kMonochromePrescanBox) {
    Area().scratchFrame.colorMode = PrescanColorMode(on);
    RefreshPage(kOptionTabSpecial, false);
  }
  if (tab == kOptionTabSpecial && id == kFastPrescanBox) Area().scratchFrame.fastScan = on;
}

void PageCommand(int tab, HWND page, int id, int code) {
  if (code == EN_SETFOCUS && FindEdit(tab, id)) {
    SaveFrameStateSnapshot();
    return;
  }
  if (code == EN_CHANGE) {
    OnEditChanged(tab, id);
    return;
  }
  if (code == CBN_SELCHANGE) {
    if (tab == kOptionTabGeneral) OnGeneralChoice(page, id);
    if (tab == kOptionTabCms) OnCmsChoice(page, id);
    if (tab == kOptionTabSpecial) OnSpecialChoice(page, id);
    return;
  }
  if (code != BN_CLICKED) return;
  if (tab == kOptionTabGeneral && id == kFolderButton) {
    ChooseWorkingFolder(page);
    RefreshPage(tab, false);
  } else if (tab == kOptionTabAuto && id == kAutoPipetteButton) {
    RunAutoPipetteFactorDialog(gOptions.window);
    if (LivePreview()) RenderPreview(true);
  } else if (tab == kOptionTabSpecial && id == kLampButton) {
    RunLampControlDialog(gOptions.window);
  } else {
    OnCheck(tab, page, id);
  }
}

int TabOfPage(HWND page) {
  for (int tab = 0; tab < kOptionTabCount; ++tab)
    if (gOptions.pages[tab] == page) return tab;
  return -1;
}

INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  const int tab = message == WM_INITDIALOG ? static_cast<int>(lParam) : TabOfPage(page);
  switch (message) {
    case WM_INITDIALOG:
      gOptions.pages[tab] = page;
      if (tab == kOptionTabGeneral) FillGeneralCombos(page);
      if (tab == kOptionTabCms) FillCmsCombos(page);
      if (tab == kOptionTabSpecial) FillSpecialCombos(page);
      if (tab == kOptionTabAuto)
        for (const ArrowRow& row : kArrows) {
          SendDlgItemMessageA(page, row.arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(page, row.edit)), 0);
          SendDlgItemMessageA(page, row.arrows, UDM_SETRANGE32, static_cast<WPARAM>(row.range.low),
                              static_cast<LPARAM>(row.range.high));
        }
      AddDialogTooltips(kPageTemplates[tab], page);
      SetTimer(page, kPageTimer, kPageTimerMs, nullptr);
      return FALSE;
    case WM_COMMAND:
      if (tab >= 0) PageCommand(tab, page, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (tab >= 0 && OnTooltipNeedText(kPageTemplates[tab], page, header)) return TRUE;
      if (tab == kOptionTabAuto && header->code == UDN_DELTAPOS) {
        // The arrows write through their edit, like typing.
        for (const ArrowRow& row : kArrows)
          if (static_cast<int>(header->idFrom) == row.arrows) SaveFrameStateSnapshot();
      }
      return FALSE;
    }
    case WM_TIMER:
      if (wParam == kPageTimer && PendingEditDue()) ApplyPendingEdit();
      return TRUE;
    case WM_MEASUREITEM:
      MeasureOwnerDrawComboItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawOwnerDrawComboItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DESTROY:
      KillTimer(page, kPageTimer);
      if (tab >= 0) RemoveDialogTooltips(kPageTemplates[tab], page);
      return FALSE;
    default:
      return FALSE;
  }
}

// ---- The dialog ----

void UpdateButtons() {
  EnableItem(gOptions.window, kApplyButton, OptionsDifferFrom(Area(), gOptionsCopies.applied));
  EnableItem(gOptions.window, kResetButton, OptionsDifferFrom(Area(), gOptionsCopies.entry));
}

void RedrawAfterChange() {
  RenderPreview(true);
  if (gOptions.caller.refreshMainWindow) gOptions.caller.refreshMainWindow();
}

bool ValidateOptions() {
  if (CheckColorManagementSettings(gOptions.window)) return true;
  SelectOptionTab(kOptionTabCms);
  return false;
}

void ApplyOptions() {
  StoreWorkingMonitorMode(Area());
  RebuildColorTransforms();
  ApplyDefaultSettingsChange();
  ReloadFramePanel();
  // The automatic contrast option may no longer match the frame's values.
  if (gPaletteFramePage) SyncImageTypeCombo(PaletteFramePage());
  RedrawAfterChange();
  RevalidateJobEntries();
  gOptionsCopies.applied = Area();
}

void RestoreEntryCopy() {
  Area() = gOptionsCopies.entry;
  LoadWorkingMonitorMode(Area());
  TakeWorkingCopies();
  RebuildColorTransforms();
}

void DialogCommand(HWND dialog, int id) {
  switch (id) {
    case IDOK:
      if (!ValidateOptions()) return;
      gOptions.prescanChanged =
          PrescanSettingsChanged(gOptionsCopies.entry.defaults, gDefaults, Device().scannerProfiles, Transparency());
      StoreWorkingMonitorMode(Area());
      RebuildColorTransforms();
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL:
      RestoreEntryCopy();
      EndDialog(dialog, IDCANCEL);
      break;
    case kResetButton:
      SaveFrameStateSnapshot();
      RestoreEntryCopy();
      ApplyDefaultSettingsChange();
      RefreshPages();
      ReloadFramePanel();
      RedrawAfterChange();
      RevalidateJobEntries();
      gOptionsCopies.applied = Area();
      UpdateButtons();
      break;
    case kApplyButton:
      if (!ValidateOptions()) return;
      ApplyOptions();
      UpdateButtons();
      break;
    case kUndoCommand:
      SwapFrameStateSnapshot();
      LoadWorkingMonitorMode(Area());
      TakeWorkingCopies();
      RefreshPages();
      if (LivePreview()) RenderPreview(true);
      break;
    default:
      break;
  }
}

void InitOptionsDialog(HWND dialog) {
  gOptions.window = dialog;
  TakeOptionsCopies(Area());
  RestoreDialogPosition(dialog, kPositionSlot);
  SetWindowTextA(dialog, ModuleString(kCaptionString).c_str());
  HWND tabs = GetDlgItem(dialog, kTabControl);
  for (int tab = 0; tab < kOptionTabCount; ++tab) {
    CreateDialogParamA(ResourceModule(), MAKEINTRESOURCEA(kPageTemplates[tab]), dialog, OptionsPageProc, tab);
    std::string label = ModuleString(kTabLabelStrings[tab]);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = &label[0];
    TabCtrl_InsertItem(tabs, tab, &item);
  }
  HideUnavailableControls();
  FitAroundPages();
  RestoreDialogPosition(dialog, kPositionSlot);
  TabCtrl_SetCurSel(tabs, -1);
  SelectOptionTab(LoadActiveOptionTab());
  AddDialogTooltips(kDialogTemplate, dialog);
  ClearPendingEdit();
  SetTimer(dialog, kButtonTimer, kButtonTimerMs, nullptr);
  SaveFrameStateSnapshot();
  RefreshPages();
  UpdateButtons();
}

void DestroyOptionsDialog(HWND dialog) {
  ApplyDefaultSettingsChange();
  RenderPreview(true);
  RevalidateJobEntries();
  ApplyPendingEdit();
  SaveActiveOptionTab(ShownTab() >= 0 ? ShownTab() : 0);
  for (HWND& page : gOptions.pages) {
    if (page) DestroyWindow(page);
    page = nullptr;
  }
  RemoveDialogTooltips(kDialogTemplate, dialog);
  KillTimer(dialog, kButtonTimer);
  gOptions.window = nullptr;
}

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitOptionsDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      DialogCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == static_cast<UINT_PTR>(kTabControl)) {
        if (header->code == static_cast<UINT>(TCN_SELCHANGING)) OnTabChanging();
        if (header->code == static_cast<UINT>(TCN_SELCHANGE)) OnTabChanged();
        return FALSE;
      }
      if (OnTooltipNeedText(kDialogTemplate, dialog, header)) return TRUE;
      return FALSE;
    }
    case WM_TIMER:
      if (wParam == kButtonTimer) {
        UpdateButtons();
        const int tab = ShownTab();
        if (tab >= 0 && tab < kOptionTabCount) UpdateHintLine(dialog, kPageTemplates[tab], Page(tab));
      }
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kPositionSlot);
      return FALSE;
    case WM_DESTROY:
      DestroyOptionsDialog(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

// The main accelerators (Ctrl+Z among them) work inside the dialog and its pages.
LRESULT CALLBACK OptionsDialogHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && message && gOptions.window && gMainAccelerators[0] &&
      TranslateAcceleratorA(gOptions.window, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  return CallNextHookEx(gOptions.hook, code, wParam, lParam);
}

}  // namespace

void RunOptionsDialog(HWND owner, const OptionsDialogCaller& caller) {
  if (gOptions.open) return;
  gOptions.open = true;
  gOptions.caller = caller;
  gOptions.savedPanelPendingId = gPendingEditId;
  gPendingEditId = kNoPendingEdit;
  PrepareToolDensitometer();
  gOptions.changed = false;
  gOptions.prescanChanged = false;
  gOptions.hook = SetWindowsHookExA(WH_MSGFILTER, OptionsDialogHook, nullptr, GetCurrentThreadId());
  EnableToolWindows(false);
  DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(kDialogTemplate), owner, OptionsDialogProc, 0);
  EnableToolWindows(true);
  if (gOptions.hook) UnhookWindowsHookEx(gOptions.hook);
  gOptions.hook = nullptr;
  // Asked once the dialog is gone: a command posted while its modal loop
  // ends would be taken from the queue by that loop and dropped.
  if (gOptions.prescanChanged) gOptions.changed = AskPrescanNow(owner, gOptions.caller.releaseZoomButton);
  if (gOptions.changed) {
    UpdateToolWindows();
    if (gMainDialog) InvalidateRect(static_cast<HWND>(gMainDialog), nullptr, FALSE);
  }
  gPendingEditId = gOptions.savedPanelPendingId;
  gOptions.open = false;
}

bool CheckColorManagementSettings(HWND owner) {
  const uint8_t monitor = gOptionsCopies.workingMonitorMode;
  const std::vector<std::string> missing = MissingColorSettings(gDefaults, monitor, Transparency());
  if (missing.empty()) return true;
  // The chosen modes as their combos show them.
  std::vector<ChosenColorMode> chosen;
  HWND cms = Page(kOptionTabCms);
  const struct {
    int combo;
    const char* label;
    bool chosen;
  } modes[] = {
      {kInputModeCombo, kInputCmsLabel, GetDefault(gDefaults, kDefaultInputCmsMode) != kInputCmsNone},
      {kMonitorModeCombo, kMonitorCmsLabel, monitor != kMonitorCmsNone},
      {kOutputModeCombo, kOutputCmsLabel, GetDefault(gDefaults, kDefaultOutputCmsMode) != kOutputCmsRgb},
  };
  for (const auto& mode : modes) {
    if (!mode.chosen) continue;
    char item[256] = {};
    if (cms) ComboItemText(cms, mode.combo, ComboSelection(cms, mode.combo), item);
    chosen.push_back({mode.label, item});
  }
  const std::string text = BuildColorSettingsMessage(ModuleString(kMissingHeaderString), chosen,
                                                     ModuleString(kMissingFooterString), missing);
  ShowMessageBox(owner, ModuleString(kErrorCaptionString).c_str(), text.c_str(), MB_OK | MB_ICONSTOP,
                 kErrorCaptionString, kMissingHeaderString);
  return false;
}

bool AskPrescanNow(HWND owner, void (*releaseZoomButton)()) {
  const int answer = ShowMessageBox(owner, ModuleString(kNoticeCaptionString).c_str(),
                                    ModuleString(kPrescanQuestionString).c_str(), MB_YESNO | MB_ICONQUESTION,
                                    kNoticeCaptionString, kPrescanQuestionString);
  if (answer != IDYES) return false;
  // The new prescan shows the whole scan area.
  gPreviewZoomed = false;
  if (releaseZoomButton) releaseZoomButton();
  return PostDeviceCommand(kPrescanCommand, true);
}

void ApplyDefaultSettingsChange() {
  if (GetDefault(gDefaults, kDefaultSettingsRecordId) ==
      GetDefault(gOptionsCopies.applied.defaults, kDefaultSettingsRecordId))
    return;
  InitPreviewFrameRecord(&gScanFrame);
  if (FrameRecord* frame = gCurrentFrame) {
    const double x = frame->originX, y = frame->originY, width = frame->width, height = frame->height;
    InitPreviewFrameRecord(frame);
    frame->originX = x;
    frame->originY = y;
    frame->width = width;
    frame->height = height;
  }
  gToneChannelMask = gCurrentFrame && gCurrentFrame->colorMode == 2 ? 14 : 1;
  LoadToneWorkingCopy();
  UpdateFramePanelEnabling();
  RefreshFramePanel();
}
