// Profile files and lists: enumeration of the colour directory, the cached
// CMYK lists and the combo built from them, resolution of the CMYK name, the
// embedded profile, the monitor profile and the gamma of a tone curve.
#include "color/profile_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "color/color_management.h"
#include "color/tests/color_test_support.h"
#include "foundation/file_io.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "state/module_state.h"

namespace {

// Returns the names in the order in which the folder walk reports them. The tests derive their
// expected lists from it instead of assuming an alphabetical order. The lambda captures nothing,
// so the vector travels through the context pointer.
std::vector<std::string> FolderOrder(const std::string& folder) {
  std::vector<std::string> names;
  ForEachFileInFolder(
      folder.c_str(), [](const char* name, void* c) { static_cast<std::vector<std::string>*>(c)->push_back(name); },
      &names);
  return names;
}

// Copies a list into values that can be compared whole; the nodes stay with their owner.
std::vector<std::pair<std::string, std::string>> Pairs(const PathPairNode* node) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (; node; node = node->next) pairs.emplace_back(node->first, node->path);
  return pairs;
}

// Zeroes the whole area before copying, so nothing of a longer earlier text stays behind. The text
// must be shorter than the area to keep a terminating zero.
void SetText(DefaultsArea area, const std::string& text) {
  std::memset(DefaultsBytes(gDefaults, area), 0, area.size);
  std::memcpy(DefaultsBytes(gDefaults, area), text.data(), text.size());
}

// Frees the cached profile lists after each test, before the base class cleans up. They are built
// once and kept, so without this a test would see the files of the one before it.
class ProfileFiles : public ColorFolderTest {
 protected:
  void TearDown() override {
    FreeProfileLists();
    ColorFolderTest::TearDown();
  }
  // Joins folder and name as they are, so the folder must end with a separator; dir() adds the one
  // that colorDirectory_ lacks.
  void Put(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes(folder + name, bytes);
  }
  std::string dir() const { return colorDirectory_ + "\\"; }
};

TEST_F(ProfileFiles, EnumerationMatchesClassAndSpaceAndPrepends) {
  Put(dir(), "a.icm", SmallProfile("prtr", "CMYK", "Alpha"));
  Put(dir(), "b.ic1", SmallProfile("prtr", "CMYK", "Alpha"));
  Put(dir(), "c.icc", SmallProfile("mntr", "RGB ", "Gamma"));
  // The empty description makes the reader fall back to the file name without its extension, here
  // "f". The upper-case extension still counts as a profile's.
  Put(dir(), "f.ICM", SmallProfile("prtr", "RGB ", ""));
  // This file has a matching header but the wrong extension, and the next has the right extension
  // but only three bytes. Neither may turn up in a list.
  Put(dir(), "d.txt", SmallProfile("prtr", "CMYK", "Text"));
  Put(dir(), "e.icm", {1, 2, 3});
  // Replays the folder order and inserts each kept name at the front, because the enumeration
  // prepends: a folder reporting a, b, f gives the list f, b, a.
  auto expected = [&](bool (*keep)(const std::string&)) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& name : FolderOrder(dir())) {
      if (!keep(name)) continue;
      const std::string description = name == "c.icc" ? "Gamma" : name == "f.ICM" ? "f" : "Alpha";
      pairs.insert(pairs.begin(), {description, colorDirectory_ + "\\" + name});
    }
    return pairs;
  };
  PathPairNode* printers = EnumerateColorProfiles(IccSignature("prtr"), 0, kMatchDeviceClass, nullptr);
  EXPECT_EQ(Pairs(printers),
            expected([](const std::string& n) { return n == "a.icm" || n == "b.ic1" || n == "f.ICM"; }))
      << "reverse order; .ic1 found; a missing description gives the file name";
  // The class is passed as 0 and its flag is not set, so only the colour space selects.
  PathPairNode* cmyk = EnumerateColorProfiles(0, IccSignature("CMYK"), kMatchColorSpace, nullptr);
  EXPECT_EQ(Pairs(cmyk), expected([](const std::string& n) { return n == "a.icm" || n == "b.ic1"; }))
      << "the same description twice";
  PathPairNode* both =
      EnumerateColorProfiles(IccSignature("prtr"), IccSignature("RGB "), kMatchDeviceClass | kMatchColorSpace, nullptr);
  EXPECT_EQ(Pairs(both), expected([](const std::string& n) { return n == "f.ICM"; }));
  // Reading a header needs an open profile, and that includes the files that turn out not to
  // match.
  EXPECT_EQ(module_.OpenProfileCount(), 0) << "every profile closed";

  // A list of one node serves as the existing head; coming back as the same pointer shows that
  // nothing was put before it.
  PathPairNode* head = PushPathPair(nullptr, "x", "y");
  EXPECT_EQ(EnumerateColorProfiles(IccSignature("prtr"), IccSignature("CMYK"), 0, head), head)
      << "neither flag: unchanged";
  ColorSystemUnload();
  EXPECT_EQ(EnumerateColorProfiles(IccSignature("prtr"), IccSignature("CMYK"), 96, head), head) << "no module";
  // The nodes do not depend on the module, so they can be freed after it is unloaded. The two
  // calls above returned head itself, so it appears here once.
  for (PathPairNode* list : {printers, cmyk, both, head}) FreePathPairList(&list);
}

