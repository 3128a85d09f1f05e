// The source's face towards the source manager: identity, the state machine
// over every handler, the condition code, host quirks and the session reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "foundation/log/log_file.h"
#include "foundation/paths.h"
#include "foundation/progress/session_values.h"
#include "foundation/settings_folders.h"
#include "state/data_source_state.h"
#include "twain/capabilities.h"
#include "twain/tests/twain_test_support.h"
#include "ui/main/option_records.h"

namespace {

// The structure starts out filled with 0x5A, so a field that FillSourceIdentity skipped would hold
// 0x5A bytes and fail its comparison instead of passing as an accidental zero.
TEST(SourceIdentity, IsFilledAtLoad) {
  TW_IDENTITY identity;
  std::memset(&identity, 0x5A, sizeof identity);
  FillSourceIdentity(&identity);
  // The unary plus makes a copy of the value. The macros take their operands by reference, and
  // TWAIN structures are packed to two bytes, so a 32-bit field in them may be misaligned for such
  // a reference.
  EXPECT_EQ(+identity.Id, 0u);
  EXPECT_EQ(identity.Version.MajorNum, 5);
  EXPECT_EQ(identity.Version.MinorNum, 52);
  EXPECT_EQ(identity.Version.Language, 6);
  EXPECT_EQ(identity.Version.Country, 49);
  EXPECT_STREQ(identity.Version.Info, "5.5.2");
  EXPECT_EQ(identity.ProtocolMajor, 1);
  EXPECT_EQ(identity.ProtocolMinor, 6);
  // 3 is DG_CONTROL (1) together with DG_IMAGE (2).
  EXPECT_EQ(+identity.SupportedGroups, 3u);
  EXPECT_STREQ(identity.Manufacturer, "Varnholde Imaging");
  EXPECT_STREQ(identity.ProductFamily, "Quillbrook ZIR (32 Bit)");
  EXPECT_STREQ(identity.ProductName, "Quillbrook ZIR (32 Bit)");
  // Index 33 is the last byte of the 34-byte string. It held 0x5A before the call, so zero here
  // shows that the field is cleared to its end and not merely terminated after the five characters
  // of the version.
  EXPECT_EQ(identity.Version.Info[33], 0);
}

TEST(SourceIdentity, NullInstanceIsRefused) { EXPECT_FALSE(OnModuleAttach(nullptr)); }

using SourceEntryTest = TwainModuleTest;

// The source manager assigns the Id, so the answer may not simply be the source's identity copied
// whole: 77 has to survive while the name and the version text are replaced.
TEST_F(SourceEntryTest, IdentityGetKeepsTheCallersId) {
  TW_IDENTITY identity = MakeApplication(77, "irgendwas");
  EXPECT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_GET, &identity), TWRC_SUCCESS);
  EXPECT_EQ(+identity.Id, 77u);
  EXPECT_STREQ(identity.ProductName, "Quillbrook ZIR (32 Bit)");
  EXPECT_STREQ(identity.Version.Info, "5.5.2");
}

// MSG_OPENDS brings the application as the origin of the call and the source, with its assigned
// Id, as the data. Each must land in its own global, because later calls are checked against the
// connected application.
TEST_F(SourceEntryTest, OpenTakesBothIdentities) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  EXPECT_EQ(+gAppIdentity.Id, 11u);
  EXPECT_STREQ(gAppIdentity.ProductName, "Testprogramm");
  EXPECT_EQ(+gSourceIdentity.Id, 21u);
}

