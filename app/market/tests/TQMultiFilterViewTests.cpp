// The filter screen as one table of styles, its rows opening the panels and pickers, the clear
// button, the live count on the wire (cancelled and replaced, failures putting the title back),
// and what back and confirm report.

#include <gtest/gtest.h>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQFilterOptionView.h"
#include "app/market/tests/FilterScreenStage.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/uikit/TQTopBar.h"
#include "tests/support/ui/gallery.h"

namespace {

using markettest::FilterScreenStage;
using markettest::kCarSearchPath;

using FilterScreenTest = FilterScreenStage;

// Each style is opened, measured and closed in turn on the same stage. Sizes are shares of the
// stage's bounds: style 0 splits the bottom bar 0.3 to 0.7, while the other rows give one button
// the whole width and the other none.
TEST_F(FilterScreenTest, StylesAsOneTable) {
  struct Case {
    unsigned style;
    const char* title;
    // Whether the "location" row is still in arrFilter once the screen is open.
    bool keepsArea;
    double subscribeWidth;  // share of the width
    double sureWidth;
    const char* subscribeTitle;
    const char* sureTitle;
  };
  const Case cases[] = {
      {0, "筛选", false, 0.3, 0.7, "+订阅", ""},
      {1, "筛选", false, 0, 1, "+订阅", "筛选"},
      {2, "添加订阅车源", true, 1, 0, "确认添加", ""},
      {3, "筛选", true, 1, 0, "确认编辑", ""},
      {4, "筛选", false, 0, 1, "+订阅", "查看车源"},
      {5, "添加订阅车源", true, 1, 0, "确认添加", ""},
      {6, "按条件找车", false, 0, 1, "+订阅", "查找"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto made = open(c.style, ConfigValues::separateFilterDefinition()->filter);
    const double w = stage->bounds().width(), h = stage->bounds().height();
    EXPECT_EQ(made->tbTop()->btnTitle()->currentTitle(), std::optional<std::string>(c.title));
    EXPECT_EQ(made->tbTop()->frame(), ui::Rect(0, 0, w, 64));
    EXPECT_EQ(made->tbTop()->btnRight()->frame().minX(), w - 60);
    EXPECT_EQ(made->tbTop()->btnRight()->frame().width(), 50);
    EXPECT_EQ(made->tvFilter()->frame(), ui::Rect(0, 64, w, h - 64));
    EXPECT_EQ(made->tvFilter()->tableHeaderView()->frame().height(), 10);
    EXPECT_EQ(made->tvFilter()->tableFooterView()->frame().height(), 59);
    EXPECT_EQ(made->tableViewHeightForHeaderInSection(*made->tvFilter(), 0), 0);
    EXPECT_EQ(made->tableViewHeightForHeaderInSection(*made->tvFilter(), 1), 10);
    EXPECT_EQ(markettest::rowOf(made->arrFilter(), "location") != nullptr, c.keepsArea);
    auto bar = made->btnSure()->superview();
    EXPECT_EQ(bar->frame(), ui::Rect(0, h - 49, w, 49));
    EXPECT_DOUBLE_EQ(bar->alpha(), 0.94);
    // A share of 0 must give both a width of 0 and a hidden button. In style 1, subscribe gets 0 *
    // w and is hidden, and sure gets 1 * w and shows.
    EXPECT_DOUBLE_EQ(made->btnSubscribe()->frame().width(), c.subscribeWidth * w);
    EXPECT_DOUBLE_EQ(made->btnSure()->frame().width(), c.sureWidth * w);
    EXPECT_EQ(made->btnSubscribe()->isHidden(), c.subscribeWidth == 0);
    EXPECT_EQ(made->btnSure()->isHidden(), c.sureWidth == 0);
    // With value_or, a button without a title compares equal to one with an empty title, so the ""
    // entries of the table accept both.
    EXPECT_EQ(made->btnSubscribe()->currentTitle().value_or(""), c.subscribeTitle);
    EXPECT_EQ(made->btnSure()->currentTitle().value_or(""), c.sureTitle);
    // The container has slid in.
    EXPECT_EQ(made->tvFilter()->superview()->frame(), ui::Rect(0, 0, w, h));
    tapButton(made->tbTop()->btnLeft());
    // This strong reference has to go before the expiry check, or the screen would stay alive
    // after leaving the navigator and the check would fail.
    made.reset();
    stage->settle();
    EXPECT_TRUE(screen.expired());
    // The events of this style are thrown away, so that they do not pile up over the passes.
    stage->log().take();
  }
}

TEST_F(FilterScreenTest, ConfigBaseDataRemovesTheFirstRowOfTheKeyInEachList) {
  auto groups = ConfigValues::separateFilterDefinition()->filter;
  // This copies the list but not the groups in it, which is why a row removed through `copy` is
  // missing from `groups` too.
  auto copy = groups;
  TQMultiFilterView::configBaseDataWithArray(copy, nullptr, "location");
  EXPECT_EQ(markettest::rowOf(groups, "location"),
            nullptr);  // the groups are shared with the caller
  EXPECT_NE(markettest::rowOf(groups, "brand"), nullptr);
  // A key that no row has is accepted, and the outer list keeps its two groups.
  TQMultiFilterView::configBaseDataWithArray(copy, nullptr, "nothing");
  EXPECT_EQ(copy.size(), 2u);
}

// The clear button is enabled by either of two things, a selected car or a choice in the rows, and
// each half of the test uses one of them alone.
TEST_F(FilterScreenTest, ClearButtonFollowsTheChoicesAndTheCar) {
  {
    auto made = open(1, ConfigValues::separateFilterDefinition()->filter);
    EXPECT_FALSE(made->tbTop()->btnRight()->isEnabled());
    auto car = std::make_shared<TQSelectedCarModel>();
    car->mBrand->BrandId = "33";
    car->mBrand->Name = "奥迪";
    made->setSelectedCarModel(car);
    EXPECT_TRUE(made->tbTop()->btnRight()->isEnabled());
    // Only the brand was filled in, so the parameters hold brandid and no entry for the parts of
    // the car left unset.
    EXPECT_EQ(made->dictCarParams(), (base::Json{{"brandid", "33"}}));
    tapButton(made->tbTop()->btnLeft());
    stage->settle();
  }
  auto groups = ConfigValues::separateFilterDefinition()->filter;
  // The choice is made on the nodes before the screen opens, so the button has to be enabled from
  // the start, without a tap on a row.
  markettest::choose(*markettest::rowOf(groups, "priceregion"), "10-15万");
  auto made = open(1, groups);
  EXPECT_TRUE(made->tbTop()->btnRight()->isEnabled());
  // Clearing has to disable the button, bring the price back to "不限" and still leave out the area
  // row, which style 1 does not keep even though the rows are new.
  tapButton(made->tbTop()->btnRight());
  EXPECT_FALSE(made->tbTop()->btnRight()->isEnabled());
  EXPECT_EQ(TQMultiFilterCell::summaryOfItem(*markettest::rowOf(made->arrFilter(), "priceregion")),
            "不限");
  EXPECT_EQ(markettest::rowOf(made->arrFilter(), "location"), nullptr);
  // The opener's own nodes keep their choice: clearing takes a new copy of the definition.
  EXPECT_EQ(markettest::optionOf(*markettest::rowOf(groups, "priceregion"), "10-15万")->selected,
            1);
  // Clearing starts a count as well, and its answer ends up in the title of the sure button.
  EXPECT_TRUE(awaitSureTitle("查看12条车源"));
}

// The screen is opened without groups here, so its rows come from the shared definition. Both
// passes check that a choice stays out of that definition: one uses the rows the screen opened
// with, the other the rows it has after a tap on clear.
TEST_F(FilterScreenTest, ChoicesOnTheDefinitionStayTheScreensOwn) {
  for (bool clearFirst : {false, true}) {
    SCOPED_TRACE(clearFirst ? "after clearing" : "from the start");
    open(0);
    if (clearFirst) tapButton(shown()->tbTop()->btnRight());
    // Style 0 removed the area row from its own copy only.
    EXPECT_EQ(markettest::rowOf(shown()->arrFilter(), "location"), nullptr);
    EXPECT_NE(markettest::rowOf(ConfigValues::filterDefinition()->filter, "location"), nullptr);
    choose("价格", "10-15万");
    EXPECT_EQ(
        TQMultiFilterCell::summaryOfItem(*markettest::rowOf(shown()->arrFilter(), "priceregion")),
        "10-15万");
    // The definition is fetched again after the choice, so a choice that had leaked into the
    // shared nodes would show here as "10-15万" instead of "不限".
    auto shared = markettest::rowOf(ConfigValues::filterDefinition()->filter, "priceregion");
    EXPECT_EQ(TQMultiFilterCell::summaryOfItem(*shared), "不限");
    ASSERT_TRUE(awaitSureTitle("查看12条车源"));
    ASSERT_TRUE(awaitRequests(kCarSearchPath, 1));
    tapButton(shown()->tbTop()->btnLeft());
    stage->settle();
    // Without this, the request of the first pass would satisfy the wait for one request in the
    // second.
    server.clearRequests();
    stage->log().take();
  }
}

TEST_F(FilterScreenTest, RowsOpenTheirPanelsAndPickers) {
  // Style 2 keeps the area row, which the tap on "地区" below needs.
  open(2, ConfigValues::separateFilterDefinition()->filter);
  tapRow("价格");
  EXPECT_EQ(stage->topClass(), "TQFilterOptionView");
  stage->driver().tapAt({20, 300});  // outside the panel's rows: it closes
  stage->settle();
  EXPECT_EQ(stage->topClass(), "TQMultiFilterView");
  // A panel closed without a change still tells the screen, which counts again.
  ASSERT_TRUE(awaitRequests(kCarSearchPath, 1));
  // The checks on the city picker start from an empty list: first no request at all, then exactly
  // the one that the new area causes.
  server.clearRequests();

  tapRow("地区");
  // The city picker is found as the last subview of the navigator's main view, while the car
  // picker further down is a presented controller.
  auto city = std::dynamic_pointer_cast<TQSelectCityViewController>(
      stage->navigator->vMain()->subviews().back());
  ASSERT_TRUE(city);
  EXPECT_EQ(city->dataType(), 0u);
  EXPECT_EQ(city->returnType(), 1u);
  // The same area as the screen's changes nothing; another one is taken and counted.
  shown()->setSelectedAreaModel(TQAreaModel::currentArea());
  city->delegate()->selectCityViewController(*city, TQAreaModel::currentArea());
  city->delegate()->selectCityViewController(*city, nullptr);
  // A count started by mistake gets time to reach the server before the list is checked for being
  // empty.
  qvtest::advance(0.1);
  EXPECT_TRUE(server.requestsFor(kCarSearchPath).empty());
  auto beijing = std::make_shared<TQAreaModel>();
  beijing->pid = "110000";
  beijing->pName = "北京";
  city->delegate()->selectCityViewController(*city, beijing);
  ASSERT_TRUE(awaitRequests(kCarSearchPath, 1));
  EXPECT_EQ(TQMultiFilterCell::summaryOfItem(*markettest::rowOf(shown()->arrFilter(), "location")),
            "北京");
  // The count searches the current area, not the screen's.
  auto query = server.requestsFor(kCarSearchPath).back();
  // The row now shows 北京, whose pid is 110000, yet the request carries 440000, the pid of the
  // current area.
  EXPECT_EQ(query.queryValue("pid"), "440000");
  city->closeSelf();
  stage->settle();

  city.reset();
  stage->settle();  // the picker's panel pops before it leaves
  tapRow("品牌");
  auto car = std::dynamic_pointer_cast<TQSelectCarViewController>(
      stage->navigator->presentedViewController());
  ASSERT_TRUE(car);
  auto audi = std::make_shared<TQSelectedCarModel>();
  audi->mBrand->BrandId = "33";
  audi->mBrand->Name = "奥迪";
  // The delegate is called directly, as the picker would do after a choice, so the test need not
  // walk through the picker's own lists.
  car->delegate()->selectCarViewController(*car, audi);
  car->closeSelf();
  stage->settle();
  EXPECT_EQ(shown()->dictCarParams(), (base::Json{{"brandid", "33"}}));
  EXPECT_EQ(TQMultiFilterCell::summaryOfItem(*markettest::rowOf(shown()->arrFilter(), "brand")),
            "奥迪");
  // The requests were last cleared before the city picker, so the new area is the first and the
  // car the second. The last one must carry the brand.
  ASSERT_TRUE(awaitRequests(kCarSearchPath, 2));
  EXPECT_EQ(server.requestsFor(kCarSearchPath).back().queryValue("brandid"), "33");
}

TEST_F(FilterScreenTest, LiveCountSendsTheConditionsAndShowsTheAnswer) {
  open(6, ConfigValues::separateFilterDefinition()->filter);
  EXPECT_EQ(sureTitle(), "查找");
  // Opening alone sends no count; the first one follows a change.
  EXPECT_TRUE(server.requestsFor(kCarSearchPath).empty());
  // The answer waits at a gate, so that the title while counting shows however fast it comes.
  server.on("GET", kCarSearchPath, [this](const qvtest::ReceivedRequest&) {
    // The count is read anew for every request, so setting rowcount to 0 further down changes the
    // next answer without a new handler.
    auto reply = qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"rowcount": )" +
                                     std::to_string(rowcount.load()) + R"(, "carlist": []}})");
    reply.gate = "count";
    return reply;
  });
  choose("价格", "10-15万");
  // The title changes as part of the choice itself, while the answer is still held back.
  EXPECT_EQ(sureTitle(), "正在筛选中...");
  // The gate is opened once and must stay open, since the second count below goes through the same
  // handler.
  server.openGate("count");
  ASSERT_TRUE(awaitSureTitle("查看12条车源"));
  EXPECT_TRUE(shown()->btnSure()->isEnabled());
  auto request = server.requestsFor(kCarSearchPath).back();
  // The conditions go out as wire values, not as the texts of the rows: the option shown as
  // "10-15万" is sent as "10-15".
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, std::string>>{{"pagesize", "1"},
                                                        {"pageindex", "1"},
                                                        {"areaid", "3"},
                                                        {"pid", "440000"},
                                                        {"cid", "440300"},
                                                        {"orderby", "3"},
                                                        {"ispic", "1"},
                                                        {"dealertype", "9"},
                                                        {"priceregion", "10-15"}})
    EXPECT_EQ(request.queryValue(key), value) << key;
  // Without keywords the parameter must be missing from the query, not sent empty.
  EXPECT_FALSE(request.queryValue("keywords"));

  // A count of 0 is a valid answer with its own title, and it disables the button. The call with 1
  // afterwards shows that a positive count enables it again.
  rowcount = 0;
  tapSwitch("含已售车源");
  ASSERT_TRUE(awaitSureTitle("未找到符合条件车源"));
  EXPECT_FALSE(shown()->btnSure()->isEnabled());
  shown()->setSureButtonTitleWithCount(1);
  EXPECT_EQ(sureTitle(), "查看1条车源");
  EXPECT_TRUE(shown()->btnSure()->isEnabled());
}

