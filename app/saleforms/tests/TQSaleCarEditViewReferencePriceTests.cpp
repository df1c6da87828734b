// The edit form's reference prices: when the car is complete enough to ask, what goes on the
// wire, one query at a time, what each kind of answer shows in the band, and that the watch on
// the car and a late answer end with the form.

#include <gtest/gtest.h>

#include <set>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/tests/ShippedConfig.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQPriceModel.h"
#include "app/records/TQReferencePriceModel.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "platform/net/reachability.h"
#include "platform/ui/progress_hud.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/net_test.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using Json = base::Json;

constexpr const char* kReferencePricePath = "/phone/v40/cars/referenceprice.ashx";
constexpr const char* kPriceGate = "prices";

std::string bandOf(const Json& result) {
  auto answer = std::make_shared<TQReferencePriceModel>();
  answer->mapJson(result);
  return TQSaleCarEditView::referencePriceHTML(answer.get());
}
const std::string kNoPrices = TQSaleCarEditView::referencePriceHTML(nullptr);
const std::string kSandboxPrices = bandOf({{"referenceprice", "11.35"}, {"newcarprice", "15.98"}});

// A car the platform can price: model version, province and city, 1.5 万公里, first registered.
std::shared_ptr<TQCarInfoEditModel> pricedCar() {
  auto car = TQCarInfoEditModel::create();
  car->carid = 555;
  car->brandid = 33;
  car->seriesid = 66;
  car->productid = 1234;
  car->provinceid = 110000;
  car->cityid = 110100;
  car->drivemileage = 1.5;
  car->firstregtime = "2015-3";
  return car;
}

// The query's own keys as they went out, in order (the common parameters left out).
qvtest::NameValueList priceQuery(const qvtest::ReceivedRequest& request) {
  static const std::set<std::string> own{"specid", "pid", "cid", "mileage", "firstregtime"};
  qvtest::NameValueList items;
  for (const auto& item : request.queryItems) {
    if (own.count(item.first)) items.push_back(item);
  }
  return items;
}

class ReferencePriceFormTest : public qvtest::NetTest {
 protected:
  void SetUp() override {
    qvtest::NetTest::SetUp();
    net::Reachability::forceStatus(net::NetworkStatus::ReachableViaWiFi);
    APIServers::reset();
    APIServers::setAddress(APIServers::kPublicSite, server.baseUrl());
    signIn("110000", "110100");
    answer(qvtest::Reply::json(
        R"({"returncode": 0, "message": "", "result": {"referenceprice": "11.35", "newcarprice": "15.98"}})"));
  }
  void TearDown() override {
    server.openGate(kPriceGate);
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 30));
    closeForm();
    APIServers::reset();
    qvtest::NetTest::TearDown();
  }

  // A dealer of the given province and city (the form puts the dealer's own on the car).
  static void signIn(std::optional<std::string> pid, std::optional<std::string> cid) {
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-1";
    user->pid = std::move(pid);
    user->cid = std::move(cid);
    user->pname = "北京";
    user->cname = "北京";
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    UserInfoModel::setCurrentUserType(1);
  }
  void answer(qvtest::Reply reply) { server.on("GET", kReferencePricePath, std::move(reply)); }

  // Shows the form over `car` (a new car for none), closing one shown before.
  TQSaleCarEditView& open(std::shared_ptr<TQCarInfoEditModel> car) {
    closeForm();
    harness = std::make_unique<qvtest::ScreenHarness>();
    form = TQSaleCarEditView::create({0, 0, 375, 667}, std::move(car), true);
    harness->show(form);
    return *form;
  }
  // The harness fails the test when the form outlives its closing.
  void closeForm() {
    if (!harness) return;
    form.reset();
    harness->close();
    harness.reset();
  }
  // Runs until every query has its answer.
  static void settleQueries() {
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 30));
  }
  // A priced car whose mileage changed: the second query waits at the gate for its answer.
  void holdASecondQuery() {
    open(pricedCar());
    settleQueries();
    answer(qvtest::Reply{.body = R"({"returncode": 0, "result": {"referenceprice": "9.9"}})",
                         .gate = kPriceGate});
    car().set(&TQCarInfoEditModel::drivemileage, Json(5));
    waitForQueries(2);
  }
  size_t queries() const { return server.requestsFor(kReferencePricePath).size(); }
  void waitForQueries(size_t count) {
    ASSERT_TRUE(qvtest::runUntil([&] { return queries() >= count; }, 30)) << queries();
  }
  const std::string& band() const { return form->shownReferencePriceHTML(); }
  TQCarInfoEditModel& car() { return *form->mCarInfoEdit(); }

  ShippedConfig config;
  qvtest::TestServer server;
  std::unique_ptr<qvtest::ScreenHarness> harness;
  std::shared_ptr<TQSaleCarEditView> form;
};