TEST_F(SourceEntryTest, SecondApplicationIsRefusedAndTheFirstStaysConnected) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  TW_STATUS status = {};
  ASSERT_EQ(Call(DG_CONTROL, DAT_IDENTITY, 0x0999, &status), TWRC_FAILURE);  // leaves BADPROTOCOL

  TW_IDENTITY stranger = MakeApplication(12, "Fremdprogramm");
  TW_IDENTITY assigned = gSourceIdentity;
  // None of these three refused calls may touch the condition code. Had the stranger's DAT_STATUS
  // been served, it would have handed out and cleared BADPROTOCOL, and the connected application's
  // own Status() at the end would read success.
  EXPECT_EQ(HandleDsEntry(&stranger, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &assigned), TWRC_FAILURE);
  EXPECT_EQ(HandleDsEntry(&stranger, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_FAILURE);
  // A call without an origin is refused too, here with the one message that would end the first
  // application's session.
  EXPECT_EQ(HandleDsEntry(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_FAILURE);

  EXPECT_EQ(+gAppIdentity.Id, 11u);
  EXPECT_STREQ(gAppIdentity.ProductName, "Testprogramm");
  EXPECT_EQ(gTwainState, kStateOpen);
  EXPECT_EQ(Status(), TWCC_BADPROTOCOL);
}

TEST_F(SourceEntryTest, StatusReportsTheFailedCallOnce) {
  // Nothing is open yet, so enabling is out of sequence. Reading the status hands the code out and
  // clears it, which is why the second read finds success.
  ASSERT_EQ(Enable(), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_SEQERROR);
  EXPECT_EQ(Status(), TWCC_SUCCESS);
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  EXPECT_EQ(Status(), TWCC_SUCCESS);
}

TEST_F(SourceEntryTest, EnableWithoutUserInterfaceShowsItAllTheSame) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  // The fields are ShowUI, ModalUI and the parent window. TWRC_CHECKSTATUS tells the host that its
  // ShowUI of 0 was not followed, and the source writes 1 into ModalUI, so the structure is both
  // input and output.
  TW_USERINTERFACE ui = {0, 0, nullptr};
  EXPECT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_CHECKSTATUS);
  EXPECT_EQ(gTwainState, kStateEnabled);
  EXPECT_EQ(ui.ModalUI, 1);
}

// Enabling starts the batch numbering afresh: the stored counter's low half
// goes back to 0 and its high half is kept.
TEST_F(SourceEntryTest, EnableResetsTheStoredBatchCounter) {
  ASSERT_NE(OpenAppStore(), nullptr);
  // The high half is 5 and the low half 7; after enabling, the 7 is gone and the 5 remains, giving
  // 0x00050000.
  const uint32_t stored = 0x00050007u;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kBatchCounterType, kBatchCounterId, &stored, sizeof stored, ""));
  // The store is closed before the session starts, so the session finds the record by opening the
  // store itself.
  CloseAppStore();
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  uint32_t counter = 0;
  // The session holds gAppStore open at this point, so the record is read through it without
  // another OpenAppStore.
  ASSERT_TRUE(RecordStoreRead(gAppStore, kBatchCounterType, kBatchCounterId, &counter, sizeof counter));
  EXPECT_EQ(counter, 0x00050000u);
}

// The scanner has no transparency unit: enabling starts with reflective
// originals and removes a transparency choice left in its store.
TEST_F(SourceEntryTest, EnableDropsAStoredTransparencyChoice) {
  char folder[kPathSize];
  ASSERT_TRUE(GetPrefsFolder(folder));
  // This must be the name of the store the session itself opens. Under another name the planted
  // record would stay untouched and the count at the end would be 1.
  const char* const storeName = "QB (ZIR bild.tif).prf";
  FileHandle store = OpenOrCreateFile(storeName, folder);
  ASSERT_NE(store, nullptr);
  // The record has no data, only a name: the choice is the text "Trans" itself.
  ASSERT_TRUE(RecordStoreAdd(store, kLightSourceRecordType, kLightSourceRecordId, nullptr, 0, "Trans"));
  CloseFile(store);

  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  EXPECT_EQ(gLightSourceFlag, 0);
  // Disabling and closing come first so that the session has let go of the store before the test
  // opens the file again.
  EXPECT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, nullptr), TWRC_SUCCESS);
  EXPECT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);

  store = OpenOrCreateFile(storeName, folder);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(RecordStoreCount(store, kLightSourceRecordType), 0);
  CloseFile(store);
}

