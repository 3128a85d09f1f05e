// The main dialog run modally under Wine, with the person played by a script
// of steps that a timer runs inside the dialog's own loops (and the nested
// ones of the quality box and the About box); the file choosers and the
// message boxes are answered through their seams. Covers what the
// end-to-end run cannot see: the status texts on their way, the overwrite
// question, the quality mapping, a cancelled save, a failed load and the
// dialog without an image.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "photoapp/dialogs/main_dialog.h"
#include "photoapp/document/image_types.h"
#include "photoapp/resource.h"
#include "photoapp/tests/document_fixture.h"
#include "photoapp/tests/scripted_boxes.h"
#include "photoapp/tests/view_capture.h"
#include "photoapp/window/app.h"
#include "photoapp/window/file_dialog.h"

namespace {

// The application's profile under a key of the tests' own.
class TestApp : public WinApp {
 public:
  TestApp() : WinApp("PhotoRefiner") {
    // As the program's start: the trackbar and progress classes.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&classes);
    SetRegistryKey("PicRefinerTests");
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\PicRefinerTests\\PhotoRefiner\\Settings");
  }

 protected:
  bool InitInstance() override { return false; }
};

// Answers the file choosers in turn with the queued paths ("" cancels).
class ScriptedChoosers : public FileDialogResponder {
 public:
  ScriptedChoosers() { InstallFileDialogResponder(this); }
  ~ScriptedChoosers() override { InstallFileDialogResponder(nullptr); }
  bool Answer(const FileDialogRequest& request, std::string* path) override {
    titles.push_back(request.title);
    if (on_answer) on_answer();
    if (paths.empty()) {
      ADD_FAILURE() << "unanswered chooser \"" << request.title << "\"";
      return false;
    }
    *path = paths.front();
    paths.pop_front();
    return !path->empty();
  }
  std::deque<std::string> paths;
  std::vector<std::string> titles;
  std::function<void()> on_answer;  // what else happens as a chooser is answered
};

// How deep the dialog is in handling a person's action (a command, a system
// command, a scroll): the flows pump messages, so a timer tick can come in
// the middle of one.
int gBusy = 0;
WNDPROC gDialogProc = nullptr;
LRESULT CALLBACK CountBusy(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const bool action = message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_HSCROLL;
  gBusy += action;
  const LRESULT result = CallWindowProcA(gDialogProc, hwnd, message, wparam, lparam);
  gBusy -= action;
  return result;
}

// Records every text the status line is given.
std::vector<std::string> gStatusTexts;
WNDPROC gStatusProc = nullptr;
LRESULT CALLBACK RecordStatus(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETTEXT) gStatusTexts.push_back(reinterpret_cast<const char*>(lparam));
  return CallWindowProcA(gStatusProc, hwnd, message, wparam, lparam);
}

// One action of the person: at rest, or once the box with that caption is open.
struct Step {
  // Implicit, so that a plain action reads as a step in the lists.
  template <typename Action>
  Step(Action act) : act(std::move(act)) {}  // NOLINT(google-explicit-constructor)
  Step(const char* box, std::function<void()> act) : box(box), act(std::move(act)) {}
  const char* box = nullptr;
  std::function<void()> act;
};

