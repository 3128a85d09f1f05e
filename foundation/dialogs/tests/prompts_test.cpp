// The prompt seam and the alerts: what is asked, what the answer does, and
// the nesting switch that silences alerts.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/scripted_system.h"

namespace {

// Each test gets a scripted system whose string table holds just the texts entered here, so an id
// left out, such as 999, stands for a text that does not load. The member system_ is built before
// the constructor body runs, which is why the body can already fill its table.
class Alerts : public ::testing::Test {
 protected:
  Alerts() {
    system_->strings[100] = "Fehler";
    system_->strings[500] = "Warnung";
    system_->strings[501] = "Eine Resource mit gleichem Namen ist bereits vorhanden.\n\nErsetzen ?";
    system_->strings[108] = "Fehler bei Scan Start.";
    system_->strings[104] = " Option ist offen.";
  }
  // The nesting count is a global and outlives a test. Some tests end with a suppression still in
  // force, which would silence the alerts of the next one without this reset.
  ~Alerts() override { gAlertNesting = 0; }
  ScopedScriptedSystem system_;
};

TEST_F(Alerts, ShowAlertAsksAStopBoxWithTheStringTableTexts) {
  ScopedPrompts prompts;
  // Answers are queued before the question is asked, since ShowAlert returns only once it has one.
  prompts.Reply(kAnswerNo);
  EXPECT_EQ(ShowAlert(nullptr, 500, 501, true, nullptr), kAnswerNo);
  const PromptRequest& asked = prompts.Asked(0);
  EXPECT_EQ(asked.kind, PromptKind::kMessageBox);
  EXPECT_EQ(asked.title, "Warnung");
  EXPECT_EQ(asked.text, "Eine Resource mit gleichem Namen ist bereits vorhanden.\n\nErsetzen ?");
  // The request carries the ids as well as the loaded texts, so a responder can tell prompts apart
  // without comparing wording.
  EXPECT_EQ(asked.titleId, 500u);
  EXPECT_EQ(asked.textId, 501u);
  EXPECT_EQ(asked.style, kBoxIconStop | kBoxYesNo);
}

TEST_F(Alerts, ShowErrorJoinsTheTextsThatLoad) {
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk).Reply(kAnswerOk);
  // Of the four text ids, 0 and 999 add nothing. 108 and 104 are joined without a separator: the
  // blank between the sentences is the leading one of string 104.
  EXPECT_EQ(ShowError(nullptr, 100, 108, 0, 104, 999), kAnswerOk);
  EXPECT_EQ(prompts.Asked(0).text, "Fehler bei Scan Start. Option ist offen.");
  EXPECT_EQ(prompts.Asked(0).style, kBoxIconStop | kBoxOk);
  std::string longText(200, 'x');
  system_->strings[1] = longText;
  system_->strings[2] = longText;
  // Two texts of 200 characters would make 400, so the join has to stop inside the second. Title
  // id 0 gives an empty caption.
  ShowError(nullptr, 0, 1, 2, 0, 0);
  EXPECT_EQ(prompts.Asked(1).title, "");
  EXPECT_EQ(prompts.Asked(1).text.size(), 255u) << "the joined text stays within 255 characters";
}

TEST_F(Alerts, ShowAlertTextTakesTheTextAsGiven) {
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  // Only the title goes through the string table here; the text is passed through unchanged.
  ShowAlertText(nullptr, 100, "Datei fehlt");
  EXPECT_EQ(prompts.Asked(0).title, "Fehler");
  EXPECT_EQ(prompts.Asked(0).text, "Datei fehlt");
}

TEST_F(Alerts, NestedSuppressionSilencesUntilTheLastRelease) {
  ScopedPrompts prompts;
  SuppressAlerts(true);
  SuppressAlerts(true);  // a job run inside a batch run
  // Two suppressions less one release leave one level, so the three alerts below must still stay
  // silent and return 0. No answer is queued for them, so one that was asked would fail the test
  // as well.
  SuppressAlerts(false);
  EXPECT_EQ(ShowAlert(nullptr, 100, 108, false, nullptr), 0);
  EXPECT_EQ(ShowError(nullptr, 100, 108, 0, 0, 0), 0);
  EXPECT_EQ(ShowAlertText(nullptr, 100, "x"), 0);
  EXPECT_TRUE(prompts.Asked().empty()) << "nothing is shown while suppressed";
  // The second release brings the count back to zero, and the next alert reaches the responder
  // again.
  SuppressAlerts(false);
  prompts.Reply(kAnswerYes);
  EXPECT_EQ(ShowAlert(nullptr, 100, 108, true, nullptr), kAnswerYes);
}

