// The glue over both library builds: decoding against djpeg of the same
// build, the error exit on bad and damaged files, the message hooks, the
// sources, destinations and marker processors.
#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "readers/jpeg/jpeg_glue.h"
#include "readers/tests/pnm_file.h"

namespace {

// Result of one decode. Samples are widened to int so that 8-bit and 12-bit data compare with the
// same reference type, and the error state is copied out because the library object is freed
// before the caller looks at it.
struct Decoded {
  bool ok = false;
  JpegDecodeInfo info{};
  std::vector<int> samples;
  JpegErrorState error;
};

// Owns one library object and frees it through the build that created it. It is handed on by
// reference, so there is a single owner. library_ is declared before object_ because members are
// initialised in that order and creating the object needs the library.
class Object {
 public:
  explicit Object(int precision, bool compressor = false)
      : library_(JpegLibraryFor(precision)),
        object_(compressor ? library_.createCompress() : library_.createDecompress()) {}
  ~Object() { library_.freeObject(object_); }
  const JpegLibrary& lib() const { return library_; }
  JpegObject* get() const { return object_; }

 private:
  const JpegLibrary& library_;
  JpegObject* object_;
};

// Reads every line; the source is installed by the caller.
Decoded DecodeAll(const Object& o, const JpegDecodeSettings& settings) {
  Decoded result;
  const JpegLibrary& lib = o.lib();
  bool headerOk = false;
  // The order is the library's: settings count only between the header and the start, and the
  // output size is final after the start. The chain stops at the first call that fails, leaving ok
  // false and the samples empty.
  if (lib.readHeader(o.get(), true, &headerOk) && headerOk && lib.applySettings(o.get(), settings) &&
      lib.startDecompress(o.get()) && lib.getDecodeInfo(o.get(), &result.info)) {
    size_t rowSamples = size_t{result.info.outputWidth} * result.info.outputComponents;
    // The row is sized in bytes: 100 RGB pixels take 300 in the 8-bit build and 600 in the 12-bit
    // build.
    std::vector<uint8_t> row(rowSamples * lib.sampleBytes);
    result.ok = true;
    for (uint32_t y = 0; result.ok && y < result.info.outputHeight; ++y) {
      result.ok = lib.readScanline(o.get(), row.data());
      for (size_t i = 0; i < rowSamples; ++i) {
        uint16_t v = row[i];
        // In the 12-bit build a sample takes two bytes in the machine's order, so the single byte
        // read above is replaced. memcpy avoids reading a uint16_t through a byte pointer.
        if (lib.sampleBytes == 2) std::memcpy(&v, row.data() + 2 * i, 2);
        result.samples.push_back(v);
      }
    }
    // Finishing is tried only after every line was read, because the library treats finishing with
    // lines outstanding as an error.
    result.ok = result.ok && lib.finishDecompress(o.get());
  }
  // Taken on success as well, since the warning count matters for images that decode in spite of
  // damage.
  result.error = JpegLastError(o.get());
  return result;
}

// The float DCT is on by default here. The choice can change sample values, so a test that
// compares its own decode with this one must set it the same way.
Decoded DecodeFile(const std::string& path, int precision, bool floatDct = true) {
  Object o(precision);
  FileHandle file = OpenFileForReading(path.c_str());
  EXPECT_NE(file, nullptr) << path;
  JpegDecodeSettings settings;
  settings.floatDct = floatDct;
  Decoded result;
  if (o.lib().fileSource(o.get(), file)) result = DecodeAll(o, settings);
  // The source reads from the handle during the whole decode, so the file is closed only after
  // DecodeAll has returned.
  CloseFile(file);
  // Read once more so that a failure to install the source, where DecodeAll never ran, is reported
  // too.
  result.error = JpegLastError(o.get());
  return result;
}

// Returns no bytes for an empty file and also when opening or reading fails, so callers cannot
// tell these apart.
std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::vector<uint8_t> bytes;
  FileHandle file = OpenFileForReading(path.c_str());
  uint64_t size = 0;
  if (file && GetFileSize(file, &size)) {
    bytes.resize(size);
    if (size && !ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(size))) bytes.clear();
  }
  CloseFile(file);
  return bytes;
}

struct BuildCase {
  const char* name;
  int precision;
};

class DecodeLikeDjpeg : public ::testing::TestWithParam<BuildCase> {};

