/*
 * Finds ICC profiles and separation tables on disk, decides which of them the defaults select, and
 * reads descriptions, gamma and whole profiles from them. Three file-level lists are built on
 * first request and shared by the combo entries and the CMYK file search, until FreeProfileLists
 * drops them. For embedding, the settings and the frame give a kind, the kind gives a path, and
 * the path is either loaded into memory or turned into a description. An empty path means that
 * there is nothing to embed. Tags are read through ReadProfileElement, which bounds their size.
 */
#include "color/profile_files.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "color/color_management.h"
#include "foundation/file_io.h"
#include "foundation/least_squares.h"
#include "foundation/log/module_string.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "state/module_state.h"

namespace {

constexpr uint32_t kDescriptionTag = 0x64657363;  // 'desc'
constexpr uint32_t kGreyTrcTag = 0x67545243;      // 'gTRC'
constexpr uint32_t kCurveType = 0x63757276;       // 'curv'
constexpr uint32_t kCmykSpace = 0x434D594B;       // 'CMYK'
constexpr uint32_t kPrinterClass = 0x70727472;    // 'prtr'
// The text of a 'desc' element follows its type signature, four reserved bytes and a four-byte
// length.
constexpr size_t kDescriptionTextOffset = 12;
constexpr size_t kCurveEntriesOffset = 12;
// The elements read here are small: a tone curve of 65535 entries takes 128 KB.
constexpr uint32_t kLargestProfileElement = 1u << 20;
// Folder entries carry 1 to 255 as item data and printer entries 256 to 65280 in steps of 256. A
// 256th folder entry would get the same number as the first printer entry.
constexpr int kComboSectionLimit = 255;
constexpr size_t kPathSize = 260;

// Null means "not built yet" for these three lists, so a search that found nothing is repeated on
// the next request.
NameNode* gSeparationList = nullptr;
PathPairNode* gFolderCmykList = nullptr;
PathPairNode* gPrinterCmykList = nullptr;

bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// The result includes the dot. Without a dot it points at the closing zero, so it is an empty
// string and not null.
const char* LastExtension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot ? dot : name + std::strlen(name);
}

// "*.ast" and "*.ic?" as the system matches them: the extension, ignoring case.
bool IsSeparationTableName(const char* name) { return EqualsIgnoringCase(LastExtension(name), ".ast"); }
// The length of 4 counts the dot, and the last character is free. This lets in more than
// IsIccExtension does; files that cannot be opened as profiles drop out in OpenWithHeader.
bool IsProfileFileName(const char* name) {
  const char* extension = LastExtension(name);
  return std::strlen(extension) == 4 && std::tolower(static_cast<unsigned char>(extension[1])) == 'i' &&
         std::tolower(static_cast<unsigned char>(extension[2])) == 'c';
}

// Profiles store numbers with the high byte first. The casts keep the shift by 24 out of signed
// arithmetic.
uint32_t U32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

// The file name without its last extension.
std::string BareFileName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  std::string text(name);
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
}

// Returns bare names, to which the callers add the folder. The callback captures nothing, so the
// filter and the result list reach it through the context pointer.
std::vector<std::string> FilesOf(const char* folder, bool (*accept)(const char*)) {
  struct Visit {
    bool (*accept)(const char*);
    std::vector<std::string> names;
  } visit{accept, {}};
  ForEachFileInFolder(
      folder,
      [](const char* name, void* context) {
        auto* v = static_cast<Visit*>(context);
        if (v->accept(name)) v->names.emplace_back(name);
      },
      &visit);
  return visit.names;
}

// Opens the profile file and reads its header; null when either fails.
ColorProfileHandle OpenWithHeader(const std::string& path, ColorProfileHeader* header) {
  ColorProfileHandle profile = nullptr;
  const ColorProfileLocation location = FileProfileLocation(path.c_str());
  if (CmsOpenColorProfile(&profile, &location, 0) != 0) return nullptr;
  // The caller only sees null and could not close the profile, so it is closed here. On success
  // the caller must close it.
  if (CmsGetColorProfileHeader(profile, header) != 0) {
    CmsCloseColorProfile(profile);
    return nullptr;
  }
  return profile;
}

std::string DescriptionOrName(ColorProfileHandle profile, const std::string& path) {
  std::string text = ProfileDescription(profile);
  return text.empty() ? BareFileName(path.c_str()) : text;
}

