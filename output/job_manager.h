// The job manager's state that the main window and the palette ask about.
#pragma once

// True while a job entry's frame is loaded into the main window for editing.
bool IsEditingJobEntry();
// The entries of the open job check their resolution and scale against the
// device's limits again, their thumbnails and rows redrawn.
void RevalidateJobEntries();
