// The standing preferences the options dialog edits: the rules of its value
// fields, the copies of the frame state area that Abbruch, Reset and
// Übernehmen compare and restore, the active tab's record, the check of the
// colour-management settings and the settings whose change needs a new
// prescan. The dialog itself is ui/frames/options_dialog_win32.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/record_store.h"
#include "records/frame_state_area.h"

// The four pages in tab order.
enum OptionTab { kOptionTabGeneral, kOptionTabAuto, kOptionTabCms, kOptionTabSpecial, kOptionTabCount };

// Record "OTNo" in the application store: the 0-based active tab as u16.
constexpr RecordType kOptionTabRecordType = TagFromString("OTNo");
constexpr int32_t kOptionTabRecordId = 128;
constexpr char kOptionTabRecordName[] = "Active Option Tab Number";
// The tab of the first "OTNo" record; 0 without one, and for a stored index
// that names no page.
int LoadActiveOptionTab();
// Replaces every "OTNo" record by one holding the tab.
void SaveActiveOptionTab(int tab);

// The whole state area as the dialog found it (restored by Abbruch and
// Reset), as last applied (refreshed by Reset and Übernehmen) and a spare
// one; the monitor-matching choice is edited in a working byte beside them.
struct OptionsCopies {
  FrameStateArea entry;
  FrameStateArea applied;
  FrameStateArea spare;
  uint8_t workingMonitorMode;
};
extern OptionsCopies gOptionsCopies;
// All three copies and the working byte from the area.
void TakeOptionsCopies(const FrameStateArea& area);
// The working byte from the area's monitor-matching mode, and back.
void LoadWorkingMonitorMode(const FrameStateArea& area);
void StoreWorkingMonitorMode(FrameStateArea& area);
// The area or the working byte differs from the copy (Übernehmen against the
// applied copy, Reset against the entry copy).
bool OptionsDifferFrom(const FrameStateArea& area, const FrameStateArea& copy);

// The ranges of the value fields; a typed value outside is stored clamped.
struct OptionRange {
  double low;
  double high;
};
constexpr OptionRange kGammaRange{0.4, 3.0};
constexpr OptionRange kQualityFactorRange{1.0, 2.5};
constexpr OptionRange kPercentRange{0.0, 100.0};
constexpr OptionRange kHighlightTargetRange{0.0, 50.0};
constexpr OptionRange kShadowTargetRange{50.0, 100.0};
constexpr OptionRange kFrameShrinkRange{0.0, 80.0};
double ClampToRange(double value, OptionRange range);

// "Gamma Gradation": the gradation gamma of the light source (transparency
// or reflective), also the gamma of the default frame's four tone blocks.
double GradationGamma(const FrameStateArea& area, bool transparency);
void SetGradationGamma(FrameStateArea& area, bool transparency, double gamma);
// "Q-Faktor": the default quality factor, also the default frame's, whose
// output resolution becomes trunc(screen ruling x factor).
void SetDefaultQualityFactor(FrameStateArea& area, double factor);
// "Tiefen auf %": the shown percent v is stored as 100 - v.
int ShadowTargetPercent(const DefaultsBlock& block);
void SetShadowTargetPercent(DefaultsBlock& block, double percent);

// The colour-management choices, with the labels of their controls.
enum : int16_t { kInputCmsNone = 1, kInputCmsIcm = 2, kInputCmsCalibration = 3, kInputCmsEmbedded = 4 };
enum : int16_t { kOutputCmsRgb = 1, kOutputCmsIcm = 2, kOutputCmsLab = 4, kOutputCmsCmyk = 5 };
enum : uint8_t { kMonitorCmsNone = 0, kMonitorCmsIcm = 1, kMonitorCmsAuto = 2 };
constexpr char kInputCmsLabel[] = "Scanner -> Intern";
constexpr char kMonitorCmsLabel[] = "Intern -> Monitor";
constexpr char kOutputCmsLabel[] = "Intern -> Ausgabe";
// The labels of the settings the chosen modes need but the block lacks, in
// the order of the check; empty when nothing is missing.
std::vector<std::string> MissingColorSettings(const DefaultsBlock& block, uint8_t monitorMode, bool transparency);
// One chosen mode: its control's label and the chosen item's text.
struct ChosenColorMode {
  std::string label;
  std::string item;
};
// header, one line per chosen mode, footer, one line per missing label.
std::string BuildColorSettingsMessage(const std::string& header, const std::vector<ChosenColorMode>& chosen,
                                      const std::string& footer, const std::vector<std::string>& missing);

// "Prescan monochrom": the prescan's pixel type (the scratch frame's colour
// mode), 0 with the box set, else 2 (RGB).
uint32_t PrescanColorMode(bool monochrome);
// "Scanner -> Intern" is locked at "<Keine>" while a negative without a film
// kind is corrected by the device's film option: the film set does the
// colour work then.
bool InputCmsLockedByFilm(const DefaultsBlock& block, bool filmCorrection);

// A setting that the preview shows only after a new prescan changed since
// the dialog opened. scannerProfiles: the device describes its colours by
// scanner profiles, so the ICM input mode touches the prescan.
bool PrescanSettingsChanged(const DefaultsBlock& before, const DefaultsBlock& after, bool scannerProfiles,
                            bool transparency);
