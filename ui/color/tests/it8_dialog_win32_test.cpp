// The IT8 calibration dialog over the real main window: the session's image
// is a generated IT8 target (a TIFF whose patch field fills the picture), the
// current frame covers it, and the tool strip's IT8 button opens the dialog.
// A robot thread plays the person at the dialog; the file choosers and the
// questions are answered through the prompt seam.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "color/calibration_tables.h"
#include "color/color_calibration.h"
#include "color/color_management.h"
#include "color/color_matrix.h"
#include "color/profile_writer.h"
#include "color/tests/color_test_support.h"
#include "color/tests/it8_target.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/window_bitmap.h"
#include "foundation/file_io.h"
#include "foundation/global_dib.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "frames/frame_list.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/device_chooser.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/device_table.h"
#include "session/frame_geometry.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/main/defaults_record.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/session_hooks_install.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tone_hooks_install.h"

namespace {

constexpr int kCell = 12;  // image pixels of a patch column and a row unit
constexpr int kImageWidth = 22 * kCell, kImageHeight = 15 * kCell;
constexpr int kStatusLine = 1246;

// An uncompressed 24-bit RGB TIFF of the target, 100 pixels per inch, in one strip.
void WriteTargetTiff(const std::string& path, const Target& t, const Distortion& distort) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < kImageHeight; ++y)
    for (int x = 0; x < kImageWidth; ++x) {
      const int unit = y / kCell, c = x / kCell;
      for (int k = 0; k < 3; ++k) {
        const uint8_t level = unit == 12 ? 128 : t.rgb[unit < 12 ? unit : 12][c][k];
        pixels.push_back(distort(k, level));
      }
    }
  std::vector<uint8_t> file = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto u16 = [&file](uint32_t v) {
    file.push_back(static_cast<uint8_t>(v & 0xFF));
    file.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&u16](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  struct Tag {
    uint16_t id, type;
    uint32_t count, value;
  };
  const uint32_t entries = 13, ifdEnd = 8 + 2 + entries * 12 + 4;
  const uint32_t bitsAt = ifdEnd, resolutionAt = ifdEnd + 6, pixelsAt = ifdEnd + 6 + 8;
  const Tag tags[entries] = {{256, 3, 1, kImageWidth},  {257, 3, 1, kImageHeight},
                             {258, 3, 3, bitsAt},        {259, 3, 1, 1},
                             {262, 3, 1, 2},             {273, 4, 1, pixelsAt},
                             {277, 3, 1, 3},             {278, 3, 1, kImageHeight},
                             {279, 4, 1, static_cast<uint32_t>(pixels.size())},
                             {282, 5, 1, resolutionAt},  {283, 5, 1, resolutionAt},
                             {284, 3, 1, 1},             {296, 3, 1, 2}};
  u16(entries);
  for (const Tag& tag : tags) {
    u16(tag.id);
    u16(tag.type);
    u32(tag.count);
    if (tag.type == 3 && tag.count == 1) {
      u16(tag.value);
      u16(0);
    } else {
      u32(tag.value);
    }
  }
  u32(0);
  u16(8), u16(8), u16(8);
  u32(100), u32(1);
  file.insert(file.end(), pixels.begin(), pixels.end());
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
}

// The target's reference as a CGATS text with L*a*b* values.
void WriteReferenceFile(const std::string& path, const It8ReferenceData& ref) {
  std::string text = "IT8.7/2\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                     "NUMBER_OF_SETS 286\nBEGIN_DATA\n";
  for (int r = 0; r <= 12; ++r)
    for (int c = 0; c < 22; ++c) {
      const It8Patch& p = r < 12 ? ref.rows[r][c] : ref.grey[c];
      char line[128];
      if (r == 12)
        std::snprintf(line, sizeof line, "GS%d %.4f %.4f %.4f\n", c + 1, p.L, p.a, p.b);
      else
        std::snprintf(line, sizeof line, "%c%02d %.4f %.4f %.4f\n", 'A' + r, c + 1, p.L, p.a, p.b);
      text += line;
    }
  text += "END_DATA\n";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
}