// The steps, run by a timer inside the dialog's loop and the nested loops of
// its boxes, each when it is due. The last step closes the dialog.
class Script {
 public:
  static Script* current;
  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) { current = this; }
  ~Script() { current = nullptr; }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!current || current->next_ >= current->steps_.size()) return;
    const Step& step = current->steps_[current->next_];
    if (step.box ? FindWindowA(nullptr, step.box) == nullptr : gBusy > 0) return;
    ++current->next_;
    step.act();
  }

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
};
Script* Script::current = nullptr;

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { gStatusTexts.clear(); }

  // Runs the dialog with the steps; a first step starts watching the dialog and its status line.
  void Run(std::vector<Step> steps, INT_PTR ended = IDOK) {
    steps.insert(steps.begin(), Step([this] {
      gDialogProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(dialog_.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountBusy)));
      gStatusProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(dialog_.GetDlgItem(IDC_STATUS), GWLP_WNDPROC,
                                                                 reinterpret_cast<LONG_PTR>(&RecordStatus)));
    }));
    steps.push_back([this] { Post(IDOK); });
    Script script(std::move(steps));
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, &Script::Tick);
    EXPECT_EQ(dialog_.DoModal(), ended);
    KillTimer(nullptr, timer);
  }

  void Post(int id) {
    PostMessageA(dialog_.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog_.GetDlgItem(id)));
  }
  std::string Title() const { return dialog_.GetWindowText(); }

  // The quality box of this thread, answered: a choice and Save, or closed.
  static Step AnswerQuality(int choice, std::vector<int>* seen = nullptr) {
    return Step("JPG Quality", [choice, seen] {
      HWND box = FindWindowA(nullptr, "JPG Quality");
      for (int id = IDC_QUALITY_MAXIMUM; id <= IDC_QUALITY_LOW && seen; ++id)
        if (SendDlgItemMessageA(box, id, BM_GETCHECK, 0, 0) == BST_CHECKED) seen->push_back(id - IDC_QUALITY_MAXIMUM);
      if (choice < 0) {
        PostMessageA(box, WM_CLOSE, 0, 0);
        return;
      }
      SendDlgItemMessageA(box, IDC_QUALITY_MAXIMUM + choice, BM_CLICK, 0, 0);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
  }

  TestApp app_;
  ScriptedChoosers choosers_;
  MainDialog dialog_;
};

std::string SavePattern(const std::string& path, int width = 120, int height = 90) {
  ImageDocument document;
  FillPattern(document, width, height);
  EXPECT_EQ(document.SaveFile(path, 6, 0, false), kImageOk);
  return path;
}

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Whether the texts come in this order, others between them allowed.
bool InOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
  auto at = texts.begin();
  for (const std::string& text : wanted) {
    at = std::find(at, texts.end(), text);
    if (at == texts.end()) return false;
    ++at;
  }
  return true;
}

struct QuietObserver : EnhancementObserver {
  void SetProgress(int) override {}
  void SetStatus(const std::string&) override {}
};

// The full-size result the dialog saves with its default positions, written by the document itself.
Bytes ExpectedSave(const std::string& loaded, int type, int quality) {
  ImageDocument document;
  EXPECT_EQ(document.LoadFile(loaded), kImageOk);
  QuietObserver quiet;
  EnhanceDocument(document, EnhancementSettings(), true, quiet);
  EXPECT_EQ(document.SaveFile("expected.out", type, quality, true), kImageOk);
  return ReadFile("expected.out");
}

