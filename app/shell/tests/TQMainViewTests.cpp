/*
 * Drives the main tab screen by taps on its bar, by direct calls and by scripted server answers,
 * and checks which screen is in the content view, which statistics go out and what the bar shows.
 * A test calls makeScreen() first, which sets the user and puts a new screen in a window, and
 * tapTab() then touches the bar at an item's place on the screen. takeAnalyticsEvents() empties
 * the list it returns, so a test calls it to drop the start's home event before looking at its own
 * steps.
 */
#include <gtest/gtest.h>

#include "app/buying/TQCollectionHomeView.h"
#include "app/core/session/UserInfoModel.h"
#include "app/inventory/TQInventoryManagementController.h"
#include "app/leads/TQSalesChanceController.h"
#include "app/shell/LowerLayerSlots.h"
#include "app/shell/TQHomeView.h"
#include "app/shell/TQMainView.h"
#include "app/shell/tests/ShellTest.h"
#include "app/shop/TQShopViewController.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTabBarItem.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

using Names = std::vector<std::string>;

class MainTabTest : public shelltest::ShellTest {
 protected:
  // A new main tab screen in a window for a user of `type` (0: nobody signed in).
  void makeScreen(long long type) {
    if (type) {
      signIn(type);
    } else {
      UserInfoModel::deleteModel();
    }
    main = TQMainView::create(ui::Screen::main().bounds());
    window = qvtest::showInWindow(main);
  }
  std::string contentClass() const { return main->vContent()->subviews().back()->className(); }
  // Taps the tab's item as a person would, past the tap debounce of the previous tap.
  void tapTab(int tag) {
    qvtest::advance(0.5);
    // The items take no touches themselves: the bar finds the item under the finger.
    auto item = main->obTab()->itemAtIndex(uint64_t(tag));
    // The bar itself must take the tap. A failed assert leaves only this helper, and the calling
    // test goes on with whatever tab is selected.
    ASSERT_EQ(driver.tapAt(driver.screenPointOf(*item)), main->obTab());
  }
  std::optional<std::string> leadsBadge() const {
    return main->obTab()->itemAtIndex(TQMainView::kLeadsTab)->badgeValue();
  }

  std::shared_ptr<TQMainView> main;
  std::shared_ptr<ui::Window> window;
  qvtest::ViewDriver driver;
};

TEST_F(MainTabTest, StartsOnTheHomeTabWithItsEventOnly) {
  makeScreen(1);
  EXPECT_EQ(main->selectedIndex(), TQMainView::kHomeTab);
  EXPECT_EQ(contentClass(), "TQHomeView");
  EXPECT_EQ(main->vContent()->subviews().size(), 1u);
  EXPECT_EQ(takeAnalyticsEvents(), (Names{"c_app_qvn_nav_homepage"}));
  EXPECT_EQ(TQMainView::sharedMainView(), main);
}

// Only dealers enter the business tabs; everybody else hears why and lands on the shop tab, whose
// own event is then not sent. Statistics come in order.
TEST_F(MainTabTest, BusinessTabsLetOnlyDealersIn) {
  const std::map<int, Names> dealerEvents = {
      {1, {"c_app_qvn_nav_buycar"}},
      {2, {"c_app_qvn_nav_salecar", "indexFirstNavClick", "saleCarView"}},
      {3, {"saleCarClick"}},
      {4, {"c_app_qvn_nav_shop"}},
  };
  const std::map<int, std::string> screens = {{1, "TQCollectionHomeView"},
                                              {2, "TQInventoryManagementController"},
                                              {3, "TQSalesChanceController"},
                                              {4, "TQShopViewController"}};
  // Sixteen rounds, each on a new screen. Types 0, 2 and 3 are refused on tabs 1 to 3, which makes
  // nine refusals; type 1 goes everywhere and tab 4 is open to all.
  for (long long type = 0; type <= 3; ++type) {
    for (int tag = 1; tag <= 4; ++tag) {
      SCOPED_TRACE("user type " + std::to_string(type) + ", tab " + std::to_string(tag));
      makeScreen(type);
      takeAnalyticsEvents();
      // The notice is shared by all rounds, so one left from the round before could pass for this
      // one's.
      ui::ProgressHUD::dismiss();
      tapTab(tag);
      const bool denied = type != 1 && tag != 4;
      if (denied) {
        EXPECT_EQ(ui::ProgressHUD::status(), "请登录后操作");
        EXPECT_EQ(main->selectedIndex(), TQMainView::kShopTab);
        EXPECT_EQ(contentClass(), "TQShopViewController");
        Names expected;
        // The buying tab's event goes out even when entry is refused; the other two business tabs
        // send nothing then.
        if (tag == 1) expected.push_back("c_app_qvn_nav_buycar");
        EXPECT_EQ(takeAnalyticsEvents(), expected);
      } else {
        EXPECT_EQ(main->selectedIndex(), tag);
        EXPECT_EQ(contentClass(), screens.at(tag));
        EXPECT_EQ(takeAnalyticsEvents(), dealerEvents.at(tag));
      }
      EXPECT_EQ(main->vContent()->subviews().size(), 1u);
    }
  }
}

