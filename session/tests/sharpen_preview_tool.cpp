// Renders a raw planar RGB image as the sharpening preview does, for the
// numerical check: the image becomes the raw bitmap, the frame carries the
// given sharpening, and the displayed bitmap is written back as planes,
// with the three tone tables the rendering used.
//   sharpen_preview_tool width rows threshold amount limit soft light dark matrix negative invert in out tables
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/sharpen_preview_render.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"

// Exits with 2 when the arguments, the input or the set-up fail, with 1 when writing the results
// fails, and with 0 on success.
int main(int argc, char** argv) {
  if (argc != 15) {
    std::fprintf(stderr, "usage: %s width rows threshold amount limit soft light dark matrix negative invert in out "
                 "tables\n", argv[0]);
    return 2;
  }
  int v[11];
  // Argument i + 1 lands in v[i], so negative is v[9] and invert v[10]; text that is not a number
  // becomes 0.
  for (int i = 0; i < 11; ++i) v[i] = std::atoi(argv[1 + i]);
  const int width = v[0], rows = v[1];
  // Each row holds its width red samples, then green, then blue. With width 4, row 2 starts at
  // byte 24, its green at 28 and its blue at 32.
  std::vector<uint8_t> planes(static_cast<size_t>(rows) * 3 * width);
  FILE* in = std::fopen(argv[12], "rb");
  if (!in || std::fread(planes.data(), 1, planes.size(), in) != planes.size()) return 2;
  std::fclose(in);

  ResetDataSourceState();
  // Has to follow the reset and precede the frame's initialisation, whose inputs point at these
  // defaults.
  SetDefault(gDefaults, kDefaultNegativeMode, static_cast<uint8_t>(v[9]));
  FrameRecord frame = {};
  FrameInitInputs inputs = {};
  inputs.defaults = &gDefaults;
  inputs.scanAreaWidth = inputs.scanAreaHeight = 10.0;
  InitFrameRecordWith(&frame, true, inputs);
  frame.colorMode = 2;
  frame.filterMode = 1;
  // The casts keep just the low bits: a threshold of 300 is stored as 44.
  frame.sharpen941 = static_cast<uint8_t>(v[2]);
  frame.sharpen942 = static_cast<uint16_t>(v[3]);
  frame.sharpen944 = static_cast<uint16_t>(v[4]);
  frame.sharpen948 = static_cast<uint8_t>(v[5]);
  frame.sharpen1488 = static_cast<uint16_t>(v[6]);
  frame.sharpen1490 = static_cast<uint16_t>(v[7]);
  frame.sharpenFlag = static_cast<uint8_t>(v[8]);
  frame.invert = static_cast<uint8_t>(v[10]);

  GlobalDib raw = CreateGlobalDib(rows, width, 32, true);
  GlobalDib display = CreateGlobalDib(rows, width, 32, true);
  if (!raw || !display) return 2;
  for (int y = 0; y < rows; ++y) {
    // Rows are stepped by the bitmap's own stride, not by width * 4.
    uint8_t* pixel = GlobalDibBits(raw) + static_cast<size_t>(y) * GlobalDibStride(raw);
    const uint8_t* row = planes.data() + static_cast<size_t>(y) * 3 * width;
    for (int x = 0; x < width; ++x, pixel += 4) {
      // Bitmap pixels run blue, green, red, so the third plane goes first.
      pixel[0] = row[2 * width + x];
      pixel[1] = row[width + x];
      pixel[2] = row[x];
      pixel[3] = 0;
    }
  }
  RenderSharpenPreview(raw, display, &frame, true);
  for (int y = 0; y < rows; ++y) {
    const uint8_t* pixel = GlobalDibBits(display) + static_cast<size_t>(y) * GlobalDibStride(display);
    // The input planes are already in the bitmap, so their buffer is reused for the result.
    uint8_t* row = planes.data() + static_cast<size_t>(y) * 3 * width;
    for (int x = 0; x < width; ++x, pixel += 4) {
      row[x] = pixel[2];
      row[width + x] = pixel[1];
      row[2 * width + x] = pixel[0];
    }
  }
  uint8_t tables[3][kCurveTableBytes];
  // Tone channels count from 1, the tables from 0. The same frame that was rendered supplies the
  // curves.
  for (int16_t channel = 1; channel <= 3; ++channel)
    BuildCurveTable(tables[channel - 1], frame.tone[channel], frame.invert, &frame, channel);
  FILE* out = std::fopen(argv[13], "wb");
  FILE* table = std::fopen(argv[14], "wb");
  if (!out || !table) return 2;
  bool written = std::fwrite(planes.data(), 1, planes.size(), out) == planes.size();
  // The first 256 bytes of each table are written, 768 in all.
  for (auto& t : tables) written = written && std::fwrite(t, 1, 256, table) == 256;
  // Closing flushes buffered data, so its result counts too; written stands last so that an
  // earlier failed write does not skip the closes.
  written = std::fclose(out) == 0 && std::fclose(table) == 0 && written;
  FreeGlobalDib(raw);
  FreeGlobalDib(display);
  return written ? 0 : 1;
}
