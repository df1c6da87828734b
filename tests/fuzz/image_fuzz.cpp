// Downloaded and stored images: PNG, JPEG and animated GIF, every frame.

#include "platform/ui/image_codec.h"
#include "tests/fuzz/fuzz_target.h"

QV_FUZZ_TARGET(image) {
  // Far lower limits than the application's, so each input is quick and the limits themselves
  // are hit often.
  constexpr std::int64_t kPixels = 1 << 16;
  constexpr std::int64_t kBytes = 1 << 20;
  auto image = ui::decodeImage(input, true, kPixels, kBytes);
  if (image && image->frames.size() != image->frameDurations.size()) __builtin_trap();
}
