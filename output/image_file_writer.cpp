/*
 * Takes one frame from the device to a file in three steps, with virtual hooks that a concrete
 * format fills in. Begin settles sizes, orientation and buffers and starts the scan; ProcessLines
 * then reads, corrects, converts and writes band after band; End finishes the output and hands
 * over the preview. The steps share gScanFrame, gSession and gBand besides the members, so two
 * runs must not overlap. Run cleans up whichever step failed.
 */
#include "output/image_file_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "color/pixel_layout.h"
#include "color/row_corrections.h"
#include "color/profile_files.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/round.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/band_corrections.h"
#include "session/band_producer.h"
#include "session/device_layer.h"
#include "session/frame_geometry.h"
#include "session/reduction_tables.h"
#include "session/scan_read.h"
#include "session/session_image.h"
#include "sharpen/band_filters.h"
#include "sharpen/scaling_window.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "tone/tone_engine_state.h"

namespace {

// A null handle gives a null pointer, so callers can pass a buffer that was not allocated.
uint8_t* Data(MemHandle handle) { return handle ? static_cast<uint8_t*>(handle->data) : nullptr; }

// The session keeps its sizes in 16 signed bits: 40000 rows are stored as -25536, and this gives
// 40000 back.
int32_t Unsigned16(int16_t value) { return static_cast<uint16_t>(value); }

// The writer works in frame order; the session block describes the output.
void SwapSessionAxes(bool exchange) {
  // Swapping twice restores the block, so the calls in Begin work in pairs.
  if (exchange) std::swap(gSession->rows, gSession->columns);
}

}  // namespace

uint64_t ImageFileWriter::ProcessedRowBytes() const {
  const uint64_t samples = static_cast<uint64_t>(samplesPerPixel_) * static_cast<uint64_t>(columns_);
  // Rounds a 1-bit row up to whole bytes: 10 columns of one sample take (10 + 7) / 8 = 2 bytes.
  if (bitsPerChannel_ == 1) return (samples + 7) / 8;
  return samples * (bitsPerChannel_ == 16 ? 2 : 1);
}

uint32_t ImageFileWriter::ProgressTitleId(bool mirror, bool rotate) const {
  // A turn takes precedence, so a frame both mirrored and turned gets the turn title.
  if (rotate) return kTurnTitleString;
  return mirror ? kMirrorTitleString : kWriteFilesTitleString;
}

bool ImageFileWriter::Run(int16_t index, int16_t count, uint8_t* cancelled) {
  index_ = index;
  count_ = count;
  cancelled_ = 0;
  // Each step runs only if the one before succeeded, so a cancelled or failed ProcessLines skips
  // End and no output is finished.
  const bool succeeded = Begin() && ProcessLines() && End();
  // Takes back the source size that Begin put into the shared frame for descreening.
  if (IsDescreenKind(gScanFrame.filterMode)) {
    gScanFrame.scanPixelWidth = savedScanWidth_;
    gScanFrame.scanPixelHeight = savedScanHeight_;
  }
  FreePipeline();
  FreeEmbeddedProfile(&profileData_, &profileHandle_);
  profileSize_ = 0;
  // Ends a multi-scan's passes too.
  EndScanRead();
  if (cancelled) *cancelled = cancelled_;
  // The result is inverted: true means failure.
  return !succeeded;
}

void ImageFileWriter::ComputeSizes(int32_t channels, bool descreen) {
  BandReadPlan plan = PlanBandReads(channels, samplesPerPixel_, columns_, bitsPerChannel_);
  // PlanDescreenReads receives the plan by pointer, so the band rows and line bytes are taken from
  // it only afterwards.
  windowRows_ = descreen ? PlanDescreenReads(&plan, rows_) : 0;
  bandRows_ = plan.rowsPerRead;
  sourceRowBytes_ = plan.lineBytes;
  // Uses the saved width, because with descreening the frame's own field already holds the
  // source's width. Begin must therefore save it before calling this.
  const uint64_t scanSamples = static_cast<uint64_t>(channels) * savedScanWidth_;
  scanRowBytes_ = static_cast<uint32_t>(bitsPerChannel_ == 1 ? scanSamples / 8 : scanSamples * (bitsPerChannel_ / 8));
  // 64 bits: a large frame's bytes pass 4 GiB.
  const uint64_t pixels = static_cast<uint64_t>(samplesPerPixel_) * static_cast<uint64_t>(columns_) * rows_;
  // Below 16 bits the divisor is the number of samples in a byte: 8 at 1 bit, 1 at 8 bits.
  imageBytes_ = bitsPerChannel_ == 16 ? pixels * 2 : pixels / (8 / bitsPerChannel_);
}

