// The preview's soft proof of the CMYK output as an 8-bit colour cube, and the
// twelve-colour dialog's refresh of the current frame's preview.
#pragma once

#include <cstdint>

#include "foundation/memory.h"

// count CMYK quads of inks through the CMYK tables' proof: the coloured inks'
// colour times the black's, into one planar RGB row (count red, then green,
// then blue). Needs the reverse table and the L*a*b* tables built.
void ProofCmykInks(const uint8_t* cmyk, uint8_t* rgb, int32_t count);

// *out receives a new 8-bit cube (kept even when a later step fails): the
// identity run through the CMYK side of the colour-management mode (2 the
// output transform and back, 5 the separation tables and their proof), or a
// single proof ink as grey; any other mode leaves the identity. The caller disposes it.
void BuildSoftProofCube(MemHandle* out);
