#pragma once
// The application's image operations. Loading by name picks the tall-phone variant ("-568h") where
// the resources hold one. Every other operation answers a new image (or the receiver itself where
// nothing changes) and leaves the receiver alone; nullptr when there is nothing to draw.
// "Scale 1" images have a pixel per point; "screen scale" ones the main screen's pixels.

#include <memory>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {
class Image;
class View;
}  // namespace ui

using ImagePtr = std::shared_ptr<ui::Image>;

class ImageUtil {
 public:
  // On a tablet or a screen at most 480 points high the image of that name, else the image named
  // by autoRenameImageName.
  static std::shared_ptr<ui::Image> imageAutoNamed(const std::string& name);
  // "name" → "name-568h" when "name-568h@2x.png" is a resource (a JPG keeps "-568h@2x.jpg");
  // otherwise the name unchanged.
  static std::string autoRenameImageName(const std::string& name);
  // The launch image of a phone screen this many points high.
  static std::string launchImageNameForHeight(double height);

  // ---- Colour images ----
  // 1 × 1, scale 1.
  static ImagePtr createImageWithColor(const ui::Color& color);
  // Screen scale.
  static ImagePtr imageWithColor(const ui::Color& color, const ui::Size& size);
  // A triangle with its apex at the top middle and its base along the bottom; screen scale.
  static ImagePtr imageWithColorTriangleSize(const ui::Color& color, const ui::Size& size);

  // ---- Scaling ----
  // Stretched to the size, scale 1 (scaleToSize is the same).
  static ImagePtr originImageScaleToSize(const ImagePtr& image, const ui::Size& size);
  static ImagePtr scaleToSize(const ImagePtr& image, const ui::Size& size);
  // Stretched to the size, screen scale.
  static ImagePtr imageToSize(const ImagePtr& image, const ui::Size& size);
  // Drawn at (width × f, height × f), screen scale.
  static ImagePtr imageToScale(const ImagePtr& image, float factor);
  // Aspect fill: scaled to cover the size, centred, the overflow cut off; scale 1.
  static ImagePtr imageByScalingAndCroppingForSize(const ImagePtr& image, const ui::Size& size);

  // ---- Cropping (results at scale 1, upright) ----
  // The bitmap under the rectangle in points times the image's scale.
  static ImagePtr imageAtRect(const ImagePtr& image, const ui::Rect& rect);
  // The bitmap under the rectangle in pixels.
  static ImagePtr imageFromImage(const ImagePtr& image, const ui::Rect& pixelRect);
  // The largest centred region of aspect a:b; the receiver itself when it has that aspect.
  static ImagePtr imageToNew(const ImagePtr& image, double a, double b);
  // The largest centred 4:3 region.
  static ImagePtr imageTo4b3(const ImagePtr& image);
  // Scaled down so that its limiting side fits the size, then cut to a:b.
  static ImagePtr imageToSizeAndScaleWidthAndScaleHeight(const ImagePtr& image,
                                                         const ui::Size& size, double a, double b);
  // The car-photo format: for a 4:3 target scaled down to fit and cut to 4:3; for any other
  // target the receiver itself.
  static ImagePtr imageTo4b3AtSize(const ImagePtr& image, const ui::Size& size);

  // ---- Composing ----
  // Scale 1 image of the size: the background stretched over it, the top image at its own size
  // centred horizontally against the top edge.
  static ImagePtr addImageToImageAndSize(const ImagePtr& top, const ImagePtr& background,
                                         const ui::Size& size);
  // The receiver with `image` at its own size, its top-left corner at the point; screen scale.
  static ImagePtr addImage(const ImagePtr& receiver, const ImagePtr& image, const ui::Point& point);
  // Scale 1 image of the size: the first image at the origin, the second right of it, both at
  // their own sizes against the top edge.
  static ImagePtr mergerImage1(const ImagePtr& first, const ImagePtr& second, const ui::Size& size);

  // ---- Effects ----
  // Grey by luminance (0.3 red, 0.59 green, 0.11 blue, truncated), one pixel per point.
  static ImagePtr toGrayImage(const ImagePtr& image);
  // Turned about its centre in a canvas the size of the turned bounding box, scale 1.
  static ImagePtr imageRotatedByDegrees(const ImagePtr& image, double degrees);
  static ImagePtr imageRotatedByRadians(const ImagePtr& image, double radians);
  // The box sizes of the blurs below for a level (out of 0…1: the defaults 49 and 21).
  static int blurryBoxSize(double level);
  static int blurredBoxSize(double level);
  // One box blur; levels below 0.02 blur with a box of 1 (nothing) instead of failing.
  static ImagePtr blurryImage(const ImagePtr& image, double level);
  // Three box blurs, alpha ignored (the result is opaque).
  static ImagePtr blurredImage(const ImagePtr& image, double level);
  // The view rendered at scale 1, then the square at (x, y + 5) whose side is the rectangle's
  // width; the rectangle's height is not used.
  static ImagePtr screenshot(ui::View& view, const ui::Rect& rect);
  static double width(const ui::Image& image);
  static double height(const ui::Image& image);
};