TEST_F(ProfileFiles, ListsAreBuiltOnceAndTheComboSortsEachSection) {
  for (const char* name : {"b.ast", "B2.ast", "a.ast", "notes.txt"}) Put(separationFolder_, name, {0});
  Put(separationFolder_, "zeta.icc", SmallProfile("prtr", "CMYK", "Zeta"));
  Put(separationFolder_, "eta.icm", SmallProfile("prtr", "CMYK", "Eta"));
  // Right class, wrong colour space: it stays out of the folder's section. proof.icm below is the
  // reverse case, a CMYK profile that is no printer profile, and stays out of the last section.
  Put(separationFolder_, "rgb.icm", SmallProfile("prtr", "RGB ", "Rgb"));
  Put(dir(), "press.icm", SmallProfile("prtr", "CMYK", "Press"));
  Put(dir(), "proof.icm", SmallProfile("mntr", "CMYK", "Proof"));

  // The null results given while colour management is off must not be kept as finished lists,
  // since the same lists have to fill once it is on again.
  gIcmEnabled = 0;
  EXPECT_EQ(FolderCmykList(), nullptr) << "colour management off";
  EXPECT_EQ(PrinterCmykList(), nullptr);
  gIcmEnabled = 1;

  const std::vector<ProfileComboEntry> entries = ProfileComboEntries();
  std::vector<std::pair<std::string, uint32_t>> got;
  for (const ProfileComboEntry& e : entries) got.emplace_back(e.text, e.data);
  // The folder list numbers its nodes in list order, the reverse of the folder's.
  uint32_t zeta = 0, eta = 0, n = 1;
  // The numbers depend on the folder's order, so they are read off the list: if Eta comes first it
  // gets 1 and Zeta 2, otherwise the reverse. The combo sorts the texts, but each keeps its
  // number.
  for (const PathPairNode* node = FolderCmykList(); node; node = node->next, ++n) {
    (std::string(node->first) == "Zeta" ? zeta : eta) = n;
  }
  // "Kein CMYK" leads, then come the tables, the folder's profiles and the printer profiles, with
  // an empty line carrying 0x90000 before each profile section. Sorting goes by character code, so
  // B2 (0x42) comes before a (0x61). Tables carry 0; the printer profiles count from 256, which
  // keeps them apart from the folder's numbers.
  const std::vector<std::pair<std::string, uint32_t>> expected = {{"Kein CMYK", 0}, {"B2.ast", 0}, {"a.ast", 0},
                                                                  {"b.ast", 0},     {"", 0x90000}, {"Eta", eta},
                                                                  {"Zeta", zeta},   {"", 0x90000}, {"Press", 256}};
  EXPECT_EQ(got, expected);

  // The separation list already exists, so a new file does not show until FreeProfileLists drops
  // it and the next call reads the folder again.
  Put(separationFolder_, "late.ast", {0});
  int position = 0;
  EXPECT_FALSE(FindNameInList("late.ast", SeparationList(), &position)) << "kept until the session ends";
  FreeProfileLists();
  EXPECT_TRUE(FindNameInList("late.ast", SeparationList(), &position));
}

