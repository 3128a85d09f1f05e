// The rules of "Multi Job", which runs several stored jobs one after the
// other: whether two jobs would write the same file, and where the list
// scrolls to show the job in hand.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/dialogs/prompts.h"

enum : uint32_t { kSameJobOutputsString = 151 };

// Each block holds one job's output names (OutputNameBlock: names with their
// zeros, one more zero at the end; null for none). True when a name of one
// job equals, without regard to case, a name of a later job.
bool JobOutputsOverlap(const std::vector<const char*>& blocks);
// With overlapping outputs the warning 151 asks (Yes/No); true to go on.
bool ConfirmDistinctJobOutputs(const std::vector<const char*>& blocks, WindowHandle owner);
// The top row that puts the row in the middle of the visible rows, kept within 0 and count - 1.
int MiddleTopRow(int row, int visibleRows, int count);
