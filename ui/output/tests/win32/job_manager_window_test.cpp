// The job manager's window for real under Wine: its menu, list and icon
// buttons driven by the messages a user's clicks produce, pumped through the
// dialog loop as the host's event loop does, and its prompts answered.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/window_bitmap.h"
#include "foundation/dialogs/tests/dialog_robot_win32.h"
#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "frames/frame_record_init.h"
#include "output/copy_scan_parameters.h"
#include "output/job_cache.h"
#include "output/job_hooks.h"
#include "output/job_manager.h"
#include "output/job_thumbnails.h"
#include "output/output_names.h"
#include "ui/main/tests/bitmap_pixels.h"
#include "ui/output/tests/win32/overview_robot_win32.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/device_table.h"
#include "session/overview_cells.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "ui/output/job_entry_dialogs_win32.h"
#include "ui/output/job_entry_edit_win32.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/output/overview_window_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

// The real system, with the module's folder in a scratch folder of the test
// so that the jobs folder starts empty.
class ScratchModule : public PlatformServicesForwarder {
 public:
  std::string path;
  std::set<int> keys;  // the modifier keys the test holds down
  bool ModuleFileName(ModuleHandle, char* out, int size) override {
    if (static_cast<int>(path.size()) >= size) return false;
    std::strcpy(out, path.c_str());
    return true;
  }
  bool AsyncKeyDown(int key) override { return keys.count(key) != 0; }
};

std::string MenuText(HMENU menu, int position) {
  char text[256] = "";
  GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

std::vector<std::string> MenuTexts(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) texts.push_back(MenuText(menu, i));
  return texts;
}

UINT MenuState(HMENU menu, int position) { return GetMenuState(menu, position, MF_BYPOSITION); }

class JobManagerWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    scratch_ = std::string(temp) + "zir_job_manager_" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "\\";
    CreateFolder(scratch_.c_str());
    system_.path = scratch_ + "QB ZIR.ds";
    InstallSystemServices(&system_);
    gResModule = GetModuleHandleA(nullptr);
    gAppStore = OpenOrCreateFile("store.prf", scratch_.c_str());
    RegisterDialogClasses();
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    gMainDialog = owner_;
    gNextJobNumber = 1;
    gOutputFormat = 0;
    frame_.hasName = 1;
    std::strcpy(frame_.name, "Rahmen");
    gCurrentFrame = &frame_;
  }
  void TearDown() override {
    ShutdownJobManager();
    gCurrentFrame = nullptr;
    gMainDialog = nullptr;
    DestroyWindow(owner_);
    CloseFile(gAppStore);
    gAppStore = nullptr;
    InstallSystemServices(nullptr);
  }

  HWND Window() const { return static_cast<HWND>(gJobManagerWindow); }
  HWND List() const { return GetDlgItem(Window(), 1250); }
  HMENU JobMenu() const { return GetSubMenu(GetMenu(Window()), 0); }
  HMENU OpenMenu() const { return GetSubMenu(JobMenu(), 1); }
  HMENU DeleteMenu() const { return GetSubMenu(JobMenu(), 7); }
  std::string Text(int item) const {
    char text[256] = "";
    GetDlgItemTextA(Window(), item, text, sizeof text);
    return text;
  }
  int Rows() const { return static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0)); }
  // The row's pixels as the list window shows them now.
  std::vector<COLORREF> ShownRow(int row) const {
    RECT r;
    SendMessageA(List(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    HDC dc = GetDC(List());
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, r.right - r.left, r.bottom - r.top);
    HGDIOBJ old = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, r.right - r.left, r.bottom - r.top, dc, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    std::vector<COLORREF> pixels = BitmapPixels(copy);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(List(), dc);
    return pixels;
  }
  // Every row painted now, so that nothing is left for a later paint.
  void RepaintList() { RedrawWindow(List(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

  // The host's event loop: each message offered to the dialog first.
  void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      if (!Window() || !IsDialogMessageA(Window(), &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
  }
  void Command(int id, int code = 0) {
    SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, code), 0);
    Pump();
  }
  // A left click on an icon button, as the mouse delivers it.
  void Click(int button) {
    HWND control = GetDlgItem(Window(), button);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    Pump();
  }
  // A right click on the row, with the pointer over it as the menu expects.
  void RightClick(int row) {
    RECT rect;
    SendMessageA(List(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    POINT at = {rect.left + 10, rect.top + 10};
    POINT screen = at;
    ClientToScreen(List(), &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(List(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
  }
  void Tick() { SendMessageA(Window(), WM_TIMER, 5011, 0); }
  void Select(std::vector<int> rows) {
    SendMessageA(List(), LB_SETSEL, FALSE, -1);
    for (int row : rows) SendMessageA(List(), LB_SETSEL, TRUE, row);
  }
  // The menu id of the job name in the submenu.
  int IdOf(HMENU menu, const std::string& name) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
      if (MenuText(menu, i) == name) return static_cast<int>(GetMenuItemID(menu, i));
    return 0;
  }
  void SaveAs(const char* name) {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, name);
    Command(40024);
  }
  // Multi Job on the first listed job, with 1468 as given, then the dialog left.
  void RunMultiJobOnFirstJob(bool ticked) {
    DialogRobot robot("Multi Job", [ticked](HWND dialog) {
      if (!ticked) SendMessageA(GetDlgItem(dialog, 1468), BM_CLICK, 0, 0);
      HWND list = GetDlgItem(dialog, 1466);
      SendMessageA(list, LB_SETSEL, TRUE, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1466, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      SendMessageA(GetDlgItem(dialog, 1467), BM_CLICK, 0, 0);
      DialogRobot::Click(dialog, IDCANCEL);
    });
    Command(40025);
  }
  std::string JobsFolder() {
    char path[MAX_PATH];
    JobsFolderPath(path);
    return path;
  }

  ScratchModule system_;
  std::string scratch_;
  HWND owner_ = nullptr;
  FrameRecord frame_ = {};
};

TEST_F(JobManagerWindowTest, OpensOverTheMainWindowWithANewJobItsMenuAndFormats) {
  OpenJobManager();
  ASSERT_TRUE(IsJobManagerOpen());
  char text[64] = "";
  GetWindowTextA(Window(), text, sizeof text);
  EXPECT_STREQ(text, "Job-Manager");
  GetClassNameA(Window(), text, sizeof text);
  EXPECT_STREQ(text, "QBFloatingDialog");
  EXPECT_EQ(GetWindow(Window(), GW_OWNER), owner_);
  EXPECT_EQ(Text(1009), "Unbenannt-1");
  EXPECT_EQ(SendMessageA(List(), LB_GETITEMHEIGHT, 0, 0), 62);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), 1010)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 1011)));

  EXPECT_EQ(MenuText(GetMenu(Window()), 0), "&Job");
  const struct {
    int position, id;
    const char* text;
  } items[] = {{0, 40022, "Neu\tStrg+N"},        {1, -1, "\xd6" "ffnen"},
               {3, 40010, "Schlie\xdf" "en"},     {4, 40023, "Speichern\tStrg+S"},
               {5, 40024, "Speichern als..."},   {7, -1, "L\xf6schen"},
               {9, 40025, "Multi Job..."}};
  for (const auto& item : items) {
    EXPECT_EQ(MenuText(JobMenu(), item.position), item.text);
    EXPECT_EQ(static_cast<int>(GetMenuItemID(JobMenu(), item.position)), item.id) << item.text;
  }
  for (int separator : {2, 6, 8}) EXPECT_TRUE(MenuState(JobMenu(), separator) & MF_SEPARATOR);
  // The jobs folder made now shows its own icon and tip in the shell.
  const std::string jobs = JobsFolder();
  EXPECT_TRUE(GetFileAttributesA(jobs.c_str()) & FILE_ATTRIBUTE_SYSTEM);
  const DWORD icon = GetFileAttributesA((jobs + "JobsFolder.ico").c_str());
  ASSERT_NE(icon, INVALID_FILE_ATTRIBUTES) << "no icon file in " << jobs;
  EXPECT_TRUE(icon & FILE_ATTRIBUTE_HIDDEN);
  HICON shown = static_cast<HICON>(
      LoadImageA(nullptr, (jobs + "JobsFolder.ico").c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
  EXPECT_NE(shown, nullptr) << "the icon file does not load as an icon";
  if (shown) DestroyIcon(shown);
  char value[128] = "";
  GetPrivateProfileStringA(".ShellClassInfo", "IconFile", "", value, sizeof value, (jobs + "desktop.ini").c_str());
  EXPECT_STREQ(value, "JobsFolder.ico");
  GetPrivateProfileStringA(".ShellClassInfo", "InfoTip", "", value, sizeof value, (jobs + "desktop.ini").c_str());
  EXPECT_STREQ(value, "Quillbrook Jobs");
  // A jobs folder made now holds no jobs.
  for (auto [menu, id] : {std::pair<HMENU, int>{OpenMenu(), 10000}, {DeleteMenu(), 11000}}) {
    EXPECT_EQ(MenuTexts(menu), std::vector<std::string>{"Kein Job"});
    EXPECT_EQ(static_cast<int>(GetMenuItemID(menu, 0)), id);
    EXPECT_TRUE(MenuState(menu, 0) & MF_GRAYED);
  }

  HWND formats = GetDlgItem(Window(), 1583);
  std::vector<std::string> rows;
  for (int i = 0; i < SendMessageA(formats, CB_GETCOUNT, 0, 0); ++i) {
    SendMessageA(formats, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    rows.push_back(text);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"TIFF", "DCS", "EPSF", "JPEG", "", "DCS-Optionen...", "JPEG-Optionen..."}));
  EXPECT_EQ(SendMessageA(formats, CB_GETITEMDATA, 4, 0), 0x90000);
  EXPECT_EQ(SendMessageA(formats, CB_GETCURSEL, 0, 0), 0);

  Command(40022);
  EXPECT_EQ(Text(1009), "Unbenannt-2");
  OpenJobManager();  // already open: nothing new
  EXPECT_EQ(Text(1009), "Unbenannt-2");
}

// The window opens again where the user left it (its own position slot, 17).
TEST_F(JobManagerWindowTest, AMovedWindowReopensWhereItWasLeft) {
  EXPECT_TRUE(ReopensWhereMoved(
      [&](const auto& steps) {
        OpenJobManager();
        ASSERT_TRUE(IsJobManagerOpen());
        steps(Window());
        CloseJobManager();
      },
      {137, 91}));
}

// Multi Job opens again where the user left it (its position slot, 29).
TEST_F(JobManagerWindowTest, AMovedMultiJobDialogReopensWhereItWasLeft) {
  OpenJobManager();
  EXPECT_TRUE(ReopensWhereMoved(
      [&](const auto& steps) {
        DialogRobot robot("Multi Job", [&](HWND dialog) {
          steps(dialog);
          DialogRobot::Click(dialog, IDCANCEL);
        });
        Command(40025);
      },
      {149, 97}));
}

TEST_F(JobManagerWindowTest, StoredJobsAreListedSortedAndTheCurrentOneCheckedInOeffnenOnly) {
  OpenJobManager();
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "beta");
    Command(40023);  // never stored: asks for a name
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).text, "Job speichern unter:");
  }
  for (const char* name : {"Alpha", "gamma"}) {
    Command(40022);
    SaveAs(name);
  }
  EXPECT_TRUE(FileExists((JobsFolder() + "gamma\\gamma.qbj").c_str()));
  EXPECT_EQ(MenuTexts(OpenMenu()), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(MenuTexts(DeleteMenu()), (std::vector<std::string>{"Alle Jobs", "Alpha", "beta", "gamma"}));
  EXPECT_EQ(GetMenuItemID(DeleteMenu(), 0), 11000u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ((MenuState(OpenMenu(), i) & MF_CHECKED) != 0, i == 2) << i;
    EXPECT_FALSE(MenuState(DeleteMenu(), i + 1) & MF_CHECKED);
  }

  const int beta = IdOf(OpenMenu(), "beta");
  EXPECT_GT(beta, 10000);
  Command(beta);
  EXPECT_EQ(Text(1009), "beta");
  EXPECT_TRUE(MenuState(OpenMenu(), 1) & MF_CHECKED);

  // Storing under an existing job's name asks first; Abbrechen keeps that job.
  Command(40022);
  Command(1007);
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Alpha").Reply(kAnswerCancel);
    Command(40024);
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked(1).textId, 1619u);
    EXPECT_EQ(prompts.Asked(1).owner, Window());
  }
  gJobList->MarkStored();  // leave without the save prompt
}

