// The shop tab: tools and services by the member's role and the switches in the user defaults,
// the dealer, member and counter requests and what their answers change, the taps that record
// their event and open a screen, the adviser call and the routed tab's way back.

#include <gtest/gtest.h>

#include <deque>

#include "app/core/session/UserInfoModel.h"
#include "app/inventory/TQRecommendMemberTipView.h"
#include "app/records/ScreenArguments.h"
#include "app/shop/TQPersonalInfoView.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/shop/TQShopModuleViewCell.h"
#include "app/shop/TQShopViewController.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/stats/tests/InHouseEvents.h"
#include "app/uikit/TQTabPageView.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQEmissionSearchViewController.h"
#include "platform/base/bundle.h"
#include "platform/base/notification_center.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/class_stand_in.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {

// Stand-ins of two screens of a later subsystem, so that the opened one and its arguments show.
class TQPromiseView : public TQTabPageView {
  QV_CLASS(TQPromiseView, TQTabPageView)

 protected:
  const char* title() const override { return "付费会员"; }
};
class TQDataCount : public TQTabPageView {
  QV_CLASS(TQDataCount, TQTabPageView)

 protected:
  const char* title() const override { return "数据中心"; }
};

namespace {

using Json = base::Json;
using Names = std::vector<std::string>;

// A tile with the new mark gets a star after its title, so one list compares both order and marks.
// The presence of isNew counts, whatever its value.
Names titles(const Json& tiles) {
  Names names;
  for (const auto& tile : tiles) names.push_back(base::stringValue(tile["title"]) +
                                                 (tile.contains("isNew") ? "*" : ""));
  return names;
}

class ShopTabTest : public ShopScreenTest {
 protected:
  qvtest::ClassStandIn promiseStandIn_ = qvtest::ClassStandIn::of<TQPromiseView>();
  qvtest::ClassStandIn dataStandIn_ = qvtest::ClassStandIn::of<TQDataCount>();
  void SetUp() override {
    ShopScreenTest::SetUp();
    // The four counters have different values, so that a number shown in the wrong place is
    // noticed. A test that needs other answers sets them before it shows the tab.
    answer(kNumberInfoPath, 0, {{"availableintegral", 12}, {"remotereccount", 3},
                                {"localreccount", 7}, {"unreadnoticecount", 5}});
    answer(kMemberInfoPath, 0, Json::object());
  }
  void TearDown() override {
    // The tab goes before the base class takes down the environment that it was opened in.
    shop.reset();
    ShopScreenTest::TearDown();
  }
  // The tab as the main screen keeps it: shown in place of the home screen's content.
  TQShopViewController& showTab(bool isRouter = false) {
    // The fixture keeps the tab and hands out a reference, which is valid as long as shop is
    // neither reset nor moved away.
    shop = TQShopViewController::create(navigator->vMain()->bounds(), isRouter);
    open(shop);
    return *shop;
  }
  // The visible tile titled `title` of the grid.
  std::shared_ptr<TQShopModuleViewCell> tileOf(TQShopContentView& grid, const std::string& title) {
    // Looks at laid-out cells only and returns null for a title that is not among them, so callers
    // have to check before they use the tile.
    for (const auto& cell : grid.collectionView()->visibleCells()) {
      auto tile = std::dynamic_pointer_cast<TQShopModuleViewCell>(cell);
      if (tile && tile->labName()->text() == title) return tile;
    }
    return nullptr;
  }
  std::string top() const { return stack().back(); }
  // A tap where the view shows, on whatever takes it there.
  void tapOn(const ui::View& view) { driver().tapAt(driver().screenPointOf(view)); }
  // Taps the tile and lets what it opens come in.
  void tapTile(const std::string& title) {
    // Past the tap debounce and the answers in flight: a rebuild during a tap gives its cell
    // another tile, or takes it from under the finger.
    qvtest::advance(0.5);
    ASSERT_TRUE(networkIdle());
    // The tools grid is searched before the services grid; a title found in the first is not
    // looked for in the second.
    auto tile = tileOf(*shop->topContentView(), title);
    if (!tile) tile = tileOf(*shop->secondContentView(), title);
    ASSERT_TRUE(tile) << title;
    driver().tap(tile);
    settle();
  }

