// The decoded-lines file: its layout, and when the fixed file is reused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/jpeg/jpeg_decoded_lines.h"

namespace {

// Keeps the information block and the layout that points into it together. Because layout holds a
// pointer to info's bytes, a Layout must outlive its use, and each variation below is a freshly
// built one, not a copy. The layout describes 4 lines of 6 bytes.
struct Layout {
  std::vector<uint8_t> info = std::vector<uint8_t>(kDecodedLinesInfoBytes);
  DecodedLinesLayout layout;
  Layout() {
    for (size_t i = 0; i < info.size(); ++i) info[i] = static_cast<uint8_t>(i * 3);
    layout = DecodedLinesLayout{"C:\\bilder\\foto.jpg", info.data(), FileStamp{1234, 5678, 0, 0}, 0x1122334455667788ull, 6, 4};
  }
};

std::vector<uint8_t> Line(uint32_t line) { return std::vector<uint8_t>(6, static_cast<uint8_t>(line * 11)); }

// Line numbers start at 1. A failed ASSERT leaves just this helper, not the test that called it.
void WriteAllLines(DecodedLinesFile& file) {
  for (uint32_t line = 1; line <= 4; ++line) ASSERT_TRUE(file.WriteLine(line, Line(line).data()));
}

// The fixed path is shared by these tests, and a complete file left there would be reused by the
// next Open. It is therefore deleted both before and after each test.
class DecodedLines : public ::testing::Test {
 protected:
  void SetUp() override { DeleteFileAt(FixedDecodedLinesPath().c_str()); }
  void TearDown() override { DeleteFileAt(FixedDecodedLinesPath().c_str()); }
  Layout l;
};

TEST_F(DecodedLines, HeaderIsPathThenInformationThenLineRecords) {
  DecodedLinesFile file;
  ASSERT_TRUE(file.Open(false, l.layout));
  WriteAllLines(file);
  // Marking comes before Close: a fixed file closed without the mark is deleted, and there would
  // be nothing to inspect.
  ASSERT_TRUE(file.MarkComplete());
  file.Close();

  FileHandle raw = OpenFileForReading(FixedDecodedLinesPath().c_str());
  ASSERT_NE(raw, nullptr);
  uint64_t size = 0;
  ASSERT_TRUE(GetFileSize(raw, &size));
  // The header is 256 bytes of path and 1044 of information, followed by 24 bytes of lines and 24
  // more bytes at the end, 1348 in all.
  EXPECT_EQ(size, 1300u + 4 * 6 + 24);
  std::vector<uint8_t> header(1300);
  ASSERT_TRUE(ReadBytesAt(raw, 0, header.data(), 1300));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header.data())), "C:\\bilder\\foto.jpg");
  // The path field is 256 bytes, and its last byte stays zero behind the short path.
  EXPECT_EQ(header[255], 0);
  EXPECT_EQ(std::vector<uint8_t>(header.begin() + 256, header.end()), l.info);
  std::vector<uint8_t> third(6);
  ASSERT_TRUE(ReadBytesAt(raw, 1300 + 2 * 6, third.data(), 6));
  EXPECT_EQ(third, Line(3));
  CloseFile(raw);
}

TEST_F(DecodedLines, CompleteMatchingFileIsReusedAndServesLines) {
  {
    // The inner scope ends the first object without a call to Close; its destructor must leave the
    // completed file in place for the next one.
    DecodedLinesFile file;
    ASSERT_TRUE(file.Open(false, l.layout));
    WriteAllLines(file);
    ASSERT_TRUE(file.MarkComplete());
  }
  DecodedLinesFile again;
  ASSERT_TRUE(again.Open(false, l.layout));
  EXPECT_TRUE(again.IsComplete());
  std::vector<uint8_t> line(6);
  ASSERT_TRUE(again.ReadLine(2, line.data()));
  EXPECT_EQ(line, Line(2));
  // Valid lines are 1 to 4, so both 5 and 0 are refused, even on a complete file.
  EXPECT_FALSE(again.ReadLine(5, line.data()));
  EXPECT_FALSE(again.ReadLine(0, line.data()));
}

