// The reader, header-information and writer entry points: the checks every
// one of them makes before its codec runs on the caller's stream.
#include <initializer_list>

#include "imagelib/codecs.h"

using namespace imagelib;

namespace {

// A linear search through the few depths an entry point lists; an empty list offers none, which is
// why RunWriter tests for that case first.
bool Offers(std::initializer_list<int> depths, int bits) {
  for (int depth : depths)
    if (depth == bits) return true;
  return false;
}

// Context, stream and size pointers, the depth; then the codec under a raised depth.
template <typename Decode>
void* RunReader(ImageStream handle, int* width, int* height, int bits, std::initializer_list<int> depths,
                Decode decode) {
  LibraryContext* context = GetContext();
  // Without a context there is nowhere to store a code, so the call just answers null.
  if (!context) return nullptr;
  if (!handle || !width || !height) return RefusePointer(*context, kImageBadArgument);
  // The handle is known to be non-null before the stream is built on it.
  IoStream stream(handle);
  if (!stream.IsValid()) return RefusePointer(*context, kImageInvalidStream);
  // The depth is checked after the stream, so a call with both a bad stream and a bad depth
  // reports kImageInvalidStream.
  if (!Offers(depths, bits)) return RefusePointer(*context, kImageBadArgument);
  // From here on a code belongs in work.error: the destructor copies that over last_error, so a
  // code written straight to the context would be lost. The refusals above can write to the
  // context because no EntryWork exists yet.
  EntryWork work(*context);
  return decode(work, stream);
}

// Every output but the resolution is required.
template <typename ReadHeader>
int RunInfo(ImageStream handle, std::initializer_list<const int*> outputs, ReadHeader read_header) {
  LibraryContext* context = GetContext();
  if (!context) return 0;
  if (!handle) return Refuse(*context, kImageBadArgument);
  // A null pointer in the list refuses the call before the stream is touched, so no output has
  // been written by then.
  for (const int* output : outputs)
    if (!output) return Refuse(*context, kImageBadArgument);
  IoStream stream(handle);
  if (!stream.IsValid()) return Refuse(*context, kImageInvalidStream);
  EntryWork work(*context);
  // Success needs both a true answer and a clear code, so a header reader that answers true after
  // setting an error still counts as failed. The result is worked out before the destructor of
  // work stores the code.
  return read_header(work, stream) && work.error == kImageOk ? 1 : 0;
}

// An empty depth list means the codec checks the depth itself.
template <typename Encode>
int RunWriter(ImageStream handle, const void* pixels, int bits, std::initializer_list<int> depths,
              Encode encode) {
  LibraryContext* context = GetContext();
  if (!context) return 0;
  if (!handle || !pixels) return Refuse(*context, kImageBadArgument);
  IoStream stream(handle);
  if (!stream.IsValid()) return Refuse(*context, kImageInvalidStream);
  // The depth list is skipped when empty; otherwise a depth outside it is refused before the codec
  // writes anything.
  if (depths.size() != 0 && !Offers(depths, bits)) return Refuse(*context, kImageBadArgument);
  EntryWork work(*context);
  int result = encode(work, stream);
  // An error code overrides the codec's result: a file size that comes with an error set is
  // answered as 0, so callers can test the result alone.
  return work.error == kImageOk ? result : 0;
}

// The BMP, PCX, TGA, PSD and TIFF writers answer the length of the file they
// wrote, as the JPEG writer does; libtiff has closed its file by now.
int WrittenSize(bool written, IoStream& sink) { return written ? static_cast<int>(sink.Size()) : 0; }

// The default of 1 by 1 gives square pixels without a real density. The unit that says so differs
// by format, so the caller passes it: 1 for TIFF, 0 for PNG and JPEG.
ImageResolution ResolutionOrDefault(const ImageResolution* resolution, int default_unit) {
  return resolution ? *resolution : ImageResolution{1, 1, default_unit};
}

}  // namespace

// This is the only reader here that offers 1 bit. The lambda may capture by reference because
// RunReader calls it before returning; the other entry points rely on the same thing.
extern "C" void* ReadBmpFile(ImageStream stream, int* width, int* height, int bits, PaletteEntry* palette) {
  return RunReader(stream, width, height, bits, {1, 8, 24}, [&](EntryWork& work, IoStream& s) {
    return ReadBmpImage(work, s, bits, width, height, palette);
  });
}

