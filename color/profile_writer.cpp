/*
 * Builds two ICC profiles as byte vectors: the scanner profile is written to a file in the colour
 * directory, the L*a*b* identity is opened from memory. ColorProfileWriter checks its input,
 * settles the name and whether an existing file may go, then has ScannerProfileBytes turn the
 * nodes into tags and a lookup table. The grey balance reaches the input tables through gServices,
 * so the services have to be installed before an export for it to count.
 */
#include "color/profile_writer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "foundation/system.h"
#include "foundation/system_services.h"
#include "state/data_source_state.h"
#include "color/color_management.h"

namespace {

constexpr uint32_t kWarningCaptionString = 500;
constexpr uint32_t kProfileExistsString = 1718;
constexpr int32_t kInputEntries = 256;
constexpr char kCopyrightNotice[] = "Copyright Varnholde Imaging";

ProfileWriterServices gServices;

// The local time stamped into profiles.
IccDateTime ProfileDate() {
  const LocalDateTime now = System().LocalNow();
  return {now.year, now.month, now.day, now.hour, now.minute, now.second};
}

// Red is the slowest index and blue the fastest; g is the number of nodes per axis and gr the
// green index. With g = 3, pure red (2, 0, 0) is node 18 and starts at xyz[54].
const double* Node(const double* xyz, int32_t g, int32_t r, int32_t gr, int32_t b) {
  return xyz + 3 * ((static_cast<size_t>(r) * g + gr) * g + b);
}

// A colorant: its node scaled by D50 over the white, negatives as 0.
IccBytes ColorantElement(const double* node, const double* white) {
  double xyz[3];
  for (int c = 0; c < 3; ++c) {
    // The scaling maps the white node to D50: a node Y of 0.2 under a white Y of 0.8 becomes 0.25
    // with a D50 Y of 1. A zero white component gives 0 instead of a division by zero.
    const double v = white[c] != 0 ? node[c] * kD50[c] / white[c] : 0;
    xyz[c] = v < 0 ? 0 : v;
  }
  return XyzElement(xyz);
}

// Input tables from the calibration's grey balance, in the upper byte; the
// identity where there is none.
std::vector<uint16_t> ScannerInputTables() {
  std::vector<uint16_t> tables(3 * kInputEntries);
  for (int16_t k = 0; k < 3; ++k) {
    uint16_t* table = &tables[k * kInputEntries];
    for (int32_t i = 0; i < kInputEntries; ++i) table[i] = static_cast<uint16_t>(i);
    // The table already holds 0 to 255, so the result can be ignored: without a grey balance the
    // identity stands. The service counts channels from 1, the loop from 0.
    if (gServices.greyBalanceTable) gServices.greyBalanceTable(table, kInputEntries, static_cast<int16_t>(k + 1));
    for (int32_t i = 0; i < kInputEntries; ++i) table[i] = static_cast<uint16_t>(table[i] << 8);
  }
  return tables;
}

uint16_t GridValue(double v, int c) {
  // 1.0 is 32768 in the 16-bit XYZ encoding, so a Y of 0.5 with a D50 Y of 1 gives 16384. The
  // clamp comes before the cast because converting an out-of-range double to uint16_t is
  // undefined.
  const double scaled = std::trunc(v * 32768 * kD50[c] + 0.5);
  return static_cast<uint16_t>(scaled < 0 ? 0 : scaled > 65535 ? 65535 : scaled);
}

std::string ProfileName() {
  unsigned char name[256];
  MakeProfileName(name, gLightSourceFlag != 0, gOptionUnitFlag != 0, gOptionSlot);
  char text[256];
  PStrToText(name, text);
  return text;
}

std::string StringResource(uint32_t id) {
  char text[512];
  return LoadResourceString(gResModule, id, text, sizeof text) > 0 ? text : "";
}

// The file may be (re)written: absent, or replaced after the user said OK.
bool MayWriteProfile(const std::string& path) {
  if (!FileExists(path.c_str())) return true;
  const int answer = ShowMessageBox(gMainDialog, StringResource(kWarningCaptionString).c_str(),
                                    StringResource(kProfileExistsString).c_str(), kBoxOkCancel | kBoxIconExclamation,
                                    kWarningCaptionString, kProfileExistsString);
  // A failed delete counts as a refusal. The old profile is gone before its successor is written,
  // so a later write error does not bring it back.
  return answer == kAnswerOk && DeleteFileAt(path.c_str());
}

bool WriteWholeFile(const std::string& path, const IccBytes& bytes) {
  FileHandle file = CreateFileForWriting(path.c_str());
  if (!file) return false;
  const bool written = WriteBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  CloseFile(file);
  // A half-written profile would be listed as a broken one.
  if (!written) DeleteFileAt(path.c_str());
  return written;
}

}  // namespace

void InstallProfileWriterServices(const ProfileWriterServices& services) { gServices = services; }