  std::shared_ptr<TQShopViewController> shop;
};

// Role 1 gives all eight services wherever it stands in the text. Role 5 without it gives six,
// lacking the shop and staff management. Roles 10 and 15, or no roles at all, leave the four
// common ones.
TEST_F(ShopTabTest, ServicesFollowTheMembersRoleClass) {
  struct Case {
    Json roleids;
    Names services;
  } cases[] = {
      {"1", {"数据中心", "消息中心", "帮助中心", "意见反馈", "店铺管理", "店铺钱包", "员工管理", "设置"}},
      {"5,1", {"数据中心", "消息中心", "帮助中心", "意见反馈", "店铺管理", "店铺钱包", "员工管理", "设置"}},
      {"5", {"数据中心", "消息中心", "帮助中心", "意见反馈", "店铺钱包", "设置"}},
      {"5,15", {"数据中心", "消息中心", "帮助中心", "意见反馈", "店铺钱包", "设置"}},
      {"10", {"消息中心", "帮助中心", "意见反馈", "设置"}},
      {"15", {"消息中心", "帮助中心", "意见反馈", "设置"}},
      {"10,15", {"消息中心", "帮助中心", "意见反馈", "设置"}},
      {Json(), {"消息中心", "帮助中心", "意见反馈", "设置"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roleids.dump());
    signIn(dealerRecord({{"roleids", c.roleids}}));
    // Created but not opened: the grids are already built from the stored record at creation. That
    // is why the sign-in comes first and a new tab is made for each case.
    auto tab = TQShopViewController::create(navigator->vMain()->bounds());
    EXPECT_EQ(titles(tab->secondDataArray()), c.services);
    // Eight in two rows of 100, the others in one; the adviser bar follows the grid.
    const double height = c.services.size() > 4 ? 200 : 100;
    // The height follows the number of tiles, four to a row: six or eight need two rows and 200
    // points, four need one and 100. The bar's place and the scrollable height are then derived
    // from the grid's bottom edge.
    EXPECT_EQ(tab->secondContentView()->frame().height(), height);
    EXPECT_EQ(tab->counselorView()->frame().minY(), tab->secondContentView()->frame().maxY() + 10);
    EXPECT_EQ(tab->svMain()->contentSize().height, tab->counselorView()->frame().maxY() + 60);
  }
}

TEST_F(ShopTabTest, ShopToolsFollowTheCarTransportSwitchAndTheNewMarksLastUntilTheNextRebuild) {
  auto& defaults = base::UserDefaults::standardUserDefaults();
  showTab();
  // The first counter request is made at creation, the second after the dealer's request has
  // ended. Waiting for two therefore means that the dealer's part is over and its rebuild will not
  // disturb the checks.
  ASSERT_TRUE(waitForRequests(kNumberInfoPath, 2)) << "once the dealer's request has ended";
  ASSERT_TRUE(networkIdle());
  EXPECT_EQ(titles(shop->topDataArray()), (Names{"店铺分享", "保养查询*", "估价查询", "限迁查询"}));
  auto caption = driver().findOne<ui::Label>("店铺工具");
  EXPECT_EQ(caption->frame().origin, (ui::Point{15, 255}));
  EXPECT_EQ(shop->topContentView()->frame(),
            (ui::Rect{0, caption->frame().maxY() + 7, 375, 85}));

  const size_t dealerAsked = server.requestsFor(kDealerInfoPath).size();
  // The switch is written before the notification is posted, since the rebuild it sets off reads
  // the value from the defaults.
  defaults.setBool(true, TQShopViewController::kTurnOnRurUduKey);
  base::NotificationCenter::defaultCenter().post(TQShopViewController::kTurnOnRuruduNotification);
  settle();
  EXPECT_EQ(titles(shop->topDataArray()),
            (Names{"店铺分享", "保养查询*", "估价查询", "限迁查询", "运车管家*"}));
  ASSERT_TRUE(tileOf(*shop->topContentView(), "运车管家"));
  EXPECT_EQ(server.requestsFor(kDealerInfoPath).size(), dealerAsked) << "rebuilt without asking";

  tapTile("运车管家");
  EXPECT_EQ(top(), "TQRurUduViewController");
  // Opening the screen writes 1 to the defaults, but the tile built earlier keeps its star. The
  // mark is decided when the grids are built, not when the tile is tapped.
  EXPECT_EQ(defaults.integerForKey(TQShopViewController::kCarGuideNewKey), 1);
  EXPECT_EQ(titles(shop->topDataArray()),
            (Names{"店铺分享", "保养查询*", "估价查询", "限迁查询", "运车管家*"}))
      << "marked until the grids are built again";
  // Its provider notice is left unanswered.
  for (auto& alert : ui::AlertView::shownAlerts()) alert->dismissWithClickedButtonIndex(-1, false);
  closeAndCheckFreed(navigator->vTop());
  ASSERT_TRUE(networkIdle());
  settle();
  tapTile("保养查询");
  EXPECT_EQ(defaults.integerForKey(TQShopViewController::kMaintainNewKey), 1);
  EXPECT_EQ(top(), "TQMaintenanceRecordViewController");

  // Shown again, the tab rebuilds its grids once the dealer's answer is in.
  const size_t counted = server.requestsFor(kNumberInfoPath).size();
  closeAndCheckFreed(navigator->vTop());
  ASSERT_TRUE(waitForRequests(kNumberInfoPath, counted + 1));
  ASSERT_TRUE(networkIdle());
  settle();
  EXPECT_EQ(titles(shop->topDataArray()),
            (Names{"店铺分享", "保养查询", "估价查询", "限迁查询", "运车管家"}));
  // The data has lost its star by now; this looks at the tile itself, since a reused cell could
  // still show the old mark.
  EXPECT_TRUE(tileOf(*shop->topContentView(), "保养查询")->labNew()->isHidden());
}

// Each answer waits behind its own gate, which fixes the order: the member's comes first, the
// dealer's second. Both write to the same stored record, so the second must not undo the first.
// The old values signed in here show which fields are cleared and which are left alone.
TEST_F(ShopTabTest, EachShowStoresTheDealersAndTheMembersDataAndFillsTheCounters) {
  signIn(dealerRecord({{"qq", "old"}, {"market", "旧市场"}, {"linkman", "旧联系人"}}));
  answer(kDealerInfoPath, 0,
         {{"roleids", "5"}, {"companylogos", "a.png,b.png"}, {"ispaydealer", 1}, {"pid", "110000"},
          {"cid", "110100"}, {"apa", 0}, {"rolelist", Json::array({{{"modelremark", "店铺管理"}}})},
          {"responsibleperson", {{"mobile", "13911112222"}}}},
         "dealer");
  answer(kMemberInfoPath, 0,
         {{"MemberName", "李四"}, {"contactmobile", "13700000000"}, {"ContactStyle", 10},
          {"dPicUrl", "http://pictures.test/p.png"}},
         "member");
  auto& tab = showTab();
  EXPECT_EQ(tab.btnContactCounselor()->currentTitle(), "联系顾问");
  ASSERT_TRUE(waitForRequests(kDealerInfoPath, 1));
  ASSERT_TRUE(waitForRequests(kMemberInfoPath, 1));
  EXPECT_EQ(server.requestsFor(kMemberInfoPath)[0].queryValue("memberid"), "880001");
  ASSERT_TRUE(waitForRequests(kNumberInfoPath, 1)) << "asked at creation";

  server.openGate("member");
  // Reads the stored record again at each turn, so the wait ends when the member's answer has been
  // saved and not merely received.
  ASSERT_TRUE(qvtest::runUntil([] { return UserInfoModel::loadModel()->MemberName == "李四"; }));
  auto saved = UserInfoModel::loadModel();
  EXPECT_EQ(saved->ContactStyle, Json(10));
  EXPECT_EQ(saved->qq, std::nullopt) << "a member field the answer lacks is cleared";
  EXPECT_EQ(tab.headView()->labName()->text(), "李四");
  // Still the one request from creation. The counters are asked again after the dealer's answer,
  // which is held back at this point.
  EXPECT_EQ(server.requestsFor(kNumberInfoPath).size(), 1u) << "the member answer asks nothing";

  server.openGate("dealer");
  ASSERT_TRUE(waitForRequests(kNumberInfoPath, 2));
  ASSERT_TRUE(networkIdle());
  settle();
  saved = UserInfoModel::loadModel();
  EXPECT_EQ(saved->roleids, "5");
  EXPECT_EQ(saved->ispaydealer, Json(1));
  // The cleared linkman and the kept market mark the border: a dealer key that the answer lacks is
  // removed, while a field outside that group keeps its old value.
  EXPECT_EQ(saved->linkman, std::nullopt) << "a dealer key the answer lacks is cleared";
  EXPECT_EQ(saved->market, "旧市场") << "not one of the eight";
  EXPECT_EQ(saved->MemberName, "李四") << "both answers end up in the one record";
  EXPECT_EQ(tab.btnContactCounselor()->currentTitle(), "联系顾问:  13911112222");
  // The longer title must not push the button off centre: 187.5 is half of the width of 375.
  EXPECT_NEAR(tab.btnContactCounselor()->center().x, 187.5, 0.5);
  // The record began with other roles; the answer's role 5 leaves six services, without the shop
  // and staff management.
  EXPECT_EQ(titles(tab.secondDataArray()),
            (Names{"数据中心", "消息中心", "帮助中心", "意见反馈", "店铺钱包", "设置"}))
      << "rebuilt for the new role";
  EXPECT_EQ(tab.headView()->ivMember()->image(), ui::Image::named("shop_member"));
  EXPECT_EQ(tab.headView()->labScore()->text(), "12");
  EXPECT_EQ(tab.headView()->labLocalCount()->text(), "7");
  EXPECT_EQ(tab.headView()->labRemoteCount()->text(), "3");
  // Looked up after the rebuild, as a tile fetched earlier may have been given another service.
  // The badge shows the 5 unread notices from the counter answer.
  auto messages = tileOf(*tab.secondContentView(), "消息中心");
  ASSERT_TRUE(messages);
  EXPECT_FALSE(messages->labBadge()->isHidden());
  EXPECT_EQ(messages->labBadge()->text(), "5");
}

// Whatever the dealer request brings, the pull has to end and the counters have to be asked. The
// refusal carries role 10 in its result, yet the stored role stays 1, so a refused result is
// ignored. An accepted answer without an adviser stores role 10 and leaves the title with an empty
// number.
TEST_F(ShopTabTest, EveryDealerAnswerEndsThePullRebuildsAndAsksTheCounters) {
  struct Case {
    const char* name;
    qvtest::Reply reply;
    const char* adviser;
    Json roleids;
  } cases[] = {
      {"refused", qvtest::Reply::json(R"({"returncode":1,"message":"x","result":{"roleids":"10"}})"),
       "联系顾问", "1"},
      {"failed", qvtest::Reply::withStatus(500), "联系顾问", "1"},
      {"no adviser", qvtest::Reply::json(R"({"returncode":0,"result":{"roleids":"10"}})"),
       "联系顾问:  ", "10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(dealerRecord());
    server.clearRequests();
    server.on("GET", kDealerInfoPath, c.reply);
    auto& tab = showTab();
    ASSERT_TRUE(waitForRequests(kDealerInfoPath, 1));
    ASSERT_TRUE(waitForRequests(kNumberInfoPath, 2));
    ASSERT_TRUE(networkIdle());
    settle();
    EXPECT_EQ(tab.btnContactCounselor()->currentTitle(), c.adviser);
    EXPECT_EQ(UserInfoModel::loadModel()->roleids, c.roleids);

    // A pull asks both again without reading the stored record anew.
    auto edited = UserInfoModel::loadModel();
    edited->username = "改过的名字";
    ASSERT_TRUE(UserInfoModel::saveModel(edited));
    // Starts the spinner and then calls the refresh directly, in place of a finger's pull. The
    // wait below is for the spinner to stop once the answer is in.
    tab.pullRefresh()->beginRefreshing();
    tab.refreshData();
    ASSERT_TRUE(waitForRequests(kDealerInfoPath, 2));
    ASSERT_TRUE(waitForRequests(kMemberInfoPath, 2));
    ASSERT_TRUE(qvtest::runUntil([&] { return !tab.pullRefresh()->isRefreshing(); }));
    ASSERT_TRUE(waitForRequests(kNumberInfoPath, 3));
    ASSERT_TRUE(networkIdle());
    EXPECT_EQ(tab.userInfoModel()->username, "海淀诚信二手车");
    closeAndCheckFreed(std::move(shop));
  }
}

TEST_F(ShopTabTest, EveryTapRecordsItsEventThenOpensItsScreen) {
  answer(kDealerInfoPath, 0, {{"roleids", "1"}, {"apa", 0}});
  showTab();
  ASSERT_TRUE(waitForRequests(kNumberInfoPath, 2));
  ASSERT_TRUE(networkIdle());
  settle();
  const std::string pages = server.baseUrl();
  // Screens of later subsystems, missing here as in a program that does not link them.
  std::deque<qvtest::ClassStandIn> missing;
  for (const char* name :
       {"TQSysNotiList", "TQSaleHelpView", "TQFeedbackView", "TQWalletController", "TQSetUpView",
        "TQPointsViewController", "TQWalletConsumptionController"}) {
    missing.emplace_back(name, std::nullopt);
  }
  struct Case {
    const char* title;
    const char* event;
    const char* opened;  // "" for a missing screen
  } cases[] = {
      {"店铺分享", "c_app_qvn_shopshare", "TQShopDetailViewController"},
      {"保养查询", "c_app_qvn_shopbaoyangQuery", "TQMaintenanceRecordViewController"},
      {"估价查询", "c_app_qvn_shopValuationQuery", "TQEvaluationView"},
      {"限迁查询", "c_app_qvn_shopxianqianQuery", "TQEmissionSearchViewController"},
      {"数据中心", "c_app_qvn_shopdata", "TQPromiseView"},
      {"消息中心", "c_app_qvn_shopmsg", ""},
      {"帮助中心", "c_app_qvn_shophelp", ""},
      {"意见反馈", "c_app_qvn_shopfeedback", ""},
      {"店铺管理", "c_app_qvn_shopmanage", "TQShopManageDetailView"},
      {"店铺钱包", "c_app_qvn_shopwallet", ""},
      {"员工管理", "c_app_qvn_shopstaff", "TQShopSalesListView"},
      {"设置", "c_app_qvn_shopset", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const size_t before = statstest::inHouseEvents().size();
    tapTile(c.title);
    const auto events = statstest::inHouseEvents();
    // Exactly one more event is expected, also for a missing screen: the tap is recorded whether
    // or not anything can be opened.
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_TRUE(events.back().starts_with(std::string(c.event) + " TQShopViewController"))
        << events.back();
    if (*c.opened == '\0') {
      EXPECT_EQ(top(), "TQShopViewController");
      continue;
    }
    ASSERT_EQ(top(), c.opened);
    auto opened = navigator->vTop();
    EXPECT_EQ(opened->frame(), navigator->vMain()->bounds());
    if (auto store = std::dynamic_pointer_cast<TQShopDetailViewController>(opened)) {
      EXPECT_EQ(store->dealerId(), "66001");
    }
    if (auto limits = std::dynamic_pointer_cast<TQEmissionSearchViewController>(opened)) {
      EXPECT_EQ(limits->url(), pages + "/limitmove/index.html");
    }
    // The arguments are checked for this screen alone. With apa at 0, the data tile leads to the
    // paid membership page and passes promiseType 2.
    if (std::string(c.opened) == "TQPromiseView") {
      EXPECT_EQ(screen_arguments::of(*opened), (Json{{"promiseType", 2}}));
    }
    closeAndCheckFreed(std::move(opened));
  }

  // The same tile with apa at 11 leads to the statistics. The tab has to fetch the dealer again
  // for this, and the next counter request is the sign that it has the new value.
  answer(kDealerInfoPath, 0, {{"roleids", "1"}, {"apa", 11}});
  const size_t counted = server.requestsFor(kNumberInfoPath).size();
  shop->viewDidShow(true);
  ASSERT_TRUE(waitForRequests(kNumberInfoPath, counted + 1));
  ASSERT_TRUE(networkIdle());
  settle();
  tapTile("数据中心");
  EXPECT_EQ(top(), "TQDataCount") << "a paid version sees its statistics";
  closeAndCheckFreed(navigator->vTop());

  // The taps are kept as functions, so a view is looked up when its turn comes and not when the
  // table is built; by then a screen has been opened and closed over the tab.
  struct HeaderCase {
    std::function<void()> tap;
    const char* event;
    const char* opened;
  } header[] = {
      {[&] { driver().tap(shop->headView()->btnStore()); }, "c_app_qvn_shopreview",
       "TQShopDetailViewController"},
      {[&] { tapOn(*shop->headView()->labName()); }, "c_app_qvn_shopuserinfo",
       "TQPersonalInfoView"},
      {[&] { tapOn(*driver().findOne<ui::Label>("店铺积分")); }, "c_app_qvn_shopscores", ""},
      {[&] { tapOn(*driver().findOne<ui::Label>("本地推荐")); }, "c_app_qvn_shoprecommend", ""},
      {[&] { tapOn(*driver().findOne<ui::Label>("异地推荐")); }, "c_app_qvn_shopnonlocalrec", ""},
  };
  for (const auto& c : header) {
    SCOPED_TRACE(c.event);
    const size_t before = statstest::inHouseEvents().size();
    // Moves past the tap debounce; a tap too soon after the last one would be dropped and its
    // event would be missing.
    qvtest::advance(0.5);
    c.tap();
    settle();
    const auto events = statstest::inHouseEvents();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_TRUE(events.back().starts_with(std::string(c.event) + " TQShopViewController"));
    if (*c.opened == '\0') {
      EXPECT_EQ(top(), "TQShopViewController");
      continue;
    }
    ASSERT_EQ(top(), c.opened);
    auto opened = navigator->vTop();
    if (auto store = std::dynamic_pointer_cast<TQShopDetailViewController>(opened)) {
      EXPECT_EQ(store->url(), pages + "/pages/phone/v483/dealershop.aspx?dealerid=66001");
    }
    closeAndCheckFreed(std::move(opened));
  }
}

// A record without an adviser falls back to the hotline from the bundle's values. An empty number
// is not the same as none: the hotline is not used, nothing is dialled, and the tap is still
// recorded.
TEST_F(ShopTabTest, TheAdviserButtonDialsTheAdviserOrTheHotline) {
  base::Bundle::setInfoValuesForCurrentSandbox({{"QVAdviserHotline", "4000000001"}});
  struct Case {
    std::optional<std::string> mobile;
    Names dialled;
  } cases[] = {
      {"13911112222", {"tel://13911112222"}},
      {std::nullopt, {"tel://4000000001"}},
      {"", {}},  // an empty number is refused: only the event is recorded
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mobile.value_or("none"));
    auto record = dealerRecord();
    if (c.mobile) record["responsibleperson"] = {{"mobile", *c.mobile}};
    signIn(record);
    auto& tab = showTab();
    // The list of dialled numbers goes on growing from case to case, so the comparison takes just
    // the part added after this count.
    const size_t dialledBefore = dialled().size();
    const size_t eventsBefore = statstest::inHouseEvents().size();
    qvtest::advance(0.5);
    // The dealer's answer can change the adviser on the button, so the requests have to be
    // finished before the tap.
    ASSERT_TRUE(networkIdle());
    driver().tap(tab.btnContactCounselor());
    const auto all = dialled();
    EXPECT_EQ(Names(all.begin() + long(dialledBefore), all.end()), c.dialled);
    const auto events = statstest::inHouseEvents();
    ASSERT_EQ(events.size(), eventsBefore + 1);
    EXPECT_TRUE(events.back().starts_with("c_app_qvn_shopcontactphone TQShopViewController"));
    closeAndCheckFreed(std::move(shop));
  }
}

// The back button appears when the tab was made as a routed one. It also moves the store button:
// its top is at 40 without the back button and at 30 beside it.
TEST_F(ShopTabTest, OnlyARoutedTabHasABackButtonAndItClosesTheTab) {
  showTab();
  EXPECT_FALSE(shop->headView()->btnBack());
  EXPECT_EQ(shop->headView()->btnStore()->frame().minY(), 40);
  closeAndCheckFreed(std::move(shop));

  showTab(true);
  std::weak_ptr<TQShopViewController> weak = shop;
  // From here the tab is kept alive by the navigator alone, so the expired reference at the end
  // shows that the back button both closed and freed it.
  shop.reset();
  ASSERT_TRUE(weak.lock()->headView()->btnBack());
  EXPECT_EQ(weak.lock()->headView()->btnBack()->frame().origin, (ui::Point{20, 30}));
  EXPECT_EQ(weak.lock()->headView()->btnStore()->frame().minY(), 30);
  qvtest::advance(0.5);
  driver().tap(weak.lock()->headView()->btnBack());
  settle();
  EXPECT_EQ(stack(), (Names{"TQView"}));
  EXPECT_TRUE(weak.expired());
}

// Signed out (the tab shows again under the login as the settings screen closes), it asks the
// server for nobody's data: the answer would be that the sign-in expired, told over the login.
TEST_F(ShopTabTest, WithNobodySignedInTheTabShowsTheFourCommonServicesAndAsksNothing) {
  // A null record signs out. The tab must cope with having no user model: it shows the four
  // services of a member without roles and a single space as the name.
  signIn(Json());
  auto& tab = showTab();
  EXPECT_FALSE(tab.userInfoModel());
  EXPECT_EQ(titles(tab.secondDataArray()), (Names{"消息中心", "帮助中心", "意见反馈", "设置"}));
  EXPECT_EQ(tab.headView()->labName()->text(), " ");
  // Showing the tab has asked nothing so far; a refresh asked for by hand must not send anything
  // either, so the check below covers both.
  tab.refreshData();
  settle();
  for (const auto& path : {kDealerInfoPath, kMemberInfoPath, kNumberInfoPath})
    EXPECT_TRUE(server.requestsFor(path).empty()) << path;
  qvtest::advance(0.5);
  // The name can still be tapped although it is just a space, and the personal screen opens
  // without a signed-in member.
  tapOn(*tab.headView()->labName());
  settle();
  EXPECT_EQ(top(), "TQPersonalInfoView");
  closeAndCheckFreed(navigator->vTop());
}

}  // namespace
}  // namespace shoptest