TEST_F(ReferencePriceFormTest, AsksOnlyForACompleteCarWithItsKeysInOrder) {
  struct Case {
    const char* name;
    Json changes;
    std::optional<std::string> userCity;
    qvtest::NameValueList expected;  // empty: nothing is sent
  };
  const qvtest::NameValueList full = {{"specid", "1234"},
                                      {"pid", "110000"},
                                      {"cid", "110100"},
                                      {"mileage", "1.5"},
                                      {"firstregtime", "2015-3"}};
  const Case cases[] = {
      {"complete", Json::object(), "110100", full},
      {"no city",
       {{"cityid", nullptr}},
       std::nullopt,
       {{"specid", "1234"}, {"pid", "110000"}, {"mileage", "1.5"}, {"firstregtime", "2015-3"}}},
      {"1.2 counts",
       {{"drivemileage", 1.2}},
       "110100",
       {{"specid", "1234"},
        {"pid", "110000"},
        {"cid", "110100"},
        {"mileage", "1.2"},
        {"firstregtime", "2015-3"}}},
      {"0.5 does not", {{"drivemileage", 0.5}}, "110100", {}},
      {"no mileage", {{"drivemileage", nullptr}}, "110100", {}},
      {"no spec", {{"productid", 0}}, "110100", {}},
      {"no first registration", {{"firstregtime", ""}}, "110100", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    signIn("110000", c.userCity);
    auto given = pricedCar();
    for (const auto& [key, value] : c.changes.items()) given->setValueForKey(key, value);
    server.clearRequests();
    open(given);
    settleQueries();
    // Edit mode asks once at the end of the build; starting the watch asks nothing.
    const auto sent = server.requestsFor(kReferencePricePath);
    if (c.expected.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(band(), kNoPrices);
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(priceQuery(sent[0]), c.expected);
      EXPECT_EQ(band(), kSandboxPrices);
    }
  }
}

TEST_F(ReferencePriceFormTest, ANewCarWaitsForAChangeAndEveryWatchedKeyAsksAgain) {
  auto given = pricedCar();
  open(nullptr);
  settleQueries();
  EXPECT_EQ(queries(), 0u) << "building and starting the watch send nothing";
  EXPECT_EQ(band(), kNoPrices);

  // The new car becomes complete key by key; only the last write makes it so.
  for (const char* key : {"productid", "provinceid", "drivemileage", "firstregtime"}) {
    car().setValueForKey(key, given->valueForKey(key));
  }
  settleQueries();
  EXPECT_EQ(queries(), 1u);
  EXPECT_EQ(band(), kSandboxPrices);

  // Any watched key asks again, also with its value unchanged; other keys do not.
  car().set(&TQCarInfoEditModel::brandid, Json(33));
  settleQueries();
  car().set(&TQCarInfoEditModel::seriesid, car().seriesid);
  settleQueries();
  car().set(&TQCarInfoEditModel::bookprice, Json(12.5));
  settleQueries();
  const auto sent = server.requestsFor(kReferencePricePath);
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(priceQuery(sent[2]), priceQuery(sent[0])) << "the same query again";

  // Stopping the watch of one key leaves the others watched.
  form->setKVOPrice(false, {"drivemileage"});
  car().set(&TQCarInfoEditModel::drivemileage, Json(7));
  settleQueries();
  EXPECT_EQ(queries(), 3u);
  car().set(&TQCarInfoEditModel::cityid, car().cityid);
  settleQueries();
  EXPECT_EQ(queries(), 4u);
}

TEST_F(ReferencePriceFormTest, EachKindOfAnswerShowsPricesNoDataOrLeavesTheBand) {
  struct Case {
    const char* name;
    qvtest::Reply reply;
    std::string band;
  };
  const Case cases[] = {
      {"empty and text prices",
       qvtest::Reply::json(
           R"({"returncode": 0, "result": {"referenceprice": "", "newcarprice": "23.5"}})"),
       "<span style=\"font-size:10px;color:#909aab;font-family:Helvetica;\">发车参考价:<span "
       "style=\"color:#909aab;\">暂无数据</span><br>新车4S店最低价:<span "
       "style=\"color:#fa8c00;\">23.5</span>万元</span>"},
      {"a refusal with a message",
       qvtest::Reply::json(R"({"returncode": 1, "message": "查询失败", "result": null})"),
       kNoPrices},
      {"not JSON", qvtest::Reply::text("<html>busy</html>"), kNoPrices},
      {"no result", qvtest::Reply::json(R"({"returncode": 0, "message": ""})"), kNoPrices},
      {"server error", qvtest::Reply::withStatus(500, "oops"), kNoPrices},
      {"no answer", qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer}, kNoPrices},
      {"no bytes", qvtest::Reply::json(""), kSandboxPrices},
  };
  open(pricedCar());
  settleQueries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each answer follows prices on screen.
    answer(qvtest::Reply::json(
        R"({"returncode": 0, "result": {"referenceprice": "11.35", "newcarprice": "15.98"}})"));
    car().set(&TQCarInfoEditModel::drivemileage, Json(2));
    settleQueries();
    ASSERT_EQ(band(), kSandboxPrices);
    answer(c.reply);
    car().set(&TQCarInfoEditModel::drivemileage, Json(3));
    settleQueries();
    EXPECT_EQ(band(), c.band);
  }
  // No message is ever shown for this query.
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

