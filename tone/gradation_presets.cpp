/*
 * Keeps the four tone blocks of a frame as named records in gAppStore, finds and reloads them, and
 * sets gradation points from curve files. MigrateGradationPresets turns old records into the
 * current type, which the other record functions work on; without gAppStore they do nothing.
 * Loading a preset and applying a curve file both finish their checks on local data before they
 * write to the frame, so a refused record or file leaves it as it was.
 */
#include "tone/gradation_presets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "foundation/curves/curve_spline.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/file_io.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "state/data_source_state.h"

namespace {

// Per block: the histogram tool's ranges (inputLow..gammaFactor, endLow, endHigh), which a preset never carries.
constexpr size_t kRangeStart = offsetof(ToneBlock, inputLow);
constexpr size_t kRangeEnd = offsetof(ToneBlock, contrast);
constexpr size_t kEndsStart = offsetof(ToneBlock, endLow);
constexpr size_t kEndsEnd = offsetof(ToneBlock, fixedPointValues);
// These offsets are part of the stored record format, so a change to ToneBlock that moves them
// must stop the build.
static_assert(kRangeStart == 32 && kRangeEnd == 48 && kEndsStart == 60 && kEndsEnd == 64, "kept bytes");
// What decides a match besides the points: the five expert values and the fixed-point values.
constexpr size_t kExpertStart = offsetof(ToneBlock, contrast);
// The end is exclusive, so shiftMode is not compared: two settings that differ in nothing but
// shiftMode count as equal.
constexpr size_t kExpertEnd = offsetof(ToneBlock, shiftMode);
static_assert(kExpertStart == 48 && kExpertEnd == 58, "the i16 at 48-56");

// An empty result means the string could not be loaded; SaveGradationPresetRecord relies on this
// for its fallback name.
std::string LoadText(uint32_t id) {
  char text[256];
  return LoadResourceString(gResModule, id, text, sizeof text) > 0 ? text : "";
}

bool SameBytes(const ToneBlock& a, const ToneBlock& b, size_t from, size_t to) {
  return std::memcmp(reinterpret_cast<const uint8_t*>(&a) + from, reinterpret_cast<const uint8_t*>(&b) + from,
                     to - from) == 0;
}

bool SameGradation(const ToneBlock& a, const ToneBlock& b) {
  return std::equal(a.gradationX, a.gradationX + 7, b.gradationX) &&
         std::equal(a.gradationY, a.gradationY + 7, b.gradationY) && SameBytes(a, b, kExpertStart, kExpertEnd) &&
         std::memcmp(a.fixedPointValues, b.fixedPointValues, sizeof a.fixedPointValues) == 0;
}

// A whole record of the type; false when it cannot be read.
bool ReadWhole(FileHandle store, RecordType type, int index, std::vector<uint8_t>* data) {
  uint32_t size = 0;
  if (!RecordStoreSizeByIndex(store, type, index, &size)) return false;
  data->assign(size, 0);
  return RecordStoreReadIndexed(store, type, index, data->data(), size);
}

// Data shorter than four bytes gives 0, which fails the callers' test for 1, so they need no size
// check of their own.
uint32_t FirstWord(const std::vector<uint8_t>& data) {
  uint32_t word = 0;
  if (data.size() >= sizeof word) std::memcpy(&word, data.data(), sizeof word);
  return word;
}

bool EqualIgnoringCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  // The length test comes first, so the comparison cannot run past the end of b. The casts matter
  // for letters such as umlauts: as a negative char they would be outside the range tolower
  // accepts.
  return a.size() == n && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ListedIgnoringCase(const std::vector<std::string>& listed, const char* name) {
  return std::any_of(listed.begin(), listed.end(), [name](const std::string& item) { return EqualIgnoringCase(item, name); });
}

// One curve of an ".acv" file: its count word's index and point count.
struct AcvCurve {
  size_t start;   // index of the first point word
  int16_t count;
};

// The curve whose count stands at word *at; false when it does not fit the
// words or holds no point, a level outside 0..255 or an input twice.
bool ReadAcvCurve(const std::vector<uint16_t>& words, size_t* at, AcvCurve* curve) {
  if (*at >= words.size()) return false;
  const size_t n = words[*at];
  // Bounds the count before any point is read. A count of 2 at word 2 needs words 3 to 6, and the
  // next curve's count is then expected at word 7.
  if (n < 1 || n > static_cast<size_t>(kAcvMaxPoints) || *at + 1 + 2 * n > words.size()) return false;
  curve->start = *at + 1;
  curve->count = static_cast<int16_t>(n);
  bool seen[256] = {};
  // Must come before the next loop, which uses the input levels as indexes into the 256 flags.
  for (size_t i = 0; i < 2 * n; ++i)
    if (words[curve->start + i] > 255) return false;
  for (size_t i = 0; i < n; ++i) {
    const uint16_t input = words[curve->start + 2 * i + 1];
    if (seen[input]) return false;
    seen[input] = true;
  }
  *at = curve->start + 2 * n;
  return true;
}

void CurveTable(const std::vector<uint16_t>& words, const AcvCurve& curve, uint8_t table[kCurveTableSize]) {
  // Two spare entries leave room for the points AcvCurveToTable may add at inputs 0 and 255.
  uint16_t xs[kAcvMaxPoints + 2], ys[kAcvMaxPoints + 2];
  AcvCurveToTable(xs, ys, &words[curve.start], curve.count, table);
}

// A gradation point's x can be 256 or more; the last table entry answers for those.
uint8_t At(const uint8_t table[kCurveTableSize], uint32_t x) { return table[std::min<uint32_t>(x, 256)]; }

}  // namespace

