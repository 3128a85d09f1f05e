// The import of film profiles from another preferences file: the fuzzed bytes
// are that whole file, copied into an empty application store, whose profiles
// are then loaded as a frame would.
#include "sharpen/film_profiles.h"
#include "sharpen/film_point_list.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("zir_fuzz_film_source.prf", data, size);
  FileHandle source = path.empty() ? nullptr : OpenExistingFile(path.c_str());
  if (!source) return 0;
  FuzzStore app("zir_fuzz_film_app.prf");
  gAppStore = app.get();
  ImportFilmProfilesFrom(source);
  CloseFile(source);
  const int count = RecordStoreCount(gAppStore, kFilmRecordType);
  for (int index = 1; index <= count; ++index) {
    int32_t id = 0;
    if (!RecordStoreIdAtIndex(gAppStore, kFilmRecordType, index, &id)) continue;
    FilmPointList* list = nullptr;
    LoadFilmProfile(&list, id);
    FreeFilmPointList(list);
  }
  gAppStore = nullptr;
  return 0;
}
