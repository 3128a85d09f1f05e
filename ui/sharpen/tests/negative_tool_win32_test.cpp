// The negative tool window 1568 and its expansion page 1569 over an owner
// window, a seeded frame and seeded 16-bit preview samples, driven by the
// messages a user's clicks and typing send; the clock is scripted.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/fixed_point.h"
#include "foundation/global_dib.h"
#include "foundation/memory.h"
#include "foundation/record_store.h"
#include "foundation/paths.h"
#include "foundation/scripted_system.h"
#include "foundation/settings_folders.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/device_capabilities.h"
#include "session/device_chooser.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/preview_store.h"
#include "sharpen/film_point_list.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_preview.h"
#include "sharpen/negative_tool_rules.h"
#include "ui/sharpen/negative_expansion_page_parts_win32.h"
#include "ui/sharpen/negative_film_levels_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/sharpen/tests/negative_preview_fake_win32.h"
#include "ui/main/tests/bitmap_pixels.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

enum : int {
  kExposureTrackbar = 1267, kExposureEdit = 1268, kExpandButton = 1270, kProfileCombo = 1271,
  kMakerCombo = 1274, kLineCombo = 1275, kTabControl = 1315, kFilmGroup = 1266,
  kDataCombo = 1325, kAutoButton = 1326, kResetButton = 1327, kAutoCheck = 1328, kApplyButton = 1329, kAdaptCheck = 1330,
  kToleranceSlider = 1346, kSetByHandImage = 1331,
  kPreviewControl = 1047,
};
constexpr char kFolder[] = "negative_tool_test\\";
// A conversion block that mixes the channels: the levels are read without it.
constexpr uint8_t kCrosstalk[9] = {36, 254, 254, 254, 36, 254, 254, 254, 36};
constexpr RecordType kNegativeDataType = TagFromString("NgDt");

class ScriptedClock : public PlatformServicesForwarder {
 public:
  std::atomic<uint32_t> ticks{1000};
  // A drag: the left button stays down for a number of reads, the pointer
  // moving to dragTo on the way.
  int buttonReads = 0;
  POINT dragTo = {};
  uint32_t TickCount() override { return ticks; }
  void SleepMilliseconds(uint32_t ms) override { ticks += ms; }
  bool AsyncKeyDown(int key) override {
    if (key != VK_LBUTTON || buttonReads <= 0) return false;
    if (--buttonReads == 2) SetCursorPos(dragTo.x, dragTo.y);
    return true;
  }
};

std::string Text(HWND dialog, int item) {
  char text[256] = {};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

std::vector<std::string> Items(HWND dialog, int combo) {
  std::vector<std::string> items;
  const int n = static_cast<int>(SendDlgItemMessageA(dialog, combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[256] = {};
    SendDlgItemMessageA(dialog, combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

std::string Selected(HWND dialog, int combo) {
  const int i = static_cast<int>(SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0));
  return i < 0 ? "" : Items(dialog, combo)[i];
}

// What a user's choice in a drop-down list sends.
void Choose(HWND dialog, int combo, int index) {
  SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, index, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
}

void Click(HWND dialog, int button) { SendDlgItemMessageA(dialog, button, BM_CLICK, 0, 0); }

std::vector<int> gOwnerCommands;
WNDPROC gStaticProc = nullptr;
LRESULT CALLBACK RecordingOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gOwnerCommands.push_back(LOWORD(wParam));
  return CallWindowProcA(gStaticProc, window, message, wParam, lParam);
}

void Tick(HWND window, UINT_PTR timer) { SendMessageA(window, WM_TIMER, timer, 0); }

// The texts the thread's windows are given while a hook notes them.
std::vector<std::string> gWindowTexts;
LRESULT CALLBACK NoteWindowText(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && call->message == WM_SETTEXT && call->lParam)
    gWindowTexts.push_back(reinterpret_cast<const char*>(call->lParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

int ClientHeight(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r.bottom;
}

class NegativeToolTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    SetModuleInstance(GetModuleHandleA(nullptr));
    RegisterDialogClasses();
    InstallSystemServices(&clock_);
    CreateFolder(kFolder);
    const std::string name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prf";
    DeleteFileAt((std::string(kFolder) + name).c_str());
    gAppStore = OpenOrCreateFile(name.c_str(), kFolder);
    ASSERT_NE(gAppStore, nullptr);
    ASSERT_TRUE(InstallBuiltinFilmProfiles());
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    gMainDialog = owner_;
    gNegativeFlag = 1;
    SeedNegativeSamplesAndFrame();
  }
  void TearDown() override {
    CloseNegativeTool();
    CloseImageDevice();
    FreePreviewBuffers();
    if (gDeviceStore) CloseFile(gDeviceStore);
    BindToneEngine(ToneEngineSources{nullptr, nullptr, nullptr});
    gToneChannelMask = kToneMaskMaster;
    DeleteAllFrames();
    gCurrentFrame = nullptr;
    NoteDeviceDepth(false);
    DestroyWindow(owner_);
    InstallNegativePreviewServices(nullptr);
    FreeFilmProfileCache();
    CloseFile(gAppStore);
    InstallSystemServices(nullptr);
    ResetDataSourceState();
  }

  void PrescanEightBitNegative(const uint8_t lows[3], const uint8_t highs[3]);

  // A user profile: a copy of profile 1 with the curve count given.
  void AddProfile(int32_t id, const char* name, int16_t curves) {
    uint32_t size = 0;
    ASSERT_TRUE(RecordStoreSize(gAppStore, kFilmRecordType, 1, &size));
    std::vector<uint8_t> data(size);
    ASSERT_TRUE(RecordStoreRead(gAppStore, kFilmRecordType, 1, data.data(), size));
    std::memcpy(data.data() + kFilmCurveCountOffset, &curves, sizeof curves);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kFilmRecordType, id, data.data(), size, name));
  }

  std::string ProfileNameOf(uint32_t id) {
    char name[256] = {};
    RecordStoreNameById(gAppStore, kFilmRecordType, static_cast<int32_t>(id), name);
    return name;
  }

  int32_t IdOf(const char* name) {
    int32_t id = 0;
    EXPECT_TRUE(RecordStoreFind(gAppStore, kFilmRecordType, name, &id)) << name;
    return id;
  }

  // The commands the owner, standing in for the main window, got while the work ran.
  std::vector<int> OwnerCommandsDuring(const std::function<void()>& work) {
    gOwnerCommands.clear();
    gStaticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingOwnerProc)));
    work();
    SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gStaticProc));
    return gOwnerCommands;
  }

  HWND Open() {
    HWND tool = ShowNegativeTool();
    EXPECT_NE(tool, nullptr);
    return tool;
  }
  // The tool opened and expanded: its expansion page.
  HWND OpenExpanded() {
    SendMessageA(Open(), WM_COMMAND, kExpandButton, 0);
    return NegativeToolPage(0);
  }

  // A 16-bit source with a film mask set by hand, the tool expanded and the
  // module's tone engine showing red, green and blue: the page's histograms
  // and their mask markers drawn.
  HWND OpenOnMaskMarkers(bool highBit = true) {
    NoteDeviceDepth(highBit);
    const float set[8] = {0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f};
    std::memcpy(gCurrentFrame->negativeLimits, set, sizeof set);
    gCurrentFrame->reserved2048 = 1;
    HWND page = OpenExpanded();
    if (!page || !IsWindowVisible(page)) return nullptr;
    BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &gLightSourceFlag});
    gToneChannelMask = 0x0E;
    Tick(page, 5005);
    RedrawWindow(GetDlgItem(page, 1317), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return negative_expansion_page::gPage.markers.paneCount > 0 ? page : nullptr;
  }
  // The first marker of the first pane, where the page drew it, with the pointer on it.
  static POINT FirstMaskMarkerOnScreen(HWND page) {
    HWND graph = GetDlgItem(page, 1317);
    const WinRect r = negative_expansion_page::gPage.markers.marker[0][0];
    RECT client;
    GetClientRect(graph, &client);
    POINT at{1 + (r.left + r.right) / 2 * (client.right - 2) / 256, 1 + (r.top + r.bottom) / 2};
    ClientToScreen(graph, &at);
    SetCursorPos(at.x, at.y);
    SendMessageA(page, WM_SETCURSOR, reinterpret_cast<WPARAM>(graph), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return at;
  }
  // The left button pressed at `at` and held for a number of reads, the
  // pointer moving to `to` near their end.
  void PressMaskMarker(HWND page, POINT at, POINT to, int buttonReads) {
    SetCursorPos(at.x, at.y);
    clock_.buttonReads = buttonReads;
    clock_.dragTo = to;
    POINT press = at;
    ScreenToClient(page, &press);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
  }

  // Of each channel the first pane shows, exactly one marker of its pair
  // moved; `check` judges the moved one by its index in the mask.
  template <typename Level, typename Check>
  static void ExpectOneMarkerOfEachPairMoved(const Level* before, const Level* now, Check check) {
    const HistogramMarkerLayout& layout = negative_expansion_page::gPage.markers;
    int moved = 0;
    for (int k = 0; k < 4; ++k) {
      if (!(layout.paneMask[0] >> k & 1)) continue;
      int changed = 0;
      for (int i = 2 * k; i < 2 * k + 2; ++i) {
        if (now[i] == before[i]) continue;
        ++changed;
        check(i);
      }
      EXPECT_EQ(changed, 1) << "one marker of the pair moves, channel " << k;
      ++moved;
    }
    EXPECT_GT(moved, 0);
  }

  ScriptedClock clock_;
  HWND owner_ = nullptr;
};

