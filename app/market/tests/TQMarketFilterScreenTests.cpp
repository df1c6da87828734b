/*
 * Checks the search result and car source screens by handing them the answers of their pickers and
 * panels directly, then reading the titles on the filter bar and the query of the search that
 * follows. The pickers themselves are built just to fill the delegate parameters and are not
 * opened. A screen is placed on the navigator's topmost view, its first request is answered, and a
 * later change is followed by answer() before the last request is read. The area comes from shared
 * state when a result screen is created and from the link's parameters for a car source. Teardown
 * closes the screen and expects it to be freed.
 */
#include <gtest/gtest.h>

#include "app/catalogue/TQBrandModel.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/market/TQCarSourceView.h"
#include "app/market/TQSearchResultView.h"
#include "app/market/tests/CarListStage.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "app/records/TQFilterModel.h"
#include "app/uikit/TQTabBarItem.h"
#include "app/uikit/TQTopBar.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "tests/support/ui/gallery.h"

namespace markettest {
namespace {

// An item without a title is kept as an empty string, so positions in the result match positions
// in the bar.
std::vector<std::string> barTitles(const TQTabBar& bar) {
  std::vector<std::string> titles;
  for (const auto& item : bar.arrItems()) titles.push_back(item->title().value_or(""));
  return titles;
}

// Builds a picker's answer with the given number of specs, numbered from 100: three give the ids
// 100, 101 and 102 and the names 规格1 to 规格3. Zero leaves a car with brand and series alone.
std::shared_ptr<TQSelectedCarModel> carWithSpecs(int specs) {
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = "33";
  car->mBrand->Name = "奥迪";
  car->mSeries->SeriesId = "692";
  car->mSeries->Name = "A4L";
  for (int i = 0; i < specs; ++i) {
    auto spec = std::make_shared<TQYearModel>();
    spec->SpecId = std::to_string(100 + i);
    spec->Name = "规格" + std::to_string(i + 1);
    car->models.push_back(spec);
  }
  return car;
}

class MarketFilterScreenTest : public CarListStage {
 protected:
  void TearDown() override {
    // Runs before the base teardown because the screen sits in the view tree of the base class's
    // stage. By now the test body has returned and its own pointers to the screen are gone, so
    // they cannot keep it alive.
    closeAndExpectFreed(screen, "the screen");
    CarListStage::TearDown();
  }
  template <class T>
  std::shared_ptr<T> show(std::shared_ptr<T> made) {
    // Remembers one screen, the latest. A test that shows a second one has to remove the first
    // itself, since teardown will not reach it.
    screen = made;
    stage->navigator->vMain()->subviews().back()->addSubview(made);
    answer();
    return made;
  }
  ShippedFilter shipped;  // the shipped definition in the configuration
  std::shared_ptr<TQView> screen;
};

TEST_F(MarketFilterScreenTest, TheResultScreenLoadsTheKeywordWithItsOwnAreaCopy) {
  auto result = show(TQSearchResultView::create(stage->bounds(), "宝马"));
  ASSERT_EQ(searches().size(), 1u);
  const auto sent = searches().front();
  EXPECT_EQ(queryOf(sent, "keywords"), "宝马");
  EXPECT_EQ(queryOf(sent, "orderby"), "0");
  EXPECT_EQ(queryOf(sent, "cid"), "440300");
  EXPECT_EQ(barTitles(*result->obFilter()),
            (std::vector<std::string>{"地区", "品牌", "排序", "价格", "里程"}))
      << "fixed until the first change";
  // The five fixed items share the width equally; with the bar at its first layout nothing has to
  // scroll.
  for (const auto& item : result->obFilter()->arrItems())
    EXPECT_DOUBLE_EQ(item->frame().width(), stage->bounds().width() / 5);
  EXPECT_EQ(result->obFilter()->frame().minY(), 0);

  auto elsewhere = std::make_shared<TQAreaModel>();
  elsewhere->cid = "440100";
  elsewhere->cName = "广州";
  // Changes the shared current area after the screen was created. The refresh below still sends
  // 440300, so the screen must not read the shared area again on reload.
  TQAreaModel::setCurrentArea(elsewhere);
  result->vCarList()->refreshCarList();
  answer();
  EXPECT_EQ(queryOf(server.lastRequest(), "cid"), "440300");
}

TEST_F(MarketFilterScreenTest, BarTitlesFollowTheAnswers) {
  auto result = show(TQSearchResultView::create(stage->bounds(), "宝马"));
  auto& bar = *result->obFilter();

  // A long city name: whole after the choice, cut when the bar is rebuilt.
  auto area = std::make_shared<TQAreaModel>();
  area->cid = "652900";
  area->cName = "阿克苏地区行署";
  auto city = TQSelectCityViewController::create();
  result->selectCityViewController(*city, area);
  answer();
  EXPECT_EQ(bar.arrItems()[0]->title(), "阿克苏地区行署");
  EXPECT_EQ(queryOf(server.lastRequest(), "cid"), "652900");

  auto picker = TQSelectCarViewController::create(0, 0);
  result->selectCarViewController(*picker, carWithSpecs(3));
  answer();
  // Several specs are shown as the first one's name with the total as badge, while the request
  // carries the ids of all three joined by commas.
  EXPECT_EQ(bar.arrItems()[1]->title(), "规格1");
  EXPECT_EQ(bar.arrItems()[1]->badgeValue(), "3");
  EXPECT_EQ(queryOf(server.lastRequest(), "specid"), "100,101,102");
  // A null car is a valid answer meaning no choice: the title falls back to 品牌 and the badge goes.
  result->selectCarViewController(*picker, nullptr);
  answer();
  EXPECT_EQ(bar.arrItems()[1]->title(), "品牌");
  EXPECT_EQ(bar.arrItems()[1]->badgeValue(), std::nullopt);

  // A custom price and a chosen level: the bar is rebuilt with an item after the mileage.
  auto groups = result->arrFilter();
  // The groups share their items with the screen, so these choices reach it at once, but the
  // search and the rebuilt bar wait for the finish call below.
  chooseCustom(*rowOf(groups, "priceregion"), "30-65535");
  choose(*rowOf(groups, "levelid"), "紧凑型车");
  auto panel = TQFilterOptionView::create(stage->bounds(), rowOf(groups, "levelid"));
  // The item is null, so the screen has to take the choices from its own groups and not from the
  // argument.
  result->filterOptionViewDidFinishSelection(*panel, nullptr);
  answer();
  const auto titles = barTitles(bar);
  ASSERT_EQ(titles.size(), 6u);
  // The seven characters of the city are cut to the first five plus an ellipsis once the bar is
  // rebuilt.
  EXPECT_EQ(titles[0], "阿克苏地区…");
  // The upper bound 65535 stands for an open range: the title words it as 100万以上, while the query
  // further down still carries 30-65535 unchanged.
  EXPECT_EQ(titles[3], "30-100万以上");
  EXPECT_EQ(titles[5], "紧凑型车");
  EXPECT_EQ(queryOf(server.lastRequest(), "priceregion"), "30-65535");
}

// The seller decides the title under the prefix 首页. The prefix 订阅 outweighs sourceid 1, and
// without a prefix the title is 查找结果 whatever the seller.
TEST_F(MarketFilterScreenTest, TheCarSourceScreenIsTitledByPrefixAndSeller) {
  struct Case {
    base::Json paras;
    std::optional<std::string> preTitle;
    const char* title;
  } cases[] = {
      {{{"sourceid", "1"}}, "首页", "个人车源"},       {{{"sourceid", "3"}}, "首页", "商家车源"},
      {base::Json::object(), "首页", "热门车系"},      {{{"sourceid", "1"}}, "订阅", "订阅车源"},
      {{{"sourceid", "1"}}, std::nullopt, "查找结果"},
  };
  for (const auto& c : cases) {
    auto made = TQCarSourceView::create(stage->bounds(), c.paras);
    made->setPreTitle(c.preTitle);
    EXPECT_EQ(made->title(), c.title) << c.paras.dump();
  }
  answer();
}

TEST_F(MarketFilterScreenTest, APrivateSellersLinkKeepsItsConditionsOnEveryReload) {
  auto source = show(TQCarSourceView::create(stage->bounds(), {{"sourceid", "1"},
                                                               {"levelid", "8"},
                                                               {"brandid", "33"},
                                                               {"cName", "%E5%B9%BF%E5%B7%9E"},
                                                               {"cid", "440100"}}));
  source->setFromType("收车车源");
  source->setPreTitle("首页");
  EXPECT_EQ(source->title(), "个人车源");
  EXPECT_EQ(source->mArea()->cName, "广州") << "decoded once";
  // The link gives a brand id but no name, so the bar keeps its general title although the search
  // is limited to that brand.
  EXPECT_EQ(source->obFilter()->arrItems()[1]->title(), "品牌");

  auto order = std::make_shared<TQFilterItemModel>();
  order->title = "价格最低";
  order->value = "2";
  auto panel = TQOptionSideView::create(stage->bounds(), nullptr);
  source->optionSideView(*panel, 1, order);
  answer();
  auto sent = server.lastRequest();
  EXPECT_EQ(queryOf(sent, "sourceid"), "1");
  EXPECT_EQ(queryOf(sent, "levelid"), "8");
  EXPECT_EQ(queryOf(sent, "brandid"), "33");
  EXPECT_EQ(queryOf(sent, "orderby"), "2");
  EXPECT_EQ(source->obFilter()->arrItems()[2]->title(), "价格最低");

  auto picker = TQSelectCarViewController::create(0, 0);
  auto bmw = carWithSpecs(0);
  bmw->mBrand->BrandId = "15";
  // With no series id and no specs the answer names a brand alone. Its 15 must replace the link's
  // 33, while levelid and sourceid stay.
  bmw->mSeries->SeriesId.reset();
  source->selectCarViewController(*picker, bmw);
  answer();
  sent = server.lastRequest();
  EXPECT_EQ(queryOf(sent, "brandid"), "15");
  EXPECT_EQ(queryOf(sent, "levelid"), "8") << "a brand answer keeps the link's other conditions";
  EXPECT_EQ(queryOf(sent, "sourceid"), "1");

  stage->log().clear();
  source->onClickTopBar(TQMarketFilterScreen::kFilterTag);
  stage->settle();
  const auto events = device::StandIns::analytics().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().id, "moreFilterView");
  EXPECT_EQ(events.back().attributes["from"], "首页-查找结果");
  EXPECT_EQ(stage->topClass(), "TQMultiFilterView");
  // Takes the filter screen off again, so that the car source screen is on top when teardown
  // closes it.
  stage->navigator->closeView(stage->navigator->vMain()->subviews().back(), 0);
  stage->settle();
  answer();
}

TEST_F(MarketFilterScreenTest, ALinkWithoutAreaSearchesTheWholeCountry) {
  auto source = show(TQCarSourceView::create(stage->bounds(), {{"seriesid", "692"}}));
  const auto sent = server.lastRequest();
  EXPECT_EQ(queryOf(sent, "cid"), "<none>");
  EXPECT_EQ(queryOf(sent, "pid"), "<none>");
  EXPECT_EQ(queryOf(sent, "seriesid"), "692");
  EXPECT_EQ(source->obFilter()->arrItems()[0]->title(), "地区");
}

TEST_F(MarketFilterScreenTest, Gallery) {
  qvtest::Gallery gallery("market");
  auto result = show(TQSearchResultView::create(stage->bounds(), "宝马"));
  auto picker = TQSelectCarViewController::create(0, 0);
  result->selectCarViewController(*picker, carWithSpecs(3));
  auto groups = result->arrFilter();
  chooseCustom(*rowOf(groups, "priceregion"), "30-65535");
  choose(*rowOf(groups, "levelid"), "紧凑型车");
  choose(*rowOf(groups, "levelid"), "中型车");
  auto panel = TQFilterOptionView::create(stage->bounds(), rowOf(groups, "levelid"));
  result->filterOptionViewDidFinishSelection(*panel, nullptr);
  answer();
  result->obFilter()->setContentOffset({60, 0});
  qvtest::advance(3);
  stage->harness.settle();
  gallery.addScreen("TQSearchResultView", "bar-badges");
  // The next show() overwrites the fixture's pointer, so this screen has to leave the view tree
  // here.
  result->removeFromSuperview();

  auto source = show(TQCarSourceView::create(stage->bounds(), {{"sourceid", "1"}}));
  source->setPreTitle("首页");
  qvtest::advance(3);
  stage->harness.settle();
  gallery.addScreen("TQCarSourceView", "private");
}

}  // namespace
}  // namespace markettest