TEST_F(MainDialogTest, LoadAndJpegSavesShowTheirTextsAndWriteTheChosenQuality) {
  const std::string photo = SavePattern("flows.bmp");
  choosers_.paths = {photo, "quality_0.jpg", "quality_1.jpg", "quality_2.jpg", "quality_3.jpg"};
  std::vector<int> preselected;
  std::string title;
  std::vector<Step> steps = {Step([this] { Post(IDC_LOAD); }), Step([this, &title] { title = Title(); })};
  std::vector<size_t> save_starts;
  for (int choice = 0; choice < 4; ++choice) {
    steps.push_back(Step([this, &save_starts] {
      save_starts.push_back(gStatusTexts.size());
      Post(IDC_SAVE);
    }));
    steps.push_back(AnswerQuality(choice, &preselected));
  }
  Run(steps);
  save_starts.push_back(gStatusTexts.size());

  EXPECT_EQ(choosers_.titles, (std::vector<std::string>{"Load image file", "Save current image to this file",
                                                        "Save current image to this file",
                                                        "Save current image to this file",
                                                        "Save current image to this file"}));
  EXPECT_EQ(title, "PicRefine : flows.bmp");
  EXPECT_TRUE(InOrder(gStatusTexts, {"Formatting for display", "Working on preview...", "Done...", "Saving image",
                                     "Working on Original...", "Saving", "OK", "Back to Fit...", "Done..."}));
  // Every save leaves the preview for the original and comes back to it.
  for (size_t save = 0; save + 1 < save_starts.size(); ++save) {
    const std::vector<std::string> texts(gStatusTexts.begin() + save_starts[save],
                                         gStatusTexts.begin() + save_starts[save + 1]);
    EXPECT_TRUE(InOrder(texts, {"Saving image", "Working on Original...", "Saving", "OK", "Back to Fit...", "Done..."}))
        << "save " << save;
  }
  // Each save starts from the choice the one before stored.
  EXPECT_EQ(preselected, (std::vector<int>{1, 0, 1, 2}));
  EXPECT_EQ(app_.GetProfileInt("Settings", "jpgq", -1), 3);
  EXPECT_EQ(app_.GetProfileInt("Settings", "downs", -1), -1);
  const int qualities[] = {100, 85, 72, 55};
  for (int choice = 0; choice < 4; ++choice)
    EXPECT_EQ(ReadFile("quality_" + std::to_string(choice) + ".jpg"), ExpectedSave(photo, kImageTypeJpeg, qualities[choice]))
        << "choice " << choice;
}

// The title names the file after the path's last backslash, unless that
// backslash leads the path: then the whole path.
TEST_F(MainDialogTest, TheTitleNamesTheFileAfterTheLastBackslashUnlessItLeads) {
  char here[MAX_PATH] = {};
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, here), 0u);
  const std::string photo = SavePattern("titled.bmp");
  // A leading backslash is the root of the current drive: the prefix's drive C for the second load.
  const char* at_root = "C:\\zir_titled_at_root.bmp";
  ASSERT_TRUE(CopyFileA(photo.c_str(), at_root, FALSE));
  choosers_.paths = {std::string(here) + "\\titled.bmp", "\\zir_titled_at_root.bmp", photo};
  std::vector<std::string> titles;
  Run({[this] { Post(IDC_LOAD); },
       [&] {
         titles.push_back(Title());
         SetCurrentDirectoryA("C:\\");
         Post(IDC_LOAD);
       },
       [&] {
         titles.push_back(Title());
         SetCurrentDirectoryA(here);
         Post(IDC_LOAD);
       },
       [&] { titles.push_back(Title()); }});
  SetCurrentDirectoryA(here);
  DeleteFileA(at_root);
  EXPECT_EQ(titles, (std::vector<std::string>{"PicRefine : titled.bmp", "PicRefine : \\zir_titled_at_root.bmp",
                                              "PicRefine : titled.bmp"}));
}

TEST_F(MainDialogTest, SavingUnderTheLoadedPathAsksFirst) {
  const std::string photo = SavePattern("original.bmp");
  const Bytes original = ReadFile(photo);
  ScriptedBoxes boxes;
  boxes.Reply(IDNO);
  boxes.Reply(IDYES);
  // The same path in other letters, refused and then confirmed.
  choosers_.paths = {photo, "ORIGINAL.BMP", "Original.bmp"};
  Run({[this] { Post(IDC_LOAD); }, [this] { Post(IDC_SAVE); }, [this] { Post(IDC_SAVE); }});
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text,
            "It is not recommended to overwrite the original file.\n\nAre you absolutly sure you want to replace the "
            "original file?\nIf you click Yes, the original file will be replaced.");
  EXPECT_EQ(boxes.Shown()[0].style & 0xF, static_cast<UINT>(MB_YESNO));
  EXPECT_NE(ReadFile(photo), original);
  EXPECT_EQ(std::count(gStatusTexts.begin(), gStatusTexts.end(), "Saving"), 1);
}

