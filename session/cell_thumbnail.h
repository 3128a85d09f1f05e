// The thumbnail of one overview cell: from the folder's cache when it still
// matches the image, else drawn from the image and stored in the cache.
#pragma once

#include <cstdint>
#include <memory>

#include "readers/image_file_reader.h"
#include "session/overview_window.h"
#include "session/thumbnail_cache.h"

// Opens a reader in thumbnail mode for the image, reads its header and starts
// reading; the image's width and height. False when the image cannot be read.
bool BuildThumbnail(const char* path, int32_t* width, int32_t* height, std::unique_ptr<ImageFileReader>* reader);

// The cell's thumbnail: a 24-bit top-down bitmap of the size that fits the
// cell's image area.
bool GetCellThumbnail(int cell, CachedThumbnail* thumbnail);
// The overview's render callback: with create 1 builds the cell's thumbnail
// (from the cache, else from the image) into the cell's fields; then draws the
// whole cell (frame, thumbnail, file name) into a new bitmap of the cell's
// size. False when the cell has no image. Only the product draws; the host
// build has no windows.
bool DrawThumbnailCell(void* font, void* deviceContext, int cell, uint8_t selected, void** image,
                         CellRect* placement, int create, void** thumbnail, CellRect* thumbnailRect, uint8_t* ready);
