// Blurs of a full-screen snapshot (375 × 667 points at scale 2): the blur views take one such
// picture and blur it on every refresh.
#include <benchmark/benchmark.h>

#include "platform/ui/blur.h"
#include "platform/ui/image.h"
#include "platform/ui/image_effects.h"

namespace {

std::shared_ptr<ui::Image> screenSnapshot() {
  ui::Bitmap pixels(750, 1334);
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      pixels.setRgba(x, y,
                     {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                      static_cast<std::uint8_t>((x ^ y) & 0xff), 255});
  return ui::Image::create(std::move(pixels), 2);
}

// The blur views' defaults: radius 2, black tint at 0.25, saturation 1.5.
void BM_ImageEffectsBlurOfScreen(benchmark::State& state) {
  auto snapshot = screenSnapshot();
  for (auto _ : state) {
    auto blurred = ui::applyBlur(*snapshot, static_cast<double>(state.range(0)),
                                 ui::Color{0, 0, 0, 0.25}, 1.5);
    benchmark::DoNotOptimize(blurred);
  }
}
BENCHMARK(BM_ImageEffectsBlurOfScreen)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

// One 49 × 49 box blur, the single-pass blur of the image utilities at its default level.
void BM_BoxConvolveOfScreen(benchmark::State& state) {
  auto snapshot = screenSnapshot();
  const int kernel = static_cast<int>(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(ui::boxConvolve(snapshot->bitmap(), kernel, kernel));
}
BENCHMARK(BM_BoxConvolveOfScreen)->Arg(49)->Unit(benchmark::kMillisecond);

void BM_GaussianBlurOfScreen(benchmark::State& state) {
  auto snapshot = screenSnapshot();
  for (auto _ : state) benchmark::DoNotOptimize(ui::gaussianBlur(snapshot->bitmap(), 4.0));
}
BENCHMARK(BM_GaussianBlurOfScreen)->Unit(benchmark::kMillisecond);

}  // namespace
