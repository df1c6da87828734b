// The buying tab's home, its browse page and the result of "按条件找车" as a dealer uses them:
// the rows by province, the counts, what each row opens, the search over the home, the browse
// page's collapsing header, the result's summary, subscribe and cancel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/buying/TQAttentionFilterResultView.h"
#include "app/buying/TQAttentionView.h"
#include "app/buying/TQCollectionHomeView.h"
#include "app/buying/TQCollectionListView.h"
#include "app/buying/TQCollectionView.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/catalogue/TQSelectCarViewController.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/network/APIHelper.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQCarListView.h"
#include "app/market/TQFilterItemModelUtil.h"
#include "app/market/TQMultiFilterView.h"
#include "app/market/TQSearchView.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTabBar.h"
#include "app/uikit/TQTabBarItem.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_frames.h"

namespace buyingtest {
namespace {

using Json = base::Json;

constexpr const char* kTabCountPath = "/wdx/v1/Push/GetConcernCount.ashx";
constexpr const char* kTabSearchPath = "/wdx/v1/cars/search.ashx";
constexpr const char* kTabSubscribePath = "/wdx/v1/Push/SetConcernCars.ashx";
constexpr const char* kTabDeletePath = "/wdx/v1/Push/DeleteConcernCars.ashx";

// Builds one page of search results with distinct ids and names counted up from zero. The rowcount
// stays 200 whatever the number of rows, so a page of 24 reads as the start of a longer list.
std::string carPage(size_t count) {
  Json cars = Json::array();
  for (size_t n = 0; n < count; ++n)
    cars.push_back({{"carid", 5300000 + int(n)}, {"carname", "奥迪A4L " + std::to_string(n)},
                    {"price", "12.5"}, {"mileage", "3.2"}});
  return base::dumpJson({{"returncode", 0}, {"result", {{"carlist", cars}, {"rowcount", 200}}}});
}

// Only the brand is filled in; series and models stay as a new object has them. A search for this
// car is expected to carry brandid 33.
std::shared_ptr<TQSelectedCarModel> audi() {
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = "33";
  car->mBrand->Name = "奥迪";
  return car;
}

// Puts the server's answers and the shell's hooks in place before a screen opens, and offers the
// steps the home, browse and result tests share. Screens are opened through the navigator and left
// idle, so a test can read them straight away.
class BuyingTabTest : public CarDetailScreenTest {
 protected:
  void SetUp() override {
    CarDetailScreenTest::SetUp();
    answerCount(7);
    server.on("GET", kTabSearchPath, qvtest::Reply::json(carPage(24)));
    // The slots are shared by the whole process. They are set aside and emptied here, so that the
    // only shell hook at work is the one set on the next line.
    savedSlots_ = std::exchange(ShellSlots::slots(), ShellSlots::Slots{});
    ShellSlots::slots().setTabBarHidden = [this](bool hidden, bool) { tabBarHidden = hidden; };
  }
  void TearDown() override {
    // The hook installed in SetUp holds a pointer to this fixture, so the former slots come back
    // before the fixture goes.
    ShellSlots::slots() = std::move(savedSlots_);
    CarDetailScreenTest::TearDown();
  }
  // Replaces the answer for later requests only. A home that is already open keeps its number
  // until something makes it ask again.
  void answerCount(long long count) {
    server.on("GET", kTabCountPath,
              qvtest::Reply::json(base::dumpJson(
                  {{"returncode", 0}, {"result", {{"allcount", count}, {"shape", "sum"}}}})));
  }
  // No running request means the answers are in, but what they change still has to be laid out,
  // hence the settling after the wait.
  void awaitIdle() {
    EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    settle();
  }
  std::shared_ptr<TQCollectionHomeView> openHome() {
    auto home = TQCollectionHomeView::create(navigator->view()->bounds());
    navigator->openView(home, 0, 0);
    awaitIdle();
    return home;
  }
  // Goes by the order of subviews, the last one being in front. A screen that a test leaves open
  // is therefore what this returns.
  std::shared_ptr<ui::View> top() { return navigator->vMain()->subviews().back(); }
  // Taps the button of tag `tag` on the home's page.
  void tapRow(TQCollectionHomeView& home, int tag) {
    // A failed assertion here ends only this helper and not the test, so callers check for
    // themselves which screen came up.
    ASSERT_TRUE(driver().tap(home.mainScrollView()->viewWithTag(tag)));
    awaitIdle();
  }

