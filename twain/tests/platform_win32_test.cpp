// The source's postings to the source manager, seen by copies of the
// recording fake source manager put in the process under the names a host
// loads a manager by, and the host's events for the source's windows.
// The program runs in a folder of its own, away from the manager the build
// leaves beside the other programs, so that "no manager" can be arranged.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "state/data_source_state.h"
#include "twain/source_lifecycle.h"
#include "twain/tests/twain_test_support.h"

namespace {

namespace fs = std::filesystem;

const char kXferReadyLine[] =
    "DSM_Entry origin=21:Quillbrook ZIR (32 Bit) dest=11:Testprogramm DG=0x1 DAT=0x0000 MSG=0x0101\n";
const char kCloseRequestLine[] =
    "DSM_Entry origin=21:Quillbrook ZIR (32 Bit) dest=11:Testprogramm DG=0x1 DAT=0x0000 MSG=0x0102\n";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The postings each copy of the manager logged, by the copy's file name in lower case.
std::string PostingsOf(const fs::path& logs, const std::string& manager) {
  for (const auto& entry : fs::directory_iterator(logs)) {
    if (Lower(entry.path().filename().string()) != "postings-" + manager + ".log") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return "";
}

// Where the recording manager sits in one case: copies loaded by the host
// under some names, and a copy that the source could load by its fixed name.
struct ManagerCase {
  const char* name;
  std::vector<std::string> inProcess;  // file names the host loaded copies under, in order
  bool loadableByFixedName;            // a copy named as kSourceManagerModule in the current folder
  const char* reached;                 // the copy that must log the postings ("" the fixed name); null: none
};

// The module as just loaded, in a current folder of its own, with no manager
// in the process; copies of the recording manager are put where a case needs them.
class ManagerPlacesTest : public TwainModuleTest {
 protected:
  void SetUp() override {
    TwainModuleTest::SetUp();
    logs_ = folder_ / "logs";
    fs::create_directories(logs_);
    SetEnvironmentVariableA("ZIR_FAKEDSM_LOG", (logs_ / "postings-*.log").string().c_str());
    // Among the places the source's fallback looks; nothing is here unless a case puts it.
    const fs::path current = folder_ / "current";
    fs::create_directories(current);
    GetCurrentDirectoryA(sizeof previousFolder_, previousFolder_);
    SetCurrentDirectoryA(current.string().c_str());
  }

  void TearDown() override {
    for (HMODULE module : loaded_) FreeLibrary(module);
    SetCurrentDirectoryA(previousFolder_);
    TwainModuleTest::TearDown();
  }

  // A copy of the recording manager under the file name, in the folder.
  fs::path CopyManager(const std::string& fileName, const fs::path& folder) {
    const char* built = std::getenv("ZIR_FAKE_DSM");
    EXPECT_NE(built, nullptr) << "ZIR_FAKE_DSM names the built recording manager";
    fs::create_directories(folder);
    fs::copy_file(built ? built : "", folder / fileName, fs::copy_options::overwrite_existing);
    return folder / fileName;
  }

  // A copy loaded as a host loads its manager, from a folder of its own.
  void LoadAsHost(const std::string& fileName) {
    HMODULE module = LoadLibraryA(CopyManager(fileName, folder_ / ("host-" + fileName)).string().c_str());
    ASSERT_NE(module, nullptr) << fileName;
    loaded_.push_back(module);
  }

  void UnloadHostManagers() {
    for (HMODULE module : loaded_) FreeLibrary(module);
    loaded_.clear();
  }

  fs::path logs_;
  std::vector<HMODULE> loaded_;
  char previousFolder_[MAX_PATH] = "";
};

class PlatformTest : public ManagerPlacesTest, public ::testing::WithParamInterface<ManagerCase> {};

TEST_P(PlatformTest, EachPostingReachesTheManagerInTheProcess) {
  const ManagerCase& placed = GetParam();
  for (const std::string& name : placed.inProcess) LoadAsHost(name);
  if (placed.loadableByFixedName) CopyManager(Lower(kSourceManagerModule), folder_ / "current");
  if (!placed.reached) {
    // The host learns at once that the source could never tell it of a scan.
    ASSERT_EQ(Open(), TWRC_SUCCESS);
    EXPECT_EQ(Enable(), TWRC_FAILURE);
    EXPECT_EQ(Status(), TWCC_OPERATIONERROR);
    EXPECT_EQ(gTwainState, kStateOpen);
    EXPECT_EQ(gMainDialog, nullptr);
    return;
  }
  BringToState(kStateEnabled);

  AnnounceTransferReady();
  EXPECT_EQ(gTwainState, kStateTransferReady);
  RequestCloseSource();
  EXPECT_EQ(gTwainState, kStateTransferReady);

  const std::string reached = *placed.reached ? placed.reached : Lower(kSourceManagerModule);
  EXPECT_EQ(PostingsOf(logs_, reached), std::string(kXferReadyLine) + kCloseRequestLine);
  for (const char* other : {"twaindsm.dll", "twain_32.dll"}) {
    if (other != reached) {
      EXPECT_EQ(PostingsOf(logs_, other), "") << other;
    }
  }
  // A manager that a posting loaded itself is freed again.
  if (placed.inProcess.empty()) {
    EXPECT_EQ(GetModuleHandleA(kSourceManagerModule), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Managers, PlatformTest,
    ::testing::Values(ManagerCase{"TwaindsmLoadedByTheHost", {"twaindsm.dll"}, false, "twaindsm.dll"},
                      ManagerCase{"Twain32LoadedByTheHost", {"twain_32.dll"}, false, "twain_32.dll"},
                      ManagerCase{"BothLoadedTwaindsmFirst", {"twain_32.dll", "twaindsm.dll"}, true, "twaindsm.dll"},
                      ManagerCase{"NoneLoadedTheFixedNameFound", {}, true, ""},
                      ManagerCase{"NoneReachable", {}, false, nullptr}),
    [](const ::testing::TestParamInfo<ManagerCase>& info) { return std::string(info.param.name); });

// The manager is gone after enabling: the user is told, and the scan goes
// back instead of leaving the source waiting in state 600 for a host that
// never heard of it.
TEST_F(ManagerPlacesTest, PostingsThatReachNoManagerAreToldToTheUser) {
  LoadAsHost("twain_32.dll");
  BringToState(kStateEnabled);
  UnloadHostManagers();

  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk).Reply(kAnswerOk);
  AnnounceTransferReady();
  EXPECT_EQ(gTwainState, kStateEnabled);
  RequestCloseSource();
  EXPECT_EQ(gTwainState, kStateEnabled);

  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked(0).text,
            "Der Scan konnte nicht an das Programm \xFC" "bergeben werden: der TWAIN-Quellenmanager ist nicht "
            "erreichbar.");
  EXPECT_EQ(prompts.Asked(1).text,
            "Das Programm konnte nicht gebeten werden, die Quelle zu schlie\xDF" "en: der TWAIN-Quellenmanager ist "
            "nicht erreichbar.");
  for (const PromptRequest& box : prompts.Asked()) {
    EXPECT_EQ(box.titleId, 100u);
    EXPECT_EQ(box.style, kBoxIconStop | kBoxOk);
  }
  EXPECT_EQ(PostingsOf(logs_, "twain_32.dll"), "");
}

// A manager that is there but answers TWRC_FAILURE to a posting: the host
// never heard of it, so the user is told as for a manager that cannot be
// reached, and a refused MSG_XFERREADY withdraws the scan (state 500); a
// refused MSG_CLOSEDSREQ changes no state.
struct RefusalCase {
  const char* name;
  const char* refused;  // the recording manager's list of messages to refuse
  int32_t stateAfterScan;
  std::vector<std::string> told;
};

const char kScanRefusedText[] =
    "Der Scan konnte nicht an das Programm \xFC" "bergeben werden: der TWAIN-Quellenmanager ist nicht erreichbar.";
const char kCloseRefusedText[] =
    "Das Programm konnte nicht gebeten werden, die Quelle zu schlie\xDF" "en: der TWAIN-Quellenmanager ist nicht "
    "erreichbar.";

class RefusingManagerTest : public ManagerPlacesTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusingManagerTest, ARefusedPostingIsToldAndARefusedScanWithdrawn) {
  const RefusalCase& c = GetParam();
  SetEnvironmentVariableA("ZIR_FAKEDSM_LOG",
                          ((logs_ / "postings-*.log").string() + "|refuse=" + c.refused).c_str());
  LoadAsHost("twain_32.dll");
  BringToState(kStateEnabled);

