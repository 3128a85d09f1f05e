/*
 * Stands in for the system's colour module by answering a loader's name lookups with functions
 * that work on profile bytes held in memory. The constructor publishes the object through gModule
 * and installs it as loader, Lookup hands out addresses from kExports, and the plain functions
 * find their way back to the object through gModule. Each exported function logs its name first
 * and then consults the failing set, so a refused call still shows up in the log. Profile handles
 * are addresses of elements in the profiles deque, while the module and the transforms share fixed
 * token addresses. Because gModule is a single pointer, only one object can be in use at a time.
 */
#include "color/tests/scripted_color_module.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The exported functions have plain signatures with no context argument, so this pointer is their
// only way to the object. It is null outside the object's lifetime, and calling an export then
// would dereference null.
ScriptedColorModule* gModule = nullptr;
// Only the addresses of the two tokens matter, as non-null handles that can be compared; their
// values are not read.
int gModuleToken = 0;
int gTransformToken = 0;

// Reads a big-endian word, so the bytes 00 00 00 84 (hex) give 132 on any host. The casts come
// before the shifts because a uint8_t promotes to int, where a high bit shifted by 24 would land
// in the sign.
uint32_t Big32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}

// Turns a handle back into its profile by comparing addresses and reads nothing through the handle
// itself. Null, foreign and already closed handles therefore all come back as null, which the
// callers answer as failure.
ScriptedColorModule::Profile* Open(ColorProfileHandle handle) {
  auto* profile = reinterpret_cast<ScriptedColorModule::Profile*>(handle);
  for (auto& p : gModule->profiles)
    if (&p == profile && p.open) return profile;
  return nullptr;
}

// The element of a tag: offset and size inside the profile, false when missing.
bool FindTag(const std::vector<uint8_t>& bytes, uint32_t tag, uint32_t* offset, uint32_t* size) {
  // A 128-byte header and a four-byte tag count come before the tag table, so anything shorter has
  // no table to search.
  if (bytes.size() < 132) return false;
  const uint32_t count = Big32(&bytes[128]);
  // Each entry takes 12 bytes: tag, offset and size. The second condition stops at the last whole
  // entry when the count claims more than the bytes hold; one entry needs 144 bytes.
  for (uint32_t i = 0; i < count && 132 + 12 * (i + 1) <= bytes.size(); ++i) {
    const uint8_t* entry = &bytes[132 + 12 * i];
    // In 64 bits: an offset and a size near 2^32 must not wrap past the check.
    if (Big32(entry) == tag && uint64_t{Big32(entry + 4)} + Big32(entry + 8) <= bytes.size()) {
      *offset = Big32(entry + 4);
      *size = Big32(entry + 8);
      // The first entry that matches and fits wins. A matching entry that points outside the
      // profile is passed over, and the search continues.
      return true;
    }
  }
  return false;
}

int32_t COLOR_MODULE_CALL GetColorDirectoryA(const char*, char* buffer, uint32_t* size) {
  gModule->calls.push_back("GetColorDirectoryA");
  // The terminator needs room too: a directory of 10 characters is refused at a size of 10 and
  // accepted at 11. A refusal leaves both the buffer and the size as they were.
  if (gModule->Fails("GetColorDirectoryA") || gModule->colorDirectory.size() + 1 > *size) return 0;
  std::strcpy(buffer, gModule->colorDirectory.c_str());
  return 1;
}

ColorProfileHandle COLOR_MODULE_CALL OpenColorProfileA(const ColorProfileLocation* location, uint32_t access,
                                                       uint32_t share, uint32_t creation) {
  gModule->calls.push_back("OpenColorProfileA");
  // Recorded before the outcome is known, so opens also lists attempts that return null. The path
  // stays empty unless the source is a file with data.
  ScriptedColorModule::OpenCall call{
      location->source, location->size, access, share, creation, location->data == nullptr, ""};
  std::vector<uint8_t> bytes;
  // A file location is read as a null-terminated path and its size only recorded. A memory
  // location is copied, so the profile does not depend on the caller's buffer afterwards. Without
  // data the bytes stay empty.
  if (location->source == kProfileFromFile && location->data) {
    call.path = static_cast<const char*>(location->data);
    bytes = ReadWholeFile(call.path);
  } else if (location->data) {
    const auto* data = static_cast<const uint8_t*>(location->data);
    bytes.assign(data, data + location->size);
  }
  gModule->opens.push_back(call);
  // Only existing profiles open; a new one starts empty.
  if (gModule->Fails("OpenColorProfileA") || (creation != 1 && bytes.size() < 128)) return nullptr;
  // The handle is the address of the new element, which works because adding to the end of a deque
  // leaves references to its other elements valid. A vector could move them and break every handle
  // given out earlier.
  gModule->profiles.push_back({bytes, true});
  return reinterpret_cast<ColorProfileHandle>(&gModule->profiles.back());
}

