#include "ui/output/job_thumbnail_thread_win32.h"

#include <atomic>
#include <memory>

#include "output/job_hooks.h"
#include "output/job_manager.h"
#include "output/job_thumbnails.h"
#include "state/data_source_state.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/output/job_row_win32.h"

namespace {

constexpr DWORD kStopWaitMs = 15000;
constexpr DWORD kStillRunning = 259;

// One entry that lacked its thumbnail when the thread started. The thread
// writes image and drawn, then sets done; only the window's thread reads
// them after that, and it alone touches the entry's own bitmaps.
struct ThumbnailSlot {
  int16_t entry = 0;
  JobItem* item = nullptr;
  bool fromFile = false;  // an image file the thread reads; else the preview, which the window's thread draws from
  JobThumbnailImage image;
  bool drawn = false;
  std::atomic<bool> done{false};
  bool taken = false;
};

HANDLE gThumbnailThread = nullptr;
std::atomic<bool> gThumbnailStop{false};
std::unique_ptr<ThumbnailSlot[]> gSlots;
int gSlotCount = 0;

// The thread reads the entries and never writes them: every change to the
// entries waits until it has stopped.
DWORD WINAPI ThumbnailLoaderThread(void*) {
  for (int i = 0; i < gSlotCount && !gThumbnailStop; ++i) {
    ThumbnailSlot& slot = gSlots[i];
    if (slot.fromFile) slot.drawn = DrawFileThumbnail(*slot.item, &slot.image);
    slot.done.store(true, std::memory_order_release);
    PostMessageA(static_cast<HWND>(gJobManagerWindow), kJobThumbnailReadyMessage, 0, 0);
  }
  return 0;
}

bool DrawsFromFile(const JobItem& item) { return item.Kind() == kJobOverview; }

}  // namespace

void TakeFinishedThumbnails() {
  for (int i = 0; i < gSlotCount; ++i) {
    ThumbnailSlot& slot = gSlots[i];
    if (slot.taken || !slot.done.load(std::memory_order_acquire)) continue;
    slot.taken = true;
    bool made = slot.drawn;
    if (slot.fromFile) {
      if (made) TakeJobThumbnail(*slot.item, &slot.image);
    } else {
      made = BuildThumbnail(*slot.item, 1);
    }
    if (!made) continue;
    RenderJobThumbnail(*slot.item);
    if (gJobList) gJobList->MarkModified();
    RedrawJobRow(slot.entry, 0);
  }
}

void StartJobThumbnailThread() {
  // Not while an entry is edited or the job runs: both change the entries.
  if (gThumbnailThread || !gJobList || IsEditingJobEntry() || gJobRunActive || !gJobList->NeedsThumbnails()) return;
  int lacking = 0;
  for (JobNode* node = gJobList->Head(); node; node = node->next) lacking += !node->item->HasThumbnail();
  gSlots.reset(new ThumbnailSlot[lacking]);
  gSlotCount = 0;
  int16_t entry = 0;
  for (JobNode* node = gJobList->Head(); node; node = node->next) {
    ++entry;
    if (node->item->HasThumbnail()) continue;
    ThumbnailSlot& slot = gSlots[gSlotCount++];
    slot.entry = entry;
    slot.item = node->item;
    slot.fromFile = DrawsFromFile(*node->item);
  }
  gThumbnailStop = false;
  gThumbnailThread = CreateThread(nullptr, 0, ThumbnailLoaderThread, nullptr, 0, nullptr);
  if (!gThumbnailThread) gSlotCount = 0;
}

void StopJobThumbnailThread() {
  if (!gThumbnailThread) return;
  DWORD exitCode = 0;
  if (GetExitCodeThread(gThumbnailThread, &exitCode) && exitCode == kStillRunning) {
    gThumbnailStop = true;
    if (WaitForSingleObject(gThumbnailThread, kStopWaitMs) == WAIT_TIMEOUT) TerminateThread(gThumbnailThread, 1);
  }
  CloseHandle(gThumbnailThread);
  gThumbnailThread = nullptr;
  // What the thread finished goes into the entries before anything changes them.
  TakeFinishedThumbnails();
  gSlotCount = 0;
  gSlots.reset();
}

void InstallJobThumbnailHold() {
  JobWindowHooks hooks = JobWindow();
  hooks.holdJobThumbnails = [](bool held) {
    if (held) StopJobThumbnailThread();
    else StartJobThumbnailThread();
  };
  InstallJobWindowHooks(hooks);
}
