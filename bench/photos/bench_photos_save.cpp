// Storing a camera photo as a local photo file: saveImage of a 4032 × 3024 shot (decoded from
// the camera's JPEG), against the bare work any store pays: the same decode, the scale to a short
// edge of 1200 pixels (by the same core helper) and the JPEG of quality 0.9. The ratio of the two
// times is what naming and writing the file add.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/util/TQUtitly.h"
#include "app/photos/TQImageModel.h"
#include "bench/photos/camera_shot.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/value_types.h"
#include "platform/ui/image.h"

namespace {

void BM_SaveImage_Photos(benchmark::State& state) {
  benchsupport::ScratchSandbox sandbox("qv-bench-photos");
  const base::Bytes& jpeg = benchphotos::cameraJpeg();
  for (auto _ : state) {
    auto name = TQImageModel::saveImage(ui::Image::fromData(jpeg));
    benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveImage_Photos)->Unit(benchmark::kMillisecond);

void BM_SaveImage_DecodeScaleJpegOnly(benchmark::State& state) {
  const base::Bytes& jpeg = benchphotos::cameraJpeg();
  for (auto _ : state) {
    auto image = ui::Image::fromData(jpeg);
    auto scaled = TQUtitly::scaleImage(image, {1200, 1200}, true);
    auto data = scaled->jpegData(0.9);
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveImage_DecodeScaleJpegOnly)->Unit(benchmark::kMillisecond);

}  // namespace