IccBytes ScannerProfileBytes(const double* xyz, int32_t g, double gamma, const char* name, bool transparent,
                             const IccDateTime& date) {
  const double* white = Node(xyz, g, g - 1, g - 1, g - 1);
  Lut16Tables lut{g, kInputEntries, 2, ScannerInputTables(), {}, {0, 65535, 0, 65535, 0, 65535}};
  const size_t nodes = static_cast<size_t>(g) * g * g;
  lut.grid.resize(3 * nodes);
  // The nodes keep their order, since a lut16 grid also has its first channel vary slowest; i % 3
  // picks X, Y or Z.
  for (size_t i = 0; i < 3 * nodes; ++i) lut.grid[i] = GridValue(xyz[i], static_cast<int>(i % 3));
  const IccBytes curve = GammaCurveElement(gamma);
  const IccBytes table = Lut16Element(lut);
  const std::vector<IccTag> tags = {
      {IccSignature("desc"), DescElement(name)},
      {IccSignature("wtpt"), XyzElement(kD50)},
      {IccSignature("rXYZ"), ColorantElement(Node(xyz, g, g - 1, 0, 0), white)},
      {IccSignature("gXYZ"), ColorantElement(Node(xyz, g, 0, g - 1, 0), white)},
      {IccSignature("bXYZ"), ColorantElement(Node(xyz, g, 0, 0, g - 1), white)},
      {IccSignature("rTRC"), curve},
      {IccSignature("gTRC"), curve},
      {IccSignature("bTRC"), curve},
      {IccSignature("cprt"), TextElement(kCopyrightNotice, 0)},
      {IccSignature("A2B0"), table},
      {IccSignature("A2B1"), table},
      {IccSignature("A2B2"), table},
  };
  return SerializeIccProfile(
      {IccSignature("scnr"), IccSignature("RGB "), IccSignature("XYZ "), transparent ? 1u : 0u, date}, tags);
}

IccBytes LabIdentityProfileBytes(const IccDateTime& date) {
  const std::vector<uint16_t> ramp = IdentityTable(256);
  Lut16Tables lut{2, 256, 256, {}, {}, {}};
  for (int c = 0; c < 3; ++c) {
    lut.input.insert(lut.input.end(), ramp.begin(), ramp.end());
    lut.output.insert(lut.output.end(), ramp.begin(), ramp.end());
  }
  // Two nodes per axis give 8 corners and 24 values. Each corner's output equals its input, so
  // interpolation returns the colour unchanged and one table serves both directions.
  const std::vector<uint16_t> axis = IdentityTable(2);
  for (uint16_t i : axis)
    for (uint16_t j : axis)
      for (uint16_t k : axis) lut.grid.insert(lut.grid.end(), {i, j, k});
  const IccBytes table = Lut16Element(lut);
  const std::vector<IccTag> tags = {
      {IccSignature("desc"), DescElement("")},
      {IccSignature("wtpt"), XyzElement(kD50)},
      {IccSignature("cprt"), TextElement("", 12)},
      {IccSignature("A2B0"), table},
      {IccSignature("B2A0"), table},
  };
  return SerializeIccProfile({IccSignature("spac"), IccSignature("Lab "), IccSignature("Lab "), 0, date}, tags);
}

bool ColorProfileWriter(const double* xyz, int32_t g, double gamma) {
  // With one node per axis the colorants and the white would be the same node; the upper limit
  // fits the single byte lut16 has for the grid size.
  if (!xyz || g < 2 || g > 255 || !gIcmEnabled) return false;
  char directory[256];
  uint32_t size = sizeof directory;
  if (!CmsGetColorDirectory(directory, &size)) return false;
  const std::string name = ProfileName();
  const std::string path = std::string(directory) + "\\" + name + ".icm";
  if (!MayWriteProfile(path)) return false;
  if (!WriteWholeFile(path, ScannerProfileBytes(xyz, g, gamma, name.c_str(), gLightSourceFlag != 0,
                                                ProfileDate()))) {
    return false;
  }
  return true;
}

// The date is that of the first call, because the static block is built once; later calls open the
// same bytes again.
bool CreateLabIdentityProfile(ColorProfileHandle* profile) {
  *profile = nullptr;
  // The module may read the block while a profile is open: it lives on.
  static const IccBytes bytes = LabIdentityProfileBytes(ProfileDate());
  const ColorProfileLocation location{kProfileFromMemory, bytes.data(), static_cast<uint32_t>(bytes.size())};
  if (CmsOpenColorProfile(profile, &location, 0) != 0) return false;
  uint8_t valid = 0;
  if (CmsIsColorProfileValid(*profile, &valid) == 0 && valid) return true;
  CmsCloseColorProfile(*profile);
  *profile = nullptr;
  return false;
}

HookRecordView ProfileWriterHookRecord() { return ViewHookRecord("ProfileWriter", gServices); }