// A file without any extension is neither a table nor a profile, whatever it
// holds. Its name is long, so that a look before its start shows, and short
// enough for the folder's path.
TEST_F(ProfileFiles, BareFileNamesAreNotListed) {
  const std::string bare(150, 'n');
  Put(separationFolder_, bare, SmallProfile("prtr", "CMYK", "Bare"));
  Put(dir(), bare, SmallProfile("prtr", "CMYK", "Bare"));
  EXPECT_EQ(SeparationList(), nullptr);
  EXPECT_EQ(FolderCmykList(), nullptr);
  // The colour directory is asked directly here, since its enumeration keeps nothing between calls
  // and has its own look at the extension.
  EXPECT_EQ(EnumerateColorProfiles(IccSignature("prtr"), 0, kMatchDeviceClass, nullptr), nullptr);
}

TEST_F(ProfileFiles, TheComboTakesAtMost255ProfilesOfAList) {
  for (int i = 0; i < 300; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%03d.icc", i);
    Put(separationFolder_, name, SmallProfile("prtr", "CMYK", name));
  }
  const std::vector<ProfileComboEntry> entries = ProfileComboEntries();
  // The 2 are "Kein CMYK" and the empty line before the folder's section. There are no tables and
  // no printer profiles, so 257 entries remain of the 300 files.
  ASSERT_EQ(entries.size(), 2u + 255);
  uint32_t highest = 0;
  // The empty line's 0x90000 is 589824 and would win over all the numbers, so it counts as 0 here.
  // The limit of 255 keeps the folder's numbers below 256, where the printer profiles begin.
  for (const ProfileComboEntry& e : entries) highest = std::max(highest, e.data == 0x90000 ? 0 : e.data);
  EXPECT_EQ(highest, 255u);
}

