/*
 * Loads images by name, preferring a tall-screen variant, and derives new images by scaling,
 * cropping, composing, blurring and turning. No state is kept between calls. Operations that paint
 * go through drawn, which owns the graphics context and answers null for an empty size; crops end
 * in croppedToPixels, so rectangles given in points are first multiplied by the image's scale. The
 * aspect methods chain these steps: fitFactor picks a reduction, imageToScale applies it, and
 * imageToNew cuts the rest.
 */
#include "app/uikit/ImageUtil.h"

#include <cmath>
#include <cstdio>

#include "platform/base/bundle.h"
#include "platform/device/services.h"
#include "platform/ui/blur.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_operations.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"

namespace {

constexpr double kShortScreenHeight = 480;

// Leaves the text alone when the suffix is absent; the answer tells the caller which extension was
// cut.
bool removeSuffix(std::string& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.erase(text.size() - suffix.size());
  return true;
}

// The search starts over after each removal, so a match formed by the joined ends goes too. The
// part must not be empty: find would match it at 0 without end.
void eraseAll(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) {
    text.erase(at, part.size());
  }
}

constexpr double kScreenScale = 0;  // a context scale of 0 is the main screen's

// Draws into a fresh context of the size and answers what was drawn.
template <class Draw>
ImagePtr drawn(const ui::Size& size, double scale, Draw draw) {
  // An empty or negative size ends here, before a context exists, and the draw callback does not
  // run.
  if (size.width <= 0 || size.height <= 0) return nullptr;
  ui::GraphicsContext context(size, false, scale);
  draw(context);
  return context.takeImage();
}

// The scale-down factor that fits the limiting side into the target (0: no scaling), for an
// image whose proportions are compared with a:b.
float fitFactor(const ui::Size& image, const ui::Size& target, double a, double b) {
  // The side chosen is the one a later cut to a:b keeps whole. For 1000 × 900 against 4:3, 250 is
  // less than 300, so the width must fit; a target 500 wide gives 0.5. A target side that is not
  // smaller gives 0, so images are not enlarged.
  if (image.width / a < image.height / b) {
    return target.width < image.width ? static_cast<float>(target.width / image.width) : 0;
  }
  return target.height < image.height ? static_cast<float>(target.height / image.height) : 0;
}

}  // namespace

std::shared_ptr<ui::Image> ImageUtil::imageAutoNamed(const std::string& name) {
  if (device::Services::profile().idiom != device::UserInterfaceIdiom::Phone) {
    return ui::Image::named(name);
  }
  // The comparison is strict: a screen of exactly 480 points keeps the plain name.
  if (ui::Screen::main().bounds().height() > kShortScreenHeight) {
    return ui::Image::named(autoRenameImageName(name));
  }
  return ui::Image::named(name);
}

std::string ImageUtil::autoRenameImageName(const std::string& name) {
  std::string tall = name;
  bool jpg = false;
  // A name without either extension is looked up as a PNG.
  if (!removeSuffix(tall, ".png")) jpg = removeSuffix(tall, ".jpg");
  if (const auto at = tall.find("@2x"); at != std::string::npos) {
    tall.insert(at, "-568h");
  } else {
    tall += "-568h@2x";
  }
  // The lookup needs the full file name with "@2x", so that part may be erased only afterwards. On
  // a miss the caller's name goes back with its extension.
  if (!base::Bundle::mainBundle().pathForResource(tall, jpg ? "jpg" : "png")) return name;
  if (jpg) return tall + ".jpg";
  // The image loader adds the scale suffix itself.
  eraseAll(tall, "@2x");
  return tall;
}

// Heights are compared exactly; one that is not listed, such as 480, gets the plain "LaunchImage".
std::string ImageUtil::launchImageNameForHeight(double height) {
  if (height == 568) return "LaunchImage-700-568h";
  if (height == 667) return "LaunchImage-800-667h";
  if (height == 736) return "LaunchImage-800-Portrait-736h";
  return "LaunchImage";
}

// ---- Colour images ----

ImagePtr ImageUtil::createImageWithColor(const ui::Color& color) {
  return drawn({1, 1}, 1, [&](ui::GraphicsContext& c) {
    c.setFillColor(color);
    c.fillRect({0, 0, 1, 1});
  });
}

ImagePtr ImageUtil::imageWithColor(const ui::Color& color, const ui::Size& size) {
  return drawn(size, kScreenScale, [&](ui::GraphicsContext& c) {
    c.setFillColor(color);
    c.fillRect({{0, 0}, size});
  });
}

ImagePtr ImageUtil::imageWithColorTriangleSize(const ui::Color& color, const ui::Size& size) {
  return drawn(size, kScreenScale, [&](ui::GraphicsContext& c) {
    c.beginPath();
    c.moveTo({size.width / 2, 0});
    c.lineTo({size.width, size.height});
    c.lineTo({0, size.height});
    c.closePath();
    c.setFillColor(color);
    c.fillPath();
  });
}

