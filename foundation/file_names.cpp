/*
 * Builds file and profile names as PStrings, whose first byte holds the length. Session names run
 * from a fixed word through the origin suffix to the device name, and the suffix and the device
 * name both draw on one installed source. The suffix opens a bracket that its caller must close.
 */
#include "foundation/file_names.h"

#include <cstdio>
#include <cstring>

#include "foundation/pstring.h"

namespace {

// Borrowed, not copied: the installed record must stay alive until another or null is set.
const ScanNameSource* gScanNameSource = nullptr;

void AppendDeviceName(unsigned char* out) {
  PString name;
  if (gScanNameSource && gScanNameSource->deviceName)
    gScanNameSource->deviceName(name);
  else
    PStrFromC(name, "???");
  PStrAppend(out, name);
}

void MakeSessionFileName(unsigned char* out, const char* word, bool transparent, bool positionMode,
                         int16_t position) {
  PStrFromC(out, word);
  AppendOriginSuffix(out, transparent, positionMode, position);
  AppendDeviceName(out);
  PStrAppendC(out, ")");
}

void AppendTrimmed(unsigned char* out, const char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ') --length;
  // Text beyond 255 characters is cut, because the length has to fit the first byte. The bytes are
  // copied directly, since trimming leaves no terminator at the new end.
  PString part;
  PStrFromC(part, "");
  std::memcpy(part + 1, text, length > 255 ? 255 : length);
  part[0] = static_cast<unsigned char>(length > 255 ? 255 : length);
  PStrAppend(out, part);
}

}  // namespace

void SetScanNameSource(const ScanNameSource* source) { gScanNameSource = source; }

HookRecordView ScanNameSourceHookRecord() {
  // Static, so that a view referring to the blank record would stay good after the return.
  static const ScanNameSource kNone{};
  return ViewHookRecord("ScanNameSource", gScanNameSource ? *gScanNameSource : kNone);
}

void MakeDeviceName(unsigned char* out, const char* vendor, const char* model) {
  PStrFromC(out, "");
  AppendTrimmed(out, vendor);
  PStrAppendC(out, " ");
  AppendTrimmed(out, model);
}

void MakeAppPrefsFileName(unsigned char* out) { PStrFromC(out, "QBApp (RazoZUR).prf"); }

void MakeDevicePrefsFileName(unsigned char* out) {
  PString name;
  // AppendDeviceName only appends, so the name has to start out as a valid empty PString.
  PStrFromC(name, "");
  AppendDeviceName(name);
  MakeDevicePrefsFileNameOf(out, name);
}

void MakeDevicePrefsFileNameOf(unsigned char* out, const unsigned char* deviceName) {
  PStrFromC(out, "QB (");
  PStrAppend(out, deviceName);
  PStrAppendC(out, ").prf");
}

void MakePreviewFileName(unsigned char* out, bool transparent, bool positionMode, int16_t position) {
  MakeSessionFileName(out, "QBprev", transparent, positionMode, position);
}

void MakePrescanFileName(unsigned char* out, bool transparent, bool positionMode, int16_t position) {
  MakeSessionFileName(out, "QBPrevL", transparent, positionMode, position);
}

void MakeZoomFileName(unsigned char* out, bool transparent, bool positionMode, int16_t position) {
  MakeSessionFileName(out, "QBzoom", transparent, positionMode, position);
}

void MakeSharpenPreviewFileName(unsigned char* out, bool transparent, bool positionMode, int16_t position,
                                bool descreen) {
  MakeSessionFileName(out, descreen ? "QBdscr" : "QBunsh", transparent, positionMode, position);
}

void MakeProfileName(unsigned char* out, bool transparent, bool positionMode, int16_t position) {
  PStrFromC(out, "QB_");
  // A reflective picture outside position mode bypasses the suffix, so its name never carries a
  // negative's letter: it is always "QB_R (ZIR)", while a transparent negative gives "QB_TN (ZIR)"
  // or "QB_TM (ZIR)".
  if (!transparent && !positionMode)
    PStrAppendC(out, "R (");
  else
    AppendOriginSuffix(out, transparent, positionMode, position);
  PStrAppendC(out, "ZIR)");
}

void AppendOriginSuffix(unsigned char* out, bool transparent, bool positionMode, int16_t position) {
  if (positionMode) {
    // The longest 16-bit number, "-32768", takes 7 bytes with its terminator.
    char number[8];
    std::snprintf(number, sizeof number, "%d", position);
    // Zero and negative positions both count as none. Position 3 of a negative gives "3N (" or "3M
    // (".
    PStrAppendC(out, position > 0 ? number : "O");
  } else if (transparent) {
    PStrAppendC(out, "T");
  }
  // A source may leave either callback null; the picture is then positive, or the letter "N".
  if (gScanNameSource && gScanNameSource->negative && gScanNameSource->negative()) {
    bool alternate = gScanNameSource->negativeAlternate && gScanNameSource->negativeAlternate();
    PStrAppendC(out, alternate ? "M" : "N");
  }
  PStrAppendC(out, " (");
}