TEST_P(DecodeLikeDjpeg, SampleForSample) {
  const BuildCase& c = GetParam();
  Decoded image = DecodeFile(std::string(c.name) + ".jpg", c.precision);
  ASSERT_TRUE(image.ok) << image.error.text;
  PnmImage reference;
  ASSERT_TRUE(ReadPnm(std::string(c.name) + ".ref.pnm", &reference));
  EXPECT_EQ(image.info.dataPrecision, c.precision);
  EXPECT_EQ(int(image.info.outputWidth), reference.width);
  EXPECT_EQ(int(image.info.outputHeight), reference.height);
  EXPECT_EQ(image.info.outputComponents, reference.channels);
  EXPECT_TRUE(image.samples == reference.samples);
  // Equal samples are not enough; the good files must also decode without a single warning.
  EXPECT_EQ(image.error.warnings, 0);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, DecodeLikeDjpeg,
                         ::testing::Values(BuildCase{"rgb8", 8}, BuildCase{"grey8", 8}, BuildCase{"rgb12", 12},
                                           BuildCase{"grey12", 12}),
                         [](const ::testing::TestParamInfo<BuildCase>& info) { return info.param.name; });

TEST(JpegGlue, TablesReportTheirBuild) {
  EXPECT_EQ(JpegLibraryFor(8).precision, 8);
  EXPECT_EQ(JpegLibraryFor(8).sampleBytes, 1);
  EXPECT_EQ(JpegLibraryFor(12).precision, 12);
  EXPECT_EQ(JpegLibraryFor(12).sampleBytes, 2);
  // Precisions without a build of their own fall back to the 8-bit one. Comparing addresses shows
  // that it is the same table, not an equal copy.
  EXPECT_EQ(&JpegLibraryFor(0), &JpegLibraryFor(8));
  EXPECT_EQ(&JpegLibraryFor(16), &JpegLibraryFor(8));
}

// The library's own text of a message code.
std::string MessageText(int code, int parameter) {
  // jpeg_std_error installs the message table and the formatter. The formatter uses just the err
  // pointer of the object, so a zeroed struct that was never created as a decompressor is enough.
  jpeg_error_mgr errors;
  jpeg_std_error(&errors);
  jpeg_decompress_struct info{};
  info.err = &errors;
  errors.msg_code = code;
  // The first integer slot fills the %d of the message, which is how 12 gets into the precision
  // text.
  errors.msg_parm.i[0] = parameter;
  // The formatter expects a buffer of this size and is not told its length.
  char text[JMSG_LENGTH_MAX];
  errors.format_message(reinterpret_cast<j_common_ptr>(&info), text);
  return text;
}

// The codes the data source reacts to mean what it takes them for.
TEST(JpegGlue, MessageCodesNameTheirConditions) {
  EXPECT_EQ(MessageText(JpegCodes().badPrecision, 12), "Unsupported JPEG data precision 12");
  EXPECT_EQ(MessageText(JpegCodes().fileWrite, 0), "Output file write error --- out of disk space?");
  EXPECT_EQ(MessageText(JpegCodes().outOfMemory, 0), "Insufficient memory (case 0)");
}

TEST(JpegGlue, EightBitBuildRefusesTwelveBitDataWithBadPrecision) {
  Decoded image = DecodeFile("rgb12.jpg", 8);
  EXPECT_FALSE(image.ok);
  // The failure is recognised by its code; the text below confirms that the precision found in the
  // file went along as the parameter.
  EXPECT_EQ(image.error.messageCode, JpegCodes().badPrecision);
  EXPECT_STREQ(image.error.text, "Unsupported JPEG data precision 12");
}

TEST(JpegGlue, AfterAnErrorEveryCallFails) {
  Object o(8);
  FileHandle file = OpenFileForReading("rgb12.jpg");
  ASSERT_TRUE(o.lib().fileSource(o.get(), file));
  bool headerOk = true;
  EXPECT_FALSE(o.lib().readHeader(o.get(), true, &headerOk));
  EXPECT_FALSE(JpegObjectIsAlive(o.get()));
  // The object is still allocated but dead. Later calls must return false without entering the
  // library again, and the destructor of Object still frees it.
  EXPECT_FALSE(o.lib().startDecompress(o.get()));
  JpegDecodeInfo info;
  EXPECT_FALSE(o.lib().getDecodeInfo(o.get(), &info));
  CloseFile(file);
}

