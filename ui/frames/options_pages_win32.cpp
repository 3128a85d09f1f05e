// The options dialog's four pages: their value fields, check boxes and
// combos, which controls the device and the job editor leave, and the pages
// filled and refreshed from the state area, and the choices made on them.
#include "ui/frames/options_pages_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "color/cmyk_tables.h"
#include "color/color_calibration.h"
#include "color/output_colour_space.h"
#include "color/profile_files.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/working_folder.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "output/job_manager.h"
#include "session/device_layer.h"
#include "session/light_source_option.h"
#include "state/module_state.h"
#include "tone/auto_adjust.h"
#include "tone/tone_engine_state.h"
#include "ui/frames/small_option_dialogs_win32.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/monitor_matching.h"
#include "ui/shell/win32/dialog_placement.h"
#include "ui/shell/win32/settings_combo_win32.h"

using namespace options_dialog;

namespace {

// A label's id is its control's + 3000 (resources/options.rc).
constexpr int kLabelOffset = 3000;
constexpr int kPageMargin = 10;
constexpr uint32_t kNoProfileString = 833, kNoneItemString = 812;
constexpr uint32_t kAutoBeforeScanString = 1612;

// ---- Value fields ----

struct EditRow {
  // The page an edit sits on. Together with the id it forms the key that FindEdit looks up and the
  // filter RefreshPage uses to pick a page's rows.
  int tab;
  int id;
  // Above 0 the value is shown as a real number with that many places; at 0 RefreshPage casts it
  // to an integer, which drops a fraction instead of rounding, so 49.9 would show as 49.
  int decimals;
  // Plain function pointers, so the lambdas in kEdits must stay without captures. They read the
  // state at the moment of the call, which keeps the table valid when the defaults or the
  // transparency setting change.
  double (*get)();
  void (*set)(double typed);  // stores the value clamped to the field's range
};

// Reads a default of whatever type as double, so that bytes, integers and floats fit the one
// getter signature of EditRow.
template <typename T>
double Field(DefaultsField<T> field) {
  return static_cast<double>(GetDefault(gDefaults, field));
}

// Clamps before the cast: converting a double that T cannot hold to an integer type is undefined
// in C++, so the range passed in must itself fit T. For an integer T the cast then drops the
// fraction.
template <typename T>
void SetField(DefaultsField<T> field, OptionRange range, double value) {
  SetDefault(gDefaults, field, static_cast<T>(ClampToRange(value, range)));
}

// Adding a row is enough for a field to be recognised, shown and stored. Three rows do not simply
// pair Field with SetField: the gradation gamma is looked up for the current transparency setting,
// the quality factor is stored through a function that also gets the frame state area, and the
// shadow target has its own getter and setter.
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

// Both page and id must match. Null for an unknown pair, which IsValueEdit reports as false,
// StoredEditValue as 0.0 and StoreEditValue ignores.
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
  // Set when the byte means the opposite of the tick. Comparing with != turns the value round in
  // both directions, so RefreshPage and OnCheck use the same expression.
  bool inverted;
};
// With kRealTimeBox, byte 0 gives (false != true), so the box is ticked; unticking it stores
// (false != true), which is 1. kAutoContrastBox and kFastScanBox have no row here: the first goes
// through the light source option and the second is also copied into the frames, so RefreshPage
// and OnCheck treat them by name.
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
  // Touches the box just when its state differs, so a refresh that changes nothing does not redraw
  // it.
  if ((IsDlgButtonChecked(page, id) == BST_CHECKED) != on) CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// ---- Combos: every item carries its value, greyed when it cannot be chosen ----

void AddItem(HWND page, int combo, const std::string& text, int32_t value, bool available = true) {
  // The value is attached to the last item, so the combo must not be sorted: with sorting, the new
  // text could land elsewhere and the value would go to a wrong item. Item data is addressed from
  // 0, while selections in this file count from 1.
  ComboAddText(page, combo, text.c_str());
  ComboSetItemData(page, combo, ComboCount(page, combo) - 1, value | (available ? 0 : kComboItemGreyed));
}

void AddItem(HWND page, int combo, uint32_t stringId, int32_t value, bool available = true) {
  AddItem(page, combo, ModuleString(stringId), value, available);
}

// Takes the one-based index and strips the greyed flag from the item data. Values must therefore
// lie between 0 and 65535; a value of -1 would come back as 65535.
int32_t ItemValue(HWND page, int combo, int index) { return ComboItemData(page, combo, index - 1) & 0xFFFF; }

