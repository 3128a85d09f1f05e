/*
 * Keeps the thumbnails of a folder's images in one record store file beside them and tells from a
 * stored version, time and size whether a record still fits its image. Opening the cache takes the
 * named mutex and closing it gives the mutex back, so loading, storing and pruning happen between
 * the two and processes take turns. CreateThumbnailMutex must have made the mutex first. Storing
 * packs a stamped record before the cache is opened; loading checks the record and drops it when
 * it fails; pruning compares the stored names with the cells of gOverview.
 */
#include "session/thumbnail_cache.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/record_store.h"
#include "foundation/system_services.h"
#include "session/device_platform.h"
#include "session/overview_cells.h"

namespace {

NamedMutex gThumbnailMutex = nullptr;

std::string CachePath(const char* folder) { return std::string(folder) + kThumbnailCacheName; }

std::string ImagePath(const char* folder, const char* name) { return std::string(folder) + name; }

// Both halves of time and size must be equal, not merely newer, so an image replaced by an older
// copy counts as changed too.
bool StampMatches(const ThumbnailRecordHead& head, const FileStamp& stamp) {
  return head.version == kThumbnailVersion && head.timeLow == stamp.timeLow && head.timeHigh == stamp.timeHigh &&
         head.sizeHigh == stamp.sizeHigh && head.sizeLow == stamp.sizeLow;
}

// What the overview writes: top-down 24-bit rows of a cell-sized picture. A
// header that claims more than its data (or any other shape) is a damaged
// record: its numbers would have the drawing read past the pixels.
constexpr int32_t kMaxCachedSide = 1024;

bool BitmapFitsData(const DibHeader& bitmap, uint32_t dataBytes) {
  if (bitmap.size != sizeof bitmap || bitmap.planes != 1 || bitmap.bitCount != 24 || bitmap.compression != 0 ||
      bitmap.width <= 0 || bitmap.width > kMaxCachedSide || bitmap.height >= 0 || bitmap.height < -kMaxCachedSide) {
    return false;
  }
  // The limits above come first: they keep the negated height within 1 to 1024. A 5 by 4 picture
  // has 16-byte rows (15 bytes padded to a multiple of 4), so sizeImage must be at least 64 and
  // the data at least sizeImage.
  const uint64_t rowsBytes = uint64_t{DibHeaderStride(&bitmap)} * static_cast<uint32_t>(-bitmap.height);
  return rowsBytes <= bitmap.sizeImage && bitmap.sizeImage <= dataBytes;
}

int CompareIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = std::tolower(static_cast<unsigned char>(*a));
    int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

// Binary search, so the first cellCount cells must be sorted in the order CompareIgnoringCase
// gives. A count of 0 starts with high at -1 and finds nothing.
bool IsAmongCells(const char* name, int cellCount) {
  int low = 0, high = cellCount - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    int order = CompareIgnoringCase(name, gOverview.cells[static_cast<size_t>(middle)].name);
    if (order == 0) return true;
    if (order < 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  return false;
}

}  // namespace

void CreateThumbnailMutex() {
  if (!gThumbnailMutex) gThumbnailMutex = CreateNamedMutex(kThumbnailMutexName);
}

void CloseThumbnailMutex() {
  CloseNamedMutex(gThumbnailMutex);
  gThumbnailMutex = nullptr;
}

bool OpenThumbnailCache(const char* folder, FileHandle* cache) {
  *cache = nullptr;
  if (System().RemovableDrive(folder)) return false;
  // Waiting before the existence check keeps another process that uses the mutex from creating the
  // file between the check and the open.
  WaitNamedMutex(gThumbnailMutex);
  std::string path = CachePath(folder);
  bool existed = FileExists(path.c_str());
  *cache = OpenFileReadWrite(path.c_str());
  if (!*cache) {
    ReleaseNamedMutex(gThumbnailMutex);
    return false;
  }
  if (!existed) SetPathAttributes(path.c_str(), kAttributeHidden);
  return true;
}

void CloseThumbnailCache(FileHandle cache) {
  CloseFile(cache);
  ReleaseNamedMutex(gThumbnailMutex);
}

bool LoadCachedThumbnail(const char* folder, const char* name, CachedThumbnail* thumbnail) {
  FileStamp stamp = {};
  // A failed stamp does not end the load: the cache is still opened, and a record left by a
  // missing image is then deleted below.
  bool stamped = GetFileStamp(ImagePath(folder, name).c_str(), &stamp);
  FileHandle cache;
  if (!OpenThumbnailCache(folder, &cache)) return false;
  bool loaded = false;
  int32_t id;
  uint32_t size;
  if (RecordStoreFind(cache, kThumbnailType, name, &id) && RecordStoreSize(cache, kThumbnailType, id, &size)) {
    std::vector<uint8_t> data(size);
    ThumbnailRecordHead head = {};
    // The size test guards the copy of the head and also the subtraction below, which is unsigned
    // and would wrap for a shorter record.
    if (size >= sizeof head && RecordStoreRead(cache, kThumbnailType, id, data.data(), size)) {
      std::memcpy(&head, data.data(), sizeof head);
      // Records of the older, longer size carry three bytes more and still read.
      loaded = stamped && StampMatches(head, stamp) && BitmapFitsData(head.bitmap, size - sizeof head);
    }
    if (loaded) {
      thumbnail->bitmap = head.bitmap;
      thumbnail->pixels.assign(data.begin() + sizeof head, data.begin() + sizeof head + head.bitmap.sizeImage);
    } else {
      RecordStoreDelete(cache, kThumbnailType, id);
    }
  }
  CloseThumbnailCache(cache);
  return loaded;
}

bool BuildThumbnailRecord(const char* folder, const char* name, const DibHeader& bitmap, const uint8_t* pixels,
                          std::vector<uint8_t>* record) {
  FileStamp stamp = {};
  if (!GetFileStamp(ImagePath(folder, name).c_str(), &stamp)) return false;
  ThumbnailRecordHead head = {kThumbnailVersion, stamp.timeLow, stamp.timeHigh, stamp.sizeHigh, stamp.sizeLow,
                              bitmap};
  record->assign(sizeof head + bitmap.sizeImage, 0);
  std::memcpy(record->data(), &head, sizeof head);
  if (bitmap.sizeImage) std::memcpy(record->data() + sizeof head, pixels, bitmap.sizeImage);
  return true;
}

bool PutThumbnailRecord(FileHandle cache, const char* name, const std::vector<uint8_t>& record) {
  int32_t id;
  if (!RecordStoreFind(cache, kThumbnailType, name, &id)) id = RecordStoreUniqueId(cache, kThumbnailType);
  return RecordStoreAdd(cache, kThumbnailType, id, record.data(), static_cast<uint32_t>(record.size()), name);
}

bool StoreThumbnail(const char* folder, const char* name, const DibHeader& bitmap, const uint8_t* pixels) {
  std::vector<uint8_t> record;
  if (!BuildThumbnailRecord(folder, name, bitmap, pixels, &record)) return false;
  FileHandle cache;
  if (!OpenThumbnailCache(folder, &cache)) return false;
  bool stored = PutThumbnailRecord(cache, name, record);
  CloseThumbnailCache(cache);
  return stored;
}

void PruneThumbnailCache(const char* folder, int cellCount) {
  // IsAmongCells indexes the cells up to this count, so it may not exceed their number. With a
  // count of 0 no name is found, and each record whose name can be read is deleted.
  if (cellCount > static_cast<int>(gOverview.cells.size())) cellCount = static_cast<int>(gOverview.cells.size());
  FileHandle cache;
  if (!OpenThumbnailCache(folder, &cache)) return;
  // Counts down so that a deletion can renumber only records already visited.
  for (int index = RecordStoreCount(cache, kThumbnailType); index >= 1; --index) {
    char name[kRecordNameSize] = {};
    if (RecordStoreNameByIndex(cache, kThumbnailType, index, name) && !IsAmongCells(name, cellCount))
      RecordStoreDeleteIndexed(cache, kThumbnailType, index);
  }
  CloseThumbnailCache(cache);
}
