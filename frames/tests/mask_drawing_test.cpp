// Masks as the drawing tools store them: the record's bytes, the id and name
// a new mask takes, the lasso's and the polygon's points, and the kept
// orientation mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/scripted_system.h"
#include "frame_store_fixture.h"
#include "frames/mask_points.h"
#include "frames/mask_record.h"
#include "frames/mask_services.h"
#include "frames/mask_store.h"
#include "frames/orientation/preview_orientation.h"

namespace {

// Follows a mask from drawing to storage and back. The first tests compare the record's exact
// words and the parsed result, the store tests save, find, name and replace masks in gAppStore,
// and the point tests build lasso and polygon outlines in a MaskPointList. The last group watches
// the hit counter of the mapping cache while area, reference, direction and orientation change.
// Orientation and cache are shared by the whole process, so that fixture resets them after each
// test.
std::vector<int32_t> Sides(const WinRect& r) { return {r.left, r.top, r.right, r.bottom}; }

std::vector<int32_t> Words(const std::vector<uint8_t>& bytes) {
  // Whole words only: a remainder of one to three bytes would be dropped. The 80 byte record below
  // gives 20 words.
  std::vector<int32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

TEST(MaskRecordBytes, ReferenceThenRegionHeaderThenRectangles) {
  const std::vector<WinRect> area = {{10, 5, 40, 6}, {8, 6, 44, 20}};
  const std::vector<uint8_t> bytes = WriteMaskRecord(WinRect{0, 0, 201, 151}, area);
  // 16 bytes of reference, 32 of region header and 16 for each of the two rectangles make 80.
  ASSERT_EQ(bytes.size(), 16u + 32u + 2u * 16u);
  // The bounds 8, 5, 44, 20 are the union of both rectangles: left and right come from the second,
  // top from the first, bottom from the second. The region size of 32 counts the rectangle bytes
  // and not the header.
  const std::vector<int32_t> expected = {0,  0, 201, 151,            // reference
                                         32, 1, 2,   32, 8, 5, 44, 20,  // dwSize, iType, nCount, nRgnSize, rcBound
                                         10, 5, 40,  6,  8, 6, 44, 20};
  EXPECT_EQ(Words(bytes), expected);
  std::vector<WinRect> back;
  WinRect reference{};
  ASSERT_TRUE(ParseMaskRecord(bytes.data(), static_cast<uint32_t>(bytes.size()), &back, &reference));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(Sides(back[1]), Sides(area[1]));
  EXPECT_EQ(Sides(reference), Sides(WinRect{0, 0, 201, 151}));
  // No area: a header with nothing after it.
  EXPECT_EQ(WriteMaskRecord(WinRect{0, 0, 5, 5}, {}).size(), 48u);
}

class MaskStoreTest : public FrameStoreTest {
 protected:
  void SetUp() override {
    FrameStoreTest::SetUp();
    system_->strings = {{kNewMaskNameString, "Maske_"}, {kNewMaskPromptString, "Name f\xFCr neue Maske:"}};
  }
  // A failed assertion here leaves only this helper; the calling test goes on.
  void StoreMask(uint16_t id, const char* name) {
    ASSERT_TRUE(SaveMaskRegion({WinRect{1, 1, 3, 3}}, id, name, WinRect{0, 0, 10, 10}));
  }
  ScopedScriptedSystem system_;
};

TEST_F(MaskStoreTest, ASavedAreaLoadsBackByNameAndReplacesItsId) {
  const std::vector<WinRect> area = {{2, 3, 9, 4}, {2, 4, 12, 8}};
  ASSERT_TRUE(SaveMaskRegion(area, 7, "Maske_7", WinRect{0, 0, 101, 81}));
  EXPECT_EQ(FindMaskId("Maske_7"), 7);
  // 0 stands for "no such mask", which is why it cannot serve as a mask's id.
  EXPECT_EQ(FindMaskId("Maske_8"), 0);
  std::vector<WinRect> back;
  WinRect reference{};
  // Id 0 makes the name decide; further down id 7 with a null name makes the id decide, and there
  // the reference may be null too.
  ASSERT_TRUE(LoadMaskRegion(0, "Maske_7", &back, &reference));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(Sides(back[0]), Sides(area[0]));
  EXPECT_EQ(Sides(back[1]), Sides(area[1]));
  EXPECT_EQ(Sides(reference), Sides(WinRect{0, 0, 101, 81}));
  ASSERT_TRUE(SaveMaskRegion({area[0]}, 7, "Maske_7", WinRect{0, 0, 101, 81}));
  // Saving under an id in use replaces that record, so the count stays at 1 and the next load
  // finds one rectangle instead of two.
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 1);
  ASSERT_TRUE(LoadMaskRegion(7, nullptr, &back, nullptr));
  EXPECT_EQ(back.size(), 1u);
}

TEST_F(MaskStoreTest, ANewMaskTakesTheSmallestFreeIdAndAFreeName) {
  StoreMask(1, "Maske_1");
  StoreMask(2, "Anders");
  StoreMask(4, "Maske_3");
  char name[kNameSize] = "";
  ScopedPrompts prompts;
  // Ids 1, 2 and 4 are taken, so 3 is free and "Maske_3" is proposed. Mask 4 already bears that
  // name, so accepting the proposal unchanged yields "Maske_3+" with id 3.
  prompts.Accept(PromptKind::kName, "Maske_3");
  EXPECT_EQ(NewMaskName(name, nullptr), 3);
  EXPECT_STREQ(name, "Maske_3+");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).initial, "Maske_3");
  EXPECT_EQ(prompts.Asked(0).textId, kNewMaskPromptString);
}

