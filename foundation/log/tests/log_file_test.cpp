/*
 * Drives the log functions and reads the resulting file back from the temporary folder, while the
 * module's strings, path and pressed keys are scripted. The fixture installs a host source before
 * each test and removes it afterwards. OpenSession and CloseSession each open and close the log
 * themselves, so the tests see the file between the calls of a session. The open-failure test
 * depends on a flag that lives as long as the process.
 */
#include "foundation/log/log_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/log/caught_exception.h"
#include "foundation/log/log_platform.h"
#include "foundation/paths.h"
#include "foundation/scripted_system.h"

namespace {

// Builds the path from the same folder and name as LogOpen, so both mean the same file.
// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value.
std::string LogPath() {
  char path[kPathSize];
  EXPECT_TRUE(GetTemporaryFolder(path, sizeof path));
  AppendToPath(path, kLogFileName);
  return path;
}

std::string LogText() {
  // Binary mode keeps CR LF as written, which the comparisons rely on. A file that cannot be
  // opened reads as empty text.
  std::ifstream file(LogPath(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void HostTexts(const char** manufacturer, const char** family, const char** product) {
  *manufacturer = "Maker";
  *family = "Family";
  *product = "Product";
}
// Lives as long as the program, because SetLogHostSource keeps only the pointer.
const LogHostSource kHost = {HostTexts};

class LogFile : public testing::Test {
 protected:
  void SetUp() override {
    // Each text carries its own number, so a wrong order in the header would show.
    for (uint32_t i = 0; i < 6; ++i) system_->strings[kFirstSupportString + i] = "support " + std::to_string(i);
    system_->strings[42] = "forty-two";
    system_->modulePath = "C:\\X\\Y\\file.ds";
    SetLogHostSource(&kHost);
  }
  void TearDown() override { SetLogHostSource(nullptr); }

  // What the source does at MSG_OPENDS and at MSG_CLOSEDS.
  static void OpenSession() {
    LogOpen(true);
    WriteLogHeader();
    LogClose(false);
  }
  static void CloseSession() {
    // Opens without deleting, so the end marker lands behind the header that OpenSession wrote.
    LogOpen(false);
    LogClose(true);
  }

  ScopedScriptedSystem system_;
};

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search goes on one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(LogFile, SessionHoldsTheHeaderThenTheEndMarker) {
  OpenSession();
  std::string header = LogText();
  // rfind with position 0 can match only at the start, which makes this a prefix check.
  EXPECT_EQ(header.rfind("*** Quillbrook LOGFILE ***\r\n\r\nsupport 0\r\nsupport 1\r\nsupport 2\r\n\r\nsupport 3\r\n", 0),
            0u);
  EXPECT_NE(header.find("\r\nHost         : Maker, Family, Product\r\n"), std::string::npos);
  // The expected text stops before the lock state, which comes from the platform and not from the
  // script.
  EXPECT_NE(header.find("\r\nPath         : C:\\X\\Y\\file.ds\r\n\r\nLocking      : <file.ds>: "), std::string::npos);
  // One line each for file.ds, Y, X and C:.
  EXPECT_EQ(CountOf(header, "Locking      : "), 4u);
  EXPECT_EQ(header.find("Volume"), std::string::npos);
  // The last two line ends are half of what closes the header: the memory line's own CR LF and two
  // empty lines.
  EXPECT_EQ(header.substr(header.size() - 4), "\r\n\r\n");

  CloseSession();
  // LogClose puts an empty line before the marker and no line end after it.
  EXPECT_EQ(LogText(), header + "\r\n*** END ***");
  EXPECT_EQ(gLogFile, nullptr);
}

TEST_F(LogFile, EveryOpeningSessionStartsAFreshFile) {
  OpenSession();
  CloseSession();
  // The second opening deletes the file together with the first session's end marker.
  OpenSession();
  std::string text = LogText();
  EXPECT_EQ(CountOf(text, "*** Quillbrook LOGFILE ***"), 1u);
  EXPECT_EQ(text.find("*** END ***"), std::string::npos);
}

TEST_F(LogFile, LinesAreAppendedOnlyWhileOpen) {
  LogOpen(true);
  LogLine("one", true);
  LogLine("", true);
  LogLine("two", false);
  // "two" was written without a line end, so this text joins it as "twoforty-two".
  LogStringId(42, true);
  LogStringId(43, true);  // no such string: not even a line end
  LogFlush();
  LogClose(false);
  LogLine("dropped", true);
  LogStringId(42, true);
  // Reopening takes the file size as the offset, so "three" follows the earlier lines instead of
  // overwriting them.
  LogOpen(false);
  LogLine("three", true);
  LogClose(false);
  EXPECT_EQ(LogText(), "one\r\n\r\ntwoforty-two\r\nthree\r\n");
}

TEST_F(LogFile, NothingIsWrittenWhileClosed) {
  LogOpen(true);
  LogClose(false);
  // Neither the header nor the end marker may reopen a closed log; only LogNote does that.
  WriteLogHeader();
  LogClose(true);
  EXPECT_EQ(LogText(), "");
}

#ifdef _WIN32
// The drives of the machine are listed only while Shift is held.
TEST_F(LogFile, ShiftAddsTheVolumes) {
  // 0x10 is the Win32 code of the Shift key.
  system_->keysDown.insert(0x10);
  OpenSession();
  std::string text = LogText();
  EXPECT_NE(text.find("\r\nVolume       : C:\\ ("), std::string::npos);
  EXPECT_NE(text.find(" free)\r\n\r\nVersion      : "), std::string::npos);
}
#endif

}  // namespace

namespace {

// What a boundary that the host calls does with an exception: a log line, and
// whether the caller is told of a memory shortage or of another failure.
// A log that cannot be made is reported once in the module's life: the
// second session without a log runs without a second alert.
TEST_F(LogFile, AnOpenFailureIsShownOnce) {
#if defined(_WIN32)
  GTEST_SKIP() << "the temporary folder is moved through TMPDIR, which only the host build reads";
#else
  // Copied into a string, since setenv may invalidate the pointer that getenv returned.
  const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", (saved + "/no-such-folder").c_str(), 1);
  system_->strings[kLogOpenFailedString] = "no log";
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    // Both calls fail, but only the first may ask. The flag is never reset, so this holds only if
    // no earlier test in the same process has failed to open the log.
    LogOpen(true);
    LogOpen(true);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).text, "no log");
    EXPECT_EQ(prompts.Asked(0).titleId, kErrorCaptionString);
  }
  // Put back for the tests that run later in the same process.
  setenv("TMPDIR", saved.c_str(), 1);
#endif
}

TEST_F(LogFile, CaughtExceptionsAreLoggedWithTheirKind) {
  struct Case {
    void (*raise)();
    bool lowMemory;
    const char* line;
  };
  const Case cases[] = {
      {[] { throw std::bad_alloc(); }, true, "DS_Entry: out of memory\r\n"},
      {[] { throw std::runtime_error("kaputt"); }, false, "DS_Entry: kaputt\r\n"},
      {[] { throw 7; }, false, "DS_Entry: unknown exception\r\n"},
  };
  for (const Case& c : cases) {
    OpenSession();  // the log is closed between calls: the line opens it
    // Starts as the opposite of the expected answer, so the check fails if the handler is not
    // reached.
    bool lowMemory = !c.lowMemory;
    try {
      c.raise();
    } catch (...) {
      // Has to be called inside the handler, because it rethrows the current exception to find its
      // type.
      lowMemory = LogCaughtException("DS_Entry");
    }
    // LogNote opened the log for the one line and closed it again.
    EXPECT_EQ(gLogFile, nullptr);
    EXPECT_EQ(lowMemory, c.lowMemory) << c.line;
    EXPECT_NE(LogText().find(c.line), std::string::npos) << LogText();
  }
}

}  // namespace
