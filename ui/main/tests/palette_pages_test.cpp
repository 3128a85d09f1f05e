// Where the densitometer lives ("PalI"), the sizes of its window by colour
// model, the frame page's resolution trackbar and the side panel's table.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/record_store.h"
#include "state/data_source_state.h"
#include "ui/main/palette_info.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/panel_table.h"
#include "stores_fixture.h"

namespace {

class PaletteInfoTest : public StoresTest {};

// Only a record of exactly three bytes with a flag of 0 or 1 is taken; otherwise the densitometer floats.
TEST_F(PaletteInfoTest, OnlyAThreeByteRecordSaysWhereTheDensitometerLives) {
  struct Case {
    std::vector<uint8_t> stored;  // empty: no record
    uint8_t docked;
  } cases[] = {{{}, 0}, {{1, 1, 1}, 1}, {{0, 0, 0}, 0}, {{1, 1}, 0}, {{1, 1, 1, 1}, 0}, {{1}, 0},
               // neither docked nor floating: the default
               {{1, 1, 2}, 0}, {{1, 1, 255}, 0}};
  for (const Case& c : cases) {
    RecordStoreDelete(gAppStore, kPaletteInfoType, kPaletteInfoId);
    if (!c.stored.empty()) {
      ASSERT_TRUE(RecordStoreAdd(gAppStore, kPaletteInfoType, kPaletteInfoId, c.stored.data(),
                                 static_cast<uint32_t>(c.stored.size()), "Palette Info"));
    }
    gPaletteInfo.densitometerDocked = 7;
    LoadPaletteInfo();
    EXPECT_EQ(gPaletteInfo.densitometerDocked, c.docked) << c.stored.size() << " bytes";
  }
}

// A record of a wrong size, longer or shorter, gives nothing of itself to the one saved.
TEST_F(PaletteInfoTest, SavingReplacesTheRecordWithItsThreeBytes) {
  for (const std::vector<uint8_t>& wrong : {std::vector<uint8_t>(5, 9), std::vector<uint8_t>(2, 9)}) {
    RecordStoreDelete(gAppStore, kPaletteInfoType, kPaletteInfoId);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kPaletteInfoType, kPaletteInfoId, wrong.data(),
                               static_cast<uint32_t>(wrong.size()), "old"));
    LoadPaletteInfo();
    gPaletteInfo.densitometerDocked = 1;
    SavePaletteInfo();
    EXPECT_EQ(RecordStoreCount(gAppStore, kPaletteInfoType), 1);
    uint32_t size = 0;
    ASSERT_TRUE(RecordStoreSize(gAppStore, kPaletteInfoType, kPaletteInfoId, &size));
    EXPECT_EQ(size, 3u);
    uint8_t bytes[3] = {};
    ASSERT_TRUE(RecordStoreRead(gAppStore, kPaletteInfoType, kPaletteInfoId, bytes, sizeof bytes));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), std::vector<uint8_t>({1, 1, 1})) << wrong.size() << " bytes";
    EXPECT_EQ(NameOf(gAppStore, kPaletteInfoType, kPaletteInfoId), "Palette Info");
  }
}

// h0 = 200, d = 18: CMYK shows its fourth row and the total ink, grey one row.
TEST(DensitometerWindow, TheHeightFollowsTheModelsRows) {
  const struct {
    uint16_t model;
    int32_t height;
  } cases[] = {{kReadoutRgb, 182}, {kReadoutCmyk, 218}, {kReadoutLab, 182}, {kReadoutCmy, 182},
               {kReadoutHsl, 182}, {kReadoutGrey, 146}, {kReadoutLch, 182}};
  for (const auto& c : cases) EXPECT_EQ(DensitometerWindowHeight(200, 18, c.model), c.height) << c.model;
}

