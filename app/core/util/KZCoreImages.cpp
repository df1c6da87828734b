// KZCore's images: scaling, colour images and images of Base64 text.

#include <cmath>

#include "app/core/util/KZCore.h"
#include "platform/security/base64.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"

namespace {

// Scales images, makes plain colour images for stretching and turns Base64 text into images. The
// three-argument scaleImage takes its size from finalSizeByImageSize and may hand back the image
// it was given, while the two-argument one fits the picture into a new canvas of the asked size.
// Both draw in a context of scale 1, so a point of the result is a pixel. A null image, a picture
// without pixels or unusable text gives null, which callers must expect.
bool isBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

ui::Size KZCore::finalSizeByImageSize(const ui::Size& imageSize, const ui::Size& targetSize,
                                      bool isBaseOnShortEdge) {
  // A side of zero has no aspect to keep: leave the size alone rather than divide by it.
  if (imageSize.width <= 0 || imageSize.height <= 0 || targetSize.width <= 0 ||
      targetSize.height <= 0) {
    return imageSize;
  }
  // Above 1 is landscape, below 1 portrait, exactly 1 square.
  const float ratio = float(imageSize.width) / float(imageSize.height);
  const float targetRatio = float(targetSize.width) / float(targetSize.height);
  // The target's edges are ranked by length, not by direction, so a target of 100 × 200 sets the
  // same limits as one of 200 × 100.
  const double targetLong = targetRatio >= 1 ? targetSize.width : targetSize.height;
  const double targetShort = targetRatio >= 1 ? targetSize.height : targetSize.width;
  const double imageLong = ratio >= 1 ? imageSize.width : imageSize.height;
  const double imageShort = ratio >= 1 ? imageSize.height : imageSize.width;

  // With a 400 × 300 image and a 200 × 100 target, the long edge 400 comes down to 200 and the
  // height follows as 200 / 1.333, about 150.
  if (!isBaseOnShortEdge) {
    if (imageLong <= targetLong) return imageSize;
    if (ratio > 1) return {targetLong, targetLong / ratio};
    if (ratio < 1) return {targetLong * ratio, targetLong};
    return {targetShort, targetShort};
  }
  // The same image measured by its short edge goes from 300 to 100, and its width becomes about
  // 133, still above 100.
  if (imageShort <= targetShort) return imageSize;
  if (ratio > 1) return {targetShort * ratio, targetShort};
  if (ratio < 1) return {targetShort, targetShort / ratio};
  return {targetShort, targetShort};
}

std::shared_ptr<ui::Image> KZCore::scaleImage(const std::shared_ptr<ui::Image>& image,
                                              const ui::Size& size, bool isBaseOnShortEdge) {
  if (!image) return nullptr;
  ui::Size finalSize = finalSizeByImageSize(image->size(), size, isBaseOnShortEdge);
  // Exact comparison works here because finalSizeByImageSize returns its input untouched when
  // nothing has to shrink. Sizes are in points, so an image of scale 2 that passes keeps its
  // denser pixels.
  if (finalSize == image->size()) return image;
  ui::GraphicsContext context(finalSize, false, 1);
  context.drawImage(*image, {{0, 0}, finalSize});
  return context.takeImage();
}

std::shared_ptr<ui::Image> KZCore::scaleImage(const std::shared_ptr<ui::Image>& image,
                                              const ui::Size& size) {
  if (!image) return nullptr;
  const double pixelWidth = image->size().width * image->scale();
  const double pixelHeight = image->size().height * image->scale();
  if (pixelWidth <= 0 || pixelHeight <= 0) return nullptr;
  // The smaller factor keeps both edges inside: 400 × 200 pixels into 100 × 100 gives 0.25 and
  // 0.5, so 0.25 is used, drawing 100 × 50 at (0, 25).
  const float factor = std::min(float(size.width / pixelWidth), float(size.height / pixelHeight));
  const ui::Size drawn{pixelWidth * factor, pixelHeight * factor};
  // Whole-number offsets: a margin of 25.5 is cut to 25, and the remainder falls on the far side.
  const ui::Point origin{std::trunc((size.width - drawn.width) / 2),
                         std::trunc((size.height - drawn.height) / 2)};
  ui::GraphicsContext context(size, false, 1);
  context.drawImage(*image, {origin, drawn});
  return context.takeImage();
}

std::shared_ptr<ui::Image> KZCore::decodeBase64ImageFromCode(const std::string& code) {
  std::string alphabetOnly;
  for (char c : code) {
    // Line breaks and "=" signs are dropped alike, so only real characters count towards the
    // length: ten of them get two "=" back to make twelve.
    if (isBase64Character(c)) alphabetOnly += c;
  }
  // Padding is put back by count, wherever (and whether) the text had it.
  if (alphabetOnly.size() % 4 == 1) return nullptr;
  while (alphabetOnly.size() % 4 != 0) alphabetOnly += '=';
  auto bytes = security::base64Decode(alphabetOnly);
  // Text with no usable characters has length 0, passes the length check above and is stopped
  // here.
  if (!bytes || bytes->empty()) return nullptr;
  // A picture the server sends: no larger than a phone shows.
  return ui::Image::fromData(*bytes, 1.0, ui::kMaxDownloadedPixels);
}

std::shared_ptr<ui::Image> KZCore::resizableImageWithColor(const ui::Color& color) {
  return resizableImageWithColor(color, {4, 4}, {2, 2, 2, 2});
}

std::shared_ptr<ui::Image> KZCore::resizableImageWithColor(const ui::Color& color,
                                                           const ui::Size& initialSize,
                                                           const ui::EdgeInsets& resizeEdge) {
  auto image = imageWithColor(color, initialSize);
  // A null from imageWithColor is passed on to the caller, not dereferenced.
  return image ? image->resizable(resizeEdge, ui::ImageResizingMode::Tile) : nullptr;
}