TEST_F(FilterScreenTest, OnlyTheSecondOfTwoQuickCountsSetsTheTitle) {
  int calls = 0;
  server.on("GET", kCarSearchPath, [&calls](const qvtest::ReceivedRequest&) {
    // The first request is answered with 3 and held at the gate, the second with 12 at once. A
    // title showing 3 would therefore mean that the replaced count still got through.
    const bool first = ++calls == 1;
    auto reply = qvtest::Reply::json(std::string(R"({"returncode": 0, "result": {"rowcount": )") +
                                     (first ? "3" : "12") + "}}");
    if (first) reply.gate = "first";
    return reply;
  });
  open(1, ConfigValues::separateFilterDefinition()->filter);
  choose("价格", "10-15万");
  // The first request must be waiting at the server before the second choice is made. Otherwise it
  // could be cancelled before it was sent, and the check for two requests would fail.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("first") == 1; }, 5));
  choose("里程", "3万公里以内");
  ASSERT_TRUE(awaitSureTitle("查看12条车源"));
  server.openGate("first");
  // After the gate opens, the test waits until no call is running and then a little longer, so
  // that a late answer would have had its chance to change the title.
  EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
  qvtest::advance(0.1);
  EXPECT_EQ(sureTitle(), "查看12条车源");
  EXPECT_EQ(server.requestsFor(kCarSearchPath).size(), 2u);
}

