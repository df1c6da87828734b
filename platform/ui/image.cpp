/*
 * Builds images from bitmaps, encoded bytes, base64 text and files, and derives changed ones from
 * them. Base64 text and files pass through fromData, and each decoded picture then goes through
 * create, which refuses unusable input with nullptr. Derived images are copies of the Image object
 * that share its immutable bitmap, so no pixels are duplicated. Orientation stays a mere label
 * until uprightBitmap turns the pixels, which both encoders rely on.
 */
#include "platform/ui/image.h"

#include <glib.h>

#include <fstream>
#include <iterator>

#include "platform/ui/image_catalog.h"
#include "platform/ui/image_codec.h"

namespace ui {

Image::Image(Private, std::shared_ptr<const Bitmap> bitmap, double scale,
             ImageOrientation orientation)
    : bitmap_(std::move(bitmap)), scale_(scale), orientation_(orientation) {}

std::shared_ptr<Image> Image::create(Bitmap bitmap, double scale, ImageOrientation orientation) {
  // Written as a negation so that a NaN scale is refused too; size() divides by the scale.
  if (bitmap.empty() || !(scale > 0)) return nullptr;
  return std::make_shared<Image>(Private{}, std::make_shared<const Bitmap>(std::move(bitmap)),
                                 scale, orientation);
}

std::shared_ptr<Image> Image::fromData(std::span<const std::uint8_t> data, double scale,
                                       std::int64_t maxPixels) {
  auto decoded = decodeImage(data, false, maxPixels);
  if (!decoded) return nullptr;
  return create(std::move(decoded->frames.front()), scale, decoded->orientation);
}

std::shared_ptr<Image> Image::animatedFromData(std::span<const std::uint8_t> data, double scale) {
  auto decoded = decodeImage(data, true);
  if (!decoded) return nullptr;
  if (decoded->frames.size() == 1) {
    return create(std::move(decoded->frames.front()), scale, decoded->orientation);
  }
  std::vector<std::shared_ptr<Image>> frames;
  double duration = 0;
  for (std::size_t i = 0; i < decoded->frames.size(); ++i) {
    // A frame that create refuses arrives as nullptr and is dropped by animated.
    frames.push_back(create(std::move(decoded->frames[i]), scale));
    duration += decoded->frameDurations[i];
  }
  return animated(std::move(frames), duration);
}

std::shared_ptr<Image> Image::fromBase64(std::string_view text, double scale) {
  // GLib's decoder skips characters outside the alphabet, so garbage turns into bytes that the
  // image decoder then refuses.
  const std::string copy(text);
  // g_base64_decode reads up to a terminating null, which a string_view does not promise, hence
  // the copy.
  gsize length = 0;
  guchar* bytes = g_base64_decode(copy.c_str(), &length);
  auto image = fromData(std::span<const std::uint8_t>(bytes, length), scale);
  g_free(bytes);
  return image;
}

std::shared_ptr<Image> Image::fromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Only the last path component is examined: in "pics.v2/icon@2x" the directory's dot would
  // otherwise pass for the start of the extension and the scale would come out as 1.
  const auto slash = path.find_last_of('/');
  return fromData(bytes,
                  scaleFromFileName(slash == std::string::npos ? path : path.substr(slash + 1)));
}

std::shared_ptr<Image> Image::named(std::string_view name) {
  return ImageCatalog::main().image(name);
}

std::shared_ptr<Image> Image::animated(std::vector<std::shared_ptr<Image>> frames,
                                       double duration) {
  // Nulls must go first, since the first remaining frame is dereferenced below.
  std::erase(frames, nullptr);
  if (frames.empty()) return nullptr;
  // The copy takes over the first frame's bitmap, scale, orientation and drawing settings, and has
  // to be made before the frames are moved away.
  auto image = std::make_shared<Image>(*frames.front());
  image->frames_ = std::move(frames);
  image->duration_ = duration;
  return image;
}

Size Image::size() const {
  // 80 × 40 stored pixels at scale 2 are 40 × 20 points, or 20 × 40 when the orientation is a
  // quarter turn.
  const double w = bitmap_->width() / scale_, h = bitmap_->height() / scale_;
  return swapsWidthAndHeight(orientation_) ? Size{h, w} : Size{w, h};
}

std::shared_ptr<Image> Image::withRenderingMode(ImageRenderingMode mode) const {
  // Frames of an animated image are shared with the copy and keep their own mode.
  auto image = std::make_shared<Image>(*this);
  image->renderingMode_ = mode;
  return image;
}

std::shared_ptr<Image> Image::resizable(const EdgeInsets& capInsets, ImageResizingMode mode) const {
  auto image = std::make_shared<Image>(*this);
  image->capInsets_ = capInsets;
  image->resizingMode_ = mode;
  return image;
}

std::optional<Image::Bytes> Image::pngData() const { return encodePng(uprightBitmap(*this)); }

std::optional<Image::Bytes> Image::jpegData(double quality) const {
  return encodeJpeg(uprightBitmap(*this), quality);
}

Bitmap uprightBitmap(const Image& image) {
  const Bitmap& stored = image.bitmap();
  const ImageOrientation o = image.orientation();
  if (o == ImageOrientation::Up) return stored;
  const int w = stored.width(), h = stored.height();
  const bool swap = swapsWidthAndHeight(o);
  Bitmap upright(swap ? h : w, swap ? w : h);
  // Whole-pixel turns and flips: each stored pixel centre maps onto exactly one upright pixel.
  const OrientationMatrix m = orientationMatrix(o, w, h, upright.width(), upright.height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Centres keep the truncation below inside the bitmap: mirrored across a width of 4, x = 0
      // gives 4 − 0.5 = 3.5, so pixel 3, whereas its edge would give 4, past the row.
      const double cx = x + 0.5, cy = y + 0.5;
      const int ux = static_cast<int>(m.a * cx + m.c * cy + m.tx);
      const int uy = static_cast<int>(m.b * cx + m.d * cy + m.ty);
      upright.setPixel(ux, uy, stored.pixel(x, y));
    }
  }
  return upright;
}

double scaleFromFileName(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
  if (stem.ends_with("@2x")) return 2;
  if (stem.ends_with("@3x")) return 3;
  return 1;
}

}  // namespace ui
