#pragma once
// Blurs of a bitmap. Pixels outside the bitmap repeat the nearest edge pixel, so edges neither
// darken nor fade to transparent.

#include <optional>

#include "platform/ui/image_bitmap.h"

namespace ui {

// Each output pixel is the rounded mean of the kernelWidth × kernelHeight pixels around it (all
// four channels). Absent unless both sizes are odd and at least 1.
std::optional<Bitmap> boxConvolve(const Bitmap& source, int kernelWidth, int kernelHeight);
// The same into `destination` (resized to the source's size), reusing its memory for repeated
// passes; false, with `destination` untouched, for a kernel without a centre. `destination` must
// not be `source`.
bool boxConvolve(const Bitmap& source, Bitmap& destination, int kernelWidth, int kernelHeight);

// Three box blurs that together come close to a Gaussian of deviation `sigma` pixels, at a cost
// that does not grow with sigma; sigma ≤ 0 returns the bitmap unchanged.
Bitmap fastGaussianBlur(const Bitmap& source, double sigma);
// The box size each of those three passes uses (odd, at least 1).
int boxSizeForGaussian(double sigma);

// Gaussian blur with standard deviation `sigma` in pixels (kernel cut at three sigma); sigma ≤ 0
// returns the bitmap unchanged.
Bitmap gaussianBlur(const Bitmap& source, double sigma);

}  // namespace ui
