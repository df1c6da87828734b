#pragma once
// Cutting, scaling, turning and colouring images. Each operation answers a new image, or nullptr
// when nothing would be left, and leaves its source alone.

#include <memory>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {

class Image;

// The part of the stored bitmap inside `pixelRect` (whole pixels, cut to the bitmap), as an image
// at scale 1 without orientation: the phone's cut of an image's bitmap.
std::shared_ptr<Image> croppedToPixels(const Image& image, const Rect& pixelRect);

// The image stretched to `size` points in a bitmap of that size × `scale`.
std::shared_ptr<Image> scaledToSize(const Image& image, const Size& size, double scale);
// Aspect kept, the longer (or shorter) side made `length` points; at the image's own scale.
std::shared_ptr<Image> scaledToLongestEdge(const Image& image, double length);
std::shared_ptr<Image> scaledToShortestEdge(const Image& image, double length);

// Turned about its centre (positive is clockwise on screen) in a canvas the size of the turned
// image's bounding box; at the image's scale.
std::shared_ptr<Image> rotated(const Image& image, double radians);
// The same picture with its pixels stored upright (orientation Up), for code that reads pixels.
std::shared_ptr<Image> orientationFixed(const Image& image);

// Grey by luminance (red 0.3, green 0.59, blue 0.11, truncated); alpha kept.
std::shared_ptr<Image> greyscale(const Image& image);
// The image's alpha filled with `tint`: how a template image shows.
std::shared_ptr<Image> tinted(const Image& image, const Color& tint);

// One box blur of kernelSize × kernelSize pixels (odd, at least 1) with edges extended; nullptr
// for other sizes.
std::shared_ptr<Image> boxBlurred(const Image& image, int kernelSize);
// Gaussian blur with a standard deviation of `radius` points.
std::shared_ptr<Image> gaussianBlurred(const Image& image, double radius);

}  // namespace ui
