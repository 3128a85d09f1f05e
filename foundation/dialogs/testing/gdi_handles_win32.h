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
