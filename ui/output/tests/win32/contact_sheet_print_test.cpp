// The contact sheet printed for real on the capture printer (Wine's PostScript
// driver writing to a file, installed by tools/printcapture): each case keeps
// its PostScript beside the capture file, and check_contact_sheet.py renders
// and checks it. Without that printer the cases report skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "output/overview_grid.h"
#include "ui/output/tests/win32/capture_printer_win32.h"
#include "ui/output/contact_sheet.h"

namespace {

std::string KeptFile(const std::string& capture, const char* name) {
  return capture.substr(0, capture.find_last_of('\\') + 1) + name + ".ps";
}

HBITMAP SolidBitmap(int width, int height, COLORREF colour) {
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all = {0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

void SheetCaption(int number, char* text) {
  if (number == 0)
    lstrcpyA(text, "Kontaktbogen der Testbilder");
  else
    wsprintfA(text, "Testbild %d", number);
}

// Cells as the overview holds them: every third one without a thumbnail
// (its render failed), the others alternately landscape blue and portrait green.
class ContactSheetPrintTest : public testing::Test {
 protected:
  void SetUp() override {
    capture_ = CapturePrinterFile();
    if (capture_.empty()) GTEST_SKIP() << "the capture printer is not installed";
    DeleteFileA(capture_.c_str());
    owner_ = CreateWindowExA(0, "STATIC", "Overview", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    for (OverviewCellRecord& cell : cells_)
      if (cell.thumbnail) DeleteObject(static_cast<HBITMAP>(cell.thumbnail));
    if (owner_) DestroyWindow(owner_);
  }

  void MakeCells(int count) {
    cells_.resize(count);
    for (int i = 0; i < count; ++i) {
      OverviewCellRecord& cell = cells_[i];
      if (i % 3 == 1) continue;
      bool landscape = i % 2 == 0;
      int width = landscape ? 120 : 80, height = landscape ? 80 : 120;
      cell.thumbnail = SolidBitmap(width, height, landscape ? RGB(0, 0, 255) : RGB(0, 160, 0));
      cell.thumbnailRect = {0, 0, width, height};
    }
  }

  // The job the capture printer wrote, kept under the case's name for the checker.
  void KeepCapture(const char* name) {
    std::string kept = KeptFile(capture_, name);
    ASSERT_TRUE(CopyFileA(capture_.c_str(), kept.c_str(), FALSE)) << "no print job was written to " << capture_;
  }

  std::string capture_;
  HWND owner_ = nullptr;
  std::vector<OverviewCellRecord> cells_;
};

TEST_F(ContactSheetPrintTest, AllCellsOnTwoPages) {
  MakeCells(26);
  cells_[0].selected = 1;  // a single selected cell offers no selection
  ScopedPrompts prompts;
  prompts.Print(kCapturePrinter);
  ContactSheetPrint(owner_, cells_.data(), static_cast<int>(cells_.size()), SheetCaption);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).owner, owner_);
  EXPECT_FALSE(prompts.Asked(0).selectionOffered);
  KeepCapture("sheet_all");
}

TEST_F(ContactSheetPrintTest, TheChosenSelectionWithoutCaptionCallback) {
  MakeCells(10);
  for (int cell : {2, 5, 9}) cells_[cell - 1].selected = 1;
  ScopedPrompts prompts;
  prompts.Print(kCapturePrinter, true);
  ContactSheetPrint(owner_, cells_.data(), static_cast<int>(cells_.size()), nullptr);
  EXPECT_TRUE(prompts.Asked(0).selectionOffered);
  KeepCapture("sheet_selection");
}

TEST_F(ContactSheetPrintTest, CancelledDialogPrintsNothing) {
  MakeCells(4);
  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kPrint);
  ContactSheetPrint(owner_, cells_.data(), static_cast<int>(cells_.size()), SheetCaption);
  EXPECT_EQ(GetFileAttributesA(capture_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ContactSheetPrintTest, UnknownPrinterPrintsNothing) {
  MakeCells(4);
  ScopedPrompts prompts;
  prompts.Print("Kein solcher Drucker");
  ContactSheetPrint(owner_, cells_.data(), static_cast<int>(cells_.size()), SheetCaption);
  EXPECT_EQ(GetFileAttributesA(capture_.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
