// The own-car views against a 16.7 ms frame: filling and measuring the 20 cards of a list page
// (each card's row height, its fill and its layout), and opening the "更多" panel over the view
// stack (the captured backdrop, the panel's views and the first drawn frame).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringExpand.h"
#include "app/inventory/TQCarOperateView.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/records/TQCarInfoEditModel.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/clock.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;

constexpr int kPageSize = 20;
constexpr double kWidth = 375;

// A page of cars on sale, every fourth one close to going off sale, every third being
// recommended; no photos, so that no download runs into the figures.
std::vector<std::shared_ptr<TQCarInfoEditModel>> carPage() {
  std::vector<std::shared_ptr<TQCarInfoEditModel>> cars;
  for (int i = 0; i < kPageSize; ++i) {
    auto car = std::make_shared<TQCarInfoEditModel>();
    car->carid = 1000 + i;
    car->seriesname = "宝马3系";
    car->productname = "2016款 320Li 时尚型 " + std::to_string(i);
    car->drivemileage = 2.5 + i;
    car->firstregtimeText = "2015年06月";
    car->bookprice = 18.8 + i;
    car->viewsText = std::to_string(10 * i);
    car->isrecommend = i % 3 == 0 ? "10" : "0";
    car->validdateText = *OMG::stringFromDateWithFormat(
        StringExpand::kServerDateFormat, base::Date{base::now() + (i % 4 == 0 ? 5 : 40) * 86400.0});
    car->salesPerson = std::make_shared<SalesPersonModel>();
    car->salesPerson->salesname = "王五";
    cars.push_back(car);
  }
  return cars;
}

void signIn() {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->isclue = 0;
  UserInfoModel::saveModel(user);
}

// 20 reused cards filled with a page, each measured for its row and laid out, as a list's first
// screenful and a page of scrolling ask. Counter "frameShare": the page's share of one frame.
void BM_FillAndMeasureTwentyCards(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  signIn();
  const auto cars = carPage();
  std::vector<std::shared_ptr<TQCarSourceViewCell>> cells;
  for (int i = 0; i < kPageSize; ++i)
    cells.push_back(TQCarSourceViewCell::create("car", TQCarStatusListViewStyleOnSale, kWidth));
  for (auto _ : state) {
    for (int i = 0; i < kPageSize; ++i) {
      auto& cell = *cells[std::size_t(i)];
      const auto& car = cars[std::size_t(i)];
      const double height =
          TQCarSourceViewCell::GetSourceViewHeight(TQCarStatusListViewStyleOnSale, *car, kWidth);
      cell.setCarInfo(car, TQCarStatusListViewStyleOnSale);
      cell.setFrame({0, 0, kWidth, height});
      cell.layoutIfNeeded();
    }
    drain();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_FillAndMeasureTwentyCards)->Unit(benchmark::kMillisecond);

// From the tap on "更多" to the first drawn frame of the opening panel; closing is not timed.
void BM_OpenOperatePanel(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  auto panel = TQCarOperateView::create();
  panel->setTitle("宝马3系 2016款 320Li 时尚型");
  for (auto _ : state) {
    panel->openOperateView();
    drain();
    stack.frame();
    state.PauseTiming();
    panel->hideOperateView(false);
    stack.advance(1);
    stack.frame();
    state.ResumeTiming();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_OpenOperatePanel)->Unit(benchmark::kMillisecond);

}  // namespace