TEST_F(MainTabTest, EachTabScreenIsMadeOnceAndKept) {
  makeScreen(1);
  auto home = main->vHome();
  // The first round makes the four screens, and the second round below must bring back the same
  // objects. That one ends on tab 0, so the shop screen is out of the view tree when it is
  // checked.
  for (int tag : {1, 2, 3, 4}) tapTab(tag);
  auto buying = main->vCollectionHome();
  auto inventory = main->vcInventoryManager();
  auto leads = main->vcSalesChance();
  auto shop = main->vcShop();
  for (int tag : {0, 1, 2, 3, 4, 0}) tapTab(tag);
  EXPECT_EQ(main->vHome(), home);
  EXPECT_EQ(main->vCollectionHome(), buying);
  EXPECT_EQ(main->vcInventoryManager(), inventory);
  EXPECT_EQ(main->vcSalesChance(), leads);
  EXPECT_EQ(main->vcShop(), shop);
  EXPECT_EQ(shop->superview(), nullptr) << "a tab that is not shown is out of the tree";
  EXPECT_TRUE(shop->isHasLoad());
  EXPECT_EQ(leads->frame(), ui::Screen::main().bounds());
  EXPECT_EQ(buying->frame(), main->vContent()->bounds());
}

// A tab left out of sight keeps its screen but, after a few seconds, not the pixels its layers
// kept (a screenful or more); a quick look at another tab and back keeps them.
TEST_F(MainTabTest, ATabLongOutOfSightLetsGoOfItsKeptPixels) {
  makeScreen(1);
  const auto drawFrames = [](ui::View& tab) {
    for (int frame = 0; frame < 3; ++frame) ui::snapshotView(tab, 2);
  };
  tapTab(TQMainView::kShopTab);
  const auto shop = main->vcShop();
  drawFrames(*shop);
  ASSERT_GT(ui::keptPixelBytes(*shop), 0u);

  tapTab(TQMainView::kLeadsTab);
  const auto leads = main->vcSalesChance();
  drawFrames(*leads);
  EXPECT_GT(ui::keptPixelBytes(*shop), 0u) << "kept for a quick look back";
  tapTab(TQMainView::kShopTab);
  // Makes sure there is something to let go of; without it the zero check below could pass on a
  // tab that never kept pixels.
  ASSERT_GT(ui::keptPixelBytes(*leads), 0u);

  // The shop tab first went out of sight even earlier than the leads tab, so keeping its pixels
  // past this wait shows that coming back cancelled its release.
  qvtest::advance(10);
  EXPECT_EQ(ui::keptPixelBytes(*leads), 0u) << "out of sight for long";
  EXPECT_GT(ui::keptPixelBytes(*shop), 0u) << "shown again before its time was up";
}

