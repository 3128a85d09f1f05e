/*
 * Connects libjpeg to IoStream through callback tables for input, output and errors. The caller
 * installs the error table and sets its jump point before calling libjpeg, then attaches a stream
 * after creating the libjpeg object. From there libjpeg pulls input through FillSource and pushes
 * output through EmptyDestination and TermDestination, one 4096-byte buffer at a time. A fatal
 * error formats its message and jumps back to the caller, while a warning is counted and decoding
 * goes on.
 */
#include "imagelib/jpeg_glue.h"

#include <jerror.h>

namespace imagelib {

namespace {

void JumpToWorker(j_common_ptr info) {
  // The cast works because manager is the first member of JpegErrorExit, so both share one
  // address. Keep it first.
  auto* error = reinterpret_cast<JpegErrorExit*>(info->err);
  error->manager.format_message(info, error->message);
  // libjpeg requires that error_exit never returns. The jump lands in the setjmp last run on this
  // error block, whose function must still be active.
  std::longjmp(error->jump, 1);
}

// A photo program has no console: warnings (a file cut short) go unseen.
void ShowNothing(j_common_ptr) {}

// Warnings are counted as libjpeg does; the file ending early, or its
// entropy data stopping at a marker, is noted for the reader.
void NoteMessage(j_common_ptr info, int level) {
  // libjpeg passes a negative level for warnings; zero and above are trace messages.
  if (level >= 0) return;
  auto* error = reinterpret_cast<JpegErrorExit*>(info->err);
  ++error->manager.num_warnings;
  if (error->manager.msg_code == JWRN_JPEG_EOF || error->manager.msg_code == JWRN_HIT_MARKER)
    error->data_ran_out = true;
}

// libjpeg sees just the manager, and SourceOf casts that pointer back to the whole struct, so
// manager must stay the first member.
struct JpegStreamSource {
  jpeg_source_mgr manager;
  boolean start_of_file;
  IoStream* stream;
  JOCTET buffer[kJpegStreamBufferBytes];
};

JpegStreamSource& SourceOf(j_decompress_ptr info) { return *reinterpret_cast<JpegStreamSource*>(info->src); }

void InitSource(j_decompress_ptr info) { SourceOf(info).start_of_file = TRUE; }

// An empty file is an error; a file that ends early gets a warning and an end
// marker, so that what was read so far still makes an image.
boolean FillSource(j_decompress_ptr info) {
  JpegStreamSource& source = SourceOf(info);
  size_t count = source.stream->Read(source.buffer, kJpegStreamBufferBytes);
  if (count == 0) {
    // ERREXIT leaves through the error exit, so the end marker below is supplied just for a stream
    // that gave some data earlier.
    if (source.start_of_file) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    // Each further call at the end supplies these two bytes again, so libjpeg is not left waiting
    // for input.
    source.buffer[0] = 0xFF;
    source.buffer[1] = JPEG_EOI;
    count = 2;
  }
  source.manager.next_input_byte = source.buffer;
  source.manager.bytes_in_buffer = count;
  source.start_of_file = FALSE;
  return TRUE;
}

void SkipSource(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& manager = SourceOf(info).manager;
  // With 100 bytes buffered and 5000 to skip, 4900 remain after the first pass; a full refill of
  // 4096 leaves 804, and after another the pointer moves 804 bytes into the new buffer. Past the
  // end of the stream the loop still finishes, as each refill yields two bytes.
  while (count > static_cast<long>(manager.bytes_in_buffer)) {
    count -= static_cast<long>(manager.bytes_in_buffer);
    FillSource(info);
  }
  manager.next_input_byte += count;
  manager.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

struct JpegStreamDestination {
  jpeg_destination_mgr manager;
  IoStream* stream;
  JOCTET* buffer;
};

JpegStreamDestination& DestinationOf(j_compress_ptr info) {
  return *reinterpret_cast<JpegStreamDestination*>(info->dest);
}

void InitDestination(j_compress_ptr info) {
  JpegStreamDestination& destination = DestinationOf(info);
  // Taken from the image pool, so libjpeg frees it when the image is finished or destroyed and
  // nothing here releases it.
  destination.buffer = static_cast<JOCTET*>(
      (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, kJpegStreamBufferBytes));
  destination.manager.next_output_byte = destination.buffer;
  destination.manager.free_in_buffer = kJpegStreamBufferBytes;
}

void WriteOut(j_compress_ptr info, size_t count) {
  JpegStreamDestination& destination = DestinationOf(info);
  if (!destination.stream->WriteBlock(destination.buffer, static_cast<uint32_t>(count)))
    ERREXIT(info, JERR_FILE_WRITE);
}

boolean EmptyDestination(j_compress_ptr info) {
  // libjpeg calls this when the buffer is full and expects all of it to be written, whatever
  // free_in_buffer says at that moment.
  WriteOut(info, kJpegStreamBufferBytes);
  DestinationOf(info).manager.next_output_byte = DestinationOf(info).buffer;
  DestinationOf(info).manager.free_in_buffer = kJpegStreamBufferBytes;
  return TRUE;
}

void TermDestination(j_compress_ptr info) {
  // Writes the last, partly filled buffer: with 1000 bytes free, 3096 go out. libjpeg calls this
  // from jpeg_finish_compress, so an aborted image does not get its tail written.
  size_t filled = kJpegStreamBufferBytes - DestinationOf(info).manager.free_in_buffer;
  if (filled > 0) WriteOut(info, filled);
}

}  // namespace

jpeg_error_mgr* UseJpegErrorExit(JpegErrorExit& error) {
  // jpeg_std_error fills in the whole table, so our handlers must be set after it or they would be
  // overwritten.
  jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
  manager->error_exit = JumpToWorker;
  manager->output_message = ShowNothing;
  manager->emit_message = NoteMessage;
  error.data_ran_out = false;
  return manager;
}

void AttachJpegStreamSource(j_decompress_ptr info, IoStream* stream) {
  // Allocated once per libjpeg object in its permanent pool and used again on a later attach;
  // destroying the object frees it.
  if (!info->src) {
    info->src = static_cast<jpeg_source_mgr*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegStreamSource)));
  }
  JpegStreamSource& source = SourceOf(info);
  source.stream = stream;
  source.manager.init_source = InitSource;
  source.manager.fill_input_buffer = FillSource;
  source.manager.skip_input_data = SkipSource;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = TermSource;
  // An empty buffer makes libjpeg call FillSource for its first byte, so attaching reads nothing
  // from the stream.
  source.manager.bytes_in_buffer = 0;
  source.manager.next_input_byte = nullptr;
}

void AttachJpegStreamDestination(j_compress_ptr info, IoStream* stream) {
  if (!info->dest) {
    info->dest = static_cast<jpeg_destination_mgr*>((*info->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegStreamDestination)));
  }
  JpegStreamDestination& destination = DestinationOf(info);
  // The stream is borrowed and must outlive the compression. The buffer does not exist until
  // libjpeg calls InitDestination at the start of compression.
  destination.stream = stream;
  destination.manager.init_destination = InitDestination;
  destination.manager.empty_output_buffer = EmptyDestination;
  destination.manager.term_destination = TermDestination;
}

}  // namespace imagelib