// Refusals, unusable answers and empty ones bring back the title from before the count. A
// transport failure does not: it ends with the title for no cars and a disabled button.
TEST_F(FilterScreenTest, CountsWithoutANumberPutTheTitleBack) {
  struct Case {
    const char* what;
    qvtest::Reply reply;
    const char* toast;  // none: no toast
    const char* title;  // after a count of 30 from the opener
    bool enabled;
  };
  const Case cases[] = {
      {"refusal", qvtest::Reply::json(R"({"returncode": 1, "message": "系统繁忙"})"),
       "网络连接失败，请稍后重试", "查看30条车源", true},
      {"not an envelope", qvtest::Reply::json("[1]"), "网络连接失败，请稍后重试", "查看30条车源",
       true},
      {"no data", qvtest::Reply::json(""), nullptr, "查看30条车源", true},
      {"transport failure", qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer},
       "网络连接失败，请稍后重试", "未找到符合条件车源", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("GET", kCarSearchPath, c.reply);
    auto made = open(1, ConfigValues::separateFilterDefinition()->filter);
    // 30 differs both from the style's own title and from the 12 of a normal answer, so the title
    // shows clearly that the earlier count was restored.
    made->setSureButtonTitleWithCount(30);
    choose("价格", "10-15万");
    ASSERT_TRUE(awaitRequests(kCarSearchPath, 1));
    // The arrival of the request says nothing about its answer, so the test waits until the
    // counting title is gone before it reads the result.
    ASSERT_TRUE(qvtest::runUntil([&] { return sureTitle() != "正在筛选中..."; }, 5));
    EXPECT_EQ(sureTitle(), c.title);
    EXPECT_EQ(made->btnSure()->isEnabled(), c.enabled);
    EXPECT_EQ(ui::ProgressHUD::isVisible(), c.toast != nullptr);
    if (c.toast) {
      EXPECT_EQ(ui::ProgressHUD::status(), c.toast);
    }
    // A toast left over from one case would make the next one see it as its own, and "no data",
    // which expects none, would fail.
    ui::ProgressHUD::dismiss();
    tapButton(made->tbTop()->btnLeft());
    stage->settle();
    server.clearRequests();
    stage->log().take();
  }
  // Without an earlier count the style's own title comes back.
  server.on("GET", kCarSearchPath, qvtest::Reply::json(R"({"returncode": 1})"));
  open(6, ConfigValues::separateFilterDefinition()->filter);
  choose("价格", "10-15万");
  ASSERT_TRUE(awaitSureTitle("查找"));
}