bool ItemAvailable(HWND page, int combo, int index) {
  return (ComboItemData(page, combo, index - 1) & kComboItemGreyed) == 0;
}

// Selects by value and not by position, because lists differ with the device. When no item carries
// the value, the first item is selected, so the combo can show something other than what is
// stored; the stored value is left alone.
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
  // No selection counts like an unavailable item. Callers must test for -1 before they store the
  // result, or a refused choice would overwrite the setting.
  if (index <= 0 || !ItemAvailable(page, combo, index)) {
    SelectValue(page, combo, current);
    return -1;
  }
  return ItemValue(page, combo, index);
}

bool IcmAvailable() { return gIcmEnabled != 0; }

// False without a session, which is also the answer of HostColourCallback below; the two decide
// which monitor and output modes FillCmsCombos offers.
bool BuppSession() { return gSession && gSession->hostSignature == kHostSignatureBupp; }

bool HostColourCallback() { return gSession && gSession->colourServices.value; }

// ---- Showing and hiding ----

void HideControl(HWND page, int id) {
  // Hides the control and its label in one go: for a control with id 1200 the label would be 4200.
  // A control without a label is fine, as a missing window is skipped.
  for (int each : {id, id + kLabelOffset}) {
    HWND control = GetDlgItem(page, each);
    if (!control) continue;
    ShowWindow(control, SW_HIDE);
    // The check keeps a second call from moving a control that is already off the page.
    if (!IsOffscreen(control, page)) HideByOffscreen(control, page, false);
  }
}

void EnableControls(HWND page, std::initializer_list<int> ids, bool enable) {
  for (int id : ids) EnableItem(page, id, enable);
}

// A row's position in kProfileCombos is also its index in gOptions.profilePaths, so the two must
// keep the same order and the loops' count of 4 must match both.
struct ProfileComboRow {
  int combo;
  DefaultsArea path;
  uint32_t deviceClass;
  // The output row leaves out kMatchColorSpace, so the "RGB " passed to the enumeration narrows
  // the scanner and internal lists but not the printer profiles.
  uint32_t flags;
};
// ---- Filling the combos ----

const ProfileComboRow kProfileCombos[4] = {
    {kScannerReflectiveCombo, kDefaultScannerProfileReflective, TagFromString("scnr"),
     kMatchDeviceClass | kMatchColorSpace},
    {kScannerTransparencyCombo, kDefaultScannerProfileTransparency, TagFromString("scnr"),
     kMatchDeviceClass | kMatchColorSpace},
    {kInternalCombo, kDefaultInternalProfile, TagFromString("mntr"), kMatchDeviceClass | kMatchColorSpace},
    {kOutputProfileCombo, kDefaultOutputProfile, TagFromString("prtr"), kMatchDeviceClass},
};

void FillProfileCombos(HWND page) {
  // Without colour management these combos stay unfilled; RefreshPage skips them on the same
  // condition and HideUnavailableControls hides them.
  if (!IcmAvailable()) return;
  for (int i = 0; i < 4; ++i) {
    const ProfileComboRow& row = kProfileCombos[i];
    ComboClear(page, row.combo);
    // The list of paths is cleared along with the combo, since item values are positions in it. If
    // one kept old entries, a choice would pick the wrong file.
    gOptions.profilePaths[i].clear();
    AddItem(page, row.combo, kNoneItemString, 0);
    PathPairNode* list = EnumerateColorProfiles(row.deviceClass, TagFromString("RGB "), row.flags, nullptr);
    for (PathPairNode* node = list; node; node = node->next) {
      gOptions.profilePaths[i].emplace_back(node->path);
      // The size after the append serves as a one-based value: the second profile gets 2 and its
      // path is profilePaths[i][1]. Value 0 stays free for the "none" item added first.
      AddItem(page, row.combo, node->first, static_cast<int32_t>(gOptions.profilePaths[i].size()));
    }
    // The paths were copied into strings above, so the list can go now.
    FreePathPairList(&list);
    ComboFitWidth(page, row.combo);
  }
}

// "Weiss" cannot be chosen with a monochrome prescan or when the device lacks it.
void UpdateDropoutAvailability(HWND page) {
  const bool white = Device().whiteDropout && !GetDefault(gDefaults, kDefaultMonochromePrescan);
  // The white item is the first one and has the value 0, so writing just the flag, or 0, loses
  // nothing. The combo must be filled before this runs, and the item must stay first.
  ComboSetItemData(page, kDropoutCombo, 0, white ? 0 : kComboItemGreyed);
}