TEST_F(MainDialogTest, ClosingTheQualityBoxSavesNothing) {
  choosers_.paths = {SavePattern("closed.bmp"), "closed.jpg"};
  DeleteFileA("closed.jpg");
  Run({[this] { Post(IDC_LOAD); }, [this] { Post(IDC_SAVE); }, AnswerQuality(-1)});
  EXPECT_EQ(GetFileAttributesA("closed.jpg"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(std::find(gStatusTexts.begin(), gStatusTexts.end(), "Saving image"), gStatusTexts.end());
  EXPECT_EQ(app_.GetProfileInt("Settings", "jpgq", -1), -1);
}

// A quit that comes while a save is on its way (here, as its file is chosen)
// ends the flow there: nothing is written, and the quit, with its code, ends
// the dialog and reaches the program's own loop.
TEST_F(MainDialogTest, AQuitWhileSavingWritesNothingAndEndsTheDialog) {
  choosers_.paths = {SavePattern("quitting.bmp"), "quit_saved.bmp"};
  DeleteFileA("quit_saved.bmp");
  choosers_.on_answer = [this] {
    if (choosers_.titles.size() == 2) PostQuitMessage(7);
  };
  Run({[this] { Post(IDC_LOAD); }, [this] { Post(IDC_SAVE); }}, IDCANCEL);
  MSG quit = {};
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 7u);
  EXPECT_EQ(GetFileAttributesA("quit_saved.bmp"), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(InOrder(gStatusTexts, {"Saving image"}));
  EXPECT_EQ(std::find(gStatusTexts.begin(), gStatusTexts.end(), "Saving"), gStatusTexts.end());
}

// A file that gives no image, of an extension the program does not read or
// cut short, loads nothing: the person is told why, the title keeps the
// earlier file's name, and the loaded path stays the earlier file's.
TEST_F(MainDialogTest, AFileOfAnUnknownExtensionIsAFailedLoad) {
  const std::string photo = SavePattern("kept.bmp");
  CopyFileA(photo.c_str(), "other.pax", FALSE);
  ScriptedBoxes boxes;
  boxes.Reply(IDOK);
  boxes.Reply(IDNO);
  choosers_.paths = {photo, "other.pax", photo};
  std::string title;
  size_t texts_before = 0;
  Run({[this] { Post(IDC_LOAD); },
       [&] { texts_before = gStatusTexts.size(); Post(IDC_LOAD); },
       [&] { title = Title(); Post(IDC_SAVE); }});
  EXPECT_EQ(title, "PicRefine : kept.bmp");
  // No "Working on Original...": the overwrite question came first and was refused.
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text,
            "The image could not be loaded:\nother.pax\n\nPhotoRefiner does not read files of this type.");
  const std::vector<std::string> second_load(gStatusTexts.begin() + texts_before, gStatusTexts.end());
  EXPECT_TRUE(InOrder(second_load, {"Formatting for display", "", "Working on preview...", "Done...", "Saving image"}));
  EXPECT_EQ(std::find(second_load.begin(), second_load.end(), "Adjusting Midtones..."), second_load.end());
}

TEST_F(MainDialogTest, WithoutAnImageApplyEndsWithDoneAndAReleasedSliderDoesNothing) {
  int progress = -1;
  size_t texts_after_apply = 0;
  Run({[this] { Post(IDC_APPLY); },
       [&] {
         progress = static_cast<int>(SendMessageA(dialog_.GetDlgItem(IDC_PROGRESS), PBM_GETPOS, 0, 0));
         texts_after_apply = gStatusTexts.size();
         SendMessageA(dialog_.GetSafeHwnd(), WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                      reinterpret_cast<LPARAM>(dialog_.GetDlgItem(IDC_MIDTONES)));
       },
       [this] { Post(IDC_CLOSE_UP); },
       [this] {
         // What a radio button tells of a double click besides its clicks: no choice of its own.
         PostMessageA(dialog_.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_CLOSE_UP, BN_DOUBLECLICKED),
                      reinterpret_cast<LPARAM>(dialog_.GetDlgItem(IDC_CLOSE_UP)));
       }});
  EXPECT_EQ(progress, 0);
  ASSERT_GE(texts_after_apply, 1u);
  EXPECT_EQ(gStatusTexts[texts_after_apply - 1], "Done...");
  // The slider and the double click's notice added nothing; the radio button ran the pipeline once more.
  EXPECT_EQ(gStatusTexts.size(), texts_after_apply + 1);
}