// The exported profile kept in "it8_export\\" of the working folder, for the transicc check after the test.
void KeepForTransicc(const std::string& path) {
  std::vector<uint8_t> bytes;
  FileHandle file = OpenFileForReading(path.c_str());
  ASSERT_NE(file, nullptr) << path;
  uint64_t size = 0;
  ASSERT_TRUE(GetFileSize(file, &size));
  bytes.resize(static_cast<size_t>(size));
  ASSERT_TRUE(ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(size)));
  CloseFile(file);
  CreateFolder("it8_export\\");
  WriteBytes("it8_export\\exported.icm", bytes);
}

std::string TextOf(uint32_t id) {
  char text[512] = {};
  PlatformSystemServices().LoadStringResource(nullptr, id, text, sizeof text);
  return text;
}

// The status line's texts in the order the dialog writes them and, when
// watched, whether the dialog or the main window had parts left to paint as
// each came.
thread_local std::vector<std::string>* tStatusTexts = nullptr;
thread_local std::vector<bool>* tUnpaintedAtStatus = nullptr;
thread_local HHOOK tStatusHook = nullptr;
LRESULT CALLBACK WatchStatusLine(int code, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_SETTEXT && tStatusTexts &&
      GetDlgCtrlID(message->hwnd) == kStatusLine) {
    tStatusTexts->push_back(reinterpret_cast<const char*>(message->lParam));
    if (tUnpaintedAtStatus)
      tUnpaintedAtStatus->push_back(GetUpdateRect(GetParent(message->hwnd), nullptr, FALSE) ||
                                    GetUpdateRect(static_cast<HWND>(gMainDialog), nullptr, FALSE));
  }
  return CallNextHookEx(tStatusHook, code, wParam, lParam);
}

// The reference chooser closing over the dialog and the main window: both
// are left with their whole area to paint.
class ChooserOverTheWindows : public ScopedPrompts {
 public:
  std::vector<HWND> under;
  PromptAnswer Answer(const PromptRequest& request) override {
    if (request.kind == PromptKind::kOpenFile)
      for (HWND window : under) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return ScopedPrompts::Answer(request);
  }
};

// What the person sees of the dialog at one moment.
struct DialogView {
  std::string status;
  bool startEnabled, okEnabled, exportEnabled, applyChecked;
};

class It8Dialog : public ColorFolderTest {
 protected:
  void SetUp() override {
    ColorFolderTest::SetUp();
    // The strings as the module holds them, beside the folder names scripted above.
    for (uint32_t id = 1; id < 32768; ++id) {
      const std::string text = TextOf(id);
      if (!text.empty() && !system_->strings.count(id)) system_->strings[id] = text;
    }
    InstallUserInterfaceSessionHooks();
    InstallUserInterfaceToneHooks();
    SetBuiltInDefaults(gDefaults);
    UseTargetColourBasis();
    SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{1});
    // The calibration as the session starts it: no profile chosen yet.
    ResetColorCalibration();
    gAppStore = OpenOrCreateFile("QBApp (RazoZUR).prf", Settings().c_str());
    ASSERT_NE(gAppStore, nullptr);
    target_ = SyntheticTarget();
    reference_ = base_ + "target.txt";
    WriteReferenceFile(reference_, ReferenceOf(target_));
    OpenTarget(Distort);

    gStatusTexts_.clear();
    tStatusTexts = &gStatusTexts_;
    tStatusHook = SetWindowsHookExA(WH_CALLWNDPROC, WatchStatusLine, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    if (tStatusHook) UnhookWindowsHookEx(tStatusHook);
    tStatusHook = nullptr;
    tStatusTexts = nullptr;
    DestroyMainDialog();
    DeleteAllFrames();
    CloseImageDevice();
    FreePreviewBuffers();
    FreeColorCalibration();
    SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
    CloseFile(gAppStore);
    gAppStore = nullptr;
    ColorFolderTest::TearDown();
  }