TEST_F(JobManagerWindowTest, AModifiedJobShowsAStarAndIsOfferedForSavingBeforeItIsReplaced) {
  OpenJobManager();
  Click(1007);
  ASSERT_EQ(Rows(), 1);
  Tick();
  EXPECT_EQ(Text(1009), "Unbenannt-1 *");
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerCancel);
    Command(40022);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).title, "Job-Manager");
    EXPECT_EQ(prompts.Asked(0).text,
              "Unbenannt-1\nwurde ge\xe4ndert.\n\nM\xf6" "chten Sie die \xc4nderungen speichern ?");
    EXPECT_EQ(prompts.Asked(0).style, static_cast<uint32_t>(kBoxYesNoCancel | kBoxIconExclamation));
  }
  EXPECT_EQ(Rows(), 1);
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes).Accept(PromptKind::kName, "Erster");
    EXPECT_TRUE(OfferJobSave());
  }
  EXPECT_FALSE(gJobList->IsModified());
  Click(1007);
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerNo);
    Command(40022);
  }
  EXPECT_EQ(Text(1009), "Unbenannt-2");
  EXPECT_EQ(Rows(), 0);
}

TEST_F(JobManagerWindowTest, IconClicksActOnlyWhenTheButtonIsAvailable) {
  OpenJobManager();
  for (int i = 0; i < 3; ++i) Click(1007);
  ASSERT_EQ(Rows(), 3);
  Click(1008);  // nothing selected
  Click(1281);  // only while editing
  EXPECT_EQ(Rows(), 3);
  Select({1});
  Command(1250, LBN_SELCHANGE);
  Click(1008);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(gJobList->Count(), 2);
  gJobRunActive = 1;
  Click(1007);
  EXPECT_EQ(Rows(), 2);
  Command(IDCANCEL);  // the close box is refused during a run
  EXPECT_TRUE(IsJobManagerOpen());
  gJobRunActive = 0;
  Command(IDCANCEL);
  EXPECT_FALSE(IsJobManagerOpen());
  EXPECT_EQ(gJobManagerWindow, nullptr);
  ASSERT_NE(gJobList, nullptr);  // the job stays for the next opening
  OpenJobManager();
  EXPECT_EQ(Rows(), 2);
  gJobList->MarkStored();
}

TEST_F(JobManagerWindowTest, FormatRowsSetTheFormatOrRunTheOptionDialogsAndKeepIt) {
  OpenJobManager();
  HWND formats = GetDlgItem(Window(), 1583);
  const auto choose = [&](int row) {
    SendMessageA(formats, CB_SETCURSEL, row, 0);
    Command(1583, CBN_SELCHANGE);
  };
  choose(3);
  EXPECT_EQ(gJobList->OutputFormat(), 3);
  choose(4);
  EXPECT_EQ(gJobList->OutputFormat(), 3);
  EXPECT_EQ(SendMessageA(formats, CB_GETCURSEL, 0, 0), 3);
  for (auto [row, caption] : {std::pair<int, const char*>{5, "DCS-Optionen"}, {6, "JPEG-Optionen"}}) {
    std::string seen;
    {
      DialogRobot robot(caption, [&](HWND dialog) {
        seen = DialogRobot::TextOf(dialog);
        DialogRobot::Click(dialog, IDCANCEL);
      });
      choose(row);
    }
    EXPECT_EQ(seen, caption);
    EXPECT_EQ(gJobList->OutputFormat(), 3);
    EXPECT_EQ(SendMessageA(formats, CB_GETCURSEL, 0, 0), 3);
  }
  choose(1);
  EXPECT_EQ(gJobList->OutputFormat(), 1);
  gJobList->MarkStored();
}