TEST_F(MainDialogTest, SettingsAreReadAtStartAndWrittenAtTheEnd) {
  app_.WriteProfileInt("Settings", "gamma", 77);
  app_.WriteProfileInt("Settings", "satur", 390);
  std::vector<int> shown, maxima, ticks;
  Run({[&] {
         for (int id : {IDC_DENOISE, IDC_DETAILS, IDC_MIDTONES, IDC_AUTO_BALANCE, IDC_COLOUR}) {
           HWND slider = dialog_.GetDlgItem(id);
           shown.push_back(static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0)));
           maxima.push_back(static_cast<int>(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0)));
           ticks.push_back(static_cast<int>(SendMessageA(slider, TBM_GETNUMTICS, 0, 0)));
         }
         SendMessageA(dialog_.GetDlgItem(IDC_DENOISE), TBM_SETPOS, TRUE, 33);
       }});
  EXPECT_EQ(shown, (std::vector<int>{60, 10, 77, 200, 390}));
  EXPECT_EQ(maxima, (std::vector<int>{100, 100, 200, 200, 400}));
  // A tick every 10 positions, every 20 on the colour slider, both ends included.
  EXPECT_EQ(ticks, (std::vector<int>{11, 11, 21, 21, 21}));
  EXPECT_EQ(app_.GetProfileInt("Settings", "denoise", -1), 33);
  EXPECT_EQ(app_.GetProfileInt("Settings", "sharpen", -1), 10);
  EXPECT_EQ(app_.GetProfileInt("Settings", "autobr", -1), 200);
}

// "Original" shows both views at the image's own size, centred: an image
// larger than the views fills them, and the before view shows the image's
// middle pixel for pixel; dragging keeps the image in view.
TEST_F(MainDialogTest, OriginalShowsTheImageAtItsOwnSizeInBothViews) {
  const int width = 1600, height = 1200;
  choosers_.paths = {SavePattern("large.bmp", width, height)};
  ImageDocument loaded;
  ASSERT_EQ(loaded.LoadFile("large.bmp"), kImageOk);
  std::vector<Shot> shots;
  const auto capture_both = [&] {
    for (int id : {IDC_BEFORE_VIEW, IDC_AFTER_VIEW}) shots.push_back(Capture(dialog_.GetDlgItem(id)));
  };
  Run({[this] { Post(IDC_LOAD); }, [this] { Post(IDC_ORIGINAL); }, capture_both,
       [this] {
         HWND view = dialog_.GetDlgItem(IDC_BEFORE_VIEW);
         SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
         SendMessageA(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(35, 29));
         SendMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(35, 29));
       },
       capture_both});
  ASSERT_EQ(shots.size(), 4u);
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(std::string(i % 2 ? "after view" : "before view") + (i < 2 ? "" : " after the drag"));
    const Shot& shot = shots[i];
    ASSERT_GT(shot.width, 0);
    const RECT extent = shot.ImageExtent();
    EXPECT_EQ(extent.left, 0);
    EXPECT_EQ(extent.top, 0);
    EXPECT_EQ(extent.right, shot.width);
    EXPECT_EQ(extent.bottom, shot.height);
    if (i % 2) continue;
    // The view's middle shows the image's middle, moved by the drag.
    const int dx = i < 2 ? 0 : 15, dy = i < 2 ? 0 : 9;
    for (auto [x, y] : {std::pair{shot.width / 2, shot.height / 2}, {3, 4}, {shot.width - 2, shot.height - 5}}) {
      const int image_x = x - (shot.width - width) / 2 - dx, image_y = y - (shot.height - height) / 2 - dy;
      const int rgb = loaded.GetPixelColor(image_x, image_y);
      EXPECT_EQ(shot.At(x, y), RGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF)) << x << ", " << y;
    }
  }
}

