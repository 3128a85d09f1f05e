// The frame list of the open device, kept in the device store as one
// "Frame" record per frame (ids 16000, 16001, ... in list order).
#pragma once

#include <cstdint>

#include "foundation/file_io.h"
#include "foundation/record_type.h"
#include "frames/frame_record_types.h"
#include "records/frame_record.h"

constexpr int32_t kFirstFrameRecordId = 16000;
constexpr const char* kFrameRecordName = "Frame";
constexpr RecordType kFilmProfileRecordType = TagFromString("NgFm");

// The kind of original of the session, which picks the record types.
OriginalKind CurrentOriginalKind();
RecordType CurrentFrameListType();
RecordType CurrentFrameSetType();

// Rebuilds the list from the device store: every frame record of the
// current type in id order. A record that is not a current 2080-byte frame
// is skipped; when none is left, or none is stored, the frame frozen for the
// transfer stands in. When none is stored, the stand-in is named after the
// model name of the open device's row in the device table (without its file
// extension; null or empty: the name stays as it is).
void LoadFrameList(const char* deviceModelName);
// The repairs of a record that comes from outside (the store, a drop from
// another program): defaults for floats that are not finite or out of their
// range, neutral negative limits when all are 0, and output scales of 0 taken
// from the old 16-bit values.
void RepairStoredFrame(FrameRecord* frame);
// The frame LoadFrameList would make current, read from the store without
// touching the list: the first readable frame record, repaired; false when
// none is stored.
bool ReadFirstStoredFrame(FileHandle store, FrameRecord* frame);
// Replaces the stored frame list with the list's frames in order; false when
// any write failed.
bool SaveFrameList();
// Repairs every frame after loading: the rectangle within the scan area,
// and a film-profile reference whose profile is missing is dropped.
void FixUpLoadedFrames();