  // The last state the screens asked for through the hook. A test may preset it to see whether a
  // call really reports a change.
  bool tabBarHidden = false;

 private:
  ShellSlots::Slots savedSlots_;
};

// Each row is written out as name, image and the area keys it has, so one comparison covers order,
// wording and the search each row stands for. Hebei gives four rows: subscriptions, the city, the
// province and the wider region.
TEST_F(BuyingTabTest, HomeListsTheRegionsOfTheDealersProvince) {
  // The cases differ in which rows drop out. Beijing and Chongqing have no row for the province
  // beside the city's, Chongqing and Guangdong have none for a wider region, and a user without a
  // place keeps the subscriptions alone.
  const struct {
    const char* pid;
    const char* cid;
    const char* pname;
    const char* cname;
    std::vector<std::string> rows;
  } cases[] = {
      {"110000", "110100", "北京", "北京",
       {"订阅车源 buy_icon01", "北京新车源 buy_icon02 pid110000 cid110100",
        "京津冀新车源 buy_icon03 areaid100000"}},
      {"500000", "500100", "重庆", "重庆", {"订阅车源 buy_icon01", "重庆新车源 buy_icon02 pid500000 cid500100"}},
      {"130000", "130100", "河北", "石家庄",
       {"订阅车源 buy_icon01", "石家庄新车源 buy_icon02 pid130000 cid130100",
        "河北新车源 buy_icon03 pid130000", "京津冀新车源 buy_icon03 areaid100000"}},
      {"330000", "330100", "浙江", "杭州",
       {"订阅车源 buy_icon01", "杭州新车源 buy_icon02 pid330000 cid330100",
        "浙江新车源 buy_icon03 pid330000", "江浙沪新车源 buy_icon03 areaid200000"}},
      {"530000", "530100", "云南", "昆明",
       {"订阅车源 buy_icon01", "昆明新车源 buy_icon02 pid530000 cid530100",
        "云南新车源 buy_icon03 pid530000", "云贵川新车源 buy_icon03 areaid400000"}},
      {"440000", "440100", "广东", "广州",
       {"订阅车源 buy_icon01", "广州新车源 buy_icon02 pid440000 cid440100",
        "广东新车源 buy_icon03 pid440000"}},
      {"", "", "", "", {"订阅车源 buy_icon01"}},
  };
  for (const auto& c : cases) {
    // The user is placed before the home is opened, and each case opens a new home, because the
    // rows are built from the user's place.
    placeUser(c.pid, c.cid, c.pname, c.cname);
    auto home = openHome();
    std::vector<std::string> rows;
    for (const auto& row : home->recommendArr()) {
      std::string line = base::stringValue(row["name"]) + " " + base::stringValue(row["img"]);
      // A key is added only if the row has it, so a row with a cid too many fails just as one with
      // a cid missing does.
      for (const char* key : {"pid", "cid", "areaid"})
        if (row.contains(key)) line += std::string(" ") + key + base::stringValue(row[key]);
      rows.push_back(line);
    }
    EXPECT_EQ(rows, c.rows) << c.pid;
    closeAndCheckFreed(std::move(home));
  }
}

TEST_F(BuyingTabTest, HomeRebuildsOnShowOnlyUntilTheUsersNamesAreKnown) {
  // The province's number is known but no name is. The number is enough for the region's row,
  // while the city and the province need their names.
  placeUser("130000", "", "", "");
  auto home = openHome();
  EXPECT_EQ(home->recommendArr().size(), 2u) << "subscriptions and the region";
  placeUser("130000", "", "河北", "");
  // Preset to the opposite, so that the check below passes only if showing the home itself asks
  // for the tab bar.
  tabBarHidden = true;
  home->viewWillShow(false);
  EXPECT_FALSE(tabBarHidden);
  EXPECT_EQ(home->recommendArr().size(), 3u) << "the province's row";
  placeUser("130000", "130100", "河北", "石家庄");
  home->viewWillShow(false);
  // A rebuild would have given four rows, as in the Hebei case of the test above. Three rows prove
  // that the list was left as it was.
  EXPECT_EQ(home->recommendArr().size(), 3u) << "both names known: nothing rebuilt";
  closeAndCheckFreed(std::move(home));
}

// Two kinds of number are covered: those of the purchase list, counted from the local store, and
// that of the subscriptions, asked from the server. Each is refreshed by a notice of its own.
TEST_F(BuyingTabTest, HomeCountsThePurchaseListAndTheNewCarsOfAllSubscriptions) {
  // Entries 1 and 2 have state 0 and make the first number 2, entry 3 has state 1 and makes the
  // second number 1. Entry 4 with state 2 appears in neither.
  for (const auto& [id, state] : {std::pair{"1", "0"}, std::pair{"2", "0"}, std::pair{"3", "1"},
                                  std::pair{"4", "2"}})
    ASSERT_TRUE(TQCacheManager::saveCarToFavourite(purchaseEntry(id, "车", "2026-12-01", "A4L",
                                                                 state, "", "")));
  auto home = openHome();
  EXPECT_EQ(home->contactNumLb()->text(), "2");
  EXPECT_EQ(home->contactedNumLb()->text(), "1");
  EXPECT_EQ(home->attentionLb()->text(), "7");
  ASSERT_TRUE(TQCacheManager::saveCarToFavourite(
      purchaseEntry("5", "车", "2026-12-01", "A4L", "1", "", "")));
  base::NotificationCenter::defaultCenter().post("refreshCollectionNum");
  // Read straight after the post with no waiting between, so the count has to be renewed while the
  // notice is being delivered.
  EXPECT_EQ(home->contactedNumLb()->text(), "2");

  answerCount(0);
  const size_t asked = server.requestsFor(kTabCountPath).size();
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification);
  // Shows that the notice itself leads to a request, before the label is read for its result.
  ASSERT_TRUE(waitForRequests(kTabCountPath, asked + 1));
  awaitIdle();
  EXPECT_EQ(home->attentionLb()->text(), "") << "no new cars: no number";
  server.on("GET", kTabCountPath, qvtest::Reply::json(R"({"returncode":1,"message":"x"})"));
  answerCount(3);
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification);
  awaitIdle();
  EXPECT_EQ(home->attentionLb()->text(), "3");
  server.on("GET", kTabCountPath, qvtest::Reply::json(R"({"returncode":1,"message":"x"})"));
  base::NotificationCenter::defaultCenter().post(TQAttentionView::kRefreshNotification);
  awaitIdle();
  // The number before the refusal was 3, so an unchanged 3 tells a kept count from one that was
  // cleared.
  EXPECT_EQ(home->attentionLb()->text(), "3") << "a refusal leaves the count";
  closeAndCheckFreed(std::move(home));
}

