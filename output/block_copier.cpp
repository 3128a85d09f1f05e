// The second pass of the writers: the first-pass file copied into the output
// in blocks of at most copyBlockLimit_ bytes, reoriented as the frame asks.
#include <algorithm>
#include <cstring>

#include "foundation/memory.h"
#include "foundation/progress/session_values.h"
#include "foundation/system.h"
#include "frames/orientation/orient_image_block.h"
#include "output/column_parts.h"
#include "output/image_file_writer.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/band_producer.h"
#include "state/data_source_state.h"

namespace {

// How the file is cut into blocks and in which order they are taken.
struct BlockPlan {
  int64_t perBlock;  // rows, or columns when turning
  int64_t blocks;
  bool columns;      // column blocks
  bool backwards;
};

}  // namespace

const uint8_t* ImageFileWriter::ReadBackLines(FileHandle file, const CopyBlock& block, uint8_t* buffer,
                                              BlockLayout* layout) {
  *layout = {};
  // From the tiles the block is turned where it lies in its strip (also a block of every column).
  if (tileRows_) {
    const int32_t strip = block.firstColumn / tileColumns_;
    if (strip != stripIndex_ && !ReadStrip(file, strip)) return nullptr;
    return BlockInStrip(block, layout);
  }
  const uint64_t rowBytes = ProcessedRowBytes();
  if (block.columns == columns_) {
    const uint64_t bytes = rowBytes * static_cast<uint64_t>(block.rows);
    return bytes <= UINT32_MAX &&
                   ReadBytesAt(file, rowBytes * static_cast<uint64_t>(block.firstRow), buffer,
                               static_cast<uint32_t>(bytes))
               ? buffer
               : nullptr;
  }
  const ColumnParts parts = PartsOf(samplesPerPixel_, bitsPerChannel_, interleave_ != 0, columns_);
  const uint64_t partStart = BytesOf(block.firstColumn, parts.bits);
  const uint64_t partBytes = BytesOf(block.columns, parts.bits);
  uint8_t* to = buffer;
  for (int32_t r = 0; r < block.rows; ++r) {
    const uint64_t row = rowBytes * static_cast<uint64_t>(block.firstRow + r);
    for (int32_t p = 0; p < parts.count; ++p, to += partBytes) {
      const uint64_t at = row + parts.rowBytes * static_cast<uint64_t>(p) + partStart;
      if (firstPassView_) {
        std::memcpy(to, firstPassView_ + at, static_cast<size_t>(partBytes));
      } else if (!ReadBytesAt(file, at, to, static_cast<uint32_t>(partBytes))) {
        return nullptr;
      }
    }
  }
  return buffer;
}

void ImageFileWriter::ConvertLines(const CopyBlock& block, const uint8_t* from, BlockLayout layout, uint8_t* to) {
  const WriterOrientation& flags = Flags();
  OrientImageBlock(from, to, block.rows, block.columns, samplesPerPixel_ * bitsPerChannel_, flags.reverseEachRow,
                   flags.reverseRowOrder, flags.exchangeAxes, interleave_ || samplesPerPixel_ == 1, layout);
}

