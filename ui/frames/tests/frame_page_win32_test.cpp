// The frame page (1547) as a child of a real dialog under Wine: its combos
// fill with the German items, typed values go into the current frame through
// the edit notifications, and the settings combo stores the frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/record_store.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/frame_panel.h"
#include "frames/panel_sizes.h"
#include "frames/param_snapshot.h"
#include "records/defaults_block.h"
#include "frames/settings_records.h"
#include "ui/frames/frame_page_win32.h"
#include "session/frame_geometry.h"
#include "state/data_source_state.h"
#include "ui/shell/pending_field_edit.h"
#include "frames/tests/frame_store_fixture.h"

namespace {

enum : int { kPanelStandIn = 910, kResolutionTrackbarId = 1044 };

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class FramePage : public FrameStoreTest {
 protected:
  void SetUp() override {
    FrameStoreTest::SetUp();
    // A device with resolutions 50 to 300 (scaled 1 to 1000 percent).
    gResolutionList.count = 2;
    gResolutionList.values[0] = 50;
    gResolutionList.values[1] = 300;
    NotePendingFieldEdit(false, kNoPendingEdit);
    FrameRecord frame = TestFrame(1);
    frame.colorMode = 2;
    frame.bitsPerChannel = 8;
    frame.qualityFactor = 2.0;
    frame.screenRuling = 150;
    frame.outputResolution = 300;
    AppendFrameNode(NewFrameNode(frame));
    parent_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kPanelStandIn), nullptr, PlainDialogProc, 0);
    ASSERT_NE(parent_, nullptr);
    // As module attach does: the frame panel shows frames on the page.
    InstallFramePageView();
    page_ = CreateFramePage(parent_);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(parent_);
    gResolutionList = ResolutionList{};
    FrameStoreTest::TearDown();
  }

  std::vector<std::string> Entries(int combo) {
    std::vector<std::string> entries;
    for (int i = 1; i <= ComboCount(page_, combo); ++i) {
      char text[256];
      ComboItemText(page_, combo, i, text);
      entries.push_back(text);
    }
    return entries;
  }

  std::string FieldText(int id) {
    char text[256] = "";
    GetDlgItemTextA(page_, id, text, sizeof text);
    return text;
  }

  void Choose(int combo, int selection) {
    ComboSelect(page_, combo, selection);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(page_, combo)));
  }

  HWND parent_ = nullptr;
  HWND page_ = nullptr;
};

TEST_F(FramePage, TheCombosHoldTheGermanItems) {
  EXPECT_EQ(Entries(kFilterCombo),
            (std::vector<std::string>{"Keine", "Unsch\xe4rfe-Maskierung", "Entrasterung", "USM & Entrasterung"}));
  EXPECT_EQ(Entries(kScanTypeCombo),
            (std::vector<std::string>{"24 Bit Farbe", "8  Bit Graustufen", "1  Bit Strich", "48 Bit Farbe",
                                      "16 Bit Graustufen", "48 Bit ZIR Farbe", "16 Bit ZIR Graustufen"}));
  // Without a 16-bit device the 16-bit items cannot be chosen.
  EXPECT_EQ(ComboItemData(page_, kScanTypeCombo, 3) & 0x10000, 0x10000);
  EXPECT_EQ(ComboSelection(page_, kScanTypeCombo), 1);
  EXPECT_EQ(Entries(kSettingsCombo), (std::vector<std::string>{"L\xf6schen...", "Speichern"}));
  EXPECT_EQ(ComboSelection(page_, kSettingsCombo), 2);
  EXPECT_EQ(FieldText(kQualityFactorField), "2.0");
  EXPECT_EQ(FieldText(kOutputResolutionField), "300");
  EXPECT_EQ(FieldText(kScreenRulingField), "150");
}

TEST_F(FramePage, ATypedQualityFactorIsBoundedAndStaysPending) {
  SetDlgItemTextA(page_, kQualityFactorField, "3");
  EXPECT_DOUBLE_EQ(gCurrentFrame->qualityFactor, 2.5);
  EXPECT_EQ(gCurrentFrame->outputResolution, 375);
  EXPECT_EQ(gPendingEditId, kQualityFactorField);
  EXPECT_EQ(FieldText(kQualityFactorField), "3");

  // A value the frame takes as typed rewrites the dependent fields at once;
  // only an edit of the pending field itself ends that field's pending state.
  SetDlgItemTextA(page_, kScreenRulingField, "100");
  EXPECT_EQ(gPendingEditId, kQualityFactorField);
  EXPECT_EQ(FieldText(kOutputResolutionField), "250");
  EXPECT_EQ(FieldText(kQualityFactorField), "2.5");

  // Once due, the palette's timer applies it: nothing stays pending, so the
  // next press on the preview is not put off to put the field back.
  ASSERT_TRUE(ApplyFieldEdit(page_, gPendingEditId));
  EXPECT_EQ(FieldText(kQualityFactorField), "2.5");
  EXPECT_TRUE(FlushPendingFieldEdit());
}

