// The settings folders of the real module: its resources, its folder and the
// file attributes the shell reads.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"

namespace {

// Reads the resources built into the running test program, where the other settings folder tests
// use scripted ones.
TEST(ModuleResources, FolderNameTipsAndIconGroups) {
  char text[256];
  ASSERT_GT(LoadResourceString(nullptr, kSettingsFolderNameString, text, sizeof text), 0);
  EXPECT_STREQ(text, "Quillbrook");
  ASSERT_GT(LoadResourceString(nullptr, kPrefsFolderTipString, text, sizeof text), 0);
  EXPECT_STREQ(text, "Quillbrook Voreinstellungen und gespeicherte Einstellungen");
  for (uint32_t id : {kPrefsFolderIconGroup, kPreviewsFolderIconGroup}) {
    IconGroup* group = LoadIconGroup(nullptr, id);
    ASSERT_NE(group, nullptr) << id;
    // Stops the test before images[1] is read from a shorter group. The larger image is expected
    // first.
    ASSERT_EQ(group->count, 2);
    EXPECT_EQ(group->images[0].width, 32);
    EXPECT_EQ(group->images[0].height, 32);
    EXPECT_EQ(group->images[1].width, 16);
    // The loaded group belongs to the caller and is released here.
    FreeIconGroup(group);
  }
}

TEST(ModuleResources, NumberedResourcesOfATypeAreListed) {
  const std::vector<uint32_t> groups = CustomResourceIds(nullptr, ResourceTypeNumber(kResourceTypeGroupIcon));
  for (uint32_t id : {kPrefsFolderIconGroup, kPreviewsFolderIconGroup})
    EXPECT_NE(std::find(groups.begin(), groups.end(), id), groups.end()) << id;
  // A type without resources gives an empty list.
  EXPECT_TRUE(CustomResourceIds(nullptr, "FRsA").empty());
}

// The folder is emptied and removed first, because only a newly made folder gets its icon,
// desktop.ini and attributes.
TEST(SettingsFolder, PreviewsFolderBesideTheModuleIsMarkedForTheShell) {
  char folder[kPathSize];
  ASSERT_TRUE(GetModuleFolder(folder));
  const std::string previews = std::string(folder) + "Quillbrook\\Previews\\";
  // The folder made afresh: whatever other sessions beside this module stored in it goes first.
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((previews + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string file = previews + found.cFileName;
      // Also passes over the "." and ".." entries that the search returns.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      // desktop.ini is read-only, and DeleteFileA fails on such a file until the attribute is
      // gone.
      SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(file.c_str());
    } while (FindNextFileA(search, &found));
    // The open search would keep the folder in use, so it is closed before the removal.
    FindClose(search);
  }
  // A folder that was never there is fine too: the first error means that Previews is missing, the
  // second that its parent is.
  ASSERT_TRUE(RemoveDirectoryA(previews.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
              GetLastError() == ERROR_PATH_NOT_FOUND);

  ASSERT_TRUE(GetPreviewsFolder(folder));
  EXPECT_EQ(previews, folder);
  DWORD attributes = GetFileAttributesA(previews.c_str());
  // The shell reads desktop.ini only in folders marked system or read-only.
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_SYSTEM);
  attributes = GetFileAttributesA((previews + "PreviewFolder.ico").c_str());
  // The invalid value has all bits set, so without this check a missing file would pass the flag
  // tests below.
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  attributes = GetFileAttributesA((previews + "desktop.ini").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);

  char tip[128] = "";
  // The full path matters, as a bare file name would be looked up in the Windows directory.
  GetPrivateProfileStringA(".ShellClassInfo", "InfoTip", "", tip, sizeof tip, (previews + "desktop.ini").c_str());
  EXPECT_STREQ(tip, "Quillbrook Vorschau-Scans");
  // A second request finds the folder and writes nothing again.
  EXPECT_TRUE(GetPreviewsFolder(folder));
}

}  // namespace