  // The target as the session's image, the main window over it with the
  // first prescan done, and one frame round the whole patch field.
  void OpenTarget(const Distortion& distort) {
    const std::string image = base_ + "target.tif";
    WriteTargetTiff(image, target_, distort);
    std::snprintf(gImagePath, sizeof gImagePath, "%s", image.c_str());
    DeviceEntry current = {};
    current.index = kCurrentImageIndex;
    ASSERT_TRUE(OpenSourceDevice(current));
    ASSERT_TRUE(LoadImageGeometry());
    ResetDeviceStatus();
    ComputeScanAreaInches();
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    ASSERT_TRUE(CreateMainDialog());
    main_ = static_cast<HWND>(gMainDialog);
    PumpMessages();
    DeleteAllFrames();
    AppendFramesAt({DRect{0, 0, gScanAreaInches.width, gScanAreaInches.height}});
    ASSERT_NE(gPreviewDib, nullptr) << "the main window's first prescan";
  }

  static void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  // Clicks the tool strip's IT8 button with the robot's steps run against
  // the dialog once it shows; false when no dialog showed.
  bool OpenDialog(std::function<void(HWND)> steps) {
    std::atomic<bool> shown{false}, returned{false};
    std::thread robot([&] {
      while (!returned) {
        HWND dialog = FindWindowA("#32770", "IT8 Kalibrierung");
        if (dialog && IsWindowVisible(dialog)) {
          shown = true;
          steps(dialog);
          return;
        }
        Sleep(25);
      }
    });
    SendDlgItemMessageA(main_, 1213, BM_CLICK, 0, 0);
    returned = true;
    robot.join();
    return shown;
  }

  static void Click(HWND dialog, int item) { SendDlgItemMessageA(dialog, item, BM_CLICK, 0, 0); }
  static DialogView View(HWND dialog) {
    char status[512] = {};
    GetDlgItemTextA(dialog, kStatusLine, status, sizeof status);
    return DialogView{status, IsWindowEnabled(GetDlgItem(dialog, 1010)) != FALSE,
                      IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE,
                      IsWindowEnabled(GetDlgItem(dialog, 1011)) != FALSE,
                      IsDlgButtonChecked(dialog, 1247) == BST_CHECKED};
  }

  // A calibration run by "Start", the reference file chosen in the chooser.
  void Run(HWND dialog) { Click(dialog, 1010); }

  std::string Settings() const { return base_ + "Quillbrook\\"; }
  int16_t ModeWord() const { return GetDefault(gDefaults, kDefaultInputCmsMode); }

  Target target_;
  std::string reference_;
  HWND main_ = nullptr;
  std::vector<std::string> gStatusTexts_;
};

