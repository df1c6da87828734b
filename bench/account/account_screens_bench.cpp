// Building, laying out and drawing the first frame of the dealer registration form and the
// profile header, in ms, and "frameShare": that time as a share of one 60 Hz frame (16.7 ms); at
// 1 or more the screen costs a dropped frame when it opens.

#include <benchmark/benchmark.h>

#include <chrono>

#include "app/account/TQRegisterDealerView.h"
#include "app/account/UserInfoView.h"
#include "app/core/session/UserInfoModel.h"
#include "bench/support/frame_budget.h"
#include "platform/base/value.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"

namespace {

using benchsupport::kFrameSeconds;

template <class Build>
void measure(benchmark::State& state, Build build) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto view = build();
    view->layoutIfNeeded();
    // The first frame that shows it, into a fresh screen-sized picture.
    ui::GraphicsContext surface(ui::Screen::main().bounds().size, true, 2);
    ui::FrameRenderer(surface).renderFrame(*view);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(view);
  }
  state.counters["frameShare"] = total / double(state.iterations()) / kFrameSeconds;
}

void BM_RegisterDealerViewToFirstFrame(benchmark::State& state) {
  measure(state, [] { return TQRegisterDealerView::create(ui::Screen::main().bounds()); });
}
BENCHMARK(BM_RegisterDealerViewToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ProfileHeaderOfADealerToFirstFrame(benchmark::State& state) {
  auto user = std::make_shared<UserInfoModel>();
  user->setValuesForKeys({{"kindid", 3},
                          {"MemberName", "张三"},
                          {"roleids", "5,10,15"},
                          {"ContactStyle", 0},
                          {"contactmobile", "13900000000"},
                          {"username", "诚信车行"},
                          {"isbailcar", 1},
                          {"ispaydealer", 1}});
  measure(state, [&] {
    auto header = UserInfoView::create(2);
    header->creatUserStyleViewWithUserStyle(1, user);
    return header;
  });
}
BENCHMARK(BM_ProfileHeaderOfADealerToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