TEST_F(FramePage, WithSwappedAxesTheWidthFieldEditsTheHeight) {
  SetPreviewOrientation(0, 0, 1);
  SetDlgItemTextA(page_, kOriginalWidthField, "1.5");
  EXPECT_DOUBLE_EQ(gCurrentFrame->height, 1.5);
  EXPECT_DOUBLE_EQ(gCurrentFrame->width, TestFrame(1).width);
  SetPreviewOrientation(0, 0, 0);
  SetDlgItemTextA(page_, kOriginalWidthField, "2.5");
  EXPECT_DOUBLE_EQ(gCurrentFrame->width, 2.5);
}

TEST_F(FramePage, AScaleSetsItsAxisAndTheOutputSizeFollows) {
  SetDlgItemTextA(page_, kScaleXField, "200");
  EXPECT_FLOAT_EQ(gCurrentFrame->outputScaleX, 200.0f);
  EXPECT_FLOAT_EQ(gCurrentFrame->outputScaleY, 100.0f);
  EXPECT_EQ(FieldText(kOutputWidthField), "2.0");  // 1.01 inches at 200 %
  SetDlgItemTextA(page_, kOutputHeightField, "3");  // 2 inches to 3: 150 %
  EXPECT_FLOAT_EQ(gCurrentFrame->outputScaleY, 150.0f);
  EXPECT_EQ(FieldText(kScaleYField), "150.0");
}

// Each drag of the resolution trackbar is one undo step: undo after the
// second drag gives back the resolution the first one left (keys drive the
// trackbar: Home and End move it, letting the key go ends the drag).
TEST_F(FramePage, UndoAfterTheSecondTrackbarDragGivesBackTheFirstDragsResolution) {
  HWND trackbar = GetDlgItem(page_, kResolutionTrackbarId);
  ASSERT_NE(trackbar, nullptr);
  const auto drag = [&](WPARAM key) {
    SendMessageA(trackbar, WM_KEYDOWN, key, 0);
    SendMessageA(trackbar, WM_KEYUP, key, 0);
  };
  drag(VK_HOME);  // the list's first entry
  EXPECT_EQ(gCurrentFrame->outputResolution, 50);
  drag(VK_END);   // past the list: twice its last entry
  EXPECT_EQ(gCurrentFrame->outputResolution, 600);
  SwapParamSnapshot();
  EXPECT_EQ(gCurrentFrame->outputResolution, 50);
  SwapParamSnapshot();
  EXPECT_EQ(gCurrentFrame->outputResolution, 600);
}

// Another frame made current: the refreshed page shows that frame's values in every field.
TEST_F(FramePage, ARefreshShowsTheNewCurrentFramesValues) {
  FrameRecord other = TestFrame(2);
  other.colorMode = 2;
  other.bitsPerChannel = 8;
  other.qualityFactor = 1.5;
  other.screenRuling = 120;
  other.outputResolution = 180;
  other.outputScaleX = 150.0f;
  other.outputScaleY = 250.0f;
  other.width = 2.0;
  AppendFrameNode(NewFrameNode(other));
  gCurrentFrame = &FrameListHead()->next->frame;
  RefreshFramePanel();
  const struct {
    int field;
    const char* shown;
  } rows[] = {
      {kScaleXField, "150.0"},         {kScaleYField, "250.0"},          {kQualityFactorField, "1.5"},
      {kScreenRulingField, "120"},     {kOutputResolutionField, "180"}, {kOriginalWidthField, "2.0"},
      {kOutputWidthField, "3.0"},      {kOutputHeightField, "5.0"},
  };
  for (const auto& row : rows) EXPECT_EQ(FieldText(row.field), row.shown) << row.field;
}