TEST(JpegGlue, MemorySourceDecodesLikeTheFileSource) {
  std::vector<uint8_t> bytes = ReadWhole("rgb12.jpg");
  Object o(12);
  ASSERT_TRUE(o.lib().memorySource(o.get(), bytes.data(), static_cast<uint32_t>(bytes.size())));
  JpegDecodeSettings settings;
  // Matches the default of DecodeFile, as the samples are compared exactly.
  settings.floatDct = true;
  Decoded fromMemory = DecodeAll(o, settings);
  ASSERT_TRUE(fromMemory.ok);
  EXPECT_TRUE(fromMemory.samples == DecodeFile("rgb12.jpg", 12).samples);
}

// Damaged input ends with an error or with warnings, never hangs or crashes.
enum class Outcome { kFails, kWarns, kEither };

// kFails expects no image, kWarns an image with at least one warning. kEither leaves the result
// open, and the test then checks only that file and memory agree.
struct DamagedCase {
  const char* file;
  Outcome outcome;
};

class DamagedInput : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedInput, EndsCleanlyFromFileAndMemory) {
  const DamagedCase& c = GetParam();
  Decoded fromFile = DecodeFile(c.file, 8);
  if (c.outcome != Outcome::kEither) {
    // For the two definite outcomes ok must be true exactly when warnings are expected: the
    // library fills in what is absent and goes on, counting a warning.
    EXPECT_EQ(fromFile.ok, c.outcome == Outcome::kWarns) << fromFile.error.text;
  }
  if (c.outcome == Outcome::kWarns) {
    EXPECT_GT(fromFile.error.warnings, 0);
  }

  std::vector<uint8_t> bytes = ReadWhole(c.file);
  Object o(8);
  ASSERT_TRUE(o.lib().memorySource(o.get(), bytes.data(), static_cast<uint32_t>(bytes.size())));
  // The default settings may use another DCT than DecodeFile did; that does not matter because
  // only success is compared, not samples.
  Decoded fromMemory = DecodeAll(o, JpegDecodeSettings());
  EXPECT_EQ(fromMemory.ok, fromFile.ok) << fromMemory.error.text;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedInput,
                         ::testing::Values(DamagedCase{"empty.jpg", Outcome::kFails},
                                           DamagedCase{"notjpeg.jpg", Outcome::kFails},
                                           DamagedCase{"headeronly8.jpg", Outcome::kFails},
                                           DamagedCase{"truncated8.jpg", Outcome::kWarns},
                                           DamagedCase{"garbled8.jpg", Outcome::kEither}));

// A global, because the sink is a plain function that gets the text and no context pointer.
std::vector<std::string> gShown;
void RecordMessage(const char* text) { gShown.push_back(text); }

TEST(JpegGlue, ErrorsReachTheSinkOnlyWhenShown) {
  // The sink is shared by all objects, so the previous one is kept and put back at the end;
  // showing messages is switched per object.
  JpegMessageSink previous = SetJpegMessageSink(RecordMessage);
  for (bool show : {false, true}) {
    gShown.clear();
    Object o(8);
    JpegShowMessages(o.get(), show);
    FileHandle file = OpenFileForReading("notjpeg.jpg");
    ASSERT_TRUE(o.lib().fileSource(o.get(), file));
    bool headerOk = false;
    EXPECT_FALSE(o.lib().readHeader(o.get(), true, &headerOk));
    CloseFile(file);
    // The header fails in both passes. Hiding the message changes only what reaches the sink, and
    // a shown error arrives there exactly once.
    ASSERT_EQ(gShown.size(), show ? 1u : 0u);
    if (show) {
      EXPECT_EQ(gShown[0], JpegLastError(o.get()).text);
    }
  }
  SetJpegMessageSink(previous);
}

