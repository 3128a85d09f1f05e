// The user's text of a reader error: the texts that name the file get its
// name (not its folder) and the JPEG memory limit; the older texts stay as
// they are. The strings are scripted here in the module's code page; the
// module's own table is checked by the strings test of the product build.
#include <gtest/gtest.h>

#include "foundation/scripted_system.h"
#include "readers/jpeg/jpeg_memory.h"
#include "readers/reader_errors.h"

namespace {

TEST(ReaderErrorText, NamesTheFileWhereTheTextAsksForIt) {
  ScopedScriptedSystem system;
  system->strings = {{215, "Allgemeiner Datenfehler"},
                          {217, "Die Datei \x84%s\x93 ist zu gro\xdf zum Lesen (mehr als %u MB)."},
                          {218, "Die Datei \x84%s\x93 endet vorzeitig."}};
  const std::string folder = "C:\\scans\\";
  EXPECT_EQ(ReaderErrorText(kErrGeneralData, (folder + "a%s.jpg").c_str()), "Allgemeiner Datenfehler");
  EXPECT_EQ(ReaderErrorText(kErrImageTooLarge, (folder + "frame.jpg").c_str()),
            "Die Datei \x84" "frame.jpg\x93 ist zu gro\xdf zum Lesen (mehr als " + std::to_string(kJpegMemoryLimitMB) +
                " MB).");
  EXPECT_EQ(ReaderErrorText(kErrDataEndsEarly, (folder + "100%.jpg").c_str()),
            "Die Datei \x84" "100%.jpg\x93 endet vorzeitig.");
  EXPECT_EQ(ReaderErrorText(kErrNotPsdVersion1, "x.psd"), "") << "no string, no text";
}

}  // namespace
