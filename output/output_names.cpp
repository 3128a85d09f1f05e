/*
 * Works out the names of the output files from the stored output path, and keeps that path and the
 * batch base name in the application store. The open and delete functions each load the path
 * afresh and pass it through BuildOutputFileName, so a delete finds the file of an earlier open
 * only while the path, the defaults and the frame list are unchanged. The result also depends on
 * gBatchOutput and gCurrentFrame, which this code only reads.
 */
#include "output/output_names.h"

#include <cctype>
#include <cstring>
#include <string>

#include "foundation/decimal.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/system.h"
#include "foundation/text_field.h"
#include "output/app_store_access.h"
#include "frames/frame_list.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/scan_session.h"
#include "state/data_source_state.h"

int32_t gOutputFormat = kFormatTiff;
uint16_t gUntitledCounter = 1;

namespace {

// The longest text a path buffer holds, one byte being kept for the closing zero.
constexpr int kMaxPathLength = kPathSize - 1;

// A name Windows takes for a file in a folder: not empty, not "." or "..",
// and none of the characters it refuses (separators and control bytes among them).
bool IsPlainFileName(const char* name) {
  // Both dot names consist of permitted characters, so the scan below would let them through.
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  // Without the cast, letters above 0x7F would be negative where char is signed and be refused as
  // control bytes.
  for (const char* c = name; *c; ++c)
    if (static_cast<unsigned char>(*c) < 32 || std::strchr("<>:\"/\\|?*", *c)) return false;
  return true;
}

// The frame's name without its extension.
std::string FrameBaseName(const FrameRecord& frame) {
  // One zeroed byte more than the field, so a name that fills the whole field still ends.
  char name[sizeof frame.name + 1] = {};
  std::memcpy(name, frame.name, sizeof frame.name);
  char base[kPathSize], extension[kPathSize];
  SplitFileName(name, base, extension);
  return base;
}

}  // namespace

int16_t WriterKindForFormat(int32_t format) {
  switch (format) {
    case kFormatTiff:
      return 1;
    case kFormatDcs:
    case kFormatEpsf:
      return 2;
    case kFormatJpeg:
      return 3;
    default:
      // Format 7 stays 7, for instance, and BuildOutputFileName leaves the path alone for such a
      // kind.
      return static_cast<int16_t>(format);
  }
}

bool LoadOutputPath(char* path) {
  path[0] = '\0';
  return WithAppStore([path](FileHandle store) {
    if (!RecordStoreReadIndexed(store, kOutputPathType, 1, path, kPathSize)) return false;
    // A record may fill the whole buffer without a closing zero.
    path[kPathSize - 1] = '\0';
    return true;
  });
}

bool SaveOutputPath(const char* path) {
  char record[kPathSize] = {};
  CopyTextToField(record, sizeof record, path);
  return WithAppStore([&record](FileHandle store) {
    // Index 1 is deleted until none is left, because LoadOutputPath reads by index and would
    // otherwise find an older record. A failed delete must leave the loop, as the count would not
    // fall.
    while (RecordStoreCount(store, kOutputPathType) > 0)
      if (!RecordStoreDeleteIndexed(store, kOutputPathType, 1)) return false;
    return RecordStoreAdd(store, kOutputPathType, kOutputPathId, record, sizeof record, kOutputPathName);
  });
}

void LoadBatchBaseName(char* buffer, uint32_t capacity) {
  buffer[0] = '\0';
  const bool stored = WithAppStore([buffer, capacity](FileHandle store) {
    uint32_t size = 0;
    // Size 0 would make the index size - 1 below wrap around; a record too long for the buffer is
    // refused, not cut.
    if (!RecordStoreSize(store, kBatchBaseNameType, kBatchBaseNameId, &size) || size == 0 || size > capacity)
      return false;
    if (!RecordStoreRead(store, kBatchBaseNameType, kBatchBaseNameId, buffer, capacity)) return false;
    buffer[size - 1] = '\0';
    // The name was the file-name part of a chosen path: one that could lead
    // out of the output folder, or that no file can carry, is not that.
    return IsPlainFileName(buffer);
  });
  // Also replaces whatever a refused record left in the buffer.
  if (!stored) LoadResourceString(GetModuleInstance(), kBatchBaseNameString, buffer, static_cast<int>(capacity));
}

bool SaveBatchBaseName(const char* name) {
  return WithAppStore([name](FileHandle store) {
    // A first save finds nothing to delete, so the add alone decides the result.
    RecordStoreDelete(store, kBatchBaseNameType, kBatchBaseNameId);
    return RecordStoreAdd(store, kBatchBaseNameType, kBatchBaseNameId, name,
                          static_cast<uint32_t>(std::strlen(name) + 1), "");
  });
}