// Equal descriptions keep the list's order: a later twin goes after the earlier ones,
// so each line of the combo still chooses the file it chose before.
TEST_F(ProfileFiles, TwinDescriptionsKeepTheListOrderInTheCombo) {
  for (const char* name : {"one.icc", "two.icc", "three.icc"})
    Put(separationFolder_, name, SmallProfile("prtr", "CMYK", "Same"));
  // The data are the list positions, so an insertion that puts a twin before its equals would give
  // 3, 2, 1 instead.
  std::vector<uint32_t> data;
  for (const ProfileComboEntry& e : ProfileComboEntries())
    if (e.text == "Same") data.push_back(e.data);
  EXPECT_EQ(data, (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(ProfileFiles, TheCmykNameResolvesExactlyForTablesAndIgnoringCaseForProfiles) {
  Put(separationFolder_, "Euro.ast", {0});
  Put(separationFolder_, "myprof.icc", SmallProfile("prtr", "CMYK", "Mine"));
  Put(dir(), "press.icm", SmallProfile("prtr", "CMYK", "Press"));
  struct Case {
    const char* name;
    bool found;
    std::string path;
    const char* extension;
  } cases[] = {
      {"Euro.ast", true, separationFolder_ + "Euro.ast", ".ast"},
      {"EURO.AST", false, "", ""},
      {"MYPROF.ICC", true, separationFolder_ + "myprof.icc", ".icc"},
      {"Press.ICM", true, colorDirectory_ + "\\press.icm", ".icm"},
      {"other.icm", false, "", ""},
  };
  for (const Case& c : cases) {
    SetText(kDefaultCmykSourceName, c.name);
    char path[260] = "unchanged", extension[260] = "";
    EXPECT_EQ(FindCmykProfileFile(path, extension), c.found) << c.name;
    // Only the return value is checked for a name that is not found; the contents of both buffers
    // are left open.
    if (!c.found) continue;
    EXPECT_EQ(std::string(path), c.path) << c.name;
    EXPECT_EQ(std::string(extension), c.extension) << c.name;
  }
  SetText(kDefaultCmykSourceName, "Euro.ast");
  // Both outputs may be null when a caller only wants to know whether the name resolves.
  EXPECT_TRUE(FindCmykProfileFile(nullptr, nullptr));
}

// Each case sets frame, modes and profile names, then checks the kind and the path that belongs to
// it. Kind 0 is no profile, 1 the scanner's, 2 the internal one, 3 the output profile and 4 the
// CMYK source.
TEST_F(ProfileFiles, EmbeddedProfileKindAndPath) {
  struct Case {
    uint8_t bits, choice;
    int16_t input, output;
    uint8_t negative, transparency;
    bool scannerPath, internalPath;
    int kind;
  } cases[] = {
      {16, 1, 1, 2, 0, 0, false, true, 1},  // 16-bit with byte 2049: by the input mode
      {16, 1, 3, 2, 0, 0, false, true, 2},
      {16, 1, 5, 2, 0, 0, false, true, 0},
      {16, 0, 1, 2, 0, 0, true, true, 3},  // byte 2049 clear: by the output mode
      {8, 0, 1, 5, 0, 0, true, true, 4},
      {8, 0, 1, 1, 1, 0, true, true, 2},  // negative: the internal profile when set
      {8, 0, 1, 1, 1, 0, true, false, 0},
      {8, 0, 1, 1, 0, 0, true, true, 1},
      {8, 0, 1, 1, 0, 0, false, true, 2},  // no scanner profile: the internal one
      {8, 0, 1, 1, 0, 1, true, true, 1},   // the transparency's profile
      {8, 0, 4, 1, 0, 0, true, true, 2},
      {8, 0, 6, 1, 0, 0, true, true, 0},
      {8, 0, 1, 3, 0, 0, true, true, 0},
  };
  // Kind 4 leads to this file. It is a separation table and not a profile, so the path comes back
  // empty even though the name resolves.
  Put(separationFolder_, "Euro.ast", {0});
  SetText(kDefaultCmykSourceName, "Euro.ast");
  for (const Case& c : cases) {
    FrameRecord frame{};
    // A 16-bit frame with a nonzero choice ignores the output mode: input modes 1, 3 and 5 give
    // kinds 1, 2 and 0 although the output mode is 2. With the choice at 0 the same output mode
    // gives 3.
    frame.bitsPerChannel = c.bits;
    frame.bitDepthChoice = c.choice;
    SetDefault(gDefaults, kDefaultInputCmsMode, c.input);
    SetDefault(gDefaults, kDefaultOutputCmsMode, c.output);
    SetDefault(gDefaults, kDefaultNegativeMode, c.negative);
    gLightSourceFlag = c.transparency;
    // The field of the light source in use gets the case's name and the other field gets
    // other.icm, so reading the wrong one shows as a wrong path. It also shows that an empty
    // scanner name is not replaced by the other light source's profile.
    SetText(c.transparency ? kDefaultScannerProfileTransparency : kDefaultScannerProfileReflective,
            c.scannerPath ? "scanner.icm" : "");
    SetText(c.transparency ? kDefaultScannerProfileReflective : kDefaultScannerProfileTransparency, "other.icm");
    SetText(kDefaultInternalProfile, c.internalPath ? "internal.icm" : "");
    SetText(kDefaultOutputProfile, "output.icm");
    const int kind = EmbeddedProfileKind(&frame);
    EXPECT_EQ(kind, c.kind) << int{c.bits} << "/" << int{c.choice} << " in " << c.input << " out " << c.output
                            << " negative " << int{c.negative};
    // The buffer starts as "x", so kinds without a profile must write an empty string rather than
    // leave it alone.
    char path[260] = "x";
    EmbeddedProfilePath(&frame, path);
    // Indexed by the kind. A missing scanner profile gives an empty path under kind 1, which
    // happens for the first 16-bit case: there the kind does not fall back to the internal
    // profile.
    const char* expected[] = {"", c.scannerPath ? "scanner.icm" : "", "internal.icm", "output.icm", ""};
    EXPECT_EQ(std::string(path), expected[kind]) << "a separation table is never embedded";
  }
}

TEST_F(ProfileFiles, TheEmbeddedProfileIsLoadedWholeAndOpenedFromMemory) {
  const std::vector<uint8_t> bytes = SmallProfile("mntr", "RGB ", "Output");
  Put(dir(), "out.icm", bytes);
  FrameRecord frame{};
  // The frame is all zero, so it does not take the 16-bit route; output mode 2 then selects the
  // output profile.
  SetDefault<int16_t>(gDefaults, kDefaultOutputCmsMode, 2);
  SetText(kDefaultOutputProfile, colorDirectory_ + "\\out.icm");
  MemHandle block = nullptr;
  uint32_t size = 99;
  ColorProfileHandle profile = nullptr;
  LoadEmbeddedProfile(&frame, &block, &size, &profile);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(size, bytes.size());
  EXPECT_EQ(std::vector<uint8_t>(block->data, block->data + size), bytes);
  ASSERT_NE(profile, nullptr);
  // The file is opened first to fetch its bytes, so the last open recorded must be the one on the
  // memory block. That profile is released together with its block by FreeEmbeddedProfile.
  EXPECT_EQ(module_.opens.back().source, 2u);
  EXPECT_EQ(module_.OpenProfileCount(), 1) << "the file profile is closed, the memory one open";
  FreeEmbeddedProfile(&block, &profile);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(profile, nullptr);
  EXPECT_EQ(module_.OpenProfileCount(), 0);

  // The file still opens, but its bytes cannot be fetched. All three results must then be cleared,
  // size included, and the file's handle closed.
  module_.failing = {"GetColorProfileFromHandle"};
  LoadEmbeddedProfile(&frame, &block, &size, &profile);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(profile, nullptr);
  EXPECT_EQ(module_.OpenProfileCount(), 0);
}

TEST_F(ProfileFiles, TheMonitorProfileFallsBackToTheStandardProfile) {
  Put(dir(), "srgb.icm", SmallProfile("mntr", "RGB ", "sRGB"));
  ColorProfileHandle profile = nullptr;
  char display[256];
  // Which half of the test runs depends on the machine, because the path comes from the real
  // screen. The standard profile is set in this half too, so that using it by mistake would show
  // in the recorded path.
  if (DisplayProfilePath(nullptr, display)) {
    // The screen names a profile: that one is opened, the standard profile never asked.
    module_.standardProfile = colorDirectory_ + "\\srgb.icm";
    // -176 means that a path was found but could not be opened; -170 below means that there was no
    // path to try.
    EXPECT_EQ(OpenMonitorProfile(nullptr, &profile), FileExists(display) ? 0 : -176);
    EXPECT_EQ(module_.opens.back().path, display);
    EXPECT_EQ(module_.opens.back().access, 1u) << "the monitor's profile is only read";
    if (profile) CmsCloseColorProfile(profile);
    return;
  }
  EXPECT_EQ(OpenMonitorProfile(nullptr, &profile), -170) << "no path at all";
  module_.standardProfile = colorDirectory_ + "\\srgb.icm";
  EXPECT_EQ(OpenMonitorProfile(nullptr, &profile), 0);
  EXPECT_EQ(module_.opens.back().path, module_.standardProfile);
  EXPECT_EQ(module_.opens.back().access, 1u);
  CmsCloseColorProfile(profile);
  // The name is set but no such file exists, so the result changes from -170 to -176.
  module_.standardProfile = colorDirectory_ + "\\none.icm";
  EXPECT_EQ(OpenMonitorProfile(nullptr, &profile), -176);
  // Without a module the result is -170 again, although a standard path is still set.
  ColorSystemUnload();
  EXPECT_EQ(OpenMonitorProfile(nullptr, &profile), -170);
}

// Builds a "curv" element: a four-byte count, then two-byte entries, high byte first, so 461
// becomes 1, 205. The count is passed apart from the entries so that a test can claim more than
// the element holds.
std::vector<uint8_t> Curve(const std::vector<uint16_t>& entries, uint32_t count) {
  std::vector<uint8_t> payload = {static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
                                  static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)};
  for (uint16_t v : entries) payload.insert(payload.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
  return Element("curv", payload);
}

// The least-squares slope of ln(y) over ln(x), rounded to two decimals.
float FittedGamma(const std::vector<uint16_t>& entries) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int m = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const double x = static_cast<double>(i) / (entries.size() - 1), y = entries[i] / 65535.0;
    // The logarithm has no value at 0, so the black end of the curve is left out of both the sums
    // and the count.
    if (x <= 0.000001 || y <= 0.000001) continue;
    sx += std::log(x), sy += std::log(y), sxx += std::log(x) * std::log(x), sxy += std::log(x) * std::log(y);
    ++m;
  }
  const double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx);
  return static_cast<float>(std::trunc(slope * 100 + 0.5) * 0.01);
}