// ---- Refreshing the pages from the state area ----

void ShowProfileCombo(HWND page, int i) {
  const ProfileComboRow& row = kProfileCombos[i];
  const char* path = reinterpret_cast<const char*>(DefaultsBytes(gDefaults, row.path));
  int32_t value = 0;
  // Exact comparison of the whole path. A stored profile that is not among the enumerated ones
  // leaves value at 0 and shows as "none", while its path stays in the defaults.
  for (size_t k = 0; k < gOptions.profilePaths[i].size(); ++k)
    if (gOptions.profilePaths[i][k] == path) value = static_cast<int32_t>(k + 1);
  SelectValue(page, row.combo, value);
}

void SetProfilePath(DefaultsArea area, const std::string& path) {
  char* bytes = reinterpret_cast<char*>(DefaultsBytes(gDefaults, area));
  // Clearing the whole area first removes the tail of a longer old path, and copying at most size
  // - 1 characters leaves the final zero in place. A path that is too long is cut off.
  std::memset(bytes, 0, area.size);
  std::strncpy(bytes, path.c_str(), area.size - 1);
}

// The warning about the internal profile, unless it was suppressed.
void WarnAboutInternalProfile() {
  if (!GetDefault(gDefaults, kDefaultCmsWarningSuppressed)) ShowInternalProfileWarning(gOptions.window);
}

}  // namespace

