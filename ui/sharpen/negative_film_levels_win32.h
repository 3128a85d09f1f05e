// The 8-bit negative's levels read on its film: the preview made again with
// neutral levels for reading them, and the levels of a negative measured
// automatically, taken from its film at prescan as a 16-bit one's are.
#pragma once

#include <functional>

// measure() runs on the preview made again with neutral levels and the
// identity conversion block (32 on its diagonal), whose bytes read back to
// the film's levels (FilmLevelTable8); the working levels and the block are
// put back afterwards. False, without measure(), when no preview was made.
// Either way the preview buffers no longer hold the working levels' preview.
bool WithNeutralPreview(const std::function<void()>& measure);

// An 8-bit negative whose tool follows the frame (its levels measured
// automatically) takes the red, green and blue levels of the frame's film as
// the working negative levels, measured with the analysis of a 16-bit
// preview. The preview buffers are made again for it: the caller then makes
// the preview of the levels by a prescan.
void MeasureEightBitNegative();