// A damaged device store must not cost the session: the source enables, the
// user gets one alert and the log names the file.
TEST_F(SourceEntryTest, DamagedDeviceStoreStillEnables) {
  struct Damage {
    // The label names the damage in failure messages; the bytes become the whole content of the
    // store file.
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // At 20080 bytes this file is longer than the truncated one below, so it is not refused for its
  // length. What is wrong is its single entry, whose last field, 0x7FFFFFF0, reaches far beyond
  // the end of the file.
  std::vector<uint8_t> pastEnd(20080, 0);
  RecordDirectoryEntry entry = {1, {}, TagFromString("FRc0"), 128, 20000, 0x7FFFFFF0u};
  std::memcpy(pastEnd.data(), &entry, sizeof entry);
  const Damage damages[] = {{"cut inside its directory", std::vector<uint8_t>(19999, 0)},
                            {"entry past the end", pastEnd}};
  // Both kinds of damage run in one fixture, so each pass has to end with MSG_CLOSEDS, or the next
  // Open() would be refused as out of sequence.
  for (const Damage& damage : damages) {
    char folder[kPathSize];
    ASSERT_TRUE(GetPrefsFolder(folder));
    const std::string store = std::string(folder) + "QB (ZIR bild.tif).prf";
    FileHandle file = CreateFileForWriting(store.c_str());
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteBytesAt(file, 0, damage.bytes.data(), static_cast<uint32_t>(damage.bytes.size())));
    CloseFile(file);

    // A new set of prompts for each pass keeps the count of one alert from including the previous
    // pass. The answer is queued before the session opens, since the alert comes up while the
    // calls below are running.
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    ASSERT_EQ(Open(), TWRC_SUCCESS) << damage.what;
    EXPECT_EQ(Enable(), TWRC_SUCCESS) << damage.what;
    EXPECT_EQ(gTwainState, kStateEnabled) << damage.what;
    ASSERT_EQ(prompts.Asked().size(), 1u) << damage.what;
    EXPECT_EQ(prompts.Asked(0).textId, kDamagedStoreString);
    EXPECT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, nullptr), TWRC_SUCCESS);
    EXPECT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);

    char log[kPathSize];
    ASSERT_TRUE(GetTemporaryFolder(log, sizeof log));
    AppendToPath(log, kLogFileName);
    FileHandle logFile = OpenFileForReading(log);
    uint64_t logSize = 0;
    // A log that could not be opened fails the assertion before its size is asked for.
    ASSERT_TRUE(logFile && GetFileSize(logFile, &logSize));
    std::string text(static_cast<size_t>(logSize), '\0');
    ASSERT_TRUE(ReadBytesAt(logFile, 0, &text[0], static_cast<uint32_t>(logSize)));
    CloseFile(logFile);
    const size_t line = text.find("damaged settings store: ");
    ASSERT_NE(line, std::string::npos) << damage.what;
    // The search starts at the message found above, so a mention of the file earlier in the log
    // does not count.
    EXPECT_NE(text.find("QB (ZIR bild.tif).prf", line), std::string::npos) << damage.what;
  }
}

// A settings folder that remembers no image: enabling asks for one. The
// parameter: whether the host closes and opens the source again between the
// cancelled enable and the next.
class EnableAfterCancelTest : public TwainModuleTest, public ::testing::WithParamInterface<bool> {
 protected:
  // This replaces the fixture's own seeding: the image file is written, but no record points to
  // it, so Enable() has to ask.
  void SeedSettings() override { WriteSmallTiff((folder_ / "bild.tif").string()); }

  // The recent images in the settings store, read as the next session does
  // after the module was unloaded; -1 while the file is still held.
  int RecentImagesSeenByTheNextSession() {
    // The name is built as a Pascal string, a length byte and up to 255 characters, and is
    // converted before it goes to the file function.
    unsigned char name[256];
    MakeAppPrefsFileName(name);
    char prefs[kPathSize];
    if (!GetPrefsFolder(prefs)) return -1;
    FileHandle store = OpenOrCreateFile(PStrToC(name), prefs);
    if (!store) return -1;
    const int count = RecordStoreCount(store, kRecentImageType);
    // The handle must be closed again, because the test may open another session on the same store
    // right after this.
    CloseFile(store);
    return count;
  }
};

