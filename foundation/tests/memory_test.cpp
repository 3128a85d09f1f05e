// Memory blocks and MemHandles.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "foundation/memory.h"

namespace {

TEST(MemHandle, RecordCarriesMarkerAndSize) {
  MemHandle handle = NewMemHandle(100);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(gMemError, kMemNoError);
  // Four bytes are compared by count, so the marker needs no terminator.
  EXPECT_EQ(std::memcmp(handle->marker, "OTOF", 4), 0);
  EXPECT_EQ(MemHandleSize(handle), 100u);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(handle->data[i], 0) << "zero-filled";
  DisposeMemHandle(handle);
  EXPECT_EQ(gMemError, kMemNoError);
}

TEST(MemHandle, NullHandleAndExhaustionAreReportedInTheErrorWord) {
  EXPECT_EQ(MemHandleSize(nullptr), 0u);
  EXPECT_EQ(gMemError, kMemNullHandleError);
  DisposeMemHandle(nullptr);
  EXPECT_EQ(gMemError, kMemNullHandleError);
  // 0xF0000000 bytes are 3.75 GiB, a request expected to be refused. The handle call also sets the
  // error word, while AllocBlock is checked by its null result alone.
  EXPECT_EQ(NewMemHandle(0xF0000000u), nullptr);
  EXPECT_EQ(gMemError, kMemFullError);
  EXPECT_EQ(AllocBlock(0xF0000000u), nullptr);
}

TEST(MemHandle, ResizeKeepsLargerHandlesAndReplacesSmallerOnes) {
  MemHandle handle = NewMemHandle(100);
  // This byte shows below whether a resize kept the contents or replaced them.
  handle->data[0] = 42;
  MemHandle before = handle;

  ResizeMemHandle(&handle, 50);
  EXPECT_EQ(handle, before) << "shrinking keeps the handle";
  EXPECT_EQ(handle->data[0], 42);
  // The handle still reports 100 after a request for 50, so a caller can't read the requested size
  // back from it.
  EXPECT_EQ(MemHandleSize(handle), 100u);
  ResizeMemHandle(&handle, 100);
  EXPECT_EQ(handle, before) << "the same size keeps the handle";
  EXPECT_EQ(handle->data[0], 42);

  ResizeMemHandle(&handle, 200);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(MemHandleSize(handle), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(handle->data[i], 0) << "growing never carries contents over";

  // Size 0 leaves the caller's variable null, which the next call then accepts as a starting
  // point.
  ResizeMemHandle(&handle, 0);
  EXPECT_EQ(handle, nullptr);

  ResizeMemHandle(&handle, 8);
  ASSERT_NE(handle, nullptr) << "a null variable receives a new handle";
  // A failed growth also leaves the variable null, so the old 8-byte handle can't be reached
  // through it afterwards.
  ResizeMemHandle(&handle, 0xF0000000u);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(gMemError, kMemFullError);
}

TEST(MoveBytes, SourceComesFirstAndOverlapsDoNotSmear) {
  unsigned char bytes[12];
  std::iota(bytes, bytes + 12, 1);
  // A plain front-to-back copy would spread the first 1 over all ten targets. Byte 0 and byte 11
  // lie outside the target and keep 1 and 12.
  MoveBytes(bytes, bytes + 1, 10);  // up by one
  const unsigned char up[12] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12};
  EXPECT_EQ(std::memcmp(bytes, up, 12), 0);

  std::iota(bytes, bytes + 12, 1);
  // Here a back-to-front copy would smear the 11. Position 10 is only read, so 11 appears twice in
  // the result.
  MoveBytes(bytes + 1, bytes, 10);  // down by one
  const unsigned char down[12] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12};
  EXPECT_EQ(std::memcmp(bytes, down, 12), 0);
}

// A block brought in at once keeps its bytes: the zeros of a fresh block, and
// what was written, over sizes below a page, across pages and over several
// pieces of the system call.
TEST(PrefaultBlock, LeavesEveryByteAsItWas) {
  PrefaultBlock(nullptr, 100);
  for (uint32_t size : {1u, 4095u, 10000u, 9u << 20}) {
    auto* block = static_cast<uint8_t*>(AllocBlock(size));
    ASSERT_NE(block, nullptr) << size;
    PrefaultBlock(block, size);
    // Steps of 997 keep the check of the 9 MiB block short and land at varying offsets within the
    // pages.
    for (uint32_t i = 0; i < size; i += 997) ASSERT_EQ(block[i], 0) << size << " byte " << i;
    // The pattern repeats only every 256 bytes, so zeroed or shifted contents would show in the
    // second check.
    for (uint32_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(i * 7 + 3);
    PrefaultBlock(block, size);
    for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(block[i], static_cast<uint8_t>(i * 7 + 3)) << size << " byte " << i;
    FreeBlock(block);
  }
}

}  // namespace