void MigrateGradationPresets() {
  if (!gAppStore) return;
  std::vector<int32_t> converted;
  const int count = RecordStoreCount(gAppStore, kOldGradationPresetType);
  for (int index = 1; index <= count; ++index) {
    std::vector<uint8_t> old;
    char name[kRecordNameSize] = "";
    int32_t oldId = 0;
    if (!ReadWhole(gAppStore, kOldGradationPresetType, index, &old) || old.size() != kOldGradationPresetSize ||
        !RecordStoreNameByIndex(gAppStore, kOldGradationPresetType, index, name) ||
        !RecordStoreIdAtIndex(gAppStore, kOldGradationPresetType, index, &oldId))
      continue;   // kept as it is: nothing that cannot be converted is lost
    ToneBlock blocks[4];
    // Old blocks start at bytes 0, 864, 1728 and 2592 of the record.
    for (int b = 0; b < 4; ++b)
      UpgradeToneBlock(reinterpret_cast<const OldToneBlock*>(old.data() + b * kOldGradationBlockSize), &blocks[b]);
    const int32_t id = RecordStoreUniqueId(gAppStore, kGradationPresetType);
    // An old record is marked for deletion only once its replacement is stored; after a failed add
    // it stays and is tried again at the next call.
    if (RecordStoreAdd(gAppStore, kGradationPresetType, id, blocks, kGradationPresetSize, name))
      converted.push_back(oldId);
  }
  // Deleting after the loop keeps the set of old records unchanged while it is walked by index.
  for (int32_t id : converted) RecordStoreDelete(gAppStore, kOldGradationPresetType, id);
}

std::vector<std::string> GradationPresetNames() {
  std::vector<std::string> names;
  const int count = gAppStore ? RecordStoreCount(gAppStore, kGradationPresetType) : 0;
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize] = "";
    // A record whose name cannot be read is left out, so a position in this list need not be the
    // store index. MatchingGradationPreset therefore looks records up by name.
    if (RecordStoreNameByIndex(gAppStore, kGradationPresetType, index, name)) names.push_back(name);
  }
  return names;
}

int MatchingGradationPreset(const FrameRecord& frame, uint8_t mask, const std::vector<std::string>& names) {
  if (!gAppStore) return -1;
  for (size_t i = 0; i < names.size(); ++i) {
    int32_t id = 0;
    uint32_t size = 0;
    ToneBlock blocks[4];
    if (!RecordStoreFind(gAppStore, kGradationPresetType, names[i].c_str(), &id) ||
        !RecordStoreSize(gAppStore, kGradationPresetType, id, &size) || size != kGradationPresetSize ||
        !RecordStoreRead(gAppStore, kGradationPresetType, id, blocks, sizeof blocks) || blocks[0].version != 1)
      continue;
    bool same = true;
    // Mask 14 compares blocks 1, 2 and 3 and ignores block 0. With none of the four low bits set
    // nothing is compared, and the first usable preset matches.
    for (int b = 0; b < 4 && same; ++b)
      if (mask >> b & 1) same = SameGradation(blocks[b], frame.tone[b]);
    if (same) return static_cast<int>(i);
  }
  return -1;
}