TEST_F(NegativeToolTest, OpensOnlyInNegativeModeAndClosesOnCancel) {
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
  EXPECT_EQ(ShowNegativeTool(), nullptr);
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  HWND tool = Open();
  EXPECT_EQ(static_cast<HWND>(gNegativeToolWindow), tool);
  EXPECT_EQ(ShowNegativeTool(), tool);  // one window
  char title[64] = {};
  GetWindowTextA(tool, title, sizeof title);
  EXPECT_STREQ(title, "Negativ");
  SendMessageA(tool, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(tool));
  EXPECT_EQ(gNegativeToolWindow, nullptr);
}

// The tool opens again where the user left it (its position slot, 28).
TEST_F(NegativeToolTest, AMovedToolReopensWhereItWasLeft) {
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  EXPECT_TRUE(ReopensWhereMoved(
      [&](const auto& steps) {
        if (HWND tool = Open()) {
          steps(tool);
          SendMessageA(tool, WM_COMMAND, IDCANCEL, 0);
        }
      },
      {151, 99}));
}

// A click on the help image opens "Negative Guide.pdf" of the settings
// folder's help, which the build puts beside the module (and this program):
// the shell is asked to open it, and no alert says that it is missing. (The
// program Wine registers for PDF files is kept from starting.)
TEST_F(NegativeToolTest, TheHelpImageOpensTheNegativeGuide) {
  char settings[kPathSize];
  ASSERT_TRUE(GetSettingsFolder(settings));
  ASSERT_TRUE(FileExists((std::string(settings) + "Help\\Negative Guide.pdf").c_str())) << settings;
  HWND tool = Open();
  ScopedPrompts prompts;
  HWND help = GetDlgItem(tool, 1272);
  PostMessageA(help, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(help, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump(tool);
  EXPECT_TRUE(prompts.Asked().empty()) << prompts.Asked(0).text;
}

// A frame that names no film profile shows the first one, "<Standard>".
TEST_F(NegativeToolTest, AFrameWithoutAFilmProfileShowsTheFirst) {
  gCurrentFrame->filmProfileRef = 0;
  HWND tool = Open();
  ASSERT_FALSE(ProfileNameOf(1).empty());
  EXPECT_EQ(Selected(tool, kProfileCombo), ProfileNameOf(1));
}

TEST_F(NegativeToolTest, MakerLineAndProfileCombos) {
  AddProfile(2600, "Eigenbau Film 100", 3);
  gCurrentFrame->filmProfileRef = 2600;
  HWND tool = Open();
  std::vector<std::string> expected = {"Agfa", "Ferrania", "Fuji", "Ilford", "Kodak", "Konica", "Mitsubishi",
                                       "Polaroid", "<Andere>", "<L\xF6schen...>", "<Importieren...>"};
  EXPECT_EQ(Items(tool, kMakerCombo), expected);
  EXPECT_EQ(Selected(tool, kMakerCombo), "<Andere>");  // a maker of no list

  // A heading between the built-in and the user's profiles is no choice: the frame's profile stays.
  const std::vector<std::string> profiles = Items(tool, kProfileCombo);
  int heading = -1;
  for (int i = 0; i < static_cast<int>(profiles.size()); ++i)
    if (SendDlgItemMessageA(tool, kProfileCombo, CB_GETITEMDATA, i, 0) & 0x10000) heading = i;
  ASSERT_GE(heading, 0);
  Choose(tool, kProfileCombo, heading);
  EXPECT_EQ(gCurrentFrame->filmProfileRef, 2600u);
  EXPECT_EQ(Selected(tool, kProfileCombo), "Eigenbau Film 100");

  // Optima lists its own profiles, not those of Optima II that begin like it.
  const int32_t optima = IdOf("Agfa Optima 200");
  Choose(tool, kMakerCombo, 0);
  EXPECT_EQ(Selected(tool, kMakerCombo), "Agfa");
  SendDlgItemMessageA(tool, kLineCombo, CB_SETCURSEL,
                      SendDlgItemMessageA(tool, kLineCombo, CB_FINDSTRINGEXACT, -1, (LPARAM) "Optima"), 0);
  SendMessageA(tool, WM_COMMAND, MAKEWPARAM(kLineCombo, CBN_SELCHANGE), 0);
  EXPECT_EQ(Selected(tool, kLineCombo), "Optima");
  const std::string chosen = ProfileNameOf(gCurrentFrame->filmProfileRef);
  EXPECT_EQ(chosen.rfind("Agfa Optima ", 0), 0u) << chosen;
  EXPECT_EQ(chosen.find("Optima II"), std::string::npos);
  for (const std::string& item : Items(tool, kProfileCombo)) EXPECT_NE(item.rfind("II", 0), 0u) << item;
  const int item = static_cast<int>(SendDlgItemMessageA(tool, kProfileCombo, CB_FINDSTRINGEXACT, -1, (LPARAM) "200"));
  ASSERT_GE(item, 0);
  Choose(tool, kProfileCombo, item);
  EXPECT_EQ(gCurrentFrame->filmProfileRef, static_cast<uint32_t>(optima));
}

// What the person saw in the record clean-up dialog before closing it.
std::vector<std::string> gCleanupEntries;
bool gCleanupSeen = false;

void CALLBACK SeeCleanupDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Resourcen L\xf6schen");
  if (!dialog || gCleanupSeen) return;
  gCleanupSeen = true;
  HWND list = GetDlgItem(dialog, 1471);
  for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
    char text[256] = "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    gCleanupEntries.push_back(text);
  }
  SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// "Löschen..." of the maker combo offers the user's profiles only: the ids
// from 2501 up, never a built-in one.
TEST_F(NegativeToolTest, DeletingOffersOnlyTheUsersProfiles) {
  AddProfile(2500, "Letzter eingebauter", 3);
  AddProfile(2501, "Erster eigener", 3);
  AddProfile(2600, "Eigenbau Film 100", 3);
  HWND tool = Open();
  const std::vector<std::string> makers = Items(tool, kMakerCombo);
  int item = -1;
  for (int i = 0; i < static_cast<int>(makers.size()); ++i)
    if (makers[i] == "<L\xF6schen...>") item = i;
  ASSERT_GE(item, 0);
  gCleanupEntries.clear();
  gCleanupSeen = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, SeeCleanupDialog);
  Choose(tool, kMakerCombo, item);
  KillTimer(nullptr, timer);
  ASSERT_TRUE(gCleanupSeen) << "no clean-up dialog";
  std::sort(gCleanupEntries.begin(), gCleanupEntries.end());
  EXPECT_EQ(gCleanupEntries, (std::vector<std::string>{"Eigenbau Film 100", "Erster eigener"}));
}