TEST_F(JobManagerWindowTest, TheChosenOutputFolderIsStoredInLowerCase) {
  OpenJobManager();
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kFolder, "C:\\Ausgabe\\Bilder");
    Command(1259);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).title, "Verzeichnis w\xe4hlen");
  }
  char folder[300] = "";
  gJobList->GetOutputFolder(folder);
  EXPECT_STREQ(folder, "c:\\ausgabe\\bilder");
  char stored[300] = "";
  ASSERT_TRUE(RecordStoreRead(gAppStore, kJobFolderRecordType, kJobFolderRecordId, stored, sizeof stored));
  EXPECT_STREQ(stored, "c:\\ausgabe\\bilder");
  EXPECT_FALSE(Text(1260).empty());
  gJobList->MarkStored();
}

TEST_F(JobManagerWindowTest, DeletingJobFilesAsksAndClosesTheCurrentJobWithoutTheSavePrompt) {
  OpenJobManager();
  SaveAs("eins");
  Command(40022);
  SaveAs("zwei");
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes);
    Command(IdOf(DeleteMenu(), "eins"));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).title, "Warnung");
    EXPECT_EQ(prompts.Asked(0).text, "Sind Sie sicher, da\xdf Sie den Job \"eins\" l\xf6schen m\xf6" "chten ?");
  }
  EXPECT_FALSE(FolderExists((JobsFolder() + "eins\\").c_str()));
  EXPECT_EQ(Text(1009), "zwei");
  EXPECT_EQ(MenuTexts(OpenMenu()), std::vector<std::string>{"zwei"});

  Click(1007);  // modified: still no save prompt when its files go
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerNo);
    Command(IdOf(DeleteMenu(), "zwei"));
    EXPECT_EQ(prompts.Asked(0).text, "Sind Sie sicher, da\xdf Sie den aktuellen Job l\xf6schen m\xf6" "chten ?");
  }
  EXPECT_NE(gJobList, nullptr);
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes);
    Command(IdOf(DeleteMenu(), "zwei"));
  }
  EXPECT_EQ(gJobList, nullptr);
  EXPECT_FALSE(FolderExists((JobsFolder() + "zwei\\").c_str()));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 1010)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 1259)));
  Tick();
  for (int position : {3, 4, 5}) EXPECT_TRUE(MenuState(JobMenu(), position) & MF_GRAYED) << position;
  for (int position : {0, 1, 7, 9}) EXPECT_FALSE(MenuState(JobMenu(), position) & MF_GRAYED) << position;
  Click(1007);  // no job: nothing is added
  EXPECT_EQ(Rows(), 0);

  Command(40022);
  SaveAs("drei");
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes);
    Command(11000);
    EXPECT_EQ(prompts.Asked(0).text, "Sind Sie sicher, da\xdf Sie ALLE Jobs l\xf6schen m\xf6" "chten ?");
  }
  EXPECT_EQ(gJobList, nullptr);
  EXPECT_EQ(MenuTexts(DeleteMenu()), std::vector<std::string>{"Kein Job"});
}

TEST_F(JobManagerWindowTest, DeletingTheLastRowsOfAScrolledListScrollsUp) {
  OpenJobManager();
  for (int i = 0; i < 8; ++i) Click(1007);
  ASSERT_EQ(Rows(), 8);
  RECT client;
  GetClientRect(List(), &client);
  const int visible = client.bottom / 62;
  ASSERT_GT(visible, 0);
  ASSERT_LT(visible, 6);
  SendMessageA(List(), LB_SETTOPINDEX, 8 - visible, 0);
  Select({6, 7});
  Click(1008);
  EXPECT_EQ(Rows(), 6);
  const int top = static_cast<int>(SendMessageA(List(), LB_GETTOPINDEX, 0, 0));
  EXPECT_EQ(top, 6 - visible);
  gJobList->MarkStored();
}

// Each frame added with the icon button shows its row: the list scrolls as
// soon as the new last row lies below the visible ones.
TEST_F(JobManagerWindowTest, EachAddedRowIsScrolledIntoView) {
  OpenJobManager();
  RECT client;
  GetClientRect(List(), &client);
  const int visible = client.bottom / 62;
  ASSERT_GT(visible, 0);
  ASSERT_LT(visible, 6);
  for (int rows = 1; rows <= 8; ++rows) {
    Click(1007);
    ASSERT_EQ(Rows(), rows);
    const int top = static_cast<int>(SendMessageA(List(), LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, rows - 1) << rows << " rows";
    EXPECT_LT(rows - 1, top + visible) << rows << " rows: the last row lies below the visible ones";
  }
  gJobList->MarkStored();
}

// Cut, copy and paste move entries through the clipboard: a cut entry leaves
// the list and comes back after the selected row; a copy pasted with no row
// selected goes last, renamed so that no two entries share a name.
TEST_F(JobManagerWindowTest, CutCopyAndPasteMoveEntriesThroughTheClipboard) {
  OpenJobManager();
  for (const char* name : {"A", "B", "C"}) {
    std::strcpy(frame_.name, name);
    Click(1007);
  }
  const auto names = [] {
    std::vector<std::string> listed;
    for (JobNode* node = gJobList->Head(); node; node = node->next) listed.emplace_back(node->item->frame.name);
    return listed;
  };
  ASSERT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
  Select({0});
  Command(40020);
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(Rows(), 2);
  Select({1});
  Command(40021);
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A"}));
  Select({0});
  Command(40026);
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A"})) << "a copy leaves the list as it was";
  Select({});
  Command(40021);
  EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A", "Kopie von B"}));
  EXPECT_EQ(Rows(), 4);
  Command(40008);
  EXPECT_EQ(SendMessageA(List(), LB_GETSELCOUNT, 0, 0), 4) << "select all";
  gJobList->MarkStored();
}

TEST_F(JobManagerWindowTest, TheRightButtonSelectsARowAndItsMenuResetsTheStatus) {
  OpenJobManager();
  for (int i = 0; i < 2; ++i) Click(1007);
  NthJobNode(*gJobList, 1)->item->status = kJobWritten;
  NthJobNode(*gJobList, 2)->item->status = kJobWritten;
  Select({1});
  ScopedPrompts prompts;
  prompts.Choose(3);
  RightClick(0);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  const std::vector<PromptMenuItem>& menu = prompts.Asked(0).menu;
  ASSERT_EQ(menu.size(), 6u);
  const struct {
    const char* text;
    uint32_t command;
    bool grayed;
  } expected[] = {{"L\xf6schen", 1008, false},
                  {"", 0, false},
                  {"Bearbeiten", 1252, false},
                  {"Scanparameter kopieren...", 1281, true},
                  {"", 0, false},
                  {"Status zur\xfc" "cksetzen", 3, false}};
  for (size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].text, expected[i].text) << i;
    EXPECT_EQ(menu[i].command, expected[i].command) << i;
    EXPECT_EQ(menu[i].grayed, expected[i].grayed) << i;
    EXPECT_EQ(menu[i].separator, !*expected[i].text) << i;
  }
  EXPECT_EQ(SendMessageA(List(), LB_GETSELCOUNT, 0, 0), 1);
  EXPECT_GT(SendMessageA(List(), LB_GETSEL, 0, 0), 0) << "the row under the pointer alone is selected";
  EXPECT_EQ(NthJobNode(*gJobList, 1)->item->status, kJobToRun);
  EXPECT_EQ(NthJobNode(*gJobList, 2)->item->status, kJobWritten);

  // On a row already selected no selection change paints it: the reset must
  // show at once, the written mark gone.
  Select({1});
  RepaintList();
  const std::vector<COLORREF> written = ShownRow(1);
  prompts.Choose(3);
  RightClick(1);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(NthJobNode(*gJobList, 2)->item->status, kJobToRun);
  const std::vector<COLORREF> shown = ShownRow(1);
  RepaintList();
  EXPECT_TRUE(shown == ShownRow(1)) << "the reset row still shows its written mark";
  EXPECT_FALSE(shown == written) << "the row shown did not change";
  gJobList->MarkStored();
}

