/*
 * Maps control and menu command ids to a point from 0 to 3, reads and writes each point's colour
 * model in the defaults block, and works out how far the blocks close up. No state is kept between
 * calls. The layout depends on the models' value rows, so a new model or set mask needs a new
 * layout.
 */
#include "tone/fixed_pipette_layout.h"

#include <algorithm>

// Indexed by point. The ids follow no formula, the marks at index 2 being 1525, 1526, 1527, 1524
// and 1560 from the top down, so lookups have to search the table.
const FixedPointBlockIds kFixedPointBlocks[4] = {
    {1465, 1461, 1460, {1440, 1441, 1442, 1443, 1463}, {1444, 1445, 1446, 1447, 1469},
     {1448, 1449, 1450, 1451, 1470}, {1452, 1453, 1454, 1455, 1471}, {1456, 1457, 1458, 1459, 1472}},
    {1466, 1487, 1488, {1505, 1506, 1507, 1508, 1554}, {1489, 1490, 1491, 1492, 1555},
     {1493, 1494, 1495, 1496, 1556}, {1497, 1498, 1499, 1500, 1557}, {1502, 1503, 1504, 1501, 1558}},
    {1467, 1510, 1511, {1528, 1529, 1530, 1531, 1559}, {1512, 1513, 1514, 1515, 1562},
     {1516, 1517, 1518, 1519, 1563}, {1520, 1521, 1522, 1523, 1564}, {1525, 1526, 1527, 1524, 1560}},
    {1468, 1532, 1533, {1550, 1551, 1552, 1553, 1568}, {1534, 1535, 1536, 1537, 1565},
     {1538, 1539, 1540, 1541, 1566}, {1542, 1543, 1544, 1545, 1567}, {1547, 1548, 1549, 1546, 1561}},
};

uint8_t FixedPointModelOf(const DefaultsBlock& defaults, int point) {
  const uint8_t* p = &defaults.bytes[kDefaultFixedPointColorModels.offset + 4 * point];
  const uint32_t model = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  // Compared before narrowing: a stored 257 cut to a byte would pass for CMYK.
  return static_cast<uint8_t>(model < kFixedPointModelCount ? model : uint32_t{kPointRgb});
}

void SetFixedPointModel(DefaultsBlock& defaults, int point, uint8_t model) {
  uint8_t* p = &defaults.bytes[kDefaultFixedPointColorModels.offset + 4 * point];
  p[0] = model;
  // A stale upper byte would push the stored value past the model count and make it read back as
  // RGB.
  p[1] = p[2] = p[3] = 0;
}

int FixedPointValueRows(uint8_t model) {
  if (model == kPointGrey) return 1;
  if (model == kPointCmyk) return 5;
  return 3;
}

uint8_t NextFixedPointModel(uint8_t model) {
  return static_cast<uint8_t>(model + 1 < kFixedPointModelCount ? model + 1 : int{kPointRgb});
}

int FixedPointOfControl(int controlId) {
  for (int p = 0; p < 4; ++p) {
    const FixedPointBlockIds& b = kFixedPointBlocks[p];
    if (controlId == b.label || controlId == b.swatch || controlId == b.gamut) return p;
    for (int r = 0; r < kFixedPointRows; ++r)
      for (int id : {b.channelLabels[r], b.first[r], b.second[r], b.third[r], b.marks[r]})
        if (id == controlId) return p;
  }
  return -1;
}

bool FixedPointMenuCommand(int id, int* point, uint8_t* model) {
  const int offset = id - kFixedPointMenuFirst;
  // Id 10445 has offset 45, so point 2 and model 5; 10407 leaves remainder 7, which is no model.
  // The outputs stay untouched on failure.
  if (offset < 0 || offset >= 4 * kFixedPointMenuStep || offset % kFixedPointMenuStep >= kFixedPointModelCount)
    return false;
  *point = offset / kFixedPointMenuStep;
  *model = static_cast<uint8_t>(offset % kFixedPointMenuStep);
  return true;
}

namespace {

bool IsSet(uint8_t setMask, int point) { return (setMask >> point & 1) != 0; }

int RowsOf(uint8_t setMask, const uint8_t models[4], int a, int b) {
  int rows = 0;
  // A point that is not set adds nothing, so a row with none set has 0 rows.
  for (int p : {a, b})
    if (IsSet(setMask, p)) rows = std::max(rows, FixedPointValueRows(models[p]));
  return rows;
}

}  // namespace

FixedPipetteLayout LayOutFixedPipette(uint8_t setMask, const uint8_t models[4], const FixedPipetteGeometry& g) {
  FixedPipetteLayout out{};
  out.upperRows = RowsOf(setMask, models, 0, 1);
  out.lowerRows = RowsOf(setMask, models, 2, 3);
  out.lowerShift = -(kFixedPointRows - out.upperRows) * g.rowPitch;
  out.twoColumns = IsSet(setMask, 1) || IsSet(setMask, 3);
  out.lowerRow = IsSet(setMask, 2) || IsSet(setMask, 3);
  out.width = (out.twoColumns ? g.rightRight : g.leftRight) + g.margin;
  // With a pitch of 10, 3 upper rows and 1 lower row, the shift is -20 and the missing lower rows
  // take off another 40.
  out.height = out.lowerRow
                   ? g.lowerBottom + out.lowerShift - (kFixedPointRows - out.lowerRows) * g.rowPitch + g.margin
                   : g.upperBottom - (kFixedPointRows - out.upperRows) * g.rowPitch + g.margin;
  return out;
}

int ClampCurrentFixedPoint(int current, uint8_t setMask) {
  // Gaps do not count: with points 0 and 3 set, a current 1 stays 1.
  int highest = 0;
  for (int p = 0; p < 4; ++p)
    if (IsSet(setMask, p)) highest = p;
  return current > highest ? highest : current;
}