TEST_F(FramePage, AnEmptiedNameShowsTheUntitledText) {
  SetDlgItemTextA(page_, kFrameNameField, "Links");
  EXPECT_STREQ(gCurrentFrame->name, "Links");
  SetDlgItemTextA(page_, kFrameNameField, "");
  EXPECT_EQ(gCurrentFrame->hasName, 0);
  EXPECT_EQ(FieldText(kFrameNameField), "Rahmen ohne Titel");
}

// The data size of the scan the frame would make (8-bit colour: 3 bytes a
// pixel); the frame keeps its own sizes.
TEST_F(FramePage, TheDataSizeIsThatOfTheSettledScan) {
  FrameRecord settled = *gCurrentFrame;
  ChooseScanResolution(&settled);
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.2f", settled.scanPixelWidth * double(settled.scanPixelHeight) * 3 / 1048576);
  EXPECT_EQ(FieldText(kDataSizeField), expected);
  EXPECT_EQ(gCurrentFrame->scanPixelWidth, TestFrame(1).scanPixelWidth);
}

// The twelve built-in subjects of the tone tools; a choice is the frame's image type.
TEST_F(FramePage, TheImageTypeComboShowsAndSetsTheSubject) {
  EXPECT_EQ(ComboCount(page_, kImageTypeCombo), 12);
  EXPECT_EQ(ComboSelection(page_, kImageTypeCombo), 1);
  Choose(kImageTypeCombo, 4);
  EXPECT_EQ(gCurrentFrame->imageType, 3);
}

TEST_F(FramePage, AScanTypeChoiceChangesTheFrame) {
  Choose(kScanTypeCombo, 3);
  EXPECT_EQ(gCurrentFrame->bitsPerChannel, 1);
  EXPECT_EQ(gCurrentFrame->colorMode, 0u);
  EXPECT_DOUBLE_EQ(gCurrentFrame->qualityFactor, 1.0);
  EXPECT_EQ(FieldText(kOutputResolutionField), "150");
  Choose(kFilterCombo, 3);
  EXPECT_EQ(gCurrentFrame->filterMode, 2);
}

// The filter applies to 8-bit frames and to 16-bit frames that are not ZIR; line art and ZIR frames grey it.
TEST_F(FramePage, TheFilterComboIsEnabledByTheFramesDepth) {
  const struct {
    uint8_t bits;
    uint8_t zir;
    bool enabled;
  } cases[] = {{8, 0, true}, {16, 0, true}, {16, 1, false}, {1, 0, false}};
  for (const auto& c : cases) {
    gCurrentFrame->bitsPerChannel = c.bits;
    gCurrentFrame->bitDepthChoice = c.zir;
    UpdateFramePanelEnabling();
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page_, kFilterCombo)) != FALSE, c.enabled)
        << int{c.bits} << " bits, ZIR " << int{c.zir};
  }
}

TEST_F(FramePage, AGreyedScanTypeIsNotTakenAndTheFramesOwnIsShownAgain) {
  const FrameRecord before = *gCurrentFrame;
  Choose(kScanTypeCombo, 4);  // "48 Bit Farbe" of an 8-bit image
  EXPECT_EQ(std::memcmp(gCurrentFrame, &before, sizeof before), 0);
  EXPECT_EQ(ComboSelection(page_, kScanTypeCombo), 1);
}

TEST_F(FramePage, TheSettingsComboStoresTheFrameAndFindsItAgain) {
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Dias");
  Choose(kSettingsCombo, 2);
  EXPECT_EQ(prompts.Asked(0).initial, "Setting_1");
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreFind(gAppStore, kSettingsRecordType, "Dias", &id));
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(gAppStore, kSettingsRecordType, id, &size));
  EXPECT_EQ(size, 2080u);
  EXPECT_EQ(Entries(kSettingsCombo), (std::vector<std::string>{"Dias", "L\xf6schen...", "Speichern"}));
  EXPECT_EQ(ComboSelection(page_, kSettingsCombo), 1);

  // Another filter no longer matches; loading the record takes it back.
  gCurrentFrame->filterMode = 3;
  FillSettingsComboOfPanel(page_);
  EXPECT_EQ(ComboSelection(page_, kSettingsCombo), 3);
  Choose(kSettingsCombo, 1);
  EXPECT_EQ(gCurrentFrame->filterMode, 0);
  EXPECT_EQ(ComboSelection(page_, kSettingsCombo), 1);
}

// A click of the mouse on a control of the page, as the static reports it.
void ClickControl(HWND page, int id) {
  HWND control = GetDlgItem(page, id);
  SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// A pixel of the bitmap a state image shows (a lock's shackle at 3, 3).
COLORREF PixelOf(HWND page, int id, int x, int y) {
  auto image = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, id, STM_GETIMAGE, IMAGE_BITMAP, 0));
  if (!image) return CLR_INVALID;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, image);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

