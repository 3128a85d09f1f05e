// Which parameter groups "Scanparameter kopieren" copies from the edited job
// entry to the other selected entries: 17 choices kept while the program
// runs and stored as record "cSPa" 128 in the application store.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/record_type.h"

constexpr int kCopyChoiceCount = 17;
constexpr RecordType kCopyChoicesRecordType = TagFromString("cSPa");
constexpr int32_t kCopyChoicesRecordId = 128;
constexpr const char* kCopyChoicesRecordName = "CopyScanParameters_Preferences";
constexpr uint16_t kCopyChoicesVersion = 3;

// The stored record: version, the choices (0 or 1) and one reserved byte.
#pragma pack(push, 1)
struct CopyChoicesRecord {
  uint16_t version;
  uint8_t choices[kCopyChoiceCount];
  uint8_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(CopyChoicesRecord) == 20, "cSPa holds 20 bytes");
static_assert(offsetof(CopyChoicesRecord, choices) == 2, "the choices follow the version");

// The choice bytes by their meaning, in the record's order.
enum CopyChoice : int {
  kCopyScanType, kCopyFilter, kCopyScaling, kCopyOutputWidth, kCopyOutputHeight, kCopyOutputResolution,
  kCopyOutputConversion, kCopySelectiveColor, kCopyCurves, kCopyAutoBeforeScan, kCopyImageType, kCopyOrientation,
  kCopyInputConversion, kCopyAutoLamp, kCopyFocus, kCopyDigitalIce, kCopyMultipleScanning,
};

// The check box of each choice.
constexpr int kCopyChoiceBoxes[kCopyChoiceCount] = {1284, 1285, 1286, 1287, 1288, 1289, 1290, 1292, 1293,
                                                    1291, 1294, 1295, 1296, 1297, 1298, 1299, 1300};

// The choices in memory; all off until loaded.
extern uint8_t gCopyChoices[kCopyChoiceCount];

// From the application store: a missing record, or one of another version, gives all choices off.
void LoadCopyChoices();
// Every "cSPa" record deleted, then the choices written as version 3.
void StoreCopyChoices();

// A box set to the state: its choice follows, and checking one side of an
// exclusive pair clears the other ("Skalierung" against the output width
// and height, "Automatik vor dem Scan" against "Gradationskurven").
void SetCopyChoice(uint8_t choices[kCopyChoiceCount], int choice, bool on);

// The group codes to copy for the choices, in table order; width and height
// together give code 5 once. Returns the count (at most 17).
int CopyGroupCodes(const uint8_t choices[kCopyChoiceCount], int32_t codes[kCopyChoiceCount]);