int32_t COLOR_MODULE_CALL GetColorProfileHeader(ColorProfileHandle handle, ColorProfileHeader* header) {
  gModule->calls.push_back("GetColorProfileHeader");
  auto* profile = Open(handle);
  if (gModule->Fails("GetColorProfileHeader") || !profile || profile->bytes.size() < 128) return 0;
  auto* words = reinterpret_cast<uint32_t*>(header);
  // Converts the first 84 bytes, 21 words, from big-endian to host order by treating the header as
  // an array of words. The reserved bytes that follow are copied unconverted.
  for (int i = 0; i < 21; ++i) words[i] = Big32(&profile->bytes[4 * i]);
  std::memcpy(header->reserved, &profile->bytes[84], sizeof header->reserved);
  return 1;
}

// Checks the handle but stores nothing, so a later GetColorProfileHeader still answers from the
// original bytes.
int32_t COLOR_MODULE_CALL SetColorProfileHeader(ColorProfileHandle handle, ColorProfileHeader*) {
  gModule->calls.push_back("SetColorProfileHeader");
  return !gModule->Fails("SetColorProfileHeader") && Open(handle);
}

// As the system's module: a null buffer gives the size and answers failure.
int32_t COLOR_MODULE_CALL GetColorProfileElement(ColorProfileHandle handle, uint32_t tag, uint32_t offset,
                                                 uint32_t* size, void* buffer, int32_t* reference) {
  gModule->calls.push_back("GetColorProfileElement");
  auto* profile = Open(handle);
  uint32_t at = 0, length = 0;
  // A missing tag, a nonzero offset or a null reference fails without touching *size, unlike the
  // buffer check below, which reports the length needed.
  if (gModule->Fails("GetColorProfileElement") || !profile || offset != 0 || !reference ||
      !FindTag(profile->bytes, tag, &at, &length)) {
    return 0;
  }
  *reference = 0;
  // Supports asking twice: for a 20-byte element the first call with a null buffer sets *size to
  // 20 and answers 0, and the second call with that much room copies it and answers 1.
  if (!buffer || *size < length) {
    *size = length;
    return 0;
  }
  std::memcpy(buffer, &profile->bytes[at], length);
  *size = length;
  return 1;
}

int32_t COLOR_MODULE_CALL GetColorProfileFromHandle(ColorProfileHandle handle, void* buffer, uint32_t* size) {
  gModule->calls.push_back("GetColorProfileFromHandle");
  auto* profile = Open(handle);
  if (gModule->Fails("GetColorProfileFromHandle") || !profile) return 0;
  const uint32_t length = static_cast<uint32_t>(profile->bytes.size());
  // Same protocol as for elements, but for the whole profile: too little room yields the needed
  // length and 0.
  if (!buffer || *size < length) {
    *size = length;
    return 0;
  }
  std::memcpy(buffer, profile->bytes.data(), length);
  *size = length;
  return 1;
}

// Accepts any tag and size on an open profile without changing its bytes; only the call log shows
// that it happened.
int32_t COLOR_MODULE_CALL SetColorProfileElementSize(ColorProfileHandle handle, uint32_t, uint32_t) {
  gModule->calls.push_back("SetColorProfileElementSize");
  return !gModule->Fails("SetColorProfileElementSize") && Open(handle);
}

int32_t COLOR_MODULE_CALL SetColorProfileElement(ColorProfileHandle handle, uint32_t, uint32_t offset, uint32_t* size,
                                                 const void* data) {
  gModule->calls.push_back("SetColorProfileElement");
  // Demands a zero offset, a size and data, yet writes nothing into the profile, so the new
  // element cannot be read back.
  return !gModule->Fails("SetColorProfileElement") && Open(handle) && offset == 0 && size && data;
}