// The person cancels the open-image dialog, the host is refused with
// TWCC_NODS and enables again: the image chosen then opens, and its settings
// are kept at the end of the session.
TEST_P(EnableAfterCancelTest, TheImageChosenNextOpens) {
  const std::string image = (folder_ / "bild.tif").string();
  ScopedPrompts prompts;
  // The answers are used in order: the first Enable() gets the cancel, the second the image.
  prompts.Cancel(PromptKind::kOpenImageFile).Accept(PromptKind::kOpenImageFile, image);
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  EXPECT_EQ(Enable(), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_NODS);
  // Without the reopening, the second Enable() follows directly. It can succeed only because the
  // refused one left the source open and not enabled, as enabling is accepted from the open state
  // alone.
  if (GetParam()) {
    EXPECT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);
    // Zero says two things: the file could be opened, so the session has released it, and the
    // cancelled dialog recorded no image. A store still held would give -1.
    EXPECT_EQ(RecentImagesSeenByTheNextSession(), 0) << "the closed source still holds its settings store";
    ASSERT_EQ(Open(), TWRC_SUCCESS);
  }
  EXPECT_EQ(Enable(), TWRC_SUCCESS);
  EXPECT_EQ(gTwainState, kStateEnabled);
  EXPECT_EQ(std::string(gImagePath), image);
  EXPECT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, nullptr), TWRC_SUCCESS);
  EXPECT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);
  EXPECT_EQ(RecentImagesSeenByTheNextSession(), 1);
}

// Bool() yields false and then true: first the retry in the same session, then the one after
// closing and reopening.
INSTANTIATE_TEST_SUITE_P(SameSessionOrReopened, EnableAfterCancelTest, ::testing::Bool());

TEST_F(SourceEntryTest, EnableKeepsTheHostsWindowForTheSession) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  // Only the address of this variable matters; it is passed as the parent window's handle.
  int window;
  TW_USERINTERFACE ui = {1, 0, &window};
  ASSERT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui), TWRC_SUCCESS);
  ASSERT_EQ(gSession, &gSessionStorage);
  // The session points to the platform data, whose first step leads to the host's window, hence
  // the dereference before the comparison.
  EXPECT_EQ(*gSession->platformData.value, &window);
}

TEST_F(SourceEntryTest, TransferGroupSetLeavesTheImageGroup) {
  BringToState(kStateEnabled);
  // The set succeeds although the source transfers images only: the value is accepted and ignored,
  // and each of the four messages below still answers DG_IMAGE.
  TW_UINT32 group = DG_CONTROL;
  EXPECT_EQ(Call(DG_CONTROL, DAT_XFERGROUP, MSG_SET, &group), TWRC_SUCCESS);
  for (TW_UINT16 message : {MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT, MSG_RESET}) {
    // Clearing the variable on each round keeps the previous answer from passing for the current
    // one.
    group = 0;
    EXPECT_EQ(Call(DG_CONTROL, DAT_XFERGROUP, message, &group), TWRC_SUCCESS);
    EXPECT_EQ(group, DG_IMAGE);
  }
}

TEST_F(SourceEntryTest, ProcessEventWithoutWindowsIsNotTheSources) {
  BringToState(kStateEnabled);
  int message;
  // TWMessage starts at a recognisable value, so any write by the handler would show in the last
  // check.
  TW_EVENT event = {&message, 0x1234};
  EXPECT_EQ(Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_NOTDSEVENT);
  EXPECT_EQ(event.TWMessage, 0x1234);
}

TEST_F(SourceEntryTest, OpenResetsTheWholeSessionState) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  // The globals are filled with leftovers of an earlier session. The close below comes from the
  // open state, where no user interface is torn down, so the window pointers may be set to a plain
  // variable.
  int dummy;
  gMainDialog = &dummy;
  gJobManagerWindow = &dummy;
  gSessionEnded = 1;
  gResolutionList.count = 3;
  gScanAreaInches.width = 8.5;
  gDataSourceState.deviceHas16Bits = true;
  gSession->rows = 100;
  gSession->hostSignature = kHostSignatureBupp;
  gPixelType = TWPT_GRAY;
  gXferMech = TWSX_MEMORY;
  ASSERT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);
  ASSERT_EQ(Open(), TWRC_SUCCESS);

  EXPECT_EQ(gMainDialog, nullptr);
  EXPECT_EQ(gJobManagerWindow, nullptr);
  EXPECT_EQ(gSessionEnded, 0);
  // What was left of the image is replaced by the recorded image's: 8 x 8 pixels of 72 dpi.
  EXPECT_EQ(gResolutionList.count, 2u);
  // Eight pixels at 72 dpi are 8 / 72, about 0.111 inches, in place of the 8.5 left above.
  EXPECT_DOUBLE_EQ(gScanAreaInches.width, 8.0 / 72);
  EXPECT_FALSE(gDataSourceState.deviceHas16Bits);
  EXPECT_EQ(gResModule, GetModuleInstance());
  // An assertion and not an expectation, because the next lines read through this pointer.
  ASSERT_EQ(gSession, &gSessionStorage);
  EXPECT_EQ(gSession->rows, 0);
  EXPECT_EQ(gSession->hostSignature, 0u);
  EXPECT_EQ(gSession->platformData.value, &gPlatformData);
  EXPECT_EQ(gPixelType, TWPT_RGB);
  EXPECT_EQ(gXferMech, TWSX_NATIVE);
}