// Ruling and resolution show per centimetre after a click on either unit
// label, a typed ruling is read in that unit, and a second click goes back.
TEST_F(FramePage, TheUnitLabelsStepTheRulingAndResolutionUnits) {
  EXPECT_EQ(FieldText(1191), "lpi");
  EXPECT_EQ(FieldText(1192), "dpi");
  for (int label : {1191, 1192}) {
    ClickControl(page_, label);
    EXPECT_EQ(FieldText(1191), "lpcm");
    EXPECT_EQ(FieldText(1192), "dpcm");
    EXPECT_EQ(FieldText(kScreenRulingField), "59");       // 150 / 2.54
    EXPECT_EQ(FieldText(kOutputResolutionField), "118");  // 300 / 2.54
    ClickControl(page_, label);
    EXPECT_EQ(FieldText(1191), "lpi");
    EXPECT_EQ(FieldText(kScreenRulingField), "150");
  }
  ClickControl(page_, 1191);
  SetDlgItemTextA(page_, kScreenRulingField, "40");  // 101.6 lines per inch
  EXPECT_EQ(gCurrentFrame->screenRuling, 101);
  EXPECT_EQ(gCurrentFrame->outputResolution, 203);
  EXPECT_EQ(FieldText(kOutputResolutionField), "80");
}

TEST_F(FramePage, TheSizeUnitLabelsStepTheLengthUnit) {
  const std::vector<std::string> names = {"cm", "pica", "point", "pixel", "inch"};
  for (const std::string& name : names) {
    ClickControl(page_, 1190);
    EXPECT_EQ(FieldText(1189), name);
    EXPECT_EQ(FieldText(1190), name);
  }
  ClickControl(page_, 1189);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultSizeUnit), 1);
}

// The images toggle what they show; the locks follow the turned preview.
TEST_F(FramePage, TheStateImagesToggleTheLinkTheLocksAndTheListBinding) {
  gFrameSizeLocks = SizeLocks{};
  const COLORREF unlocked = PixelOf(page_, 1194, 3, 3);
  ClickControl(page_, 1194);
  EXPECT_TRUE(gFrameSizeLocks.width);
  EXPECT_FALSE(gFrameSizeLocks.height);
  EXPECT_NE(PixelOf(page_, 1194, 3, 3), unlocked);
  SetPreviewOrientation(0, 0, 1);
  ClickControl(page_, 1194);  // the turned preview shows the height beside the width field
  EXPECT_TRUE(gFrameSizeLocks.height);
  SetPreviewOrientation(0, 0, 0);

  ClickControl(page_, 1193);
  EXPECT_TRUE(gFrameSizeLocks.link);
  SetDlgItemTextA(page_, kScaleXField, "200");
  EXPECT_FLOAT_EQ(gCurrentFrame->outputScaleY, 200.0f);
  ClickControl(page_, 1193);
  EXPECT_FALSE(gFrameSizeLocks.link);
  gFrameSizeLocks = SizeLocks{};

  // Bound to the list, the scales make the last list resolution at the output resolution.
  SetDlgItemTextA(page_, kOutputResolutionField, "150");
  ClickControl(page_, 1411);
  EXPECT_EQ(gCurrentFrame->scalesFollowList, 1);
  EXPECT_FLOAT_EQ(gCurrentFrame->outputScaleX, 200.0f);
  EXPECT_FLOAT_EQ(gCurrentFrame->outputScaleY, 200.0f);
  ClickControl(page_, 1411);
  EXPECT_EQ(gCurrentFrame->scalesFollowList, 0);
}

// The palette makes the page each time it opens, the data source each time a
// host loads it, and the state images change at every click: the images the
// page shows go back with it, or a host that loads the source again and
// again runs out of GDI handles.
TEST_F(FramePage, MakingThePageAndTogglingItsImagesAgainKeepsNoGdiHandle) {
  const struct {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"the link image clicked on and off",
       [&] {
         ClickControl(page_, 1193);
         ClickControl(page_, 1193);
       }},
      {"the page closed and made again",
       [&] {
         DestroyWindow(page_);
         page_ = CreateFramePage(parent_);
       }},
  };
  for (const auto& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  ASSERT_NE(page_, nullptr);
}

}  // namespace
