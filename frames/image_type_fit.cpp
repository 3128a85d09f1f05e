/*
 * Decides whether a frame's tone blocks still match its image type, and falls back to type 0 when
 * they do not. SyncedImageType asks ToneBlocksFitImageType, which settles the fixed cases itself,
 * sends the other built-in types to BuiltInFits and compares the rest with a stored subject.
 * Nothing in the frame is changed.
 */
#include "frames/image_type_fit.h"

#include "tone/subjects.h"

namespace {

constexpr uint32_t kRgbMode = 2;

// The built-in types 3 to 10 with their lower contrast; contrast 0 for all of them.
bool BuiltInFits(const FrameRecord& frame, int type, bool autoContrast) {
  const bool rgb = frame.colorMode == kRgbMode;
  const int first = rgb ? 1 : 0, last = rgb ? 3 : 0;
  const int16_t lower = type == 4 ? 20 : 0;
  for (int k = first; k <= last; ++k) {
    const ToneBlock& block = frame.tone[k];
    // Automatic contrast lifts only the contrast test; the lower contrast must still match, 20 for
    // type 4 and 0 for the others.
    if ((!autoContrast && block.contrast != 0) || block.lowerContrast != lower) return false;
    if (type == 6 && block.inputLow != 0) return false;
    if (type == 7 && block.inputHigh != 256) return false;
  }
  if (!rgb) return true;
  // The types that keep a colour cast in the shadows, the highlights or both
  // leave those points equal over the channels.
  const bool sameLow = type == 3 || type == 5 || type == 9;
  const bool sameHigh = type == 3 || type == 5 || type == 10;
  // Block 1 is the reference, so comparing 2 and 3 with it covers all three channels.
  for (int k = 2; k <= 3; ++k) {
    if (sameLow && frame.tone[k].inputLow != frame.tone[1].inputLow) return false;
    if (sameHigh && frame.tone[k].inputHigh != frame.tone[1].inputHigh) return false;
  }
  return true;
}

}  // namespace

bool ToneBlocksFitImageType(const FrameRecord& frame, int type, bool autoContrast) {
  const bool rgb = frame.colorMode == kRgbMode;
  const int first = rgb ? 1 : 0, last = rgb ? 3 : 0;
  switch (type) {
    case 0:
      return true;
    case 1:
    case 2: {
      // Types 1 and 2 set a contrast of their own, so it is compared even with autoContrast on.
      const int16_t contrast = type == 1 ? 15 : -10;
      for (int k = first; k <= last; ++k)
        if (frame.tone[k].contrast != contrast || frame.tone[k].lowerContrast != 0) return false;
      return true;
    }
    case kUserDefinedSubject:
      return false;
    default:
      break;
  }
  if (type < kBuiltInSubjectCount) return BuiltInFits(frame, type, autoContrast);
  SubjectParameters subject;
  // A subject that fails to load counts as not fitting, and the comparison is then not run.
  return LoadSubjectParameters(static_cast<int16_t>(type), &subject) &&
         FramesShareAutoValues(subject, frame, first, last);
}

int SyncedImageType(const FrameRecord& frame, bool autoContrast) {
  return ToneBlocksFitImageType(frame, frame.imageType, autoContrast) ? frame.imageType : 0;
}