// ---- Scaling ----

ImagePtr ImageUtil::originImageScaleToSize(const ImagePtr& image, const ui::Size& size) {
  return image ? ui::scaledToSize(*image, size, 1) : nullptr;
}

ImagePtr ImageUtil::scaleToSize(const ImagePtr& image, const ui::Size& size) {
  return originImageScaleToSize(image, size);
}

ImagePtr ImageUtil::imageToSize(const ImagePtr& image, const ui::Size& size) {
  return image ? ui::scaledToSize(*image, size, ui::Screen::main().scale()) : nullptr;
}

ImagePtr ImageUtil::imageToScale(const ImagePtr& image, float factor) {
  if (!image) return nullptr;
  // In single precision, as the phone multiplied: 3,264 × (600 ÷ 2,448) is then exactly 800.
  const ui::Size size = image->size();
  // Both sides use the same factor, so the proportions stay.
  return imageToSize(
      image, {static_cast<float>(size.width) * factor, static_cast<float>(size.height) * factor});
}

ImagePtr ImageUtil::imageByScalingAndCroppingForSize(const ImagePtr& image, const ui::Size& size) {
  if (!image) return nullptr;
  const ui::Size own = image->size();
  ui::Rect placed{{0, 0}, size};
  if (own != size) {
    // The larger ratio makes the image cover both sides. For 200 × 100 into 100 × 100 the ratios
    // are 0.5 and 1; the factor 1 keeps it 200 wide, and an x of −50 leaves 50 points outside the
    // canvas on either side.
    const double factor = std::max(size.width / own.width, size.height / own.height);
    const ui::Size scaled{own.width * factor, own.height * factor};
    placed = {{(size.width - scaled.width) / 2, (size.height - scaled.height) / 2}, scaled};
  }
  auto result = drawn(size, 1, [&](ui::GraphicsContext& c) { c.drawImage(*image, placed); });
  if (!result) std::fprintf(stderr, "could not scale image\n");
  return result;
}

// ---- Cropping ----

ImagePtr ImageUtil::imageAtRect(const ImagePtr& image, const ui::Rect& rect) {
  if (!image) return nullptr;
  // The crop works in pixels: at scale 2, a rectangle 10 points wide covers 20 pixels.
  const double s = image->scale();
  return ui::croppedToPixels(
      *image, {rect.minX() * s, rect.minY() * s, rect.width() * s, rect.height() * s});
}

ImagePtr ImageUtil::imageFromImage(const ImagePtr& image, const ui::Rect& pixelRect) {
  return image ? ui::croppedToPixels(*image, pixelRect) : nullptr;
}

ImagePtr ImageUtil::imageToNew(const ImagePtr& image, double a, double b) {
  if (!image) return nullptr;
  const double w = image->size().width, h = image->size().height;
  // Comparing width per a with height per b shows which side is too long. For 1000 × 600 at 4:3
  // these are 250 and 200, so the full height stays and 800 points of width are taken from x 100.
  // Neither a nor b may be zero.
  const double rw = w / a, rh = h / b;
  if (rw > rh) return imageAtRect(image, {(w - rh * a) / 2, 0, rh * a, h});
  if (rw < rh) return imageAtRect(image, {0, (h - rw * b) / 2, w, rw * b});
  return image;
}

ImagePtr ImageUtil::imageTo4b3(const ImagePtr& image) { return imageToNew(image, 4, 3); }

ImagePtr ImageUtil::imageToSizeAndScaleWidthAndScaleHeight(const ImagePtr& image,
                                                           const ui::Size& size, double a,
                                                           double b) {
  if (!image) return nullptr;
  const ui::Size own = image->size();
  const float factor = fitFactor(own, size, a, b);
  ImagePtr result = factor != 0 ? imageToScale(image, factor) : image;
  // The aspect is judged on the original size, so rounding in the scaled copy cannot cause a
  // needless cut.
  if (own.width / a == own.height / b) return result;
  return imageToNew(result, a, b);
}

ImagePtr ImageUtil::imageTo4b3AtSize(const ImagePtr& image, const ui::Size& size) {
  // The target must be exactly 4:3 lying down: 800 × 600 passes, 600 × 800 returns the image as it
  // came. A null image also leaves here.
  if (!image || size.height / size.width != 0.75) return image;
  const ui::Size own = image->size();
  const float factor = fitFactor(own, size, 4, 3);
  ImagePtr result = factor != 0 ? imageToScale(image, factor) : image;
  if (own.width / 4 == own.height / 3) return result;
  return imageTo4b3(result);
}

// ---- Composing ----

ImagePtr ImageUtil::addImageToImageAndSize(const ImagePtr& top, const ImagePtr& background,
                                           const ui::Size& size) {
  return drawn(size, 1, [&](ui::GraphicsContext& c) {
    // Drawing order matters: the background goes first so that the top image covers it.
    if (background) c.drawImage(*background, {{0, 0}, size});
    if (top) {
      const ui::Size own = top->size();
      // An image wider than the canvas gets a negative x and loses the same amount on both sides.
      c.drawImage(*top, {{(size.width - own.width) / 2, 0}, own});
    }
  });
}

