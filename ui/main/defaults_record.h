// The global settings block: its built-in values, its load with the checks
// that keep a stored block usable, and its save, together with the two small
// records stored beside it (the active marked points and the colour-balance gear).
#pragma once

#include "foundation/record_type.h"
#include "records/defaults_block.h"

// The stored block: "DFLT" id 16000 of the application store, exactly its size.
constexpr RecordType kDefaultsType = TagFromString("DFLT");
constexpr int32_t kDefaultsRecordId = 16000;

// Every listed field of the block := its built-in value; the RGB basis comes
// from the monitor matching. Bytes the list does not name keep their content.
void SetBuiltInDefaults(DefaultsBlock& block);
// The stored block of the application store (gAppStore), or the built-in
// values where none of its size is stored; not yet checked.
void ReadDefaultsBlock(DefaultsBlock& block);
// The checks of a block just read: out-of-range values back into range.
void CheckLoadedDefaults(DefaultsBlock& block);
// The checks that depend on the colour services the session can offer.
void ReconcileDefaultsWithColourServices(DefaultsBlock& block);

// The active-point flags, the colour-balance gear and gDefaults from the
// application store (built-in values where nothing is stored), checked.
void LoadColourBalanceAndDefaults();
// Writes the three records back to the application store.
void SaveColourBalanceAndDefaults();
