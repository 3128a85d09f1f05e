/*
 * Writes processed rows one after another at a running offset, either into the output or into a
 * first-pass file, and records what the base class hands over. With two passes, FinishOutput has
 * the base class copy the first-pass file into the output, calling back ReadBackLines and
 * WriteOutputLines. The output outlives the writer only if End succeeded; the destructor deletes
 * the first-pass file in either case.
 */
#include "output/tests/raw_test_writer.h"

#include "foundation/file_io.h"

RawTestWriter::RawTestWriter(const std::string& output, const std::string& firstPass, bool throughFirstPass,
                             uint32_t blockLimit)
    : outputPath_(output), firstPassPath_(firstPass), throughFirstPass_(throughFirstPass) {
  interleave_ = 1;
  copyBlockLimit_ = blockLimit;
}

RawTestWriter::~RawTestWriter() {
  CloseFile(output_);
  CloseFile(firstPass_);
  DeleteFileAt(firstPassPath_.c_str());
  if (!ended_) DeleteFileAt(outputPath_.c_str());
}

bool RawTestWriter::OpenOutput() {
  if (failOpen) return false;
  output_ = CreateFileForWriting(outputPath_.c_str());
  if (TwoPasses()) {
    firstPass_ = CreateFileForWriting(firstPassPath_.c_str());
    firstPassMade_ = firstPass_ != nullptr;
  }
  return output_ && (firstPass_ || !TwoPasses());
}

bool RawTestWriter::FinishOutput() { return !TwoPasses() || CopyLinesToOutput(firstPass_, index_, count_); }

bool RawTestWriter::End() {
  ended_ = ImageFileWriter::End();
  // The finished file, open to others.
  CloseFile(output_);
  // Cleared so that the destructor does not close the same handle a second time.
  output_ = nullptr;
  return ended_;
}

const uint8_t* RawTestWriter::ReadBackLines(FileHandle file, const CopyBlock& block, uint8_t* buffer,
                                            BlockLayout* layout) {
  blocks.push_back(block);
  uint64_t size = 0;
  if (GetFileSize(file, &size)) firstPassSizes.push_back(size);
  return ImageFileWriter::ReadBackLines(file, block, buffer, layout);
}

bool RawTestWriter::WriteOutputLines(const uint8_t* buffer, uint64_t bytes, int32_t, int32_t) {
  // An empty write succeeds without touching the file. The offset advances even after a failed
  // write.
  const bool written = bytes == 0 || WriteBytesAt(output_, outputAt_, buffer, static_cast<uint32_t>(bytes));
  outputAt_ += bytes;
  return written;
}

bool RawTestWriter::WriteProcessedLines(const uint8_t* buffer, uint64_t bytes, int32_t rows) {
  processedRows.push_back(rows);
  if (afterWrite) afterWrite(static_cast<int32_t>(processedRows.size()));
  if (!TwoPasses()) return WriteOutputLines(buffer, bytes, rows, columns_);
  const bool written = WriteFirstPassLines(firstPass_, firstPassAt_, buffer, bytes);
  firstPassAt_ += bytes;
  return written;
}
