// The per-kind strip's processing of one picked photo: the decoded shot scaled to a long edge of
// 1200 pixels, encoded and written as a local photo file, and its tile made on the main loop
// (the thumbnail read back and drawn at 80 × 60), against the bare decode, scale and JPEG of
// quality 0.9 by the same core helper. The ratio is what naming, writing and the tile add.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/util/TQUtitly.h"
#include "app/photos/TQUploadPhotosView.h"
#include "bench/photos/camera_shot.h"
#include "bench/support/bench_sandbox.h"
#include "platform/base/run_loop.h"
#include "platform/ui/image.h"

namespace {

void BM_StripProcessing_PerPhoto(benchmark::State& state) {
  benchsupport::BenchSandbox sandbox;
  const base::Bytes& jpeg = benchphotos::cameraJpeg();
  auto strip = TQUploadPhotosView::create({0, 0, 375, 100}, std::nullopt, true);
  for (auto _ : state) {
    const size_t tiles = strip->arrCarPhotos().size();
    TQUploadPhotosView::saveImage(strip, ui::Image::fromData(jpeg));
    // The tile is added by the main loop, as the processing queue asks it to.
    base::RunLoop::main().runUntil([&] { return strip->arrCarPhotos().size() > tiles; }, 10);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StripProcessing_PerPhoto)->Unit(benchmark::kMillisecond);

void BM_StripProcessing_DecodeScaleJpegOnly(benchmark::State& state) {
  const base::Bytes& jpeg = benchphotos::cameraJpeg();
  for (auto _ : state) {
    auto scaled = TQUtitly::scaleImage(ui::Image::fromData(jpeg), {1200, 1200}, false);
    auto data = scaled->jpegData(0.9);
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StripProcessing_DecodeScaleJpegOnly)->Unit(benchmark::kMillisecond);

}  // namespace
