// The negative tool's film combos: the film makers, a maker's lines and the
// stored profiles of a line, filled from the current frame's film; a choice
// takes its first profile into the frame.
#include "ui/sharpen/negative_tool_parts_win32.h"

#include <string>
#include <vector>

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/name_list.h"
#include "foundation/record_store.h"
#include "frames/frame_storage.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "ui/sharpen/negative_curves_page_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/win32/record_cleanup_win32.h"
#include "ui/shell/win32/record_combo_win32.h"

using namespace negative_tool;

namespace {

// Brackets mark the command items off from the makers' names. A text that already starts with '<'
// is kept, so it never gets a second pair.
std::string Bracketed(uint32_t id) {
  const std::string text = ModuleString(id);
  return !text.empty() && text[0] == '<' ? text : "<" + text + ">";
}

// Record indexes run from 1 to the count, both included. A record whose id or name cannot be read
// is left out, and without a store the list is empty.
std::vector<FilmProfileName> StoredProfiles() {
  std::vector<FilmProfileName> profiles;
  const int count = gAppStore ? RecordStoreCount(gAppStore, kFilmRecordType) : 0;
  for (int i = 1; i <= count; ++i) {
    int32_t id = 0;
    char name[256] = {};
    if (RecordStoreIdAtIndex(gAppStore, kFilmRecordType, i, &id) &&
        RecordStoreNameByIndex(gAppStore, kFilmRecordType, i, name))
      profiles.push_back({id, name});
  }
  return profiles;
}

// The zeroed buffer makes the name empty when there is no store.
std::string ProfileName(int32_t id) {
  char name[256] = {};
  if (gAppStore) RecordStoreNameById(gAppStore, kFilmRecordType, id, name);
  return name;
}

// The caller owns the returned list and releases it with FreeNameList; no texts give a null list.
NameNode* ListOf(const std::vector<std::string>& texts) {
  NameNode* head = nullptr;
  for (const std::string& text : texts) head = PushNameNode(head, text.c_str());
  return head;
}

void FillMakerCombo(HWND dialog, const FilmNameParts& parts) {
  ComboClear(dialog, kMakerCombo);
  for (const std::string& maker : FilmMakers(Module())) ComboAddText(dialog, kMakerCombo, maker.c_str());
  ComboAddText(dialog, kMakerCombo, ModuleString(kOtherString).c_str());
  ComboAddText(dialog, kMakerCombo, Bracketed(kDeleteString).c_str());
  ComboAddText(dialog, kMakerCombo, Bracketed(kImportString).c_str());
  const int makers = static_cast<int>(FilmMakers(Module()).size());
  // Selections count from 1. With 5 makers, items 1 to 5 are the makers, 6 is the other item, 7
  // deletes and 8 imports; OnMakerChosen reads the same positions, so the order of the items above
  // must match it. A film without a known maker has parts.maker 0 and lands on 6.
  ComboSelect(dialog, kMakerCombo, parts.maker ? parts.maker : makers + 1);
}

void FillLineCombo(HWND dialog, const FilmNameParts& parts, const std::vector<FilmProfileName>& profiles) {
  ComboClear(dialog, kLineCombo);
  const FilmLineChoices choices = FilmLineChoicesOf(Module(), parts.maker, profiles);
  for (const std::string& line : choices.lines) ComboAddText(dialog, kLineCombo, line.c_str());
  if (choices.other || !parts.maker) ComboAddText(dialog, kLineCombo, ModuleString(kOtherString).c_str());
  // Without a line, or when its name is not in the list, the last item is selected: the count is
  // also the last item's position, counted from 1.
  if (!parts.line || !ComboSelectText(dialog, kLineCombo, parts.lineName.c_str()))
    ComboSelect(dialog, kLineCombo, ComboCount(dialog, kLineCombo));
}

void FillProfileCombo(HWND dialog, const char* name) {
  const FilmProfileFilter filter = FilmProfileFilterFor(Module(), name);
  NameNode* include = filter.include.empty() ? nullptr : PushNameNode(nullptr, filter.include.c_str());
  NameNode* exclude = ListOf(filter.exclude);
  ComboClear(dialog, kProfileCombo);
  FillRecordCombo(dialog, kProfileCombo, 0, gAppStore, kFilmRecordType, -1, 0, false, kFirstUserFilmId, include,
                  exclude);
  FreeNameList(&include);
  FreeNameList(&exclude);
  // The frame's record is found by the id in the item data. That data is indexed from 0 while
  // selections count from 1, hence i + 1.
  const int32_t id = FrameProfileId();
  for (int i = 0; i < ComboCount(dialog, kProfileCombo); ++i)
    if (ComboItemData(dialog, kProfileCombo, i) == id) ComboSelect(dialog, kProfileCombo, i + 1);
}

}  // namespace