TEST_F(NegativeToolTest, ExposureFromTheEditAndTheDelayedRewrite) {
  AddProfile(2600, "Eigenbau Eins", 1);
  AddProfile(2601, "Eigenbau Drei", 3);
  gCurrentFrame->filmProfileRef = 2600;
  HWND tool = Open();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tool, kExposureTrackbar)));  // one curve: no exposure
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(tool, kExposureEdit)));
  Choose(tool, kProfileCombo,
         static_cast<int>(SendDlgItemMessageA(tool, kProfileCombo, CB_FINDSTRINGEXACT, -1, (LPARAM) "Eigenbau Drei")));
  ASSERT_EQ(gCurrentFrame->filmProfileRef, 2601u);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(tool, kExposureTrackbar)));

  SetDlgItemTextA(tool, kExposureEdit, "1,5");
  EXPECT_EQ(SendDlgItemMessageA(tool, kExposureTrackbar, TBM_GETPOS, 0, 0), 75);
  EXPECT_FLOAT_EQ(gCurrentFrame->filmProfileValue, 0.75f);

  SetDlgItemTextA(tool, kExposureEdit, "9");
  EXPECT_EQ(SendDlgItemMessageA(tool, kExposureTrackbar, TBM_GETPOS, 0, 0), 100);
  clock_.ticks += 1999;
  Tick(tool, 5005);
  EXPECT_EQ(Text(tool, kExposureEdit), "9");
  clock_.ticks += 1;
  Tick(tool, 5005);
  EXPECT_EQ(Text(tool, kExposureEdit), ExposureEditText(100));
  DWORD start = 0, end = 0;
  SendDlgItemMessageA(tool, kExposureEdit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, ExposureEditText(100).size());

  // A value in range cancels the rewrite.
  SetDlgItemTextA(tool, kExposureEdit, "-7");
  SetDlgItemTextA(tool, kExposureEdit, "1");
  clock_.ticks += 5000;
  Tick(tool, 5005);
  EXPECT_EQ(Text(tool, kExposureEdit), "1");
  EXPECT_EQ(SendDlgItemMessageA(tool, kExposureTrackbar, TBM_GETPOS, 0, 0), 67);

  // The trackbar moves the frame's exposure and the edit.
  SendDlgItemMessageA(tool, kExposureTrackbar, TBM_SETPOS, TRUE, 25);
  SendMessageA(tool, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 25), (LPARAM)GetDlgItem(tool, kExposureTrackbar));
  EXPECT_FLOAT_EQ(gCurrentFrame->filmProfileValue, 0.25f);
  EXPECT_EQ(Text(tool, kExposureEdit), ExposureEditText(25));
}

