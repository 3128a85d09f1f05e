// The value rules of the auto-pipette factor and lamp control dialogs.
#include <gtest/gtest.h>

#include "frames/small_option_values.h"

// Checks the conversion between the mid factor shown in the dialog and the one stored, and the
// clamping of lamp values, with plain numbers and no dialog.
TEST(SmallOptionValues, MidFactorIsShownTruncatedFromBaseAndOffset) {
  const struct {
    float base, stored;
    int32_t shown;
  } cases[] = {{0.0f, 0.0f, 0}, {2.5f, 3.7f, 28}, {-1.25f, -2.0f, -14}, {4.0f, 60.0f, 100}};
  // The base counts tenfold: 2.5 x 10 + 3.7 = 28.7 shows 28, and -12.5 - 2 = -14.5 shows -14, cut
  // towards zero.
  for (const auto& c : cases) EXPECT_EQ(ShownMidFactor(c.base, c.stored), c.shown) << c.base << " " << c.stored;
}

TEST(SmallOptionValues, TypedMidFactorIsClampedBeforeTheBaseIsTakenOff) {
  bool clamped = false;
  EXPECT_FLOAT_EQ(StoredMidFactor(150, 2.5f, 0, 100, &clamped), 75.0f);  // 100 - 2.5 x 10
  EXPECT_TRUE(clamped);
  EXPECT_FLOAT_EQ(StoredMidFactor(40, 2.5f, 0, 100, &clamped), 15.0f);
  EXPECT_FALSE(clamped);
  // 5 is first clamped to 0, then 1.0 x 10 is taken off.
  EXPECT_FLOAT_EQ(StoredMidFactor(5, 1.0f, -100, 0, &clamped), -10.0f);
  EXPECT_TRUE(clamped);
  // Back again, 75 + 25 gives 100. The clamped flag may be null.
  EXPECT_EQ(ShownMidFactor(2.5f, StoredMidFactor(150, 2.5f, 0, 100, nullptr)), 100);
}

TEST(SmallOptionValues, LampValuesStayInTheDeviceRange) {
  EXPECT_EQ(ClampLampValue(-5, 10, 200), 10);
  EXPECT_EQ(ClampLampValue(0, 10, 200), 10);  // an unreadable text counts as 0
  EXPECT_EQ(ClampLampValue(300, 10, 200), 200);
  EXPECT_EQ(ClampLampValue(123.9, 10, 200), 123);
}