// In style 4 a choice or a switch sends no request, and the sure button keeps its title and stays
// enabled.
TEST_F(FilterScreenTest, StyleFourNeverCountsAndKeepsSoldCarsOff) {
  auto groups = ConfigValues::separateFilterDefinition()->filter;
  // The sold-cars row starts switched on in the opener's nodes, so the 0 expected below proves
  // that the screen turned it off.
  markettest::rowOf(groups, "dealertype")->selected = 1;
  auto made = open(4, groups);
  choose("价格", "10-15万");
  auto sold = switchOf("含已售车源");
  ASSERT_TRUE(sold);
  EXPECT_FALSE(sold->isOn());
  EXPECT_FALSE(sold->isEnabled());
  EXPECT_EQ(markettest::rowOf(groups, "dealertype")->selected, 0);
  // A tap on the disabled switch must leave the row at 0, while the switch for cars without
  // pictures, tapped next, still writes its 1.
  tapSwitch("含已售车源");
  EXPECT_EQ(markettest::rowOf(groups, "dealertype")->selected, 0);
  tapSwitch("含无图车源");
  EXPECT_EQ(markettest::rowOf(groups, "ispic")->selected, 1);
  qvtest::advance(0.1);
  EXPECT_TRUE(server.requestsFor(kCarSearchPath).empty());
  EXPECT_EQ(sureTitle(), "查看车源");
  EXPECT_TRUE(made->btnSure()->isEnabled());
}

