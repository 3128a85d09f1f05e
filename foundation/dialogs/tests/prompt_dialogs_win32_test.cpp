// The real dialogs behind the prompts, played by a robot thread under Wine:
// the name dialog, the open-image dialog with its preview, the save-as
// dialog's batch counter.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/dialog_services.h"
#include "foundation/dialogs/save_as_counter.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/tests/dialog_robot_win32.h"
#include "foundation/dialogs/tests/tiff_thumbnail_source.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/scripted_system.h"

namespace {

// These ids must agree with the dialog templates. The first two are looked up directly in the name
// dialog, the other two in the child dialog that the file dialog hosts.
enum : int { kNameEdit = 1108, kNamePrompt = 1228, kPreviewButton = 4098, kFileSizeText = 1089 };

// How long a dialog stays open for a look at it (ZIR_HOLD_DIALOG_MS, default none).
void HoldForALook() {
  // Unset means no pause, and a value that is no number reads as 0.
  const char* hold = std::getenv("ZIR_HOLD_DIALOG_MS");
  if (hold) Sleep(static_cast<DWORD>(std::atoi(hold)));
}

// Returns once the window has painted what it has been asked to.
void PaintNow(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

// GetTempPathA ends its result with a backslash, so the name is appended directly. A folder left
// from an earlier run makes CreateDirectoryA fail, which does not matter here. The folder chooser
// test waits for this folder name in the tree, so change both together.
std::string TempFolder() {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  std::string path = std::string(folder) + "zir_dialogs_test";
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

// The text of the tree view's selected item, or empty.
std::string SelectedTreeText(HWND tree) {
  char text[MAX_PATH] = "";
  TVITEMA item = {};
  item.mask = TVIF_TEXT;
  item.hItem = tree ? TreeView_GetSelection(tree) : nullptr;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  // A missing tree, no selection and a failed query all give the empty string, so a caller can
  // poll this before the tree is ready. Passing a pointer in the message works because the dialog
  // belongs to this process.
  if (!item.hItem || !SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return std::string();
  return text;
}

// Selects (or deselects) the first file of the open dialog's list, as a click does.
void SelectFirstFile(HWND list, bool selected) {
  // The message's index 0 addresses the first entry, whatever it is, so the test's file has to
  // come first in the folder. stateMask names the bits to change and state gives their new values;
  // a state of 0 therefore deselects.
  LVITEMA item;
  ZeroMemory(&item, sizeof item);
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = selected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
  SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
}

// Collects the switches in order, each followed by a blank, so one dialog leaves "off on ". A test
// has to clear it before use.
std::string gToolWindowCalls;
void RecordToolWindowSwitch(bool enable) { gToolWindowCalls += enable ? "on " : "off "; }

TEST(NameDialog, ShowsThePromptAndTheProposedNameAndTakesWhatIsTyped) {
  gToolWindowCalls.clear();
  InstallToolWindowSwitch(RecordToolWindowSwitch);
  std::string promptShown, nameShown, toolWindowsWhileOpen;
  char name[kNameSize] = "Kurve_1";
  // The robot must exist before the call that opens the dialog, since that call returns only after
  // the dialog has closed. The closing click is its last action, so the captured variables are
  // filled by the time AskName returns. They are also declared before the robot, whose destructor
  // joins the thread while they still exist.
  DialogRobot robot("Name f\xFCr Parameter eingeben", [&](HWND dialog) {
    promptShown = DialogRobot::TextOf(GetDlgItem(dialog, kNamePrompt));
    HWND edit = GetDlgItem(dialog, kNameEdit);
    nameShown = DialogRobot::TextOf(edit);
    // Copied while the dialog is open; afterwards the log also holds the "on ".
    toolWindowsWhileOpen = gToolWindowCalls;
    // Selects the whole proposed name so that the first typed character replaces it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    DialogRobot::Type(edit, "Weiche Kurve");
    DialogRobot::Click(dialog, IDOK);
  });
  // The last argument chooses the prompt: 9010 gives "Name der Kurve:", while 0, as in the next
  // test, leaves the default one.
  EXPECT_TRUE(AskName(name, nullptr, 9010));
  InstallToolWindowSwitch(nullptr);
  EXPECT_EQ(toolWindowsWhileOpen, "off ") << "the tool windows are disabled while the dialog runs";
  EXPECT_EQ(gToolWindowCalls, "off on ");
  EXPECT_EQ(promptShown, "Name der Kurve:");
  EXPECT_EQ(nameShown, "Kurve_1");
  EXPECT_STREQ(name, "Weiche Kurve");
}

TEST(NameDialog, CancelKeepsTheNameAndTheDefaultPromptStays) {
  std::string promptShown;
  char name[kNameSize] = "Kurve_1";
  DialogRobot robot("Name f\xFCr Parameter eingeben", [&](HWND dialog) {
    promptShown = DialogRobot::TextOf(GetDlgItem(dialog, kNamePrompt));
    // Typed without selecting first, as the text is thrown away anyway; it only makes sure that
    // the edit differs from the name buffer when the dialog is cancelled.
    DialogRobot::Type(GetDlgItem(dialog, kNameEdit), "verworfen");
    DialogRobot::Click(dialog, IDCANCEL);
  });
  EXPECT_FALSE(AskName(name, nullptr, 0));
  EXPECT_EQ(promptShown, "Name f\xFCr Parameter eingeben");
  EXPECT_STREQ(name, "Kurve_1");
}

TEST(OpenImageDialog, ShowsThePreviewAndTheFileSizeOfTheSelectedImage) {
  std::string folder = TempFolder();
  std::string image = folder + "\\verlauf.tif";
  // Asserted before the robot starts: leaving the test later, without opening a dialog, would let
  // the robot wait in vain and end the program.
  ASSERT_TRUE(WriteGradientTiff(image.c_str()));
  TiffThumbnailSource source;
  // The source is a local object, so it is uninstalled again before the test ends.
  InstallFileThumbnailSource(&source);

  std::string sizeShown;
  COLORREF centre = CLR_INVALID, corner = CLR_INVALID;
  DialogRobot robot("Name der Bilddatei:", [&](HWND dialog) {
    HWND list = DialogRobot::FindDescendantOfClass(dialog, WC_LISTVIEWA);
    // Without the list nothing can be selected. Cancelling makes AskOpenImageFile return false, so
    // the test fails instead of hanging in the modal loop.
    if (!list) {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    SelectFirstFile(list, true);
    // 1089 is also an item of the system's dialog: take the one of our template.
    HWND hook = GetParent(DialogRobot::FindDescendant(dialog, kPreviewButton));
    HWND size = GetDlgItem(hook, kFileSizeText);
    // The size text is the sign that the selection has been handled. The result is not checked
    // here, because the text is read and compared below.
    DialogRobot::WaitForText(size, "59K", 3000);
    sizeShown = DialogRobot::TextOf(size);
    HWND preview = GetDlgItem(hook, kPreviewButton);
    // Forces the paint to finish first, as GetPixel reads what is on the screen at that moment.
    PaintNow(preview);
    RECT box;
    GetClientRect(preview, &box);
    HDC dc = GetDC(preview);
    centre = GetPixel(dc, box.right / 2, box.bottom / 2);
    corner = GetPixel(dc, 1, 1);
    ReleaseDC(preview, dc);
    HoldForALook();
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  });
  char path[MAX_PATH] = "";
  uint16_t offset = 0;
  const char filter[] = "Bilddateien (*.tif;*.jpg;*.psd)\0*.tif;*.jpg;*.psd\0";
  EXPECT_TRUE(AskOpenImageFile(nullptr, "Name der Bilddatei:", filter, folder.c_str(), path, sizeof path, &offset));
  InstallFileThumbnailSource(nullptr);
  // The offset is the position of the file name within the full path.
  EXPECT_STREQ(path + offset, "verlauf.tif");
  // 200 x 100 x 3 bytes of pixels and a small header: 59 kilobytes rounded.
  EXPECT_EQ(sizeShown, "59K");
  // How often the dialog reads the file is left open; what counts is that each opening is matched
  // by a closing.
  EXPECT_GE(source.opened, 1);
  EXPECT_EQ(source.opened, source.closed) << "the reader is finished every time";
  // The image is fitted into the square box at its middle; above and below it the menu colour stays.
  EXPECT_EQ(GetBValue(centre), 128);
  EXPECT_EQ(corner, GetSysColor(COLOR_MENU));
  DeleteFileA(image.c_str());
}

// A user clicks through a folder of images: each selection draws the preview
// anew and each paint shows it; both give back their DIB sections and memory
// DCs. The dialog itself gives back the preview's bitmap when it closes.
TEST(OpenImageDialog, PreviewingAgainKeepsNoGdiHandle) {
  std::string folder = TempFolder();
  std::string image = folder + "\\verlauf.tif";
  ASSERT_TRUE(WriteGradientTiff(image.c_str()));
  TiffThumbnailSource source;
  InstallFileThumbnailSource(&source);
  const char filter[] = "TIFF\0*.tif\0";
  char path[MAX_PATH] = "";
  uint16_t offset = 0;
  // Stays negative if the measurement never runs, which ends in the skip below.
  long previewing = -1;
  DialogRobot robot("Name der Bilddatei:", [&](HWND dialog) {
    HWND list = DialogRobot::FindDescendantOfClass(dialog, WC_LISTVIEWA);
    HWND hook = GetParent(DialogRobot::FindDescendant(dialog, kPreviewButton));
    HWND size = GetDlgItem(hook, kFileSizeText);
    HWND preview = GetDlgItem(hook, kPreviewButton);
    // The measured actions end in the state they began with, the file selected and its preview
    // painted, so a handle still held afterwards counts as kept.
    previewing = GdiHandlesKeptBy([&] {
      SelectFirstFile(list, false);
      // Emptied so that the wait below cannot be satisfied by the "59K" of the previous selection.
      SetWindowTextA(size, "");
      SelectFirstFile(list, true);
      EXPECT_TRUE(DialogRobot::WaitForText(size, "59K", 3000));
      PaintNow(preview);
    });
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  // The first robot has done its work once this returns, so the robots below, which look for the
  // same caption, do not compete with it.
  EXPECT_FALSE(AskOpenImageFile(nullptr, "Name der Bilddatei:", filter, folder.c_str(), path, sizeof path, &offset));
  const long opening = GdiHandlesKeptBy([&] {
    // Each run needs a robot of its own, as one robot serves a single dialog; its destructor joins
    // the thread at the end of the run.
    DialogRobot closer("Name der Bilddatei:", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(AskOpenImageFile(nullptr, "Name der Bilddatei:", filter, folder.c_str(), path, sizeof path, &offset));
  }, 2);
  InstallFileThumbnailSource(nullptr);
  DeleteFileA(image.c_str());
  // Comes after the cleanup because GTEST_SKIP leaves the test at once.
  if (previewing < 0 || opening < 0) GTEST_SKIP() << "GDI handles do not run out here";
  EXPECT_EQ(previewing, 0) << "selections previewed and painted";
  EXPECT_EQ(opening, 0) << "dialogs opened and closed";
}

// The file gets a subfolder of its own, so it is the first entry of the list that SelectFirstFile
// picks.
TEST(OpenImageDialog, AFileThatIsNoImageLeavesThePreviewEmpty) {
  std::string folder = TempFolder() + "\\kaputt";
  CreateDirectoryA(folder.c_str(), nullptr);
  std::string broken = folder + "\\kaputt.tif";
  HANDLE file = CreateFileA(broken.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  // Nine characters without the terminator; 9 bytes round to "0K", the text awaited below.
  WriteFile(file, "kein Bild", 9, &written, nullptr);
  CloseHandle(file);
  TiffThumbnailSource source;
  InstallFileThumbnailSource(&source);
  COLORREF centre = CLR_INVALID;
  std::string sizeShown;
  DialogRobot robot("Name der Bilddatei:", [&](HWND dialog) {
    HWND list = DialogRobot::FindDescendantOfClass(dialog, WC_LISTVIEWA);
    SelectFirstFile(list, true);
    // 1089 is also an item of the system's dialog: take the one of our template.
    HWND hook = GetParent(DialogRobot::FindDescendant(dialog, kPreviewButton));
    HWND size = GetDlgItem(hook, kFileSizeText);
    // The size is shown even for a file that cannot be read as an image, so it serves here too as
    // the sign that the selection was handled.
    DialogRobot::WaitForText(size, "0K", 3000);
    sizeShown = DialogRobot::TextOf(size);
    HWND preview = GetDlgItem(hook, kPreviewButton);
    PaintNow(preview);
    RECT box;
    GetClientRect(preview, &box);
    HDC dc = GetDC(preview);
    centre = GetPixel(dc, box.right / 2, box.bottom / 2);
    ReleaseDC(preview, dc);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  char path[MAX_PATH] = "";
  uint16_t offset = 0;
  EXPECT_FALSE(AskOpenImageFile(nullptr, "Name der Bilddatei:", "TIFF\0*.tif\0", folder.c_str(), path, sizeof path,
                                &offset));
  InstallFileThumbnailSource(nullptr);
  EXPECT_EQ(sizeShown, "0K");
  // The middle of the box, where an image would be drawn, still has the menu colour.
  EXPECT_EQ(centre, GetSysColor(COLOR_MENU));
  EXPECT_EQ(source.opened, source.closed);
  DeleteFileA(broken.c_str());
  // RemoveDirectoryA takes only an empty folder, so the file goes first. A subfolder left behind
  // would show up in the list of the tests that open the parent folder.
  RemoveDirectoryA(folder.c_str());
}

TEST(FolderChooser, ShowsTheCaptionAndGermanButtonsAndStartsAtTheFolder) {
  std::string folder = TempFolder();
  std::string okText, cancelText;
  DialogRobot robot("Verzeichnis w\xE4hlen", [&](HWND dialog) {
    okText = DialogRobot::TextOf(GetDlgItem(dialog, IDOK));
    cancelText = DialogRobot::TextOf(GetDlgItem(dialog, IDCANCEL));
    // The chooser selects its start folder after it appears, slowly on a busy
    // machine (it walks the drives first); confirm only then.
    HWND tree = DialogRobot::FindDescendantOfClass(dialog, WC_TREEVIEWA);
    // If the wait runs out, OK is clicked all the same and the comparison of the paths shows the
    // failure.
    WaitUntil([&] { return SelectedTreeText(tree) == "zir_dialogs_test"; }, 180000);
    DialogRobot::Click(dialog, IDOK);
  });
  char start[MAX_PATH];
  // The backslash is added on purpose: ChooseFolder removes it in the caller's buffer, so start
  // has to be a writable array.
  std::snprintf(start, sizeof start, "%s\\", folder.c_str());
  char path[MAX_PATH] = "";
  EXPECT_TRUE(ChooseFolder(nullptr, "Verzeichnis w\xE4hlen", start, path, sizeof path));
  EXPECT_EQ(okText, "OK");
  EXPECT_EQ(cancelText, "Abbruch");
  EXPECT_EQ(std::string(start), folder) << "the trailing backslash is removed";
  // Compared without regard to case, since the chooser may spell the path differently from
  // GetTempPathA.
  EXPECT_EQ(lstrcmpiA(path, folder.c_str()), 0) << path;
}

int gJpegOptionsRuns = 0;
// Takes the place of the JPEG options dialog: it opens nothing and only counts its calls.
int RunJpegOptionsForTest(WindowHandle) { return ++gJpegOptionsRuns; }

TEST(SaveImageDialog, TheBatchCounterIsCorrectedTwoSecondsAfterTyping) {
  ScopedScriptedSystem system;  // records the beep
  BatchCounterSettings batch;
  // The dialog works on this object through the pointer in output and writes its results back to
  // it, so it has to outlive the dialog.
  batch.batchScan = true;
  batch.startCounter = 41;
  SaveAsOutputServices output;
  output.batch = &batch;
  output.runJpegOptions = RunJpegOptionsForTest;
  InstallSaveAsOutputServices(output);
  gJpegOptionsRuns = 0;

  std::string shownAtStart, shownSoonAfter, fileName;
  // Each flag starts as the opposite of what is expected, so an action that never ran fails its
  // check.
  bool corrected = false, optionsEnabled = false, editEnabledAfterReset = true, correctionSelected = false;
  DWORD correctedAfter = 0;
  std::string shownAfterReset, fileNameAfterTypeChange;
  bool optionsEnabledForTiff = true;
  // The empty caption matches any visible dialog of this process, so no other may be open at this
  // time.
  DialogRobot robot("", [&](HWND dialog) {
    HWND counter = DialogRobot::FindDescendant(dialog, kSaveAsCounterEdit);
    HWND hook = GetParent(counter);
    shownAtStart = DialogRobot::TextOf(counter);
    // The file name sits in a combo box or in a plain edit, depending on the dialog; whichever
    // exists is used.
    HWND nameBox = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
    fileName = DialogRobot::TextOf(nameBox);
    optionsEnabled = IsWindowEnabled(GetDlgItem(hook, kSaveAsOptionsButton)) != FALSE;
    DialogRobot::Click(hook, kSaveAsOptionsButton);
    // Taken before the text changes, so the measured delay cannot come out shorter than the real
    // one.
    DWORD typed = GetTickCount();
    // Setting the text of a single-line edit notifies its parent as typing does, which is what
    // starts the correction.
    SetWindowTextA(counter, "12000");
    shownSoonAfter = DialogRobot::TextOf(counter);
    // Polled: the time of the first change shows when the correction came.
    corrected = DialogRobot::WaitForText(counter, "9999", 4000);
    correctedAfter = GetTickCount() - typed;
    // The corrected number stands selected in the focused field, to be typed over.
    correctionSelected = WaitUntil([&] {
      // The range 0 to 4 covers all four characters of "9999".
      DWORD from = 0, to = 0;
      SendMessageA(counter, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
      return DialogRobot::FocusedControl(hook) == GetDlgCtrlID(counter) && from == 0 && to == 4;
    }, 2000);
    HWND reset = GetDlgItem(hook, kSaveAsResetCheck);
    SendMessageA(reset, BM_CLICK, 0, 0);
    DialogRobot::WaitForText(counter, "1", 3000);
    shownAfterReset = DialogRobot::TextOf(counter);
    editEnabledAfterReset = IsWindowEnabled(counter) != FALSE;
    HWND types = GetDlgItem(dialog, cmb1);
    // CB_SETCURSEL does not notify the parent, so the command that a user's choice would cause is
    // sent by hand next. Index 0 is TIFF.
    SendMessageA(types, CB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    DialogRobot::WaitForText(nameBox, "scan.tif", 3000);
    fileNameAfterTypeChange = DialogRobot::TextOf(nameBox);
    optionsEnabledForTiff = IsWindowEnabled(GetDlgItem(hook, kSaveAsOptionsButton)) != FALSE;
    HoldForALook();
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  char path[MAX_PATH] = "scan.tif";
  uint16_t offset = 0;
  // Counts from 1, so 2 is JPEG; that is why the proposed "scan.tif" appears as "scan.jpg".
  int filterIndex = 2;
  EXPECT_FALSE(SaveImageAs(nullptr, "TIFF\0*.tif\0JPEG\0*.jpg\0", &filterIndex, TempFolder().c_str(), path,
                           sizeof path, &offset));
  // Replaces the services with empty ones, since the installed ones point to the local batch.
  InstallSaveAsOutputServices(SaveAsOutputServices());

  EXPECT_EQ(shownAtStart, "42");
  EXPECT_EQ(fileName, "scan.jpg") << "the chosen type's extension";
  EXPECT_TRUE(optionsEnabled) << "JPEG has options";
  EXPECT_EQ(gJpegOptionsRuns, 1);
  EXPECT_EQ(shownSoonAfter, "12000") << "the correction waits for two seconds";
  EXPECT_TRUE(corrected);
  // Slightly below 2000 because GetTickCount advances in steps of several milliseconds.
  EXPECT_GE(correctedAfter, 1900u);
  EXPECT_TRUE(correctionSelected) << "the corrected counter is not selected in the focused field";
  // Asserted, not just expected, because the next line reads the first element.
  ASSERT_FALSE(system->beeps.empty());
  EXPECT_EQ(system->beeps[0], static_cast<uint32_t>(MB_ICONEXCLAMATION));
  EXPECT_EQ(shownAfterReset, "1");
  EXPECT_FALSE(editEnabledAfterReset);
  EXPECT_EQ(fileNameAfterTypeChange, "scan.tif");
  EXPECT_FALSE(optionsEnabledForTiff) << "TIFF has no options";
  // The settings are stored although the dialog was cancelled. The counter shown was 1, and the
  // stored value is one below it.
  EXPECT_TRUE(batch.resetBeforeEachBatch);
  EXPECT_EQ(batch.startCounter, 0) << "the working counter is stored at closing";
}

TEST(MessageBoxes, AnAlertShowsARealBoxUnlessSuppressed) {
  std::string text;
  DialogRobot robot("Warnung", [&](HWND box) {
    text = DialogRobot::TextOf(DialogRobot::FindDescendant(box, 0xFFFF));
    // The answer is posted as the command of the No button, which closes the box.
    PostMessageA(box, WM_COMMAND, IDNO, 0);
  });
  EXPECT_EQ(ShowMessageBox(nullptr, "Warnung", "Ersetzen ?", kBoxYesNo | kBoxIconStop), kAnswerNo);
  EXPECT_EQ(text, "Ersetzen ?");
  SuppressAlerts(true);
  // No robot is waiting here, so a box that did appear would block the test. Suppression holds for
  // later alerts too, so it is switched off again.
  EXPECT_EQ(ShowAlertText(nullptr, 0, "nicht gezeigt"), 0);
  SuppressAlerts(false);
}

}  // namespace