TEST_F(MainTabTest, TabTitlesDecideTheNavigationEvents) {
  makeScreen(1);
  takeAnalyticsEvents();
  struct Step {
    int tag;
    Names events;
  };
  // One run on one screen, where each row builds on the rows before, so their order can't change.
  // Tab 2 as the first business tab would also send "indexFirstNavClick", as in the dealer table
  // above; here tab 1 has come before it.
  const Step steps[] = {
      {1, {"c_app_qvn_nav_buycar"}},  // no "getCarView": nothing was entered before
      {0, {"c_app_qvn_nav_homepage", "indexView"}},
      {2, {"c_app_qvn_nav_salecar", "saleCarView"}},  // the first business tab is behind us
      {1, {"c_app_qvn_nav_buycar", "getCarView"}},
      {3, {"saleCarClick"}},
      {0, {"c_app_qvn_nav_homepage", "indexView"}},
      {4, {"c_app_qvn_nav_shop"}},
      {0, {"c_app_qvn_nav_homepage"}},  // the title is "首页" already
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.tag);
    tapTab(step.tag);
    EXPECT_EQ(takeAnalyticsEvents(), step.events);
  }
}

TEST_F(MainTabTest, ANewCountRequestLetsThePendingOneFailAndGetsTheAnswer) {
  server.on("GET", "/wdx/v1/Push/GetConcernCount.ashx",
            qvtest::Reply::json(R"({"returncode":0,"result":{"allcount":3}})"));
  server.on("POST", "/wdx/v1/Push/GetConcernCount.ashx",
            qvtest::Reply::json(R"({"returncode":0,"result":{"allcount":3}})"));
  makeScreen(1);
  Names heard;
  main->getAttentionCount(true, [&](bool ok) { heard.push_back(ok ? "first: yes" : "first: no"); });
  main->getAttentionCount(true,
                          [&](bool ok) { heard.push_back(ok ? "second: yes" : "second: no"); });
  // Checked before waiting for any answer: the second call itself ends the first with false, so
  // its caller is not left hanging.
  EXPECT_EQ(heard, (Names{"first: no"}));
  ASSERT_TRUE(qvtest::runUntil([&] { return heard.size() == 2; }));
  EXPECT_EQ(heard.back(), "second: yes");
  EXPECT_EQ(main->subscribeCount(), 3);
  EXPECT_FALSE(main->isRedPointHidden());
}