bool ColorDirectory(char* directory) {
  // The size tells the call how much room there is, so directory must have at least 256 bytes.
  uint32_t size = 256;
  return CmsGetColorDirectory(directory, &size);
}

// Keeps the entries from sectionStart on in byte order, capitals before small letters, and leaves
// earlier sections alone. Equal texts stay in the order of insertion because the search also
// passes over equal ones.
void InsertSorted(std::vector<ProfileComboEntry>& entries, size_t sectionStart, ProfileComboEntry entry) {
  size_t at = sectionStart;
  while (at < entries.size() && std::strcmp(entries[at].text.c_str(), entry.text.c_str()) <= 0) ++at;
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

// The item data numbers the node's place in the list, not its sorted place: the third printer node
// gets 3 * 256 = 768 wherever its text ends up. An empty list adds no separator either.
void AddPairSection(std::vector<ProfileComboEntry>& entries, const PathPairNode* list, uint32_t step) {
  if (!list) return;
  entries.push_back({"", kProfileComboSeparator});
  const size_t start = entries.size();
  uint32_t n = 1;
  for (const PathPairNode* node = list; node && n <= kComboSectionLimit; node = node->next, ++n) {
    InsertSorted(entries, start, {node->first, n * step});
  }
}

const char* CurrentScannerProfile() {
  const DefaultsArea area = gLightSourceFlag ? kDefaultScannerProfileTransparency : kDefaultScannerProfileReflective;
  return reinterpret_cast<const char*>(DefaultsBytes(gDefaults, area));
}

const char* DefaultsText(DefaultsArea area) { return reinterpret_cast<const char*>(DefaultsBytes(gDefaults, area)); }

// out needs kPathSize bytes; a longer text is cut to 259 characters and still gets its zero.
void CopyPath(char* out, const char* text) {
  const size_t length = strnlen(text, kPathSize - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

// Rounds halves up, for values that are not negative: 2.199 becomes 219.9 + 0.5, cut to 220, and
// so 2.2.
double TwoDecimals(double v) { return std::trunc(v * 100 + 0.5) * 0.01; }

// The slope of ln(y) over ln(x) of the curve's points; false when it cannot be fitted.
bool CurveSlope(const uint8_t* entries, uint32_t n, double* slope) {
  PolyModel* model = CreatePolyModel(0, 1, 1);
  PolySampleSet* samples = CreatePolySampleSet(static_cast<int>(n), 1);
  bool fitted = false;
  if (model && samples) {
    for (uint32_t i = 0; i < n; ++i) {
      const double x = static_cast<double>(i) / (n - 1);
      const double y = (entries[2 * i] << 8 | entries[2 * i + 1]) / 65535.0;
      // Points at or near zero are left out because their logarithm runs towards minus infinity.
      if (x > 0.000001 && y > 0.000001) {
        const double lx = std::log(x);
        AddPolySample(samples, &lx, std::log(y));
      }
    }
    fitted = FitPolynomialLeastSquares(model, samples);
    // The slope is copied out before the model that holds it is freed.
    if (fitted) *slope = PolyCoefficients(model)[1];
  }
  FreePolyBlock(model);
  FreePolyBlock(samples);
  return fitted;
}

}  // namespace

// The comparison is case-sensitive, so the extension must already be in lower case, as
// FindCmykProfileFile delivers it.
bool IsIccExtension(const char* extension) {
  return std::strcmp(extension, ".icm") == 0 || std::strcmp(extension, ".icc") == 0;
}

// Works in two calls, the first with a null buffer for the size and the second for the bytes. On
// every failure the element is left empty.
int16_t ReadProfileElement(ColorProfileHandle profile, uint32_t tag, std::vector<uint8_t>* element) {
  element->clear();
  uint32_t size = 0;
  int16_t status = CmsGetColorProfileElement(profile, tag, &size, nullptr);
  if (status != 0) return status;
  // The size comes from the profile's tag table: a damaged one may claim gigabytes.
  if (size > kLargestProfileElement) return kColorCallError;
  element->resize(size);
  status = CmsGetColorProfileElement(profile, tag, &size, element->data());
  // The second call may report a new size. A smaller one trims the element below, a larger one
  // than the buffer counts as a failure.
  if (status != 0 || size > element->size()) {
    element->clear();
    return status != 0 ? status : kColorCallError;
  }
  element->resize(size);
  return 0;
}

std::string ProfileDescription(ColorProfileHandle profile) {
  std::vector<uint8_t> element;
  // At least one byte must follow the offset, or there is no text to read.
  if (ReadProfileElement(profile, kDescriptionTag, &element) != 0 || element.size() <= kDescriptionTextOffset) {
    return "";
  }
  const char* text = reinterpret_cast<const char*>(element.data() + kDescriptionTextOffset);
  // The bound matters when the stored text has no closing zero.
  return std::string(text, strnlen(text, element.size() - kDescriptionTextOffset));
}

bool GetSeparationFolder(char* folder) {
  if (!GetSettingsFolder(folder)) return false;
  // The folder buffer has 256 bytes including the zero. The suffix has 15 characters, so a
  // settings folder of 240 characters just fits and one of 241 is refused.
  if (std::strlen(folder) + std::strlen("PPCMYK Profile\\") >= 256) return false;
  std::strcat(folder, "PPCMYK Profile\\");
  return true;
}

PathPairNode* EnumerateColorProfiles(uint32_t deviceClass, uint32_t colorSpace, uint32_t flags, PathPairNode* head) {
  char directory[256];
  if (!IsColorSystemLoaded() || !ColorDirectory(directory)) return head;
  // Without either flag the test below would accept every profile, so the list is returned
  // unchanged.
  if ((flags & (kMatchDeviceClass | kMatchColorSpace)) == 0) return head;
  for (const std::string& name : FilesOf(directory, IsProfileFileName)) {
    const std::string path = std::string(directory) + "\\" + name;
    ColorProfileHeader header;
    ColorProfileHandle profile = OpenWithHeader(path, &header);
    if (!profile) continue;
    // A flag that is not set makes its half of the test true; with both set, both header fields
    // must match.
    const bool matches = (!(flags & kMatchDeviceClass) || header.deviceClass == deviceClass) &&
                         (!(flags & kMatchColorSpace) || header.dataColorSpace == colorSpace);
    if (matches) head = PushPathPair(head, path.c_str(), DescriptionOrName(profile, path).c_str());
    CmsCloseColorProfile(profile);
  }
  return head;
}

const NameNode* SeparationList() {
  char folder[256];
  if (!gSeparationList && GetSeparationFolder(folder)) {
    for (const std::string& name : FilesOf(folder, IsSeparationTableName)) {
      gSeparationList = PushNameNode(gSeparationList, name.c_str());
    }
  }
  return gSeparationList;
}

const PathPairNode* FolderCmykList() {
  char folder[256];
  // The switch only stops the building: a list built earlier is still returned after colour
  // management is turned off.
  if (gIcmEnabled && !gFolderCmykList && GetSeparationFolder(folder)) {
    for (const std::string& name : FilesOf(folder, IsProfileFileName)) {
      // No backslash is added, because the separation folder already ends with one, unlike the
      // colour directory.
      const std::string path = folder + name;
      ColorProfileHeader header;
      ColorProfileHandle profile = OpenWithHeader(path, &header);
      if (!profile) continue;
      if (header.dataColorSpace == kCmykSpace) {
        gFolderCmykList = PushPathPair(gFolderCmykList, path.c_str(), DescriptionOrName(profile, path).c_str());
      }
      CmsCloseColorProfile(profile);
    }
  }
  return gFolderCmykList;
}

const PathPairNode* PrinterCmykList() {
  if (gIcmEnabled && !gPrinterCmykList) {
    gPrinterCmykList = EnumerateColorProfiles(kPrinterClass, kCmykSpace, kMatchDeviceClass | kMatchColorSpace, nullptr);
  }
  return gPrinterCmykList;
}

// Pointers obtained from the three list functions must not be used after this call.
void FreeProfileLists() {
  FreeNameList(&gSeparationList);
  FreePathPairList(&gFolderCmykList);
  FreePathPairList(&gPrinterCmykList);
}

std::vector<ProfileComboEntry> ProfileComboEntries() {
  const NameNode* separations = SeparationList();
  const PathPairNode* folder = FolderCmykList();
  const PathPairNode* printer = PrinterCmykList();
  char none[256];
  if (LoadResourceString(gResModule, kKeinCmykString, none, sizeof none) <= 0) none[0] = '\0';
  // The "none" entry stays on top because sorting starts at index 1. It shares item data 0 with
  // the separation tables, so only position or text tells them apart.
  std::vector<ProfileComboEntry> entries = {{none, 0}};
  for (const NameNode* node = separations; node; node = node->next) InsertSorted(entries, 1, {node->text, 0});
  AddPairSection(entries, folder, 1);
  AddPairSection(entries, printer, 256);
  return entries;
}

// Both outputs may be null and otherwise need kPathSize bytes. They are written only on success.
bool FindCmykProfileFile(char* path, char* extension) {
  char folder[256];
  if (!GetSeparationFolder(folder)) return false;
  const char* name = DefaultsText(kDefaultCmykSourceName);
  char found[kPathSize];
  // This path is the answer when the name is a separation table; for an ICC profile the searches
  // below replace it.
  CopyPath(found, (std::string(folder) + name).c_str());
  int position = 0;
  const bool table = FindNameInList(name, SeparationList(), &position);
  const PathPairNode* folderList = FolderCmykList();
  // The order sets the priority: table, then folder profile, then printer profile. The printer
  // list, which may have to open many files, is requested only when the first two fail.
  if (!table && !FindPathByFileName(name, folderList, found) && !FindPathByFileName(name, PrinterCmykList(), found)) {
    return false;
  }
  if (path) CopyPath(path, found);
  if (extension) {
    std::string lower = LastExtension(found);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    CopyPath(extension, lower.c_str());
  }
  return true;
}

int EmbeddedProfileKind(const FrameRecord* frame) {
  const int16_t input = GetDefault(gDefaults, kDefaultInputCmsMode);
  const int16_t output = GetDefault(gDefaults, kDefaultOutputCmsMode);
  const bool scannerSide = input >= 2 && input <= 4;
  // A 16-bit frame with this choice set ignores the output mode: with input mode 3 and output mode
  // 5 it gets the internal profile, not the CMYK one.
  if (frame->bitsPerChannel == 16 && frame->bitDepthChoice != 0) {
    return input == 1 ? kEmbedScanner : scannerSide ? kEmbedInternal : kEmbedNone;
  }
  switch (output) {
    case 2:
      return kEmbedOutput;
    case 5:
      return kEmbedCmyk;
    case 1:
      // In negative mode the input mode is not looked at; only the internal profile can be chosen,
      // and only when its path is set.
      if (GetDefault(gDefaults, kDefaultNegativeMode)) {
        return DefaultsText(kDefaultInternalProfile)[0] ? kEmbedInternal : kEmbedNone;
      }
      // With no scanner profile set for the current light source, the internal profile takes its
      // place.
      if (input == 1) return CurrentScannerProfile()[0] ? kEmbedScanner : kEmbedInternal;
      return scannerSide ? kEmbedInternal : kEmbedNone;
    default:
      return kEmbedNone;
  }
}

// path needs kPathSize bytes and ends up empty when nothing can be embedded.
void EmbeddedProfilePath(const FrameRecord* frame, char* path) {
  path[0] = '\0';
  switch (EmbeddedProfileKind(frame)) {
    case kEmbedScanner:
      CopyPath(path, CurrentScannerProfile());
      break;
    case kEmbedInternal:
      CopyPath(path, DefaultsText(kDefaultInternalProfile));
      break;
    case kEmbedOutput:
      CopyPath(path, DefaultsText(kDefaultOutputProfile));
      break;
    case kEmbedCmyk: {
      char extension[kPathSize];
      // The choice may be a separation table, which is no ICC profile. The search has already
      // filled the path by then, so it is cleared again.
      if (!FindCmykProfileFile(path, extension) || !IsIccExtension(extension)) path[0] = '\0';
      break;
    }
    default:
      break;
  }
}

// The kind and path functions do not check these conditions themselves, so ask this first, as
// GetFrameProfileDescription does.
bool EmbedsProfile(const FrameRecord* frame) {
  return gIcmEnabled && frame->colorMode == 2 && GetDefault(gDefaults, kDefaultEmbedIccProfile);
}

// On success the caller owns both the block and the profile opened on it and releases them with
// FreeEmbeddedProfile. On failure all three outputs are null or zero.
void LoadEmbeddedProfile(const FrameRecord* frame, MemHandle* bytes, uint32_t* size, ColorProfileHandle* profile) {
  *bytes = nullptr;
  *size = 0;
  *profile = nullptr;
  char path[kPathSize];
  EmbeddedProfilePath(frame, path);
  ColorProfileHandle file = nullptr;
  const ColorProfileLocation location = FileProfileLocation(path);
  if (path[0] == '\0' || CmsOpenColorProfile(&file, &location, 0) != 0) return;
  uint32_t length = 0;
  // The first call asks for the length, the second copies the profile. The last test rejects a
  // length that has grown beyond the block.
  bool loaded = CmsGetColorProfileFromHandle(file, &length, nullptr) == 0 && length > 0 &&
                (*bytes = NewMemHandle(length)) != nullptr &&
                CmsGetColorProfileFromHandle(file, &length, (*bytes)->data) == 0 && length <= (*bytes)->size;
  if (loaded) {
    // The new profile is opened on the block itself, so the block must stay in place as long as
    // the profile is open.
    const ColorProfileLocation memory{kProfileFromMemory, (*bytes)->data, length};
    loaded = CmsOpenColorProfile(profile, &memory, 0) == 0;
  }
  CmsCloseColorProfile(file);
  if (loaded) {
    *size = length;
  } else {
    // Also covers a failure after the block was allocated, which would otherwise leak.
    FreeEmbeddedProfile(bytes, profile);
  }
}

void FreeEmbeddedProfile(MemHandle* bytes, ColorProfileHandle* profile) {
  // The profile goes first because it was opened on the memory that is released next.
  if (*profile) CmsCloseColorProfile(*profile);
  *profile = nullptr;
  if (*bytes) DisposeMemHandle(*bytes);
  *bytes = nullptr;
}

int16_t OpenMonitorProfile(void* window, ColorProfileHandle* profile) {
  *profile = nullptr;
  if (!IsColorSystemLoaded()) return kColorCallError;
  char path[256] = "";
  // The host is asked only when its signature matches. Failing that, the screen's profile is tried
  // and then the standard colour space profile.
  const bool fromHost = gSession && gSession->hostSignature == kHostSignature8bim && HostMonitorProfilePath(path);
  if (!fromHost && !DisplayProfilePath(window, path) && !CmsGetStandardColorSpaceProfile(path, sizeof path)) {
    return kColorCallError;
  }
  const ColorProfileLocation location = FileProfileLocation(path);
  return CmsOpenColorProfile(profile, &location, 0);
}

// The caller should set a default first: gamma is left untouched on an error and for other curve
// types.
int16_t ProfileGammaFromTrc(float* gamma, ColorProfileHandle profile) {
  std::vector<uint8_t> element;
  const int16_t status = ReadProfileElement(profile, kGreyTrcTag, &element);
  if (status != 0) return status;
  if (element.size() < kCurveEntriesOffset || U32At(element.data()) != kCurveType) return 0;
  const uint32_t n = U32At(element.data() + 8);
  // A count the element cannot hold would read past it.
  if (n > (element.size() - kCurveEntriesOffset) / 2) return kColorCallError;
  const uint8_t* entries = element.data() + kCurveEntriesOffset;
  // No entries mean the identity curve. A single entry is a gamma in 1/256 steps: bytes 2 and 51
  // give 563 / 256 = 2.199, rounded to 2.2.
  if (n == 0) {
    *gamma = 1.0f;
  } else if (n == 1) {
    *gamma = static_cast<float>(TwoDecimals((entries[0] << 8 | entries[1]) / 256.0));
  } else {
    *gamma = 1.0f;
    double slope = 0;
    // A failed fit or a slope outside 0.9 to 5.0 leaves the gamma at 1.0.
    if (CurveSlope(entries, n, &slope) && slope > 0.9 && slope < 5.0) *gamma = static_cast<float>(TwoDecimals(slope));
  }
  return 0;
}

void GetFrameProfileDescription(char* out) {
  constexpr uint32_t kNoProfileString = 833;  // "<Keine>"
  // This text stays when the path is empty or the profile cannot be opened.
  std::string text = ModuleString(kNoProfileString);
  const FrameRecord* frame = gCurrentFrame ? gCurrentFrame : &gScanFrame;
  if (EmbedsProfile(frame)) {
    char path[kPathSize] = {};
    EmbeddedProfilePath(frame, path);
    const ColorProfileLocation location = FileProfileLocation(path);
    ColorProfileHandle profile = nullptr;
    if (path[0] && CmsOpenColorProfile(&profile, &location, 0) == 0 && profile) {
      const std::string description = ProfileDescription(profile);
      CmsCloseColorProfile(profile);
      text = description.empty() ? path : description;
    }
  }
  // strncpy writes no zero after a text of 255 or more characters, so the last byte is set
  // separately; out needs 256 bytes.
  std::strncpy(out, text.c_str(), 255);
  out[255] = '\0';
}