namespace options_dialog {

bool IsValueEdit(int tab, int id) { return FindEdit(tab, id) != nullptr; }

// An unknown field gives 0.0, which looks like a stored zero; IsValueEdit tells the two apart.
double StoredEditValue(int tab, int id) {
  const EditRow* row = FindEdit(tab, id);
  return row ? row->get() : 0.0;
}

// Changes the state and not the text of the edit. If the typed number was clamped, the field shows
// the stored one after the next RefreshPage that includes it.
void StoreEditValue(int tab, int id, double typed) {
  if (const EditRow* row = FindEdit(tab, id)) row->set(typed);
}

// The working copies the tools read follow the state area: the tone tools'
// colour model and the automatic adjustment's output limits. (Its thresholds
// it reads from the defaults themselves.)
void TakeWorkingCopies() {
  // Call this after the state area's colour model or output limits change, as OnGeneralChoice does
  // for the colour model; otherwise the tools go on with the old copies. Any nonzero byte becomes
  // 1.
  gRgbDisplay = GetDefault(gDefaults, kDefaultColorModelRgb) != 0 ? 1 : 0;
  LoadAutoAdjustLimits(gDefaults);
}

// Works in three steps: controls the device or colour management cannot serve are hidden, those a
// job entry must not change are disabled, and at the end the pages are fitted to their children,
// once the last control has been hidden.
void HideUnavailableControls() {
  const DeviceCapabilityRecord& device = Device();
  const bool editingJob = IsEditingJobEntry();
  HWND general = Page(kOptionTabGeneral);
  HideControl(general, kReopenBox);
  if (!device.zirOutput) HideControl(general, kZirOutputBox);
  // With a largest factor of 1 the combo would hold just "1x", so there would be nothing to
  // choose.
  if (device.maxPrescanFactor < 2) HideControl(general, kPrescanFactorCombo);

  HWND autoPage = Page(kOptionTabAuto);
  // While a job entry is edited the box stays even without a document feeder and gets another
  // caption below. It still reads and writes the same byte through its kChecks row.
  if (!editingJob && !device.documentFeeder) HideControl(autoPage, kAutoWithFeederBox);
  if (editingJob) SetDlgItemTextA(autoPage, kAutoWithFeederBox, ModuleString(kAutoBeforeScanString).c_str());

  HWND cms = Page(kOptionTabCms);
  HideControl(cms, kGamutColour);
  if (!DeviceOffersReflective()) HideControl(cms, kScannerReflectiveCombo);
  if (!DeviceHasTransparencyUnit()) HideControl(cms, kScannerTransparencyCombo);
  // Two conditions: the device must support calibration and there must be profile names to list.
  if (!device.calibration || !CalibrationProfileNames()) HideControl(cms, kCalibrationCombo);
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
    // Walks all direct children of the page, labels and groups included, so a control added to
    // this page later is disabled for job entries without a change here.
    for (HWND child = GetWindow(special, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      EnableWindow(child, FALSE);
  }
  for (HWND page : gOptions.pages) FitDialogToChildren(page, false, false, kPageMargin);
}

// Items are appended to combos that are not cleared first, so calling this on a filled page would
// double them. It must run before RefreshPage, which selects among the items.
void FillGeneralCombos(HWND page) {
  // The first item has the value 1 and the second 0, so position and value run in opposite
  // directions here; code that reads this combo must go by the value.
  AddItem(page, kColorModelCombo, 826, 1);
  AddItem(page, kColorModelCombo, 827, 0);
  const uint32_t units[] = {800, 801, 656, 657, 658};
  for (int i = 0; i < 5; ++i) AddItem(page, kUnitCombo, units[i], i);
  for (int i = 0; i < 3; ++i) AddItem(page, kRadiusCombo, 807 + i, i);
  FillSettingsCombo(page, kSettingsCombo, false);
  AddItem(page, kInterpolationCombo, 836, 0);
  AddItem(page, kInterpolationCombo, 837, 1);
  // A device with a largest factor of 4 gets "1x" to "4x", with the factor itself as the item's
  // value.
  for (int factor = 1; factor <= Device().maxPrescanFactor; ++factor) {
    char text[16];
    std::snprintf(text, sizeof text, "%dx", factor);
    AddItem(page, kPrescanFactorCombo, text, factor);
  }
}

void FillCmsCombos(HWND page) {
  // Modes that colour management or the host rules out stay in the lists but are greyed, so the
  // user sees that they exist. ChosenValue turns such a choice down later.
  const bool icm = IcmAvailable();
  ComboClear(page, kInputModeCombo);
  AddItem(page, kInputModeCombo, 812, kInputCmsNone);
  AddItem(page, kInputModeCombo, 813, kInputCmsIcm, icm);
  // This item is left out entirely when the device has no calibration, which shifts the item after
  // it. That is one reason why modes are selected by value.
  if (Device().calibration) {
    // Calibration can be chosen once a profile name is stored; with an empty name the item is
    // greyed. It reflects the moment of filling.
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
  // ICM output needs colour management, a host that takes CMYK by memory and a session other than
  // the kHostSignatureBupp one. Lab needs the last two; RGB and CMYK carry no condition.
  AddItem(page, kOutputModeCombo, 815, kOutputCmsIcm, icm && cmyk && !BuppSession());
  AddItem(page, kOutputModeCombo, 817, kOutputCmsLab, cmyk && !BuppSession());
  AddItem(page, kOutputModeCombo, 818, kOutputCmsCmyk);
  for (int i = 0; i < 4; ++i) AddItem(page, kIntentCombo, 838 + i, i);
  FillProfileCombos(page);
  if (Device().calibration) FillCalibrationProfileCombo(page, kCalibrationCombo);
  FillProfileCombo(page, kCmykCombo);
}

void FillSpecialCombos(HWND page) {
  const DeviceCapabilityRecord& device = Device();
  AddItem(page, kDitherCombo, 806, 0);
  // The value is the dither's position plus 1, as 0 belongs to the first item. The capacity bounds
  // the loop too, so a count larger than the array does not read past its end.
  for (int i = 0; i < device.ditherCount && i < kDeviceDitherCapacity; ++i)
    AddItem(page, kDitherCombo, device.ditherNames[i], i + 1);
  const uint32_t dropouts[] = {802, 803, 804, 805};
  for (int i = 0; i < 4; ++i) AddItem(page, kDropoutCombo, dropouts[i], i);
  AddItem(page, kApertureCombo, 811, 1);
  // Values start at 2 because the fixed first item has 1, so each value equals the item's
  // one-based position. OnSpecialChoice relies on this when it stores the selection index itself:
  // the third item stores 3 and means apertures[1].
  for (int i = 0; i < device.apertureCount && i < kDeviceApertureCapacity; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(device.apertures[i]));
    AddItem(page, kApertureCombo, text, i + 2);
  }
}

void RefreshPage(int tab, bool forcePending) {
  HWND page = Page(tab);
  if (!page) return;
  // Changing an edit's text makes Windows send change notifications just as typing does; the
  // raised count marks them as coming from a refresh. It is a count and not a flag, so that nested
  // refreshes do not end the mark too early.
  ++gOptions.suppress;
  for (const EditRow& row : kEdits) {
    // The field named by pendingId keeps its text, so a refresh does not overwrite what is being
    // typed there. forcePending overrides this and shows the stored value.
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
      // If the folder cannot be had, the text is emptied, so no partly filled buffer is shown.
      if (!GetWorkingFolder(folder, sizeof folder)) folder[0] = '\0';
      // Must come before the text is set, since the buffer it has worked on is what gets
      // displayed.
      FitPathToItem(page, kFolderText, folder);
      SetItemTextIfChanged(page, kFolderText, folder);
      break;
    }
    case kOptionTabAuto:
      SetCheck(page, kAutoContrastBox, GetLightSourceOption() != 0);
      break;
    case kOptionTabCms: {
      // While the film correction locks the input mode, the combo shows "none" and is disabled,
      // but the stored mode is not changed and shows again when the lock ends.
      const bool filmLocked = InputCmsLockedByFilm(gDefaults, Device().filmCorrection);
      SelectValue(page, kInputModeCombo, filmLocked ? int16_t{kInputCmsNone} : GetDefault(gDefaults, kDefaultInputCmsMode));
      EnableControls(page, {kInputModeCombo, kEmbeddedText}, !filmLocked);
      // The monitor mode comes from the dialog's working copy and not from the defaults, unlike
      // the other modes on this page; OnCmsChoice writes to the same copy.
      SelectValue(page, kMonitorModeCombo, gOptionsCopies.workingMonitorMode);
      SelectValue(page, kOutputModeCombo, GetDefault(gDefaults, kDefaultOutputCmsMode));
      SelectValue(page, kIntentCombo, static_cast<int32_t>(GetDefault(gDefaults, kDefaultRenderingIntent)));
      if (IcmAvailable())
        for (int i = 0; i < 4; ++i) ShowProfileCombo(page, i);
      const char* cmyk = reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCmykSourceName));
      // An empty name, or one that is no longer in the list, falls back to the first item, which
      // OnCmsChoice stores as an empty name.
      if (!cmyk[0] || !ComboSelectText(page, kCmykCombo, cmyk)) ComboSelect(page, kCmykCombo, 1);
      if (Device().calibration) ComboSelect(page, kCalibrationCombo, SelectCalibrationProfileItem());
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
      // Comes before the selections so that the white item's flag fits the current monochrome
      // setting.
      UpdateDropoutAvailability(page);
      SelectValue(page, kDitherCombo, GetDefault(gDefaults, kDefaultLineArtDither));
      SelectValue(page, kDropoutCombo, GetDefault(gDefaults, kDefaultDropoutColor));
      // A stored 0 is treated as 1, the lowest item value, so it selects the first item.
      SelectValue(page, kApertureCombo, static_cast<int32_t>(std::max<uint32_t>(1, GetDefault(gDefaults, kDefaultAperture))));
      SetCheck(page, kFastScanBox, GetDefault(gDefaults, kDefaultFastScan) != 0);
      break;
    default:
      break;
  }
  if (gOptions.suppress > 0) --gOptions.suppress;
}