// At full size every run starts again from the loaded image: applying twice
// saves what one run makes.
TEST_F(MainDialogTest, AppliesAtFullSizeDoNotAccumulate) {
  const std::string photo = SavePattern("applied_twice.bmp");
  choosers_.paths = {photo, "applied_twice_saved.bmp"};
  Run({[this] { Post(IDC_LOAD); }, [this] { Post(IDC_ORIGINAL); }, [this] { Post(IDC_APPLY); },
       [this] { Post(IDC_APPLY); }, [this] { Post(IDC_SAVE); }});
  EXPECT_EQ(ReadFile("applied_twice_saved.bmp"), ExpectedSave(photo, kImageTypeBmp, 0));
}

// The preview is the loaded image fitted into the after view (its width
// into the view's width, its height into the view's height) and enhanced at
// that size: the after view shows it pixel for pixel, centred. The view is
// not square, so a box taken the wrong way round shows other pixels.
TEST_F(MainDialogTest, ThePreviewIsTheImageFittedIntoTheAfterView) {
  choosers_.paths = {SavePattern("tall.bmp", 90, 360)};
  Shot shot;
  Run({[this] { Post(IDC_LOAD); }, [&] { shot = Capture(dialog_.GetDlgItem(IDC_AFTER_VIEW)); }});
  ASSERT_GT(shot.width, 0);
  ASSERT_NE(shot.width, shot.height);
  ImageDocument expected;
  ASSERT_EQ(expected.LoadFile("tall.bmp"), kImageOk);
  ASSERT_EQ(expected.FitInto(shot.width, shot.height), kImageOk);
  QuietObserver quiet;
  EnhanceDocument(expected, EnhancementSettings(), true, quiet);
  // The view fits what it shows once more, as it does every document.
  ASSERT_EQ(expected.FitInto(shot.width, shot.height), kImageOk);
  const int left = (shot.width - expected.GetWidth()) / 2, top = (shot.height - expected.GetHeight()) / 2;
  int differing = 0;
  for (int y = 0; y < expected.GetHeight(); ++y)
    for (int x = 0; x < expected.GetWidth(); ++x) {
      const int rgb = expected.GetPixelColor(x, y);
      differing += shot.At(left + x, top + y) != RGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
  EXPECT_EQ(differing, 0) << "of " << expected.GetWidth() << " x " << expected.GetHeight() << " pixels";
}

// The menu's command 16 and the last of its range, 31, both open the About box.
TEST_F(MainDialogTest, SystemMenuCommands16To31OpenTheAboutBox) {
  std::string menu_text;
  int about_seen = 0;
  Run({[&] {
         char text[64] = {};
         GetMenuStringA(GetSystemMenu(dialog_.GetSafeHwnd(), FALSE), IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
         menu_text = text;
         PostMessageA(dialog_.GetSafeHwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
       },
       Step("About PhotoRefiner", [&] {
         ++about_seen;
         PostMessageA(FindWindowA(nullptr, "About PhotoRefiner"), WM_COMMAND, IDOK, 0);
         PostMessageA(dialog_.GetSafeHwnd(), WM_SYSCOMMAND, 31, 0);
       }),
       Step("About PhotoRefiner", [&] {
         ++about_seen;
         PostMessageA(FindWindowA(nullptr, "About PhotoRefiner"), WM_COMMAND, IDOK, 0);
       })});
  EXPECT_EQ(menu_text, "&About PhotoRefiner...");
  EXPECT_EQ(about_seen, 2);
}

}  // namespace