// Without a sink of its own the library's message is a stop box through the
// prompt seam: a test that does not answer it fails instead of hanging.
TEST(JpegGlue, TheDefaultSinkAsksThroughThePromptSeam) {
  // A null sink selects the default one, which asks through the prompts.
  JpegMessageSink previous = SetJpegMessageSink(nullptr);
  ScopedPrompts prompts;
  // The answer is queued before the failing call, since the box is asked while readHeader is still
  // running.
  prompts.Reply(kAnswerOk);
  Object o(8);
  JpegShowMessages(o.get(), true);
  FileHandle file = OpenFileForReading("notjpeg.jpg");
  ASSERT_TRUE(o.lib().fileSource(o.get(), file));
  bool headerOk = false;
  EXPECT_FALSE(o.lib().readHeader(o.get(), true, &headerOk));
  CloseFile(file);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).kind, PromptKind::kMessageBox);
  EXPECT_EQ(prompts.Asked(0).text, JpegLastError(o.get()).text);
  EXPECT_EQ(prompts.Asked(0).title, "");
  EXPECT_EQ(prompts.Asked(0).style, kBoxIconStop | kBoxOk);
  SetJpegMessageSink(previous);
}

struct Marker {
  int marker;
  std::vector<uint8_t> content;
};

// The context is the vector that was given when the processor was installed. The content is
// copied, so the collected markers do not depend on the library's buffer.
void CollectMarker(void* context, int marker, const uint8_t* data, uint32_t size) {
  static_cast<std::vector<Marker>*>(context)->push_back(Marker{marker, std::vector<uint8_t>(data, data + size)});
}

std::vector<Marker> ReadMarkers(const char* path, int precision) {
  std::vector<Marker> markers;
  Object o(precision);
  FileHandle file = OpenFileForReading(path);
  // Both processors are installed before the header is read, because these markers are handled
  // during readHeader. The checks are EXPECT since ASSERT cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(o.lib().setMarkerProcessor(o.get(), JPEG_APP0 + 2, CollectMarker, &markers));
  EXPECT_TRUE(o.lib().setMarkerProcessor(o.get(), JPEG_APP0 + 13, CollectMarker, &markers));
  EXPECT_TRUE(o.lib().fileSource(o.get(), file));
  bool headerOk = false;
  EXPECT_TRUE(o.lib().readHeader(o.get(), true, &headerOk));
  EXPECT_TRUE(headerOk);
  CloseFile(file);
  return markers;
}

TEST(JpegGlue, MarkerProcessorsGetTheWholeContent) {
  for (int precision : {8, 12}) {
    std::vector<Marker> icc = ReadMarkers(precision == 8 ? "icc8.jpg" : "icc12.jpg", precision);
    // A marker holds at most 65519 bytes of profile data, 65535 less 2 for the length and 14 for
    // the chunk header, so 150000 bytes need three.
    ASSERT_EQ(icc.size(), 3u);
    uint32_t profileBytes = 0;
    for (size_t i = 0; i < icc.size(); ++i) {
      EXPECT_EQ(icc[i].marker, JPEG_APP0 + 2);
      EXPECT_EQ(std::memcmp(icc[i].content.data(), "ICC_PROFILE", 12), 0);
      // Byte 12 is the chunk number, counted from 1, and byte 13 the count.
      EXPECT_EQ(icc[i].content[12], i + 1);
      // The 14 bytes taken off are the 12 of the identifier with its closing zero and the two
      // number bytes.
      profileBytes += static_cast<uint32_t>(icc[i].content.size()) - 14;
    }
    EXPECT_EQ(profileBytes, 150000u);
  }
  std::vector<Marker> app13 = ReadMarkers("app13.jpg", 8);
  ASSERT_EQ(app13.size(), 1u);
  EXPECT_EQ(app13[0].marker, JPEG_APP0 + 13);
  EXPECT_EQ(std::string(app13[0].content.begin(), app13[0].content.begin() + 13), "Photoshop 3.0");
}

// A gradient of the precision's range, compressed and decoded again.
std::vector<uint8_t> GradientRow(int precision, uint32_t width, uint32_t y) {
  const JpegLibrary& lib = JpegLibraryFor(precision);
  std::vector<uint8_t> row(size_t{width} * 3 * lib.sampleBytes);
  int maxval = (1 << precision) - 1;
  for (uint32_t i = 0; i < width * 3; ++i) {
    // i / 3 is the pixel, so its three channels are equal: pixel 10 of row 3 gives 40 + 24 = 64.
    // At 8 bits the ramp wraps at 256, first at pixel 64 of row 0; at 12 bits the sizes used here
    // stay below 4096.
    uint16_t v = static_cast<uint16_t>((i / 3 * 4 + y * 8) % (maxval + 1));
    if (lib.sampleBytes == 2) {
      std::memcpy(row.data() + 2 * i, &v, 2);
    } else {
      row[i] = static_cast<uint8_t>(v);
    }
  }
  return row;
}

