// The edit form at work against a 16.7 ms frame: a keystroke in the asking price and in the
// mileage (its value written, the observed key asking a new reference price), the opening of the
// first-registration row (two picks, three due dates, the cards restacked) and the check of a
// filled car up to its request sent, each with the frame drawn after it.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "bench/saleforms/SaleFormBench.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/text_field.h"
#include "tests/support/net/test_server.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;

struct OpenForm {
  benchsupport::ScreenStack stack;
  salebench::KeptFormLists lists;
  std::shared_ptr<TQSaleCarEditView> form;

  explicit OpenForm(std::shared_ptr<TQCarInfoEditModel> car = salebench::editedCar()) {
    salebench::signIn(true);
    form = TQSaleCarEditView::create(stack.navigator()->vMain()->bounds(), std::move(car), true, 0);
    stack.navigator()->openView(form, 0, 0);
    drain();
    stack.frame();
  }
  std::shared_ptr<ui::TextField> field(int tag) {
    return std::dynamic_pointer_cast<ui::TextField>(form->svMain()->viewWithTag(tag));
  }
};

// One keystroke a round in the row tagged by the argument: a digit typed, then taken back,
// alternately. The mileage is watched for the reference price, the asking price is not.
void BM_Keystroke(benchmark::State& state) {
  OpenForm open;
  auto field = open.field(int(state.range(0)));
  field->setText("1");
  field->becomeFirstResponder();
  bool typed = false;
  for (auto _ : state) {
    typed ? ui::Keyboard::shared().pressDelete() : ui::Keyboard::shared().typeText("2");
    typed = !typed;
    drain();
    open.stack.frame();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_Keystroke)
    ->ArgName("tag")
    ->Arg(TQSaleCarEditView::kTagPrice)
    ->Arg(TQSaleCarEditView::kTagMileage)
    ->Unit(benchmark::kMillisecond);

void BM_OpenFirstRegistration(benchmark::State& state) {
  OpenForm open;
  auto first = open.field(TQSaleCarEditView::kTagLicenseRow);
  for (auto _ : state) {
    first->becomeFirstResponder();
    drain();
    open.stack.frame();
    state.PauseTiming();
    open.form->endEditing(true);
    drain();
    state.ResumeTiming();
  }
  reportFrameShare(state);
}
BENCHMARK(BM_OpenFirstRegistration)->Unit(benchmark::kMillisecond);

// "完成" on a car that passes every step of the check: the strips counted, the rows looked up, the
// request built and handed to the network, then the frame with the overlay. The server's answer
// is not waited for; the request is cancelled between rounds.
void BM_CheckFilledCar(benchmark::State& state) {
  qvtest::TestServer api;
  api.on("POST", "/wdx/v1/car/editCar.ashx",
         qvtest::Reply::json(R"({"returncode": 1, "message": ""})"));
  const std::string savedApi = APIServers::address(APIServers::kApi);
  APIServers::setAddress(APIServers::kApi, api.baseUrl());
  auto car = salebench::editedCar();
  car->imgurls = api.baseUrl() + "/1.jpg," + api.baseUrl() + "/2.jpg";
  car->dctionimg = api.baseUrl() + "/3.jpg";
  car->driverlicenseimage = api.baseUrl() + "/4.jpg";
  {
    OpenForm open(car);
    for (auto _ : state) {
      open.form->onClickRelease();
      drain();
      open.stack.frame();
      state.PauseTiming();
      const bool sent = ui::ProgressHUD::status() == std::optional<std::string>("提交中…");
      open.form->apiReleaseCar()->cancel(false);
      ui::ProgressHUD::dismiss();
      open.stack.advance(1);
      state.ResumeTiming();
      if (!sent) {
        state.SkipWithError("the car did not pass the check");
        break;
      }
    }
  }
  reportFrameShare(state);
  APIServers::setAddress(APIServers::kApi, savedApi);
}
BENCHMARK(BM_CheckFilledCar)->Unit(benchmark::kMillisecond);

}  // namespace