bool ImageFileWriter::Begin() {
  if (!gSession) return false;
  // From here on the work is done on gScanFrame, so the changes below leave the current frame's
  // record alone.
  if (gCurrentFrame) gScanFrame = *gCurrentFrame;
  FrameRecord& frame = gScanFrame;
  BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &gLightSourceFlag});
  AllocateBandBuffers(false, 0, 0, 0, 0, 0);
  gBand = ScanBandState{};
  PrepareScanReduction(frame);
  // Notes that this run owns a reduction table, which FreePipeline then frees.
  reductionMade_ = !gScanReduction.table.empty();

  bitsPerChannel_ = frame.bitsPerChannel;
  sampleFactor_ = static_cast<int16_t>(ImageModeSampleFactor(&frame));
  orientation_ = WriterOrientationIndex(frame.mirrorH, frame.mirrorV, frame.quarterTurns);
  flags_ = &WriterOrientationRow(orientation_);
  orientationNeeded_ = flags_->reverseEachRow || flags_->reverseRowOrder || flags_->exchangeAxes;
  const bool rgb = frame.colorMode == 2;
  if (rgb) BuildRegionCorrectionLuts(&frame);

  ChooseScanResolution(&frame);
  FillSessionImageInfo(&frame);
  const bool exchange = flags_->exchangeAxes != 0;
  // Puts the session into frame order before the sizes are read: for a quarter turn with an output
  // of 3000 rows by 2000 columns, rows_ becomes 2000 and columns_ 3000.
  SwapSessionAxes(exchange);
  SessionBlock& session = *gSession;
  rows_ = Unsigned16(session.rows);
  columns_ = Unsigned16(session.columns);
  samplesPerPixel_ = session.planes;
  // The profile the file embeds: with colour management on, for an RGB frame, when embedding is chosen.
  profileHandle_ = nullptr;
  profileData_ = nullptr;
  profileSize_ = 0;
  if (EmbedsProfile(&frame))
    LoadEmbeddedProfile(&frame, &profileData_, &profileSize_, &profileHandle_);

  savedScanWidth_ = frame.scanPixelWidth;
  savedScanHeight_ = frame.scanPixelHeight;
  const bool descreen = IsDescreenKind(frame.filterMode);
  // The scan is started from this copy, so the descreen source settings do not reach the frame
  // that the band stages use.
  FrameRecord source = frame;
  if (descreen) {
    SetDescreenSource(&source);
    // The band stages see the source's size while the frame is written.
    frame.scanPixelWidth = gScalingWindow.sourceWidth;
    frame.scanPixelHeight = static_cast<uint16_t>(gScalingWindow.sourceRows);
  }

  ComputeSizes(rgb ? 3 : 1, descreen);

  // Back to output order for OpenOutput, then to frame order again for sharpening and the band
  // buffers.
  SwapSessionAxes(exchange);
  if (!OpenOutput()) {
    ShowAlert(GetModuleInstance(), kErrorCaptionString, kNoRoomString, false, nullptr);
    return false;
  }
  SwapSessionAxes(exchange);
  PrepareAutoSharpen(&frame);
  const bool allocated = AllocateBandBuffers(true, sourceRowBytes_, sampleFactor_, bandRows_, windowRows_,
                                             2 * windowRows_) == 0;
  // Done before the result is tested, so the session describes the output again on failure too.
  SwapSessionAxes(exchange);
  if (!allocated) return false;
  gBand.firstBand = 1;

  const uint16_t error = StartScanRead(&source);
  if (error != kDeviceErrorNone) {
    // Picks up a cancel made while the scan was starting, so that Run can report it.
    cancelled_ = IsWriterCancelled();
    // A start the user cancelled leaves no error of the device.
    if (gDeviceErrorWord != kDeviceErrorNone)
      ShowError(GetModuleInstance(), kErrorCaptionString, kScanStartErrorString, error, 0, 0);
    return false;
  }
  // The head is written only once the scan has started.
  if (!WriteOutputHead()) return false;
  ProgressPanes().push(columns_, rows_, exchange, true);
  // Records the pushed pane so that End or FreePipeline pops it exactly once.
  panePushed_ = true;
  return true;
}

