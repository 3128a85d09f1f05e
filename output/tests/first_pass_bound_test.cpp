// The writers' files under a fault upstream: a band handed over with a row
// more than it has, or with rows of the wrong length, fails the file before
// anything lies past the frame; afterwards no temporary file is left and no
// output that looks complete. A second pass that stops short fails its file
// the same way. Each writer, unturned, mirrored and turned, and a clean run
// of each beside them, over a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "output/dcs_options.h"
#include "output/eps_file_writer.h"
#include "output/jpeg_file_writer.h"
#include "output/output_names.h"
#include "output/tests/eps_test_support.h"
#include "output/tests/writer_test_support.h"
#include "output/tiff_file_writer.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

namespace fs = std::filesystem;

// What the band pipeline hands over, spoilt: each band with extraRows more
// rows than it holds and extraBytes more bytes.
struct BandFault {
  const char* name;
  int32_t extraRows;
  uint64_t extraBytes;
};

template <class Writer>
class SpoiltBands : public Writer {
 public:
  explicit SpoiltBands(const BandFault& fault) : fault_(fault) {}

 protected:
  bool WriteProcessedLines(const uint8_t* buffer, uint64_t bytes, int32_t rows) override {
    std::vector<uint8_t> band(buffer, buffer + bytes);
    band.resize(bytes + this->ProcessedRowBytes() * static_cast<uint64_t>(fault_.extraRows) + fault_.extraBytes, 0x5A);
    return Writer::WriteProcessedLines(band.data(), band.size(), rows + fault_.extraRows);
  }

 private:
  BandFault fault_;
};

struct WriterKindCase {
  const char* name;
  int16_t kind;
  int32_t format;
  bool separateFiles;
  uint8_t threeChannelOutput;  // 0: CMYK
  const char* extension;
  size_t outputs;  // the files of a finished write
};

const WriterKindCase kKinds[] = {
    {"tiff", kWriterTiff, kFormatTiff, false, 1, ".tif", 1},
    {"jpeg", kWriterJpeg, kFormatJpeg, false, 1, ".jpg", 1},
    {"epsf", kWriterEpsDcs, kFormatEpsf, false, 0, ".eps", 1},
    {"dcs_separate", kWriterEpsDcs, kFormatDcs, true, 0, ".eps", 5},
};

struct Orientation {
  const char* name;
  uint16_t quarterTurns;
  uint8_t mirrorH;
};

// Straight into the file, a first pass in rows, a first pass in column strips.
const Orientation kOrientations[] = {{"unturned", 0, 0}, {"mirrored", 0, 1}, {"turned", 1, 0}};

const BandFault kFaults[] = {{"clean", 0, 0}, {"row_too_many", 1, 0}, {"byte_too_many", 0, 1}};

std::unique_ptr<ImageFileWriter> SpoiltWriter(int16_t kind, const BandFault& fault) {
  if (kind == kWriterTiff) return std::make_unique<SpoiltBands<TiffFileWriter>>(fault);
  if (kind == kWriterJpeg) return std::make_unique<SpoiltBands<JpegFileWriter>>(fault);
  return std::make_unique<SpoiltBands<EpsFileWriter>>(fault);
}

// A second pass whose reads of the first-pass file fail.
class UnreadableFirstPass : public TiffFileWriter {
 protected:
  const uint8_t* ReadBackLines(FileHandle, const CopyBlock&, uint8_t*, BlockLayout*) override { return nullptr; }
};

struct LeftFile {
  std::string name;
  uintmax_t size;
};

class WriterLeftoversTest : public EpsTemplatesTest {
 protected:
  void SetUp() override {
    EpsTemplatesTest::SetUp();
    folder_ = fs::path(Scratch("files"));
    fs::create_directories(folder_);
  }

  // Runs the writer over the frame into the folder, as the case's format; failed or not.
  bool WriteInto(ImageFileWriter& writer, const WriterKindCase& c, FrameRecord frame) {
    EXPECT_TRUE(SaveDcsOptions(DcsOptions{1, static_cast<uint8_t>(c.separateFiles), 0}));
    EXPECT_TRUE(SaveOutputPath((folder_ / (std::string("out") + c.extension)).string().c_str()));
    gOutputFormat = c.format;
    return Write(writer, frame);
  }

  std::vector<LeftFile> Left() const {
    std::vector<LeftFile> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
      files.push_back({entry.path().filename().string(), fs::file_size(entry.path())});
    return files;
  }

  fs::path folder_;
};

class WriterFaultTest : public WriterLeftoversTest,
                        public ::testing::WithParamInterface<std::tuple<WriterKindCase, Orientation, BandFault>> {};

TEST_P(WriterFaultTest, LeavesNoTemporaryAndNoFileThatLooksComplete) {
  const WriterKindCase& c = std::get<0>(GetParam());
  const Orientation& o = std::get<1>(GetParam());
  const BandFault& fault = std::get<2>(GetParam());
  SetDefault(gDefaults, kDefaultThreeChannelOutput, c.threeChannelOutput);
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  frame.quarterTurns = o.quarterTurns;
  frame.mirrorH = o.mirrorH;
  std::unique_ptr<ImageFileWriter> writer = SpoiltWriter(c.kind, fault);
  const bool clean = fault.extraRows == 0 && fault.extraBytes == 0;

  EXPECT_EQ(WriteInto(*writer, c, frame), !clean);
  // Run and delete, as a save does.
  writer.reset();
  const std::vector<LeftFile> left = Left();
  if (clean) {
    EXPECT_EQ(left.size(), c.outputs);
  } else if (c.kind != kWriterEpsDcs) {
    // The EPS writer alone keeps the outputs it made at the start, still empty.
    EXPECT_TRUE(left.empty());
  }
  for (const LeftFile& file : left) {
    EXPECT_EQ(fs::path(file.name).extension().string(), c.extension) << file.name;
    EXPECT_EQ(file.size != 0, clean) << file.name << ": " << file.size << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::ValuesIn(kOrientations),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name +
                                  "_" + std::get<2>(info.param).name;
                         });

TEST_F(WriterLeftoversTest, ASecondPassThatStopsShortFailsTheTiffAndRemovesIt) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  frame.quarterTurns = 1;
  {
    UnreadableFirstPass writer;
    EXPECT_TRUE(WriteInto(writer, kKinds[0], frame));
  }
  for (const LeftFile& file : Left()) ADD_FAILURE() << file.name << " is left with " << file.size << " bytes";
}

}  // namespace
