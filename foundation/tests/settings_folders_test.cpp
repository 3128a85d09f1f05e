// The settings folders beside a scripted module, their icon files and desktop.ini.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/dib.h"
#include "foundation/file_io.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/settings_folders.h"

namespace {

// A file that can't be opened, sized or read gives an empty vector, so callers check the size
// before they index into the bytes.
std::vector<uint8_t> ReadWhole(const std::string& path) {
  FileHandle file = OpenFileForReading(path.c_str());
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  if (file && GetFileSize(file, &size)) {
    bytes.resize(size);
    if (size > 0 && !ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(size))) bytes.clear();
  }
  CloseFile(file);
  return bytes;
}

// The top byte is widened to unsigned before the shift: as an int, a byte of 0x80 or more shifted
// by 24 would run into the sign bit.
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// An icon image: header (height doubled), colour table, colour rows, mask rows.
std::vector<uint8_t> IconImage(int size, uint16_t bitCount, uint8_t fill) {
  // The result is header, then palette, colour rows and mask rows, all filled with one byte value,
  // so a test can tell from any byte past the header which image it came from.
  DibHeader header{};
  header.size = sizeof header;
  header.width = size;
  header.height = size * 2;
  header.planes = 1;
  header.bitCount = bitCount;
  header.sizeImage = 12345;  // the icon file must show 0 here
  const uint32_t palette = DibPaletteSize(&header);
  // Rows are counted with size, not with the header's doubled height, which would count them
  // twice. A mask row has one bit per pixel, rounded up to 32 bits: 20 pixels give (20 + 31) / 32
  // * 4 = 4 bytes.
  const uint32_t total = sizeof header + palette + DibHeaderStride(&header) * size + (size + 31) / 32 * 4 * size;
  std::vector<uint8_t> bytes(total, fill);
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

TEST(IconFile, DirectoryThenImagesWithZeroImageSize) {
  std::vector<uint8_t> small = IconImage(16, 4, 0x11), large = IconImage(32, 32, 0x22);
  IconGroupImage images[2] = {{small.data(), static_cast<uint32_t>(small.size()), 16, 16, 1, 4},
                              {large.data(), static_cast<uint32_t>(large.size()), 32, 32, 1, 32}};
  IconGroup group{2, images};
  // 40 bytes of header, 16 colours of 4 bytes, 16 colour rows of 8 bytes and 16 mask rows of 4
  // bytes: 296 in all.
  ASSERT_EQ(small.size(), 40u + 64 + 128 + 64);
  const char* path = "icon_file_test.ico";
  ASSERT_TRUE(WriteIconFile(&group, path));
  std::vector<uint8_t> file = ReadWhole(path);
  DeleteFileAt(path);
  // A 6-byte file header and two 16-byte directory entries come before the images, so the first
  // image starts at 38.
  ASSERT_EQ(file.size(), 6 + 32 + small.size() + large.size());
  EXPECT_EQ(Get16(&file[0]), 0);
  EXPECT_EQ(Get16(&file[2]), 1);
  EXPECT_EQ(Get16(&file[4]), 2);
  // Width, height, colour count and a zero byte, then planes and bit count as 16-bit little-endian
  // numbers.
  const uint8_t firstEntry[8] = {16, 16, 16, 0, 1, 0, 4, 0};
  EXPECT_EQ(std::memcmp(&file[6], firstEntry, 8), 0) << "a 4-bit image has 16 colours";
  EXPECT_EQ(Get32(&file[6 + 8]), small.size());
  EXPECT_EQ(Get32(&file[6 + 12]), 38u);
  // The third byte is 0 because a 32-bit image has no colour table.
  const uint8_t secondEntry[8] = {32, 32, 0, 0, 1, 0, 32, 0};
  EXPECT_EQ(std::memcmp(&file[22], secondEntry, 8), 0);
  EXPECT_EQ(Get32(&file[22 + 12]), 38u + small.size());
  EXPECT_EQ(Get32(&file[38 + offsetof(DibHeader, sizeImage)]), 0u);
  // The comparison starts behind the 40-byte header, since the header in the file differs from the
  // source in its image size.
  EXPECT_EQ(std::memcmp(&file[38 + 40], &small[40], small.size() - 40), 0);
  EXPECT_EQ(file.back(), 0x22);
}

// Colour rows are padded to whole 32-bit words; the mask rows follow them.
struct IconLayoutCase {
  int size;
  uint16_t bitCount;
  uint32_t colours;
  uint32_t stride;
};

TEST(IconFile, ParseIconImageFindsColourAndMaskRows) {
  // The 20-pixel case needs padding: 20 bits fill no whole word, so its rows take 4 bytes, as the
  // 16-pixel rows at 1 bit do.
  for (const IconLayoutCase& c : {IconLayoutCase{16, 4, 16, 8}, IconLayoutCase{16, 1, 2, 4},
                                  IconLayoutCase{20, 1, 2, 4}, IconLayoutCase{24, 8, 256, 24},
                                  IconLayoutCase{32, 32, 0, 128}}) {
    SCOPED_TRACE(testing::Message() << c.size << " pixels at " << c.bitCount << " bits");
    std::vector<uint8_t> image = IconImage(c.size, c.bitCount, 0);
    const auto* header = reinterpret_cast<const DibHeader*>(image.data());
    EXPECT_EQ(DibColorCount(header), c.colours);
    EXPECT_EQ(DibHeaderStride(header), c.stride);
    const uint32_t colourRows = 40 + c.colours * 4;
    const uint32_t maskRows = colourRows + c.stride * c.size;
    IconImageLayout layout;
    ASSERT_TRUE(ParseIconImage(image.data(), static_cast<uint32_t>(image.size()), &layout));
    EXPECT_EQ(layout.width, c.size);
    // The header holds twice this height; the layout must report that of the picture alone.
    EXPECT_EQ(layout.height, c.size);
    EXPECT_EQ(layout.bitsPerPixel, c.bitCount);
    EXPECT_EQ(layout.colorBits - image.data(), colourRows);
    EXPECT_EQ(layout.maskBits - image.data(), maskRows);
    // One byte less cuts into the last mask row, so the image must be refused.
    EXPECT_FALSE(ParseIconImage(image.data(), static_cast<uint32_t>(image.size() - 1), &layout));
  }
}

// A module in a folder of its own, with scripted strings and one icon group.
class SettingsFolders : public testing::Test {
 protected:
  // Each test starts without the settings folders of an earlier one, because folders are marked
  // only when they are made. Nothing is removed after a test, so the last test's files stay until
  // the next run.
  void SetUp() override {
    char program[kPathSize];
    // The scripted system is a member and exists before this runs, so the real program path is
    // asked of the platform services directly.
    ASSERT_TRUE(PlatformSystemServices().ModuleFileName(nullptr, program, sizeof program));
    // Cuts off the file name and keeps the trailing separator.
    program[FileNamePart(program) - program] = '\0';
    base_ = std::string(program) + "folder_cases\\";
    Remove();
    ASSERT_NE(CreateFolder(base_.c_str()), kFolderFailed);
    system_->modulePath = base_ + "QB ZIR.ds";
    system_->strings = {{300, "Quillbrook"}, {525, "Voreinstellungen"}, {526, "Vorschau"}};
    image_ = IconImage(16, 4, 0x33);
    // Type "#3" holds single images by id; the group below names this one as 41.
    system_->resources[{"#3", 41}] = image_;
    // One 16 by 16 image with 16 colours, 1 plane and 4 bits. The bytes 40, 1, 0, 0 are its size,
    // 40 + 256 = 296, and the closing 41, 0 is the id of the image resource. Size and id must
    // change together with image_.
    system_->resources[{"#14", 4}] = {0, 0, 1, 0, 1, 0, 16, 16, 16, 0, 1, 0, 4, 0, 40, 1, 0, 0, 41, 0};
  }

  void Remove() {
    // Subfolders come before their parent, because a folder can be removed only once it is empty.
    // A test that leaves a file of another name must add it to the list below.
    for (const char* sub : {"Quillbrook\\Prefs\\", "Quillbrook\\Previews\\", "Quillbrook\\"}) {
      for (const char* file : {"desktop.ini", "PrefsFolder.ico", "QBApp (RazoZUR).prf"}) {
        std::string path = base_ + sub + file;
        // Attributes are cleared first, since Windows refuses to delete a read-only file.
        SetPathAttributes(path.c_str(), 0);
        DeleteFileAt(path.c_str());
      }
      RemoveFolder((base_ + sub).c_str());
    }
  }

  std::string base_;
  std::vector<uint8_t> image_;
  ScopedScriptedSystem system_;
};

TEST_F(SettingsFolders, NewPrefsFolderIsMarkedOnce) {
  char folder[kPathSize];
  ASSERT_TRUE(GetModuleFolder(folder));
  EXPECT_EQ(std::string(folder), base_);
  ASSERT_TRUE(GetPrefsFolder(folder));
  EXPECT_EQ(std::string(folder), base_ + "Quillbrook\\Prefs\\");
  EXPECT_TRUE(FolderExists(folder));

  std::vector<uint8_t> ini = ReadWhole(std::string(folder) + "desktop.ini");
  EXPECT_EQ(std::string(ini.begin(), ini.end()),
            "[.ShellClassInfo]\r\nConfirmFileOp=0\r\nIconFile=PrefsFolder.ico\r\nIconIndex=0\r\n"
            "InfoTip=Voreinstellungen\r\n");
  std::vector<uint8_t> icon = ReadWhole(std::string(folder) + "PrefsFolder.ico");
  // With a single image the directory ends at 6 + 16 = 22, which is also the image offset checked
  // below.
  ASSERT_EQ(icon.size(), 6 + 16 + image_.size());
  EXPECT_EQ(Get16(&icon[4]), 1);
  EXPECT_EQ(icon[6 + 2], 16) << "colour count";
  EXPECT_EQ(Get32(&icon[6 + 12]), 22u);
  EXPECT_EQ(std::memcmp(&icon[22 + 40], &image_[40], image_.size() - 40), 0);

  // An existing folder is left as it is.
  std::string iconPath = std::string(folder) + "PrefsFolder.ico";
  SetPathAttributes(iconPath.c_str(), 0);
  // The missing icon is the probe: if the second request marked the folder again, the file would
  // be back.
  ASSERT_TRUE(DeleteFileAt(iconPath.c_str()));
  ASSERT_TRUE(GetPrefsFolder(folder));
  EXPECT_FALSE(FileExists(iconPath.c_str()));
}

TEST_F(SettingsFolders, FolderWithoutItsIconGroupIsStillUsable) {
  char folder[kPathSize];
  // Only group 4 is scripted, so the previews folder has its tip string but no icons.
  ASSERT_TRUE(GetPreviewsFolder(folder));
  EXPECT_EQ(std::string(folder), base_ + "Quillbrook\\Previews\\");
  EXPECT_TRUE(FolderExists(folder));
  EXPECT_FALSE(FileExists((std::string(folder) + "desktop.ini").c_str())) << "nothing is written without icons";
}

TEST_F(SettingsFolders, StoresOpenInTheSettingsFolderByDefault) {
  // The empty folder argument selects the settings folder itself, not Prefs below it.
  FileHandle store = OpenOrCreateFile("QBApp (RazoZUR).prf", "");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(RecordStoreCount(store, TagFromString("DFLT")), 0);
  CloseFile(store);
  EXPECT_TRUE(FileExists((base_ + "Quillbrook\\QBApp (RazoZUR).prf").c_str()));
}

TEST_F(SettingsFolders, NoFolderWithoutItsNameOrModule) {
  char folder[kPathSize];
  // The module path stays valid for the next three checks, so they fail for want of the name
  // alone; the path is cleared only afterwards.
  system_->strings.erase(300);
  EXPECT_FALSE(GetSettingsFolder(folder));
  EXPECT_FALSE(GetPrefsFolder(folder));
  EXPECT_EQ(OpenOrCreateFile("QBApp (RazoZUR).prf", ""), nullptr);
  system_->modulePath.clear();
  EXPECT_FALSE(GetModuleFolder(folder));
}

TEST_F(SettingsFolders, IconGroupNeedsEveryImage) {
  // Group 4 still lists image 41, so loading must give null and not a group with a gap. Group 5
  // has no resource at all.
  system_->resources.erase({"#3", 41});
  EXPECT_EQ(LoadIconGroup(nullptr, 4), nullptr);
  EXPECT_EQ(LoadIconGroup(nullptr, 5), nullptr);
}

}  // namespace