// On an 8-bit source with a preview, the main window renders the preview again
// (its command 1065) when the frame's film profile changes, and only then.
TEST_F(NegativeToolTest, OnlyANewFilmProfileAsksTheMainWindowToRenderAgain) {
  AddProfile(2600, "Eigenbau Eins", 3);
  AddProfile(2601, "Eigenbau Drei", 3);
  gCurrentFrame->filmProfileRef = 2600;
  HWND tool = Open();
  const auto chooseProfile = [&](const char* name) {
    Choose(tool, kProfileCombo,
           static_cast<int>(SendDlgItemMessageA(tool, kProfileCombo, CB_FINDSTRINGEXACT, -1, (LPARAM)name)));
  };
  const auto moveExposure = [&] {
    SendDlgItemMessageA(tool, kExposureTrackbar, TBM_SETPOS, TRUE, 25);
    SendMessageA(tool, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 25), (LPARAM)GetDlgItem(tool, kExposureTrackbar));
  };
  struct Row {
    const char* name;
    bool preview;
    std::function<void()> change;
    int renders;
  };
  const Row rows[] = {
      {"another profile", true, [&] { chooseProfile("Eigenbau Drei"); }, 1},
      {"the same profile again", true, [&] { chooseProfile("Eigenbau Drei"); }, 0},
      {"the exposure", true, moveExposure, 0},
      {"another profile without a preview", false, [&] { chooseProfile("Eigenbau Eins"); }, 0},
  };
  for (const Row& row : rows) {
    if (row.preview) {
      ASSERT_TRUE(AllocPreviewBuffers(40, 64));
    } else {
      FreePreviewBuffers();
    }
    const std::vector<int> commands = OwnerCommandsDuring(row.change);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 1065), row.renders) << row.name;
  }
}

// For a high-bit source the preview is rendered through the image session's
// frame copy: each keystroke in the exposure edit hands it the frame's film.
TEST_F(NegativeToolTest, TypedExposureReachesTheHighBitPreviewsFrameAtOnce) {
  NoteDeviceDepth(true);
  AddProfile(2601, "Eigenbau Drei", 3);
  gCurrentFrame->filmProfileRef = 2601;
  HWND tool = Open();
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(tool, kExposureEdit)));
  std::vector<float> copied;
  for (const char* typed : {"1,5", "0", "-1,5"}) {
    SetDlgItemTextA(tool, kExposureEdit, typed);
    EXPECT_EQ(gSessionFrame.filmProfileRef, 2601u) << typed;
    EXPECT_FLOAT_EQ(gSessionFrame.filmProfileValue, gCurrentFrame->filmProfileValue) << typed;
    copied.push_back(gSessionFrame.filmProfileValue);
  }
  EXPECT_EQ(copied, (std::vector<float>{0.75f, 0.5f, 0.25f}));
}

// The expand button shows image 438 from the start, 439 at the upkeep after
// the tool expanded, 438 again at the one after it collapsed.
TEST_F(NegativeToolTest, TheExpandButtonWorksThroughTheMessageFilter) {
  HWND tool = Open();
  auto faceIs = [tool](int image) {
    HBITMAP expected = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(image));
    const HANDLE shown = reinterpret_cast<HANDLE>(SendDlgItemMessageA(tool, kExpandButton, BM_GETIMAGE, IMAGE_BITMAP, 0));
    const bool same = shown && BitmapPixels(static_cast<HBITMAP>(shown)) == BitmapPixels(expected);
    DeleteObject(expected);
    return same;
  };
  EXPECT_TRUE(faceIs(438)) << "before any upkeep";
  const int collapsed = ClientHeight(tool);
  RECT group;
  GetWindowRect(GetDlgItem(tool, kFilmGroup), &group);
  MapWindowPoints(nullptr, tool, reinterpret_cast<POINT*>(&group), 2);
  EXPECT_EQ(collapsed, group.bottom + 8);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tool, kTabControl)));

  HWND button = GetDlgItem(tool, kExpandButton);
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump(tool);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tool, kTabControl)));
  HWND page = NegativeToolPage(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(IsWindowVisible(page));
  EXPECT_GT(ClientHeight(tool), collapsed + 100);
  // The page sits 25 pixels below the tab control's top, centred in it.
  RECT tabs, placed;
  GetWindowRect(GetDlgItem(tool, kTabControl), &tabs);
  GetWindowRect(page, &placed);
  EXPECT_EQ(placed.top - tabs.top, 25);
  EXPECT_LE(std::abs((placed.left - tabs.left) - (tabs.right - placed.right)), 1);
  Tick(tool, 5005);
  EXPECT_TRUE(faceIs(439)) << "expanded";

  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  Pump(tool);
  EXPECT_EQ(ClientHeight(tool), collapsed);
  EXPECT_FALSE(IsWindowVisible(page));
  Tick(tool, 5005);
  EXPECT_TRUE(faceIs(438)) << "collapsed again";
}

// The page lays itself out for the open image's depth: colour wheels, their
// bars and the tolerance for a 16-bit image, "\xDCbernehmen" for an 8-bit one.
// The page lays itself out for the source: the wheels, switches and
// tolerance for 16 bits; for 8 bits the labels right below the graph, the
// rows below closed up into the wheels' place and the page and tool shorter.
TEST_F(NegativeToolTest, TheWheelsShowForASixteenBitImage) {
  const int wheels[] = {1319, 1320, 1321, 1322, kToleranceSlider, 1328};
  auto rectOf = [](HWND page, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(page, id), &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  auto heightOf = [](HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r.bottom - r.top;
  };
  constexpr int kLabels[2] = {1318, 1323};
  RECT wheelPlace = {}, labels16[2] = {};
  int pageHeight16 = 0, toolHeight16 = 0;
  for (bool sixteen : {true, false}) {
    NoteDeviceDepth(sixteen);
    HWND tool = Open();
    SendMessageA(tool, WM_COMMAND, kExpandButton, 0);
    HWND page = NegativeToolPage(0);
    ASSERT_NE(page, nullptr);
    for (int id : wheels) EXPECT_EQ(IsWindowVisible(GetDlgItem(page, id)) != 0, sixteen) << id << " " << sixteen;
    EXPECT_EQ(IsWindowVisible(GetDlgItem(page, kApplyButton)) != 0, !sixteen) << sixteen;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, 1330))) << "adapt on load is never shown";
    for (int label : kLabels) EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, label))) << label;
    if (sixteen) {
      wheelPlace = rectOf(page, 1319);
      for (int i : {0, 1}) labels16[i] = rectOf(page, kLabels[i]);
      pageHeight16 = heightOf(page);
      toolHeight16 = heightOf(tool);
    } else {
      EXPECT_EQ(rectOf(page, 1318).top, rectOf(page, 1317).bottom + 2);
      // Both labels move straight up by the same distance, their size kept.
      const int up = labels16[0].top - rectOf(page, kLabels[0]).top;
      for (int i : {0, 1}) {
        const RECT moved = labels16[i], shown = rectOf(page, kLabels[i]);
        EXPECT_TRUE(shown.left == moved.left && shown.right == moved.right && shown.top == moved.top - up &&
                    shown.bottom == moved.bottom - up)
            << "label " << i;
      }
      EXPECT_EQ(rectOf(page, 1324).top, wheelPlace.top) << "RGB-CMY moves up into the wheels' place";
      EXPECT_LT(heightOf(page), pageHeight16);
      EXPECT_EQ(toolHeight16 - heightOf(tool), pageHeight16 - heightOf(page)) << "the tool shrinks with its page";
    }
    // The 16-bit store holds what the automatic mask measures.
    EXPECT_EQ(gHighBitPreview, sixteen);
    CloseNegativeTool();
  }
}

