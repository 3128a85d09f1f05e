/*
 * Answers each service call from public fields that the caller fills in beforehand. Sleeps and
 * beeps take no real time: they are recorded, and a sleep moves the scripted clock on. Cursor
 * reads drive the input script, since each step taken also replaces keysDown, which key queries
 * then see. Resource lookups and listings share one text key for the type, so numbered and named
 * types live in one map.
 */
#include "foundation/scripted_system.h"

#include <cctype>
#include <cstdint>
#include <cstring>

// Win32 passes a numbered type as a small integer in the pointer itself, so the value is tested
// before it may be read as text: 14 gives "#14".
std::string ScriptedSystem::ResourceTypeKey(const char* type) {
  auto number = reinterpret_cast<uintptr_t>(type);
  if (number < 0x10000) return "#" + std::to_string(number);
  return type;
}

bool ScriptedSystem::AsyncKeyDown(int virtualKey) { return keysDown.count(virtualKey) != 0; }

bool ScriptedSystem::MouseButtonsSwapped() { return buttonsSwapped; }

int ScriptedSystem::VirtualKeyForChar(char character) {
  // Letters and digits type with the key of their upper-case code, as on a plain keyboard.
  auto c = static_cast<unsigned char>(character);
  // 'a' and 'A' both give 65, while '-' gives -1.
  return std::isalnum(c) ? std::toupper(c) : -1;
}

void ScriptedSystem::SleepMilliseconds(uint32_t milliseconds) {
  sleptMilliseconds += milliseconds;
  ticks += milliseconds;
}

uint32_t ScriptedSystem::TickCount() { return ticks; }

LocalDateTime ScriptedSystem::LocalNow() { return localTime ? *localTime : SystemServices::LocalNow(); }

bool ScriptedSystem::RemovableDrive(const char*) { return removableDrives; }

bool ScriptedSystem::FreeDiskSpace(const char* root, uint64_t* bytes) {
  freeSpaceRoots.push_back(root);
  // On failure the caller's value stays untouched, though the root has been recorded already.
  if (freeSpaceKnown) *bytes = freeBytes;
  return freeSpaceKnown;
}

void ScriptedSystem::SoundBeep(uint32_t soundType) { beeps.push_back(soundType); }

bool ScriptedSystem::WindowsNT() { return windowsNT; }

bool ScriptedSystem::LibraryVersion(const char* library, uint32_t* major, uint32_t* minor) {
  auto found = libraryVersions.find(library);
  if (found == libraryVersions.end()) return false;
  *major = found->second.first;
  *minor = found->second.second;
  return true;
}

int ScriptedSystem::LoadStringResource(ModuleHandle, uint32_t id, char* text, int size) {
  auto found = strings.find(id);
  if (size <= 0) return 0;
  text[0] = '\0';
  if (found == strings.end()) return 0;
  // One byte is kept for the terminator: with size 5, a string of 6 characters is cut to 4.
  size_t length = found->second.size() < static_cast<size_t>(size - 1) ? found->second.size() : size - 1;
  std::memcpy(text, found->second.data(), length);
  text[length] = '\0';
  return static_cast<int>(length);
}

const void* ScriptedSystem::LoadResourceData(ModuleHandle, const char* type, uint32_t id, uint32_t* size) {
  auto found = resources.find({ResourceTypeKey(type), id});
  if (found == resources.end()) return nullptr;
  *size = static_cast<uint32_t>(found->second.size());
  // The pointer leads into the map's own vector, so it holds only until that entry is changed or
  // removed.
  return found->second.data();
}

std::vector<uint32_t> ScriptedSystem::ResourceIds(ModuleHandle, const char* type) {
  std::vector<uint32_t> ids;
  const std::string key = ResourceTypeKey(type);
  // The map is sorted by type, then id, so the ids come out ascending.
  for (const auto& entry : resources)
    if (entry.first.first == key) ids.push_back(entry.first.second);
  return ids;
}

bool ScriptedSystem::ModuleFileName(ModuleHandle, char* path, int size) {
  // A path as long as the buffer fails too, for the terminator needs a byte: 10 characters need
  // size 11.
  if (modulePath.empty() || modulePath.size() >= static_cast<size_t>(size)) return false;
  std::strcpy(path, modulePath.c_str());
  return true;
}

WinPoint ScriptedSystem::CursorPosition() {
  // Without any steps, keysDown and cursor stay as the test set them. After the last step the
  // cursor keeps its final point.
  if (nextInputStep < inputSteps.size()) {
    cursor = inputSteps[nextInputStep].point;
    keysDown = inputSteps[nextInputStep].keys;
    ++nextInputStep;
  } else if (!inputSteps.empty()) {
    keysDown.clear();
  }
  return cursor;
}
