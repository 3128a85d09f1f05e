// Takes every GDI handle the process can still have, as a program that leaks
// them ends up doing, and gives them back when it goes. Window tests count
// them before and after repeated work to see handles the work never gave back.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

class GdiHandlesUsedUp {
 public:
  GdiHandlesUsedUp() {
    constexpr size_t kMost = size_t{1} << 17;
    while (pens_.size() < kMost) {
      HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(pens_.size() & 0xFFFFFF));
      if (!pen) {
        used_up_ = true;
        break;
      }
      pens_.push_back(pen);
    }
  }
  ~GdiHandlesUsedUp() {
    for (HPEN pen : pens_) DeleteObject(pen);
  }
  GdiHandlesUsedUp(const GdiHandlesUsedUp&) = delete;
  GdiHandlesUsedUp& operator=(const GdiHandlesUsedUp&) = delete;

  bool used_up() const { return used_up_; }
  size_t taken() const { return pens_.size(); }

 private:
  std::vector<HPEN> pens_;
  bool used_up_ = false;
};

// How many GDI handles the process can still create; -1 where they do not run out.
inline long GdiHandlesLeft() {
  GdiHandlesUsedUp all;
  return all.used_up() ? static_cast<long>(all.taken()) : -1;
}

// Does the work once, so that what a first run keeps for later (cached fonts,
// a window's device context) is made, then `times` more: the GDI handles those
// later runs kept; -1 where handles do not run out.
template <typename Work>
long GdiHandlesKeptBy(Work work, int times = 4) {
  work();
  const long before = GdiHandlesLeft();
  if (before < 0) return -1;
  for (int i = 0; i < times; ++i) work();
  return before - GdiHandlesLeft();
}

// Repaints a window and its children at once, as the desktop does when it is uncovered.
inline void RepaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
