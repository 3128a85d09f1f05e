/*
 * Turns a filled LogHeaderFacts into the header text without asking the system for anything
 * itself. BuildLogHeader joins the blocks in a fixed order and takes the variable parts from the
 * smaller text functions. PathLevels and LockingLines both walk the list that Levels makes, so
 * states gathered in the order of the first fit the lines of the second by index.
 */
#include "foundation/log/log_header.h"

#include <cstdarg>
#include <cstdio>

namespace {

const char kLineEnd[] = "\r\n";

// A result longer than 511 characters is cut. The path and version lines are joined as strings
// instead and keep their full length.
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

void AddLine(std::string& out, const std::string& line) { out += line + kLineEnd; }
void AddEmptyLines(std::string& out, int count) {
  for (int i = 0; i < count; ++i) out += kLineEnd;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

const char* LockText(LockState state) {
  switch (state) {
    case kPathLocked:
      return ">: LOCKED";
    case kPathUnlocked:
      return ">: unlocked";
    case kPathUnreadable:
      break;
  }
  return ">: ????";
}

// Every line feed of the version texts becomes a blank, so that the entry stays on one line.
std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// One level of a path: the name its line shows and the path its state is read at.
struct PathLevel {
  std::string name, queried;
};

// Walks from the file up to the root. "C:\X\file.ds" gives the names file.ds, X and C:, queried at
// "C:\X\file.ds", "C:\X" and "C:\".
std::vector<PathLevel> Levels(const std::string& path) {
  std::vector<PathLevel> levels;
  std::string level = path;
  while (!level.empty()) {
    while (level.size() > 1 && IsSeparator(level.back())) level.pop_back();
    size_t separator = level.find_last_of("\\/");
    // The root is reached when no separator is left, or when the level is a lone separator; other
    // trailing ones were stripped above.
    bool isRoot = separator == std::string::npos || separator + 1 == level.size();
    // The drive has no name of its own: the whole remaining path stands for it.
    std::string name = isRoot ? level : level.substr(separator + 1);
    // A bare "C:" means the current folder of that drive on Windows, so the backslash is added to
    // ask for its root.
    std::string queried = isRoot && !level.empty() && level.back() == ':' ? level + "\\" : level;
    levels.push_back({name, queried});
    if (isRoot) break;
    // For "/usr" the separator is at 0, so nothing remains and the loop ends without a level for
    // "/".
    level.erase(separator);
  }
  return levels;
}

}  // namespace

std::vector<std::string> PathLevels(const std::string& path) {
  std::vector<std::string> queried;
  for (const PathLevel& level : Levels(path)) queried.push_back(level.queried);
  return queried;
}

std::string LockingLines(const std::string& path, const std::vector<LockState>& states) {
  std::string out;
  const std::vector<PathLevel> levels = Levels(path);
  for (size_t i = 0; i < levels.size(); ++i) {
    const LockState state = i < states.size() ? states[i] : kPathUnreadable;
    AddLine(out, "Locking      : <" + levels[i].name + LockText(state));
  }
  return out;
}

std::string FreeSpaceText(uint64_t freeBytes) {
  double megabytes = static_cast<double>(freeBytes) / 1048576.0;
  // Both limits belong to the smaller unit: exactly 1024 MB is still shown in MB, and exactly 1 MB
  // as 1024 KB.
  if (megabytes > 1024.0) return Format(" (%4.2f GB free)", megabytes / 1024.0);
  if (megabytes <= 1.0) return Format(" (%4.f KB free)", megabytes * 1024.0);
  return Format(" (%4.f MB free)", megabytes);
}

std::string SystemName(const SystemVersion& version) {
  switch (version.platform) {
    case kPlatformWindows9x:
      // Versions up to 4.0 count as 95, and any higher one as 98.
      return version.major < 4 || (version.major == 4 && version.minor == 0) ? "Microsoft Windows 95 "
                                                                               : "Microsoft Windows 98 ";
    case kPlatformWindowsNT:
      if (version.major <= 4) return "Microsoft Windows NT ";
      if (version.major == 5) return "Microsoft Windows 2000 ";
      // From major version 6 on the name is empty, and the system line then shows only the version
      // details.
      return "";
    case kPlatformOther:
      break;
  }
  return "";
}

std::string MemoryText(uint64_t physicalMemoryBytes) {
  // The added 655360 bytes are 0.625 MB, so 64 MB becomes 64.625 and prints as " 65 MB RAM".
  return Format("%3.f MB RAM", static_cast<double>(physicalMemoryBytes + 655360) / 1048576.0);
}

std::string BuildLogHeader(const LogHeaderFacts& facts) {
  std::string out;
  AddLine(out, "*** Quillbrook LOGFILE ***");
  AddEmptyLines(out, 1);
  for (int i = 0; i < 6; ++i) {
    if (!facts.supportLines[i].empty()) AddLine(out, facts.supportLines[i]);
    // The blank line follows the third support text even when that text is empty and its own line
    // is left out.
    if (i == 2) AddEmptyLines(out, 1);
  }
  AddEmptyLines(out, 2);

  const LocalTime& t = facts.time;
  AddLine(out, Format("Date and time: %ld.%ld.%ld  %ld:%ld:%ld", static_cast<long>(t.day), static_cast<long>(t.month),
                      static_cast<long>(t.year), static_cast<long>(t.hour), static_cast<long>(t.minute),
                      static_cast<long>(t.second)));
  AddEmptyLines(out, 1);
  AddLine(out, "Platform     : PC");
  AddLine(out, "Plugin       : Twain");
  AddLine(out, Format("Host         : %s, %s, %s", facts.hostManufacturer.c_str(), facts.hostFamily.c_str(),
                      facts.hostProduct.c_str()));
  AddEmptyLines(out, 1);
  AddLine(out, "Path         : " + facts.modulePath);
  AddEmptyLines(out, 1);
  out += LockingLines(facts.modulePath, facts.pathLocks);
  AddEmptyLines(out, 1);

  // An empty volume list skips the whole block, so that no second blank line appears before the
  // version.
  if (facts.listVolumes && !facts.volumes.empty()) {
    for (const VolumeFreeSpace& volume : facts.volumes) {
      AddLine(out, "Volume       : " + volume.root + FreeSpaceText(volume.freeBytes));
    }
    AddEmptyLines(out, 1);
  }

  AddLine(out, "Version      : " + OnOneLine(facts.versionText));
  AddEmptyLines(out, 1);
  const SystemVersion& system = facts.system;
  if (system.known) {
    // Only the low 16 bits of the build are printed: 0x040A08AE shows as 2222.
    AddLine(out, "System       : " + SystemName(system) +
                     Format("(Version %d.%d %s, Build %d)", static_cast<int>(system.major),
                            static_cast<int>(system.minor), system.servicePack.c_str(),
                            static_cast<int>(system.build & 0xFFFF)));
  }
  AddLine(out, "Memory       : " + MemoryText(facts.physicalMemoryBytes));
  AddEmptyLines(out, 2);
  return out;
}
