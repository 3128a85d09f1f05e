/*
 * Draws nothing and returns false for every thumbnail cell it is given.
 */
#include "session/cell_thumbnail.h"

bool DrawThumbnailCell(void*, void*, int, uint8_t, void**, CellRect*, int, void**, CellRect*, uint8_t*) {
  return false;
}