namespace negative_tool {

int32_t FrameProfileId() {
  const int32_t id = gCurrentFrame ? static_cast<int32_t>(gCurrentFrame->filmProfileRef) : 0;
  // Reference 0 stands for no stored choice and reads as profile 1, as does a missing frame.
  return id ? id : 1;
}

void FillFilmCombos(HWND dialog) {
  Updating hold;
  const std::string name = ProfileName(FrameProfileId());
  const FilmNameParts parts = ParseFilmName(Module(), name.c_str());
  FillMakerCombo(dialog, parts);
  FillLineCombo(dialog, parts, StoredProfiles());
  FillProfileCombo(dialog, name.c_str());
}

// The three choice handlers and the upkeep timer end here. loadedProfile is set before
// RefreshNegativeTool, which compares it with the frame's id and would otherwise load the same
// profile again.
void TakeProfile(HWND dialog, int32_t id) {
  LoadFilmProfile(&gNegativeToolProfile, id);
  gTool.loadedProfile = id;
  SelectCurvesPageCurve(true);
  // When nothing was loaded the frame gets reference 0, which FrameProfileId reads as 1.
  if (!gNegativeToolProfile) id = 0;
  bool changed = false;
  if (gCurrentFrame && static_cast<int32_t>(gCurrentFrame->filmProfileRef) != id) {
    gCurrentFrame->filmProfileRef = static_cast<uint32_t>(id);
    changed = true;
  }
  FillFilmCombos(dialog);
  RefreshNegativeTool();
  RenderAfterFrameChange(changed);
}

void OnMakerChosen(HWND dialog) {
  const int item = ComboSelection(dialog, kMakerCombo);
  const int makers = static_cast<int>(FilmMakers(Module()).size());
  // The two items after the other item are commands, not films. Both end by taking the frame's own
  // profile again, which refills the combos and moves the selection from the command back to a
  // maker.
  if (item == makers + 2) {
    RunRecordCleanupDialog(dialog, gAppStore, kFilmRecordType, kFirstUserFilmId, false, nullptr, nullptr);
    FixUpLoadedFrames();
    return TakeProfile(dialog, FrameProfileId());
  }
  if (item == makers + 3) {
    ImportFilmProfiles(dialog);
    return TakeProfile(dialog, FrameProfileId());
  }
  // The other item, at makers + 1, is passed on as maker 0.
  TakeProfile(dialog, FirstFilmProfileOf(Module(), item <= makers ? item : 0, 0, StoredProfiles()));
}

void OnLineChosen(HWND dialog) {
  const FilmNameParts parts = ParseFilmName(Module(), ProfileName(FrameProfileId()).c_str());
  char text[256] = {};
  ComboItemText(dialog, kLineCombo, ComboSelection(dialog, kLineCombo), text);
  // The combo lists the choices of FilmLineChoicesOf, so an item's position need not be the line's
  // number. The number is found by text in the maker's full list, counted from 1; a text found
  // nowhere, such as the other item, gives -1.
  const std::vector<std::string> lines = FilmLinesOf(Module(), parts.maker);
  int line = -1;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == text) line = static_cast<int>(i) + 1;
  TakeProfile(dialog, FirstFilmProfileOf(Module(), parts.maker, line, StoredProfiles()));
}

void OnProfileChosen(HWND dialog) {
  const int item = ComboSelection(dialog, kProfileCombo);
  const int32_t data = item > 0 ? ComboItemData(dialog, kProfileCombo, item - 1) : 0;
  // A heading is not a choice: the frame's profile is selected again.
  if (item < 1 || (data & kComboItemGreyed)) return TakeProfile(dialog, FrameProfileId());
  TakeProfile(dialog, data);
}

}  // namespace negative_tool
