// Named gradation settings ("Grad" records of the application store): the
// four tone blocks of a frame kept under a name, copied from another
// installation's store, converted from the older "GRAD" records, and curves
// taken over from ".acv" curve files. The Gradation dialog's combo drives
// them (ui/tone/gradation_presets_win32.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/record_type.h"
#include "records/frame_record.h"
#include "state/platform_refs.h"

constexpr RecordType kGradationPresetType = TagFromString("Grad");
constexpr RecordType kOldGradationPresetType = TagFromString("GRAD");
// An exact copy of the frame's four blocks.
constexpr uint32_t kGradationPresetSize = 4 * sizeof(ToneBlock);
static_assert(kGradationPresetSize == 480, "a preset holds the four 120-byte blocks");
static_assert(offsetof(FrameRecord, tone) == 952, "the blocks are frame bytes 952-1431");
// The old record: four blocks of 864 bytes, each starting with the old 64-byte block.
constexpr uint32_t kOldGradationBlockSize = 864;
constexpr uint32_t kOldGradationPresetSize = 4 * kOldGradationBlockSize;

enum : uint32_t {
  kCurvesImportString = 402,       // "Photoshop-Import..."
  kPresetStoreImportString = 403,  // "Quillbrook-Import..."
  kGradationSaveString = 404,      // "Speichern..."
  kPresetFilterString = 405,       // "Quillbrook-Voreinstellungen"
  kPresetPatternString = 406,      // "*.prf"
  kCurvesFilterString = 407,       // "Kurven"
  kCurvesPatternString = 408,      // "*.acv"
  kPresetStoreTitleString = 409,   // "Voreinstellungsdatei auswählen"
  kCurvesTitleString = 410,        // "Photoshop-Kurve auswählen"
  kGradationDeleteString = 414,    // "Löschen..."
  kCurveNameStemString = 704,      // "Kurve_"
  kCurveNamePromptString = 723,    // "Name der Kurve:"
  kReplaceCaptionString = 500,     // "Warnung"
  kReplaceQuestionString = 501,    // "Eine Resource mit gleichem Namen ... Ersetzen ?"
};

// Converts the presets of the older record type "GRAD" once at start-up:
// each becomes a "Grad" under a new id and the same name, then is deleted.
void MigrateGradationPresets();

// The presets' names in store order.
std::vector<std::string> GradationPresetNames();
// The index into names of the first preset whose selected blocks (mask bit b
// for block b) hold the frame's points, expert values and fixed-point values; -1 when none does.
int MatchingGradationPreset(const FrameRecord& frame, uint8_t mask, const std::vector<std::string>& names);

// Saves the frame's blocks under a name the user is asked for (a taken name
// is replaced after Yes); true when a record was stored.
bool SaveGradationPresetRecord(const FrameRecord& frame, WindowRef owner);
// Copies the named preset over the frame's blocks, keeping each block's
// histogram ranges (bytes 32-47 and 60-63); false when it cannot be used.
bool LoadGradationPresetRecord(FrameRecord* frame, const char* name);
// Asks for another store and adds its presets; a name equal to one of listed
// (letter case aside) gets the new id appended. The blocks of each preset
// start as the transfer frame's; false when nothing was opened.
bool ImportGradationPresetStore(WindowRef owner, const std::vector<std::string>& listed);

// ".acv" curve files: big-endian words, at most the first 1024 bytes read.
constexpr size_t kAcvBytesRead = 1024;
constexpr int kAcvMaxPoints = kAcvBytesRead / 4;
constexpr int kCurveTableSize = 257;

// Points {output, input} into a 257-entry table. xs and ys are work arrays of n + 2 entries.
void AcvCurveToTable(uint16_t xs[], uint16_t ys[], const uint16_t points[], int16_t n, uint8_t table[kCurveTableSize]);
// The curves of a file's bytes, checked whole first (counts inside the bytes,
// at least one point per curve, levels 0..255, no input twice): the frame's
// expert values cleared and the points set on the curves, x and active flags
// unchanged. False and the frame unchanged for a bad file.
bool ApplyCurvesFile(const uint8_t* bytes, size_t size, FrameRecord* frame);
// Asks for an ".acv" file and applies it; false when nothing changed.
bool ImportCurvesFileInto(FrameRecord* frame, WindowRef owner);
