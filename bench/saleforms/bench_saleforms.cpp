// The sale-car edit form against a 16.7 ms frame: from its creation with a car to the first drawn
// frame of the form opened on the view stack, for a dealer (six basic rows, the licence, report and
// warranty rows, three photo strips) and for another account (four basic rows, the document
// buttons). The car has every value the form shows and no photos, so no download runs into the
// figures.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "bench/support/frame_budget.h"
#include "bench/support/screen_stack.h"
#include "platform/base/value.h"

namespace {

using benchsupport::drain;
using benchsupport::kFrameSeconds;

std::shared_ptr<TQCarInfoEditModel> editedCar() {
  return TQCarInfoEditModel::initWithJson(*base::parseJson(R"({
    "carid": 3100527, "vincode": "LFV4X40TA69NAL47U", "brandid": 1, "seriesid": 145,
    "productid": 12001, "seriesname": "捷达", "productname": "2017款 1.5L 自动时尚型",
    "drivemileage": 10.73, "colorid": 2, "purposeid": 1, "firstregtime": "2018-2",
    "verifytime": "2027-2", "insurancedate": "2027-6", "veticaltaxtime": "2026",
    "drivingpermit": 1, "registration": 3, "invoice": 2, "bookprice": 3.15,
    "saledealerprice": 3.02, "issaledealer": 1, "isincludetransferfee": 1,
    "extendedrepair": 1, "qualityassdate": 12, "qualityassmile": 2, "certificatetype": 10,
    "usercomment": "本店承诺：非事故、非火烧、非泡水，假一赔十。",
    "salesperson": {"salesid": 5004, "salesname": "蔡强", "salesphone": "18965465728",
                    "salesqq": "473519914"}})"));
}

void signIn(bool dealer) {
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->type = dealer ? 1 : 2;
  user->bdpmstatue = 1;
  user->pid = "110000";
  user->cid = "110100";
  user->pname = "北京";
  user->cname = "北京";
  UserInfoModel::saveModel(user);
}

// The configuration provider loads the value lists once and keeps them.
class KeptFormLists {
 public:
  KeptFormLists() : saved_(ConfigValues::slots()) {
    ConfigValues::slots().filterValues = [values = ConfigValues::shippedFilterValues()] {
      return values;
    };
  }
  ~KeptFormLists() { ConfigValues::slots() = saved_; }

 private:
  ConfigValues::Slots saved_;
};

// Argument 1: a dealer; 0: a personal account. Closing the form is not timed.
void BM_EditFormToFirstFrame(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  KeptFormLists lists;
  signIn(state.range(0) == 1);
  const auto car = editedCar();
  const auto& navigator = stack.navigator();
  for (auto _ : state) {
    auto form = TQSaleCarEditView::create(navigator->vMain()->bounds(), car, true, 0);
    navigator->openView(form, 0, 0);
    drain();
    stack.frame();
    state.PauseTiming();
    navigator->closeView(form, 0);
    form.reset();
    stack.advance(1);
    stack.frame();
    state.ResumeTiming();
  }
  state.counters["frameShare"] =
      benchmark::Counter(double(state.iterations()) * kFrameSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EditFormToFirstFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
