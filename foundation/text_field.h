// Text put into a fixed field of the records and dialogs.
#pragma once

#include <cstddef>

// Copies text into a field of size bytes: cut to fit, always ended; a null
// text leaves the field empty. The bytes after the end are left as they were.
void CopyTextToField(char* field, size_t size, const char* text);