bool ImageFileWriter::CopyLinesToOutput(FileHandle file, int32_t n, int32_t of) {
  const WriterOrientation& flags = Flags();
  const bool reorient = orientationNeeded_ != 0;
  const int32_t bitsPerPixel = samplesPerPixel_ * bitsPerChannel_;
  const uint64_t pixelUnits = static_cast<uint64_t>(samplesPerPixel_) * (bitsPerChannel_ == 16 ? 2 : 1);

  BlockPlan plan{};
  uint64_t bufferBytes = 0;
  if (TakesColumnBlocks()) {
    // Blocks of whole columns, each turned into a block of output rows.
    const int64_t perBlock = ColumnBlockWidth();
    plan = {perBlock, 0, true, flags.blocksFromEnd != 0};
    plan.blocks = (columns_ + perBlock - 1) / perBlock;
    // A turned block's rows round up on their own.
    bufferBytes = std::max(static_cast<uint64_t>(rows_) * BytesOf(perBlock, bitsPerPixel),
                           static_cast<uint64_t>(perBlock) * BytesOf(rows_, bitsPerPixel));
  } else {
    const uint64_t bytes = reorient ? std::min<uint64_t>(2 * imageBytes_, copyBlockLimit_) / 2
                                    : std::min<uint64_t>(imageBytes_, copyBlockLimit_);
    const int64_t perBlock = std::max<int64_t>(1, static_cast<int64_t>(bytes / std::max(columns_, 1) / pixelUnits));
    plan = {perBlock, (rows_ + perBlock - 1) / perBlock, false, reorient && flags.readBackwards};
    bufferBytes = ProcessedRowBytes() * static_cast<uint64_t>(perBlock);
  }

  const uint32_t subtitle =
      reorient ? ColorModeNameId(gScanFrame.colorMode == 2, bitsPerChannel_, GetDefault(gDefaults, kDefaultOutputCmsMode))
               : 0;
  OpenWriterProgress(false, static_cast<int32_t>(ProgressTitleId(flags.reverseEachRow || flags.reverseRowOrder,
                                                                 flags.exchangeAxes != 0)),
                     static_cast<int32_t>(subtitle));
  const uint64_t fileBytes = ProcessedRowBytes() * static_cast<uint64_t>(rows_);
  if (plan.columns) {
    // The first pass is over: its band buffers make room for the strips.
    AllocateBandBuffers(false, 0, 0, 0, 0, 0);
    // A column block of a file in row order takes a few bytes of every row:
    // gathered from a view of the file, not by a read each, where the system gives one.
    if (!tileRows_) firstPassView_ = MapFileView(file, fileBytes);
  }
  // Blocks read from the tiles are turned where they lie in their strip: no gathering buffer.
  const bool gathers = !(plan.columns && tileRows_);
  const bool fits = bufferBytes <= UINT32_MAX;
  uint8_t* first = gathers && fits ? static_cast<uint8_t*>(AllocBlock(static_cast<uint32_t>(bufferBytes))) : nullptr;
  uint8_t* second = reorient && fits && (first || !gathers)
                        ? static_cast<uint8_t*>(AllocBlock(static_cast<uint32_t>(bufferBytes)))
                        : nullptr;
  bool copied = (first || !gathers) && (second || !reorient);
  // The first block fills each whole.
  if (copied) {
    PrefaultBlock(first, static_cast<size_t>(bufferBytes));
    PrefaultBlock(second, static_cast<size_t>(bufferBytes));
  }
  for (int64_t i = 0; copied && i < plan.blocks; ++i) {
    const int64_t b = plan.backwards ? plan.blocks - 1 - i : i;
    const int64_t start = b * plan.perBlock;
    const int32_t extent = plan.columns ? columns_ : rows_;
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(plan.perBlock, extent - start));
    const CopyBlock block = plan.columns ? CopyBlock{0, rows_, static_cast<int32_t>(start), count}
                                         : CopyBlock{static_cast<int32_t>(start), count, 0, columns_};
    BlockLayout layout;
    const uint8_t* out = ReadBackLines(file, block, first, &layout);
    copied = out != nullptr;
    if (!copied) break;
    if (reorient) {
      ConvertLines(block, out, layout, second);
      out = second;
    }
    const int32_t outRows = plan.columns ? block.columns : block.rows;
    const int32_t outColumns = plan.columns ? block.rows : block.columns;
    copied = WriteOutputLines(out, BytesOf(outColumns, bitsPerPixel) * static_cast<uint64_t>(outRows), outRows,
                              outColumns);
    UpdateWriterProgress(static_cast<int32_t>(i + 1), static_cast<int32_t>(plan.blocks), n, of);
  }
  CloseWriterProgress();
  UnmapFileView(firstPassView_, fileBytes);
  firstPassView_ = nullptr;
  // The tiles stay described: the file is still in tiles.
  FreeBlock(strip_);
  strip_ = nullptr;
  stripIndex_ = -1;
  FreeBlock(first);
  FreeBlock(second);
  if (!copied) PlayBeep(0);
  return copied;
}