// Samples x^gamma at n even steps, from 0 at the first entry to 65535 at the last; n must be at
// least 2, since the step is 1 / (n - 1).
std::vector<uint16_t> PowerCurve(int n, double gamma) {
  std::vector<uint16_t> entries;
  for (int i = 0; i < n; ++i)
    entries.push_back(static_cast<uint16_t>(std::lround(std::pow(i / (n - 1.0), gamma) * 65535)));
  return entries;
}

// A single entry is a fixed-point gamma in 1/256 steps: 461 / 256 = 1.8008 rounds to 1.8 and 563 /
// 256 = 2.1992 to 2.2. Slopes of 0.5 and 6 give 1.0 with status 0. Another curve type also gives
// status 0 but leaves the output alone, so the status by itself does not tell a caller that a
// gamma was written.
TEST_F(ProfileFiles, GammaOfTheGreyCurve) {
  struct Case {
    const char* what;
    std::vector<uint8_t> element;  // empty: no gTRC tag
    int16_t status;
    float gamma;  // the result; 7 where it stays
  } cases[] = {
      {"no entries", Curve({}, 0), 0, 1.0f},
      {"one entry", Curve({461}, 1), 0, 1.8f},
      {"one entry, 2.2", Curve({563}, 1), 0, 2.2f},
      {"a 2.2 power curve", Curve(PowerCurve(256, 2.2), 256), 0, FittedGamma(PowerCurve(256, 2.2))},
      {"a 1.8 power curve", Curve(PowerCurve(16, 1.8), 16), 0, FittedGamma(PowerCurve(16, 1.8))},
      {"a slope below 0.9", Curve(PowerCurve(64, 0.5), 64), 0, 1.0f},
      {"a slope above 5", Curve(PowerCurve(64, 6.0), 64), 0, 1.0f},
      {"a count beyond the element", Curve({1, 2}, 3), -170, 7.0f},
      {"another curve type", Element("para", {0, 0, 0, 0, 0, 2, 0, 0}), 0, 7.0f},
      {"no gTRC", {}, -170, 7.0f},
  };
  for (const Case& c : cases) {
    std::vector<IccTag> tags;
    if (!c.element.empty()) tags.push_back({IccSignature("gTRC"), c.element});
    const std::vector<uint8_t> bytes = ProfileWithTags(tags);
    // The location only points at the bytes, so they are kept in a local that lives until the
    // profile is closed.
    const ColorProfileLocation location{kProfileFromMemory, bytes.data(), static_cast<uint32_t>(bytes.size())};
    ColorProfileHandle profile = nullptr;
    ASSERT_EQ(CmsOpenColorProfile(&profile, &location, 0), 0);
    // 7 is no expected gamma of a curve here, so finding it afterwards shows that nothing was
    // written.
    float gamma = 7.0f;
    EXPECT_EQ(ProfileGammaFromTrc(&gamma, profile), c.status) << c.what;
    EXPECT_NEAR(gamma, c.gamma, 1e-6) << c.what;
    CmsCloseColorProfile(profile);
  }
}

TEST_F(ProfileFiles, TheDescriptionEndsWithItsElement) {
  // The count of 9 covers just the letters, with no terminating zero. The tag listed next holds
  // more letters, so a reader looking for a zero instead of stopping at the element's end could
  // return a longer text.
  std::vector<uint8_t> payload = {0, 0, 0, 9};
  for (char ch : std::string("Unbounded")) payload.push_back(static_cast<uint8_t>(ch));
  const std::vector<uint8_t> bytes = ProfileWithTags({{IccSignature("desc"), Element("desc", payload)},
                                                      {IccSignature("wtpt"), Element("XYZ ", {'Z', 'Z', 'Z', 'Z'})}});
  const ColorProfileLocation location{kProfileFromMemory, bytes.data(), static_cast<uint32_t>(bytes.size())};
  ColorProfileHandle profile = nullptr;
  ASSERT_EQ(CmsOpenColorProfile(&profile, &location, 0), 0);
  EXPECT_EQ(ProfileDescription(profile), "Unbounded");
  CmsCloseColorProfile(profile);
}

}  // namespace
