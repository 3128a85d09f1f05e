// The IT8 reference file reader: the CGATS text the target comes with, its
// keywords, format section, data rows and completeness; the file chooser;
// and the copy into the calibration tables.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "color/calibration_tables.h"
#include "color/it8_reference.h"
#include "color/tests/color_test_support.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"

namespace {

// The values the test files give patch (r, c); row 12 is the grey row.
double ValueOf(char field, int r, int c) {
  // Within a patch X, Y and Z lie exactly 1 apart, so a column read into the wrong field shows:
  // A01 has 1, 2 and 3. No value has more than two decimals, so the six that std::to_string writes
  // keep it intact. None is 0 either (a and b miss it by 0.5 and 0.25), so a stored value can't
  // pass for an empty field.
  switch (field) {
    case 'X': return 1 + r + c / 100.0;
    case 'Y': return 2 + r + c / 100.0;
    case 'Z': return 3 + r + c / 100.0;
    case 'L': return 10 + 5 * r + c * 0.25;
    case 'a': return c - 11.5;
    default: return r - 6.25;
  }
}

// Indexes count from 0 and keys from 1: (0, 0) gives A01, (11, 21) gives L22 and (12, 4) gives
// GS5. Only the letter rows pad the number to two digits.
std::string KeyOf(int r, int c) {
  char key[16];
  if (r == 12) std::snprintf(key, sizeof key, "GS%d", c + 1);
  else std::snprintf(key, sizeof key, "%c%02d", 'A' + r, c + 1);
  return key;
}

// A reference file written from its format line: the first column gets the
// patch's key, each field's column the patch's value, other columns a plain number.
struct TextLayout {
  std::string format = "SAMPLE_ID XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B";
  std::string separator = " ";
  // An entry has to be spelled exactly as KeyOf writes it, or the patch stays in the file.
  std::set<std::string> skipped;       // keys left out
  // These lines are written as they stand, without the separator or the format, so a case must
  // supply the columns itself. They come before END_DATA and are therefore still data.
  std::vector<std::string> extraRows;  // data lines after the patches
  std::string lineEnd = "\n";
};

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// Runs of blanks and tabs count as one gap. After the last word end is npos: substr then takes the
// rest of the line, and the next search from npos finds nothing and ends the loop.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
    const size_t end = line.find_first_of(" \t", at);
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The two counts stay 7 and 286 (13 rows of 22) whatever the layout leaves out or adds. The cases
// with fewer columns or rows that still expect success therefore also require that the parser
// doesn't insist on these counts.
std::string TextOf(const TextLayout& layout) {
  const std::string& e = layout.lineEnd;
  std::string text = "IT8.7/2" + e + "ORIGINATOR\t\"test\"" + e + "# a comment" + e + e + "NUMBER_OF_FIELDS 7" + e +
                     "BEGIN_DATA_FORMAT" + e + layout.format + e + "END_DATA_FORMAT" + e + "NUMBER_OF_SETS 286" + e +
                     "BEGIN_DATA" + e;
  // The upper-case copy only serves to pick the values; the format line in the text keeps its own
  // spelling, which lets a case test lower-case names.
  const std::vector<std::string> fields = Words(Upper(layout.format));
  for (int r = 0; r <= 12; ++r) {
    for (int c = 0; c < 22; ++c) {
      const std::string key = KeyOf(r, c);
      if (layout.skipped.count(key)) continue;
      std::string line;
      for (const std::string& f : fields) {
        if (!line.empty()) line += layout.separator;
        const char field = f == "XYZ_X" ? 'X' : f == "XYZ_Y" ? 'Y' : f == "XYZ_Z" ? 'Z' : f == "LAB_L" ? 'L'
                         : f == "LAB_A" ? 'a' : f == "LAB_B" ? 'b' : 0;
        // The key goes into the first column whatever that column is called. With a format
        // starting SAMPLE_LOC SAMPLE_ID the key stands under SAMPLE_LOC and SAMPLE_ID gets 17.
        line += line.empty() ? key : field ? std::to_string(ValueOf(field, r, c)) : "17";
      }
      text += line + e;
    }
  }
  for (const std::string& row : layout.extraRows) text += row + e;
  return text + "END_DATA" + e;
}

struct Parsed {
  bool result;
  It8ReferenceData data;
};

// The parser over a handle holding the text and its NUL, as the file reader makes it.
Parsed Parse(const std::string& text) {
  MemHandle handle = NewMemHandle(static_cast<uint32_t>(text.size() + 1));
  std::memcpy(handle->data, text.data(), text.size());
  Parsed parsed;
  // The fill makes untouched fields visible: where a test expects 0 in a flag or a value, the
  // parser must have written that 0 itself.
  std::memset(&parsed.data, 0xAB, sizeof parsed.data);
  parsed.result = ParseIt8Reference(handle, &parsed.data);
  DisposeMemHandle(handle);
  return parsed;
}

// Lets the tests walk all 13 rows in one loop although the parsed data keeps the grey patches in
// an array of their own.
const It8Patch& PatchOf(const It8ReferenceData& d, int r, int c) { return r == 12 ? d.grey[c] : d.rows[r][c]; }

TEST(It8Reference, CompleteFileGivesEveryPatchItsValues) {
  const Parsed p = Parse(TextOf(TextLayout()));
  ASSERT_TRUE(p.result);
  EXPECT_EQ(p.data.hasXyz, 1);
  EXPECT_EQ(p.data.hasLab, 1);
  for (int r = 0; r <= 12; ++r) {
    for (int c = 0; c < 22; ++c) {
      const It8Patch& patch = PatchOf(p.data, r, c);
      SCOPED_TRACE(KeyOf(r, c));
      EXPECT_EQ(patch.present, 1);
      EXPECT_DOUBLE_EQ(patch.X, ValueOf('X', r, c));
      EXPECT_DOUBLE_EQ(patch.Z, ValueOf('Z', r, c));
      EXPECT_DOUBLE_EQ(patch.L, ValueOf('L', r, c));
      EXPECT_DOUBLE_EQ(patch.b, ValueOf('b', r, c));
    }
  }
}

// One row of the table test: change edits a default layout, result is what the parser must return,
// and check, which may be null, looks at the data.
struct ParseCase {
  const char* name;
  std::function<void(TextLayout*)> change;
  bool result;
  std::function<void(const It8ReferenceData&)> check;
};

TEST(It8Reference, KeywordsFieldsKeysAndCompleteness) {
  const ParseCase cases[] = {
      {"tabs between values, CR LF line ends, lower-case field names",
       [](TextLayout* s) {
         // Three separator characters in a row must count as a single gap, or every value would
         // slip to a later column.
         s->separator = "\t \t";
         s->lineEnd = "\r\n";
         s->format = "sample_id\txyz_x xyz_y xyz_z lab_l lab_a lab_b";
       },
       true, [](const It8ReferenceData& d) { EXPECT_DOUBLE_EQ(d.grey[4].L, ValueOf('L', 12, 4)); }},
      {"Lab only", [](TextLayout* s) { s->format = "SAMPLE_ID LAB_L LAB_A LAB_B"; }, true,
       [](const It8ReferenceData& d) {
         EXPECT_EQ(d.hasXyz, 0);
         EXPECT_EQ(d.hasLab, 1);
         EXPECT_DOUBLE_EQ(d.rows[3][7].a, ValueOf('a', 3, 7));
         // The file has no XYZ columns, so this 0 is the parser's own clearing of the field.
         EXPECT_EQ(d.rows[3][7].X, 0);
       }},
      {"neither XYZ nor Lab", [](TextLayout* s) { s->format = "SAMPLE_ID RGB_R RGB_G RGB_B"; }, false,
       [](const It8ReferenceData& d) { EXPECT_EQ(d.grey[0].present, 1); }},
      {"only two Lab columns", [](TextLayout* s) { s->format = "SAMPLE_ID LAB_L LAB_A"; }, false, nullptr},
      {"A20-A22 and H20-H22 missing", [](TextLayout* s) { s->skipped = {"A20", "A21", "A22", "H20", "H21", "H22"}; },
       true, [](const It8ReferenceData& d) { EXPECT_EQ(d.rows[0][19].present, 0); }},
      {"A19 missing", [](TextLayout* s) { s->skipped = {"A19"}; }, false,
       [](const It8ReferenceData& d) { EXPECT_EQ(d.rows[11][21].present, 1); }},
      {"I20 missing", [](TextLayout* s) { s->skipped = {"I20"}; }, false, nullptr},
      {"GS22 missing", [](TextLayout* s) { s->skipped = {"GS22"}; }, false, nullptr},
      {"a lower-case grey key is no key",
       [](TextLayout* s) {
         // GS5 is taken out and offered again only in lower case. If the parser accepted that
         // spelling, the set would be complete and the result true.
         s->skipped = {"GS5"};
         s->extraRows = {"gs5 1 2 3 4 5 6"};
       },
       false, [](const It8ReferenceData& d) { EXPECT_EQ(d.grey[4].present, 0); }},
      {"grey keys 0 and 23, row M, patch 23 and a range key are ignored",
       [](TextLayout* s) {
         // Every row here carries 9s, so a key wrongly taken as GS1, such as the range, would
         // replace its X of 1 + 12 + 0 = 13. The long number doesn't fit in a 64-bit integer and
         // must not wrap round to a valid patch.
         s->extraRows = {"GS0 9 9 9 9 9 9", "GS23 9 9 9 9 9 9", "M01 9 9 9 9 9 9", "A23 9 9 9 9 9 9",
                         "GS1-GS3 9 9 9 9 9 9", "GS99999999999999999999 9 9 9 9 9 9", "Z1 9 9 9 9 9 9"};
       },
       true, [](const It8ReferenceData& d) { EXPECT_DOUBLE_EQ(d.grey[0].X, ValueOf('X', 12, 0)); }},
      {"a later row of the same key wins", [](TextLayout* s) { s->extraRows = {"  B02 9 8 7 6 5 4"}; }, true,
       [](const It8ReferenceData& d) {
         // B02 is row 1, column 1. Its regular row came first with X = 1 + 1 + 0.01 = 2.01, and
         // the indented extra row replaces it.
         EXPECT_EQ(d.rows[1][1].X, 9);
         EXPECT_EQ(d.rows[1][1].b, 4);
       }},
      {"the first occurrence of a field wins",
       [](TextLayout* s) {
         s->format += " LAB_L";
         // TextOf writes the same L into both LAB_L columns, so only this row can tell them apart:
         // the fifth column holds 4 and the eighth 99.
         s->extraRows = {"B02 1 2 3 4 5 6 99"};
       },
       true,
       [](const It8ReferenceData& d) {
         EXPECT_DOUBLE_EQ(d.rows[5][5].L, ValueOf('L', 5, 5));
         EXPECT_EQ(d.rows[1][1].L, 4);
       }},
      {"numbers in the sample column are not stored",
       [](TextLayout* s) { s->format = "SAMPLE_LOC SAMPLE_ID LAB_L LAB_A LAB_B"; }, true,
       [](const It8ReferenceData& d) { EXPECT_DOUBLE_EQ(d.rows[2][2].L, ValueOf('L', 2, 2)); }},
      {"unknown fields take a column", [](TextLayout* s) { s->format = "SAMPLE_ID RGB_R LAB_L LAB_A LAB_B"; }, true,
       [](const It8ReferenceData& d) { EXPECT_DOUBLE_EQ(d.rows[2][3].L, ValueOf('L', 2, 3)); }},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh layout for each case keeps one case's changes out of the next.
    TextLayout layout;
    c.change(&layout);
    const Parsed p = Parse(TextOf(layout));
    EXPECT_EQ(p.result, c.result);
    // The check also runs after a false result, because the parser leaves what it has read in the
    // data even when it rejects the file.
    if (c.check) c.check(p.data);
  }
}

TEST(It8Reference, SectionsAndKeywordsAsWritten) {
  const std::string complete = TextOf(TextLayout());
  // Changes the first occurrence in a copy of the complete text. The searched string must occur,
  // since replace throws at npos. The line end in "BEGIN_DATA\n" keeps that search from stopping
  // at BEGIN_DATA_FORMAT.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = complete;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Keywords are case-sensitive and count only at the start of a line.
  EXPECT_FALSE(Parse(replaced("BEGIN_DATA\n", "begin_data\n")).result);
  // One blank before the keyword is enough to keep the format section from opening, so no field
  // gets a column.
  EXPECT_FALSE(Parse(replaced("BEGIN_DATA_FORMAT", " BEGIN_DATA_FORMAT")).result);
  // The column counter runs on over the format lines.
  EXPECT_TRUE(Parse(replaced("SAMPLE_ID XYZ_X XYZ_Y", "SAMPLE_ID XYZ_X\nXYZ_Y")).result);
  // KEYWORD takes the third column and pushes XYZ_Y to the fourth, where the rows still hold Z.
  // A01 therefore gets Y = 3 instead of 2.
  const Parsed shifted = Parse(replaced("SAMPLE_ID XYZ_X XYZ_Y", "SAMPLE_ID XYZ_X\nKEYWORD XYZ_Y"));
  EXPECT_DOUBLE_EQ(shifted.data.rows[0][0].Y, ValueOf('Z', 0, 0));
  // Rows after END_DATA belong to no section; a CR alone ends a line.
  const Parsed after = Parse(complete + "A01 9 9 9 9 9 9\r");
  EXPECT_TRUE(after.result);
  // X stays 1; had the trailing row been taken, it would be 9.
  EXPECT_DOUBLE_EQ(after.data.rows[0][0].X, ValueOf('X', 0, 0));
}

// A taken data row restarts the counter, so a later format section can give a
// field the sample column's number: the sample's value is still not stored.
TEST(It8Reference, TheSampleColumnIsNeverStoredInAField) {
  // SAMPLE_ID is second in the first format line, and 42 is second in the A01 row. The later
  // section gives XYZ_Y that same number, so 42 is dropped and Y stays 0, while 7 in the next
  // column reaches Z.
  const Parsed p = Parse(
      "BEGIN_DATA_FORMAT\nXYZ_X SAMPLE_ID\nEND_DATA_FORMAT\nBEGIN_DATA\nGS1\nEND_DATA\n"
      "BEGIN_DATA_FORMAT\nXYZ_Y XYZ_Z\nEND_DATA_FORMAT\nBEGIN_DATA\nA01 42 7\nEND_DATA\n");
  // The three XYZ fields are spread over two format sections, so what the first one named must
  // outlast the second.
  EXPECT_EQ(p.data.hasXyz, 1);
  const It8Patch& a1 = p.data.rows[0][0];
  EXPECT_EQ(a1.present, 1);
  EXPECT_EQ(a1.Y, 0);
  EXPECT_EQ(a1.Z, 7);
}

TEST(It8Reference, OutsideBytesStayWithinTheText) {
  // A very long token, a long number, a NUL inside, and a block whose last byte is no NUL.
  std::string text = TextOf(TextLayout());
  // This row comes before the regular A02 row, which then overwrites whatever was read from it, so
  // the set can still be complete.
  text.insert(text.find("A01 "), "A02 " + std::string(100000, '7') + "x " + std::string(70000, 'Q') + "\n");
  // The explicit length of 8 keeps the NUL and what follows it in the string. Most patches come
  // after this point, so a parser that stopped at the NUL would return false.
  text.insert(text.find("A03 "), std::string("B03 1\0 2", 8) + "\n");
  EXPECT_TRUE(Parse(text).result);
  // The block ends right after the e, where a number conversion would look for exponent digits,
  // and the handle is made without room for a closing NUL. The parser has to stop at the block's
  // size.
  const std::string tail = "BEGIN_DATA_FORMAT\nLAB_L\nEND_DATA_FORMAT\nBEGIN_DATA\nA01 12.5e";
  MemHandle handle = NewMemHandle(static_cast<uint32_t>(tail.size()));
  std::memcpy(handle->data, tail.data(), tail.size());
  It8ReferenceData data;
  EXPECT_FALSE(ParseIt8Reference(handle, &data));
  // The result is false, as one patch and one Lab column aren't a full reference, yet the row cut
  // off by the end of the block still counts as read.
  EXPECT_EQ(data.rows[0][0].present, 1);
  DisposeMemHandle(handle);
  EXPECT_FALSE(ParseIt8Reference(nullptr, &data));
}

TEST(It8Reference, StoredInTheCalibrationTables) {
  const Parsed p = Parse(TextOf(TextLayout()));
  CalibrationTables* tables = new CalibrationTables;
  ResetCalibrationTables(tables);
  StoreReferenceInCalibration(tables, &p.data);
  EXPECT_EQ(tables->referenceHasXyz, 1);
  EXPECT_EQ(tables->referenceHasLab, 1);
  // The last colour patch, L22, and the first grey one are compared: the tables hold the grey
  // patches as row 12 of the same array.
  EXPECT_EQ(std::memcmp(&tables->reference[11][21], &p.data.rows[11][21], sizeof(It8Patch)), 0);
  EXPECT_EQ(std::memcmp(&tables->reference[12][0], &p.data.grey[0], sizeof(It8Patch)), 0);
  // Tables of fewer rows and columns take only what fits.
  ResetCalibrationTables(tables);
  // Row 12 and columns 20 and 21 now fall outside. The reset just before matters, because the full
  // copy above had already marked those patches present.
  tables->rows = 12;
  tables->columns = 20;
  StoreReferenceInCalibration(tables, &p.data);
  EXPECT_EQ(tables->reference[12][0].present, 0);
  EXPECT_EQ(tables->reference[0][20].present, 0);
  EXPECT_EQ(tables->reference[0][19].present, 1);
  // Each flag is copied on its own: a reference of one kind of values only.
  for (const char* format : {"SAMPLE_ID LAB_L LAB_A LAB_B", "SAMPLE_ID XYZ_X XYZ_Y XYZ_Z"}) {
    TextLayout layout;
    layout.format = format;
    const Parsed one = Parse(TextOf(layout));
    // There is no reset between the rounds, so a flag left at 1 by the previous store must be
    // brought back to 0.
    StoreReferenceInCalibration(tables, &one.data);
    EXPECT_EQ(tables->referenceHasXyz, one.data.hasXyz) << format;
    EXPECT_EQ(tables->referenceHasLab, one.data.hasLab) << format;
    EXPECT_NE(tables->referenceHasXyz, tables->referenceHasLab) << format;
  }
  // With either pointer null the call must simply return; nothing is checked beyond getting past
  // these lines.
  StoreReferenceInCalibration(tables, nullptr);
  StoreReferenceInCalibration(nullptr, &p.data);
  delete tables;
}

class It8ReferenceFileTest : public ColorFolderTest {};

TEST_F(It8ReferenceFileTest, ChosenInTheReferenceFolder) {
  // Strings 430, 431 and 432 come back below as the title and the two halves of the filter, and
  // 1711 as the folder's name. The escape \xE4 ends before the h, which is no hex digit.
  system_->strings[430] = "Referenz Datei ausw\xE4hlen";
  system_->strings[431] = "Referenz Dateien";
  system_->strings[432] = "*.*";
  system_->strings[1711] = "IT8 Referenz-Dateien";
  const std::string folder = base_ + "Quillbrook\\IT8 Referenz-Dateien\\";
  const std::string text = TextOf(TextLayout());
  const std::string path = base_ + "R1.txt";
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));

  ScopedPrompts prompts;
  // The answers are used up in this order by the three reads below: cancelled, a good file, and a
  // path with no file.
  prompts.Cancel(PromptKind::kOpenFile).Accept(PromptKind::kOpenFile, path)
      .Accept(PromptKind::kOpenFile, base_ + "missing.txt");
  It8ReferenceData data;
  EXPECT_FALSE(ReadIt8ReferenceFile(&data));
  // Checked after the cancelled prompt: the folder must exist even when nothing was chosen.
  EXPECT_TRUE(FolderExists(folder.c_str()));
  EXPECT_EQ(prompts.Asked(0).title, "Referenz Datei ausw\xE4hlen");
  EXPECT_EQ(prompts.Asked(0).folder, folder);
  EXPECT_EQ(prompts.Asked(0).capacity, 260u);
  // The length is given because the filter contains NULs: 16 characters and a NUL, 3 characters
  // and two NULs make 22.
  EXPECT_EQ(prompts.Asked(0).filter, std::string("Referenz Dateien\0*.*\0\0", 22));
  EXPECT_TRUE(ReadIt8ReferenceFile(&data));
  EXPECT_DOUBLE_EQ(data.grey[21].L, ValueOf('L', 12, 21));
  // Read and closed: the user may delete or replace the file while the source runs.
  EXPECT_TRUE(DeleteFileAt(path.c_str()));
  // The third answer names a file that was never written, so a choice that can't be read gives
  // false, just as cancelling does.
  EXPECT_FALSE(ReadIt8ReferenceFile(&data));
}

}  // namespace