// The return value says whether the question could be answered, *valid what the answer is. A
// 200-byte profile whose first word says 196 returns 1 with *valid 0. The length test stands first
// because the other two read bytes 36 to 39 and 0 to 3.
int32_t COLOR_MODULE_CALL IsColorProfileValid(ColorProfileHandle handle, int32_t* valid) {
  gModule->calls.push_back("IsColorProfileValid");
  auto* profile = Open(handle);
  if (gModule->Fails("IsColorProfileValid") || !profile) return 0;
  *valid = profile->bytes.size() >= 128 && Big32(&profile->bytes[36]) == 0x61637370 &&
           Big32(&profile->bytes[0]) == profile->bytes.size();
  return 1;
}

int32_t COLOR_MODULE_CALL CloseColorProfile(ColorProfileHandle handle) {
  gModule->calls.push_back("CloseColorProfile");
  auto* profile = Open(handle);
  if (gModule->Fails("CloseColorProfile") || !profile) return 0;
  // The entry stays in the deque, marked closed, so a second close of the same handle fails and
  // OpenProfileCount goes down. A close that is set to fail leaves the profile open.
  profile->open = false;
  return 1;
}

ColorTransformHandle COLOR_MODULE_CALL CreateMultiProfileTransform(ColorProfileHandle* profiles, uint32_t count,
                                                                   uint32_t* intents, uint32_t intentCount,
                                                                   uint32_t flags, uint32_t cmm) {
  gModule->calls.push_back("CreateMultiProfileTransform");
  // The request is kept even when a closed profile or a scripted failure makes the call return
  // null. The intents are copied because the array belongs to the caller.
  gModule->transforms.push_back(
      {count, intentCount, flags, cmm, std::vector<uint32_t>(intents, intents + intentCount)});
  for (uint32_t i = 0; i < count; ++i)
    if (!Open(profiles[i])) return nullptr;
  if (gModule->Fails("CreateMultiProfileTransform")) return nullptr;
  // Every transform is the same token, so transforms cannot be told apart, and deleting one twice
  // succeeds both times.
  return reinterpret_cast<ColorTransformHandle>(&gTransformToken);
}

int32_t COLOR_MODULE_CALL DeleteColorTransform(ColorTransformHandle transform) {
  gModule->calls.push_back("DeleteColorTransform");
  return !gModule->Fails("DeleteColorTransform") &&
         transform == reinterpret_cast<ColorTransformHandle>(&gTransformToken);
}

// Copies the input to the output (or does what the test asks), so a test sees that the call went through.
int32_t COLOR_MODULE_CALL TranslateBitmapBits(ColorTransformHandle, const void* input, uint32_t inputFormat,
                                              uint32_t width, uint32_t height, uint32_t inputStride, void* output,
                                              uint32_t outputFormat, uint32_t outputStride, void* callback, uintptr_t) {
  gModule->calls.push_back("TranslateBitmapBits");
  const ScriptedColorModule::TranslateCall call{inputFormat,  width,        height,
                                                inputStride,  outputFormat, outputStride,
                                                callback != nullptr};
  gModule->translations.push_back(call);
  if (gModule->Fails("TranslateBitmapBits")) return 0;
  // The plain copy moves height * inputStride bytes and ignores the output stride, so the output
  // must hold that many. memmove allows correction in place, and widening to size_t first keeps
  // the product out of 32-bit overflow.
  if (gModule->translate)
    gModule->translate(call, input, output);
  else
    std::memmove(output, input, static_cast<size_t>(height) * inputStride);
  return 1;
}

int32_t COLOR_MODULE_CALL CheckBitmapBits(ColorTransformHandle, const void*, uint32_t inputFormat, uint32_t width,
                                          uint32_t height, uint32_t stride, uint8_t* result, void* callback,
                                          uintptr_t) {
  gModule->calls.push_back("CheckBitmapBits");
  // Checks land in the same list as translations, with 0 for the output format and stride they do
  // not have.
  gModule->translations.push_back({inputFormat, width, height, stride, 0, 0, callback != nullptr});
  if (gModule->Fails("CheckBitmapBits")) return 0;
  // Writes one zero byte per pixel, so result needs width * height bytes whatever the input stride
  // is.
  std::memset(result, 0, static_cast<size_t>(width) * height);
  return 1;
}

