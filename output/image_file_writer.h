// The image-file writers: one frame becomes one file. The base class reads
// the frame from the device band by band, puts each band through the same
// corrections a transfer gets, hands the rows to the concrete format, and at
// the end lets it finish the file; a frame that is mirrored or turned is
// written in frame order into a first-pass file and reoriented block by block
// into the output.
#pragma once

#include <cstdint>

#include "color/color_module.h"
#include "foundation/file_io.h"
#include "foundation/geometry.h"
#include "foundation/memory.h"
#include "frames/orientation/orient_image_block.h"
#include "output/orientation_table.h"
#include "output/writer_progress.h"

enum WriterKind : int16_t { kWriterTiff = 1, kWriterEpsDcs = 2, kWriterJpeg = 3 };

enum : uint32_t {
  kMirrorTitleString = 16016,      // "Bild spiegeln..."
  kTurnTitleString = 16017,        // "Bild drehen..."
  kWriteFilesTitleString = 16021,  // "Datei(en) erzeugen"
  kNoRoomString = 216,             // "Zu wenig Platz auf dem Laufwerk"
};

// The second pass moves blocks of at most this many bytes.
constexpr uint32_t kCopyBlockBytes = 1048576;

// A block of the second pass: columns [firstColumn, firstColumn + columns)
// of rows [firstRow, firstRow + rows) of the first-pass file.
struct CopyBlock {
  int32_t firstRow;
  int32_t rows;
  int32_t firstColumn;
  int32_t columns;
};

class ImageFileWriter {
 public:
  ImageFileWriter() = default;
  virtual ~ImageFileWriter() = default;
  ImageFileWriter(const ImageFileWriter&) = delete;
  ImageFileWriter& operator=(const ImageFileWriter&) = delete;

  // Begin, ProcessLines and End; failed (true) unless all three succeeded.
  // cancelled, when given, receives the cancel flag.
  bool Run(int16_t index, int16_t count, uint8_t* cancelled);

 protected:
  virtual bool Begin();
  // Makes the output (and any temporary file); false: no room or no file.
  virtual bool OpenOutput() { return true; }
  virtual bool WriteOutputHead() { return true; }
  virtual bool ProcessLines();
  virtual bool End();
  virtual bool FinishOutput() { return true; }
  virtual bool WriteOutput(const PanePreview&) { return true; }
  // Copies the first-pass file into the output, reoriented as the frame asks;
  // file n of `of` for the progress counter.
  virtual bool CopyLinesToOutput(FileHandle file, int32_t n, int32_t of);
  virtual uint32_t ProgressTitleId(bool mirror, bool rotate) const;
  // The block's pixels from the first-pass file: gathered into buffer, rows
  // one after another (rows of whole pixels, interleaved or of one plane), or
  // where they already lie in memory, as *layout says. Null when unread.
  virtual const uint8_t* ReadBackLines(FileHandle file, const CopyBlock& block, uint8_t* buffer, BlockLayout* layout);
  // Reorients the block from `from` (laid out as `layout` says) into `to`.
  virtual void ConvertLines(const CopyBlock& block, const uint8_t* from, BlockLayout layout, uint8_t* to);
  // Rows of `columns` pixels for the output file.
  virtual bool WriteOutputLines(const uint8_t*, uint64_t, int32_t /*rows*/, int32_t /*columns*/) { return true; }
  // Processed rows in frame order: the first pass.
  virtual bool WriteProcessedLines(const uint8_t*, uint64_t, int32_t /*rows*/) { return true; }

  // Processed rows for byte `at` of a first-pass file that the second pass
  // reads back: written as they come, or, when the second pass takes column
  // blocks, gathered into tiles (see first_pass_tiles.cpp). False, with
  // nothing written, for bytes that are not whole rows of the frame lying
  // within its rows from firstPassOrigin_ on.
  bool WriteFirstPassLines(FileHandle file, uint64_t at, const uint8_t* buffer, uint64_t bytes);

