// Storing a camera photo as a local photo file: saveImage of a 4032 × 3024 shot (decoded from
// the camera's JPEG), against the bare work any store pays: the same decode, the scale to a short
// edge of 1200 pixels and the JPEG of quality 0.9. The ratio of the two times is what naming and
// writing the file add.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/photos/TQImageModel.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/value_types.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/image_operations.h"

namespace {

constexpr int kWidth = 4032;
constexpr int kHeight = 3024;

// A camera shot: a gradient with a grid, so that the JPEG has detail to encode.
const base::Bytes& cameraJpeg() {
  static const base::Bytes jpeg = [] {
    ui::Bitmap bitmap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool line = x % 96 < 3 || y % 96 < 3;
        bitmap.setRgba(x, y,
                       line ? ui::Rgba{240, 240, 240, 255}
                            : ui::Rgba{static_cast<std::uint8_t>(x * 255 / kWidth),
                                       static_cast<std::uint8_t>(y * 255 / kHeight), 120, 255});
      }
    }
    return *ui::Image::create(std::move(bitmap))->jpegData(0.9);
  }();
  return jpeg;
}

void BM_SaveImage_Photos(benchmark::State& state) {
  benchsupport::ScratchSandbox sandbox("qv-bench-photos");
  const base::Bytes& jpeg = cameraJpeg();
  for (auto _ : state) {
    auto name = TQImageModel::saveImage(ui::Image::fromData(jpeg));
    benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveImage_Photos)->Unit(benchmark::kMillisecond);

void BM_SaveImage_DecodeScaleJpegOnly(benchmark::State& state) {
  const base::Bytes& jpeg = cameraJpeg();
  for (auto _ : state) {
    auto image = ui::Image::fromData(jpeg);
    auto scaled = ui::scaledToShortestEdge(*image, 1200);
    auto data = scaled->jpegData(0.9);
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveImage_DecodeScaleJpegOnly)->Unit(benchmark::kMillisecond);

}  // namespace
