// The clean-up dialog in which the user deletes stored records of one type.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/file_io.h"
#include "foundation/record_type.h"

// Turns a stored name into a display name (direction 1; returns whether the
// record is listed) or a display name back into the stored name (direction 0).
typedef bool (*RecordNameConverter)(char* out, const char* in, int direction, void* context);

enum : int {
  kRecordCleanupDialog = 1559,  // "Resourcen Löschen"
  kRecordCleanupDelete = 1469,  // "Löschen"
  kRecordCleanupEnd = 1470,     // "Beenden"
  kRecordCleanupList = 1471,
};

// Modal over the owner: lists the records of the type whose id is at least
// minimumId (sorted by name without regard to case, or in store order) and
// deletes the selected ones on "Löschen". One at a time: a second call while
// the dialog is open does nothing. The caller refills its own lists afterwards.
void RunRecordCleanupDialog(HWND owner, FileHandle store, RecordType type, int32_t minimumId, bool sorted,
                            RecordNameConverter converter, void* context);
