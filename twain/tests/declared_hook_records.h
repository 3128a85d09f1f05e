// The hook records the data source's headers declare, each with its header:
// the list is written at build time from the declarations themselves.
#pragma once

#include <cstddef>

#include "foundation/hook_record.h"

struct DeclaredHookRecord {
  const char* header;
  HookRecordView (*view)();
};

extern const DeclaredHookRecord kDeclaredHookRecords[];
extern const size_t kDeclaredHookRecordCount;