// Places the rows at rowsWritten_, so it must be called before ProcessBand adds the band to that
// count. Depths other than 8 and 16 bits keep format 0.
void ImageFileWriter::DrawIntoPane(const uint8_t* band, int32_t rows) {
  const bool rgb = gScanFrame.colorMode == 2;
  int32_t format = 0, view = 5;
  if (bitsPerChannel_ == 16) format = rgb ? 6 : 2;
  else if (bitsPerChannel_ == 8) format = rgb ? 3 : 1;
  if (rgb) view = 0;
  ProgressPanes().drawRows(band, rowsWritten_, rows, columns_, format, view, false, Flags().reverseEachRow,
                           Flags().reverseRowOrder, Flags().exchangeAxes);
}

// Works in place on band and returns the rows ready to write, which can differ from the rows
// passed in.
int32_t ImageFileWriter::ProcessBand(uint8_t* band, int32_t rows) {
  const FrameRecord& frame = gScanFrame;
  const int32_t planes = frame.colorMode == 2 ? 3 : 1;
  const bool zir = IsZirData(frame);
  ScanBandState& state = gBand;
  const BandCorrectionJob job{frame,
                              columns_,
                              planes,
                              samplesPerPixel_,
                              bitsPerChannel_,
                              sampleFactor_,
                              zir,
                              sourceRowBytes_,
                              static_cast<uint32_t>(ProcessedRowBytes()),
                              TruncRound(frame.originX * frame.scanResolutionX),
                              rowsWritten_,
                              Data(state.workBuffer),
                              state.transformLineBuffer,
                              state.labLineBuffer,
                              false,
                              true};
  // Rows the file still lacks. Both stages are held to it: with 10 left, a result of 16 is cut to
  // 10, and a negative one becomes 0.
  const int32_t left = rows_ - rowsWritten_;
  // The sharpening filters' finished rows drive every later step of the band.
  rows = std::max(0, std::min(CorrectBandRows(job, band, rows), left));
  // Drawn after the corrections but before ConvertBandRows, so the pane gets the pixels as they
  // were before conversion.
  DrawIntoPane(band, rows);
  if (!zir) rows = std::max(0, std::min(ConvertBandRows(job, band, rows), left));
  rowsWritten_ += rows;

  // Interleaving needs three source planes; ZIR data gets it whatever interleave_ says. A
  // conversion may have made four samples of them, hence the separate routines for 4.
  const bool interleave = planes == 3 && (interleave_ || zir);
  if (!interleave || rows == 0) return rows;
  uint8_t* scratch = Data(state.outputBuffer);
  if (bitsPerChannel_ == 16 && samplesPerPixel_ == 4)
    Planar4ToInterleaved16(reinterpret_cast<const uint16_t*>(band), reinterpret_cast<uint16_t*>(scratch), rows,
                           columns_);
  else if (bitsPerChannel_ == 16)
    Planar3ToInterleaved16(reinterpret_cast<const uint16_t*>(band), reinterpret_cast<uint16_t*>(scratch), rows,
                           columns_);
  else if (samplesPerPixel_ == 4)
    Planar4ToInterleaved8(band, scratch, rows, columns_);
  else
    Planar3ToInterleaved8(band, scratch, rows, columns_);
  // The routines above write to a second buffer, and the result is copied back because the caller
  // writes from band.
  std::memcpy(band, scratch, static_cast<size_t>(ProcessedRowBytes() * static_cast<uint64_t>(rows)));
  return rows;
}

