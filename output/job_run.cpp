/*
 * Writes the selected entries of a job to image files, one after another, through the same globals
 * the interactive program uses. RunJobList saves those globals and the stored output path, points
 * them at the job, runs each entry and puts everything back at the end. RunJobItem makes an
 * entry's frame and settings current for one file; RunFileJobItem also switches the image source
 * around it. CheckJobsBeforeRun and the run count entries in the same way, so that the names
 * tested are the names written. The run functions answer true for failure.
 */
#include "output/job_run.h"

#include <cstring>
#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "output/app_store_access.h"
#include "output/color_settings_snapshot.h"
#include "output/file_output.h"
#include "output/image_file_writer.h"
#include "output/job_hooks.h"
#include "output/output_checks.h"
#include "output/output_names.h"
#include "output/resource_text.h"
#include "output/writer_progress.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/profile_folder.h"
#include "session/preview_store.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"

namespace {

constexpr uint32_t kBoxOkCancelInformation = kBoxOkCancel | kBoxIconInformation;

// The job's output folder + "\" + string 473.
std::string JobOutputPath(const JobList& list) {
  char folder[kPathSize];
  list.GetOutputFolder(folder);
  return std::string(folder) + "\\" + ResourceText(kJobOutputBaseString);
}

// The format the run writes the entry in.
int32_t EntryFormat(const JobItem& item, int32_t format) {
  // An entry that cannot be saved in the job's format is written as TIFF. Naming and writing both
  // ask here, so the name fits the file.
  return item.CanSaveInFormat(format, nullptr) ? format : kFormatTiff;
}

void Store(uint8_t* out, bool value) {
  if (out) *out = value;
}

bool FormatProblemAccepted(uint32_t messageId) {
  const std::string text = ResourceText(kJobFormatProblemString) + "\n" + ResourceText(kHintString) + ":\n" +
                           ResourceText(messageId) + "\n\n" + ResourceText(kJobWriteAsTiffString);
  return ShowMessageBox(nullptr, ResourceText(kWarningCaptionString).c_str(), text.c_str(), kBoxOkCancelInformation,
                        kWarningCaptionString, kJobFormatProblemString) == kAnswerOk;
}

// Replaces every "TIFL" record by the path under the record name; none when path is null.
void ReplaceOutputPathRecord(const char* path, const char* recordName) {
  WithAppStore([path, recordName](FileHandle store) {
    // Deletes index 1 each time, as the remaining records move up. The break ends the loop when a
    // deletion fails and the count would no longer fall.
    while (RecordStoreCount(store, kOutputPathType) > 0)
      if (!RecordStoreDeleteIndexed(store, kOutputPathType, 1)) break;
    if (!path) return true;
    // Stored at full size: the zero fill and the limit of kPathSize - 1 keep the text terminated.
    char record[kPathSize] = {};
    std::strncpy(record, path, kPathSize - 1);
    return RecordStoreAdd(store, kOutputPathType, kOutputPathId, record, kPathSize, recordName);
  });
}

}  // namespace

void MakeJobOutputName(const JobList& list, const JobNode* node, int16_t number, char* path) {
  const bool batch = gBatchOutput;
  FrameRecord* const current = gCurrentFrame;
  FrameRecord scratch = {};
  node->item->GetFrameName(scratch.name, &scratch.hasName);
  // The name is made for this entry by lending it to the current frame. The scratch record is
  // local, so the old pointer has to be back in place before this returns.
  gCurrentFrame = &scratch;
  gBatchOutput = true;
  std::memset(path, 0, kPathSize);
  std::strncpy(path, JobOutputPath(list).c_str(), kPathSize - 1);
  MakeOutputFileName(EntryFormat(*node->item, list.OutputFormat()), path, 0, number, 1);
  gBatchOutput = batch;
  gCurrentFrame = current;
}

