#pragma once
// An image as the phone has it: immutable pixels with a scale (pixels per point) and an
// orientation, so its size is in points and upright; optionally a template to be drawn in a tint
// colour, a resizable image with cap insets, or an animated image of frames. Images are shared:
// std::shared_ptr<Image>; every operation that changes something answers a new image.
//
//   auto photo = ui::Image::fromData(bytes);          // nullptr when the bytes are no image
//   auto icon = ui::Image::named("tips_icon_success"); // "@2x" file at screen scale 2, cached

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_codec.h"
#include "platform/ui/image_orientation.h"

namespace ui {

// How a drawing of the image takes its colour.
enum class ImageRenderingMode {
  Automatic,       // as the drawing view decides (the image's own colours here)
  AlwaysOriginal,  // the image's own colours
  AlwaysTemplate,  // only its alpha, filled with the tint colour of the view that shows it
};

// How the middle of a resizable image fills the space between the caps.
enum class ImageResizingMode { Tile, Stretch };

class Image {
  struct Private {};

 public:
  using Bytes = std::vector<std::uint8_t>;

  // The image of a bitmap; nullptr for an empty bitmap or a scale that is not positive.
  static std::shared_ptr<Image> create(Bitmap bitmap, double scale = 1.0,
                                       ImageOrientation orientation = ImageOrientation::Up);
  // A PNG, JPEG or GIF (first frame) file's bytes; nullptr when they are none of those, damaged
  // or larger than `maxPixels` (see image_codec.h).
  static std::shared_ptr<Image> fromData(std::span<const std::uint8_t> data, double scale = 1.0,
                                         std::int64_t maxPixels = kMaxDecodedPixels);
  // Like fromData, but an animated GIF answers an animated image of all its frames.
  static std::shared_ptr<Image> animatedFromData(std::span<const std::uint8_t> data,
                                                 double scale = 1.0);
  // Base64 text of an image file (whitespace allowed; a "data:…;base64," prefix is not).
  static std::shared_ptr<Image> fromBase64(std::string_view text, double scale = 1.0);
  // An image file; the scale comes from an "@2x" / "@3x" before the extension.
  static std::shared_ptr<Image> fromFile(const std::string& path);
  // The bundle's image of that name at the screen's scale, the same object for the same name
  // (see ImageCatalog); nullptr when there is none.
  static std::shared_ptr<Image> named(std::string_view name);
  // An image that shows `frames` one after another over `duration` seconds; its size and scale are
  // the first frame's. nullptr without frames.
  static std::shared_ptr<Image> animated(std::vector<std::shared_ptr<Image>> frames,
                                         double duration);

  Image(Private, std::shared_ptr<const Bitmap> bitmap, double scale, ImageOrientation orientation);

  // Upright size in points.
  Size size() const;
  double scale() const { return scale_; }
  ImageOrientation orientation() const { return orientation_; }
  // The pixels as stored, not yet turned by the orientation.
  const Bitmap& bitmap() const { return *bitmap_; }
  // The same pixels, shared by every image made from them; drawing keeps scaled copies by them.
  const std::shared_ptr<const Bitmap>& sharedBitmap() const { return bitmap_; }

  // Frames of an animated image (empty for a still one) and the time they take together.
  const std::vector<std::shared_ptr<Image>>& frames() const { return frames_; }
  double duration() const { return duration_; }

  ImageRenderingMode renderingMode() const { return renderingMode_; }
  std::shared_ptr<Image> withRenderingMode(ImageRenderingMode mode) const;

  // Cap insets in points; zero insets mean the image stretches as a whole.
  const EdgeInsets& capInsets() const { return capInsets_; }
  ImageResizingMode resizingMode() const { return resizingMode_; }
  bool isResizable() const { return capInsets_ != EdgeInsets{}; }
  std::shared_ptr<Image> resizable(const EdgeInsets& capInsets,
                                   ImageResizingMode mode = ImageResizingMode::Tile) const;

  // File forms of the upright image; nullopt when encoding fails.
  std::optional<Bytes> pngData() const;
  // `quality` from 0 (smallest file) to 1 (best picture).
  std::optional<Bytes> jpegData(double quality) const;

 private:
  std::shared_ptr<const Bitmap> bitmap_;
  double scale_ = 1;
  ImageOrientation orientation_ = ImageOrientation::Up;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
  EdgeInsets capInsets_;
  ImageResizingMode resizingMode_ = ImageResizingMode::Tile;
  std::vector<std::shared_ptr<Image>> frames_;
  double duration_ = 0;
};

// The upright pixels of an image (a copy turned by its orientation; the same pixels when upright).
Bitmap uprightBitmap(const Image& image);

// The scale a file name states: 2 for "name@2x.png", 3 for "name@3x", otherwise 1.
double scaleFromFileName(std::string_view fileName);

}  // namespace ui