bool ImageFileWriter::ProcessLines() {
  ScanBandState& state = gBand;
  FrameRecord& frame = gScanFrame;
  uint8_t* band = Data(state.bandBuffer);
  const int32_t planes = frame.colorMode == 2 ? 3 : 1;
  const bool zir = IsZirData(frame);
  // With descreening the progress total, scanPixelHeight, holds the source's rows, so each written
  // row counts as 2 against it.
  const int32_t doneFactor = IsDescreenKind(frame.filterMode) ? 2 : 1;
  bool written = true;
  for (;;) {
    // The flag goes into the read itself; the loop is left only further down, after this band has
    // been processed and written.
    cancelled_ = IsWriterCancelled();
    const uint32_t read = ReadBandRows(frame, cancelled_ != 0, band, bandRows_, windowRows_, sourceRowBytes_,
                                       columns_, rows_, planes, bitsPerChannel_, zir);
    // passByte marks the last band. The user may have cancelled during the read, so the flag is
    // fetched again.
    if (state.passByte) cancelled_ = IsWriterCancelled();
    // A read that gives nothing and does not end the source would never end the loop.
    if (read == 0 && !state.passByte) state.passByte = 1;
    state.lineCounter += read;
    rowsRead_ += static_cast<int32_t>(read);
    const int32_t rows = ProcessBand(band, static_cast<int32_t>(read));
    written = WriteProcessedLines(band, ProcessedRowBytes() * static_cast<uint64_t>(rows), rows);
    UpdateWriterProgress(rowsWritten_ * doneFactor, frame.scanPixelHeight, index_, count_);
    if (state.passByte || cancelled_ || !written) break;
  }
  // Runs after every way out of the loop, including a cancel.
  WritePaddingRows();
  return !cancelled_ && written;
}

void ImageFileWriter::WritePaddingRows() {
  // The file always holds the declared rows: a short source repeats the start of the band.
  const uint8_t* band = Data(gBand.bandBuffer);
  // One write per missing row: with 100 declared rows and 97 written, it runs 3 times.
  for (; rowsWritten_ < rows_; ++rowsWritten_) WriteProcessedLines(band, ProcessedRowBytes(), 1);
}

bool ImageFileWriter::End() {
  bool finished = FinishOutput();
  PanePreview preview;
  // Popping the pane yields the preview that WriteOutput takes, so it must come first, and the
  // preview is released only after that call.
  if (panePushed_) ProgressPanes().pop(Flags().reverseEachRow, Flags().reverseRowOrder, Flags().exchangeAxes, &preview);
  panePushed_ = false;
  // The call stands left of && so that it runs even when FinishOutput has failed.
  finished = WriteOutput(preview) && finished;
  ProgressPanes().release(&preview);
  FreePipeline();
  return finished;
}

// Runs twice after a completed End, which calls it before Run does; clearing both flags keeps the
// pane and the table from being given back again.
void ImageFileWriter::FreePipeline() {
  // Still pushed here means End did not get to pop it, so the preview is dropped unused.
  if (panePushed_) {
    PanePreview preview;
    ProgressPanes().pop(Flags().reverseEachRow, Flags().reverseRowOrder, Flags().exchangeAxes, &preview);
    ProgressPanes().release(&preview);
    panePushed_ = false;
  }
  if (reductionMade_) FreeReductionTable(&gScanReduction.table, &gScanReduction.inBits, &gScanReduction.outBits);
  reductionMade_ = false;
  AllocateBandBuffers(false, 0, 0, 0, 0, 0);
  FreeFirstPassTiles();
}

bool WriteImageFile(int16_t kind, int16_t index, int16_t count, uint8_t* cancelled) {
  // Owned, so that a throw out of the run still closes and removes its files.
  const std::unique_ptr<ImageFileWriter> writer(CreateImageFileWriter(kind));
  // With no writer the result is failure, and *cancelled keeps the value the caller gave it.
  return !writer || writer->Run(index, count, cancelled);
}
