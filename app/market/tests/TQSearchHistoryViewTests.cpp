/*
 * Runs the search-history panel against the history kept by TQCacheManager. A test seeds that
 * store, lets the panel load it, then saves, taps or posts a notification and compares the store,
 * the panel's dataArray and the bubble titles. Delegate calls are written as lines to the
 * harness's event log, so a test checks their order and text together. The store and the
 * ConfigValues slots are reached through static calls and not through the fixture, so TearDown
 * puts the slots back.
 */
#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQSearchHistoryView.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace markettest {
namespace {

// Turns the panel's callbacks into log lines, with the series id in brackets so that an empty one
// still shows as []. It keeps a reference, so the log has to outlive it.
class HistoryListener : public TQSearchHistoryViewDelegate {
 public:
  explicit HistoryListener(qvtest::EventLog& log) : log_(log) {}
  void searchHistoryDidSelectRowWithKeyword(const std::string& keyword,
                                            const std::string& seriesId) override {
    log_.add("history", "selected " + keyword + " [" + seriesId + "]");
  }
  void shouldHideKeyboard() override { log_.add("history", "shouldHideKeyboard"); }

 private:
  qvtest::EventLog& log_;
};

// Both fields are present even without a series id, because the tests compare whole JSON entries
// for equality.
base::Json entry(const std::string& keyword, const std::string& seriesId = "") {
  return {{"seriesId", seriesId}, {"keyword", keyword}};
}

class SearchHistoryTest : public ::testing::Test {
 protected:
  // A test may put lambdas into the slots that capture its own locals by reference. Those locals
  // are gone once the test body ends, so the slots must not keep the lambdas.
  void TearDown() override { ConfigValues::slots() = {}; }

  // A panel as the search screen places it on a 320-point phone.
  std::shared_ptr<TQSearchHistoryView> show() {
    auto root = ui::View::create({0, 0, 320, 568});
    auto panel = TQSearchHistoryView::create({0, 64, 320, 504});
    panel->setDelegate(listener);
    root->addSubview(panel);
    harness.show(root);
    return panel;
  }
  std::vector<std::string> keywordsOf(const base::Json& list) {
    std::vector<std::string> keywords;
    for (const auto& e : list) keywords.push_back(base::stringValue(base::member(e, "keyword")));
    return keywords;
  }
  // Reads what the panel displays, as opposed to what it stores. A bubble without a title counts
  // as an empty string, so it still takes its place in the comparison.
  std::vector<std::string> titles(const TQSearchHistoryView& panel) {
    std::vector<std::string> shown;
    for (const auto& b : panel.vRecentSearch()->arrBubbleButtons()) {
      shown.push_back(b->currentTitle().value_or(""));
    }
    return shown;
  }
  // Works on the alert shown last. The assertion leaves this helper and not the calling test, and
  // a title that matches no button taps nothing, so callers check the effect afterwards.
  void tapAlertButton(const std::string& title) {
    auto alerts = ui::AlertView::shownAlerts();
    ASSERT_FALSE(alerts.empty());
    for (const auto& button : alerts.back()->buttons()) {
      if (button->currentTitle() == title) harness.driver().tap(button);
    }
    harness.settle();
    qvtest::advanceFrameByFrame(1);
  }