void DefaultOutputBaseName(char* buffer) {
  if (gBatchOutput) {
    LoadBatchBaseName(buffer, kPathSize);
    return;
  }
  if (gCurrentFrame && gCurrentFrame->hasName) {
    char name[sizeof gCurrentFrame->name + 1] = {};
    std::memcpy(name, gCurrentFrame->name, sizeof gCurrentFrame->name);
    CopyTextToField(buffer, kPathSize, name);
    return;
  }
  char untitled[kPathSize] = {};
  LoadResourceString(GetModuleInstance(), kUntitledString, untitled, sizeof untitled);
  // With the counter at 3 the name ends in "3"; the counter itself is not advanced here.
  CopyTextToField(buffer, kPathSize, (untitled + std::to_string(static_cast<unsigned>(gUntitledCounter))).c_str());
}

void BuildOutputFileName(int16_t kind, char* path, int32_t plate, int32_t number, uint16_t framePosition) {
  if (kind < 1 || kind > 3) return;
  FrameRecord frame;
  const bool found = CopyNthFrame(framePosition, &frame);
  const int32_t start = GetDefault(gDefaults, kDefaultBatchStartNumber);

  // The path is both input and output, so folder and base are copied out before it is overwritten.
  std::string folder(path, static_cast<size_t>(FileNamePart(path) - path));
  char base[kPathSize], oldExtension[kPathSize];
  SplitFileName(path, base, oldExtension);

  // For kind 2, plate 3 gives ".tm3" when the number is 0 and "Y.eps" otherwise, while plate 0
  // gives plain ".eps".
  std::string suffix;
  if (kind == 1) suffix = ".tif";
  else if (kind == 3) suffix = ".jpg";
  else if (number == 0) suffix = ".tm" + std::to_string(plate);
  else {
    // DCS plates carry their ink's letter behind the name.
    if (plate >= 1 && plate <= 4) suffix = std::string(1, "CMYK"[plate - 1]);
    suffix += ".eps";
  }

  // A named frame gives its own name to a numbered file, in batch mode too; the stored base name
  // serves the other cases.
  if (number == 0 || number + start == 0 || !found || !frame.hasName) {
    // Outside batch mode, a file with a number but no frame name keeps the chosen name without
    // digits.
    if (gBatchOutput || number == 0) {
      // A folder of 20 characters and ".tif" leave 255 - 24 = 231 characters for base and number.
      const int room = kMaxPathLength - static_cast<int>(folder.size() + suffix.size());
      AppendPaddedNumber(base, number == 0 ? 0 : number + start, 4, room > 4 ? room : 4);
    }
  } else {
    CopyTextToField(base, sizeof base, FrameBaseName(frame).c_str());
  }
  const std::string joined = folder + base + suffix;
  CopyTextToField(path, kPathSize, joined.c_str());
}

void MakeOutputFileName(int32_t format, char* path, int32_t plate, int32_t number, uint16_t framePosition) {
  BuildOutputFileName(WriterKindForFormat(format), path, plate, number, framePosition);
}

namespace {

bool OpenWriterFile(int16_t kind, int32_t number, FileHandle* file) {
  *file = nullptr;
  char path[kPathSize];
  if (!LoadOutputPath(path)) return false;
  BuildOutputFileName(kind, path, 0, number, 1);
  // Deleting first keeps bytes of a longer old file from staying behind the new output.
  DeleteFileAt(path);
  *file = OpenFileReadWrite(path);
  return *file != nullptr;
}

void DeleteWriterFile(int16_t kind, int32_t number) {
  char path[kPathSize];
  if (!LoadOutputPath(path)) return;
  BuildOutputFileName(kind, path, 0, number, 1);
  DeleteFileAt(path);
}

}  // namespace

bool OpenTiffFile(int32_t number, FileHandle* file) { return OpenWriterFile(1, number, file); }
bool OpenJpegFile(int32_t number, FileHandle* file) { return OpenWriterFile(3, number, file); }
void DeleteTiffFile(int32_t number) { DeleteWriterFile(1, number); }
void DeleteJpegFile(int32_t number) { DeleteWriterFile(3, number); }

bool SamePathText(const char* a, const char* b) {
  const auto fold = [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Both separators name the same folder.
    if (u == '/') return static_cast<int>('\\');
    // In code page 1252 these small letters lie 0x20 above their capitals, as 0xE4 does above
    // 0xC4. 0xF7 is the division sign and has no capital.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<int>(u - 0x20);
    return std::toupper(u);
  };
  for (; *a && *b; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  // True only when both texts end together, so a path never equals a mere beginning of itself.
  return *a == *b;
}