// Back reports the change and closes. Confirm in style 1 reports "sure", then "changed", and
// closes; in style 6 it reports only "sure" and stays open.
TEST_F(FilterScreenTest, BackAndConfirmReportTheEditedConditions) {
  struct Case {
    unsigned style;
    bool confirm;
    qvtest::EventLog::Lines reports;
    bool staysOpen;
  };
  const Case cases[] = {
      {1, false, {"opener: changed 价格=10-15万 car=none"}, false},
      {1,
       true,
       {"opener: sure 价格=10-15万 car=none", "opener: changed 价格=10-15万 car=none"},
       false},
      {6, true, {"opener: sure 价格=10-15万 car=none"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.style) + (c.confirm ? " confirm" : " back"));
    auto groups = ConfigValues::separateFilterDefinition()->filter;
    auto made = open(c.style, groups);
    choose("价格", "10-15万");
    // The request must have arrived before the list is cleared at the end of the pass, or it could
    // be taken for the request of the next case.
    ASSERT_TRUE(awaitRequests(kCarSearchPath, 1));
    tapButton(c.confirm ? made->btnSure() : made->tbTop()->btnLeft());
    // The log is read before the stage settles, so the reports have to be sent during the tap and
    // not after the closing animation.
    EXPECT_EQ(stage->log().take(), c.reports);
    // The opener's own nodes carry the choice.
    EXPECT_EQ(markettest::optionOf(*markettest::rowOf(groups, "priceregion"), "10-15万")->selected,
              1);
    made.reset();
    stage->settle();
    EXPECT_EQ(!screen.expired(), c.staysOpen);
    // Style 6 is still open after confirm. It is closed by hand, and the report that back makes is
    // dropped so that it does not reach the next case.
    if (auto left = shown()) {
      tapButton(left->tbTop()->btnLeft());
      stage->settle();
      stage->log().take();
    }
    server.clearRequests();
  }
}