TEST_F(It8Dialog, ARunCalibratesTheExportWritesAProfileAndOkSavesTheCalibration) {
  FrameRecord& frame = FrameListHead()->frame;
  frame.autoLampBrightness = 1;
  frame.focusMode = 2;
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kOpenFile, reference_);
  prompts.Accept(PromptKind::kSaveFile, Settings() + "Studio");

  std::vector<DialogView> views;
  int lampWhileOpen = -1, focusWhileOpen = -1;
  bool busyWhileOpen = false;
  int modeSwitchedOff = -1;
  ASSERT_TRUE(OpenDialog([&](HWND dialog) {
    lampWhileOpen = frame.autoLampBrightness;
    focusWhileOpen = frame.focusMode;
    busyWhileOpen = gToolDialogBusy != 0;
    views.push_back(View(dialog));  // 0: as opened
    Run(dialog);
    views.push_back(View(dialog));  // 1: after the run
    // For a person to look at: the dialog after the run, as a bitmap file.
    if (const char* folder = std::getenv("ZIR_IT8_DIALOG_SHOTS"))
      SaveWindowBitmap(dialog, std::string(folder) + "\\it8_after_run.bmp");
    Click(dialog, 1247);
    modeSwitchedOff = ModeWord();
    Click(dialog, 1247);
    Click(dialog, 1011);
    views.push_back(View(dialog));  // 2: after the export
    Click(dialog, IDOK);
  }));

  EXPECT_EQ(lampWhileOpen, 0);
  EXPECT_EQ(focusWhileOpen, 0);
  EXPECT_TRUE(busyWhileOpen);
  EXPECT_EQ(frame.autoLampBrightness, 1) << "restored after the dialog";
  EXPECT_EQ(frame.focusMode, 2);
  EXPECT_EQ(gToolDialogBusy, 0);
  EXPECT_FALSE(gPreviewZoomed);

  ASSERT_EQ(views.size(), 3u);
  EXPECT_EQ(views[0].status, TextOf(1701));
  EXPECT_TRUE(views[0].startEnabled);
  EXPECT_TRUE(views[0].okEnabled);
  EXPECT_FALSE(views[0].exportEnabled) << "no colour pass yet";
  EXPECT_FALSE(views[0].applyChecked);
  EXPECT_EQ(views[1].status, TextOf(1708));
  EXPECT_TRUE(views[1].okEnabled);
  EXPECT_TRUE(views[1].exportEnabled);
  EXPECT_TRUE(views[1].applyChecked);
  EXPECT_EQ(views[2].status, TextOf(1717));

  const std::vector<std::string> order = {TextOf(1701), TextOf(1702), TextOf(1704), TextOf(1706),
                                          TextOf(1708), TextOf(1717), TextOf(1710)};
  EXPECT_EQ(gStatusTexts_, order);

  EXPECT_EQ(modeSwitchedOff, 1) << "the switch turns the calibration off, and on again";
  EXPECT_EQ(ModeWord(), 3);
  EXPECT_EQ(gCalibrationTables.greyDone, 1);
  EXPECT_EQ(gCalibrationTables.colourDone, 1);
  EXPECT_TRUE(FileExists((Settings() + "Studio.itp").c_str())) << "the changed calibration saved";
  ASSERT_EQ(prompts.Asked().size(), 2u);

  // The exported profile: the calibration cube as XYZ through the profile writer (checked by transicc after).
  KeepForTransicc(colorDirectory_ + "\\QB_R (ZIR).icm");
}

// The grey pass runs long without taking messages: what the reference
// chooser uncovered is drawn before it starts.
TEST_F(It8Dialog, TheWindowsAreDrawnBeforeTheGreyPassStarts) {
  ChooserOverTheWindows prompts;
  prompts.Accept(PromptKind::kOpenFile, reference_);
  std::vector<bool> unpainted;
  tUnpaintedAtStatus = &unpainted;
  ASSERT_TRUE(OpenDialog([&](HWND dialog) {
    prompts.under = {dialog, main_};
    Run(dialog);
    Click(dialog, IDCANCEL);
  }));
  tUnpaintedAtStatus = nullptr;
  const auto greyPass = std::find(gStatusTexts_.begin(), gStatusTexts_.end(), TextOf(1704));
  ASSERT_NE(greyPass, gStatusTexts_.end());
  ASSERT_EQ(unpainted.size(), gStatusTexts_.size());
  EXPECT_FALSE(unpainted[greyPass - gStatusTexts_.begin()]);
}