bool CompressGradient(const Object& o, uint32_t width, uint32_t height, bool progressive = false) {
  const JpegLibrary& lib = o.lib();
  JpegImageShape shape{width, height, 3, JpegColorSpace::kRgb};
  // Defaults come first because they would reset quality and progression. The comment marker has
  // to follow the start and precede the first line, and its header announces 2 bytes, so exactly
  // two must be written.
  bool ok = lib.setDefaults(o.get(), shape) && lib.setQuality(o.get(), 90, false) &&
            (!progressive || lib.simpleProgression(o.get())) && lib.startCompress(o.get(), true) &&
            lib.writeMarkerHeader(o.get(), JPEG_COM, 2) && lib.writeMarkerByte(o.get(), 'Q') &&
            lib.writeMarkerByte(o.get(), 'B');
  for (uint32_t y = 0; ok && y < height; ++y) ok = lib.writeScanline(o.get(), GradientRow(lib.precision, width, y).data());
  return ok && lib.finishCompress(o.get());
}

class CompressRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(CompressRoundTrip, MemoryDestinationGrowsBehindItsPrefix) {
  int precision = GetParam();
  // Ten recognisable bytes stand in front of the stream. The destination is told to begin at
  // offset 10 and must keep them when the block grows and moves.
  std::vector<uint8_t> block(10, 0xA5);
  {
    // The compressor is gone before the block is examined, so the result must not depend on it.
    Object o(precision, true);
    ASSERT_TRUE(o.lib().memoryDestination(o.get(), &block, 10));
    ASSERT_TRUE(CompressGradient(o, 300, 200));
  }
  ASSERT_GT(block.size(), 10u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 10), std::vector<uint8_t>(10, 0xA5));
  EXPECT_EQ(block[10], 0xFF);
  EXPECT_EQ(block[11], 0xD8);  // start of image
  // The end marker in the last byte shows that the block was cut to the length of the stream, with
  // no spare capacity behind it.
  EXPECT_EQ(block[block.size() - 1], JPEG_EOI);

  Object d(precision);
  // The decoder gets the stream without the ten bytes in front, since a JPEG has to begin with its
  // start marker.
  ASSERT_TRUE(d.lib().memorySource(d.get(), block.data() + 10, static_cast<uint32_t>(block.size() - 10)));
  Decoded image = DecodeAll(d, JpegDecodeSettings());
  ASSERT_TRUE(image.ok) << image.error.text;
  EXPECT_EQ(image.info.dataPrecision, precision);
  EXPECT_EQ(image.info.outputWidth, 300u);
  EXPECT_EQ(image.error.warnings, 0);
}

TEST_P(CompressRoundTrip, FileDestinationWritesTheWholeProgressiveStream) {
  int precision = GetParam();
  std::string path = "written" + std::to_string(precision) + ".jpg";
  FileHandle file = CreateFileForWriting(path.c_str());
  {
    Object o(precision, true);
    ASSERT_TRUE(o.lib().fileDestination(o.get(), file));
    ASSERT_TRUE(CompressGradient(o, 100, 90, true));
  }
  // The compressor is freed first and the file closed afterwards, before DecodeFile opens it again
  // by name.
  CloseFile(file);
  Decoded image = DecodeFile(path, precision);
  ASSERT_TRUE(image.ok) << image.error.text;
  EXPECT_EQ(image.info.outputHeight, 90u);
  EXPECT_EQ(image.error.warnings, 0);
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, CompressRoundTrip, ::testing::Values(8, 12));

TEST(JpegGlue, FileDestinationReportsAFailedWrite) {
  FileHandle created = CreateFileForWriting("readonly.jpg");
  CloseFile(created);
  // The file is created first so that it can be opened at all. This handle is for reading, so the
  // write made when the buffer is flushed, at the latest on finishing, fails.
  FileHandle file = OpenFileForReading("readonly.jpg");
  Object o(8, true);
  ASSERT_TRUE(o.lib().fileDestination(o.get(), file));
  EXPECT_FALSE(CompressGradient(o, 300, 300));
  EXPECT_EQ(JpegLastError(o.get()).messageCode, JpegCodes().fileWrite);
  CloseFile(file);
}

}  // namespace