TEST_F(FilterScreenTest, OpenedByNameBuildsFromItsArguments) {
  auto made = std::dynamic_pointer_cast<TQMultiFilterView>(
      base::ClassRegistry::create("TQMultiFilterView"));
  ASSERT_TRUE(made);
  made->setFrame(stage->bounds());
  // The arguments and the delegate are set before the view is opened, because what the screen
  // builds, such as its title and its rows, depends on the style.
  screen_arguments::set(*made, {{"style", 6}, {"pageSource", 3}});
  screen_arguments::setDelegate(*made, "delegate", opener);
  stage->navigator->openView(made, 1, 0);
  stage->settle();
  // The usual opening helper is not used here, so the test fills in `screen` itself. Once `made`
  // is released, the navigator has to keep the view alive.
  screen = made;
  made.reset();
  EXPECT_EQ(shown()->style(), 6u);
  EXPECT_EQ(shown()->pageSource(), 3u);
  EXPECT_EQ(sureTitle(), "查找");
  EXPECT_EQ(markettest::rowOf(shown()->arrFilter(), "location"), nullptr);
  tapButton(shown()->tbTop()->btnLeft());
  // Back reports "changed" even though nothing was changed, with the price at "不限" and no car.
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{"opener: changed 价格=不限 car=none"}));
  stage->settle();
}

TEST_F(FilterScreenTest, Gallery) {
  qvtest::Gallery gallery("market");
  // The choices are made on the nodes before opening, two of them in the same "levelid" row, so
  // that its summary has more than one option to show.
  for (unsigned style : {1u, 2u, 6u}) {
    auto groups = ConfigValues::separateFilterDefinition()->filter;
    markettest::choose(*markettest::rowOf(groups, "priceregion"), "10-15万");
    markettest::choose(*markettest::rowOf(groups, "levelid"), "SUV");
    markettest::choose(*markettest::rowOf(groups, "levelid"), "中型车");
    auto made = open(style, groups);
    // Style 1 gets its number directly, without a request. Style 6 makes a real count and waits
    // for it, or the picture could show the counting title.
    if (style == 1) made->setSureButtonTitleWithCount(128);
    if (style == 6) {
      choose("里程", "3万公里以内");
      ASSERT_TRUE(awaitSureTitle("查看12条车源"));
    }
    stage->harness.settle();
    gallery.addScreen("TQMultiFilterView", "style" + std::to_string(style));
    tapButton(made->tbTop()->btnLeft());
    made.reset();
    stage->settle();
  }
}

}  // namespace
