#pragma once
// Large blocks of pixels freed lately stay mapped for the next bitmaps that fit in them, four
// screenfuls at the phone's scale at most, and two from five seconds after the last block kept
// beyond two: a screen that slides keeps a screenful of its layer for the slide and frees it at the
// end, and the next slide's bitmap takes that block, cleared, instead of faulting fresh pages in; a
// smaller bitmap takes a part of a larger block (a form's cards kept for its slide take the last
// screen's layer). The phone's answer to a memory warning gives them all back.

#include <cstddef>

namespace ui {

// The bytes so kept.
std::size_t freedPixelBlockBytes();
void releaseFreedPixelBlocks();

}  // namespace ui