void RefreshPages(bool forcePending) {
  for (int tab = 0; tab < kOptionTabCount; ++tab) RefreshPage(tab, forcePending);
}

// ---- Choices ----

void OnCmsChoice(HWND page, int id) {
  // Modes with greyed items go through ChosenValue, which restores the old selection when a choice
  // is refused. The other combos have no greyed items and are read directly.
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
      // The automatic mode depends on the internal profile, so the warning appears here as well as
      // when that profile is changed while the mode is on.
      if (value == kMonitorCmsAuto) WarnAboutInternalProfile();
      break;
    }
    case kOutputModeCombo: {
      const int32_t value = ChosenValue(page, id, GetDefault(gDefaults, kDefaultOutputCmsMode));
      if (value < 0) break;
      SetDefault(gDefaults, kDefaultOutputCmsMode, static_cast<int16_t>(value));
      if (value == kOutputCmsLab) SetupMonitorMatching(gDefaults);
      // IsOutputRgb takes no argument, so the new mode has to be stored before it is asked. The
      // three-channel flag must follow each accepted change of mode, and the data size shown is
      // brought up to date after it.
      SetDefault(gDefaults, kDefaultThreeChannelOutput, static_cast<uint8_t>(IsOutputRgb() ? 1 : 0));
      ShowDataSize();
      break;
    }
    case kIntentCombo:
      // The intents were added in the order 0 to 3, so the one-based selection minus 1 is the
      // value. With nothing selected, max keeps the result at 0.
      SetDefault(gDefaults, kDefaultRenderingIntent, static_cast<uint32_t>(std::max(0, ComboSelection(page, id) - 1)));
      break;
    case kCalibrationCombo: {
      // The chosen profile is current at once: the cubes that previews and
      // scans colour with are made again from it.
      char name[256] = {};
      ComboItemText(page, id, ComboSelection(page, id), name);
      // The name is stored first because the loader takes no argument. If loading fails, the name
      // is emptied and the first item selected, and the tables are rebuilt in either case so that
      // they match what is stored.
      SetProfilePath(kDefaultCalibrationProfileName, name);
      if (!LoadCalibrationProfile()) {
        SetProfilePath(kDefaultCalibrationProfileName, "");
        ComboSelect(page, id, 1);
      }
      RebuildCalibrationTables();
      break;
    }
    case kCmykCombo: {
      const int index = ComboSelection(page, id);
      char text[256] = {};
      // The first item stands for no CMYK source: the text stays empty and no tables are loaded.
      // For the others a failed load takes the stored name back.
      if (index > 1) ComboItemText(page, id, index, text);
      SetProfilePath(kDefaultCmykSourceName, text);
      if (index > 1 && !LoadCmykConversionTables()) {
        SetProfilePath(kDefaultCmykSourceName, "");
        ComboSelect(page, id, 1);
      }
      break;
    }
    default:
      // The four profile combos share this branch. An id that belongs to none of them passes
      // through without effect.
      for (int i = 0; i < 4; ++i) {
        if (kProfileCombos[i].combo != id) continue;
        const int32_t value = ItemValue(page, id, ComboSelection(page, id));
        const std::vector<std::string>& paths = gOptions.profilePaths[i];
        // The value is one-based, so 2 picks paths[1]. "None", or a value outside the list, stores
        // an empty path.
        SetProfilePath(kProfileCombos[i].path, value > 0 && value <= static_cast<int32_t>(paths.size())
                                                   ? paths[value - 1] : std::string());
        // Of the four profiles the internal one is what monitor matching is set up again for, and
        // this must come after its new path is stored.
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
      // Takes the whole item data and not ItemValue, which would cut the record id down to 16
      // bits.
      SetDefault(gDefaults, kDefaultSettingsRecordId, static_cast<uint32_t>(ComboItemData(page, id, ComboSelection(page, id) - 1)));
      break;
    case kInterpolationCombo:
      SetDefault(gDefaults, kDefaultInterpolation, static_cast<uint8_t>(value));
      break;
    case kPrescanFactorCombo:
      // The lower bound is applied first and the device's limit last, so the limit wins: with a
      // limit of 4, a value of 5 becomes 4 and a value of 0 becomes 1.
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
      // The default frame carries its own copy of the dither, so both are written together to keep
      // them equal.
      Area().defaultFrame.lineArtDither = value;
      break;
    }
    case kDropoutCombo: {
      // The white item may be greyed, so the choice can be refused with -1. 0 is a real colour
      // here, hence the test for >= 0.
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

void OnCheck(int tab, HWND page, int id) {
  const bool on = IsDlgButtonChecked(page, id) == BST_CHECKED;
  // Runs before the special cases below, which rely on the new byte: the page refresh after a
  // monochrome change reads it from the defaults.
  for (const CheckRow& row : kChecks)
    if (row.tab == tab && row.id == id) SetDefault(gDefaults, row.field, static_cast<uint8_t>(on != row.inverted));
  if (tab == kOptionTabAuto && id == kAutoContrastBox) SetLightSourceOption(uint8_t{on});
  if (tab == kOptionTabSpecial && id == kFastScanBox) {
    SetDefault(gDefaults, kDefaultFastScan, uint8_t{on});
    Area().defaultFrame.fastScan = on;
    // The setting reaches the frames that already exist, not just the default frame; without this
    // loop they would keep their old scan speed.
    for (FrameListNode* node = FrameListHead(); node; node = node->next) node->frame.fastScan = on;
  }
  // The scratch frame describes the preview pass: its colour mode is the
  // prescan's pixel type, and its fast-scan byte takes "Prescan schneller".
  if (tab == kOptionTabSpecial && id == kMonochromePrescanBox) {
    Area().scratchFrame.colorMode = PrescanColorMode(on);
    // The monochrome byte decides whether white can be chosen as dropout colour, so the page is
    // refreshed to update that item's flag. A field still being typed in is left alone.
    RefreshPage(kOptionTabSpecial, false);
  }
  if (tab == kOptionTabSpecial && id == kFastPrescanBox) Area().scratchFrame.fastScan = on;
}

}  // namespace options_dialog