  // Bytes of one processed row: samples per pixel x columns x bits / 8, a
  // 1-bit row's last byte taken whole.
  uint64_t ProcessedRowBytes() const;
  // The output's size, turned when the frame is.
  int32_t OutputRows() const { return flags_->exchangeAxes ? columns_ : rows_; }
  int32_t OutputColumns() const { return flags_->exchangeAxes ? rows_ : columns_; }
  const WriterOrientation& Flags() const { return *flags_; }

  int16_t index_ = 0;
  int16_t count_ = 0;
  uint8_t cancelled_ = 0;
  uint8_t interleave_ = 0;
  uint8_t bitsPerChannel_ = 8;
  int16_t sampleFactor_ = 1;
  uint32_t orientation_ = 0;
  uint8_t orientationNeeded_ = 0;
  int32_t rows_ = 0;     // in frame order
  int32_t columns_ = 0;
  int32_t samplesPerPixel_ = 1;
  ColorProfileHandle profileHandle_ = nullptr;
  MemHandle profileData_ = nullptr;
  uint32_t profileSize_ = 0;
  int32_t bandRows_ = 0;
  uint32_t sourceRowBytes_ = 0;
  uint32_t scanRowBytes_ = 0;
  uint64_t imageBytes_ = 0;
  int32_t rowsRead_ = 0;
  int32_t rowsWritten_ = 0;
  uint16_t savedScanWidth_ = 0;
  uint16_t savedScanHeight_ = 0;
  int32_t windowRows_ = 0;  // descreen modes: source rows per band
  // The second pass's block limit; a format may take smaller blocks.
  uint32_t copyBlockLimit_ = kCopyBlockBytes;
  // Where the frame's first row lies in the file the first pass writes.
  uint64_t firstPassOrigin_ = 0;
  // The first-pass file's view while the second pass gathers column blocks; null: read.
  const uint8_t* firstPassView_ = nullptr;
  // A first pass for column blocks is stored strip by strip (tileColumns_
  // columns a strip, the last one narrower), each strip's rows one after
  // another, so that the second pass reads a strip in one read; its rows are
  // held in groups of tileRows_ rows, cut into the strips' tiles, until
  // written. The strip the second pass takes first lies last in the file, so
  // that the file is cut behind each strip read. tileRows_ 0: rows as they come.
  int32_t tileRows_ = 0;
  int32_t tileColumns_ = 0;
  uint8_t* stage_ = nullptr;   // the group being filled, in its tiles
  int32_t stagedRows_ = 0;
  int32_t stageFirstRow_ = 0;
  uint8_t* strip_ = nullptr;   // the strip being copied out, its rows one after another
  int32_t stripIndex_ = -1;

 private:
  // Band and image sizes of the frame in frame order (rows_, columns_ and samplesPerPixel_ set).
  void ComputeSizes(int32_t channels, bool descreen);
  int32_t ProcessBand(uint8_t* band, int32_t rows);
  void DrawIntoPane(const uint8_t* band, int32_t rows);
  void WritePaddingRows();
  // Columns of a second-pass column block.
  int64_t ColumnBlockWidth() const;
  bool TakesColumnBlocks() const;
  // The tiles of the first pass: planned at its first write, each row put
  // into its group's tiles, each tile written into its strip when the group is
  // full, and the memory given back.
  void PlanFirstPassTiles();
  void StageRow(const uint8_t* row);
  bool WriteStagedGroup(FileHandle file) const;
  void FreeFirstPassTiles();
  // The strip of the column block from the tiles into strip_; where the block lies in it.
  bool ReadStrip(FileHandle file, int32_t index);
  // Where strip index starts in the first-pass file.
  uint64_t StripOffset(int32_t index) const;
  const uint8_t* BlockInStrip(const CopyBlock& block, BlockLayout* layout) const;
  void FreePipeline();

  const WriterOrientation* flags_ = &WriterOrientationRow(0);
  bool reductionMade_ = false;
  bool panePushed_ = false;
};

// The writer of a kind (1 TIFF, 2 EPS/DCS, 3 JPEG); null for any other kind
// or when there is no memory.
ImageFileWriter* CreateImageFileWriter(int16_t kind);
// Makes the writer of the kind, runs it and deletes it; failed (true) at once
// for an unknown kind.
bool WriteImageFile(int16_t kind, int16_t index, int16_t count, uint8_t* cancelled);
