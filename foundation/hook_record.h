// A hook record as the module-attach check reads it back: the installed
// record beside its neutral default, both as pointer-sized words. Every
// library that declares a hook gives a view of it beside its Install
// function, and the check lists every view.
#pragma once

#include <cstddef>

struct HookRecordView {
  const char* name;
  const void* installed;
  const void* neutral;
  size_t size;
};

// The record as installed against a value-initialised one (its defaults).
template <class Record>
HookRecordView ViewHookRecord(const char* name, const Record& installed) {
  static const Record neutral{};
  return HookRecordView{name, &installed, &neutral, sizeof(Record)};
}

// The same with a neutral value other than the record's defaults.
template <class Record>
HookRecordView ViewHookRecord(const char* name, const Record& installed, const Record& neutral) {
  return HookRecordView{name, &installed, &neutral, sizeof(Record)};
}
