// A densitometer readout while an L*a*b* scan runs: the host asks for one
// between two bands, and the scan's bands stay what they are without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "records/defaults_block.h"
#include "session/scan_session.h"
#include "session/tests/scan_test_support.h"
#include "state/data_source_state.h"
#include "ui/shell/colour_readouts.h"

namespace {

class LabScanReadouts : public ScanTest {
 protected:
  void BetweenBands() override {
    if (!readouts_) return;
    const uint8_t rgb[3] = {10, 200, 90};
    uint8_t lab[3];
    RgbToLabReadout(rgb, lab);
    ++readoutCount_;
  }
  bool readouts_ = false;
  int readoutCount_ = 0;
};

TEST_F(LabScanReadouts, ReadoutsBetweenBandsLeaveTheBandsAlone) {
  SetDefault<int16_t>(gDefaults, kDefaultOutputCmsMode, 4);
  const ScannedImage plain = Scan(OpenFrame("scan_rgb24", 8, true));
  ASSERT_EQ(plain.bandHeights.size(), 2u) << "a readout falls between two converted bands";
  readouts_ = true;
  const ScannedImage read = Scan(OpenFrame("scan_rgb24", 8, true));
  EXPECT_GE(readoutCount_, 2);
  EXPECT_EQ(read.bandHeights, plain.bandHeights);
  EXPECT_TRUE(read.samples == plain.samples);
}

// The scan's tables go with its end: a readout afterwards takes the display
// gamma as it is then, not the one the scan ran with.
TEST_F(LabScanReadouts, AReadoutAfterTheScanTakesTheDisplayGammaAsItIsThen) {
  const uint8_t rgb[3] = {10, 200, 90};
  SetDefault(gDefaults, kDefaultDisplayGamma, 2.2f);
  uint8_t expected[3];
  ASSERT_TRUE(RgbToLabReadout(rgb, expected));
  SetDefault(gDefaults, kDefaultDisplayGamma, 1.0f);
  SetDefault<int16_t>(gDefaults, kDefaultOutputCmsMode, 4);
  Scan(OpenFrame("scan_rgb24", 8, true));
  ReportScannerStatus();  // the scan's end, as the host's MSG_ENDXFER brings it
  SetDefault(gDefaults, kDefaultDisplayGamma, 2.2f);
  uint8_t after[3];
  ASSERT_TRUE(RgbToLabReadout(rgb, after));
  EXPECT_EQ(std::vector<uint8_t>(after, after + 3), std::vector<uint8_t>(expected, expected + 3));
}

}  // namespace