// Hebei is used because it has all four area rows, so the tags 200 to 203 all exist. Each tap is
// checked for its event, the kind of screen it opens and what that screen was given.
TEST_F(BuyingTabTest, EachHomeRowReportsItselfAndOpensItsScreen) {
  placeUser("130000", "130100", "河北", "石家庄");
  const struct {
    int tag;
    // A null pointer marks a row that records no click of its own. Other events may still come
    // first there, such as one from the screen being opened.
    const char* event;
    const char* screen;
  } cases[] = {
      {300, R"(getCarClick {"item":"待联系"})", "TQCollectionListView"},
      {301, R"(getCarClick {"item":"已联系"})", "TQCollectionListView"},
      {200, nullptr, "TQAttentionView"},
      {201, R"(getCarClick {"item":"本市车源"})", "TQCollectionView"},
      {202, R"(getCarClick {"item":"本省车源"})", "TQCollectionView"},
      {203, R"(getCarClick {"item":"本大区车源"})", "TQCollectionView"},
      {101, R"(getCarClick {"item":"按条件找车"})", "TQMultiFilterView"},
      {102, R"(getCarClick {"item":"按名字搜"})", "TQSearchView"},
  };
  auto home = openHome();
  for (const auto& c : cases) {
    // Drops what opening the home or closing the previous screen has recorded, so the first event
    // read below comes from this tap.
    takeAnalytics();
    tapRow(*home, c.tag);
    auto opened = std::dynamic_pointer_cast<TQView>(top());
    // A tap that opened nothing would leave the home itself on top, which is why the home is ruled
    // out too.
    ASSERT_TRUE(opened && opened != home) << c.tag;
    EXPECT_EQ(std::string(opened->className()), c.screen) << c.tag;
    const auto events = takeAnalytics();
    if (c.event)
      EXPECT_EQ(events.front(), c.event) << c.tag;
    else
      EXPECT_TRUE(events.empty() || events.front().rfind("getCarClick", 0) != 0) << c.tag;
    if (auto page = std::dynamic_pointer_cast<TQCollectionView>(opened)) {
      // The area rows are tagged from 200 in the order of the list, so tag 202 is entry 2. The
      // page must carry that row's name as its title.
      EXPECT_EQ(page->tbTop()->btnTitle()->titleForState(ui::ControlState::Normal),
                base::stringValue(home->recommendArr()[size_t(c.tag - 200)]["name"]));
    }
    if (auto filter = std::dynamic_pointer_cast<TQMultiFilterView>(opened)) {
      EXPECT_EQ(filter->style(), 6u);
    }
    if (auto list = std::dynamic_pointer_cast<TQCollectionListView>(opened)) {
      // The two counters open the same kind of list, told apart by its type: tag 300 gives 0 and
      // tag 301 gives 1.
      EXPECT_EQ(list->collectionType(), c.tag == 300 ? 0u : 1u);
    }
    // The next tap needs the home in front again, so each screen is closed within its case.
    closeAndCheckFreed(std::move(opened));
  }
  // Kept out of the table because the car picker is presented over the navigator and not added
  // among its subviews, where the loop looks.
  tapRow(*home, 100);
  EXPECT_TRUE(std::dynamic_pointer_cast<TQSelectCarViewController>(
      navigator->presentedViewController()));
  navigator->dismissViewController(false);
  closeAndCheckFreed(std::move(home));
}