// The frame's darkest and lightest samples (x = 0 and x = 63 of the seeded negative).
constexpr uint16_t kDarkestSample[3] = {8000, 8300, 8600}, kLightestSample[3] = {58400, 58700, 59000};

// Each wheel shows its extreme colour's place between the mask's limits
// (master, then red, green and blue pairs), inverted: the first wheel the
// darkest sample, the second the lightest.
void ExpectWheelsShowTheExtremesBetween(const uint16_t limits[8], const std::string& what) {
  for (int w = 0; w < 2; ++w) {
    double shown[3];
    negative_expansion_page::gPage.wheels[w]->GetWheelValues(&shown[0], &shown[1], &shown[2]);
    const uint16_t* sample = w == 0 ? kDarkestSample : kLightestSample;
    for (int c = 0; c < 3; ++c) {
      const double low = limits[2 + 2 * c] / 65535.0, high = limits[3 + 2 * c] / 65535.0;
      EXPECT_NEAR(shown[c], (high - sample[c] / 65535.0) / (high - low), 0.005)
          << what << ": wheel " << w << " channel " << c;
    }
  }
}

// The wheels open on the frame's extreme colours: the one under the first
// label on the darkest sample (the positive's lightest), the other on the
// lightest, each as its place between the film mask's limits, inverted.
TEST_F(NegativeToolTest, TheWheelsOpenOnTheFramesExtremeColours) {
  NoteDeviceDepth(true);
  const float set[8] = {0.0f, 1.0f, 0.1f, 0.95f, 0.05f, 0.9f, 0.0f, 1.0f};  // master, then red, green, blue
  std::memcpy(gCurrentFrame->negativeLimits, set, sizeof set);
  HWND page = OpenExpanded();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(Text(page, 1318), "Lichter");
  uint16_t limits[8];
  FloatsToU16(set, 8, limits);
  ExpectWheelsShowTheExtremesBetween(limits, "at opening");
}

// Dragging a wheel's handle or a bar's sets the film mask from the two edge
// colours: afterwards each wheel again shows its extreme colour's place
// between the new mask's limits, and the frame takes the mask.
TEST_F(NegativeToolTest, ADraggedWheelOrBarSetsTheMaskFromTheEdgeColours) {
  NoteDeviceDepth(true);
  const float set[8] = {0.0f, 1.0f, 0.1f, 0.95f, 0.05f, 0.9f, 0.0f, 1.0f};
  const struct {
    const char* what;
    int wheel;
    bool bar;
    POINT move;
  } cases[] = {
      {"first wheel", 0, false, {-12, 6}},
      {"second wheel", 1, false, {10, -8}},
      {"first bar", 0, true, {15, -15}},
  };
  for (const auto& c : cases) {
    std::memcpy(gCurrentFrame->negativeLimits, set, sizeof set);
    HWND page = OpenExpanded();
    ASSERT_NE(page, nullptr);
    ColorWheel* wheel = negative_expansion_page::gPage.wheels[c.wheel];
    RECT handle;
    if (c.bar) {
      wheel->BarPointFromValue(&handle);
    } else {
      wheel->WheelPointFromValues(&handle);
    }
    POINT at{(handle.left + handle.right) / 2, (handle.top + handle.bottom) / 2};
    const int control = c.bar ? (c.wheel ? 1322 : 1320) : (c.wheel ? 1321 : 1319);
    ClientToScreen(GetDlgItem(page, control), &at);
    uint16_t before[8];
    std::memcpy(before, gNegativeToolParams16, sizeof before);
    SetCursorPos(at.x, at.y);
    clock_.buttonReads = 6;
    clock_.dragTo = POINT{at.x + c.move.x, at.y + c.move.y};
    POINT press = at;
    ScreenToClient(page, &press);
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));

    EXPECT_NE(std::memcmp(before + 2, gNegativeToolParams16 + 2, 6 * sizeof(uint16_t)), 0) << c.what;
    ExpectWheelsShowTheExtremesBetween(gNegativeToolParams16, c.what);
    for (int i = 2; i < 8; ++i)
      EXPECT_FLOAT_EQ(gCurrentFrame->negativeLimits[i], gNegativeToolParams16[i] / 65535.0f) << c.what << " " << i;
    CloseNegativeTool();
  }
}

// "Umschalten RGB-CMY" exchanges the labels of the two colour wheels, and a
// second press puts them back.
TEST_F(NegativeToolTest, TheRgbCmySwitchExchangesTheWheelLabels) {
  NoteDeviceDepth(true);
  HWND page = OpenExpanded();
  ASSERT_NE(page, nullptr);
  for (const char* first : {"Lichter", "Tiefen", "Lichter"}) {
    const std::string second = std::string(first) == "Lichter" ? "Tiefen" : "Lichter";
    EXPECT_EQ(Text(page, 1318), first);
    EXPECT_EQ(Text(page, 1323), second);
    Click(page, 1324);
  }
  Click(page, 1324);  // the switch is left as it was found
}

// A mask marker dragged in the histogram follows the pointer: 10 pixels to
// the right take its graph position 10 down; the other marker of its pair stays.
TEST_F(NegativeToolTest, AMaskMarkerFollowsThePointer) {
  HWND page = OpenOnMaskMarkers();
  ASSERT_NE(page, nullptr);
  const POINT at = FirstMaskMarkerOnScreen(page);
  uint16_t before[8];
  std::memcpy(before, gNegativeToolParams16, sizeof before);
  PressMaskMarker(page, at, POINT{at.x + 10, at.y}, 6);
  ExpectOneMarkerOfEachPairMoved(before, gNegativeToolParams16, [&](int i) {
    EXPECT_NEAR(LevelToGraphPosition(gNegativeToolParams16[i], 2.0), LevelToGraphPosition(before[i], 2.0) - 10, 1)
        << i;
    EXPECT_FLOAT_EQ(gCurrentFrame->negativeLimits[i], gNegativeToolParams16[i] / 65535.0f)
        << "the frame takes the mask";
  });
}

