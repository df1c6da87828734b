#pragma once
// A camera shot of 4032 × 3024 pixels as the camera's JPEG: a gradient with a grid, so that
// decoding and encoding it have detail to work on. Made once per program.

#include <cstdint>

#include "platform/base/value_types.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"

namespace benchphotos {

inline constexpr int kShotWidth = 4032;
inline constexpr int kShotHeight = 3024;

inline const base::Bytes& cameraJpeg() {
  static const base::Bytes jpeg = [] {
    ui::Bitmap bitmap(kShotWidth, kShotHeight);
    for (int y = 0; y < kShotHeight; ++y) {
      for (int x = 0; x < kShotWidth; ++x) {
        const bool line = x % 96 < 3 || y % 96 < 3;
        bitmap.setRgba(x, y,
                       line ? ui::Rgba{240, 240, 240, 255}
                            : ui::Rgba{static_cast<std::uint8_t>(x * 255 / kShotWidth),
                                       static_cast<std::uint8_t>(y * 255 / kShotHeight), 120, 255});
      }
    }
    return *ui::Image::create(std::move(bitmap))->jpegData(0.9);
  }();
  return jpeg;
}

}  // namespace benchphotos