TEST_F(BuyingTabTest, SearchOverTheHomeFadesTheBackButtonAndHidesTheTabBarUntilCancelled) {
  auto home = openHome();
  tapRow(*home, 102);
  auto search = std::dynamic_pointer_cast<TQSearchView>(top());
  ASSERT_TRUE(search);
  ui::TextField field;
  // The search's callbacks are called directly with a field made for the purpose. The answer true
  // lets editing begin.
  EXPECT_EQ(home->searchViewTextFieldShouldBeginEditing(*search, field), true);
  EXPECT_TRUE(tabBarHidden);
  auto back = home->topBar()->btnLeft();
  // The button is still there after 0.2 seconds and gone after 0.5 in all, so it is hidden at the
  // end of the fade and not at the start.
  qvtest::advance(0.2);
  EXPECT_FALSE(back->isHidden()) << "still fading";
  qvtest::advance(0.3);
  EXPECT_TRUE(back->isHidden());
  takeAnalytics();
  ui::Button cancel;
  home->searchViewDidClickCancelButton(*search, cancel);
  EXPECT_FALSE(tabBarHidden);
  // No time is advanced after the cancel, so the button has to be back at once and at full alpha,
  // not faded in.
  EXPECT_FALSE(back->isHidden());
  EXPECT_EQ(back->alpha(), 1);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"searchClose"}));
  closeAndCheckFreed(std::move(search));
  closeAndCheckFreed(std::move(home));
}

TEST_F(BuyingTabTest, APickedCarOpensItsSourcesInPlaceAndConditionsTheResultFromTheRight) {
  auto home = openHome();
  auto car = audi();
  auto picker = TQSelectCarViewController::create(0, 0);
  // The picker only serves as the argument the callback asks for and is not shown. The home acts
  // on the car handed over with it.
  home->selectCarViewController(*picker, car);
  awaitIdle();
  auto page = std::dynamic_pointer_cast<TQCollectionView>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->tbTop()->btnTitle()->titleForState(ui::ControlState::Normal), "车源");
  // The brand reaches the search as brandid 33, yet the bar's second item keeps its general title.
  EXPECT_EQ(page->obFilter()->itemAtIndex(1)->title(), "品牌") << "no car chosen on the bar";
  EXPECT_EQ(server.requestsFor(kTabSearchPath).back().queryValue("brandid"), "33");
  closeAndCheckFreed(std::move(page));

  auto filter = TQMultiFilterView::create(navigator->vMain()->bounds(), 6, 0);
  // The default conditions are confirmed unchanged, with nothing passed for the last two
  // arguments.
  home->multiFilterViewDidClickSureBtn(*filter, ConfigValues::separateFilterDefinition()->filter,
                                       nullptr, nullptr);
  awaitIdle();
  auto result = std::dynamic_pointer_cast<TQAttentionFilterResultView>(top());
  ASSERT_TRUE(result);
  EXPECT_GT(result->frame().minX(), -1) << "from the right";
  closeAndCheckFreed(std::move(result));
  closeAndCheckFreed(std::move(home));
}