TEST_F(It8Dialog, CancelAfterARunRestoresTheModeWordAndTheCalibration) {
  const auto before = std::make_unique<CalibrationTables>(gCalibrationTables);
  int16_t greyRow[88];
  std::memcpy(greyRow, gCalibrationSet.greyRow, sizeof greyRow);
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kOpenFile, reference_);
  DialogView afterRun{};
  ASSERT_TRUE(OpenDialog([&](HWND dialog) {
    Run(dialog);
    afterRun = View(dialog);
    Click(dialog, IDCANCEL);
  }));
  EXPECT_EQ(afterRun.status, TextOf(1708));
  EXPECT_EQ(ModeWord(), 1);
  EXPECT_EQ(std::memcmp(before.get(), &gCalibrationTables, sizeof gCalibrationTables), 0);
  EXPECT_EQ(std::memcmp(greyRow, gCalibrationSet.greyRow, sizeof greyRow), 0);
  EXPECT_EQ(prompts.Asked().size(), 1u) << "nothing to save";
  EXPECT_FALSE(PreviewFileExists(true));
}

TEST_F(It8Dialog, OkSavesOnlyAChangedCalibrationAndARefusedSaveDiscardsIt) {
  // A stored calibration profile "Studio" with a matrix and a colour pass.
  gCalibrationSet.matrix[0] = 7;
  gCalibrationSet.matrix[9] = -3;
  gCalibrationTables.colourDone = 1;
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kSaveFile, Settings() + "Studio");
    ASSERT_TRUE(SaveCalibrationProfile());
  }
  {
    ScopedPrompts nothingAsked;
    DialogView opened{};
    ASSERT_TRUE(OpenDialog([&](HWND dialog) {
      opened = View(dialog);
      Click(dialog, IDOK);
    }));
    EXPECT_TRUE(opened.exportEnabled) << "a loaded colour pass can be exported";
  }
  gStatusTexts_.clear();
  {
    ScopedPrompts prompts;
    prompts.Cancel(PromptKind::kSaveFile);
    gIcmEnabled = 0;
    DialogView openedOff{}, reset{};
    ASSERT_TRUE(OpenDialog([&](HWND dialog) {
      openedOff = View(dialog);
      Click(dialog, 1008);
      reset = View(dialog);
      Click(dialog, IDOK);
    }));
    gIcmEnabled = 1;
    EXPECT_FALSE(openedOff.exportEnabled) << "a colour pass, but colour management off";
    EXPECT_EQ(reset.status, TextOf(1709));
    EXPECT_TRUE(reset.okEnabled);
    EXPECT_FALSE(reset.exportEnabled) << "no colour pass after Löschen";
    EXPECT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(gCalibrationSet.matrix[0], 7) << "the refused save keeps the calibration as it was";
    EXPECT_EQ(gCalibrationTables.colourDone, 1);
    EXPECT_EQ(gStatusTexts_, std::vector<std::string>({TextOf(1701), TextOf(1709), TextOf(1710)}));
  }
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kSaveFile, Settings() + "Linear");
    ASSERT_TRUE(OpenDialog([&](HWND dialog) {
      Click(dialog, 1008);
      Click(dialog, IDOK);
    }));
  }
  EXPECT_TRUE(FileExists((Settings() + "Linear.itp").c_str())) << "the identity saved as a new profile";
  EXPECT_EQ(gCalibrationSet.matrix[0], 0);
  EXPECT_EQ(gCalibrationTables.colourDone, 0);
}

// The unprocessed preview as it stands: its size and its pixels.
std::vector<uint8_t> PreviewPixels() {
  if (!gPreviewBaseDib) return {};
  const uint8_t* bits = GlobalDibBits(gPreviewBaseDib);
  std::vector<uint8_t> pixels(bits, bits + gPreviewBaseDib->sizeImage);
  const int32_t size[2] = {GlobalDibWidth(gPreviewBaseDib), GlobalDibHeight(gPreviewBaseDib)};
  pixels.insert(pixels.end(), reinterpret_cast<const uint8_t*>(size), reinterpret_cast<const uint8_t*>(size + 2));
  return pixels;
}