TEST_F(Alerts, AnUnbalancedReleaseDoesNotDisarmTheNextSuppression) {
  ScopedPrompts prompts;
  // With nothing suppressed, this release must leave the count at zero. If it went to -1, the
  // following suppression would only bring it back to 0 and the alert would be shown.
  SuppressAlerts(false);
  SuppressAlerts(true);
  EXPECT_EQ(ShowAlert(nullptr, 100, 108, false, nullptr), 0);
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(Alerts, PlainMessageBoxesAreNotSilenced) {
  ScopedPrompts prompts;
  prompts.Reply(kAnswerCancel);
  // The suppression stays on to the end of the test; the fixture's destructor clears it.
  SuppressAlerts(true);
  EXPECT_EQ(ShowMessageBox(nullptr, "Warnung", "ICC-Profil existiert bereits!", kBoxOkCancel | kBoxIconExclamation),
            kAnswerCancel);
  EXPECT_EQ(prompts.Asked(0).style, kBoxOkCancel | kBoxIconExclamation);
}

TEST_F(Alerts, AnAlertAskedWhileAnsweringAnotherIsRecordedInOrder) {
  // A responder that raises an alert of its own while answering: the inner
  // prompt comes second and takes the next queued answer.
  ScopedPrompts prompts;
  // The queue is used in the order the prompts reach it: the inner alert takes Yes, the outer one
  // No.
  prompts.Reply(kAnswerYes).Reply(kAnswerNo);
  struct Nested : PromptResponder {
    PromptResponder* outer;
    PromptAnswer Answer(const PromptRequest& request) override {
      // The inner alert has to go to outer. With this responder still installed, ShowAlert would
      // call Answer again and never come to an end.
      InstallPromptResponder(outer);
      ShowAlert(nullptr, 100, 108, true, nullptr);
      InstallPromptResponder(this);
      // The outer request is handed on only now, after the inner alert was recorded, which makes
      // it the second entry although it was raised first.
      return outer->Answer(request);
    }
  } nested;
  nested.outer = &prompts;
  InstallPromptResponder(&nested);
  EXPECT_EQ(ShowAlert(nullptr, 500, 501, true, nullptr), kAnswerNo);
  // nested is destroyed before prompts, so the seam must stop pointing at it before the test ends.
  InstallPromptResponder(&prompts);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked(0).title, "Fehler");
  EXPECT_EQ(prompts.Asked(1).title, "Warnung");
}

TEST(UserPrompts, AskNameRecordsThePromptAndCopiesTheAnswerBack) {
  ScopedScriptedSystem system;
  system->strings[721] = "Name der Rahmeneinstellung:";
  ScopedPrompts prompts;
  // One accepted and one cancelled entry, used up by the two AskName calls in this order.
  prompts.Accept(PromptKind::kName, "Rahmen 1").Cancel(PromptKind::kName);
  char name[kNameSize] = "Setting_3";
  EXPECT_TRUE(AskName(name, nullptr, 721));
  EXPECT_STREQ(name, "Rahmen 1");
  EXPECT_EQ(prompts.Asked(0).text, "Name der Rahmeneinstellung:");
  EXPECT_EQ(prompts.Asked(0).textId, 721u);
  // The request holds its own copy of the proposed name, so it still shows the old one after the
  // buffer was overwritten.
  EXPECT_EQ(prompts.Asked(0).initial, "Setting_3");
  // Prompt id 0 asks with the default text.
  EXPECT_FALSE(AskName(name, nullptr, 0));
  EXPECT_STREQ(name, "Rahmen 1") << "a cancelled entry leaves the name";
  EXPECT_EQ(prompts.Asked(1).text, kDefaultNamePrompt);
}

TEST(UserPrompts, ALongAnswerIsCutToTheNameBufferAndOfferedWholeNextTime) {
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, std::string(400, 'n')).Cancel(PromptKind::kName);
  char name[kNameSize] = "";
  // Of the 400 characters 255 are kept, as the last of the 256 bytes is the terminator. The call
  // still counts as accepted.
  EXPECT_TRUE(AskName(name, nullptr, 0));
  EXPECT_EQ(std::strlen(name), static_cast<size_t>(kNameSize - 1));
  EXPECT_FALSE(AskName(name, nullptr, 0));
  EXPECT_EQ(prompts.Asked(1).initial, std::string(kNameSize - 1, 'n'));
}