bool SaveGradationPresetRecord(const FrameRecord& frame, WindowRef owner) {
  if (!gAppStore) return false;
  // The id is drawn before the prompt because the suggested name contains it: stem "Kurve_" and id
  // 7 suggest "Kurve_7". A replaced preset also gets this new id, not its old one.
  const int32_t id = RecordStoreUniqueId(gAppStore, kGradationPresetType);
  std::string stem = LoadText(kCurveNameStemString);
  if (stem.empty()) stem = "_";
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%s%d", stem.c_str(), static_cast<int>(id));
  if (!AskName(name, owner, kCurveNamePromptString)) return false;
  int32_t existing = 0;
  if (RecordStoreFind(gAppStore, kGradationPresetType, name, &existing)) {
    if (ShowAlert(gResModule, kReplaceCaptionString, kReplaceQuestionString, true, owner) != kAnswerYes) return false;
    RecordStoreDelete(gAppStore, kGradationPresetType, existing);
  }
  return RecordStoreAdd(gAppStore, kGradationPresetType, id, frame.tone, kGradationPresetSize, name);
}

bool LoadGradationPresetRecord(FrameRecord* frame, const char* name) {
  int32_t id = 0;
  uint32_t size = 0;
  // A longer record is accepted and the bytes past the four blocks are ignored, whereas
  // MatchingGradationPreset wants the exact size.
  if (!gAppStore || !RecordStoreFind(gAppStore, kGradationPresetType, name, &id) ||
      !RecordStoreSize(gAppStore, kGradationPresetType, id, &size) || size < kGradationPresetSize)
    return false;
  std::vector<uint8_t> data(size);
  if (!RecordStoreRead(gAppStore, kGradationPresetType, id, data.data(), size) || FirstWord(data) != 1) return false;
  ToneBlock blocks[4];
  std::memcpy(blocks, data.data(), sizeof blocks);
  for (int b = 0; b < 4; ++b) {
    uint8_t* to = reinterpret_cast<uint8_t*>(&blocks[b]);
    const uint8_t* kept = reinterpret_cast<const uint8_t*>(&frame->tone[b]);
    // The frame's histogram ranges go over the preset's before the range check, so
    // ReplaceOutOfRangeToneValues sees the blocks just as they will be stored.
    std::memcpy(to + kRangeStart, kept + kRangeStart, kRangeEnd - kRangeStart);
    std::memcpy(to + kEndsStart, kept + kEndsStart, kEndsEnd - kEndsStart);
    ReplaceOutOfRangeToneValues(&blocks[b]);
  }
  std::memcpy(frame->tone, blocks, sizeof blocks);
  return true;
}

bool ImportGradationPresetStore(WindowRef owner, const std::vector<std::string>& listed) {
  if (!gAppStore) return false;
  char folder[kPathSize];
  if (!GetPrefsFolder(folder)) std::strcpy(folder, "c:\\");
  // The dialog filter is a list of description and pattern, each ended by a zero character, with
  // one more zero to close the list. Appending '\0' as a char keeps these zeros inside the string.
  const std::string filter = LoadText(kPresetFilterString) + '\0' + LoadText(kPresetPatternString) + '\0' + '\0';
  char path[kPathSize] = "";
  if (!AskOpenFile(owner, LoadText(kPresetStoreTitleString).c_str(), filter.c_str(), folder, path, sizeof path,
                   nullptr))
    return false;
  if (IsDeviceStorePath(path)) return false;
  FileHandle source = OpenExistingFile(path);
  if (!source) return false;
  // Blocks of a record shorter than 480 bytes keep what the buffer held before.
  ToneBlock buffer[4];
  std::memcpy(buffer, gScanFrame.tone, sizeof buffer);
  const int count = RecordStoreCount(source, kGradationPresetType);
  for (int index = 1; index <= count; ++index) {
    std::vector<uint8_t> data;
    // The extra 24 characters hold the id that may be appended to a name of full length.
    char name[kRecordNameSize + 24] = "";
    if (!ReadWhole(source, kGradationPresetType, index, &data) || FirstWord(data) != 1 ||
        !RecordStoreNameByIndex(source, kGradationPresetType, index, name))
      continue;
    // The block size follows from the record, so other layouts can be read: a 256-byte record has
    // 64-byte blocks, and these fill the first 64 of the 120 bytes. Larger blocks are cut at 120.
    const size_t blockSize = data.size() / 4;
    for (int b = 0; b < 4; ++b)
      std::memcpy(&buffer[b], data.data() + b * blockSize, std::min(blockSize, sizeof(ToneBlock)));
    const int32_t id = RecordStoreUniqueId(gAppStore, kGradationPresetType);
    if (ListedIgnoringCase(listed, name))
      std::snprintf(name + std::strlen(name), sizeof name - std::strlen(name), "%ld", static_cast<long>(id));
    RecordStoreAdd(gAppStore, kGradationPresetType, id, buffer, kGradationPresetSize, name);
  }
  CloseFile(source);
  // True once the store was opened, even if none of its records could be used.
  return true;
}