// Adds opening a browse page with given search parameters, and dragging its list the way a finger
// does.
class BrowsePageTest : public BuyingTabTest {
 protected:
  std::shared_ptr<TQCollectionView> openPage(const Json& paras, const char* title) {
    // Counted before the page is made, so the page's first search is recognised whether it is sent
    // on creation or on opening.
    const size_t asked = server.requestsFor(kTabSearchPath).size();
    auto page = TQCollectionView::create(navigator->view()->bounds(), title, paras);
    navigator->openView(page, 1, 0);
    EXPECT_TRUE(waitForRequests(kTabSearchPath, asked + 1));
    awaitIdle();
    return page;
  }
  // The dealer's finger moves the list from where it is through `offsets`.
  void scrollThrough(TQCollectionView& page, std::initializer_list<double> offsets) {
    auto& table = *page.vCarList()->tvCarList();
    table.delegate()->scrollViewWillBeginDragging(table);
    for (const double y : offsets) table.setContentOffset({0, y});
    table.delegate()->scrollViewDidEndDragging(table, false);
    settle();
  }
};

TEST_F(BrowsePageTest, ARegionPageListsTheRegionUnderAnAreaItemWithoutName) {
  auto page = openPage({{"areaid", "100000"}}, "京津冀新车源");
  // An areaid comes without a name, so the item falls back to its general title.
  EXPECT_EQ(page->obFilter()->itemAtIndex(0)->title(), "地区");
  const auto asked = server.requestsFor(kTabSearchPath).back();
  EXPECT_EQ(asked.queryValue("areaid"), "100000");
  // The header is the top bar and the filter bar together: 64 + 44 = 108. The list takes the whole
  // page and runs on beneath them.
  EXPECT_EQ(page->vHead()->frame(), ui::Rect(0, 0, page->bounds().width(), 108));
  EXPECT_EQ(page->tbTop()->frame().height(), 64);
  EXPECT_EQ(page->bvToolBar()->frame(), ui::Rect(0, 64, page->bounds().width(), 44));
  EXPECT_EQ(page->vCarList()->frame(), page->bounds());
  EXPECT_EQ(page->refreshCount(), 1);

  // The location changes: the page reloads with the current area and keeps its item's title.
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "310000";
  area->pName = "上海";
  // The area is stored before the notices go out. They carry no area themselves, so the page has
  // to look up the current one.
  ASSERT_TRUE(TQAreaModel::setCurrentArea(area));
  // Both notices must do the same, and each is given its own count of requests so that one reload
  // cannot pass for two.
  for (const char* notice : {"refreshLocation", "refreshLocation2"}) {
    const size_t count = server.requestsFor(kTabSearchPath).size();
    base::NotificationCenter::defaultCenter().post(notice);
    ASSERT_TRUE(waitForRequests(kTabSearchPath, count + 1)) << notice;
    awaitIdle();
    EXPECT_EQ(server.requestsFor(kTabSearchPath).back().queryValue("pid"), "310000") << notice;
  }
  EXPECT_EQ(page->obFilter()->itemAtIndex(0)->title(), "地区");
  // One load on opening and one for each of the two notices make three.
  EXPECT_EQ(page->refreshCount(), 3);
  closeAndCheckFreed(std::move(page));
}

TEST_F(BrowsePageTest, TheHeaderAndTheTabBarSlideAwayReadingOnAndComeBackReadingBack) {
  auto page = openPage({{"pid", "110000"}, {"cid", "110100"}}, "北京新车源");
  // From 40 to 148 is 108, exactly the header's height, which is not yet enough to move it away.
  scrollThrough(*page, {40, 100, 148});
  EXPECT_EQ(page->vHead()->frame().minY(), 0) << "not more than the header's height";
  // Reading on by 200 between these steps is well beyond the 108 of the header. It slides out
  // above the page, the status strip takes its place and the tab bar goes too.
  scrollThrough(*page, {200, 300, 400});
  EXPECT_EQ(page->vHead()->frame().maxY(), 0);
  EXPECT_FALSE(page->vStatusBar()->isHidden());
  EXPECT_TRUE(tabBarHidden);
  // The list stood at 400, so going back to 300 is 100, just short of the header's 108.
  scrollThrough(*page, {350, 300});
  EXPECT_EQ(page->vHead()->frame().maxY(), 0) << "back by less than its height";
  // From 280 back to 160 is 120, more than 108, so the header and the tab bar return and the strip
  // is hidden again.
  scrollThrough(*page, {280, 200, 160});
  EXPECT_EQ(page->vHead()->frame().minY(), 0) << "back by more than its height";
  EXPECT_TRUE(page->vStatusBar()->isHidden());
  EXPECT_FALSE(tabBarHidden);
  // Sends the header away once more, so that its return at the top of the list can be seen.
  scrollThrough(*page, {400, 600});
  scrollThrough(*page, {550, 0});
  EXPECT_EQ(page->vHead()->frame().minY(), 0) << "at the top";

  auto& table = *page->vCarList()->tvCarList();
  // The offset at which the last row meets the lower edge. Both steps of the drag below lie beyond
  // it and are 200 apart, which would send the header away if offsets past the end counted.
  const double end = table.contentSize().height - table.bounds().height();
  ASSERT_GT(end, 400);
  scrollThrough(*page, {end + 200, end + 400});
  EXPECT_EQ(page->vHead()->frame().minY(), 0) << "bouncing past the end moves nothing";
  closeAndCheckFreed(std::move(page));
}