// A changed source file, other information, other corrections or a decode
// that stopped short all make the fixed file start anew.
TEST_F(DecodedLines, StaleOrIncompleteFilesAreNotReused) {
  {
    DecodedLinesFile file;
    ASSERT_TRUE(file.Open(false, l.layout));
    WriteAllLines(file);
    ASSERT_TRUE(file.MarkComplete());
  }
  Layout rewritten;
  // The smallest change of the time stamp is enough to reject the file.
  rewritten.layout.stamp.timeLow += 1;
  DecodedLinesFile file;
  ASSERT_TRUE(file.Open(false, rewritten.layout));
  EXPECT_FALSE(file.IsComplete());
  file.Close();

  {
    // Opening with the changed layout replaced the complete file. It is written again before each
    // new variation, since without a complete file to reject, a result of not complete would prove
    // nothing.
    DecodedLinesFile complete;
    ASSERT_TRUE(complete.Open(false, l.layout));
    WriteAllLines(complete);
    ASSERT_TRUE(complete.MarkComplete());
  }
  Layout regamma;
  regamma.layout.corrections += 1;
  DecodedLinesFile corrected;
  ASSERT_TRUE(corrected.Open(false, regamma.layout));
  EXPECT_FALSE(corrected.IsComplete());
  corrected.Close();

  // Three of the four lines are written and the file is never marked, so Close deletes it instead
  // of leaving it for reuse.
  DecodedLinesFile incomplete;
  ASSERT_TRUE(incomplete.Open(false, l.layout));
  ASSERT_TRUE(incomplete.WriteLine(1, Line(1).data()));
  ASSERT_TRUE(incomplete.WriteLine(2, Line(2).data()));
  ASSERT_TRUE(incomplete.WriteLine(3, Line(3).data()));
  incomplete.Close();
  EXPECT_FALSE(FileExists(FixedDecodedLinesPath().c_str()));

  Layout otherInfo;
  // The layout points at these bytes, so changing them after construction changes what Open
  // compares.
  otherInfo.info[0] ^= 1;
  {
    DecodedLinesFile file2;
    ASSERT_TRUE(file2.Open(false, l.layout));
    WriteAllLines(file2);
    ASSERT_TRUE(file2.MarkComplete());
  }
  DecodedLinesFile file3;
  ASSERT_TRUE(file3.Open(false, otherInfo.layout));
  EXPECT_FALSE(file3.IsComplete());
}

TEST_F(DecodedLines, UniqueFileIsAlwaysDeleted) {
  DecodedLinesFile file;
  ASSERT_TRUE(file.Open(true, l.layout));
  WriteAllLines(file);
  // A unique file is marked complete here as well, to show that the mark does not turn it into the
  // reusable fixed file.
  ASSERT_TRUE(file.MarkComplete());
  file.Close();
  EXPECT_FALSE(FileExists(FixedDecodedLinesPath().c_str()));
}

// Two pictures decoding at once each have a file of their own.
TEST_F(DecodedLines, UniqueFilesOpenAtOnceKeepTheirOwnLines) {
  DecodedLinesFile first, second;
  ASSERT_TRUE(first.Open(true, l.layout));
  ASSERT_TRUE(second.Open(true, l.layout));
  WriteAllLines(first);
  for (uint32_t line = 1; line <= 4; ++line) {
    std::vector<uint8_t> other = Line(line);
    other[0] ^= 0xFF;
    ASSERT_TRUE(second.WriteLine(line, other.data()));
  }
  for (uint32_t line = 1; line <= 4; ++line) {
    std::vector<uint8_t> read(6);
    ASSERT_TRUE(first.ReadLine(line, read.data()));
    EXPECT_EQ(read, Line(line)) << "line " << line;
  }
}

}  // namespace
