// Masks in the application store by name and id: finding one, storing a
// drawn area under its id, and the id and name a new mask takes.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/dialogs/prompts.h"
#include "foundation/geometry.h"

constexpr uint32_t kNewMaskPromptString = 6000;  // "Name für neue Maske:"
constexpr uint32_t kNewMaskNameString = 6001;    // "Maske_"
// Mask ids lie in [1, kMaskIdEnd).
constexpr int32_t kMaskIdEnd = 65535;
// The longest name the store keeps.
constexpr int kMaskNameLimit = 63;

// The id of the mask of exactly that name; 0 when there is none.
uint16_t FindMaskId(const char* name);
// The area drawn on the reference rectangle stored as mask id under the
// name, in place of the record of that id; false when the store refuses it
// (the old record then stays).
bool SaveMaskRegion(const std::vector<WinRect>& area, uint16_t id, const char* name, const WinRect& reference);
// A new mask's id (the smallest free one) and its name (a buffer of
// kNameSize bytes), which the user confirms or changes; a name already taken
// gets "+" appended while it stays within the store's 63 characters. 0 when
// the user cancels, no id is free or no free name is left.
uint16_t NewMaskName(char* name, WindowHandle owner);
