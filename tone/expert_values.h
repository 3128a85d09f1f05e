// The expert dialog's grid without its window: which edit shows which tone
// value of which block, how a value is shown in the RGB levels or CMY percent
// display, and how a typed value is limited and stored.
#pragma once

#include <cstdint>

#include "records/frame_record.h"

constexpr int kExpertRows = 16;
constexpr int kExpertColumns = 4;
constexpr int kExpertGradationRows = 7;     // rows 0-6, one per gradation point
constexpr int kExpertSourceRow = 14;        // the mid-tone measuring point's source
constexpr int kExpertTargetRow = 15;        // and its target

// The edit of a row and column; 0 outside the grid.
int ExpertControlId(int row, int column);
// The row of an edit of rows 0-13; -1 for any other id (rows 14-15 too).
int ExpertRowOfControl(int id);
// The row (0-15) and column of any value edit; false for other ids.
bool ExpertCellOfControl(int id, int* row, int* column);
// The value edits: 1035-1072, 1076-1093 and 1102-1109.
bool IsExpertValueEdit(int id);
// The label of a row and the header of a column.
int ExpertRowLabelId(int row);
int ExpertHeaderId(int column);
// The string of a column's header text ("R", "C", ... "Gr"; ":" is appended).
uint32_t ExpertHeaderString(int column, bool rgbDisplay);
// The frame's tone block a column shows: (column + 1) mod 4, the master last.
int ExpertBlockOfColumn(int column);
// The gradation point of rows 0-6: the row in RGB display, 6 - row in CMY.
int ExpertGradationPoint(int row, bool rgbDisplay);

// 0..256 shown as ink percent, 100..0, truncated toward zero.
int32_t ExpertPercent(int32_t level);
// 0..255 shown as ink percent, rounded.
int32_t ExpertPercent8(int32_t level);

// What the field shows for the frame.
int32_t ExpertShownValue(const FrameRecord& frame, int row, int column, bool rgbDisplay);
// Stores a typed value (notNumber: the text was empty or no number; typed then
// holds what the field showed) into the frame within the row's limits; true
// when the field must be corrected (the value was limited or was no number).
bool ApplyExpertValue(FrameRecord* frame, int row, int column, bool rgbDisplay, double typed, bool notNumber);
