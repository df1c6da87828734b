// The photo editors' work a person waits on, against a frame at 60 frames a second: one smear
// segment on a full-screen canvas at scale 2 (what every finger move costs), the merge of a
// 1200 × 900 photo with its strokes ("完成"), and the flattening of a sticker page as shown into
// a JPEG of quality 0.9 (each page with a sticker on the sticker editor's "完成").

#include <benchmark/benchmark.h>

#include <memory>

#include "app/photos/SHLDrawCanvas.h"
#include "app/photos/TQCarPhotoEditView.h"
#include "app/photos/TQPhotoEditingView.h"
#include "bench/support/frame_budget.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

namespace {

using benchsupport::kFrameSeconds;
using benchsupport::secondsOf;

// A 1200 × 900 photo at scale 1 with detail for the JPEG to encode.
std::shared_ptr<ui::Image> carPhoto() {
  ui::GraphicsContext context({1200, 900}, true, 1);
  for (int band = 0; band < 30; ++band) {
    context.setFillColor(ui::Color::fromRGB(40 + band * 6, 120, 200 - band * 5));
    context.fillRect({0, band * 30.0, 1200, 30});
  }
  return context.takeImage();
}

void report(benchmark::State& state, double seconds) {
  const double each = seconds / double(state.iterations());
  state.counters["ms"] = 1000 * each;
  state.counters["frameShare"] = each / kFrameSeconds;
}

void BM_SmearSegment_FullScreenScale2(benchmark::State& state) {
  const ui::Size screen = ui::Screen::main().bounds().size;
  auto canvas = SHLDrawCanvas::create({{0, 0}, screen});
  canvas->setDrawMode(SHLDrawCanvas::kDraw);
  // Strokes already on the canvas: a move redraws the whole picture either way.
  for (int i = 0; i < 20; ++i) canvas->strokeTo({15.0 * i, 30.0 * i});
  double seconds = 0;
  int step = 0;
  for (auto _ : state) {
    const ui::Point next{double(step % 300), double(100 + step % 400)};
    seconds += secondsOf([&] { canvas->strokeTo(next); });
    ++step;
  }
  report(state, seconds);
  state.counters["scale"] = ui::Screen::main().scale();
}
BENCHMARK(BM_SmearSegment_FullScreenScale2)->Unit(benchmark::kMillisecond);

void BM_SmearMerge_1200x900(benchmark::State& state) {
  const auto photo = carPhoto();
  auto canvas = SHLDrawCanvas::create({0, 0, 375, 281.25});
  canvas->setDrawMode(SHLDrawCanvas::kDraw);
  for (int i = 0; i < 20; ++i) canvas->strokeTo({18.0 * i, 14.0 * i});
  double seconds = 0;
  for (auto _ : state) {
    seconds += secondsOf([&] {
      auto merged = TQCarPhotoEditView::mergedImage(*photo, canvas->drawImage().get());
      benchmark::DoNotOptimize(merged);
    });
  }
  report(state, seconds);
}
BENCHMARK(BM_SmearMerge_1200x900)->Unit(benchmark::kMillisecond);

void BM_FlattenStickerPage_SnapshotAndJpeg(benchmark::State& state) {
  const auto photo = carPhoto();
  const double width = ui::Screen::main().bounds().width();
  auto page = TQPhotoEditingView::create({0, 0, width, width * 3 / 4});
  page->createStickerViewIn({width / 2, width * 3 / 8});
  double seconds = 0;
  for (auto _ : state) {
    page->setImage(photo);
    page->vSticker()->showEditingHandles();
    seconds += secondsOf([&] {
      auto picture = page->captureScreenshot();
      auto jpeg = picture->jpegData(0.9);
      benchmark::DoNotOptimize(jpeg);
    });
  }
  report(state, seconds);
}
BENCHMARK(BM_FlattenStickerPage_SnapshotAndJpeg)->Unit(benchmark::kMillisecond);

}  // namespace