// Rows scrolled under the top bar, and under the status strip once the header is away, show no
// more than the bars' alpha lets through, in the frames the window draws.
TEST_F(BrowsePageTest, RowsUnderTheBarsShowOnlyWhatTheirAlphaLetsThrough) {
  auto page = openPage({{"pid", "110000"}, {"cid", "110100"}}, "北京新车源");
  qvtest::ScreenFrames frames;
  frames.render();
  // Draws the same screen with the list hidden and then shows the list again. The result is the
  // backdrop against which the rows' share of each pixel is measured.
  const auto overEmptyPage = [&] {
    page->vCarList()->setHidden(true);
    auto empty = frames.render();
    page->vCarList()->setHidden(false);
    return empty;
  };
  // With an alpha of 0.94 a row can come through by 6% at most, with 0.9 by 10%. The order
  // matters: the second case scrolls on from the first, so that the header is away and the strip
  // stands in its place.
  const struct {
    std::initializer_list<double> offsets;
    std::shared_ptr<ui::View> bar;
    double alpha;
  } cases[] = {{{40, 100}, page->tbTop(), 0.94}, {{200, 300, 400}, page->vStatusBar(), 0.9}};
  for (const auto& c : cases) {
    scrollThrough(*page, c.offsets);
    // A bar that is hidden or off the window covers nothing, and comparing pixels there would say
    // nothing about its alpha.
    ASSERT_FALSE(c.bar->window() == nullptr || c.bar->isHidden());
    // Drawn before the empty page is, since that one takes the list off the screen for a moment.
    const auto seen = frames.render();
    EXPECT_EQ(qvtest::pixelsDarkerThanAlphaLets(*seen, *overEmptyPage(), *c.bar, c.alpha), "")
        << c.bar->className();
  }
  closeAndCheckFreed(std::move(page));
}

TEST_F(BrowsePageTest, TapsOfTheBarAndTheTopBarReportTheFirstTrackedTapOnce) {
  auto page = openPage({{"areaid", "100000"}}, "京津冀新车源");
  takeAnalytics();
  // Picking the second item is played by calling the bar's callback. It presents something over
  // the page, which is dismissed below so that the top bar can be tapped.
  page->tabBarDidSelectItem(*page->obFilter(), *page->obFilter()->itemAtIndex(1));
  settle();
  EXPECT_TRUE(tabBarHidden);
  navigator->dismissViewController(false);
  settle(2);
  ASSERT_TRUE(driver().tap(page->tbTop()->btnMiddle()));
  awaitIdle();
  auto search = std::dynamic_pointer_cast<TQSearchView>(top());
  ASSERT_TRUE(search);
  // The first tap records two events, the one for a first click and the ordinary one. The second
  // tap records only the ordinary one, and the last event comes from the search opening.
  EXPECT_EQ(takeAnalytics(),
            (std::vector<std::string>{R"(carListFirstClick {"item":"品牌筛选"})",
                                      R"(carListClick {"item":"品牌筛选"})",
                                      R"(carListClick {"item":"搜索"})",
                                      R"(searchView {"from":"收车"})"}));
  ui::Button cancel;
  page->searchViewDidClickCancelButton(*search, cancel);
  EXPECT_EQ(top(), search) << "a page without keyword stays";
  closeAndCheckFreed(std::move(search));
  closeAndCheckFreed(std::move(page));

  auto keyword = openPage({{"keyword", "奥迪"}}, "车源");
  // A page opened with a keyword brings up the search by itself and keeps its own list hidden
  // beneath it.
  auto opened = std::dynamic_pointer_cast<TQSearchView>(top());
  ASSERT_TRUE(opened);
  EXPECT_TRUE(keyword->vCarList()->isHidden());
  // Watches the page without owning it. Once the test's own pointer is dropped, the page can only
  // be gone if the cancel made the navigator let go of it.
  std::weak_ptr<TQCollectionView> weak = keyword;
  keyword->searchViewDidClickCancelButton(*opened, cancel);
  keyword.reset();
  closeAndCheckFreed(std::move(opened));
  EXPECT_TRUE(weak.expired()) << "the search's cancel closed the page";
}