// Sorts the points by input, extends them to inputs 0 and 255, and runs the spline through them.
// Inputs 50 and 200 with outputs 30 and 220 become inputs 0, 50, 200, 255 with outputs 30, 30,
// 220, 220. A single point also yields at least two, since its input cannot be both 0 and 255.
// Inputs must be distinct and at most 255, which ReadAcvCurve checks; with n below 1 the table is
// not written.
void AcvCurveToTable(uint16_t xs[], uint16_t ys[], const uint16_t points[], int16_t n, uint8_t table[kCurveTableSize]) {
  if (n < 1) return;
  for (int i = 0; i < n; ++i) {
    xs[i] = points[2 * i + 1];
    ys[i] = points[2 * i];
  }
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j)
      if (xs[j] < xs[i]) {
        std::swap(xs[i], xs[j]);
        std::swap(ys[i], ys[j]);
      }
  // Taken before the arrays are extended, because the shift below changes what xs[0] and ys[0]
  // hold.
  const uint16_t firstIn = xs[0], lastIn = xs[n - 1];
  const uint16_t firstOut = ys[0], lastOut = ys[n - 1];
  int count = n;
  if (firstIn != 0) {
    // Copies from the top down so that no entry is overwritten before it has moved.
    for (int i = count; i > 0; --i) xs[i] = xs[i - 1], ys[i] = ys[i - 1];
    xs[0] = 0, ys[0] = firstOut;
    ++count;
  }
  if (lastIn < 255) {
    xs[count] = 255, ys[count] = lastOut;
    ++count;
  }
  CurveSpline(xs, ys, count, kCurveTableSize - 1, table);
  // Holds the table flat outside the file's own points, whatever the spline does there. In the
  // example above, entries 0 to 49 become 30 and entries 201 to 256 become 220.
  for (int i = 0; i < firstIn; ++i) table[i] = static_cast<uint8_t>(firstOut);
  for (int i = lastIn + 1; i < kCurveTableSize; ++i) table[i] = static_cast<uint8_t>(lastOut);
}

bool ApplyCurvesFile(const uint8_t* bytes, size_t size, FrameRecord* frame) {
  std::vector<uint16_t> words(std::min(size, kAcvBytesRead) / 2);
  // The high byte comes first: bytes 01 05 read as 261. An odd last byte is dropped.
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
  if (words.size() < 2) return false;
  // With any other two leading words, the one curve at word 2 is used for all four blocks.
  const bool fiveCurves = words[0] == 1 && words[1] == 5;
  AcvCurve curves[4];
  size_t at = 2;
  const int used = fiveCurves ? 4 : 1;   // the fifth curve of a file is not used
  for (int c = 0; c < used; ++c)
    if (!ReadAcvCurve(words, &at, &curves[c])) return false;
  uint8_t tables[4][kCurveTableSize];
  for (int c = 0; c < used; ++c) CurveTable(words, curves[c], tables[c]);
  for (ToneBlock& block : frame->tone) {
    // With these at 0, EvaluateGradationPoint returns a point unchanged, so the points show on the
    // graph exactly where the curve puts them.
    block.contrast = block.brightness = block.midtoneShift = block.upperContrast = block.lowerContrast = 0;
  }
  for (int b = 0; b < 4; ++b) {
    ToneBlock& block = frame->tone[b];
    for (int p = 0; p < 7; ++p) {
      const uint16_t x = block.gradationX[p];
      if (!fiveCurves)
        block.gradationY[p] = At(tables[0], x);
      else
        block.gradationY[p] = b == 0 ? At(tables[0], x) : At(tables[0], At(tables[b], x));
    }
  }
  return true;
}

bool ImportCurvesFileInto(FrameRecord* frame, WindowRef owner) {
  const std::string filter = LoadText(kCurvesFilterString) + '\0' + LoadText(kCurvesPatternString) + '\0' + '\0';
  char path[kPathSize] = "";
  if (!AskOpenFile(owner, LoadText(kCurvesTitleString).c_str(), filter.c_str(), "c:\\", path, sizeof path, nullptr))
    return false;
  FileHandle file = OpenExistingFileReadWrite(path);
  if (!file) return false;
  uint64_t fileSize = 0;
  std::vector<uint8_t> bytes;
  // If the size or the bytes cannot be read, the vector stays empty or is cleared. ApplyCurvesFile
  // refuses fewer than two words, so a failed read ends in false with the frame untouched.
  if (GetFileSize(file, &fileSize)) {
    bytes.resize(static_cast<size_t>(std::min<uint64_t>(fileSize, kAcvBytesRead)));
    if (!ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size()))) bytes.clear();
  }
  CloseFile(file);
  return ApplyCurvesFile(bytes.data(), bytes.size(), frame);
}
