// The first-pass file in strips. A column block of the second pass takes a
// few bytes of every row: from a file in row order, a read (or a page of a
// view touched) per row and block. So a first pass that is read back in
// column blocks is laid out strip by strip, each strip's rows one after
// another, and the second pass reads a whole strip with one read. The rows
// come in row order: a group of tileRows_ rows is held in memory, already cut
// into its strips' tiles, and each tile written to its place in its strip.
// The strips lie in the file in the reverse of the order in which the second
// pass takes them: the second pass cuts the file behind each strip it has
// read, so the output's new pages are those the first pass's file gives back,
// and the file is gone by the end. Within a strip (tileColumns_ columns, the
// last fewer) row r lies r strip rows in.
#include <algorithm>
#include <cstring>

#include "foundation/memory.h"
#include "output/column_parts.h"
#include "output/image_file_writer.h"

namespace {

// The strip read back is at most this many times the second pass's block
// limit, and the group of rows held in memory this many halves of it. Each
// group writes a tile to every strip, so a tile's bytes grow with the product
// of the two and shrink with the image: strip and group of about 5 MB each
// give a 10000 x 10000 48-bit frame tiles of 40 KB, where each write's own
// cost no longer rules, for a peak of about 13 MB up to 20000 pixels wide.
// The two are held in turn (the group in the first pass, the strip in the
// second), so equal sizes give the largest tiles for the peak.
constexpr uint64_t kStripBlockLimits = 5;
constexpr uint64_t kGroupHalfBlockLimits = 10;

}  // namespace

bool ImageFileWriter::TakesColumnBlocks() const { return orientationNeeded_ && !Flags().rowsStayRows; }

int64_t ImageFileWriter::ColumnBlockWidth() const {
  const uint64_t pixelUnits = static_cast<uint64_t>(samplesPerPixel_) * (bitsPerChannel_ == 16 ? 2 : 1);
  const uint64_t bytes = std::min<uint64_t>(2 * imageBytes_, copyBlockLimit_) / 2;
  int64_t perBlock = std::max<int64_t>(8, static_cast<int64_t>(bytes / std::max(rows_, 1) / pixelUnits));
  if (bitsPerChannel_ == 1) perBlock -= perBlock % 8;
  return perBlock;
}

void ImageFileWriter::PlanFirstPassTiles() {
  FreeFirstPassTiles();
  if (!TakesColumnBlocks() || rows_ <= 0 || columns_ <= 0) return;
  const ColumnParts parts = PartsOf(samplesPerPixel_, bitsPerChannel_, interleave_ != 0, columns_);
  const int64_t perBlock = ColumnBlockWidth();
  const uint64_t blockBytes = BytesOf(perBlock, parts.bits) * static_cast<uint64_t>(parts.count * rows_);
  // Strips of whole blocks, so that a block never spans two.
  const int64_t blocks = std::max<int64_t>(1, static_cast<int64_t>(kStripBlockLimits * copyBlockLimit_ / blockBytes));
  const int64_t allBlocks = (columns_ + perBlock - 1) / perBlock;
  const uint64_t rowBytes = ProcessedRowBytes();
  const uint64_t rows = std::max<uint64_t>(1, kGroupHalfBlockLimits * copyBlockLimit_ / 2 / rowBytes);
  tileColumns_ = static_cast<int32_t>(std::min(blocks, allBlocks) * perBlock);
  tileRows_ = static_cast<int32_t>(std::min<uint64_t>(rows, static_cast<uint64_t>(rows_)));
  const uint64_t bytes = rowBytes * static_cast<uint64_t>(tileRows_);
  stage_ = bytes <= UINT32_MAX ? static_cast<uint8_t*>(AllocBlock(static_cast<uint32_t>(bytes))) : nullptr;
  // Without the memory the rows go as they come, and the second pass gathers them.
  if (!stage_) tileRows_ = 0;
  // The first group fills it whole.
  PrefaultBlock(stage_, static_cast<size_t>(bytes));
}

void ImageFileWriter::FreeFirstPassTiles() {
  FreeBlock(stage_);
  FreeBlock(strip_);
  stage_ = strip_ = nullptr;
  tileRows_ = tileColumns_ = 0;
  stagedRows_ = stageFirstRow_ = 0;
  stripIndex_ = -1;
}

bool ImageFileWriter::WriteFirstPassLines(FileHandle file, uint64_t at, const uint8_t* buffer, uint64_t bytes) {
  if (bytes == 0) return true;
  // The file holds the frame's rows and nothing more: rows past them or part
  // of a row come of a fault upstream, and would grow the file without end.
  const uint64_t rowBytes = ProcessedRowBytes();
  const uint64_t frameBytes = rowBytes * static_cast<uint64_t>(std::max(rows_, 0));
  const uint64_t offset = at - firstPassOrigin_;
  if (rowBytes == 0 || at < firstPassOrigin_ || offset % rowBytes != 0 || bytes % rowBytes != 0 ||
      offset > frameBytes || bytes > frameBytes - offset)
    return false;
  if (offset == 0) PlanFirstPassTiles();
  if (!tileRows_) return bytes <= UINT32_MAX && WriteBytesAt(file, at, buffer, static_cast<uint32_t>(bytes));
  // Rows come in order.
  const uint64_t next = static_cast<uint64_t>(stageFirstRow_ + stagedRows_);
  if (offset != next * rowBytes) return false;
  for (uint64_t rows = bytes / rowBytes; rows > 0; --rows) {
    StageRow(buffer);
    buffer += rowBytes;
    if (++stagedRows_ == std::min(tileRows_, rows_ - stageFirstRow_)) {
      if (!WriteStagedGroup(file)) return false;
      stageFirstRow_ += stagedRows_;
      stagedRows_ = 0;
    }
  }
  // The last group written: its memory makes room for the second pass.
  if (stageFirstRow_ == rows_ && stage_) {
    FreeBlock(stage_);
    stage_ = nullptr;
  }
  return true;
}

