// The source's postings to the source manager and the host's events for the
// source's windows, as the host checks' stand-in records them.
#include <gtest/gtest.h>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "state/data_source_state.h"
#include "twain/host/platform_host.h"
#include "twain/source_lifecycle.h"
#include "twain/tests/twain_test_support.h"

namespace {

using PlatformTest = TwainModuleTest;

TEST_F(PlatformTest, EachPostingIsOneCallOfTheSourceManager) {
  HostPostedMessages().clear();
  BringToState(kStateEnabled);

  AnnounceTransferReady();
  EXPECT_EQ(gTwainState, kStateTransferReady);
  RequestCloseSource();
  EXPECT_EQ(gTwainState, kStateTransferReady);

  const auto& posted = HostPostedMessages();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].originId, 21u);
  EXPECT_EQ(posted[0].destinationId, 11u);
  EXPECT_EQ(posted[0].message, MSG_XFERREADY);
  EXPECT_EQ(posted[1].message, MSG_CLOSEDSREQ);
}

// No manager to post through: the host is refused at MSG_ENABLEDS; one that
// goes away later leaves the user told and the scan withdrawn to state 500.
TEST_F(PlatformTest, PostingsThatReachNoManagerAreRefusedOrToldToTheUser) {
  HostPostedMessages().clear();
  HostSourceManagerReachable() = false;
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  EXPECT_EQ(Enable(), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_OPERATIONERROR);
  EXPECT_EQ(gTwainState, kStateOpen);

  HostSourceManagerReachable() = true;
  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  HostSourceManagerReachable() = false;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk).Reply(kAnswerOk);
  AnnounceTransferReady();
  EXPECT_EQ(gTwainState, kStateEnabled);
  RequestCloseSource();
  EXPECT_EQ(gTwainState, kStateEnabled);
  HostSourceManagerReachable() = true;

  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked(0).text,
            "Der Scan konnte nicht an das Programm \xFC" "bergeben werden: der TWAIN-Quellenmanager ist nicht "
            "erreichbar.");
  EXPECT_EQ(prompts.Asked(1).titleId, 100u);
  EXPECT_TRUE(HostPostedMessages().empty());
}

TEST_F(PlatformTest, EventsOfTheMainWindowAreTheSources) {
  BringToState(kStateEnabled);
  int dialog, other;
  gMainDialog = &dialog;
  TW_EVENT event = {&other, 0x4321};
  EXPECT_EQ(Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_NOTDSEVENT);
  EXPECT_EQ(event.TWMessage, 0x4321);
  event = {&dialog, 0x4321};
  EXPECT_EQ(Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_DSEVENT);
  EXPECT_EQ(event.TWMessage, MSG_NULL);
  gMainDialog = nullptr;
  gJobManagerWindow = &dialog;
  event = {&dialog, 0x4321};
  EXPECT_EQ(Call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), TWRC_DSEVENT);
}

}  // namespace
