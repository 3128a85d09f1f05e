// Generated images for the transfer tests: an uncompressed TIFF of a chosen
// size, resolution and sample layout, written at test time, and the rows a
// host must receive of it in each pixel type it can ask for.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "twain/twain_records.h"

struct GeneratedImage {
  int samplesPerPixel;  // 1 (grey) or 3 (RGB)
  int bits;             // 8 or 16
  int columns;
  int rows;
  int dpi;

  // A sample of the pattern, which differs in every channel, row and column.
  uint16_t Sample(int channel, int x, int y) const {
    if (bits == 16) return static_cast<uint16_t>(x * 1031 + y * 517 + channel * 20011);
    return static_cast<uint8_t>(x * 7 + y * 13 + channel * 61);
  }

  // The image as a little-endian TIFF in one strip, rows of interleaved samples.
  void WriteTiff(const std::string& path) const {
    const uint32_t sampleBytes = bits / 8;
    const uint32_t pixelBytes = static_cast<uint32_t>(samplesPerPixel) * sampleBytes;
    const uint32_t imageBytes = static_cast<uint32_t>(columns) * rows * pixelBytes;
    constexpr uint16_t kTagCount = 12;
    const uint32_t extra = 8 + 2 + kTagCount * 12 + 4;  // bits per sample, then both resolutions
    const uint32_t pixels = extra + 6 + 16;
    std::vector<uint8_t> file = {'I', 'I', 42, 0, 8, 0, 0, 0};
    auto u16 = [&file](uint32_t v) {
      file.push_back(static_cast<uint8_t>(v));
      file.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&u16](uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    auto tag = [&](uint16_t id, uint16_t type, uint32_t count, uint32_t value) {
      u16(id);
      u16(type);
      u32(count);
      if (type == 3 && count == 1) {
        u16(value);
        u16(0);
      } else {
        u32(value);
      }
    };
    u16(kTagCount);
    tag(256, 3, 1, static_cast<uint32_t>(columns));
    tag(257, 3, 1, static_cast<uint32_t>(rows));
    if (samplesPerPixel == 1) {
      tag(258, 3, 1, static_cast<uint32_t>(bits));
    } else {
      tag(258, 3, 3, extra);
    }
    tag(259, 3, 1, 1);
    tag(262, 3, 1, samplesPerPixel == 1 ? 1 : 2);
    tag(273, 4, 1, pixels);
    tag(277, 3, 1, static_cast<uint32_t>(samplesPerPixel));
    tag(278, 3, 1, static_cast<uint32_t>(rows));
    tag(279, 4, 1, imageBytes);
    tag(282, 5, 1, extra + 6);
    tag(283, 5, 1, extra + 14);
    tag(296, 3, 1, 2);  // inches
    u32(0);
    for (int i = 0; i < 3; ++i) u16(static_cast<uint32_t>(bits));
    for (int i = 0; i < 2; ++i) {
      u32(static_cast<uint32_t>(dpi));
      u32(1);
    }
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        for (int c = 0; c < samplesPerPixel; ++c) {
          if (bits == 16) {
            u16(Sample(c, x, y));
          } else {
            file.push_back(static_cast<uint8_t>(Sample(c, x, y)));
          }
        }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
  }

  // Row y of `width` pixels as the host receives it in a memory transfer of
  // the pixel type: samples interleaved, 16-bit samples little-endian, CMYK
  // as the complements of red, green and blue with no black, a 1-bit pixel
  // set where the grey is dark; inverted on request.
  std::vector<uint8_t> HostRow(TW_UINT16 pixelType, int y, int width, bool invert) const {
    std::vector<uint8_t> row;
    if (pixelType == TWPT_BW) {
      row.assign((width + 7) / 8, 0);
      for (int x = 0; x < width; ++x)
        if (Sample(0, x, y) < 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    } else {
      for (int x = 0; x < width; ++x) {
        for (int c = 0; c < samplesPerPixel; ++c) {
          const uint16_t v = Sample(c, x, y);
          if (bits == 16) {
            row.push_back(static_cast<uint8_t>(v));
            row.push_back(static_cast<uint8_t>(v >> 8));
          } else {
            row.push_back(static_cast<uint8_t>(pixelType == TWPT_CMYK ? 255 - v : v));
          }
        }
        if (pixelType == TWPT_CMYK) row.push_back(0);
      }
    }
    if (invert) {
      for (uint8_t& b : row) b = static_cast<uint8_t>(~b);
    }
    return row;
  }
};