// The name dialog proposes "Maske_" and the smallest id in 1..65534 that no mask uses.
TEST_F(MaskStoreTest, TheProposedNameCarriesTheSmallestFreeId) {
  const struct {
    std::vector<uint16_t> taken;
    uint16_t id;
    const char* proposed;
  } cases[] = {
      {{}, 1, "Maske_1"},
      {{2, 3}, 1, "Maske_1"},
      {{1, 2, 4}, 3, "Maske_3"},
  };
  for (const auto& c : cases) {
    for (uint16_t id : c.taken) StoreMask(id, ("Andere_" + std::to_string(id)).c_str());
    char name[kNameSize] = "";
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, c.proposed);
    // Naming a mask adds no record: the first row gets id 1, and the second row finds 1 free again
    // although nothing has deleted it.
    EXPECT_EQ(NewMaskName(name, nullptr), c.id) << c.proposed;
    EXPECT_STREQ(name, c.proposed);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).initial, c.proposed);
    // The rows share one store, so each removes its masks; a leftover id would shift the smallest
    // free one in the next row.
    for (uint16_t id : c.taken) RecordStoreDelete(gAppStore, kMaskRecordType, id);
  }
}

TEST_F(MaskStoreTest, CancellingTheNameStoresNothing) {
  char name[kNameSize] = "";
  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kName);
  // An id of 0 tells the caller that there is no mask to store.
  EXPECT_EQ(NewMaskName(name, nullptr), 0);
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 0);
}

// The "+" goes on while the name stays within the store's 63 characters;
// a longer one would be cut back into a taken name, so the mask is refused.
TEST_F(MaskStoreTest, TheAppendedPlusStopsAtTheStoresNameLength) {
  // With "+" the 62 characters become 63 and still fit, while 63 would become 64.
  const std::string long62(62, 'm'), long63(63, 'n');
  StoreMask(1, long62.c_str());
  StoreMask(2, long63.c_str());
  const struct {
    std::string entered, stored;
    uint16_t id;
  } cases[] = {
      {long62, long62 + "+", 3},
      {long63, "", 0},
      {long63 + "zzz", "", 0},  // cut to the taken name first
  };
  // The entered name of 66 characters is cut to 63 and then equals mask 2's name, so it is refused
  // like the plain 63. Both masks stay stored throughout, and id 3 is offered without being used
  // up.
  for (const auto& c : cases) {
    char name[kNameSize] = "";
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, c.entered);
    EXPECT_EQ(NewMaskName(name, nullptr), c.id) << c.entered;
    if (c.id) {
      EXPECT_EQ(std::string(name), c.stored);
    }
  }
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 2);
}

// Pairs can be compared and printed by the test framework as they are.
std::vector<std::pair<int32_t, int32_t>> Points(const MaskPointList& list) {
  std::vector<std::pair<int32_t, int32_t>> points;
  for (const WinPoint& p : list.points) points.emplace_back(p.x, p.y);
  return points;
}

TEST(MaskPoints, TheLassoSkipsNearPointsClampsAndClosesOnTheStart) {
  const WinRect reference{0, 0, 100, 50};
  MaskPointList list;
  // The start is clamped like any later point, so (-5, 10) is kept as (0, 10). Right and bottom
  // lie outside the reference, which makes (99, 49) the last point inside.
  StartLasso(&list, WinPoint{-5, 10}, reference);
  const struct {
    WinPoint cursor;
    bool taken;
  } steps[] = {
      {{2, 12}, false},   // within 2 pixels both ways of (0, 10)
      {{3, 12}, true},    // 3 pixels across
      {{5, 14}, false},
      {{150, 60}, true},  // clamped to (99, 49)
      {{120, 70}, false}, // clamped to the same point
      {{50, 49}, true},
  };
  // Distance is measured from the last point taken, after clamping: (5, 14) is 2 away from (3, 12)
  // both ways and is skipped, while (50, 49) is 49 columns from (99, 49) and is kept.
  for (const auto& s : steps) EXPECT_EQ(AddLassoPoint(&list, s.cursor, reference), s.taken) << s.cursor.x;
  CloseOutline(&list);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 10}, {3, 12}, {99, 49}, {50, 49}, {0, 10}};
  EXPECT_EQ(Points(list), expected);
}

