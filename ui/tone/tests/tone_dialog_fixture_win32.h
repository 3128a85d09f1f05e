// A tone dialog run for real, modally, over an owner window that stands in for
// the main dialog, on a current frame made by the frame initialiser. Input is
// the test's own scripted system (keys, cursor, clock); a robot thread plays
// the person once the dialog shows.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/global_dib.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "ui/tone/tool_dialog_frame_win32.h"

// Each paint of the main window's preview control (a render that showed), with the lattice mode after it.
inline std::vector<int> gPreviewPaints;
inline WNDPROC gPreviewStaticProc = nullptr;

inline LRESULT CALLBACK CountingPreview(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) gPreviewPaints.push_back(gPreviewLatticeMode);
  return CallWindowProcA(gPreviewStaticProc, window, message, wParam, lParam);
}

template <typename ScriptedInput>
class ToneDialogTest : public testing::Test {
 protected:
  static constexpr int kPreviewControl = 1047;
  static constexpr int kHintLine = 1214;

  void SetUp() override {
    ResetDataSourceState();
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    InstallSystemServices(&input_);
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 700, 560, nullptr,
                             nullptr, nullptr, nullptr);
    gMainDialog = owner_;
    SetDefault(gDefaults, kDefaultLivePreview, uint8_t{1});
    BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &lightSource_});
  }
  void TearDown() override {
    DeleteAllFrames();
    gCurrentFrame = nullptr;
    DestroyWindow(owner_);
    BindToneEngine(ToneEngineSources{nullptr, nullptr, nullptr});
    InstallSystemServices(nullptr);
    ResetDataSourceState();
  }

  // The main window's preview control on the owner, its paints counted in gPreviewPaints.
  void AddCountedPreview() {
    HWND preview = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, owner_,
                                   reinterpret_cast<HMENU>(kPreviewControl), nullptr, nullptr);
    gPreviewStaticProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(preview, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingPreview)));
    gPreviewPaints.clear();
  }

  // The main window's hint line (1214) on the owner.
  void AddHintLine() {
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 520, 600, 16, owner_,
                    reinterpret_cast<HMENU>(kHintLine), nullptr, nullptr);
  }
  // The real pointer on the dialog's control, then one tick of the dialog's
  // hint timer: the hint line's text after it.
  std::string HintShownOver(HWND dialog, int control) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, control), &r);
    // The hint looks where the pointer is: the move is waited for until the dialog took it.
    InputSteps(dialog).Move(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    SendMessageA(dialog, WM_TIMER, kHintTimerId, 0);
    char text[300] = "";
    GetDlgItemTextA(owner_, kHintLine, text, sizeof text);
    return text;
  }

  // Gamma 1 for both light paths, so that curves read as the plain tables.
  static void UseUnitGamma() {
    SetDefault(gDefaults, kDefaultGammaReflective, 1.0);
    SetDefault(gDefaults, kDefaultGammaTransparency, 1.0);
  }

  // A current frame of the colour mode and depth, made by the frame initialiser.
  FrameRecord* SeedFrame(uint32_t colorMode = kColorModeRgb, uint8_t bits = 8) {
    FrameRecord frame{};
    FrameInitInputs inputs = {};
    inputs.defaults = &gDefaults;
    InitFrameRecordWith(&frame, true, inputs);
    frame.colorMode = colorMode;
    frame.bitsPerChannel = bits;
    AppendFrameNode(NewFrameNode(frame));
    gCurrentFrame = &FrameListHead()->frame;
    gToneChannelMask = colorMode == kColorModeRgb ? kToneMaskAllColors : kToneMaskMaster;
    return gCurrentFrame;
  }

  // Runs the dialog over the owner; the robot's steps start once a visible
  // dialog with the caption shows.
  void RunModal(const char* caption, void (*runDialog)(HWND owner), std::function<void(HWND)> steps) {
    std::thread robot([caption, steps] { steps(WaitForModalDialog(caption)); });
    runDialog(owner_);
    robot.join();
  }

  ScriptedInput input_;
  HWND owner_ = nullptr;
  uint8_t lightSource_ = 0;
};