// Over a preview zoomed with the palette's button, OK and "Abbruch" both end
// on the whole scan area, where the frames are mapped from then on: the
// preview shows it again and the zoom button is up.
TEST_F(It8Dialog, EndingOverAZoomedPreviewShowsTheWholeScanAreaAgain) {
  const std::vector<uint8_t> whole = PreviewPixels();
  DeleteAllFrames();
  AppendFramesAt({DRect{0, 0, gScanAreaInches.width / 2, gScanAreaInches.height / 2}});
  HWND palette = static_cast<HWND>(gPaletteWindow);
  for (int end : {IDOK, IDCANCEL}) {
    SendDlgItemMessageA(palette, 1060, BM_CLICK, 0, 0);
    PumpMessages();
    ASSERT_TRUE(gPreviewZoomed) << end;
    ASSERT_NE(PreviewPixels(), whole) << "the zoomed preview shows the frame's quarter";
    ScopedPrompts nothingAsked;
    ASSERT_TRUE(OpenDialog([&](HWND dialog) { Click(dialog, end); }));
    PumpMessages();
    EXPECT_FALSE(gPreviewZoomed) << end;
    EXPECT_EQ(PreviewPixels(), whole) << end;
    EXPECT_EQ(SendDlgItemMessageA(palette, 1060, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << end;
  }
}

TEST_F(It8Dialog, AFailedRunNamesItsStepAndLeavesOkDisabledUntilLoeschen) {
  struct Case {
    const char* what;
    bool chooseReference;
    DRect frame;  // fractions of the scan area
    uint32_t status;
  };
  const Case cases[] = {
      {"no reference chosen", false, {0, 0, 1, 1}, 1703},
      {"the grey row's place holds colours", true, {0, 0, 1, 0.6}, 1705},
      {"the columns lie twice as wide", true, {0, 0, 0.5, 1}, 1707},
  };
  for (const Case& c : cases) {
    FrameRecord& frame = FrameListHead()->frame;
    frame.originX = c.frame.x * gScanAreaInches.width;
    frame.originY = c.frame.y * gScanAreaInches.height;
    frame.width = c.frame.width * gScanAreaInches.width;
    frame.height = c.frame.height * gScanAreaInches.height;
    ScopedPrompts prompts;
    if (c.chooseReference)
      prompts.Accept(PromptKind::kOpenFile, reference_);
    else
      prompts.Cancel(PromptKind::kOpenFile);
    DialogView failed{}, reset{};
    ASSERT_TRUE(OpenDialog([&](HWND dialog) {
      Run(dialog);
      failed = View(dialog);
      // "Löschen" puts the identity in force, which OK may keep.
      Click(dialog, 1008);
      reset = View(dialog);
      Click(dialog, IDCANCEL);
    })) << c.what;
    EXPECT_TRUE(reset.okEnabled) << c.what;
    EXPECT_EQ(failed.status, TextOf(c.status)) << c.what;
    EXPECT_FALSE(failed.okEnabled) << c.what;
    EXPECT_FALSE(failed.exportEnabled) << c.what;
    EXPECT_TRUE(failed.startEnabled) << c.what;
    EXPECT_EQ(ModeWord(), 1) << c.what;
  }
}

TEST_F(It8Dialog, RefusedWhileAnotherToolRunsAndForNegatives) {
  FrameRecord& frame = FrameListHead()->frame;
  frame.autoLampBrightness = 1;
  gToolDialogBusy = 1;
  EXPECT_FALSE(OpenDialog([](HWND dialog) { Click(dialog, IDCANCEL); }));
  EXPECT_EQ(frame.autoLampBrightness, 1) << "the frame untouched";
  gToolDialogBusy = 0;

  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  ScopedPrompts prompts;
  prompts.Reply(IDOK);
  EXPECT_FALSE(OpenDialog([](HWND dialog) { Click(dialog, IDCANCEL); }));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).titleId, 100u);
  EXPECT_EQ(prompts.Asked(0).textId, 159u);
}

}  // namespace