// Edit mode: the edited entry is the main window's frame, the window is
// locked, and the changes come back into the entry on request.
TEST_F(JobManagerWindowTest, TheEditButtonLoadsTheEntryLocksTheWindowAndTakesTheChangesBack) {
  OpenJobManager();
  for (int i = 0; i < 3; ++i) Click(1007);
  Select({1});
  Command(1250, LBN_SELCHANGE);
  // The main window's own frame, which comes back when the edit ends.
  ASSERT_NE(gCurrentFrame, nullptr);
  gCurrentFrame->outputResolution = 777;
  Click(1252);
  ASSERT_TRUE(IsEditingJobEntry());
  SaveWindowBitmap(Window(), "job_entry_edit.bmp");
  EXPECT_EQ(gEditedJobEntry, 2);
  EXPECT_EQ(IsDlgButtonChecked(Window(), 1252), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 1010)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Window(), 1259)));
  Tick();
  for (int position : {0, 1, 3, 4, 5, 7}) EXPECT_TRUE(MenuState(JobMenu(), position) & MF_GRAYED) << position;
  EXPECT_FALSE(MenuState(JobMenu(), 9) & MF_GRAYED);
  Click(1007);
  EXPECT_EQ(Rows(), 3) << "adding is locked while editing";
  Command(IDCANCEL);
  EXPECT_TRUE(IsJobManagerOpen()) << "the close box is refused while editing";
  ASSERT_NE(gCurrentFrame, nullptr);
  EXPECT_FALSE(IsEditedEntryChanged());

  gCurrentFrame->outputResolution = 123;
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes);
    Click(1252);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).title, "Job-Manager");
    EXPECT_EQ(prompts.Asked(0).text, "Sollen die \xc4nderungen gespeichert werden ?");
  }
  EXPECT_FALSE(IsEditingJobEntry());
  EXPECT_EQ(NthJobNode(*gJobList, 2)->item->frame.outputResolution, 123);
  ASSERT_NE(gCurrentFrame, nullptr);
  EXPECT_EQ(gCurrentFrame->outputResolution, 777) << "the main window's frame is back";
  EXPECT_EQ(IsDlgButtonChecked(Window(), 1252), BST_UNCHECKED);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Window(), 1010)));
  gJobList->MarkStored();
}

// A changed quality factor (the options dialog's Apply, which then checks the
// job against the device) reaches every entry's screen ruling, as the job
// run and the stored job take it.
TEST_F(JobManagerWindowTest, CheckingTheEntriesAgainstTheDeviceTakesItsQualityFactor) {
  OpenJobManager();
  frame_.colorMode = 2;
  frame_.bitsPerChannel = 8;
  frame_.outputResolution = 300;
  frame_.qualityFactor = 2.0;
  frame_.screenRuling = 150;
  for (int i = 0; i < 2; ++i) Click(1007);
  ASSERT_EQ(gJobList->Count(), 2);
  SetDefault(gDefaults, kDefaultQualityFactor, 1.5);
  RevalidateJobEntries();
  for (int16_t n = 1; n <= 2; ++n) {
    const FrameRecord& entry = NthJobNode(*gJobList, n)->item->frame;
    EXPECT_DOUBLE_EQ(entry.qualityFactor, 1.5) << n;
    EXPECT_EQ(entry.screenRuling, 200) << n;
  }
  gJobList->MarkStored();
}