TEST(UserPrompts, FileDialogsGiveThePathAndWhereItsNameStarts) {
  ScopedPrompts prompts;
  // The answers are queued in the order of the four dialogs below. The 2 after the image path is
  // the file type the user is taken to have picked.
  prompts.Accept(PromptKind::kOpenFile, "C:\\Prefs\\QB (ZIR).prf")
      .Accept(PromptKind::kSaveFile, "C:\\IT8\\Profil.itp")
      .Accept(PromptKind::kSaveImage, "D:\\out\\scan.jpg", 2)
      .Accept(PromptKind::kOpenImageFile, "C:\\bilder\\sehr\\lang.tif");
  // The literal's own terminator follows the written zero byte and forms the empty text that ends
  // the list, so sizeof counts exactly what the request must hold.
  const char filter[] = "Quillbrook-Voreinstellungen\0*.prf\0";
  char path[260] = "";
  uint16_t offset = 0;
  ASSERT_TRUE(AskOpenFile(nullptr, "Voreinstellungsdatei ausw\xE4hlen", filter, "C:\\Prefs\\", path, sizeof path,
                          &offset));
  // The offset is 9, the length of "C:\Prefs\".
  EXPECT_STREQ(path + offset, "QB (ZIR).prf");
  EXPECT_EQ(prompts.Asked(0).title, "Voreinstellungsdatei ausw\xE4hlen");
  EXPECT_EQ(prompts.Asked(0).folder, "C:\\Prefs\\");
  EXPECT_EQ(prompts.Asked(0).filter, std::string(filter, sizeof filter));

  // path works both ways: what it holds before the call is proposed as the file name, and the
  // chosen path replaces it.
  std::strcpy(path, "Unbenanntes IT8-Profil");
  ASSERT_TRUE(AskSaveFile(nullptr, "Kalibrations-Datei speichern unter:", "K\0*.itp\0", "C:\\", path, sizeof path,
                          &offset, "itp"));
  EXPECT_EQ(prompts.Asked(1).initial, "Unbenanntes IT8-Profil");
  EXPECT_EQ(prompts.Asked(1).defaultExtension, "itp");

  int filterIndex = 1;
  ASSERT_TRUE(SaveImageAs(nullptr, "TIFF\0*.tif\0JPEG\0*.jpg\0", &filterIndex, "D:\\out", path, sizeof path, &offset));
  // The caller's variable takes the type from the answer, while the recorded request keeps the 1
  // it was asked with.
  EXPECT_EQ(filterIndex, 2);
  EXPECT_EQ(prompts.Asked(2).filterIndex, 1);

  // The queued path has 23 characters and needs 24 bytes with its terminator, so 16 are too few.
  char small[16] = "";
  EXPECT_FALSE(AskOpenImageFile(nullptr, "Name der Bilddatei:", filter, "C:\\", small, sizeof small, &offset))
      << "a path longer than the buffer is refused";
}

TEST(UserPrompts, ChooseFolderDropsTheTrailingBackslashOfTheStart) {
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kFolder, "C:\\Jobs\\Ausgabe");
  // A writable array, because ChooseFolder shortens the text in place.
  char start[64] = "C:\\Jobs\\";
  char path[256];
  ASSERT_TRUE(ChooseFolder(nullptr, "Verzeichnis w\xE4hlen", start, path, sizeof path));
  EXPECT_STREQ(start, "C:\\Jobs");
  EXPECT_EQ(prompts.Asked(0).initial, "C:\\Jobs");
  EXPECT_STREQ(path, "C:\\Jobs\\Ausgabe");
}

TEST(ScopedPromptsSeam, UnexpectedAndUnansweredPromptsFailTheTest) {
  // Test programs answer every prompt themselves: one nobody queued fails the
  // test with its caption and text instead of waiting for a person.
  PromptResponder* const testDefault = InstalledPromptResponder();
  ASSERT_NE(testDefault, nullptr);
  // Without a ScopedPrompts the default responder of the test program gets the prompt and reports
  // it.
  EXPECT_NONFATAL_FAILURE(ShowAlertText(nullptr, 0, "keiner antwortet"),
                          "unanswered message box prompt \"\": \"keiner antwortet\"");
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedPrompts prompts;
        ShowAlertText(nullptr, 0, "niemand gefragt");
      },
      "unexpected message box prompt");
  // The macro demands exactly one failure from the block, so the wrong kind of prompt must be
  // reported once and the rest must pass.
  EXPECT_NONFATAL_FAILURE(
      {
        ScopedPrompts prompts;
        prompts.Accept(PromptKind::kName, "x");
        EXPECT_EQ(ShowAlertText(nullptr, 0, "falsche Art"), kAnswerNone);
        prompts.Cancel(PromptKind::kName);
        char name[kNameSize] = "";
        AskName(name, nullptr, 0);
        AskName(name, nullptr, 0);
      },
      "a name prompt was expected, got message box prompt");
  // The unused answer is reported when prompts goes out of scope, so its lifetime has to end
  // inside the macro.
  EXPECT_NONFATAL_FAILURE({ ScopedPrompts prompts; prompts.Reply(kAnswerYes); }, "never asked");
  // Each ScopedPrompts above has put the previous responder back.
  EXPECT_EQ(InstalledPromptResponder(), testDefault);
}

}  // namespace