TEST_F(MainTabTest, LeadCountAnswersSetOrResetTheCount) {
  struct Case {
    const char* answer;
    bool markSeen;
    bool ok;
    long leadsCount;
    std::optional<std::string> salesDate;
  };
  // The count 7 is taken from a text too, and without marking as seen no date is stored. Marking
  // as seen leaves the count at 2 and stores the answer's date. A refusal or an unreadable answer
  // sets the count to 0 and stores nothing.
  const Case cases[] = {
      {R"({"returncode":0,"result":{"offercount":"7","lastdate":"2026-12-01"}})", false, true, 7,
       std::nullopt},
      {R"({"returncode":0,"result":{"offercount":7,"lastdate":"2026-12-01"}})", true, true, 2,
       "2026-12-01"},
      {R"({"returncode":1,"result":{"offercount":7}})", false, false, 0, std::nullopt},
      {"not json", false, false, 0, std::nullopt},
  };
  makeScreen(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Clears the date stored by the row before, which would otherwise show up in a row that
    // expects none.
    base::UserDefaults::standardUserDefaults().removeObjectForKey(TQMainView::kSalesDateKey);
    for (const char* method : {"GET", "POST"}) {
      server.on(method, "/wdx/v1/salesleads/GetOfferCount.ashx", qvtest::Reply::json(c.answer));
    }
    // Starting at 2 tells the three outcomes apart: 7 is taken from the answer, 2 is kept and 0 is
    // reset.
    main->setLeadsCount(2);
    std::optional<bool> heard;
    main->getSaleTotalNumber(c.markSeen, [&](bool ok) { heard = ok; });
    ASSERT_TRUE(qvtest::runUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(*heard, c.ok);
    EXPECT_EQ(main->leadsCount(), c.leadsCount);
    EXPECT_EQ(base::UserDefaults::standardUserDefaults().stringForKey(TQMainView::kSalesDateKey),
              c.salesDate);
  }
}

TEST_F(MainTabTest, LeadsBadgeTakesTheCountOfAWellFormedAnswerOnly) {
  struct Case {
    const char* answer;
    std::optional<std::string> badge;
  };
  // The rows share one screen: the first sets 150, the next three must leave it alone, and a real
  // count of 0 then replaces it. A badge of "0" is a value, not a missing badge.
  const Case cases[] = {
      {R"({"returncode":0,"result":{"cluecount":150}})", "150"},
      {R"({"returncode":0,"result":{}})", "150"},
      {R"({"returncode":0,"result":[1]})", "150"},
      {R"({"returncode":1,"result":{"cluecount":3}})", "150"},
      {R"({"returncode":0,"result":{"cluecount":0}})", "0"},
  };
  makeScreen(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    server.on("GET", "/wdx/v14/clue/GetClueCount.ashx", qvtest::Reply::json(c.answer));
    // Requests add up over the rows, so the wait is for one more than there were before this
    // refresh.
    const size_t before = server.requestsFor("/wdx/v14/clue/GetClueCount.ashx").size();
    main->refreshSaleLeadsCount();
    ASSERT_TRUE(waitForRequests("/wdx/v14/clue/GetClueCount.ashx", before + 1));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(leadsBadge(), c.badge);
    EXPECT_EQ(driver.findByText("99+") != nullptr, c.badge == "150") << "shown above 99 as 99+";
  }
}

TEST_F(MainTabTest, TabBarLiesAlongTheBottomAndMovesOutOfViewAndBack) {
  makeScreen(1);
  auto bar = main->vMain()->subviews().back();
  ASSERT_EQ(bar, main->obTab());
  const double height = main->bounds().size.height;
  // The bar is 49 high and ends at the bottom edge. Its five items share the width evenly, 375 / 5
  // = 75, so the item with tag 3 starts at 225.
  EXPECT_EQ(bar->frame(), ui::Rect(0, height - 49, 375, 49));
  EXPECT_EQ(bar->subviews().back()->frame(), ui::Rect(0, 0, 375, 0.5)) << "a one-pixel hairline";
  for (int tag = 0; tag < TQMainView::kTabCount; ++tag) {
    EXPECT_EQ(main->obTab()->itemAtIndex(uint64_t(tag))->frame().origin.x, tag * 75.0);
  }
  main->setTabBarHidden(true, true);
  // Hidden means moved down by 60, from height - 49 to height + 11, which puts the bar wholly
  // below the edge.
  EXPECT_EQ(bar->frame().origin.y, height + 11);
  main->setTabBarHidden(false, false);
  EXPECT_EQ(bar->frame().origin.y, height - 49);
}

// The later tabs' screens reach the bar and the leads badge only through the shell's slots.
TEST_F(MainTabTest, ShellSlotsMoveTheBarAndSetTheLeadsBadge) {
  makeScreen(1);
  fillLowerLayerSlots();
  const double height = main->bounds().size.height;
  ShellSlots::setTabBarHidden(true, false);
  EXPECT_EQ(main->obTab()->frame().origin.y, height + 11);
  ShellSlots::setTabBarHidden(false, true);
  EXPECT_EQ(main->obTab()->frame().origin.y, height - 49);
  ShellSlots::setTabBadge(ShellSlots::kLeadsTab, "7");
  EXPECT_EQ(leadsBadge(), "7");
  EXPECT_NE(driver.findByText("7"), nullptr);
  ShellSlots::setTabBadge(ShellSlots::kLeadsTab, std::nullopt);
  EXPECT_EQ(leadsBadge(), std::nullopt);
  EXPECT_EQ(driver.findByText("7"), nullptr);
  ShellSlots::setTabBadge(-1, "3");  // no such tab: nothing changes
  ShellSlots::setTabBadge(TQMainView::kTabCount, "3");
  EXPECT_EQ(driver.findByText("3"), nullptr);
}

TEST_F(MainTabTest, ClosedMainTabScreenIsFreed) {
  makeScreen(1);
  std::weak_ptr<TQMainView> weak = main;
  // Leaves a request running, which would keep the screen alive if it held it strongly.
  main->getAttentionCount(true, nullptr);
  window.reset();
  main.reset();
  EXPECT_FALSE(weak.expired()) << "the shared main tab screen of this sandbox";
  // A new sandbox drops the shared reference, the last one left after the window and the member
  // are gone.
  freshSandbox("after");
  EXPECT_EQ(TQMainView::sharedMainView(), nullptr);
  EXPECT_TRUE(weak.expired()) << "its request's completion holds it weakly";
}

}  // namespace