int32_t COLOR_MODULE_CALL GetStandardColorSpaceProfileA(const char*, uint32_t id, char* path, uint32_t* size) {
  gModule->calls.push_back("GetStandardColorSpaceProfileA");
  // Answers for one id only, and an empty standardProfile counts as having none. As with the
  // directory, the size must leave room for the terminator.
  if (gModule->Fails("GetStandardColorSpaceProfileA") || id != 0x57696E20 || gModule->standardProfile.empty() ||
      gModule->standardProfile.size() + 1 > *size) {
    return 0;
  }
  std::strcpy(path, gModule->standardProfile.c_str());
  return 1;
}

struct Export {
  const char* name;
  void* function;
};

// Lookup searches this table, so a new module function has to be entered here as well, or the
// binding is told it does not exist.
const Export kExports[] = {
    {"GetColorDirectoryA", reinterpret_cast<void*>(GetColorDirectoryA)},
    {"OpenColorProfileA", reinterpret_cast<void*>(OpenColorProfileA)},
    {"GetColorProfileHeader", reinterpret_cast<void*>(GetColorProfileHeader)},
    {"SetColorProfileHeader", reinterpret_cast<void*>(SetColorProfileHeader)},
    {"GetColorProfileElement", reinterpret_cast<void*>(GetColorProfileElement)},
    {"GetColorProfileFromHandle", reinterpret_cast<void*>(GetColorProfileFromHandle)},
    {"SetColorProfileElementSize", reinterpret_cast<void*>(SetColorProfileElementSize)},
    {"SetColorProfileElement", reinterpret_cast<void*>(SetColorProfileElement)},
    {"IsColorProfileValid", reinterpret_cast<void*>(IsColorProfileValid)},
    {"CloseColorProfile", reinterpret_cast<void*>(CloseColorProfile)},
    {"CreateMultiProfileTransform", reinterpret_cast<void*>(CreateMultiProfileTransform)},
    {"DeleteColorTransform", reinterpret_cast<void*>(DeleteColorTransform)},
    {"TranslateBitmapBits", reinterpret_cast<void*>(TranslateBitmapBits)},
    {"CheckBitmapBits", reinterpret_cast<void*>(CheckBitmapBits)},
    {"GetStandardColorSpaceProfileA", reinterpret_cast<void*>(GetStandardColorSpaceProfileA)},
};

}  // namespace

ScriptedColorModule::ScriptedColorModule() {
  gModule = this;
  InstallColorModuleLoader(this);
}

ScriptedColorModule::~ScriptedColorModule() {
  // Unloading comes first, while the loader is installed and gModule still points here, so calls
  // it makes into the module have an object to reach.
  ColorSystemUnload();
  InstallColorModuleLoader(nullptr);
  gModule = nullptr;
}

// A name in failing is still found by Lookup but its function answers failure; a name in missing
// is not found at all.
bool ScriptedColorModule::Fails(const char* function) { return failing.count(function) != 0; }

int ScriptedColorModule::OpenProfileCount() const {
  int count = 0;
  for (const Profile& p : profiles) count += p.open ? 1 : 0;
  return count;
}

void* ScriptedColorModule::Load(const char* name) {
  loadedName = name;
  // The requested name is kept even when the test has loads set to false and the answer is null.
  return loads ? &gModuleToken : nullptr;
}

void ScriptedColorModule::Free(void*) { ++freed; }

// Null comes back for a foreign module pointer, for a name the test listed as missing and for one
// not in the table. Names compare with case.
void* ScriptedColorModule::Lookup(void* module, const char* function) {
  if (module != &gModuleToken || missing.count(function)) return nullptr;
  for (const Export& e : kExports)
    if (std::strcmp(e.name, function) == 0) return e.function;
  return nullptr;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::string native = path;
#ifndef _WIN32
  // The tests write paths with backslashes, which other systems would take as part of the file
  // name.
  for (char& c : native)
    if (c == '\\') c = '/';
#endif
  // Binary mode keeps line-end translation from altering profile bytes. A file that does not open
  // yields an empty vector, which OpenColorProfileA refuses unless creation is 1.
  std::ifstream in(native, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