  // Has to be declared before the listener, whose initializer takes the log from it.
  qvtest::ScreenHarness harness{qvtest::Phone::Small};
  std::shared_ptr<HistoryListener> listener = std::make_shared<HistoryListener>(harness.log());
};

TEST_F(SearchHistoryTest, EmptyHistoryShowsItsTextInFiftyPointsWithoutClearButton) {
  auto panel = show();
  auto& driver = harness.driver();
  EXPECT_EQ(driver.findOne<ui::View>("最近搜索")->frame(), (ui::Rect{36, 15, 60, 16}));
  EXPECT_EQ(panel->btnClean()->frame(), (ui::Rect{255, 0, 50, 50}));
  ASSERT_TRUE(panel->labNoData());
  EXPECT_EQ(panel->labNoData()->text(), "暂无搜索记录");
  EXPECT_FALSE(panel->labNoData()->isHidden());
  EXPECT_EQ(panel->labNoData()->frame(), (ui::Rect{0, 41, 320, 50}));
  EXPECT_EQ(panel->vRecentSearch()->frame(), (ui::Rect{0, 41, 320, 50}));
  EXPECT_TRUE(panel->btnClean()->isHidden());

  // The first entry swaps the two states: the text goes, the clear button appears, and the area
  // shrinks from the 50 points of the text to 27 for one row of bubbles.
  panel->saveHistoryWithNewEntry(entry("奥迪"));
  EXPECT_TRUE(panel->labNoData()->isHidden());
  EXPECT_FALSE(panel->btnClean()->isHidden());
  EXPECT_EQ(panel->vRecentSearch()->frame(), (ui::Rect{0, 41, 320, 27}));
}

TEST_F(SearchHistoryTest, SavingKeepsTenNewestFirstWithoutDuplicates) {
  auto ten = [] {
    base::Json list = base::Json::array();
    // Counts down so that k9 is the head and k0 the oldest. Saving k10 must therefore drop k0,
    // while saving k3 again drops nothing and only moves it.
    for (int i = 9; i >= 0; --i) list.push_back(entry("k" + std::to_string(i)));
    return list;
  };
  // Sits exactly on the length limit: 20 characters are kept, and one more leaves the list as it
  // was.
  const std::string twenty(20, 'x');
  struct Case {
    std::string name;
    base::Json stored;
    base::Json saved;
    std::vector<std::string> keywords;
    std::string headSeries;
  } cases[] = {
      {"eleventh pushes out the oldest",
       ten(),
       entry("k10"),
       {"k10", "k9", "k8", "k7", "k6", "k5", "k4", "k3", "k2", "k1"},
       ""},
      {"one of a full ten moves to the head",
       ten(),
       entry("k3"),
       {"k3", "k9", "k8", "k7", "k6", "k5", "k4", "k2", "k1", "k0"},
       ""},
      {"21 characters are not kept",
       base::Json::array({entry("a")}),
       entry(twenty + "y"),
       {"a"},
       ""},
      {"20 characters are", base::Json::array({entry("a")}), entry(twenty), {twenty, "a"}, ""},
      {"spaces stay", base::Json::array({entry("a")}), entry(" 奥迪 "), {" 奥迪 ", "a"}, ""},
      {"with and without a series id end as the newer",
       base::Json::array({entry("b"), entry("朗逸", "123")}),
       entry("朗逸"),
       {"朗逸", "b"},
       ""},
      {"the same entry again",
       base::Json::array({entry("b"), entry("朗逸", "123")}),
       entry("朗逸", "123"),
       {"朗逸", "b"},
       "123"},
  };
  for (const auto& c : cases) {
    // Seeded before the panel is made, since the save builds on the list already stored. The panel
    // is not put on a screen here, and its bubbles are checked directly after the save.
    ASSERT_TRUE(TQCacheManager::setSearchHistory(c.stored));
    auto panel = TQSearchHistoryView::create({0, 64, 320, 504});
    panel->saveHistoryWithNewEntry(c.saved);
    const base::Json stored = TQCacheManager::getSearchHistory();
    EXPECT_EQ(keywordsOf(stored), c.keywords) << c.name;
    EXPECT_EQ(panel->dataArray(), stored) << c.name;
    EXPECT_EQ(titles(*panel), c.keywords) << c.name;
    EXPECT_EQ(base::stringValue(base::member(stored[0], "seriesId")), c.headSeries) << c.name;
  }
}

// A bare string in the stored list is read as an entry with an empty series id. The next save
// writes the whole list back in that form, with the new entry in front.
TEST_F(SearchHistoryTest, AnOlderPlainTextEntryReadsAsAnEntryAndIsWrittenBackAsOne) {
  ASSERT_TRUE(TQCacheManager::setSearchHistory(base::Json::array({"奥迪", entry("宝马", "7")})));
  auto panel = show();
  EXPECT_EQ(panel->dataArray(), base::Json::array({entry("奥迪"), entry("宝马", "7")}));
  panel->saveHistoryWithNewEntry(entry("大众"));
  EXPECT_EQ(TQCacheManager::getSearchHistory(),
            base::Json::array({entry("大众"), entry("奥迪"), entry("宝马", "7")}));
}

TEST_F(SearchHistoryTest, BubbleTapsAndTapsOutsideReachTheDelegate) {
  ASSERT_TRUE(
      TQCacheManager::setSearchHistory(base::Json::array({entry("奥迪"), entry("朗逸", "42")})));
  auto panel = show();
  qvtest::advanceFrameByFrame(1);
  auto& driver = harness.driver();
  driver.tap(panel->vRecentSearch()->arrBubbleButtons()[1]);
  // A point inside the panel but below its bubbles, which asks the delegate to hide the keyboard.
  driver.tapAt({160, 400});
  // Opens the alert without telling the delegate, so the log holds two lines for three taps. The
  // alert is cancelled at the end to leave none open.
  driver.tap(panel->btnClean());
  EXPECT_EQ(harness.log().take(), (qvtest::EventLog::Lines{"history: selected 朗逸 [42]",
                                                           "history: shouldHideKeyboard"}));
  tapAlertButton("取消");
}

TEST_F(SearchHistoryTest, ClearingAsksAndOnlyConfirmEmptiesEverything) {
  ASSERT_TRUE(TQCacheManager::setSearchHistory(base::Json::array({entry("奥迪"), entry("宝马")})));
  ASSERT_TRUE(TQCacheManager::setSearchRecommend(base::Json::array({"奥迪"})));
  bool countsRemoved = false;
  ConfigValues::slots().searchRecommendCounts = [] {
    base::Json counts = {{"奥迪", 120}};
    return std::optional<base::Json>(counts);
  };
  // The assignment is also the return value, so the slot reports success and records that it was
  // called.
  ConfigValues::slots().removeSearchRecommendCounts = [&] { return countsRemoved = true; };
  auto panel = show();
  qvtest::advanceFrameByFrame(1);
  auto& driver = harness.driver();
  EXPECT_TRUE(panel->vRecentSearch()->viewWithTag(BBView::kBadgeTagBase));

  driver.tap(panel->btnClean());
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->message(), "是否确认清空搜索记录?");
  // Cancelling must leave both the store and the bubbles as they were, which is why both are
  // compared before the second attempt.
  tapAlertButton("取消");
  EXPECT_EQ(keywordsOf(TQCacheManager::getSearchHistory()),
            (std::vector<std::string>{"奥迪", "宝马"}));
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"奥迪", "宝马"}));

  driver.tap(panel->btnClean());
  tapAlertButton("确定");
  EXPECT_TRUE(TQCacheManager::getSearchHistory().empty());
  EXPECT_TRUE(TQCacheManager::getSearchRecommend().empty());
  EXPECT_TRUE(countsRemoved);
  EXPECT_TRUE(panel->dataArray().empty());
  EXPECT_TRUE(panel->vRecentSearch()->subviews().empty());
  EXPECT_FALSE(panel->labNoData()->isHidden());
  EXPECT_TRUE(panel->btnClean()->isHidden());
}

TEST_F(SearchHistoryTest, TheRefreshNotificationReloadsFromTheStore) {
  auto panel = show();
  // Written behind the panel's back, after it has loaded, so the bubble can only come from the
  // reload that the notification starts.
  ASSERT_TRUE(TQCacheManager::setSearchHistory(base::Json::array({entry("奥迪")})));
  base::NotificationCenter::defaultCenter().post(TQSearchHistoryView::kRefreshNotification);
  EXPECT_EQ(titles(*panel), (std::vector<std::string>{"奥迪"}));
}

}  // namespace
}  // namespace markettest