// On an 8-bit source the markers stand for the levels of the page's 8-bit
// mask, each channel's own pair: one marker of each pair moves 10 levels.
TEST_F(NegativeToolTest, AMaskMarkerOfAnEightBitSourceFollowsThePointer) {
  HWND page = OpenOnMaskMarkers(false);
  ASSERT_NE(page, nullptr);
  const uint8_t set[8] = {10, 240, 30, 200, 50, 180, 70, 160};
  std::memcpy(gNegativeToolParams8, set, sizeof set);
  RedrawWindow(GetDlgItem(page, 1317), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const POINT at = FirstMaskMarkerOnScreen(page);
  PressMaskMarker(page, at, POINT{at.x + 10, at.y}, 6);
  ExpectOneMarkerOfEachPairMoved(set, gNegativeToolParams8,
                                 [&](int i) { EXPECT_NEAR(std::abs(gNegativeToolParams8[i] - set[i]), 10, 1) << i; });
}

// A press on a marker held still past the rest time changes nothing, so the
// preview is not rendered; moving it renders the preview from the 16-bit store.
TEST_F(NegativeToolTest, OnlyAMovedMaskMarkerRendersThePreview) {
  HWND page = OpenOnMaskMarkers();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(AllocPreviewBuffers(kHeight, kWidth));
  ASSERT_NE(gPreviewStore, nullptr);
  const POINT at = FirstMaskMarkerOnScreen(page);
  struct Row {
    const char* name;
    int dx;
    bool rendered;
  };
  for (const Row& row : {Row{"held still", 0, false}, Row{"moved", 10, true}}) {
    FillGlobalDib(gPreviewBaseDib, MakeColorRef(1, 2, 3));
    const std::vector<uint8_t> marked = DibBytes(gPreviewBaseDib);
    PressMaskMarker(page, at, POINT{at.x + row.dx, at.y}, 2 + 2 * negative_expansion_page::kRenderRestMs / 10);
    EXPECT_EQ(DibBytes(gPreviewBaseDib) != marked, row.rendered) << row.name;
  }
}

TEST_F(NegativeToolTest, ExpansionPageOnAHighBitSource) {
  NoteDeviceDepth(true);
  const float set[8] = {0.1f, 0.9f, 0.1f, 0.8f, 0.2f, 0.9f, 0.05f, 0.7f};
  std::memcpy(gCurrentFrame->negativeLimits, set, sizeof set);
  gCurrentFrame->reserved2048 = 1;
  HWND page = OpenExpanded();
  ASSERT_NE(page, nullptr);
  uint16_t before[8];
  FloatsToU16(set, 8, before);
  EXPECT_EQ(std::memcmp(gNegativeToolParams16, before, sizeof before), 0);

  gCurrentFrame->reserved2048 = 0;
  Click(page, kResetButton);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gNegativeToolParams16[2 * k], 0);
    EXPECT_EQ(gNegativeToolParams16[2 * k + 1], 65535);
    EXPECT_FLOAT_EQ(gCurrentFrame->negativeLimits[2 * k], 0.0f);
    EXPECT_FLOAT_EQ(gCurrentFrame->negativeLimits[2 * k + 1], 1.0f);
  }
  EXPECT_EQ(gCurrentFrame->reserved2048, 1);  // it differed: now set by hand
  gCurrentFrame->reserved2048 = 0;
  Click(page, kResetButton);
  EXPECT_EQ(gCurrentFrame->reserved2048, 0);  // already full: nothing changed

  // The tolerance slider: 60 of 120 is 0.5 x 0.5 x 0.001; the end of the drag analyses the preview.
  SendDlgItemMessageA(page, kToleranceSlider, TBM_SETPOS, TRUE, 60);
  SendMessageA(page, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 60), (LPARAM)GetDlgItem(page, kToleranceSlider));
  EXPECT_FLOAT_EQ(gNegativeTolerance, 0.00025f);
  SendMessageA(page, WM_HSCROLL, SB_ENDSCROLL, (LPARAM)GetDlgItem(page, kToleranceSlider));
  EXPECT_EQ(gCurrentFrame->reserved2048, 0);
  uint8_t levels[8] = {};
  float measured[8] = {};
  ASSERT_TRUE(AnalyseNegativePreview(levels, measured, gNegativeTolerance));
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(gCurrentFrame->negativeLimits[k], measured[k]) << k;
  EXPECT_GT(gCurrentFrame->negativeLimits[2], 0.1f);  // the seeded samples start well above 0

  CloseNegativeTool();
  EXPECT_EQ(SendDlgItemMessageA(OpenExpanded(), kToleranceSlider, TBM_GETPOS, 0, 0), 60);
}

// Image 1331 tells that the frame's film mask was set by hand: unticking
// "Filmmaske automatisch erkennen" shows it at the tool's next upkeep, ticking
// the box again hides it.
TEST_F(NegativeToolTest, TheSetByHandImageFollowsTheAutomaticBox) {
  NoteDeviceDepth(true);
  HWND tool = Open();
  SendMessageA(tool, WM_COMMAND, kExpandButton, 0);
  HWND page = NegativeToolPage(0);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(IsDlgButtonChecked(page, kAutoCheck), BST_CHECKED);
  Tick(tool, 5005);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tool, kSetByHandImage))) << "automatic mask";
  Click(page, kAutoCheck);
  Tick(tool, 5005);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tool, kSetByHandImage))) << "mask set by hand";
  Click(page, kAutoCheck);
  Tick(tool, 5005);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tool, kSetByHandImage))) << "automatic again";
}