// The palette pointer is not among the checks in RunReader, so a null one reaches the codec as it
// is. This holds for each reader that takes a palette.
extern "C" void* ReadPcxFile(ImageStream stream, int* width, int* height, int bits, PaletteEntry* palette) {
  return RunReader(stream, width, height, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return ReadPcxImage(work, s, bits, width, height, palette);
  });
}

extern "C" void* ReadTgaFile(ImageStream stream, int* width, int* height, int bits, PaletteEntry* palette) {
  return RunReader(stream, width, height, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return ReadTgaImage(work, s, bits, width, height, palette);
  });
}

extern "C" void* ReadPsdFile(ImageStream stream, int* width, int* height, int bits, PaletteEntry* palette) {
  return RunReader(stream, width, height, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return ReadPsdImage(work, s, bits, width, height, palette);
  });
}

// The fifth argument has no effect. There is no palette output, and 8 bits is refused with
// kImageBadArgument because only 24 and 32 are offered.
extern "C" void* ReadTiffFile(ImageStream stream, int* width, int* height, int bits, int, int directory) {
  return RunReader(stream, width, height, bits, {24, 32}, [&](EntryWork& work, IoStream& s) {
    return ReadTiffImage(work, s, bits, directory, width, height);
  });
}

// Unlike the other palette readers, this one also offers 32 bits.
extern "C" void* ReadPngFile(ImageStream stream, int* width, int* height, int bits, PaletteEntry* palette) {
  return RunReader(stream, width, height, bits, {8, 24, 32}, [&](EntryWork& work, IoStream& s) {
    return ReadPngImage(work, s, bits, width, height, palette);
  });
}

// Offers 8 bits without a palette output, so the caller gets no colour table from this call.
extern "C" void* ReadJpegFile(ImageStream stream, int* width, int* height, int bits) {
  return RunReader(stream, width, height, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return ReadJpegImage(work, s, bits, width, height);
  });
}

// Takes a path instead of a stream handle, so it can't go through RunReader and repeats the
// context and pointer checks itself. The extents and the background are passed on unchecked.
extern "C" void* RenderMetafileFile(const char* path, int* width, int* height, int extent_x, int extent_y,
                                    uint32_t background) {
  LibraryContext* context = GetContext();
  if (!context) return nullptr;
  if (!path || !width || !height) return RefusePointer(*context, kImageBadArgument);
  EntryWork work(*context);
  return RenderMetafile(work, path, width, height, extent_x, extent_y, background);
}

// The resolution is left out of the checked list because it may be null; the header reader gets
// the pointer as it came.
extern "C" int GetTiffFileInfo(ImageStream stream, int* width, int* height, int* bits_per_pixel,
                               ImageResolution* resolution) {
  return RunInfo(stream, {width, height, bits_per_pixel}, [&](EntryWork& work, IoStream& s) {
    return ReadTiffHeader(work, s, width, height, bits_per_pixel, resolution);
  });
}

extern "C" int GetJpegFileInfo(ImageStream stream, int* width, int* height, int* bits_per_pixel,
                               ImageResolution* resolution) {
  return RunInfo(stream, {width, height, bits_per_pixel}, [&](EntryWork& work, IoStream& s) {
    return ReadJpegHeader(work, s, width, height, bits_per_pixel, resolution);
  });
}

// All five outputs are required, so a caller who wants only the size must still pass the other
// three pointers.
extern "C" int GetPngFileInfo(ImageStream stream, int* width, int* height, int* bit_depth, int* color_type,
                              int* interlace, ImageResolution* resolution) {
  return RunInfo(stream, {width, height, bit_depth, color_type, interlace}, [&](EntryWork& work, IoStream& s) {
    return ReadPngHeader(work, s, width, height, bit_depth, color_type, interlace, resolution);
  });
}