TEST_F(ReferencePriceFormTest, QuickChangesCancelTheRunningQueryAndOnlyTheLastAnswerStays) {
  open(pricedCar());
  settleQueries();
  ASSERT_EQ(band(), kSandboxPrices);
  // Each answer names the mileage it was asked for, and waits until the test lets it go.
  server.on("GET", kReferencePricePath, [](const qvtest::ReceivedRequest& request) {
    const std::string mileage = request.queryValue("mileage").value_or("?");
    return qvtest::Reply{.body = R"({"returncode": 0, "result": {"referenceprice": ")" + mileage +
                                 R"(", "newcarprice": "15.98"}})",
                         .gate = kPriceGate};
  });
  for (int mileage : {2, 3, 4}) {
    car().set(&TQCarInfoEditModel::drivemileage, Json(mileage));
    waitForQueries(1 + mileage - 1);
    // The query before ended cancelled and showed the no-data display.
    EXPECT_EQ(band(), mileage == 2 ? kSandboxPrices : kNoPrices) << mileage;
  }
  EXPECT_EQ(APIHelper::runningCount(), 1);
  server.openGate(kPriceGate);
  settleQueries();
  EXPECT_EQ(band(), bandOf({{"referenceprice", "4"}, {"newcarprice", "15.98"}}));
  EXPECT_EQ(queries(), 4u);
}

TEST_F(ReferencePriceFormTest, ACarThatBecomesIncompleteDropsTheRunningQuery) {
  holdASecondQuery();
  car().set(&TQCarInfoEditModel::firstregtime, std::optional<std::string>(""));
  EXPECT_EQ(band(), kNoPrices);
  server.openGate(kPriceGate);
  settleQueries();
  EXPECT_EQ(band(), kNoPrices) << "an answer for data the car no longer has stays away";
}