TEST_F(SourceEntryTest, CloseFromEnabledTearsTheUserInterfaceDown) {
  BringToState(kStateEnabled);
  // The flag is checked first, so the 1 found afterwards must come from the close.
  ASSERT_EQ(gSessionEnded, 0);
  ASSERT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);
  EXPECT_EQ(gSessionEnded, 1);
  EXPECT_EQ(gComctlModule, nullptr);
  EXPECT_EQ(+gAppIdentity.Id, 0u);
}

TEST_F(SourceEntryTest, CloseFromOpenHasNoUserInterfaceToTearDown) {
  BringToState(kStateOpen);
  ASSERT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);
  // In the open state nothing was enabled, so the close skips the tear-down that would set this
  // flag.
  EXPECT_EQ(gSessionEnded, 0);
}

TEST_F(SourceEntryTest, DisableInTransferTearsDownAndReturnsToOpen) {
  BringToState(kStateTransferring);
  // No transfer is ended or reset beforehand; disabling alone leads from 700 down to 400. Closing
  // in the same state goes on to 300.
  EXPECT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, nullptr), TWRC_SUCCESS);
  EXPECT_EQ(gTwainState, kStateOpen);
  EXPECT_EQ(gSessionEnded, 1);
}

// One triplet in one state: the answer, the condition code left and the state after.
struct StateCase {
  // It also becomes the end of the generated test's name, so it must be unique in the table and
  // consist of letters, digits or underscores.
  const char* name;
  // The states are TWAIN's numbers times 100: 300 loaded, 400 open, 500 enabled, 600 transfer
  // ready, 700 transferring.
  int32_t state;
  TW_UINT32 dataGroup;
  TW_UINT16 dataArgument;
  TW_UINT16 message;
  TW_UINT16 returnCode;
  TW_UINT16 conditionCode;
  int32_t stateAfter;
};

class StateTableTest : public TwainModuleTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTableTest, AnswersAndMoves) {
  const StateCase& c = GetParam();
  BringToState(c.state);
  ASSERT_EQ(gTwainState, c.state);
  // No row expects TWCC_BUMMER, so a handler that left the code alone would be caught. For
  // DAT_STATUS, the read itself hands the old code out and leaves success behind.
  gConditionCode = TWCC_BUMMER;  // every call but DAT_STATUS clears it first

  // One zeroed buffer serves as the data of every triplet; the lines below fill in only what a
  // particular argument needs to be answered.
  alignas(8) uint8_t data[256] = {};
  if (c.dataArgument == DAT_IDENTITY) std::memcpy(data, &gSourceIdentity, sizeof gSourceIdentity);
  // With ShowUI at 0, enabling would answer TWRC_CHECKSTATUS, and the rows that enable
  // successfully expect plain success.
  if (c.dataArgument == DAT_USERINTERFACE) reinterpret_cast<TW_USERINTERFACE*>(data)->ShowUI = 1;
  if (c.dataArgument == DAT_CAPABILITY) reinterpret_cast<TW_CAPABILITY*>(data)->Cap = ICAP_UNITS;

  EXPECT_EQ(Call(c.dataGroup, c.dataArgument, c.message, data), c.returnCode);
  EXPECT_EQ(gConditionCode, c.conditionCode);
  EXPECT_EQ(gTwainState, c.stateAfter);
  auto* capability = reinterpret_cast<TW_CAPABILITY*>(data);
  // The container of a capability answer belongs to the caller, who must release it. The buffer
  // began as zeros, so the handle is null when none was delivered.
  if (c.dataArgument == DAT_CAPABILITY && capability->hContainer) gContainerAllocator->release(capability->hContainer);
}

