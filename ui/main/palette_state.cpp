/*
 * Holds the palette's pipette choice, which starts as black point.
 */
#include "ui/main/palette_state.h"

uint16_t gPipetteKind = 301;
