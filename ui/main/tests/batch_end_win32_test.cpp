// The end-of-batch notice: shown with the module's texts, closed by OK, and
// its sound, which plays while the notice shows.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <string>
#include <thread>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/prompts.h"
#include "ui/main/batch_end.h"

namespace {

// While a sound plays, another one asked not to stop it is refused; one that
// starts instead is stopped again at once.
bool SoundPlaying() {
  if (PlaySoundA(MAKEINTRESOURCEA(kBatchEndSoundId), GetModuleHandleA(nullptr),
                 SND_RESOURCE | SND_ASYNC | SND_NOSTOP | SND_NODEFAULT)) {
    PlaySoundA(nullptr, nullptr, 0);
    return false;
  }
  return true;
}

// The real box, not the test programs' answer to unexpected prompts.
void AnnounceWithTheRealBox() {
  PromptResponder* const testDefault = InstalledPromptResponder();
  InstallPromptResponder(nullptr);
  AnnounceBatchEnd();
  InstallPromptResponder(testDefault);
}

TEST(BatchEnd, NoticeShowsAndTheSoundIsAResource) {
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(kBatchEndSoundId), "WAVE"), nullptr);

  std::atomic<bool> seen{false};
  std::string text;
  // Plays the person who reads the notice and presses OK.
  std::thread reader([&] {
    HWND box = WaitForModalDialog("Hinweis");
    char buffer[64] = {};
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
    text = buffer;
    seen = true;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  AnnounceWithTheRealBox();
  reader.join();
  EXPECT_TRUE(seen);
  EXPECT_EQ(text, "Stapel Ende.");
}

// The test's ALSA configuration gives Wine a null wave device (ALSA_CONFIG_PATH).
TEST(BatchEnd, TheSoundPlaysWhileTheNoticeShowsAndStopsWithIt) {
  if (waveOutGetNumDevs() == 0) GTEST_SKIP() << "no wave device to play on";
  std::atomic<bool> playingWhileShown{false};
  std::thread reader([&] {
    HWND box = WaitForModalDialog("Hinweis");
    playingWhileShown = SoundPlaying();
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  });
  AnnounceWithTheRealBox();
  reader.join();
  EXPECT_TRUE(playingWhileShown);
  EXPECT_TRUE(WaitUntil([] { return !SoundPlaying(); }, 2000)) << "the sound goes on after the notice";
}

}  // namespace
