// The largest single heap block allocated while a watch is open, counted
// through the allocation hooks of the sanitizer runtime (the host and fuzz
// builds). Where there is no such runtime nothing is counted and tests of a
// bound report that they could not check it.
#ifndef IMAGELIB_TESTS_LARGEST_ALLOCATION_H
#define IMAGELIB_TESTS_LARGEST_ALLOCATION_H

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ZIR_COUNTS_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZIR_COUNTS_ALLOCATIONS 1
#endif
#endif

#ifdef ZIR_COUNTS_ALLOCATIONS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                          void (*free_hook)(const volatile void*));
#endif

namespace allocation_test {

inline std::atomic<size_t>& Largest() {
  static std::atomic<size_t> largest{0};
  return largest;
}

#ifdef ZIR_COUNTS_ALLOCATIONS
inline void CountAllocation(const volatile void*, size_t bytes) {
  size_t seen = Largest().load();
  while (bytes > seen && !Largest().compare_exchange_weak(seen, bytes)) {
  }
}
inline void IgnoreFree(const volatile void*) {}
#endif

// True where allocations are counted.
inline bool CountsAllocations() {
#ifdef ZIR_COUNTS_ALLOCATIONS
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
  return installed;
#else
  return false;
#endif
}

// Opened before the work, read after it.
class LargestAllocation {
 public:
  LargestAllocation() {
    CountsAllocations();
    Largest() = 0;
  }
  size_t bytes() const { return Largest().load(); }
};

}  // namespace allocation_test

#endif