constexpr TW_UINT16 kOk = TWRC_SUCCESS;
constexpr TW_UINT16 kFail = TWRC_FAILURE;

// A triplet with a handler, called in the wrong state, gives TWCC_SEQERROR; one without a handler
// gives TWCC_BADPROTOCOL. In every failing row the state after equals the state before. For
// example, closing at 600 succeeds and ends at 300, while closing at 300 fails and stays there.
INSTANTIATE_TEST_SUITE_P(
    EveryHandler, StateTableTest,
    ::testing::Values(
        StateCase{"OpenWhenLoaded", 300, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, kOk, TWCC_SUCCESS, 400},
        StateCase{"OpenWhenOpen", 400, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, kFail, TWCC_SEQERROR, 400},
        StateCase{"OpenWhenEnabled", 500, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, kFail, TWCC_SEQERROR, 500},
        StateCase{"GetIdentityWhenLoaded", 300, DG_CONTROL, DAT_IDENTITY, MSG_GET, kOk, TWCC_SUCCESS, 300},
        StateCase{"GetIdentityWhenEnabled", 500, DG_CONTROL, DAT_IDENTITY, MSG_GET, kOk, TWCC_SUCCESS, 500},
        StateCase{"IdentityUserSelect", 400, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, kFail, TWCC_BADPROTOCOL, 400},
        StateCase{"CloseWhenLoaded", 300, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, kFail, TWCC_SEQERROR, 300},
        StateCase{"CloseWhenOpen", 400, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, kOk, TWCC_SUCCESS, 300},
        StateCase{"CloseWhenEnabled", 500, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, kOk, TWCC_SUCCESS, 300},
        StateCase{"CloseWhenReady", 600, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, kOk, TWCC_SUCCESS, 300},
        StateCase{"CloseWhenTransferring", 700, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, kOk, TWCC_SUCCESS, 300},
        StateCase{"EnableWhenLoaded", 300, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, kFail, TWCC_SEQERROR, 300},
        StateCase{"EnableWhenOpen", 400, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, kOk, TWCC_SUCCESS, 500},
        StateCase{"EnableWhenEnabled", 500, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, kFail, TWCC_SEQERROR, 500},
        StateCase{"EnableWhenReady", 600, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, kFail, TWCC_SEQERROR, 600},
        StateCase{"EnableUiOnly", 400, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDSUIONLY, kFail, TWCC_BADPROTOCOL,
                  400},
        StateCase{"DisableWhenLoaded", 300, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, kFail, TWCC_SEQERROR, 300},
        StateCase{"DisableWhenOpen", 400, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, kFail, TWCC_SEQERROR, 400},
        StateCase{"DisableWhenEnabled", 500, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, kOk, TWCC_SUCCESS, 400},
        StateCase{"DisableWhenReady", 600, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, kOk, TWCC_SUCCESS, 400},
        StateCase{"DisableWhenTransferring", 700, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, kOk, TWCC_SUCCESS,
                  400},
        StateCase{"StatusWhenLoaded", 300, DG_CONTROL, DAT_STATUS, MSG_GET, kOk, TWCC_SUCCESS, 300},
        StateCase{"StatusSet", 400, DG_CONTROL, DAT_STATUS, MSG_SET, kFail, TWCC_BADPROTOCOL, 400},
        StateCase{"XferGroupWhenLoaded", 300, DG_CONTROL, DAT_XFERGROUP, MSG_GET, kFail, TWCC_SEQERROR, 300},
        StateCase{"XferGroupWhenOpen", 400, DG_CONTROL, DAT_XFERGROUP, MSG_GET, kOk, TWCC_SUCCESS, 400},
        StateCase{"XferGroupSetWhenEnabled", 500, DG_CONTROL, DAT_XFERGROUP, MSG_SET, kOk, TWCC_SUCCESS, 500},
        StateCase{"XferGroupWhenReady", 600, DG_CONTROL, DAT_XFERGROUP, MSG_RESET, kOk, TWCC_SUCCESS, 600},
        StateCase{"XferGroupWhenTransferring", 700, DG_CONTROL, DAT_XFERGROUP, MSG_GET, kFail, TWCC_SEQERROR, 700},
        StateCase{"XferGroupGetFirst", 400, DG_CONTROL, DAT_XFERGROUP, MSG_GETFIRST, kFail, TWCC_BADPROTOCOL, 400},
        StateCase{"CapabilityWhenLoaded", 300, DG_CONTROL, DAT_CAPABILITY, MSG_GET, kOk, TWCC_SUCCESS, 300},
        StateCase{"CapabilityWhenTransferring", 700, DG_CONTROL, DAT_CAPABILITY, MSG_GET, kOk, TWCC_SUCCESS, 700},
        StateCase{"NoEventHandler", 500, DG_CONTROL, DAT_EVENT, MSG_GET, kFail, TWCC_BADPROTOCOL, 500},
        StateCase{"NoParentHandler", 400, DG_CONTROL, DAT_PARENT, MSG_GET, kFail, TWCC_BADPROTOCOL, 400},
        StateCase{"NoFileTransfer", 600, DG_IMAGE, 0x0105, MSG_GET, kFail, TWCC_BADPROTOCOL, 600},
        StateCase{"ImageGroupControlArgument", 400, DG_IMAGE, DAT_IDENTITY, MSG_GET, kFail, TWCC_BADPROTOCOL, 400},
        StateCase{"UnknownGroup", 400, 0x0004, DAT_IDENTITY, MSG_GET, kFail, TWCC_BADPROTOCOL, 400},
        StateCase{"UnknownArgument", 400, DG_CONTROL, 0x0077, MSG_GET, kFail, TWCC_BADPROTOCOL, 400}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// Hosts that can take only one image; every host reads the current pixel type as one value.
struct HostCase {
  const char* productName;
  const char* manufacturer;
  // One for a host limited to a single image, otherwise 65535, which is the 16-bit pattern of -1,
  // TWAIN's value for any number of images.
  uint32_t xferCount;
};

class HostQuirkTest : public TwainModuleTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostQuirkTest, FollowsTheHostsIdentity) {
  // The identity has to be replaced before Open(), since the transfer count is expected to follow
  // from it as soon as the source is open.
  application_ = MakeApplication(11, GetParam().productName, GetParam().manufacturer);
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  EXPECT_EQ(gXferCount, GetParam().xferCount);
  EXPECT_EQ(IsTransferCountLimited(), GetParam().xferCount == 1);

  TW_CAPABILITY capability = {CAP_XFERCOUNT, 0, nullptr};
  ASSERT_EQ(Call(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &capability), TWRC_SUCCESS);
  Container count = TakeContainer(&capability);
  // The item type is signed, but the items are compared as unsigned numbers, so -1 appears as
  // 65535 and not as 4294967295.
  EXPECT_EQ(count.itemType, TWTY_INT16);
  EXPECT_EQ(count.items, std::vector<uint32_t>{GetParam().xferCount});

  capability = {ICAP_PIXELTYPE, 0, nullptr};
  ASSERT_EQ(Call(DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, &capability), TWRC_SUCCESS);
  Container type = TakeContainer(&capability);
  EXPECT_EQ(type.conType, TWON_ONEVALUE);
  EXPECT_EQ(type.items, std::vector<uint32_t>{TWPT_RGB});
}

// Either the product name or the manufacturer is enough to limit a host, and both must match
// exactly: the rows with other capitals, an added " 2" or a shortened manufacturer keep the
// unlimited count.
INSTANTIATE_TEST_SUITE_P(Hosts, HostQuirkTest,
                         ::testing::Values(HostCase{"PhotoDeluxe", "Testhaus", 1},
                                           HostCase{"Bildprogramm", "Wang Laboratories, Inc.", 1},
                                           HostCase{"<?>", "Testhaus", 1},
                                           HostCase{"photodeluxe", "Testhaus", 65535},
                                           HostCase{"PhotoDeluxe 2", "Testhaus", 65535},
                                           HostCase{"Bildprogramm", "Wang Laboratories", 65535},
                                           HostCase{"NIKONCTL.EXE", "Testhaus", 65535},
                                           HostCase{"Testprogramm", "Testhaus", 65535}));

}  // namespace
