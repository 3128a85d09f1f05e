// The job run's and the transfer check's texts as the data source module carries them (code page 1252).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "foundation/settings_folders.h"
#include "output/job_cache.h"
#include "output/job_run.h"
#include "output/output_checks.h"
#include "output/transfer_check.h"

namespace {

// Opens the data source module and compares its string resources with the expected German texts,
// then checks the sizes in the jobs folder's icon group. Both tests load the module for themselves
// and free it at the end, sharing only the constant table of ids and texts.
struct Text {
  UINT id;
  const wchar_t* text;
};

const Text kTexts[] = {
    {kSourceOverwriteString,
     L"Vorsicht, Sie \u00fcberschreiben Ihre Quelldaten !\nBitte \u00e4ndern Sie entweder den entsprechenden "
     L"Rahmen-Namen\noder aber den von Ihnen gew\u00e4hlten Ziel-Ordner !"},
    {kJobOutputBaseString, L"Stapel Bild.tif"},
    {kWarningCaptionString, L"Warnung"},
    {kFilesExistString, L"Einige Dateien sind bereits vorhanden.\n\nErsetzen ?"},
    {kHintString, L"Hinweis"},
    {kJobFormatProblemString, L"Nicht alle Jobeintr\u00e4ge k\u00f6nnen im gew\u00e4hlten Dateiformat gespeichert werden."},
    {kJobWriteAsTiffString, L"Sollen die entsprechenden Eintr\u00e4ge stattdessen im TIFF-Format gespeichert werden?"},
    {kJobsFolderString, L"Jobs"},
    {kJobsFolderTipString, L"Quillbrook Jobs"},
    {16029, L"Tiff Stapelbearbeitung"},
    {16032, L"JPEG Stapelbearbeitung"},
    {kOutputTooWideString,
     L"Die Ausgabebreite eines der Rahmen in Pixeln ist zu breit.\nDie Host Applikation kann diesen nicht scannen."},
    {kOutputTooHighString,
     L"Die Ausgabeh\u00f6he eines der Rahmen in Pixeln ist zu gro\u00df.\nDie Host Applikation kann diesen nicht "
     L"scannen."},
};

TEST(JobStrings, ModuleCarriesTheJobTexts) {
  // Loaded as a data file, the module gives access to its resources without its entry point being
  // run.
  HMODULE module = LoadLibraryExA("QB ZIR.ds", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  // Has to stop the test, since LoadStringW with a null module would search the test program's own
  // strings.
  ASSERT_NE(module, nullptr);
  for (const Text& expected : kTexts) {
    wchar_t buffer[256] = {};
    // The length leaves out the terminator and is 0 for a missing string, which then compares as
    // empty and fails under its id.
    const int length = LoadStringW(module, expected.id, buffer, 256);
    EXPECT_EQ(std::wstring(buffer, length), expected.text) << "string " << expected.id;
  }
  FreeLibrary(module);
}

TEST(JobStrings, ModuleCarriesTheJobsFolderIcon) {
  HMODULE module = LoadLibraryExA("QB ZIR.ds", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  IconGroup* group = LoadIconGroup(module, kJobsFolderIconGroup);
  ASSERT_NE(group, nullptr);
  // Stops the test on any other count, because both images are read below.
  ASSERT_EQ(group->count, 2);
  EXPECT_EQ(group->images[0].width, 32);
  EXPECT_EQ(group->images[1].width, 16);
  FreeIconGroup(group);
  FreeLibrary(module);
}

}  // namespace
