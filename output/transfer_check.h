// The check before a scan or a file output starts: every frame the run takes
// must fit what a host can receive, and the output files must neither
// overwrite the source image nor replace existing files unasked.
#pragma once

#include <cstdint>

struct FrameRecord;

enum : uint32_t {
  kOutputTooWideString = 120,  // "Die Ausgabebreite eines der Rahmen in Pixeln ist zu breit..."
  kOutputTooHighString = 136,  // "Die Ausgabehöhe eines der Rahmen in Pixeln ist zu groß..."
};

// Hosts take at most 32767 output pixels a side, and the session's image at
// most 29999.
constexpr int64_t kOutputPixelLimit = 32768;
constexpr uint16_t kSessionPixelLimit = 30000;
// In option mode at most this many batch indexes are looked at.
constexpr int kMostCheckedBatchIndexes = 99;

// truncate(output resolution x scale percent x extent in inches x 0.01).
int64_t OutputPixelWidth(const FrameRecord& frame);
int64_t OutputPixelHeight(const FrameRecord& frame);
// The alert that refuses a frame of this session image and output size
// (the width first), or 0 when the host can take it.
uint32_t FrameSizeRefusal(uint16_t sessionColumns, uint16_t sessionRows, int64_t outputWidth, int64_t outputHeight);

// What the names of the output files found.
struct OutputNameFindings {
  bool filesExist = false;
  bool sourceOverwritten = false;  // a name is the source image's, whatever its letter case
};
// Looks at the output files (all DCS plates when they go to separate files)
// of the batch number for the frame at the 1-based list position; true when
// one of them exists.
bool FindExistingOutputNames(int32_t number, uint16_t position, const char* sourcePath, OutputNameFindings* found);
// In option mode: the names of batch indexes 1 to count (at most 99) of the
// current frame, up to the first one that exists.
void FindExistingBatchNames(int count, const char* sourcePath, OutputNameFindings* found);

// True when the scan may start. The current frame (with batch output every
// frame of the list) is sized as the scan would size it; the first one the
// host cannot take is made current, shown through showCurrentFrame (the
// caller's window redraws it; may be null) with the frame panel refreshed,
// and refused with its alert. Batch file output then checks the output
// names. gScanFrame is the same afterwards on every path.
bool CheckFramesBeforeTransfer(void (*showCurrentFrame)());