TEST(MaskPoints, ThePolygonClosesNearTheStartOrThePreviousVertex) {
  const struct {
    const char* name;
    std::vector<WinPoint> clicks;
    size_t closedAt;  // the click that closes, or clicks.size() when none does
    size_t points;
  } cases[] = {
      {"near the start", {{10, 10}, {60, 10}, {60, 40}, {12, 8}}, 3, 4},
      {"on the previous vertex", {{10, 10}, {60, 10}, {60, 40}, {61, 42}}, 3, 4},
      {"open", {{10, 10}, {60, 10}, {60, 40}, {13, 10}}, 4, 4},
      {"a second click near the first", {{10, 10}, {11, 11}}, 1, 2},
  };
  for (const auto& c : cases) {
    MaskPointList list;
    size_t closedAt = c.clicks.size();
    // The loop ends with the closing click, since closedAt then no longer equals the number of
    // clicks.
    for (size_t i = 0; i < c.clicks.size() && closedAt == c.clicks.size(); ++i)
      if (AddPolygonVertex(&list, c.clicks[i])) closedAt = i;
    EXPECT_EQ(closedAt, c.closedAt) << c.name;
    // The closing click is not stored itself. Three vertices and a copy of the start make 4
    // points, and the last is exactly (10, 10), not the clicked (12, 8).
    EXPECT_EQ(list.points.size(), c.points) << c.name;
    if (closedAt < c.clicks.size()) {
      EXPECT_EQ(list.points.back().x, 10) << c.name;
      EXPECT_EQ(list.points.back().y, 10) << c.name;
    }
  }
  EXPECT_TRUE(IsNearStartPoint(10, 10, 12, 8, 2));
  // The distance of 2 is still near; 3 columns are not, even in the same row.
  EXPECT_FALSE(IsNearStartPoint(10, 10, 13, 10, 2));
}

TEST(MaskPoints, TheListGrowsByAHundredPoints) {
  MaskPointList list;
  AddTrackPoint(&list, WinPoint{0, 0});
  EXPECT_EQ(list.points.capacity(), 100u);
  // This brings the list to 101 points, one more than the first hundred places hold.
  for (int i = 1; i <= 100; ++i) AddTrackPoint(&list, WinPoint{i, 0});
  EXPECT_EQ(list.points.capacity(), 200u);
}

class MaskMappingCacheTest : public testing::Test {
 protected:
  void TearDown() override {
    SetPreviewOrientation(0, 0, 0);
    FreeMaskRegionCache();
  }
};

TEST_F(MaskMappingCacheTest, TheSameAreaReferenceAndFlagsComeFromTheCache) {
  SetPreviewOrientation(1, 0, 1);
  const std::vector<WinRect> area = {{10, 20, 30, 40}};
  // The area and reference are taken by value because the mapping overwrites both; each call
  // therefore starts from unmapped rectangles.
  auto map = [&](std::vector<WinRect> in, WinRect reference, bool toStored) {
    MapMaskRegionToPreview(&in, &reference, toStored);
    return std::make_pair(Sides(in.at(0)), Sides(reference));
  };
  const uint32_t before = MaskMappingCacheHits();
  const auto first = map(area, WinRect{0, 0, 100, 80}, false);
  // The first mapping is no hit, so the counter stands still; only the identical second call
  // raises it.
  EXPECT_EQ(MaskMappingCacheHits(), before);
  EXPECT_EQ(map(area, WinRect{0, 0, 100, 80}, false), first);
  EXPECT_EQ(MaskMappingCacheHits(), before + 1);
  // Another reference, direction or orientation is mapped afresh.
  map(area, WinRect{0, 0, 100, 81}, false);
  // Each of these calls differs from the one before in a single respect: first the reference
  // height, then the direction, then the orientation.
  map(area, WinRect{0, 0, 100, 81}, true);
  SetPreviewOrientation(0, 1, 1);
  map(area, WinRect{0, 0, 100, 81}, true);
  EXPECT_EQ(MaskMappingCacheHits(), before + 1);
  // After freeing, even the call just made has to be mapped again.
  FreeMaskRegionCache();
  map(area, WinRect{0, 0, 100, 81}, true);
  EXPECT_EQ(MaskMappingCacheHits(), before + 1);
}

// A mask of as many rectangles but other ones, under the same reference, is
// not the last one: it is mapped to its own place.
TEST_F(MaskMappingCacheTest, AnotherAreaOfAsManyRectanglesIsMappedAfresh) {
  SetPreviewOrientation(1, 0, 1);
  const WinRect reference{0, 0, 100, 80};
  auto map = [&](std::vector<WinRect> in) {
    WinRect mappedReference = reference;
    MapMaskRegionToPreview(&in, &mappedReference, false);
    return Sides(in.at(0));
  };
  const std::vector<WinRect> other = {{12, 22, 31, 44}};
  // The expected place is worked out first and the cache then freed, so that the other area is the
  // one kept when this one is mapped again. A cache that compared only the rectangle count and the
  // reference would return that area's place.
  const std::vector<int32_t> alone = map(other);
  FreeMaskRegionCache();
  map({{10, 20, 30, 40}});
  const uint32_t before = MaskMappingCacheHits();
  EXPECT_EQ(map(other), alone);
  EXPECT_EQ(MaskMappingCacheHits(), before);
}

}  // namespace
