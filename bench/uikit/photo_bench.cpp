// The costs of car photos: cutting a camera photo to the 4:3 car format, grey and blurred
// versions of it, the triple box blur against a true Gaussian, and opening the photo browser.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQImageBrowseView.h"
#include "platform/device/image_loading.h"
#include "platform/net/image_cache.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_operations.h"

namespace {

// A 3,264 × 2,448 camera photo: bands of colour so that every operation has work to do.
ImagePtr cameraPhoto() {
  static const ImagePtr photo = [] {
    ui::GraphicsContext context({3264, 2448}, true, 1);
    for (int band = 0; band < 16; ++band) {
      context.setFillColor(ui::Color::fromRGB(band * 15, 255 - band * 12, (band * 37) % 255));
      context.fillRect({0, band * 153.0, 3264, 153});
    }
    return context.takeImage();
  }();
  return photo;
}

void BM_PhotoTo4b3At800x600(benchmark::State& state) {
  const auto photo = cameraPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(ImageUtil::imageTo4b3AtSize(photo, {800, 600}));
}
BENCHMARK(BM_PhotoTo4b3At800x600)->Unit(benchmark::kMillisecond);

void BM_PhotoToGray(benchmark::State& state) {
  const auto photo = cameraPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(ImageUtil::toGrayImage(photo));
}
BENCHMARK(BM_PhotoToGray)->Unit(benchmark::kMillisecond);

void BM_PhotoBlurred(benchmark::State& state) {
  const auto photo = cameraPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(ImageUtil::blurredImage(photo, 0.5));
}
BENCHMARK(BM_PhotoBlurred)->Unit(benchmark::kMillisecond);

// The three 21 × 21 box blurs against the platform's Gaussian of the deviation they approach
// (three boxes of n pixels: sigma = sqrt(3 (n² − 1) / 12)); "gaussianRatio" is how many times
// longer the Gaussian takes.
void BM_TripleBoxBlurAgainstGaussianRatio(benchmark::State& state) {
  const auto photo = cameraPhoto();
  const int box = ImageUtil::blurredBoxSize(0.5);
  const double sigma = std::sqrt(3.0 * (box * box - 1) / 12);
  auto timed = [](auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double boxes = 0, gaussian = 0;
  for (auto _ : state) {
    boxes += timed([&] { return ImageUtil::blurredImage(photo, 0.5); });
    gaussian += timed([&] { return ui::gaussianBlurred(*photo, sigma); });
  }
  state.counters["gaussianRatio"] = boxes > 0 ? gaussian / boxes : 0;
  state.counters["boxMs"] = 1000 * boxes / double(state.iterations());
}
BENCHMARK(BM_TripleBoxBlurAgainstGaussianRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// Building the browser for 30 photos whose pictures are in memory (a car seen before).
void BM_OpenBrowserWithThirtyPhotos(benchmark::State& state) {
  device::installImageDecoder();
  std::vector<std::string> full, thumbs;
  ui::GraphicsContext context({800, 600}, true, 1);
  const auto png = context.takeImage()->pngData();
  const std::string bytes(png->begin(), png->end());
  for (int i = 0; i < 30; ++i) {
    full.push_back("http://bench.invalid/full/" + std::to_string(i) + ".jpg");
    thumbs.push_back("http://bench.invalid/thumb/" + std::to_string(i) + ".jpg");
    net::ImageCache::shared().storeImage(bytes, full.back(), true);
    net::ImageCache::shared().storeImage(bytes, thumbs.back(), true);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(TQImageBrowseView::create({0, 0, 375, 667}, 12, thumbs, full));
  }
  net::ImageCache::shared().reset();
}
BENCHMARK(BM_OpenBrowserWithThirtyPhotos)->Unit(benchmark::kMillisecond);

}  // namespace