TEST(ResolutionTrackbar, PositionsPastTheListTakeTwiceItsLastEntry) {
  ResetDataSourceState();
  EXPECT_EQ(ResolutionAtTrackbar(1), 0) << "no list, no resolution";
  gResolutionList.count = 3;
  gResolutionList.values[0] = 75;
  gResolutionList.values[1] = 150;
  gResolutionList.values[2] = 300;
  const struct {
    int32_t position, resolution;
  } cases[] = {{0, 75}, {1, 75}, {2, 150}, {3, 300}, {4, 600}, {9, 600}};
  for (const auto& c : cases) EXPECT_EQ(ResolutionAtTrackbar(c.position), c.resolution) << c.position;
  ResetDataSourceState();
}

// Two columns of 13-pixel buttons every 14 pixels, as the main window's tool strip.
PanelTable TwoColumns() {
  PanelTable table = {};
  for (int row = 0; row < 4; ++row) {
    AddPanelTableEntry(&table, 1196 + row, WinRect{3, 3 + 14 * row, 16, 16 + 14 * row});
    AddPanelTableEntry(&table, 1212 + row, WinRect{17, 3 + 14 * row, 30, 16 + 14 * row});
  }
  return table;
}

const PanelTableEntry& Entry(const PanelTable& table, int32_t id) {
  for (int i = 0; i < table.count; ++i)
    if (table.entries[i].id == id) return table.entries[i];
  static const PanelTableEntry none = {};
  return none;
}

TEST(FramePanelTable, AHiddenEntryTakesNoHeightAndItsColumnClosesUp) {
  PanelTable table = TwoColumns();
  EXPECT_EQ(FramePanelContentHeight(table, 0), 58);
  ASSERT_TRUE(HidePanelTableEntry(&table, 1197));
  EXPECT_TRUE(IsPanelEntryHidden(Entry(table, 1197)));
  EXPECT_EQ(Entry(table, 1197).rect.left, 5003);
  EXPECT_EQ(Entry(table, 1198).rect.top, 17) << "the next button takes the hidden one's place";
  EXPECT_EQ(Entry(table, 1199).rect.top, 31);
  EXPECT_EQ(Entry(table, 1196).rect.top, 3) << "the one above stays";
  EXPECT_EQ(Entry(table, 1213).rect.top, 17) << "the other column stays";
  EXPECT_EQ(FramePanelContentHeight(table, 0), 58) << "the other column still reaches down";
  ASSERT_TRUE(HidePanelTableEntry(&table, 1215));
  EXPECT_EQ(FramePanelContentHeight(table, 0), 44) << "the laid-out controls' extent";
  EXPECT_FALSE(HidePanelTableEntry(&table, 1215)) << "hidden already";
  EXPECT_FALSE(HidePanelTableEntry(&table, 1300)) << "not in the table";
}

// A control at the page's left edge, moved exactly the hiding offset, counts as hidden too.
TEST(FramePanelTable, AnEntryAtTheLeftEdgeIsHiddenToo) {
  PanelTable table = {};
  AddPanelTableEntry(&table, 1196, WinRect{0, 3, 40, 16});
  AddPanelTableEntry(&table, 1197, WinRect{0, 17, 40, 30});
  ASSERT_TRUE(HidePanelTableEntry(&table, 1197));
  EXPECT_TRUE(IsPanelEntryHidden(Entry(table, 1197)));
  EXPECT_EQ(FramePanelContentHeight(table, 0), 16);
  EXPECT_FALSE(HidePanelTableEntry(&table, 1197)) << "hidden already";
}

TEST(FramePanelTable, TheExtraBandCountsOnlyWhileControl1216IsHidden) {
  PanelTable table = TwoColumns();
  AddPanelTableEntry(&table, 1216, WinRect{31, 3, 44, 16});
  EXPECT_EQ(FramePanelContentHeight(table, 20), 58);
  ASSERT_TRUE(HidePanelTableEntry(&table, 1216));
  EXPECT_EQ(FramePanelContentHeight(table, 20), 78);
  EXPECT_EQ(FramePanelContentHeight(table, 0), 58);
  EXPECT_EQ(FramePanelContentHeight(PanelTable{}, 20), 0);
}

}  // namespace
