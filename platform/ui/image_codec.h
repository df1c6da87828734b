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
// Pictures that come from the network need no more than a phone's screen shows, zoomed in.
constexpr std::int64_t kMaxDownloadedPixels = std::int64_t{4096} * 4096;

// What decoding one file may take in all: the decoder's own canvas-sized buffer (4 bytes a pixel)
// and the bitmaps it answers, every frame of an animation a bitmap of the whole canvas. A few
// kilobytes of GIF can describe gigabytes of frames.
constexpr std::int64_t kMaxDecodedBytes = std::int64_t{256} * 1024 * 1024;

// Decodes a PNG, JPEG or GIF. With `allFrames` false only the first frame is kept. A picture over
// `maxPixels`, or whose decoding would take more than `maxBytes` (see above), reads as absent;
// both are checked from the file's header before the decoder allocates, and the frames of an
// animation again before any is composed.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> data, bool allFrames = false,
                                        std::int64_t maxPixels = kMaxDecodedPixels,
                                        std::int64_t maxBytes = kMaxDecodedBytes);

// PNG with alpha.
std::optional<Bytes> encodePng(const Bitmap& bitmap);
// JPEG at `quality` from 0 (smallest) to 1 (best); transparency is dropped onto black, as the
// premultiplied colour already is.
std::optional<Bytes> encodeJpeg(const Bitmap& bitmap, double quality);

}  // namespace ui