// Clicks in the list while editing (entry 2 edited): Ctrl cannot deselect
// the edited row, Shift acts only from the edited row, and a plain click on
// another row makes that entry the edited one.
TEST_F(JobManagerWindowTest, ListClicksWhileEditingFollowTheirRules) {
  OpenJobManager();
  for (int i = 0; i < 3; ++i) Click(1007);
  Select({1});
  Click(1252);
  ASSERT_TRUE(IsEditingJobEntry());
  const auto click = [&](int row, WPARAM keys) {
    RECT r;
    SendMessageA(List(), LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM(r.left + 20, r.top + 20);
    POINT screen = {r.left + 20, r.top + 20};
    ClientToScreen(List(), &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    PostMessageA(List(), WM_LBUTTONUP, keys, at);
    Pump();
  };
  const auto selected = [&] {
    std::vector<int> rows;
    for (int row = 0; row < Rows(); ++row)
      if (SendMessageA(List(), LB_GETSEL, row, 0) > 0) rows.push_back(row);
    return rows;
  };
  const struct {
    const char* what;
    int row;
    WPARAM keys;
    std::vector<int> selection;
    int16_t edited;
  } cases[] = {
      {"Ctrl on the edited row is consumed", 1, MK_CONTROL, {1}, 2},
      {"Shift with the caret elsewhere is consumed", 2, MK_SHIFT, {1}, 2},
      {"a plain click switches the edited entry", 2, 0, {2}, 3},
      {"Ctrl on another row passes", 0, MK_CONTROL, {0, 2}, 3},
  };
  for (const auto& c : cases) {
    if (c.row == 2 && c.keys == MK_SHIFT) SendMessageA(List(), LB_SETCARETINDEX, 0, FALSE);
    click(c.row, c.keys);
    EXPECT_EQ(selected(), c.selection) << c.what;
    EXPECT_EQ(gEditedJobEntry, c.edited) << c.what;
  }
  Select({2});
  Click(1252);
  EXPECT_FALSE(IsEditingJobEntry());
  gJobList->MarkStored();
}

// What the person saw in dialog 356.
struct CopyDialogSeen {
  std::vector<int> checkedAfterClicks;
  bool iceShown = false;
  int okTop = 0, dialogHeight = 0, pitch = 0, groupHeight = 0;
  POINT margin = {};  // the client area right of and below the controls shown
};

// Clicks the boxes in order as a person would, notes the checked boxes and
// the layout, and ends the dialog with the button.
CopyDialogSeen PlayCopyDialog(HWND dialog, std::vector<int> clicks, int button) {
  CopyDialogSeen seen;
  for (int box : clicks) SendMessageA(GetDlgItem(dialog, box), BM_CLICK, 0, 0);
  for (int box : kCopyChoiceBoxes)
    if (IsDlgButtonChecked(dialog, box) == BST_CHECKED) seen.checkedAfterClicks.push_back(box);
  RECT ok, window, first, second, dialogClient;
  GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
  GetWindowRect(dialog, &window);
  GetWindowRect(GetDlgItem(dialog, 1284), &first);
  GetWindowRect(GetDlgItem(dialog, 1285), &second);
  GetClientRect(dialog, &dialogClient);
  RECT ice;
  GetWindowRect(GetDlgItem(dialog, 1299), &ice);
  seen.iceShown = ice.left < window.right && IsWindowVisible(GetDlgItem(dialog, 1299));
  seen.okTop = ok.top - window.top;
  seen.dialogHeight = dialogClient.bottom;
  seen.pitch = second.top - first.top;
  RECT group;
  GetWindowRect(GetDlgItem(dialog, 1042), &group);
  seen.groupHeight = group.bottom - group.top;
  POINT extent = {};
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    if (r.left >= dialogClient.right) continue;  // a hidden box, moved off to the right
    extent.x = std::max(extent.x, r.right);
    extent.y = std::max(extent.y, r.bottom);
  }
  seen.margin = POINT{dialogClient.right - extent.x, dialogClient.bottom - extent.y};
  SaveWindowBitmap(dialog, "copy_scan_parameters.bmp");
  DialogRobot::Click(dialog, button);
  return seen;
}

// The folder as a path static shows it: whole, or shortened with an ellipsis from its drive on.
bool ShownAsFolder(const std::string& shown, const std::string& folder) {
  return shown == folder || (shown.find("...") != std::string::npos && shown.compare(0, 3, folder, 0, 3) == 0 &&
                             shown.size() <= folder.size() + 3);
}

class JobEntryDialogsTest : public JobManagerWindowTest {
 protected:
  void SetUp() override {
    JobManagerWindowTest::SetUp();
    SetDeviceCapabilityDefaults(&gDeviceLayer.description);
    frame_.width = 100, frame_.height = 50;
    frame_.outputScaleX = frame_.outputScaleY = 1;
  }
  void TearDown() override {
    InstallJobWindowHooks(JobWindowHooks());
    SetDeviceCapabilityDefaults(&gDeviceLayer.description);
    JobManagerWindowTest::TearDown();
  }
  // Three entries, the first edited, all three selected.
  void EditFirstOfThree() {
    OpenJobManager();
    for (int i = 0; i < 3; ++i) Click(1007);
    Select({0});
    Command(1250, LBN_SELCHANGE);
    Click(1252);
    ASSERT_TRUE(IsEditingJobEntry());
    Select({0, 1, 2});
    Command(1250, LBN_SELCHANGE);
  }
  // An entry of an image file that exists, so that reading the job asks nothing.
  void AddImageEntry() {
    const std::string image = scratch_ + "bild.tif";
    CloseFile(CreateFileForWriting(image.c_str()));
    ASSERT_NE(gJobList->AddJobItem(&frame_, 0, kJobFile, image.c_str(), nullptr), nullptr);
  }
  float ScaleX(int16_t entry) { return NthJobNode(*gJobList, entry)->item->frame.outputScaleX; }
  float ScaleY(int16_t entry) { return NthJobNode(*gJobList, entry)->item->frame.outputScaleY; }
  void LeaveEdit() {
    ScopedPrompts prompts;
    if (IsEditedEntryChanged()) prompts.Reply(kAnswerNo);
    Select({0});
    Click(1252);
    gJobList->MarkStored();
  }
};

// The icon 1281 opens the dialog; the exclusive pairs act as the person
// clicks, and OK copies width and height into every other selected entry.
TEST_F(JobEntryDialogsTest, CopyScanParametersCopiesTheChosenGroupsIntoTheOtherSelectedEntriesOnly) {
  EditFirstOfThree();
  gCurrentFrame->outputScaleX = 2.5f;
  gCurrentFrame->outputScaleY = 1.5f;
  CopyDialogSeen seen;
  {
    DialogRobot robot("Scanparameter kopieren", [&](HWND dialog) {
      // Width after scaling clears it; curves after the automatic clears that.
      seen = PlayCopyDialog(dialog, {1286, 1287, 1288, 1291, 1293}, IDOK);
    });
    Click(1281);
  }
  EXPECT_EQ(seen.checkedAfterClicks, (std::vector<int>{1287, 1288, 1293}));
  EXPECT_FLOAT_EQ(ScaleX(2), 2.5f);
  EXPECT_FLOAT_EQ(ScaleY(2), 1.5f);
  EXPECT_FLOAT_EQ(ScaleX(3), 2.5f);
  EXPECT_FLOAT_EQ(ScaleY(3), 1.5f);
  EXPECT_FLOAT_EQ(ScaleX(1), 1.0f) << "the edited entry is never a target";
  uint8_t record[20] = {};
  ASSERT_TRUE(RecordStoreRead(gAppStore, kCopyChoicesRecordType, 128, record, sizeof record));
  const uint8_t expected[20] = {3, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(record, record + 20), std::vector<uint8_t>(expected, expected + 20));

  // Reopened, the stored choices show; "Abbruch" copies and stores nothing.
  gCurrentFrame->outputScaleX = 4.0f;
  {
    DialogRobot robot("Scanparameter kopieren", [&](HWND dialog) { seen = PlayCopyDialog(dialog, {1286}, IDCANCEL); });
    Click(1281);
  }
  EXPECT_EQ(seen.checkedAfterClicks, (std::vector<int>{1286, 1293}));
  EXPECT_FLOAT_EQ(ScaleX(2), 2.5f);
  ASSERT_TRUE(RecordStoreRead(gAppStore, kCopyChoicesRecordType, 128, record, sizeof record));
  EXPECT_EQ(record[5], 1) << "the width choice is still stored";
  LeaveEdit();
}

// Each feature the device lacks hides its box and shortens the dialog by one
// row; the dialog keeps a margin of 10 around what it shows.
TEST_F(JobEntryDialogsTest, CopyScanParametersHidesTheBoxesOfAbsentDeviceFeatures) {
  EditFirstOfThree();
  const auto open = [&] {
    CopyDialogSeen seen;
    DialogRobot robot("Scanparameter kopieren", [&](HWND dialog) { seen = PlayCopyDialog(dialog, {}, IDCANCEL); });
    Click(1281);
    return seen;
  };
  DeviceCapabilityRecord& device = gDeviceLayer.description;
  device.autoLampBrightness = device.digitalIce = device.multipleScanning = true;
  device.focusCapabilities[2] = true;
  const CopyDialogSeen all = open();
  device.digitalIce = false;
  const CopyDialogSeen noIce = open();
  SetDeviceCapabilityDefaults(&device);
  const CopyDialogSeen imageFile = open();
  ASSERT_GT(all.pitch, 0);
  EXPECT_TRUE(all.iceShown);
  EXPECT_FALSE(noIce.iceShown);
  EXPECT_EQ(all.okTop - noIce.okTop, all.pitch);
  EXPECT_EQ(all.dialogHeight - noIce.dialogHeight, all.pitch);
  EXPECT_EQ(all.okTop - imageFile.okTop, 4 * all.pitch) << "an image file has none of the four features";
  EXPECT_EQ(all.groupHeight - noIce.groupHeight, all.pitch) << "the group box ends below its last box";
  EXPECT_EQ(all.groupHeight - imageFile.groupHeight, 4 * all.pitch);
  for (const CopyDialogSeen& seen : {all, noIce, imageFile}) {
    EXPECT_EQ(seen.margin.x, 10);
    EXPECT_EQ(seen.margin.y, 10);
  }
  EXPECT_EQ(RecordStoreCount(gAppStore, kCopyChoicesRecordType), 0) << "Abbruch stores nothing";
  LeaveEdit();
}

// A stored job whose image file is gone: opening it from the menu asks with
// dialog 431; its change buttons wait for "Suchen...", and each answer acts.
TEST_F(JobEntryDialogsTest, AMissingImageFileIsAskedAboutWithItsFiveAnswers) {
  JobWindowHooks hooks;
  hooks.locateFile = RunLocateFileDialog;  // as the product installs it
  InstallJobWindowHooks(hooks);
  CreateFolder((scratch_ + "bilder\\").c_str());
  CreateFolder((scratch_ + "neu\\").c_str());
  const std::string gone = scratch_ + "bilder\\bild.tif", found = scratch_ + "neu\\bild.tif";
  for (const std::string& path : {gone, found}) CloseFile(CreateFileForWriting(path.c_str()));
  OpenJobManager();
  ASSERT_NE(gJobList->AddJobItem(&frame_, 0, kJobFile, gone.c_str(), nullptr), nullptr);
  SaveAs("Fehlt");
  Command(40010);
  DeleteFileA(gone.c_str());

  const struct {
    int button;
    bool search;
    int entries;  // -1: the read is cancelled
    std::string path;
  } cases[] = {
      {1009, true, 1, found}, {1443, true, 1, found}, {1450, false, 0, ""}, {1441, false, 0, ""}, {1018, false, -1, ""},
  };
  for (const auto& c : cases) {
    bool changeBefore = true, lineBefore = true, changeAfter = false, lineAfter = false;
    int focused = 0;
    std::string missingText, oldFolder, newFolder;
    {
      ScopedPrompts prompts;
      if (c.search) prompts.Accept(PromptKind::kOpenFile, found);
      DialogRobot robot("Fehler", [&](HWND dialog) {
        focused = DialogRobot::FocusedControl(dialog);
        missingText = DialogRobot::TextOf(GetDlgItem(dialog, 1448));
        oldFolder = DialogRobot::TextOf(GetDlgItem(dialog, 1449));
        changeBefore = IsWindowEnabled(GetDlgItem(dialog, 1009)) || IsWindowEnabled(GetDlgItem(dialog, 1443));
        lineBefore = IsWindowVisible(GetDlgItem(dialog, 1445)) || IsWindowVisible(GetDlgItem(dialog, 1446));
        if (c.search) {
          SendMessageA(GetDlgItem(dialog, 1444), BM_CLICK, 0, 0);
          changeAfter = IsWindowEnabled(GetDlgItem(dialog, 1009)) && IsWindowEnabled(GetDlgItem(dialog, 1443));
          lineAfter = IsWindowVisible(GetDlgItem(dialog, 1445)) && IsWindowVisible(GetDlgItem(dialog, 1446));
          newFolder = DialogRobot::TextOf(GetDlgItem(dialog, 1442));
          SaveWindowBitmap(dialog, "locate_file.bmp");
        }
        DialogRobot::Click(dialog, c.button);
      });
      Command(IdOf(OpenMenu(), "Fehlt"));
      if (c.search) {
        ASSERT_GE(prompts.Asked().size(), 1u);
        EXPECT_EQ(prompts.Asked(0).title, "Datei lokalisieren");
      }
    }
    EXPECT_EQ(missingText, "Konnte die Datei \"bild.tif\" nicht finden !") << c.button;
    EXPECT_EQ(focused, 1018) << "the dialog opens with Abbrechen focused";
    EXPECT_TRUE(ShownAsFolder(oldFolder, scratch_ + "bilder\\")) << oldFolder;
    EXPECT_FALSE(changeBefore) << c.button;
    EXPECT_FALSE(lineBefore) << c.button;
    if (c.search) {
      EXPECT_TRUE(changeAfter) << c.button;
      EXPECT_TRUE(lineAfter) << c.button;
      EXPECT_TRUE(ShownAsFolder(newFolder, scratch_ + "neu\\")) << newFolder;
    }
    if (c.entries < 0) {
      EXPECT_EQ(gJobList, nullptr) << "Abbrechen ends the read";
      continue;
    }
    ASSERT_NE(gJobList, nullptr) << c.button;
    EXPECT_EQ(gJobList->Count(), c.entries) << c.button;
    EXPECT_TRUE(gJobList->IsModified()) << c.button;
    if (c.entries == 1) {
      EXPECT_EQ(std::string(static_cast<FileJobItem*>(NthJobNode(*gJobList, 1)->item)->imagePath), c.path);
    }
    CloseJob(false);
  }
}

// Two stored jobs that would write the same file: the question before the
// run is asked once for the series, then 151 asks Yes or No before anything runs,
// and No runs nothing and reopens the job that was open.
TEST_F(JobEntryDialogsTest, MultiJobAsksOnceAndWarnsBeforeTwoJobsWriteOneFile) {
  OpenJobManager();
  AddImageEntry();
  SaveAs("Eins");
  Command(40022);
  AddImageEntry();
  SaveAs("Zwei");
  char folder[MAX_PATH] = "";
  gJobList->GetOutputFolder(folder);
  const std::string written = std::string(folder) + "\\Rahmen.tif";
  CloseFile(CreateFileForWriting(written.c_str()));

  std::vector<std::string> rows;
  bool startBefore = true, startAfterSelect = false, resetChecked = false, stopEnabled = true;
  int focused = 0;
  std::vector<PromptRequest> asked;
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes).Reply(kAnswerNo);
    DialogRobot robot("Multi Job", [&](HWND dialog) {
      HWND list = GetDlgItem(dialog, 1466);
      for (int row = 0; row < SendMessageA(list, LB_GETCOUNT, 0, 0); ++row) {
        char text[64] = "";
        SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
      }
      startBefore = IsWindowEnabled(GetDlgItem(dialog, 1467));
      focused = DialogRobot::FocusedControl(dialog);
      resetChecked = IsDlgButtonChecked(dialog, 1468) == BST_CHECKED;
      SendMessageA(dialog, WM_COMMAND, 40008, 0);  // Ctrl+A
      SaveWindowBitmap(dialog, "multi_job.bmp");
      startAfterSelect = IsWindowEnabled(GetDlgItem(dialog, 1467));
      stopEnabled = IsWindowEnabled(GetDlgItem(dialog, 1469));
      SendMessageA(GetDlgItem(dialog, 1467), BM_CLICK, 0, 0);
      DialogRobot::Click(dialog, IDCANCEL);
    });
    Command(40025);
    asked = prompts.Asked();
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Eins", "Zwei"}));
  EXPECT_FALSE(startBefore) << "Starten waits for a selection";
  EXPECT_EQ(focused, 1466) << "the list of jobs has the focus";
  EXPECT_TRUE(startAfterSelect);
  EXPECT_FALSE(stopEnabled);
  EXPECT_TRUE(resetChecked);
  ASSERT_EQ(asked.size(), 2u) << "the replace question once for both jobs, then the warning";
  EXPECT_EQ(asked[1].title, "Warnung");
  EXPECT_EQ(asked[1].style, static_cast<uint32_t>(kBoxYesNo | kBoxIconStop)) << "Yes would run the series anyway";
  EXPECT_EQ(asked[1].text,
            "Vorsicht, einige der ausgew\xe4hlten Jobs erzeugen die gleichen Dateien. Diese w\xfcrden \xfc"
            "berschrieben werden.\nM\xf6" "chten Sie die Jobverarbeitung dennoch starten?");
  EXPECT_EQ(gMultiJobRunning, 0);
  ASSERT_NE(gJobList, nullptr);
  char name[64] = "";
  gJobList->GetName(name);
  EXPECT_STREQ(name, "Zwei") << "the job open before is open again";
  EXPECT_EQ(NthJobNode(*gJobList, 1)->item->Status(), kJobToRun) << "nothing ran";
  EXPECT_FALSE(gJobList->IsModified());
}