TEST_F(NegativeToolTest, SavedNegativeSettings) {
  NoteDeviceDepth(true);
  const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kNegativeDataType, 300, eight, sizeof eight, "Acht"));
  HWND page = OpenExpanded();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Items(page, kDataCombo), (std::vector<std::string>{"Acht", "L\xF6schen...", "Speichern..."}));
  EXPECT_EQ(Selected(page, kDataCombo), "Speichern...");

  // 8-byte settings do not fit a high-bit source.
  uint16_t before[8];
  std::memcpy(before, gNegativeToolParams16, sizeof before);
  Choose(page, kDataCombo, 0);
  EXPECT_EQ(std::memcmp(before, gNegativeToolParams16, sizeof before), 0);

  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Meine Maske");
    Choose(page, kDataCombo, 2);
    EXPECT_EQ(prompts.Asked(0).initial, "Negativ_" + std::to_string(RecordStoreUniqueIdAbove(gAppStore, kNegativeDataType, 127) - 1));
    EXPECT_EQ(prompts.Asked(0).text, "Name der Negativ-Daten:");
  }
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreFind(gAppStore, kNegativeDataType, "Meine Maske", &id));
  EXPECT_GT(id, 300);
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(gAppStore, kNegativeDataType, id, &size));
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(Selected(page, kDataCombo), "Meine Maske");  // it matches the working mask

  // The same name again: No keeps the record, Yes replaces it.
  const uint16_t first = gNegativeToolParams16[3];
  gNegativeToolParams16[3] = 1234;
  for (int answer : {kAnswerNo, kAnswerYes}) {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Meine Maske").Reply(answer);
    Choose(page, kDataCombo, static_cast<int>(Items(page, kDataCombo).size()) - 1);
    EXPECT_EQ(prompts.Asked(1).textId, 501u);
    EXPECT_EQ(prompts.Asked(1).title, "Warnung");
    uint16_t stored[8] = {};
    int32_t now = 0;
    ASSERT_TRUE(RecordStoreFind(gAppStore, kNegativeDataType, "Meine Maske", &now));
    ASSERT_TRUE(RecordStoreRead(gAppStore, kNegativeDataType, now, stored, sizeof stored));
    EXPECT_EQ(stored[3], answer == kAnswerYes ? 1234 : first);
  }

  // Loading a saved mask writes it into the frame.
  gNegativeToolParams16[3] = first;
  const int item = static_cast<int>(SendDlgItemMessageA(page, kDataCombo, CB_FINDSTRINGEXACT, -1, (LPARAM) "Meine Maske"));
  Choose(page, kDataCombo, item);
  EXPECT_EQ(gNegativeToolParams16[3], 1234);
  EXPECT_FLOAT_EQ(gCurrentFrame->negativeLimits[3], 1234.0f / 65535.0f);
  EXPECT_EQ(gCurrentFrame->reserved2048, 1);
}

// The adapt box shows the session's choice when the page opens, and a click
// changes that choice.
TEST_F(NegativeToolTest, TheAdaptBoxShowsAndSetsTheSessionsChoice) {
  NoteDeviceDepth(false);
  gNegativeAdaptOnLoad = true;
  HWND page = OpenExpanded();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(page, kAdaptCheck), static_cast<UINT>(BST_CHECKED));
  Click(page, kAdaptCheck);
  EXPECT_FALSE(gNegativeAdaptOnLoad);
}

TEST_F(NegativeToolTest, ApplyOnAnEightBitSourceIsEnabledWhileThePageDiffers) {
  NoteDeviceDepth(false);
  SetDeviceCapabilityDefaults(&gDeviceLayer.description);
  RestoreNegativeParameters();
  const uint8_t device[8] = {20, 120, 30, 170, 20, 120, 16, 100};
  EXPECT_EQ(std::memcmp(gNegativeParams8, device, 8), 0);
  const uint8_t eight[8] = {10, 200, 20, 210, 30, 220, 40, 230};
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kNegativeDataType, 300, eight, sizeof eight, "Acht"));
  HWND page = OpenExpanded();
  ASSERT_NE(page, nullptr);
  Tick(page, 5005);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kApplyButton)));
  Choose(page, kDataCombo, 0);
  EXPECT_EQ(std::memcmp(gNegativeToolParams8, eight, 8), 0);
  Tick(page, 5005);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kApplyButton)));
  // The frame measured automatically again ("Auto" ticked), as before the levels were chosen.
  CheckDlgButton(page, kAutoCheck, BST_CHECKED);
  SendMessageA(page, WM_COMMAND, kAutoCheck, 0);
  ASSERT_EQ(gCurrentFrame->reserved2048, 0);
  // The owner stands in for the main window: the new levels ask it for a new prescan.
  EXPECT_EQ(OwnerCommandsDuring([&] { Click(page, kApplyButton); }), std::vector<int>{10100});
  EXPECT_EQ(std::memcmp(gNegativeParams8, eight, 8), 0);
  EXPECT_EQ(gCurrentFrame->reserved2048, 1) << "the prescan keeps the levels taken instead of measuring the film";
  Tick(page, 5005);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kApplyButton)));
}


// An uncompressed 8-bit RGB TIFF of the pixels (rows of R, G, B), at 150 dpi.
void WriteRgbTiff(const std::string& path, int32_t width, int32_t height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> file;
  auto put16 = [&file](uint32_t v) { file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  const uint16_t entries = 13;
  const uint32_t extra = 8 + 2 + entries * 12 + 4, bits = extra, resolution = extra + 6, data = extra + 6 + 16;
  file = {'I', 'I', 42, 0};
  put32(8);
  put16(entries);
  auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    put16(tag);
    put16(type);
    put32(count);
    put32(value);
  };
  entry(256, 4, 1, static_cast<uint32_t>(width));
  entry(257, 4, 1, static_cast<uint32_t>(height));
  entry(258, 3, 3, bits);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 2);
  entry(273, 4, 1, data);
  entry(277, 3, 1, 3);
  entry(278, 4, 1, static_cast<uint32_t>(height));
  entry(279, 4, 1, static_cast<uint32_t>(pixels.size()));
  entry(282, 5, 1, resolution);
  entry(283, 5, 1, resolution + 8);
  entry(284, 3, 1, 1);
  entry(296, 3, 1, 2);
  put32(0);
  for (int i = 0; i < 3; ++i) put16(8);
  for (int i = 0; i < 4; ++i) put32(i % 2 ? 1 : 150);
  file.insert(file.end(), pixels.begin(), pixels.end());
  FileHandle out = CreateFileForWriting(path.c_str());
  ASSERT_NE(out, nullptr);
  ASSERT_TRUE(WriteBytesAt(out, 0, file.data(), static_cast<uint32_t>(file.size())));
  CloseFile(out);
}