// Adds opening a result from chosen conditions and reading the titles off its filter bar.
class ResultTest : public BuyingTabTest {
 protected:
  using Groups = std::vector<std::shared_ptr<TQFilterItemModel>>;
  // The default groups with the price option `value` chosen (a custom range when no preset has
  // it).
  static Groups withPrice(const std::string& value) {
    // Copying the vector copies pointers only, so the option is chosen on the very items the
    // definition handed out.
    Groups groups = ConfigValues::separateFilterDefinition()->filter;
    for (const auto& group : groups)
      for (const auto& item : group->items) {
        if (item->key != "priceregion") continue;
        for (const auto& section : item->items)
          for (const auto& option : section->items) {
            if (option->value != value) continue;
            // The item's own type is passed along, as it is the item and not the option that says
            // how a choice is made.
            TQFilterItemModelUtil::selectOptionItem(*option, *item, item->itemType());
          }
      }
    return groups;
  }
  // A null car is allowed and stands for all brands. As with the browse page, requests are counted
  // before the result is made, so its first search is the one waited for.
  std::shared_ptr<TQAttentionFilterResultView> openResult(Groups groups,
                                                          std::shared_ptr<TQSelectedCarModel> car) {
    const size_t asked = server.requestsFor(kTabSearchPath).size();
    auto result = TQAttentionFilterResultView::create(navigator->view()->bounds(),
                                                      std::move(groups), std::move(car));
    navigator->openView(result, 1, 0);
    EXPECT_TRUE(waitForRequests(kTabSearchPath, asked + 1));
    awaitIdle();
    return result;
  }
  std::vector<std::string> barTitles(TQAttentionFilterResultView& result) {
    std::vector<std::string> titles;
    // The bar gives a null item past its last one, which ends the loop. An item without a title is
    // kept as an empty text, so that positions stay right.
    for (uint64_t index = 0; auto item = result.obFilter()->itemAtIndex(index); ++index)
      titles.push_back(item->title().value_or(""));
    return titles;
  }
};

TEST_F(ResultTest, KeepsTheFirstBarWhateverTheConditionsAndSortsAsStored) {
  auto stored = ConfigValues::separateFilterDefinition()->order->items.at(2);
  // Stored before the result is opened, because the very first search must already carry this
  // order.
  TQCacheManager::setCurrentOrderModel(stored);
  auto result = openResult(withPrice("10-15"), audi());
  // A brand and a price are both chosen here, yet their items read 品牌 and 价格 as if nothing were.
  // The choices show in the summary instead.
  EXPECT_EQ(barTitles(*result), (std::vector<std::string>{"地区", "品牌", "排序", "价格", "里程"}));
  EXPECT_EQ(server.requestsFor(kTabSearchPath).back().queryValue("orderby"), stored->value)
      << "the first search sorts as the bar will read";
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins.
  EXPECT_EQ(result->labTips()->text().value_or("").rfind("当前浏览：", 0), 0u);
  EXPECT_NE(result->getBottomDisplayText().find("10-15"), std::string::npos);
  closeAndCheckFreed(std::move(result));
}

TEST_F(ResultTest, SummarisesWithAllBrandsFirstAndRetitlesTheBrandByThePick) {
  auto result = openResult(withPrice("10-15"), nullptr);
  EXPECT_EQ(result->getBottomDisplayText().rfind("全部品牌 ", 0), 0u);
  auto picker = TQSelectCarViewController::create(0, 0);
  auto three = audi();
  three->mSeries->SeriesId = "692";
  three->mSeries->Name = "奥迪A4L";
  // Three models of one series are picked together, and the bar shows their number as a badge,
  // "3".
  for (const char* spec : {"1", "2", "3"}) {
    auto year = std::make_shared<TQYearModel>();
    year->SpecId = spec;
    year->Name = std::string("2015款 ") + spec;
    three->models.push_back(year);
  }
  result->selectCarViewController(*picker, three);
  awaitIdle();
  EXPECT_EQ(result->obFilter()->itemAtIndex(1)->badgeValue(), "3");
  EXPECT_EQ(result->getBottomDisplayText().rfind("全部品牌 ", 0), std::string::npos);
  // A pick without a car takes the brand back to all: the title is general again and the badge
  // goes.
  result->selectCarViewController(*picker, nullptr);
  awaitIdle();
  EXPECT_EQ(result->obFilter()->itemAtIndex(1)->title(), "品牌");
  EXPECT_FALSE(result->obFilter()->itemAtIndex(1)->badgeValue());
  closeAndCheckFreed(std::move(result));
}

