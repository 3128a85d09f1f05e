/*
 * Runs one background thread that builds the missing thumbnails of the open job and posts each
 * finished entry to the job manager's window. A kept handle blocks another start even after the
 * thread has ended, so a stop must come between two starts.
 */
#include "output/ui/job_thumbnail_thread_win32.h"

#include <atomic>

#include "output/job_manager.h"
#include "output/ui/job_manager_window_win32.h"
#include "state/data_source_state.h"

namespace {

constexpr DWORD kStopWaitMs = 15000;
// The exit code that GetExitCodeThread reports while a thread still runs.
constexpr DWORD kStillRunning = 259;

HANDLE gThumbnailThread = nullptr;
std::atomic<bool> gThumbnailStop{false};

DWORD WINAPI ThumbnailLoaderThread(void*) {
  // The count is read again after every row: the window stops this thread
  // before it changes the entries.
  for (int16_t n = 1; !gThumbnailStop && gJobList && n <= gJobList->Count(); ++n) {
    if (gJobList->EntryHasThumbnail(n)) continue;
    gJobList->BuildEntryThumbnail(n);
    PostMessageA(static_cast<HWND>(gJobManagerWindow), kJobThumbnailReadyMessage, n, 0);
  }
  return 0;
}

}  // namespace

void StartJobThumbnailThread() {
  if (gThumbnailThread || !gJobList || !gJobList->NeedsThumbnails()) return;
  // Cleared before the thread exists, since an earlier stop may have left it true.
  gThumbnailStop = false;
  gThumbnailThread = CreateThread(nullptr, 0, ThumbnailLoaderThread, nullptr, 0, nullptr);
}

void StopJobThumbnailThread() {
  if (!gThumbnailThread) return;
  DWORD exitCode = 0;
  if (GetExitCodeThread(gThumbnailThread, &exitCode) && exitCode == kStillRunning) {
    // Read between rows only: a thumbnail being built is finished first.
    gThumbnailStop = true;
    if (WaitForSingleObject(gThumbnailThread, kStopWaitMs) == WAIT_TIMEOUT) TerminateThread(gThumbnailThread, 1);
  }
  CloseHandle(gThumbnailThread);
  gThumbnailThread = nullptr;
}