ImagePtr ImageUtil::addImage(const ImagePtr& receiver, const ImagePtr& image,
                             const ui::Point& point) {
  if (!receiver) return nullptr;
  const ui::Size size = receiver->size();
  // The canvas keeps the receiver's size, so whatever reaches past its edges is cut off. Without a
  // second image this is a plain redraw.
  return drawn(size, kScreenScale, [&](ui::GraphicsContext& c) {
    c.drawImage(*receiver, {{0, 0}, size});
    if (image) c.drawImage(*image, {point, image->size()});
  });
}

ImagePtr ImageUtil::mergerImage1(const ImagePtr& first, const ImagePtr& second,
                                 const ui::Size& size) {
  return drawn(size, 1, [&](ui::GraphicsContext& c) {
    // Stays 0 when the first image is missing, which puts the second one at the left edge.
    double x = 0;
    if (first) {
      c.drawImage(*first, {{0, 0}, first->size()});
      x = first->size().width;
    }
    if (second) c.drawImage(*second, {{x, 0}, second->size()});
  });
}

// ---- Effects ----

ImagePtr ImageUtil::toGrayImage(const ImagePtr& image) {
  if (!image) return nullptr;
  const ui::Size size = image->size();
  // One pixel per point, whole numbers, as the grey bitmap was made.
  auto flat = ui::scaledToSize(*image, {std::floor(size.width), std::floor(size.height)}, 1);
  return flat ? ui::greyscale(*flat) : nullptr;
}

ImagePtr ImageUtil::imageRotatedByDegrees(const ImagePtr& image, double degrees) {
  if (!image) return nullptr;
  auto turned = ui::rotated(*image, degrees * M_PI / 180);
  // An image already at one pixel per point needs no second drawing; others are redrawn at the
  // same point size.
  if (!turned || turned->scale() == 1) return turned;
  return ui::scaledToSize(*turned, turned->size(), 1);
}

ImagePtr ImageUtil::imageRotatedByRadians(const ImagePtr& image, double radians) {
  return imageRotatedByDegrees(image, radians * 180 / M_PI);
}

int ImageUtil::blurryBoxSize(double level) {
  const int n = (level > 1 || level < 0) ? 50 : static_cast<int>(level * 100);
  // Below a level of 0.02 this would be a box of −1, which no convolution takes.
  return std::max(1, n - n % 2 - 1);
}

int ImageUtil::blurredBoxSize(double level) {
  const int n = (level > 1 || level < 0) ? 20 : static_cast<int>(level * 40);
  // Setting the lowest bit lifts an even size to the next odd one and keeps an odd one: 0.5 gives
  // 20 and then 21, 0 gives 1.
  return n | 1;
}

ImagePtr ImageUtil::blurryImage(const ImagePtr& image, double level) {
  if (!image) return nullptr;
  auto result = ui::boxBlurred(*image, blurryBoxSize(level));
  if (!result) std::fprintf(stderr, "error from convolution %ld\n", -1L);
  return result;
}

ImagePtr ImageUtil::blurredImage(const ImagePtr& image, double level) {
  if (!image) return nullptr;
  const int box = blurredBoxSize(level);
  ui::Bitmap source = image->bitmap();
  ui::Bitmap buffer;
  // The passes alternate between the two bitmaps, source to buffer, back, and to buffer again, so
  // the result ends in buffer. The third pass runs only after the first two succeed.
  if (ui::boxConvolve(source, buffer, box, box) && ui::boxConvolve(buffer, source, box, box)) {
    ui::boxConvolve(source, buffer, box, box);
  }
  if (buffer.empty()) return nullptr;
  // The result's alpha byte is skipped: every pixel counts as opaque.
  for (int y = 0; y < buffer.height(); ++y) {
    for (auto* pixel = buffer.row(y); pixel != buffer.row(y) + buffer.width(); ++pixel) {
      *pixel |= 0xFF000000u;
    }
  }
  // The buffer is moved out, so it must not be used after this. Passing on the image's scale keeps
  // the size in points.
  return ui::Image::create(std::move(buffer), image->scale());
}

ImagePtr ImageUtil::screenshot(ui::View& view, const ui::Rect& rect) {
  // At scale 1 a point is a pixel, so the rectangle can be used for the crop unconverted: {10, 20,
  // 100, 50} cuts the square {10, 25, 100, 100}.
  auto shot = ui::snapshotView(view, 1, false);
  if (!shot) return nullptr;
  const float side = static_cast<float>(rect.width());
  return ui::croppedToPixels(
      *shot, {static_cast<float>(rect.minX()), static_cast<float>(rect.minY() + 5), side, side});
}

double ImageUtil::width(const ui::Image& image) { return image.size().width; }
double ImageUtil::height(const ui::Image& image) { return image.size().height; }
