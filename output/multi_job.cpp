/*
 * Looks for output names shared between the jobs of a run and asks the user before such a run goes
 * on; separately works out how far to scroll the job list.
 */
#include "output/multi_job.h"

#include <algorithm>
#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/memory.h"
#include "output/job_run.h"
#include "output/output_names.h"

namespace {

bool BlockHoldsName(const char* block, const char* name) {
  for (const char* other = block; other && *other; other += std::strlen(other) + 1)
    if (SamePathText(other, name)) return true;
  return false;
}

}  // namespace

bool JobOutputsOverlap(const std::vector<const char*>& blocks) {
  for (size_t job = 0; job < blocks.size(); ++job)
    for (const char* name = blocks[job]; name && *name; name += std::strlen(name) + 1)
      for (size_t later = job + 1; later < blocks.size(); ++later)
        if (BlockHoldsName(blocks[later], name)) return true;
  return false;
}

bool ConfirmDistinctJobOutputs(const std::vector<const char*>& blocks, WindowHandle owner) {
  if (!JobOutputsOverlap(blocks)) return true;
  return ShowAlert(GetModuleInstance(), kWarningCaptionString, kSameJobOutputsString, true, owner) == kAnswerYes;
}

// Row 20 with 10 visible of 100 gives 15, row 2 gives 0, and an empty list gives 0.
int MiddleTopRow(int row, int visibleRows, int count) {
  return std::max(0, std::min(row - visibleRows / 2, count - 1));
}
