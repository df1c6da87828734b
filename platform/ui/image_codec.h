#pragma once
// Reading image files (PNG, JPEG, GIF with its frames) as bitmaps and writing PNG and JPEG.
// Anything that is not a whole, valid file of those kinds reads as absent; nothing here throws or
// aborts on bad input.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_orientation.h"

namespace ui {

using Bytes = std::vector<std::uint8_t>;

struct DecodedImage {
  // One bitmap for a still image; every frame, composed as shown, for an animated GIF.
  std::vector<Bitmap> frames;
  // Seconds each frame stays, parallel to `frames` (0 for a still image).
  std::vector<double> frameDurations;
  // From the JPEG's EXIF tag; upright for other kinds.
  ImageOrientation orientation = ImageOrientation::Up;
};

// Images above this many pixels are refused before their pixels are allocated: a small file can
// claim a picture of gigabytes. 8192 × 8192 leaves room for any camera photo.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{8192} * 8192;

// The frames of one animation together may take no more than this: every frame is a bitmap of
// the whole canvas, so a few kilobytes of GIF can describe gigabytes of frames.
constexpr std::int64_t kMaxDecodedBytes = std::int64_t{256} * 1024 * 1024;

// Decodes a PNG, JPEG or GIF. With `allFrames` false only the first frame is kept. An animation
// whose frames would take more than `maxBytes` reads as absent.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> data, bool allFrames = false,
                                        std::int64_t maxPixels = kMaxDecodedPixels,
                                        std::int64_t maxBytes = kMaxDecodedBytes);

// PNG with alpha.
std::optional<Bytes> encodePng(const Bitmap& bitmap);
// JPEG at `quality` from 0 (smallest) to 1 (best); transparency is dropped onto black, as the
// premultiplied colour already is.
std::optional<Bytes> encodeJpeg(const Bitmap& bitmap, double quality);

}  // namespace ui