bool ImageFileWriter::WriteStagedGroup(FileHandle file) const {
  const ColumnParts parts = PartsOf(samplesPerPixel_, bitsPerChannel_, interleave_ != 0, columns_);
  const uint64_t rows = static_cast<uint64_t>(stagedRows_);
  for (int32_t first = 0; first < columns_; first += tileColumns_) {
    const uint64_t start = BytesOf(first, parts.bits) * static_cast<uint64_t>(parts.count);
    const uint64_t stripRowBytes = BytesOf(std::min(tileColumns_, columns_ - first), parts.bits) * parts.count;
    const uint64_t bytes = rows * stripRowBytes;
    const uint64_t at = StripOffset(first / tileColumns_) + static_cast<uint64_t>(stageFirstRow_) * stripRowBytes;
    if (bytes > UINT32_MAX || !WriteBytesAt(file, at, stage_ + rows * start, static_cast<uint32_t>(bytes)))
      return false;
  }
  return true;
}

void ImageFileWriter::StageRow(const uint8_t* row) {
  const ColumnParts parts = PartsOf(samplesPerPixel_, bitsPerChannel_, interleave_ != 0, columns_);
  const uint64_t rows = static_cast<uint64_t>(std::min(tileRows_, rows_ - stageFirstRow_));
  const uint64_t r = static_cast<uint64_t>(stagedRows_);
  for (int32_t first = 0; first < columns_; first += tileColumns_) {
    const uint64_t start = BytesOf(first, parts.bits);
    const uint64_t partBytes = BytesOf(std::min(tileColumns_, columns_ - first), parts.bits);
    uint8_t* to = stage_ + rows * start * static_cast<uint64_t>(parts.count) + r * partBytes * parts.count;
    for (int32_t p = 0; p < parts.count; ++p, to += partBytes)
      std::memcpy(to, row + parts.rowBytes * static_cast<uint64_t>(p) + start, static_cast<size_t>(partBytes));
  }
}

bool ImageFileWriter::ReadStrip(FileHandle file, int32_t index) {
  const ColumnParts parts = PartsOf(samplesPerPixel_, bitsPerChannel_, interleave_ != 0, columns_);
  const int32_t first = index * tileColumns_;
  const uint64_t stripRowBytes = BytesOf(std::min(tileColumns_, columns_ - first), parts.bits) * parts.count;
  if (!strip_) {
    const uint64_t bytes = BytesOf(tileColumns_, parts.bits) * static_cast<uint64_t>(parts.count * rows_);
    strip_ = bytes <= UINT32_MAX ? static_cast<uint8_t*>(AllocBlock(static_cast<uint32_t>(bytes))) : nullptr;
    if (!strip_) return false;
    // Filled whole by the strips read into it.
    PrefaultBlock(strip_, static_cast<size_t>(bytes));
  }
  stripIndex_ = -1;
  const uint64_t bytes = static_cast<uint64_t>(rows_) * stripRowBytes;
  const uint64_t at = StripOffset(index);
  if (bytes > UINT32_MAX || !ReadBytesAt(file, at, strip_, static_cast<uint32_t>(bytes))) return false;
  stripIndex_ = index;
  // Each strip is read once: the last in the file is given back (a failed cut changes nothing).
  uint64_t size = 0;
  if (GetFileSize(file, &size) && size == at + bytes) SetFileSize(file, at);
  return true;
}

uint64_t ImageFileWriter::StripOffset(int32_t index) const {
  const ColumnParts parts = PartsOf(samplesPerPixel_, bitsPerChannel_, interleave_ != 0, columns_);
  const int32_t first = index * tileColumns_;
  const uint64_t before = BytesOf(first, parts.bits) * static_cast<uint64_t>(parts.count);
  if (Flags().blocksFromEnd) return static_cast<uint64_t>(rows_) * before;
  // Taken from the first strip on: the strips after this one lie before it.
  const uint64_t through = before + BytesOf(std::min(tileColumns_, columns_ - first), parts.bits) * parts.count;
  return static_cast<uint64_t>(rows_) * (BytesOf(columns_, parts.bits) * parts.count - through);
}

const uint8_t* ImageFileWriter::BlockInStrip(const CopyBlock& block, BlockLayout* layout) const {
  const ColumnParts parts = PartsOf(samplesPerPixel_, bitsPerChannel_, interleave_ != 0, columns_);
  const int32_t first = stripIndex_ * tileColumns_;
  const uint64_t stripPartBytes = BytesOf(std::min(tileColumns_, columns_ - first), parts.bits);
  *layout = {static_cast<int32_t>(stripPartBytes * static_cast<uint64_t>(parts.count)),
             static_cast<int32_t>(stripPartBytes)};
  return strip_ + BytesOf(block.firstColumn - first, parts.bits) +
         stripPartBytes * static_cast<uint64_t>(parts.count * block.firstRow);
}
