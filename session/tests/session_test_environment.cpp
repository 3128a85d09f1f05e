/*
 * Gives each test a world of its own to open images in. SetUp takes the working directory as the
 * fixture folder, makes a new scratch folder under the system's temporary one, points the scripted
 * module path into it, resets the global device and data source state, and creates the application
 * store there. TearDown closes the device and the store before it deletes that folder. The
 * remaining helpers build full paths, read the recent images back from the store, and open an
 * image as the current one.
 */
#include "session/tests/session_test_environment.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "session/device_chooser.h"
#include "session/device_layer.h"
#include "session/device_platform.h"
#include "session/device_state.h"
#include "state/data_source_state.h"

namespace fs = std::filesystem;

char PathSeparator() { return static_cast<char>(fs::path::preferred_separator); }

void SessionTest::SetUp() {
  char folder[512];
  ASSERT_TRUE(GetCurrentFolder(folder, sizeof folder));
  fixtures_ = folder;
  if (fixtures_.back() != PathSeparator()) fixtures_ += PathSeparator();

  static int serial = 0;
  // Test programs run side by side: the clock keeps their folders apart.
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The serial number separates the tests of one program, whose clock readings could be equal.
  fs::path scratch = fs::temp_directory_path() /
                     ("zir_session_" + std::to_string(stamp) + "_" + std::to_string(++serial));
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  scratch_ = scratch.string() + PathSeparator();

  system_->modulePath = scratch_ + "QB ZIR.ds";
  // The texts as the module's string table holds them (code page 1252).
  system_->strings = {{300, "Quillbrook"},
                      {100, "Fehler"},
                      {200, "Notwendige Tiff Information fehlt."},
                      {210, "Nicht gen\xfc" "gend Hauptspeicher"},
                      {215, "Allgemeiner Datenfehler"},
                      {219, "Die Datei \x84%s\x93 ist keine lesbare PSD-Datei (Signatur 8BPS, Version 1)."},
                      {475, "Name der Bilddatei:"},
                      {478, "*.tif;*.jpg;*.psd"},
                      {479, "Bilddateien (*.tif;*.jpg;*.psd)"},
                      {1007, "Bild \xf6" "ffnen..."},
                      {1013, "\xdc" "bersicht \xfc" "ber: "},
                      {1015, "Bild-Ordner lokalisieren:"},
                      {1016, "\xdc" "bersicht..."}};

  gDeviceLayer = DeviceLayerState{};
  ResetDataSourceState();
  gAppStore = OpenOrCreateFile("QBApp (RazoZUR).prf", scratch_.c_str());
  ASSERT_NE(gAppStore, nullptr);
}

void SessionTest::TearDown() {
  CloseImageDevice();
  // The next SetUp takes the current folder as the fixture folder, so a test that changed it must
  // not pass the change on.
  SetCurrentFolder(fixtures_.c_str());
  CloseFile(gAppStore);
  gAppStore = nullptr;
  // With an error code remove_all does not throw, so a leftover file cannot fail a test that is
  // already over.
  std::error_code ignored;
  fs::remove_all(fs::path(scratch_), ignored);
}

std::string SessionTest::Fixture(const std::string& name) const {
  std::string path = fixtures_ + name;
  for (char& c : path)
    if (c == '/' || c == '\\') c = PathSeparator();
  return path;
}

std::string SessionTest::Scratch(const std::string& name) const { return scratch_ + name; }

std::vector<std::string> SessionTest::RecentNames() const {
  std::vector<std::string> names;
  int count = RecordStoreCount(gAppStore, kRecentImageType);
  // Ids are expected to run from 1 without a gap. A gap is reported, and its entry is still pushed
  // so that later names keep their places.
  for (int32_t id = 1; id <= count; ++id) {
    char name[kRecordNameSize] = {};
    if (!RecordStoreNameById(gAppStore, kRecentImageType, id, name)) ADD_FAILURE() << "a gap at id " << id;
    names.push_back(name);
  }
  return names;
}

std::string SessionTest::RecentPath(int32_t id) const {
  // One zeroed byte more than the record holds ends the text even if the stored path fills all its
  // bytes.
  char path[kRecentImagePathSize + 1] = {};
  uint32_t size = 0;
  EXPECT_TRUE(RecordStoreSize(gAppStore, kRecentImageType, id, &size));
  EXPECT_EQ(size, kRecentImagePathSize);
  RecordStoreRead(gAppStore, kRecentImageType, id, path, kRecentImagePathSize);
  return path;
}

bool SessionTest::TakeImage(const std::string& path) {
  // The path travels in the global and the entry carries only the index. A path too long for the
  // global is cut, but still ends in a zero.
  std::snprintf(gImagePath, sizeof gImagePath, "%s", path.c_str());
  DeviceEntry current = {};
  current.index = kCurrentImageIndex;
  return OpenSourceDevice(current);
}
