// One row of the job list drawn for the list box's owner-draw message.
#pragma once

#include <windows.h>

#include <cstdint>

class JobItem;

// The job manager's list of entries and its row height.
constexpr int kJobEntryList = 1250;
constexpr int kJobRowHeight = 62;

// The job manager's row of the 1-based entry drawn again when shown; one not
// shown becomes the top row when scroll is set.
void RedrawJobRow(int16_t index, int16_t scroll);
// Draws the entry's row (thumbnail, pictures, four lines, status mark) into
// a memory DC and copies it to itemRect of dc; nothing when the memory DC or
// its bitmap cannot be made.
void DrawJobRow(HDC dc, const RECT& itemRect, UINT action, UINT state, bool isEditedRow, const JobItem& item);
