// Whether the output of a colour scan stays RGB under the output side of
// colour management.
#pragma once

// Mode 5 (CMYK conversion tables) never; mode 2 only when the output profile
// can be read and its data colour space is RGB; every other mode leaves the
// scan's colours as they are.
bool IsOutputRgb();
