// A chooser draws the embedded thumbnail of each file it shows, again on every
// scroll: each drawing gives back its DIB section, memory DCs and palette.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "readers/reader_errors.h"
#include "readers/reader_factory.h"
#include "readers/tests/test_bitmap.h"

namespace {

TEST(EmbeddedThumbnail, DrawingAgainKeepsNoGdiHandle) {
  constexpr int32_t kWidth = 40, kHeight = 30;
  TestBitmap bitmap = CreateTestBitmap(kWidth, kHeight);
  ASSERT_NE(bitmap.handle, nullptr);
  for (const char* file : {"thumb1036.jpg", "own_thumb1036.psd", "own_thumb1033.psd"}) {
    std::unique_ptr<ImageFileReader> reader = CreateImageFileReader(file, 0, false);
    ASSERT_NE(reader, nullptr) << file;
    ASSERT_EQ(reader->ReadHeader(nullptr), kReaderOk) << file;
    const long kept = GdiHandlesKeptBy([&] {
      EXPECT_TRUE(reader->ReadThumbnailLines(bitmap.handle, bitmap.bits, kWidth, kHeight, bitmap.rowBytes, 3)) << file;
    });
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << file;
  }
  DeleteTestBitmap(bitmap);
}

}  // namespace
