// Steps that change a copy of the image and blend it back, run a band of rows
// at a time: a copy of the whole image would be one more full-size image
// alive beside the loaded one and the working one.
#pragma once

#include <functional>

#include "photoapp/document/image_document.h"

// Makes the changed copy of a window of rows (the result, of the window's size)
// from the window; false when it cannot.
using WindowChange = std::function<bool(const ImageDocument& window, ImageDocument& result)>;

// Blends the change into the document with the weight, band by band. A band's
// window reaches `margin` rows past it on either side (clipped to the image),
// where the change reads the rows around the ones it makes, so that a band's
// own rows come out as from a copy of the whole image. The windows are taken
// before the band above them is blended. A band that cannot be made stays as it is.
void BlendChangeInBands(ImageDocument& document, int margin, double weight, const WindowChange& change);