// A job whose entry was written: with 1468 ticked its status is reset and
// the entry is checked again (its file exists, so the replace question
// comes, and No stops the series); unticked the written entry is skipped.
TEST_F(JobEntryDialogsTest, MultiJobResetsTheStatusOnlyWith1468Ticked) {
  OpenJobManager();
  AddImageEntry();
  NthJobNode(*gJobList, 1)->item->SetStatus(kJobWritten);
  SaveAs("Eins");
  char folder[MAX_PATH] = "";
  gJobList->GetOutputFolder(folder);
  CloseFile(CreateFileForWriting((std::string(folder) + "\\Rahmen.tif").c_str()));
  const struct {
    bool ticked;
    size_t questions;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    ScopedPrompts prompts;
    if (c.ticked) prompts.Reply(kAnswerNo);
    RunMultiJobOnFirstJob(c.ticked);
    EXPECT_EQ(prompts.Asked().size(), c.questions) << c.ticked;
    ASSERT_NE(gJobList, nullptr);
    EXPECT_EQ(NthJobNode(*gJobList, 1)->item->Status(), kJobWritten) << c.ticked;
  }
}

// The job manager's thumbnail thread for real, over the overview tests'
// generated pictures: the thread reads the image files, the window's thread
// takes each thumbnail in and renders the entry's corrections.
class JobThumbnailThreadTest : public JobManagerWindowTest {
 protected:
  void SetUp() override {
    JobManagerWindowTest::SetUp();
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
    InstallJobThumbnailHold();
    overviewWindow_ = gOverviewWindow;
    // Grey, 16 bits, inverted: a correction every thumbnail shows.
    frame_.colorMode = 0;
    frame_.bitsPerChannel = 16;
    frame_.invert = 1;
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    pictures_ = std::string(here) + "\\overview\\";
  }
  void TearDown() override {
    StopJobThumbnailThread();
    InstallJobWindowHooks(JobWindowHooks());
    InstallSessionUserInterfaceHooks(SessionUserInterfaceHooks());
    gOverviewWindow = overviewWindow_;
    gSession = nullptr;
    JobManagerWindowTest::TearDown();
    SetModuleInstance(module_);
  }
  std::string Picture(int n) const {
    char name[16];
    std::snprintf(name, sizeof name, "pic%02d.tif", n);
    return pictures_ + name;
  }
  // Entries of the pictures as the overview adds them, without a thumbnail
  // handed over: the thread starts for them.
  void AddPictures(std::vector<int> pictures) {
    for (int n : pictures) AddOverviewFileJob(&frame_, 0, Picture(n).c_str(), nullptr);
    EndOverviewJobAdds();
  }
  JobItem& Entry(int16_t n) { return *NthJobNode(*gJobList, n)->item; }
  bool IsPictureEntry(int16_t n) { return Entry(n).Kind() == kJobOverview; }
  // Pumps as the host does until every entry of a picture has its thumbnail.
  bool WaitForThumbnails(int milliseconds = 30000) {
    return WaitUntil([this] {
      Pump();
      bool all = true;
      for (int16_t n = 1; n <= gJobList->Count(); ++n) all = all && (!IsPictureEntry(n) || Entry(n).HasThumbnail());
      return all;
    }, milliseconds);
  }
  static std::vector<uint32_t> Pixels(const uint32_t* bits, const WinRect& r) {
    return bits ? std::vector<uint32_t>(bits, bits + size_t(r.right - r.left) * size_t(r.bottom - r.top))
                : std::vector<uint32_t>();
  }
  // The entry's thumbnail against the same entry rendered at once on this
  // thread: the same pixels, and not the raw ones (the correction shows).
  void ExpectCorrectedThumbnail(int16_t n) {
    JobItem& item = Entry(n);
    ASSERT_TRUE(item.HasThumbnail()) << n;
    const std::vector<uint32_t> shown = Pixels(item.thumbShownBits, item.thumbRect);
    const std::vector<uint32_t> raw = Pixels(item.thumbRawBits, item.thumbRect);
    ASSERT_TRUE(RefreshThumbnail(item, 1)) << n;
    EXPECT_EQ(shown, Pixels(item.thumbShownBits, item.thumbRect)) << "entry " << n;
    EXPECT_NE(shown, raw) << "entry " << n << " shows its correction";
  }
  std::string PathOf(int16_t n) { return static_cast<FileJobItem&>(Entry(n)).imagePath; }
  // A frame of the whole of picture 1 as the opened device gives it, named so
  // that the run writes name.tif into the job's output folder.
  FrameRecord PictureFrame(const char* name) {
    gSession = &session_;
    SetDefault(gDefaults, kDefaultThreeChannelOutput, uint8_t{1});
    EXPECT_TRUE(OpenImageDevice(Picture(1).c_str()));
    const ImageFileInfo info = gDeviceLayer.openedInfo;
    FrameRecord frame = {};
    FrameInitInputs inputs = {};
    inputs.defaults = &gDefaults;
    inputs.scanAreaWidth = info.width / 72.0;
    inputs.scanAreaHeight = info.height / 72.0;
    InitFrameRecordWith(&frame, true, inputs);
    frame.bitsPerChannel = 8;
    frame.colorMode = 2;
    frame.filterMode = 0;
    frame.bitDepthChoice = 0;
    frame.originX = frame.originY = 0;
    frame.outputResolution = 72;
    frame.width = info.width / 72.0;
    frame.height = info.height / 72.0;
    frame.scanPixelWidth = static_cast<uint16_t>(info.width);
    frame.scanPixelHeight = static_cast<uint16_t>(info.height);
    frame.hasName = 1;
    std::strcpy(frame.name, name);
    return frame;
  }