bool CheckJobsBeforeRun(const JobList& list, const uint8_t* selection, uint8_t* exists, uint8_t* sourceOverwrite,
                        uint8_t* formatProblem) {
  bool go = true, found = false, overwrite = false, problem = false;
  uint32_t message = 0;
  int16_t number = 0, i = 0;
  // i advances in the loop header, so skipped entries still count as positions in selection, which
  // needs one byte per entry of the list.
  for (const JobNode* node = list.Head(); node; node = node->next, ++i) {
    if (!selection[i] || node->item->Status() != kJobToRun) continue;
    uint32_t refusal = 0;
    if (!node->item->CanSaveInFormat(list.OutputFormat(), &refusal)) {
      problem = true;
      // With several refused entries only the last reason is kept, and the question is asked once
      // for the whole run.
      message = refusal;
    }
    // Numbered as the run numbers it, under the name it is written with.
    char path[kPathSize];
    // Only entries that will run use up a number: with the second of three deselected, the third
    // is checked as number 2.
    MakeJobOutputName(list, node, ++number, path);
    if (FileExists(path)) {
      found = true;
      if (node->item->IsSourceFile(path)) overwrite = true;
    }
  }
  if (problem) go = FormatProblemAccepted(message);
  // Refusing the format question skips this one. The findings are stored either way, so the caller
  // can see them after a refusal too.
  if (go) go = ConfirmOutputOverwrite(overwrite, found);
  Store(exists, found);
  Store(sourceOverwrite, overwrite);
  Store(formatProblem, problem);
  return go;
}

char* OutputNameBlock(const JobList& list) {
  std::string names;
  int16_t number = 0;
  for (const JobNode* node = list.Head(); node; node = node->next) {
    if (node->item->Status() != kJobToRun) continue;
    char path[kPathSize];
    MakeJobOutputName(list, node, ++number, path);
    if (path[0]) names.append(path).append(1, '\0');
  }
  if (names.empty()) return nullptr;
  // Names follow each other, each with its own zero, and one more zero ends the block: two names
  // give "a", 0, "b", 0, 0. The extra byte is the string's own terminator. The caller owns the
  // block; null means no names or no memory.
  char* block = static_cast<char*>(AllocBlock(static_cast<uint32_t>(names.size() + 1)));
  if (block) std::memcpy(block, names.data(), names.size() + 1);
  return block;
}

void StopJobRun(JobList& list) { list.RequestStop(); }