// The tool window as the screen shows it, as a bitmap file for a person to look at.
void SaveSnapshot(HWND window, const std::string& path) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(window);
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t size = stride * static_cast<uint32_t>(height);
  BITMAPFILEHEADER header = {};
  header.bfType = 0x4D42;
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + size;
  FileHandle out = CreateFileForWriting(path.c_str());
  if (out) {
    WriteBytesAt(out, 0, &header, sizeof header);
    WriteBytesAt(out, sizeof header, &info.bmiHeader, sizeof info.bmiHeader);
    WriteBytesAt(out, sizeof header + sizeof info.bmiHeader, bits, size);
    CloseFile(out);
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

// An 8-bit RGB negative whose left half holds the lowest levels of each
// channel and whose right half the highest, opened as the source, the owner
// laid out as the main window with its preview control and prescanned with
// the device's levels and a crosstalk conversion block.
void NegativeToolTest::PrescanEightBitNegative(const uint8_t lows[3], const uint8_t highs[3]) {
  const int32_t width = 64, height = 40;
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) pixels.push_back(x < width / 2 ? lows[c] : highs[c]);
  char path[MAX_PATH];
  GetFullPathNameA((std::string(kFolder) + "negative8.tif").c_str(), MAX_PATH, path, nullptr);
  WriteRgbTiff(path, width, height, pixels);
  std::snprintf(gImagePath, sizeof gImagePath, "%s", path);
  DeviceEntry current = {};
  current.index = kCurrentImageIndex;
  ASSERT_TRUE(OpenSourceDevice(current));
  ASSERT_FALSE(gDataSourceState.deviceHas16Bits);
  ASSERT_TRUE(LoadImageGeometry());
  ResetDeviceStatus();
  ComputeScanAreaInches();
  // The device's store keeps the preview parameters.
  const std::string deviceStore = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".dev";
  DeleteFileAt((std::string(kFolder) + deviceStore).c_str());
  gDeviceStore = OpenOrCreateFile(deviceStore.c_str(), kFolder);
  ASSERT_NE(gDeviceStore, nullptr);

  // What module attach and the session's start give the tone engine and the frames.
  BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &gLightSourceFlag});
  SetDefault(gDefaults, kDefaultGammaReflective, 1.8);
  SetDeviceCapabilityDefaults(&gDeviceLayer.description);
  RestoreNegativeParameters();
  std::memcpy(DefaultsBytes(gDefaults, kDefaultFrameSettings), kCrosstalk, sizeof kCrosstalk);
  gDataSourceState.frameStateArea.scratchFrame = *gCurrentFrame;

  // The owner plays the main window with its preview control: laid out and prescanned.
  CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, width, height, owner_,
                  reinterpret_cast<HMENU>(kPreviewControl), nullptr, nullptr);
  LayoutPreviewArea(owner_);
  ASSERT_EQ(RunMainPrescan(owner_), 0);
}

// "Auto" on an 8-bit negative: the preview is read again with neutral levels
// and the page's pairs become the original's range per channel (the current
// gamma is the files' 1.8, so the levels come back as they are in the file);
// the working levels, the crosstalk block, the negative flag and the preview
// of the working levels are back afterwards. "\xDC"bernehmen" then differs,
// and "Reset" keeps the page's levels as the saved ones.
TEST_F(NegativeToolTest, AutoOnAnEightBitSourceFindsTheRangeOfTheOriginal) {
  const uint8_t lows[3] = {40, 60, 30}, highs[3] = {200, 180, 220};
  ASSERT_NO_FATAL_FAILURE(PrescanEightBitNegative(lows, highs));
  uint8_t working[8];
  std::memcpy(working, gNegativeParams8, sizeof working);
  const std::vector<uint8_t> before = DibBytes(gPreviewDib);
  ASSERT_FALSE(before.empty());

  HWND tool = Open();
  SendMessageA(tool, WM_COMMAND, kExpandButton, 0);
  HWND page = NegativeToolPage(0);
  ASSERT_NE(page, nullptr);
  Tick(page, 5005);
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(page, kAutoButton)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kApplyButton)));
  Click(page, kAutoButton);
  Pump(tool);

  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(gNegativeToolParams8[2 + 2 * c], lows[c], 3) << "channel " << c + 1;
    EXPECT_NEAR(gNegativeToolParams8[3 + 2 * c], highs[c], 3) << "channel " << c + 1;
  }
  // Master: the mean of the three channels' preview levels lies within their ranges.
  EXPECT_GE(gNegativeToolParams8[0], 30 - 3);
  EXPECT_LE(gNegativeToolParams8[0], 60 + 3);
  EXPECT_GE(gNegativeToolParams8[1], 180 - 3);
  EXPECT_LE(gNegativeToolParams8[1], 220 + 3);

  EXPECT_EQ(std::memcmp(gNegativeParams8, working, sizeof working), 0);
  EXPECT_EQ(std::memcmp(DefaultsBytes(gDefaults, kDefaultFrameSettings), kCrosstalk, sizeof kCrosstalk), 0);
  EXPECT_EQ(gNegativeFlag, 1);
  EXPECT_EQ(DibBytes(gPreviewDib), before) << "the preview of the working levels is back";

  Tick(page, 5005);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kApplyButton)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kResetButton)));
  SaveSnapshot(tool, std::string(kFolder) + "expansion_auto_8bit.bmp");
  Click(page, kResetButton);
  Tick(page, 5005);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kResetButton)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kApplyButton)));
}

// An 8-bit negative measured automatically at prescan: the working levels of
// red, green and blue become its film's range over the frame (the tool's
// copy too); the master pair, the conversion block and the negative flag
// stay. A frame whose levels were set by hand keeps the working levels.
TEST_F(NegativeToolTest, AnEightBitNegativeMeasuredAutomaticallyTakesTheLevelsOfItsFilm) {
  const uint8_t lows[3] = {40, 60, 30}, highs[3] = {200, 180, 220};
  ASSERT_NO_FATAL_FAILURE(PrescanEightBitNegative(lows, highs));
  uint8_t working[8];
  std::memcpy(working, gNegativeParams8, sizeof working);
  Open();
  gCurrentFrame->reserved2048 = 1;
  MeasureEightBitNegative();
  EXPECT_EQ(std::memcmp(gNegativeParams8, working, sizeof working), 0) << "levels set by hand stand";
  gCurrentFrame->reserved2048 = 0;
  gWindowTexts.clear();
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, NoteWindowText, nullptr, GetCurrentThreadId());
  MeasureEightBitNegative();
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(std::any_of(gWindowTexts.begin(), gWindowTexts.end(),
                          [](const std::string& text) { return text.find("Bild-Automatik") != std::string::npos; }))
      << "the progress window names the preview being made again; texts: " << testing::PrintToString(gWindowTexts);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(gNegativeParams8[2 + 2 * c], lows[c], 3) << "channel " << c + 1;
    EXPECT_NEAR(gNegativeParams8[3 + 2 * c], highs[c], 3) << "channel " << c + 1;
  }
  EXPECT_EQ(gNegativeParams8[0], working[0]);
  EXPECT_EQ(gNegativeParams8[1], working[1]);
  EXPECT_EQ(std::memcmp(gNegativeToolParams8, gNegativeParams8, 8), 0);
  EXPECT_EQ(std::memcmp(DefaultsBytes(gDefaults, kDefaultFrameSettings), kCrosstalk, sizeof kCrosstalk), 0);
  EXPECT_EQ(gNegativeFlag, 1);
}

}  // namespace
