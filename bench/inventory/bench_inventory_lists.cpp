// The own car lists and the inventory tab against a 16.7 ms frame, each against the loopback
// server (its round trip is part of the figure, a small one):
// - a 20-car page from its answer to the reloaded table (the list asks again, the answer is read
//   into cars, the table reloads and the next frame draws it), in a list and in the keyword
//   search's results;
// - one scroll frame over a list of 60 cards (the table moves a third of a screen, cards are
//   reused and filled, the frame draws);
// - the tab's rebuild after a count answer (the grid of six tiles and the publish button anew,
//   and its frame).
// Counter "frameShare": the figure's share of one frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/inventory/TQInventoryManagementController.h"
#include "app/inventory/TQSalesCarSearchResultView.h"
#include "bench/support/frame_budget.h"
#include "bench/support/frame_share.h"
#include "bench/support/screen_stack.h"
#include "platform/base/run_loop.h"
#include "platform/base/value.h"
#include "platform/net/reachability.h"
#include "platform/ui/table_view.h"
#include "tests/support/net/test_server.h"

namespace {

using benchsupport::drain;
using benchsupport::reportFrameShare;

constexpr const char* kListPath = "/wdx/v1/car/getcarinfolist_new.ashx";

// `count` cars on sale as the server lists them, without photos so that no download runs into
// the figures.
std::string listAnswer(int count, int pagecount) {
  base::Json cars = base::Json::array();
  for (int i = 0; i < count; ++i)
    cars.push_back({{"carid", 3100000 + i},
                    {"state", 1},
                    {"seriesname", "朗逸"},
                    {"productname", "2016款 1.6L 自动舒适版"},
                    {"bookprice", 9.8 + i},
                    {"drivemileage", 3.2},
                    {"firstregtime", "2017-05"},
                    {"views", 10 * i},
                    {"isrecommend", i % 3 ? "0" : "10"},
                    {"validdate", "2030-01-01 23:59:59"},
                    {"salesperson", {{"salesid", 5001}, {"salesname", "王建国"}}}});
  return base::dumpJson(base::Json{{"returncode", 0},
                                   {"message", ""},
                                   {"result", {{"pagecount", pagecount}, {"carlist", cars}}}});
}

// A registered device (no registration request first) and a dealer with car management.
void signIn() {
  TQCacheManager::sharedCacheManagerForApp()->setDeviceid(1234567);
  auto user = std::make_shared<UserInfoModel>();
  user->userkey = "UK-1";
  user->rolelist = base::Json::array({{{"modelremark", "车源管理"}}});
  UserInfoModel::saveModel(user);
}

// The sandbox server of the list and count requests, and the filter data answered empty.
struct ListServer {
  explicit ListServer(int cars) {
    server.on("GET", kListPath, qvtest::Reply::json(listAnswer(cars, 3)));
    for (const char* path :
         {"/wdx/v1/car/GetCarModelByState.ashx", "/wdx/v1/DealerSeller/GetSalerByState.ashx"})
      server.on("GET", path, qvtest::Reply::json(R"({"returncode": 0, "result": []})"));
    server.on("GET", "/wdx/v14/car/GetCarCount.ashx",
              qvtest::Reply::json(R"({"returncode": 0, "result": {"carsaleing": 23,
                  "carsaled": 14, "carchecking": 6, "carnotpassed": 5, "carinvalid": 12}})"));
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
  }
  ~ListServer() { APIServers::reset(); }
  qvtest::TestServer server;
};

bool waitForAnswers() {
  return base::RunLoop::main().runUntil([] { return APIHelper::runningCount() == 0; }, 10);
}

std::shared_ptr<TQCarStatusListView> openList(benchsupport::ScreenStack& stack) {
  auto list = TQCarStatusListView::create(stack.navigator()->vMain()->bounds(),
                                          TQCarStatusListViewStyleOnSale);
  list->setTitle("在售车源");
  stack.navigator()->openView(list, 0, 0);
  waitForAnswers();
  stack.advance(1);
  stack.frame();
  return list;
}

void BM_TwentyCarPageToReloadedTable(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ListServer sandbox(20);
  signIn();
  auto list = openList(stack);
  for (auto _ : state) {
    list->getCarStatusListData();
    if (!waitForAnswers()) state.SkipWithError("no answer");
    stack.frame();
  }
  if (list->listDataArr().size() != 20) state.SkipWithError("the page did not fill the list");
  reportFrameShare(state);
}
BENCHMARK(BM_TwentyCarPageToReloadedTable)->UseRealTime();

// The same for the own-car keyword search's results below the search bar.
void BM_TwentyFoundCarsToReloadedTable(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ListServer sandbox(20);
  signIn();
  const auto bounds = stack.navigator()->vMain()->bounds();
  auto host = TQView::create(bounds);
  auto results = TQSalesCarSearchResultView::create({0, 64, bounds.width(), bounds.height() - 64},
                                                    "朗逸", TQCarStatusListViewStyleOnSale);
  host->addSubview(results);
  stack.navigator()->openView(host, 0, 0);
  waitForAnswers();
  stack.advance(1);
  stack.frame();
  for (auto _ : state) {
    results->getCarStatusListData();
    if (!waitForAnswers()) state.SkipWithError("no answer");
    stack.frame();
  }
  if (results->listDataArr().size() != 20) state.SkipWithError("the page did not fill the list");
  reportFrameShare(state);
}
BENCHMARK(BM_TwentyFoundCarsToReloadedTable)->UseRealTime();

void BM_OneScrollFrameOverSixtyCards(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ListServer sandbox(60);
  signIn();
  auto list = openList(stack);
  auto table = list->listView();
  const double step = table->bounds().height() / 3;
  const double bottom = table->contentSize().height - table->bounds().height();
  double y = 0;
  for (auto _ : state) {
    y = y + step > bottom ? 0 : y + step;
    table->setContentOffset({0, y});
    stack.frame();
  }
  if (list->listDataArr().size() != 60) state.SkipWithError("the list holds no 60 cards");
  reportFrameShare(state);
}
BENCHMARK(BM_OneScrollFrameOverSixtyCards);

void BM_InventoryTabRebuild(benchmark::State& state) {
  benchsupport::ScreenStack stack;
  ListServer sandbox(0);
  signIn();
  auto tab = TQInventoryManagementController::create(stack.navigator()->vMain()->bounds());
  stack.navigator()->openView(tab, 0, 0);
  base::RunLoop::main().runUntil([&] { return tab->alreadyLoad(); }, 10);
  stack.advance(1);
  stack.frame();
  for (auto _ : state) {
    const auto before = tab->carStatusView();
    tab->refreshCarStatus();
    if (!base::RunLoop::main().runUntil([&] { return tab->carStatusView() != before; }, 10))
      state.SkipWithError("no rebuild");
    drain();
    stack.frame();
  }
  reportFrameShare(state);
}
// Processor time: in real time the class-based count request's wait on the loopback adds tens of
// milliseconds that are not the rebuild's.
BENCHMARK(BM_InventoryTabRebuild);

}  // namespace