  std::string pictures_;
  SessionBlock session_ = {};
  ModuleHandle module_ = nullptr;
  OverviewWindowFunction overviewWindow_ = nullptr;
};

TEST_F(JobThumbnailThreadTest, ThumbnailsAppearWithTheirEntrysCorrection) {
  OpenJobManager();
  AddPictures({1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(WaitForThumbnails());
  ASSERT_EQ(gJobList->Count(), 6);
  EXPECT_EQ(Rows(), 6);
  for (int16_t n = 1; n <= 6; ++n) ExpectCorrectedThumbnail(n);
  EXPECT_EQ(Entry(1).thumbRect.right, 50) << "a landscape picture: 50 wide";
  EXPECT_EQ(Entry(2).thumbRect.bottom, 50) << "a portrait picture: 50 high";
}

// Entries deleted, a frame added and the entries checked against the device
// while the thread still has thumbnails to make: each change waits for the
// thread, and every remaining picture gets its own thumbnail.
TEST_F(JobThumbnailThreadTest, ChangesToTheEntriesWhileTheThreadRunsWaitForIt) {
  OpenJobManager();
  AddPictures({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  ASSERT_TRUE(gJobList->NeedsThumbnails()) << "the thread's work is not taken in yet";
  Select({0, 2});
  Command(1250, LBN_SELCHANGE);
  Click(1008);
  Click(1007);
  RevalidateJobEntries();
  AddPictures({13});
  ASSERT_TRUE(WaitForThumbnails());
  ASSERT_EQ(gJobList->Count(), 12);
  EXPECT_EQ(Rows(), 12);
  std::vector<std::string> paths;
  for (int16_t n = 1; n <= gJobList->Count(); ++n)
    if (IsPictureEntry(n)) paths.push_back(PathOf(n));
  std::vector<std::string> wanted;
  for (int n : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) wanted.push_back(Picture(n));
  EXPECT_EQ(paths, wanted);
  for (int16_t n = 1; n <= gJobList->Count(); ++n)
    if (IsPictureEntry(n)) ExpectCorrectedThumbnail(n);
}

// Editing an entry changes the entries under the thread: pictures the
// overview adds while an entry is edited get their thumbnails once the edit ends.
TEST_F(JobThumbnailThreadTest, ThumbnailsOfEntriesAddedWhileEditingWaitForTheEditToEnd) {
  OpenJobManager();
  AddPictures({1});
  ASSERT_TRUE(WaitForThumbnails());
  Select({0});
  Command(1250, LBN_SELCHANGE);
  Click(1252);
  ASSERT_TRUE(IsEditingJobEntry());
  AddPictures({2, 3, 4});
  EXPECT_FALSE(WaitForThumbnails(3000)) << "thumbnails were made while an entry was edited";
  Click(1252);
  ASSERT_FALSE(IsEditingJobEntry());
  ASSERT_TRUE(WaitForThumbnails());
  for (int16_t n = 1; n <= 4; ++n) ExpectCorrectedThumbnail(n);
}

// The threads that read the preview for a thumbnail.
std::mutex gPreviewReadersLock;
std::set<DWORD> gPreviewReaders;
bool gPreviewShown = false;

void NotePreviewReader() {
  std::lock_guard<std::mutex> hold(gPreviewReadersLock);
  gPreviewReaders.insert(GetCurrentThreadId());
}

// Entries of the current image take their thumbnail from the preview, which
// a prescan replaces on the window's thread: the thread leaves those to it.
TEST_F(JobThumbnailThreadTest, ThePreviewIsReadOnTheWindowsThreadOnly) {
  gPreviewReaders.clear();
  gPreviewShown = false;
  JobWindowHooks hooks = JobWindow();
  hooks.framePreviewRect = [](const FrameRecord&, WinRect* rect) {
    NotePreviewReader();
    *rect = WinRect{0, 0, 40, 20};
    return gPreviewShown;
  };
  hooks.renderFrameThumbnail = [](const FrameRecord&, uint8_t, uint8_t, uint8_t, void*, const WinRect&, WinRect*,
                                  WinRect*) {
    NotePreviewReader();
    return true;
  };
  InstallJobWindowHooks(hooks);
  OpenJobManager();
  // Added while no preview is shown: no thumbnail yet.
  Click(1007);
  Click(1007);
  ASSERT_EQ(gJobList->Count(), 2);
  ASSERT_FALSE(Entry(1).HasThumbnail());
  gPreviewShown = true;
  AddPictures({1});  // the thread starts for all three
  WaitUntil([this] {
    Pump();
    return !gJobList->NeedsThumbnails();
  }, 30000);
  EXPECT_FALSE(gJobList->NeedsThumbnails());
  std::lock_guard<std::mutex> hold(gPreviewReadersLock);
  EXPECT_EQ(gPreviewReaders, std::set<DWORD>{GetCurrentThreadId()});
}

// 1005 opens the overview of the current image's folder in add mode; two
// pictures chosen and "Hinzufügen" pressed, the auto-adjust options answered,
// they come back as two new entries with their thumbnails.
TEST_F(JobThumbnailThreadTest, TheOverviewAddsTheChosenPicturesAsEntries) {
  InstallOverviewWindow();
  std::snprintf(gImagePath, sizeof gImagePath, "%s", Picture(1).c_str());
  BuildDeviceTable(&gDeviceTable);
  OpenJobManager();
  Click(1007);
  std::string caption, okText;
  {
    OverviewRobot robot([&](HWND dialog) {
      caption = DialogRobot::TextOf(dialog);
      okText = DialogRobot::TextOf(GetDlgItem(dialog, IDOK));
      const ShownGrid shown = ReadGrid(dialog, 40, 8);
      SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(shown, 2));
      SendMessageA(dialog, WM_LBUTTONUP, 0, CellPoint(shown, 2));
      system_.keys = {VK_CONTROL};
      SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, CellPoint(shown, 5));
      SendMessageA(dialog, WM_LBUTTONUP, MK_CONTROL, CellPoint(shown, 5));
      system_.keys.clear();
      DialogRobot options("Optionen", [](HWND optionsDialog) { DialogRobot::Click(optionsDialog, IDOK); });
      DialogRobot::Click(dialog, IDOK);
    });
    Click(1005);
  }
  EXPECT_EQ(caption, "\xdc" "bersicht \xfc" "ber: " + pictures_);
  EXPECT_EQ(okText, "Hinzuf\xfcgen");
  ASSERT_EQ(gJobList->Count(), 3);
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(gOverviewAddMode, false);
  char image[256];
  GetImagePath(image);
  EXPECT_EQ(std::string(image), Picture(1)) << "the image stays the source";
  ASSERT_TRUE(IsPictureEntry(2) && IsPictureEntry(3));
  EXPECT_EQ(PathOf(2), Picture(2));
  EXPECT_EQ(PathOf(3), Picture(5));
  ASSERT_TRUE(WaitForThumbnails());
  EXPECT_TRUE(Entry(2).HasThumbnail());
  EXPECT_TRUE(Entry(3).HasThumbnail());
  // Each entry's thumbnail is its own picture's: picture 2 stands upright, picture 5 lies.
  EXPECT_LT(Entry(2).thumbRect.right, Entry(2).thumbRect.bottom);
  EXPECT_GT(Entry(3).thumbRect.right, Entry(3).thumbRect.bottom);
}

// Multi Job's run pass for real: a stored job of one picture whose entry
// failed before. With 1468 unticked the run leaves the failed entry alone;
// ticked, its status is reset and the picture written, and the job is stored
// with the entry written.
TEST_F(JobThumbnailThreadTest, MultiJobRunsTheFailedEntryAgainOnlyWith1468Ticked) {
  FrameRecord frame = PictureFrame("Bild");
  OpenJobManager();
  AddOverviewFileJob(&frame, 0, Picture(1).c_str(), nullptr);
  EndOverviewJobAdds();
  Entry(1).SetStatus(kJobFailed);
  ASSERT_TRUE(WaitForThumbnails());  // a new thumbnail marks the job modified
  SaveAs("Eins");
  char folder[MAX_PATH] = "";
  gJobList->GetOutputFolder(folder);
  const std::string written = std::string(folder) + "\\Bild.tif";
  DeleteFileA(written.c_str());

  for (bool ticked : {false, true}) {
    {
      ScopedPrompts none;
      RunMultiJobOnFirstJob(ticked);
    }
    EXPECT_EQ(FileExists(written.c_str()), ticked) << ticked;
    ASSERT_NE(gJobList, nullptr) << "the job open before is open again";
    // Read again from its file: the run's status was stored.
    CloseJob(false);
    Command(IdOf(OpenMenu(), "Eins"));
    ASSERT_NE(gJobList, nullptr);
    EXPECT_EQ(Entry(1).Status(), ticked ? kJobWritten : kJobFailed) << ticked;
    ASSERT_TRUE(WaitForThumbnails());
    SaveAs("Eins");
  }
}

// A click on "Anhalten" that arrives as an entry is written: posted once, when
// the row of a written entry is redrawn.
bool gStopClicked = false;

void ClickAnhaltenOnceAnEntryIsWritten(int16_t index, int16_t) {
  if (gStopClicked || !gJobList || NthJobNode(*gJobList, index)->item->Status() != kJobWritten) return;
  HWND stop = GetDlgItem(FindWindowA("#32770", "Multi Job"), 1469);
  if (!stop) return;
  PostMessageA(stop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  PostMessageA(stop, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  gStopClicked = true;
}

// "Anhalten" pressed while the first of three jobs ends is taken between the
// jobs, even when the next job has nothing to run and so shows no progress
// that would take it: the third job does not run.
TEST_F(JobThumbnailThreadTest, MultiJobStopsBetweenJobsWhenAnhaltenIsPressed) {
  const char* names[] = {"Anfang", "Mitte", "Zuletzt"};
  char folder[MAX_PATH] = "";
  for (const char* name : names) {
    FrameRecord frame = PictureFrame(name);
    if (!gJobList) OpenJobManager();
    else Command(40022);
    AddOverviewFileJob(&frame, 0, Picture(1).c_str(), nullptr);
    EndOverviewJobAdds();
    if (std::strcmp(name, "Mitte") == 0) Entry(1).SetStatus(kJobWritten);  // nothing left to run
    ASSERT_TRUE(WaitForThumbnails());
    SaveAs(name);
    gJobList->GetOutputFolder(folder);
    DeleteFileA((std::string(folder) + "\\" + name + ".tif").c_str());
  }
  JobWindowHooks hooks = JobWindow();
  hooks.redrawJobRow = ClickAnhaltenOnceAnEntryIsWritten;
  InstallJobWindowHooks(hooks);
  gStopClicked = false;
  {
    ScopedPrompts none;
    DialogRobot robot("Multi Job", [](HWND dialog) {
      SendMessageA(GetDlgItem(dialog, 1468), BM_CLICK, 0, 0);  // the status is not reset
      SendMessageA(dialog, WM_COMMAND, 40008, 0);               // Ctrl+A
      SendMessageA(GetDlgItem(dialog, 1467), BM_CLICK, 0, 0);
      DialogRobot::Click(dialog, IDCANCEL);
    });
    Command(40025);
  }
  EXPECT_TRUE(gStopClicked);
  EXPECT_TRUE(FileExists((std::string(folder) + "\\Anfang.tif").c_str()));
  EXPECT_FALSE(FileExists((std::string(folder) + "\\Zuletzt.tif").c_str())) << "the job after Anhalten ran";
}

// With no row selected "Starten" runs every entry; with a selection only the selected ones.
TEST_F(JobThumbnailThreadTest, StartenRunsTheSelectedEntriesOrAllOfThem) {
  FrameRecord eins = PictureFrame("Eins"), zwei = PictureFrame("Zwei");
  OpenJobManager();
  AddOverviewFileJob(&eins, 0, Picture(1).c_str(), nullptr);
  AddOverviewFileJob(&zwei, 0, Picture(1).c_str(), nullptr);
  EndOverviewJobAdds();
  ASSERT_TRUE(WaitForThumbnails());
  char folder[MAX_PATH] = "";
  gJobList->GetOutputFolder(folder);
  const std::string first = std::string(folder) + "\\Eins.tif", second = std::string(folder) + "\\Zwei.tif";
  DeleteFileA(first.c_str());
  DeleteFileA(second.c_str());

  Select({1});
  {
    ScopedPrompts none;
    Command(1010);
  }
  EXPECT_FALSE(FileExists(first.c_str())) << "the entry left unselected ran";
  EXPECT_TRUE(FileExists(second.c_str())) << "the selected entry did not run";

  Select({});
  {
    ScopedPrompts none;
    Command(1010);
  }
  EXPECT_TRUE(FileExists(first.c_str())) << "without a selection the first entry did not run";
}

}  // namespace
