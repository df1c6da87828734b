// The screens of one car's operation against a 16.7 ms frame: the mark-as-sold screen and the
// local recommendation screen from their creation to their first drawn frame, one keystroke into
// the sold price through the form's input rules, and the recommendation's start-time slots.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/session/UserInfoModel.h"
#include "app/inventory/TQCarSoldView.h"
#include "app/inventory/TQCarSoldViewController.h"
#include "app/inventory/TQLocalRecommendViewController.h"
#include "app/records/TQCarInfoEditModel.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/clock.h"
#include "platform/ui/text_field.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;

// A car on sale without licence photo and VIN (the sold form's longest layout) and without
// photos, so that no download runs into the figures.
std::shared_ptr<TQCarInfoEditModel> carOnSale() {
  auto car = std::make_shared<TQCarInfoEditModel>();
  car->carid = 4711;
  car->seriesname = "宝马3系";
  car->productname = "2016款 320Li 时尚型";
  car->drivemileage = 3.5;
  car->firstregtimeText = "2015年06月";
  car->bookprice = 18.8;
  car->bookpriceText = "18.80";
  car->viewsText = "126";
  car->validdateText = "2030-01-01 00:00:00";
  car->salesPerson = std::make_shared<SalesPersonModel>();
  car->salesPerson->salesname = "王五";
  return car;
}

// A paying dealer, so that the recommendation screen shows without its tip.
void signIn() {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->dealerid = 88;
  user->userid = 99;
  user->ispaydealer = 1;
  UserInfoModel::saveModel(user);
}

// From the list's tap to the first frame that draws the whole screen (opened without movement,
// as the last frame of its slide from the right shows it); closing it is not timed.
template <class Make>
void toFirstFrame(benchmark::State& state, Make make) {
  benchsupport::ScreenStack stack;
  signIn();
  double redrawn = 0;
  for (auto _ : state) {
    auto screen = make(stack.navigator()->vMain()->bounds());
    stack.navigator()->openView(screen, 0, 0);
    drain();
    const ui::Rect area = stack.frame();
    redrawn = area.width() * area.height();
    state.PauseTiming();
    stack.navigator()->closeView(screen, 0);
    screen.reset();
    stack.advance(1);
    stack.frame();
    state.ResumeTiming();
  }
  reportFrameShare(state);
  // The share of the screen the timed frame drew: 1 when it drew all of it.
  const ui::Size screen = ui::Screen::main().bounds().size;
  state.counters["drawn"] = redrawn / (screen.width * screen.height);
}

void BM_SoldScreenToFirstFrame(benchmark::State& state) {
  toFirstFrame(state, [](const ui::Rect& bounds) {
    return TQCarSoldViewController::create(bounds, carOnSale());
  });
}
BENCHMARK(BM_SoldScreenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_RecommendScreenToFirstFrame(benchmark::State& state) {
  toFirstFrame(state, [](const ui::Rect& bounds) {
    return TQLocalRecommendViewController::create(bounds, carOnSale());
  });
}
BENCHMARK(BM_RecommendScreenToFirstFrame)->Unit(benchmark::kMillisecond);

// A digit typed into the sold price: the field asks the form, the form the screen's input rules,
// and the accepted edit lands in the field.
void BM_PriceKeystroke(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  signIn();
  auto screen = TQCarSoldViewController::create(stack.navigator()->vMain()->bounds(), carOnSale());
  auto price = screen->vSold()->field(TQCarSoldView::kPriceTag);
  for (auto _ : state) {
    price->setText("9999.");
    price->insertText("9");
    benchmark::DoNotOptimize(price->text());
  }
  reportFrameShare(state);
}
BENCHMARK(BM_PriceKeystroke)->Unit(benchmark::kMicrosecond);

// The 48 half hours of the next day, worked out as the screen does on its queue.
void BM_StartTimeSlots(benchmark::State& state) {
  benchsupport::BenchSandbox sandbox;
  for (auto _ : state) {
    auto slots = TQLocalRecommendViewController::caculateTheEntireSuitableTime(base::Date::now());
    benchmark::DoNotOptimize(slots);
  }
  reportFrameShare(state);
}
BENCHMARK(BM_StartTimeSlots)->Unit(benchmark::kMicrosecond);

}  // namespace