extern "C" int WriteBmpFile(ImageStream sink, const void* pixels, int width, int height, int bits, int colors,
                            const PaletteEntry* palette, int rle, const ImageResolution* resolution) {
  // The caller's resolution is copied, so the codec gets a plain value and never sees a null
  // pointer.
  const ImageResolution written = resolution ? *resolution : ImageResolution{0, 0, 0};
  return RunWriter(sink, pixels, bits, {}, [&](EntryWork& work, IoStream& s) {
    // The codec runs first, as an argument of WrittenSize; only then is the sink asked for its
    // size, so the answer covers the whole file.
    return WrittenSize(WriteBmpImage(work, s, pixels, width, height, bits, colors, palette, rle, written), s);
  });
}

extern "C" int WritePcxFile(ImageStream sink, const void* pixels, int width, int height, int bits,
                            const PaletteEntry* palette, const ImageResolution* resolution) {
  // The unit stays 0 because PCX has none.
  const ImageResolution written = resolution ? *resolution : ImageResolution{96, 96, 0};
  return RunWriter(sink, pixels, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return WrittenSize(WritePcxImage(work, s, pixels, width, height, bits, palette, written), s);
  });
}

// TGA takes no resolution, so none is passed on. Depths other than 8 and 24 are refused before the
// codec runs.
extern "C" int WriteTgaFile(ImageStream sink, const void* pixels, int width, int height, int bits,
                            const PaletteEntry* palette) {
  return RunWriter(sink, pixels, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return WrittenSize(WriteTgaImage(work, s, pixels, width, height, bits, palette), s);
  });
}

extern "C" int WritePsdFile(ImageStream sink, const void* pixels, int width, int height, int bits,
                            const PaletteEntry* palette) {
  return RunWriter(sink, pixels, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return WrittenSize(WritePsdImage(work, s, pixels, width, height, bits, palette), s);
  });
}

extern "C" int WriteTiffFile(ImageStream sink, const void* pixels, int width, int height, int bits,
                             const PaletteEntry* palette, int compression, const ImageResolution* resolution) {
  // Unit 1 in TIFF means no absolute unit, so the default states only the pixel aspect.
  ImageResolution written = ResolutionOrDefault(resolution, 1);
  return RunWriter(sink, pixels, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    return WrittenSize(WriteTiffImage(work, s, pixels, width, height, bits, palette, compression, written), s);
  });
}

extern "C" int WritePngFile(ImageStream sink, const void* pixels, int width, int height, int row_bytes,
                            int bit_depth, int colors, const PaletteEntry* palette, int color_type, double gamma,
                            int interlace, const ImageResolution* resolution) {
  ImageResolution written = ResolutionOrDefault(resolution, 0);
  // The bit depth goes in where RunWriter expects bits, but the empty list leaves it unchecked
  // here. The same goes for row_bytes and color_type, which the codec gets as they came.
  return RunWriter(sink, pixels, bit_depth, {}, [&](EntryWork& work, IoStream& s) {
    // The answer is 1, not a file size, so callers can't use it as a length.
    return WritePngImage(work, s, pixels, width, height, row_bytes, bit_depth, colors, palette, color_type,
                         gamma, interlace, written) ? 1 : 0;
  });
}

extern "C" int WriteJpegFile(ImageStream sink, const void* pixels, int width, int height, int quality,
                             int progressive, int bits, const ImageResolution* resolution) {
  ImageResolution written = ResolutionOrDefault(resolution, 0);
  return RunWriter(sink, pixels, bits, {8, 24}, [&](EntryWork& work, IoStream& s) {
    // The codec already answers the size, 0 on failure, so WrittenSize isn't needed.
    return WriteJpegImage(work, s, pixels, width, height, quality, progressive, bits, written);
  });
}

extern "C" int WriteWmfFile(ImageStream sink, const void* pixels, int width, int height, int placeable) {
  // The pixels are taken to be 24-bit. The 24 passed here is not compared with anything, since the
  // depth list is empty.
  return RunWriter(sink, pixels, 24, {}, [&](EntryWork& work, IoStream& s) {
    return WriteWmfImage(work, s, pixels, width, height, placeable);
  });
}

extern "C" int WriteEmfFile(ImageStream sink, const void* pixels, int width, int height) {
  // As in the WMF writer, the codec's own size is the result, and RunWriter turns it into 0 if an
  // error is set.
  return RunWriter(sink, pixels, 24, {}, [&](EntryWork& work, IoStream& s) {
    return WriteEmfImage(work, s, pixels, width, height);
  });
}
