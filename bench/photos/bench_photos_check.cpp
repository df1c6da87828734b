// The photo check screen against one 16.7 ms frame: the screen built with 16 picked photos up to
// its first frame with every photo placed (the photos are scaled and stored, and the slots'
// pictures made, off the main thread; the main thread places them: the time is the wait, the
// processor time the main thread's work), and the grid laid out again after a drag traded two
// photos.
// Counter "frameShare": the share of a frame each takes.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "app/photos/TQCheckPhotosView.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"

namespace {

using benchsupport::reportFrameShare;
constexpr int kPhotos = 16;

// Sixteen album photos at the album's screen size.
PhotoEntries pickedPhotos() {
  PhotoEntries entries;
  for (int i = 0; i < kPhotos; ++i) {
    ui::Bitmap bitmap(750, 562);
    bitmap.fill({std::uint8_t(10 * i), 120, 200, 255});
    auto entry = std::make_shared<PhotoEntry>();
    entry->originalImage = ui::Image::create(std::move(bitmap));
    entries.push_back(entry);
  }
  return entries;
}

std::shared_ptr<TQCheckPhotosView> openCheck(benchsupport::ScreenStack& stack,
                                             const PhotoEntries& photos) {
  auto check = TQCheckPhotosView::create(stack.navigator()->vMain()->bounds(), nullptr, photos);
  stack.navigator()->openView(check, 0, 0);
  // Waits without spinning, so that the processor time is the main thread's own work.
  base::RunLoop::main().runUntil([&] { return check->photoCount() >= kPhotos; }, 60);
  stack.advance(1);
  stack.frame();
  return check;
}

void BM_CheckScreenBuiltWith16Photos(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  const PhotoEntries photos = pickedPhotos();
  for (auto _ : state) {
    auto check = openCheck(stack, photos);
    state.PauseTiming();
    stack.navigator()->closeView(check, 0);
    stack.advance(1);
    benchsupport::drain();
    state.ResumeTiming();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_CheckScreenBuiltWith16Photos)->Unit(benchmark::kMillisecond);

void BM_CheckGridLaidOutAfterADrag(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  auto check = openCheck(stack, pickedPhotos());
  for (auto _ : state) {
    check->layoutCarPhotosListSubViews();
    check->layoutCarPhotosListView();
    stack.frame();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_CheckGridLaidOutAfterADrag)->Unit(benchmark::kMillisecond);

}  // namespace