TEST_F(ReferencePriceFormTest, TheWatchAndTheRunningQueryEndWithTheForm) {
  holdASecondQuery();
  const std::shared_ptr<TQCarInfoEditModel> workingCopy = form->mCarInfoEdit();
  std::weak_ptr<TQSaleCarEditView> gone = form;
  closeForm();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(APIHelper::runningCount(), 0) << "a query for a form that is gone ends with it";
  server.openGate(kPriceGate);
  settleQueries();
  workingCopy->set(&TQCarInfoEditModel::drivemileage, Json(6));
  settleQueries();
  EXPECT_EQ(queries(), 2u) << "nobody watches the car any more";
}

TEST_F(ReferencePriceFormTest, TheBandShowsTheFragmentInItsWebView) {
  answer(qvtest::Reply::json(
      R"({"returncode": 0, "result": {"referenceprice": "", "newcarprice": "23.5"}})"));
  open(pricedCar());
  settleQueries();
  auto& band = *form->wvReferencePrice();
  EXPECT_TRUE(qvtest::runUntil([&] {
    return band.stringByEvaluatingJavaScriptFromString("document.body.textContent") ==
           "发车参考价:暂无数据新车4S店最低价:23.5万元";
  }));
  EXPECT_EQ(band.stringByEvaluatingJavaScriptFromString(
                "document.body.firstElementChild.children.length"),
            "3")
      << "two price spans around a line break";
}

// The price card for people to look at: the band with the sandbox's prices and with none, and
// the transfer fee included and no sale to other dealers.
TEST_F(ReferencePriceFormTest, GalleryOfThePriceCard) {
  qvtest::Gallery gallery{"saleforms"};
  auto given = pricedCar();
  given->bookprice = 12.5;
  given->pifaprice = 11;
  given->isincludetransferfee = 1;
  open(given);
  settleQueries();
  auto& web = *form->wvReferencePrice();
  // The text is in the page before the page has finished and painted it.
  const auto shows = [&](const char* text) {
    return qvtest::runUntil([&] {
      return !web.isLoading() &&
             web.stringByEvaluatingJavaScriptFromString("document.body.textContent") == text;
    });
  };
  ASSERT_TRUE(shows("发车参考价:11.35万元新车4S店最低价:15.98万元"));
  EXPECT_FALSE(gallery.add("TQSaleCarEditView", "price-band-prices", *form->vCarPrice()).empty());
  car().set(&TQCarInfoEditModel::firstregtime, std::optional<std::string>());
  ASSERT_TRUE(shows("发车参考价:暂无数据新车4S店最低价:暂无数据"));
  EXPECT_FALSE(gallery.add("TQSaleCarEditView", "price-band-nodata", *form->vCarPrice()).empty());
}

TEST(ReferencePriceFragment, EscapesServerTextsAndWritesNumbersAsDecimalText) {
  struct Case {
    Json result;
    const char* reference;  // the first price as it stands in the fragment
    const char* newCar;
  };
  const char* none = R"(<span style="color:#909aab;">暂无数据</span>)";
  const Case cases[] = {
      {{{"referenceprice", "11.35"}, {"newcarprice", "15.98"}},
       R"(<span style="color:#fa8c00;">11.35</span>万元)",
       R"(<span style="color:#fa8c00;">15.98</span>万元)"},
      {{{"referenceprice", 11.35}, {"newcarprice", 16}},
       R"(<span style="color:#fa8c00;">11.35</span>万元)",
       R"(<span style="color:#fa8c00;">16</span>万元)"},
      {{{"referenceprice", "<b>9</b>&"}, {"newcarprice", "\"x' onload='y\""}},
       R"(<span style="color:#fa8c00;">&lt;b&gt;9&lt;/b&gt;&amp;</span>万元)",
       R"(<span style="color:#fa8c00;">&quot;x&#39; onload=&#39;y&quot;</span>万元)"},
      {{{"referenceprice", true}, {"newcarprice", Json::object()}}, none, none},
      {Json::object(), none, none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bandOf(c.result),
              std::string(R"(<span style="font-size:10px;color:#909aab;font-family:Helvetica;">)") +
                  "发车参考价:" + c.reference + "<br>新车4S店最低价:" + c.newCar + "</span>")
        << c.result;
  }
  EXPECT_EQ(kNoPrices, bandOf(Json::object()));
}

}  // namespace
