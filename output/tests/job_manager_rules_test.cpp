// The job manager's rules: which icon buttons and menu items are available,
// what a row of the format list does, and the job's title.
#include <gtest/gtest.h>

#include <cstring>

#include "output/job_list.h"
#include "output/job_manager.h"

namespace {

// Each case pairs one input set with one control id and the expected answer, and every input set
// is a copy of the idle one with one or two members changed.
TEST(JobManagerRules, IconButtonAvailability) {
  // The values follow the member order of JobButtonInputs, so reordering members there changes
  // this baseline without a compile error.
  const JobButtonInputs idle{false, true, false, 0, true};
  struct Case {
    const char* what;
    JobButtonInputs inputs;
    int control;
    bool available;
  };
  JobButtonInputs running = idle, noJob = idle, editing = idle, noOverview = idle;
  running.runActive = true;
  noJob.hasJob = false;
  editing.editing = true;
  noOverview.overviewOffered = false;
  // The inputs come in by value, so the shared base sets keep their row count: selected(idle, 2)
  // leaves idle at 0 for the cases after it.
  auto selected = [](JobButtonInputs inputs, int n) {
    inputs.selectedRows = n;
    return inputs;
  };
  const Case cases[] = {
      {"add frame", idle, kJobAddFrameButton, true},
      {"add all", idle, kJobAddAllFramesButton, true},
      {"overview offered", idle, kJobAddOverviewButton, true},
      {"overview not offered", noOverview, kJobAddOverviewButton, false},
      {"delete, none selected", idle, kJobDeleteButton, false},
      {"delete, two selected", selected(idle, 2), kJobDeleteButton, true},
      {"edit, one selected", selected(idle, 1), kJobEditButton, true},
      {"edit, two selected", selected(idle, 2), kJobEditButton, false},
      {"copy parameters, not editing", selected(idle, 2), kJobCopyParametersButton, false},
      {"run: add frame", running, kJobAddFrameButton, false},
      {"run: edit", selected(running, 1), kJobEditButton, false},
      {"no job: add all", noJob, kJobAddAllFramesButton, false},
      {"editing: edit", editing, kJobEditButton, true},
      {"editing: copy, one selected", selected(editing, 1), kJobCopyParametersButton, false},
      {"editing: copy, two selected", selected(editing, 2), kJobCopyParametersButton, true},
      {"editing: add frame", editing, kJobAddFrameButton, false},
      {"editing: delete", selected(editing, 2), kJobDeleteButton, false},
      {"editing: overview", editing, kJobAddOverviewButton, false},
      {"not a button", idle, 1010, false},
  };
  // The label is streamed into the failure message, because the line number is the same for every
  // case.
  for (const Case& c : cases) EXPECT_EQ(IsJobButtonAvailable(c.control, c.inputs), c.available) << c.what;
}

TEST(JobManagerRules, MenuItemsByEditModeAndJob) {
  // Positions 0..9: Neu, Öffnen, -, Schließen, Speichern, Speichern als, -, Löschen, -, Multi Job.
  const bool withJob[] = {true, true, false, true, true, true, false, true, false, true};
  // Without a job only positions 3, 4 and 5 drop out; position 7 stays enabled because it does not
  // depend on an open job.
  const bool withoutJob[] = {true, true, false, false, false, false, false, true, false, true};
  // Edit mode outranks the open job: only position 9 stays enabled. Positions 2, 6 and 8 are
  // separators and are disabled in all three tables.
  const bool editing[] = {false, false, false, false, false, false, false, false, false, true};
  for (int p = 0; p < 10; ++p) {
    EXPECT_EQ(IsJobMenuItemEnabled(p, false, true), withJob[p]) << p;
    EXPECT_EQ(IsJobMenuItemEnabled(p, false, false), withoutJob[p]) << p;
    EXPECT_EQ(IsJobMenuItemEnabled(p, true, true), editing[p]) << p;
  }
}

// The action depends on both the row number and the row's value: row 2 sets a format with value 0
// but does nothing with kFormatRowNoChoice. A row of -1, meaning no row, also does nothing.
TEST(JobManagerRules, FormatRows) {
  for (int row = 0; row < 4; ++row) EXPECT_EQ(FormatRowActionOf(row, 0), FormatRowAction::kSetFormat);
  EXPECT_EQ(FormatRowActionOf(4, kFormatRowSeparator), FormatRowAction::kNone);
  EXPECT_EQ(FormatRowActionOf(5, 0), FormatRowAction::kDcsOptions);
  EXPECT_EQ(FormatRowActionOf(6, 0), FormatRowAction::kJpegOptions);
  EXPECT_EQ(FormatRowActionOf(2, kFormatRowNoChoice), FormatRowAction::kNone);
  EXPECT_EQ(FormatRowActionOf(-1, 0), FormatRowAction::kNone);

  // The text is cut in place, and the blank before the bracket goes too, so the result is "TIFF"
  // and not "TIFF ".
  char text[32] = "TIFF (*.tif)";
  CutBeforeFileTypePattern(text);
  EXPECT_STREQ(text, "TIFF");
  std::strcpy(text, "JPEG");
  CutBeforeFileTypePattern(text);
  EXPECT_STREQ(text, "JPEG");
}

TEST(JobManagerRules, TitleCarriesAStarWhileModifiedAndFrameNamesAreFoundWithoutCase) {
  // The first byte is the length of the text after it: 10 for the vendor, 3 for the model.
  const unsigned char vendor[] = "\x0AQuillbrook";
  const unsigned char model[] = "\x03ZIR";
  JobList list(vendor, model, "Auftrag");
  // Marked as stored first, so that the star seen later can only come from MarkModified.
  list.MarkStored();
  char title[64];
  JobTitle(list, title, sizeof title);
  EXPECT_STREQ(title, "Auftrag");
  list.MarkModified();
  JobTitle(list, title, sizeof title);
  EXPECT_STREQ(title, "Auftrag *");

  // The lookup goes through gJobList, which does not point at this list yet, so no name is found.
  EXPECT_FALSE(JobListHasFrameName("Rahmen"));
  FrameRecord frame = {};
  frame.hasName = 1;
  std::strcpy(frame.name, "Rahmen");
  ASSERT_NE(list.AddJobItem(&frame, 0, kJobCurrentSource, "", nullptr), nullptr);
  gJobList = &list;
  EXPECT_TRUE(JobListHasFrameName("RAHMEN"));
  EXPECT_FALSE(JobListHasFrameName("Andere"));
  // The list is a local object, so the global must let go of it before the test returns, or later
  // code would follow a dangling pointer.
  gJobList = nullptr;
  list.MarkStored();
}

}  // namespace