  ScopedPrompts prompts;
  for (size_t i = 0; i < c.told.size(); ++i) prompts.Reply(kAnswerOk);
  AnnounceTransferReady();
  EXPECT_EQ(gTwainState, c.stateAfterScan);
  RequestCloseSource();
  EXPECT_EQ(gTwainState, c.stateAfterScan);

  EXPECT_EQ(PostingsOf(logs_, "twain_32.dll"), std::string(kXferReadyLine) + kCloseRequestLine)
      << "both postings reached the manager";
  ASSERT_EQ(prompts.Asked().size(), c.told.size());
  for (size_t i = 0; i < c.told.size(); ++i) {
    EXPECT_EQ(prompts.Asked(i).text, c.told[i]);
    EXPECT_EQ(prompts.Asked(i).style, kBoxIconStop | kBoxOk);
  }
  if (c.stateAfterScan == kStateEnabled) {
    // Withdrawn as the host's reset would: no transfer is left to end.
    TW_PENDINGXFERS pending = {};
    EXPECT_EQ(Call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending), TWRC_FAILURE);
    EXPECT_EQ(Status(), TWCC_SEQERROR);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusingManagerTest,
    ::testing::Values(RefusalCase{"TransferReady", "0x0101", kStateEnabled, {kScanRefusedText}},
                      RefusalCase{"CloseRequest", "0x0102", kStateTransferReady, {kCloseRefusedText}},
                      RefusalCase{"Both", "0x0101,0x0102", kStateEnabled, {kScanRefusedText, kCloseRefusedText}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The source installed as deep as hosts install it: the companion program's
// full name runs well past 130 characters.
class CompanionProgramTest : public ManagerPlacesTest {
 protected:
  void SeedSettings() override {
    programs_ = folder_ / "Programme" / "Bildbearbeitung und Druckvorstufe" / "Scanner-Quellen fuer TWAIN-Programme";
    fs::create_directories(programs_);
    system_->modulePath = (programs_ / "QB ZIR.ds").string();
    ManagerPlacesTest::SeedSettings();
  }

  fs::path programs_;
};

// The host whose manufacturer is exactly "Wang Laboratories, Inc." gets the
// companion program "<settings folder>Help\close.exe" started, minimised and
// with no arguments, when it disables the source; another host does not.
TEST_F(CompanionProgramTest, TheOneHostGetsTheCompanionProgramStartedOnDisabling) {
  const char* probe = std::getenv("ZIR_CLOSE_PROBE");
  ASSERT_NE(probe, nullptr) << "ZIR_CLOSE_PROBE names the built stand-in of the companion program";
  system_->strings[474] = "Help";
  const fs::path help = programs_ / "Quillbrook" / "Help";
  fs::create_directories(help);
  fs::copy_file(probe, help / "close.exe", fs::copy_options::overwrite_existing);
  const fs::path started = help / "started.txt";
  LoadAsHost("twain_32.dll");

  TW_USERINTERFACE ui = {};
  for (const char* manufacturer : {"Wang Laboratories", "wang laboratories, inc.", "Wang Laboratories, Inc."}) {
    SCOPED_TRACE(manufacturer);
    application_ = MakeApplication(11, "Bildprogramm", manufacturer);
    BringToState(kStateEnabled);
    ASSERT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
    EXPECT_EQ(gTwainState, kStateOpen);
    ASSERT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);
  }
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(started); }, 30000))
      << "close.exe was not started from " << help.string();
  std::ifstream in(started);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "show 6 arguments \"\"\n") << "once, minimised, without arguments";
}

TEST_F(ManagerPlacesTest, EventsOfTheMainWindowAreTheSources) {
  LoadAsHost("twaindsm.dll");
  BringToState(kStateEnabled);
  HWND dialog = CreateWindowExA(0, MAKEINTATOM(32770), "Haupt", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  HWND other = CreateWindowExA(0, "STATIC", "Anderes", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(other, nullptr);
  gMainDialog = dialog;

  MSG foreign = {other, WM_USER, 0, 0, 0, {0, 0}};
  TW_EVENT event = {&foreign, 0x4321};
  EXPECT_EQ(Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_NOTDSEVENT);
  EXPECT_EQ(event.TWMessage, 0x4321);

  MSG own = {dialog, WM_USER, 0, 0, 0, {0, 0}};
  event = {&own, 0x4321};
  EXPECT_EQ(Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_DSEVENT);
  EXPECT_EQ(event.TWMessage, MSG_NULL);

  gMainDialog = nullptr;
  gJobManagerWindow = dialog;
  event = {&own, 0x4321};
  EXPECT_EQ(Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_DSEVENT);
  gJobManagerWindow = nullptr;
  DestroyWindow(other);
  DestroyWindow(dialog);
}

}  // namespace