void RunJobList(JobList& list, const uint8_t* selection) {
  list.ClearStopRequest();
  const int16_t total = list.CountRunnableEntries(selection);
  // Nothing has been changed up to here, so there is nothing to put back.
  if (total < 1) return;
  const bool batch = gBatchOutput;
  const int32_t format = gOutputFormat;
  // Taken before the first entry runs, because each entry replaces the current frame and the
  // settings.
  const ColorSettingsSnapshot snapshot = TakeColorSettingsSnapshot();

  char before[kPathSize] = {};
  // The old path has to be read before the next line deletes its record.
  const bool hadPath = LoadOutputPath(before);
  ReplaceOutputPathRecord(JobOutputPath(list).c_str(), kJobOutputPathName);

  gBatchOutput = true;
  gOutputFormat = list.OutputFormat();
  SuppressAlerts(true);
  const bool progress = gOutputFormat >= kFormatTiff && gOutputFormat <= kFormatJpeg;
  if (progress) OpenWriterProgress(true, static_cast<int32_t>(kTiffBatchTitleString + gOutputFormat), 0);

  bool autoAdjusted = false;
  uint8_t cancelled = 0;
  int16_t number = 0, finished = 0, index = 1;
  // index counts from 1 for the row redraw, while selection counts from 0. A stop request is
  // noticed only between entries.
  for (JobNode* node = list.Head(); node && !cancelled && !list.StopRequested(); node = node->next, ++index) {
    JobItem& item = *node->item;
    if (!selection[index - 1] || item.Status() != kJobToRun) continue;
    item.SetStatus(kJobRunning);
    JobWindow().redrawJobRow(index, 1);
    uint8_t autoRan = 0;
    const bool failed = item.Run(++number, total, &cancelled, &autoRan);
    if (cancelled) {
      // A cancelled entry goes back to waiting, so a later run takes it again, and it is not
      // counted as finished.
      item.SetStatus(kJobToRun);
      StopJobRun(list);
    } else {
      item.SetStatus(failed ? kJobFailed : kJobWritten);
      list.MarkModified();
      // Failed entries count as well, since their number was handed out.
      ++finished;
    }
    JobWindow().redrawJobRow(index, 1);
    if (autoRan) autoAdjusted = true;
  }

  InitColourSystem();
  if (progress) CloseWriterProgress();
  SuppressAlerts(false);
  // The band pipeline starts its next read from the beginning.
  gBand.passByte = 0;
  JobWindow().initScanFrame();
  // Each entry leaves the current frame null, so the user's frame is set again before the settings
  // are put back.
  gCurrentFrame = snapshot.currentFrame;
  PutBackSourceSettings(snapshot);
  ApplySettingsSnapshot(snapshot);
  // The numbers of finished entries are used up, as after any batch run, so
  // that a job started again after a cancel replaces none of their files
  // (stored once the settings are the user's own again).
  if (finished > 0) {
    // With a start number of 5 and three finished entries, the next batch starts at 8.
    SetDefault(gDefaults, kDefaultBatchStartNumber,
               static_cast<int16_t>(GetDefault(gDefaults, kDefaultBatchStartNumber) + finished));
    SessionUserInterface().saveColourBalanceAndDefaults();
  }
  // If no path was stored before the run, null removes the job's record without adding another.
  ReplaceOutputPathRecord(hadPath ? before : nullptr, kOutputPathName);
  gBatchOutput = batch;
  gOutputFormat = format;
  if (autoAdjusted) {
    FreePreviewBuffers();
    JobWindow().relayoutPreview();
  }
}

bool RunJobItem(JobItem& item, int16_t number, int16_t total, uint8_t* cancelled, uint8_t* autoRan) {
  *autoRan = 0;
  // The run works on a copy of the entry's frame in a node of its own, which has to live until the
  // file is written.
  FrameListNode* node = NewFrameNode(item.frame);
  // No node, no file: the entry counts as failed.
  if (!node) return true;
  node->next = nullptr;
  gCurrentFrame = &node->frame;
  PutBackSourceSettings(item.settings);
  item.ApplyColorSettings();
  if (item.settings.outputMode == 4) JobWindow().setupMonitorMatching();

  bool failed = false;
  if (item.autoBeforeRun) {
    *autoRan = 1;
    // If the adjustment fails, no file is written, but autoRan is already set, so RunJobList still
    // refreshes the preview.
    failed = item.AutoAdjustBeforeRun();
  }
  if (!failed) {
    const int32_t format = gOutputFormat;
    // A format code outside 0-3 writes nothing: the entry counts as failed.
    if (format < kFormatTiff || format > kFormatJpeg) {
      failed = true;
    } else {
      const int16_t kind = WriterKindForFormat(EntryFormat(item, format));
      failed = WriteImageFile(kind, number, total, cancelled);
    }
  }
  FreeBlock(node);
  // The node has just been freed, so the global must not go on pointing at it.
  gCurrentFrame = nullptr;
  return failed;
}

bool RunFileJobItem(FileJobItem& item, int16_t number, int16_t total, uint8_t* cancelled, uint8_t* autoRan) {
  uint16_t kind = 0;
  char* previous = nullptr;
  *autoRan = 0;
  // With the current source unknown it could not be put back: nothing is written.
  if (!GetDeviceIdentifier(&kind, &previous) || !previous) return true;
  // A file that cannot be opened leaves the previous image as the source: nothing is written.
  const bool failed = !OpenImageDevice(item.imagePath) || RunJobItem(item, number, total, cancelled, autoRan);
  // Reached whether or not the entry's image could be opened, so the earlier source is asked for
  // again in both cases. Its identifier is needed up to here and freed afterwards.
  OpenImageDevice(previous);
  FreeBlock(previous);
  return failed;
}
