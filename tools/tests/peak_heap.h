// The most heap the process held at once while a watch was open, and the
// largest single block allocated meanwhile, counted through the allocation
// hooks of the sanitizer runtime (the host and fuzz builds): every block
// allocated adds its size, every block freed takes it away again. Without that runtime nothing is counted, and a test of a bound
// says it could not check it.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZIR_COUNTS_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIR_COUNTS_HEAP 1
#endif
#endif

#ifdef ZIR_COUNTS_HEAP
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                          void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace peak_heap {

struct Counters {
  std::atomic<long long> held{0};
  std::atomic<long long> peak{0};
  std::atomic<size_t> largest{0};
};

inline Counters& Heap() {
  static Counters counters;
  return counters;
}

#ifdef ZIR_COUNTS_HEAP
template <typename T>
void RaiseTo(std::atomic<T>& most, T value) {
  T seen = most.load();
  while (value > seen && !most.compare_exchange_weak(seen, value)) {
  }
}

inline void OnAllocate(const volatile void*, size_t bytes) {
  RaiseTo(Heap().peak, Heap().held += static_cast<long long>(bytes));
  RaiseTo(Heap().largest, bytes);
}
inline void OnFree(const volatile void* p) { Heap().held -= static_cast<long long>(__sanitizer_get_allocated_size(p)); }
#endif

// True where the heap is counted.
inline bool CountsHeap() {
#ifdef ZIR_COUNTS_HEAP
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
  return installed;
#else
  return false;
#endif
}

// Opened before the work; bytes() is the most held above the opening level,
// largest_block() the largest block allocated since the opening.
class PeakHeap {
 public:
  PeakHeap() {
    CountsHeap();
    start_ = Heap().held.load();
    Heap().peak = start_;
    Heap().largest = 0;
  }
  size_t bytes() const {
    const long long above = Heap().peak.load() - start_;
    return above > 0 ? static_cast<size_t>(above) : 0;
  }
  size_t largest_block() const { return Heap().largest.load(); }

 private:
  long long start_ = 0;
};

}  // namespace peak_heap
