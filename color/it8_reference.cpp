/*
 * Loads an IT8 reference from a text file the user picks and hands its patches to the calibration
 * tables. The text is cut in place into NUL-ended lines, and each line goes to the reader for the
 * current section: outside, format or data. The format section has to come before the data,
 * because the column positions it leaves in the parse state decide where each number is stored. A
 * reference is accepted only with a full set of XYZ or Lab columns and all required patches.
 */
#include "color/it8_reference.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/dialogs/user_prompts.h"
#include "foundation/file_io.h"
#include "foundation/log/module_string.h"
#include "foundation/settings_folders.h"

namespace {

constexpr uint32_t kChooseTitleString = 430;
constexpr uint32_t kFilterNameString = 431;
constexpr uint32_t kFilterPatternString = 432;
constexpr uint32_t kReferenceFolderString = 1711;
constexpr uint32_t kPathCapacity = 260;

// The columns the format section can name, in the order a data value is matched against them.
enum Field { kFieldX, kFieldY, kFieldZ, kFieldL, kFieldA, kFieldB, kFieldCount };
// In the order of the enum, which the pointer array in ReadDataLine must follow too.
const char* const kFieldNames[kFieldCount] = {"XYZ_X", "XYZ_Y", "XYZ_Z", "LAB_L", "LAB_A", "LAB_B"};
// Column counts start at 0, so an unset column never matches a token.
constexpr int64_t kUnset = -1;

enum class Section { kOutside, kFormat, kData };

// Carried from line to line. Columns are token positions counted from 0, found in the format
// section and used in the data section.
struct ParseState {
  Section section = Section::kOutside;
  int64_t counter = 0;  // shared by the format lines, restarted at each data row
  int64_t sampleColumn = kUnset;
  int64_t columns[kFieldCount] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
};

// A token lies inside the text; nothing is copied, so no token can outgrow a buffer.
struct Token {
  char* start;
  size_t length;
};

// The white space that the C library's "%s" stops at and skips.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool StartsWith(const char* line, const char* keyword) { return std::strncmp(line, keyword, std::strlen(keyword)) == 0; }

bool TokenIs(const Token& token, const char* word) {
  return token.length == std::strlen(word) && std::memcmp(token.start, word, token.length) == 0;
}

// The next token from *cursor on, which moves past it; false at the line's end.
bool NextToken(char** cursor, Token* token) {
  char* p = *cursor;
  while (IsWhite(*p)) ++p;
  // The cursor stays where it was when nothing is left.
  if (!*p) return false;
  char* end = p;
  while (*end && !IsWhite(*end)) ++end;
  *token = Token{p, static_cast<size_t>(end - p)};
  *cursor = end;
  return true;
}

// The token read as with "%lf": a number at its start.
bool ReadNumber(const Token& token, double* value) {
  // The byte after a token is white space or the line's NUL, so it can be overwritten for the
  // moment; it is put back so that the scan can go on.
  char* const after = token.start + token.length;
  const char kept = *after;
  *after = '\0';
  char* end = nullptr;
  *value = std::strtod(token.start, &end);
  *after = kept;
  // Text after the digits is ignored, so "12.5x" reads as 12.5; a token with no number at its
  // start is refused.
  return end != token.start;
}

// The number read as with "%ld" right after the key's letters; 0 when none.
long PatchNumber(const char* text) {
  char* end = nullptr;
  // strtol reports overflow only through errno and does not clear it on success, so an old ERANGE
  // would otherwise be taken for a new one.
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  return end == text || errno == ERANGE ? 0 : n;
}

void ReadFormatLine(char* line, ParseState* state, It8ReferenceData* out) {
  // Column names and the end mark thus match in either case. The lines that open a section, and
  // the data lines, are compared as written.
  for (char* p = line; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  if (StartsWith(line, "END_DATA_FORMAT")) {
    state->section = Section::kOutside;
    return;
  }
  Token token;
  // The count runs on over line breaks: three names on one line take 0 to 2, and the first name on
  // the next line takes 3.
  for (char* cursor = line; NextToken(&cursor, &token); ++state->counter) {
    // The first occurrence wins; a repeated name still uses up a position.
    if ((TokenIs(token, "SAMPLE_ID") || TokenIs(token, "SAMPLE_NAME")) && state->sampleColumn == kUnset)
      state->sampleColumn = state->counter;
    for (int f = 0; f < kFieldCount; ++f)
      if (TokenIs(token, kFieldNames[f]) && state->columns[f] == kUnset) state->columns[f] = state->counter;
  }
  const int64_t* c = state->columns;
  if (c[kFieldX] != kUnset && c[kFieldY] != kUnset && c[kFieldZ] != kUnset) out->hasXyz = 1;
  if (c[kFieldL] != kUnset && c[kFieldA] != kUnset && c[kFieldB] != kUnset) out->hasLab = 1;
}

// The patch a data row's key names, or null for a row to ignore.
It8Patch* PatchOfKey(char* key, It8ReferenceData* out) {
  // Tested before the letter rows, since G is also a row letter. "GS5" names the fifth grey patch,
  // while "G5" names patch 5 of row G.
  if (key[0] == 'G' && key[1] == 'S') {
    const size_t firstLength = std::strcspn(key, " \t\v\f");
    // A hyphen in the first word makes the row one to ignore; a minus sign in a later value does
    // not count.
    if (std::memchr(key, '-', firstLength)) return nullptr;
    const long n = PatchNumber(key + 2);
    return n >= 1 && n <= kIt8Columns ? &out->grey[n - 1] : nullptr;
  }
  if (key[0] >= 'A' && key[0] <= 'L') {
    // "B7" is rows[1][6]. A missing number reads as 0 and falls outside the range.
    const long n = PatchNumber(key + 1);
    return n >= 1 && n <= kIt8Columns ? &out->rows[key[0] - 'A'][n - 1] : nullptr;
  }
  return nullptr;
}

void ReadDataLine(char* line, ParseState* state, It8ReferenceData* out) {
  if (StartsWith(line, "END_DATA")) {
    state->section = Section::kOutside;
    return;
  }
  char* key = line;
  while (*key == ' ' || *key == '\t') ++key;
  It8Patch* patch = PatchOfKey(key, out);
  if (!patch) return;
  double* const fields[kFieldCount] = {&patch->X, &patch->Y, &patch->Z, &patch->L, &patch->a, &patch->b};
  state->counter = 0;
  Token token;
  for (char* cursor = key; NextToken(&cursor, &token); ++state->counter) {
    double value = 0;
    // A token that is no number still advances the column count, so the values after it keep their
    // places. The sample column is passed over even when its name reads as a number.
    if (!ReadNumber(token, &value) || state->counter == state->sampleColumn) continue;
    for (int f = 0; f < kFieldCount; ++f) {
      if (state->columns[f] == state->counter) {
        *fields[f] = value;
        break;
      }
    }
  }
  patch->present = 1;
}

void ReadLine(char* line, ParseState* state, It8ReferenceData* out) {
  switch (state->section) {
    case Section::kOutside:
      // The longer keyword has to be tested first, because BEGIN_DATA is a prefix of it.
      if (StartsWith(line, "BEGIN_DATA_FORMAT")) {
        state->section = Section::kFormat;
      } else if (StartsWith(line, "BEGIN_DATA")) {
        state->section = Section::kData;
      }
      break;
    case Section::kFormat:
      ReadFormatLine(line, state, out);
      break;
    case Section::kData:
      ReadDataLine(line, state, out);
      break;
  }
}

bool IsComplete(const It8ReferenceData& ref) {
  // All grey patches are required, since the grey pass puts every one of them on its curves.
  for (int c = 0; c < kIt8Columns; ++c)
    if (!ref.grey[c].present) return false;
  for (int r = 0; r < kIt8ColourRows; ++r) {
    // Rows A-H may end after patch 19.
    const int required = r < 8 ? 19 : kIt8Columns;
    for (int c = 0; c < required; ++c)
      if (!ref.rows[r][c].present) return false;
  }
  return true;
}

// The settings folder's reference folder, made when missing; without a
// settings folder the current folder, or "C:\".
std::string ReferenceFolder() {
  char settings[256];
  if (GetSettingsFolder(settings)) {
    const std::string folder = settings + ModuleString(kReferenceFolderString) + "\\";
    CreateFolder(folder.c_str());
    return folder;
  }
  // The error-code form reports a failure without throwing, which leaves room for the fallback.
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  if (error || current.empty()) return "C:\\";
  return current.string();
}

bool ParseIt8File(const char* path, It8ReferenceData* out) {
  FileHandle file = OpenFileForReading(path);
  if (!file) return false;
  bool parsed = false;
  uint64_t size = 0;
  // The limit keeps size + 1, which adds room for the closing NUL, within 32 bits.
  if (GetFileSize(file, &size) && size < UINT32_MAX) {
    MemHandle text = NewMemHandle(static_cast<uint32_t>(size) + 1);
    if (text) {
      // The handle is zero-filled: the NUL after the bytes is there already.
      if (size == 0 || ReadBytesAt(file, 0, text->data, static_cast<uint32_t>(size)))
        parsed = ParseIt8Reference(text, out);
      DisposeMemHandle(text);
    }
  }
  CloseFile(file);
  return parsed;
}

}  // namespace

// Changes the text it is given: line ends and the last byte become NUL. The result is cleared
// first, and it may be partly filled when false is returned.
bool ParseIt8Reference(MemHandle text, It8ReferenceData* out) {
  if (!text || !text->data || text->size == 0 || !out) return false;
  char* const bytes = reinterpret_cast<char*>(text->data);
  const uint32_t size = text->size;
  // Overwrites the last byte, so the caller must provide one byte beyond the text or lose its
  // final character.
  bytes[size - 1] = '\0';
  for (uint32_t i = 0; i < size; ++i)
    if (bytes[i] == '\r' || bytes[i] == '\n') bytes[i] = '\0';

  std::memset(out, 0, sizeof *out);
  ParseState state;
  for (uint32_t i = 0; i < size;) {
    char* line = bytes + i;
    // The closing NUL bounds every scan. A CR LF pair leaves an empty line between its two NULs,
    // which the next test skips.
    const size_t length = std::strlen(line);
    if (length > 0 && line[0] != '#') ReadLine(line, &state, out);
    i += static_cast<uint32_t>(length) + 1;
  }
  if (!out->hasXyz && !out->hasLab) return false;
  return IsComplete(*out);
}

bool ReadIt8ReferenceFile(It8ReferenceData* out) {
  if (!out) return false;
  const std::string folder = ReferenceFolder();
  // The filter is a list of NUL-ended strings closed by an extra NUL, so the NULs are appended as
  // single characters; appending "" would add nothing.
  std::string filter = ModuleString(kFilterNameString);
  filter += '\0';
  filter += ModuleString(kFilterPatternString);
  filter += '\0';
  filter += '\0';
  char path[kPathCapacity] = "";
  // Owned by the active window: the IT8 dialog that asks.
  if (!AskOpenFile(nullptr, ModuleString(kChooseTitleString).c_str(), filter.c_str(), folder.c_str(), path,
                   sizeof path, nullptr))
    return false;
  return ParseIt8File(path, out);
}

void StoreReferenceInCalibration(CalibrationTables* tables, const It8ReferenceData* ref) {
  if (!tables || !ref) return;
  tables->referenceHasXyz = ref->hasXyz;
  tables->referenceHasLab = ref->hasLab;
  // Limited by both the size the tables declare and the size of the array, so smaller tables
  // receive only the patches that fit.
  const int rows = tables->rows < kCalibrationRows ? tables->rows : kCalibrationRows;
  const int columns = tables->columns < kCalibrationColumns ? tables->columns : kCalibrationColumns;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      tables->reference[r][c] = r < kIt8ColourRows ? ref->rows[r][c] : ref->grey[c];
}
