// Downloaded and stored images: PNG, JPEG and animated GIF, every frame.

#include "platform/ui/image_codec.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(image) {
  // Lower limits than the application's, so each input is quick and the limits themselves are hit.
  constexpr std::int64_t kPixels = 1 << 20;
  constexpr std::int64_t kBytes = std::int64_t{16} << 20;
  auto image = ui::decodeImage(input, true, kPixels, kBytes);
  if (image && image->frames.size() != image->frameDurations.size()) __builtin_trap();
}
