// String-table ids of the readers' error texts (resources/readers.rc); 0 means success.
// ReadHeader, StartReading and ReadLineSamples answer one of these.
#pragma once

#include <cstdint>
#include <string>

enum ReaderErrorId : int16_t {
  kReaderOk = 0,
  // No text id: the JPEG library has already shown its own message, so the
  // caller shows none.
  kReaderLibraryMessageShown = 1,
  kErrMissingTiffInfo = 200,
  kErrZeroWidth = 201,
  kErrZeroHeight = 202,
  kErrZeroSamples = 203,
  kErrTooManySamples = 204,
  kErrBadBitsPerSample = 205,
  kErrMixedBitsPerSample = 206,
  kErrBadPhotometric = 207,
  kErrBadSampleOrder = 208,
  kErrBadCompression = 209,
  kErrOutOfMemory = 210,
  kErrStripOffsets = 211,
  kErrStripByteCounts = 212,
  kErrBadOrientation = 213,
  kErrBadResolutionUnit = 214,
  kErrGeneralData = 215,
  kErrDiskFull = 216,
  // Texts that name the file: show them through ReaderErrorText.
  kErrImageTooLarge = 217,  // decoding would need more memory than the JPEG reader allows
  kErrDataEndsEarly = 218,  // the image data ends before the image does
  kErrNotPsdVersion1 = 219, // not "8BPS" version 1 (a large-document file included)
};

// The error's text for the user, with the file's name (and the memory limit)
// filled in where the text names them.
std::string ReaderErrorText(int16_t error, const char* path);