TEST_F(ResultTest, SubscribesOnceAndCancelsThatSubscriptionLater) {
  // The id 908 given here must come back in the later cancel. That is how the test knows the
  // result keeps the id of its own subscription.
  server.on("POST", kTabSubscribePath,
            qvtest::Reply::json(R"({"returncode":0,"message":"订阅成功","result":{"id":908}})"));
  server.on("POST", kTabDeletePath, qvtest::Reply::json(R"({"returncode":0,"message":""})"));
  placeUser("110000", "110100", "北京", "北京");
  auto area = std::make_shared<TQAreaModel>();
  area->pid = "110000";
  area->cid = "110100";
  area->pName = "北京";
  area->cName = "北京";
  ASSERT_TRUE(TQAreaModel::setCurrentArea(area));
  auto result = openResult(withPrice("10-15"), nullptr);
  // Keeps the sender of each notice, so one comparison shows both that there was exactly one and
  // that it came from this result.
  std::vector<const void*> senders;
  // The observer fills a local vector, so its token is held through the test and let go before the
  // end.
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, TQAttentionView::kRefreshNotification, nullptr,
      [&](const base::Notification& notice) { senders.push_back(notice.object); });

  ASSERT_TRUE(driver().tap(result->bottomBtn()));
  awaitIdle();
  const auto sent = server.requestsFor(kTabSubscribePath).back();
  EXPECT_EQ(sent.formValue("priceregion"), "10-15");
  EXPECT_EQ(sent.formValue("ispic"), "1");
  EXPECT_EQ(sent.formValue("dealertype"), "9");
  EXPECT_EQ(sent.formValue("pid"), "110000");
  // The area has both pid 110000 and cid 110100, but only the pid is sent.
  EXPECT_FALSE(sent.formValue("cid")) << "a province-level city goes as its province";
  EXPECT_EQ(result->bottomBtn()->titleForState(ui::ControlState::Normal), "已订阅提醒");
  EXPECT_EQ(toast(), "订阅成功");
  EXPECT_EQ(senders, (std::vector<const void*>{result.get()}));
  // The toast is cleared so that the later checks read the message of their own tap.
  settleToast();

  // The same button now cancels, because the result is subscribed. Afterwards it offers the
  // subscription again, which the cases below depend on.
  ASSERT_TRUE(driver().tap(result->bottomBtn()));
  awaitIdle();
  EXPECT_EQ(server.requestsFor(kTabDeletePath).back().formValue("id"), "908");
  EXPECT_EQ(result->bottomBtn()->titleForState(ui::ControlState::Normal), "有新的提醒我");

  // In both cases the server refuses, its message is shown as it stands, and the title stays that
  // of an unsubscribed result. The next tap is thus another attempt to subscribe, not a cancel.
  const struct {
    const char* answer;
    const char* toast;
    const char* title;
  } answers[] = {
      {R"({"returncode":2049526,"message":"已订阅过该条件"})", "已订阅过该条件", "有新的提醒我"},
      {R"({"returncode":3,"message":"订阅已达上限"})", "订阅已达上限", "有新的提醒我"},
  };
  for (const auto& a : answers) {
    server.on("POST", kTabSubscribePath, qvtest::Reply::json(a.answer));
    ASSERT_TRUE(driver().tap(result->bottomBtn()));
    awaitIdle();
    EXPECT_EQ(toast(), a.toast);
    EXPECT_EQ(result->bottomBtn()->titleForState(ui::ControlState::Normal), a.title);
    settleToast();
  }
  auto dropped = qvtest::Reply::json("");
  // The connection is cut with no answer given, so there is no message from the server and the app
  // has to show its own text for a failed connection.
  dropped.drop = qvtest::Reply::Drop::WithoutAnswer;
  server.on("POST", kTabSubscribePath, dropped);
  ASSERT_TRUE(driver().tap(result->bottomBtn()));
  awaitIdle();
  EXPECT_EQ(toast(), "网络连接失败，请稍后重试");
  settleToast();
  token.reset();
  closeAndCheckFreed(std::move(result));
}

}  // namespace
}  // namespace buyingtest
