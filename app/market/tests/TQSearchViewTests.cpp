#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/market/TQSearchView.h"
#include "app/market/tests/CarListStage.h"
#include "app/market/tests/MarketFilterFixture.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/value.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace markettest {
namespace {

// The own cars' result list in this module's tests, where the inventory's is not linked: a plain
// view made by that name; the screen reads nothing else of it.
class ResultStandIn : public ui::View {
  QV_CLASS(ResultStandIn, ui::View)
};

void registerOwnCarResultStandIn() {
  if (base::ClassRegistry::contains(TQSearchView::kOwnCarResultClass)) return;
  base::ClassRegistry::add(TQSearchView::kOwnCarResultClass, "UIView",
                           [] { return ui::makeView<ResultStandIn>(ui::Rect{}); });
}

// The screen's delegate for these tests. It logs what it is told and steers the screen through
// allowsEditing; the log is held by reference and must outlive it.
class SearchHost : public base::Object, public TQSearchViewDelegate {
 public:
  explicit SearchHost(qvtest::EventLog& log) : log_(log) {}
  std::optional<bool> searchViewTextFieldShouldBeginEditing(TQSearchView&,
                                                            ui::TextField&) override {
    log_.add("host", "shouldBeginEditing");
    // The test sets this answer beforehand to refuse or permit the keyboard.
    return allowsEditing;
  }
  void searchViewTextFieldHaveChanged(TQSearchView&, ui::TextField& field) override {
    log_.add("host", "changed " + field.text());
  }
  void searchViewTextFieldShouldReturn(TQSearchView&, ui::TextField& field) override {
    log_.add("host", "return " + field.text());
  }
  void searchViewDidSelectHistoryWithKeyword(TQSearchView&, const std::string& keyword) override {
    log_.add("host", "history " + keyword);
  }
  void searchViewDidSelectSearchResultCarModel(TQSearchView& view,
                                               std::shared_ptr<TQCarInfoModel> car) override {
    // Records the field's text at the moment of the call, which lets a test prove that the host is
    // told before the field is rewritten.
    log_.add("host", "car " + car->carname.value_or("") + " field=" + view.tfSearch()->text());
  }
  void searchViewDidClickCancelButton(TQSearchView&, ui::Button&) override {
    log_.add("host", "cancel");
  }
  void willCloseSearchView(TQSearchView&) override { log_.add("host", "willClose"); }
  void searchViewDidSelectCarInfo(TQSearchView&, const base::Json& entry) override {
    log_.add("host", "carInfo " + base::stringValue(base::member(entry, "keyword")));
  }

  bool allowsEditing = true;

 private:
  qvtest::EventLog& log_;
};

class SearchViewTest : public CarListStage {
 protected:
  void SetUp() override {
    // Has to come first, because the host below takes its log from the stage that the base
    // prepares.
    CarListStage::SetUp();
    registerOwnCarResultStandIn();
    host = std::make_shared<SearchHost>(stage->log());
  }

  // Delegate and style are set before the screen goes to the navigator, so that they already hold
  // while it opens.
  std::shared_ptr<TQSearchView> open(uint64_t style = 0) {
    auto search = TQSearchView::create(stage->bounds(), true);
    search->setDelegate(host);
    search->setViewStyle(style);
    stage->navigator->openView(search, 0, 0);
    stage->settle();
    return search;
  }
  // The result list on top, with the name it was made by and its arguments.
  std::string resultOf(const TQSearchView& search) {
    auto result = search.vSearchResult() ? search.vSearchResult() : search.vSaleCarSearchResult();
    if (!result) return "none";
    if (search.vSearchResult()) return "market " + search.vSearchResult()->keyWord();
    return "own " + base::dumpJson(screen_arguments::of(*result));
  }
  // Counts the result lists among the direct subviews. This catches an old list left under a new
  // one, which resultOf cannot see because it looks at the screen's current list.
  size_t resultViewsShown(const TQSearchView& search) {
    size_t count = 0;
    for (const auto& view : search.subviews()) {
      count += view->isKindOfClass("ResultStandIn") || view->isKindOfClass("TQSearchResultView");
    }
    return count;
  }
  std::vector<std::string> historyKeywords() {
    std::vector<std::string> keywords;
    for (const auto& e : TQCacheManager::getSearchHistory()) {
      // Joins keyword and series id, so 朗逸 with series 692 reads 朗逸[692] and an entry without a
      // series ends in [].
      keywords.push_back(base::stringValue(base::member(e, "keyword")) + "[" +
                         base::stringValue(base::member(e, "seriesId")) + "]");
    }
    return keywords;
  }
  // Names no field, so the search field must have the focus already. The newline stands for the
  // keyboard's search key.
  void typeAndSearch(const std::string& text) {
    auto& driver = stage->driver();
    driver.typeText(text);
    driver.typeText("\n");
    stage->harness.settle();
  }

  ShippedFilter shipped;  // the shipped definition in the configuration
  std::shared_ptr<SearchHost> host;
};

TEST_F(SearchViewTest, OpensWithFieldMicrophoneAndCancelInPlaceAndNoKeyboard) {
  auto search = open();
  EXPECT_EQ(search->tbTop()->frame(), (ui::Rect{0, 0, 375, 64}));
  // The field leaves 70 points of the width free: 10 at the left, 10 before the cancel button and
  // 50 for the button, so 375 gives 305. The microphone is 20 wide and ends 5 points inside the
  // field's right edge at 315, hence x = 290.
  EXPECT_EQ(search->tfSearch()->frame(), (ui::Rect{10, 27, 305, 30}));
  EXPECT_EQ(search->voiceBtn()->frame(), (ui::Rect{290, 27, 20, 30}));
  EXPECT_EQ(search->voiceBtn()->alpha(), 1);
  EXPECT_EQ(search->btnSearchCancel()->frame(), (ui::Rect{325, 20, 50, 44}));
  EXPECT_EQ(search->btnSearchCancel()->alpha(), 1);
  EXPECT_EQ(search->vSearchHistory()->frame(), (ui::Rect{0, 64, 375, 603}));
  EXPECT_EQ(search->tfSearch()->placeholder(), "输入品牌或车系");
  EXPECT_FALSE(search->tfSearch()->isFirstResponder());
  EXPECT_TRUE(stage->log().take().empty());

  auto narrow = TQSearchView::create({0, 0, 320, 568}, true);
  EXPECT_EQ(narrow->tfSearch()->frame(), (ui::Rect{10, 27, 250, 30}));
  EXPECT_EQ(narrow->voiceBtn()->frame(), (ui::Rect{235, 27, 20, 30}));
  EXPECT_EQ(narrow->btnSearchCancel()->frame(), (ui::Rect{270, 20, 50, 44}));
  // Without a cancel button the field keeps a margin of 10 on both sides, so a width of 320 gives
  // 300 instead of 250.
  auto without = TQSearchView::create({0, 0, 320, 568}, false);
  EXPECT_FALSE(without->btnSearchCancel());
  EXPECT_EQ(without->tfSearch()->frame(), (ui::Rect{10, 27, 300, 30}));
  qvtest::advance(TQSearchView::kAnimationDuration);
}

TEST_F(SearchViewTest, TappingTheFieldSendsTheEventAndTheHostDecides) {
  auto search = open();
  host->allowsEditing = false;
  stage->driver().tap(search->tfSearch());
  EXPECT_FALSE(search->tfSearch()->isFirstResponder());
  host->allowsEditing = true;
  stage->driver().tap(search->tfSearch());
  EXPECT_TRUE(search->tfSearch()->isFirstResponder());
  // The host is asked on each tap, including the one it refuses, so two equal lines are expected.
  EXPECT_EQ(stage->log().take(),
            (qvtest::EventLog::Lines{"host: shouldBeginEditing", "host: shouldBeginEditing"}));
  const auto events = device::StandIns::analytics().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().id, "searchClick");
  EXPECT_EQ(events.back().attributes, (base::Json{{"item", "输入框"}}));
}

TEST_F(SearchViewTest, TypingHidesTheMicrophoneAndLooksUpOnceAfterTheLastChange) {
  auto search = open();
  auto& driver = stage->driver();
  driver.tap(search->tfSearch());
  stage->log().clear();
  driver.typeText("奥");
  EXPECT_TRUE(search->voiceBtn()->isHidden());
  qvtest::advance(0.3);
  driver.typeText("迪");
  // Each change reports the whole text of the field and not just the character added.
  EXPECT_EQ(stage->log().take(),
            (qvtest::EventLog::Lines{"host: changed 奥", "host: changed 奥迪"}));

  // A composition in progress tells nobody.
  search->tfSearch()->setMarkedText("a", {1, 0});
  // Posted by hand, with the field as its object, so that the change handler is certain to run
  // while the text is still marked.
  base::NotificationCenter::defaultCenter().post(ui::kTextFieldTextDidChangeNotification,
                                                 search->tfSearch().get());
  EXPECT_TRUE(stage->log().take().empty());
  search->tfSearch()->unmarkText();

  // The size is in bytes, three for each of these characters in UTF-8, so there are at least as
  // many deletions as characters and the field ends up empty.
  driver.deleteBackward(search->tfSearch()->text().size());
  EXPECT_FALSE(search->voiceBtn()->isHidden());
  search->resignKeyBoard();
  EXPECT_EQ(search->tfSearch()->placeholder(), "输入品牌或车系");
}

TEST_F(SearchViewTest, TheSearchKeySearchesTheTextAsTypedAndKeepsIt) {
  auto search = open();
  auto& driver = stage->driver();
  driver.tap(search->tfSearch());
  stage->log().clear();

  // Blanks alone start no search and leave the keyboard up. The single request counted further
  // down confirms that nothing was sent for them.
  typeAndSearch("  ");
  EXPECT_TRUE(search->tfSearch()->isFirstResponder());
  EXPECT_EQ(resultOf(*search), "none");

  driver.deleteBackward(2);
  typeAndSearch(" 奥迪 ");
  EXPECT_FALSE(search->tfSearch()->isFirstResponder());
  // The first space belongs to the prefix and the second to the keyword. Outer spaces are kept in
  // the result list, the request and the history alike.
  EXPECT_EQ(resultOf(*search), "market  奥迪 ");
  EXPECT_EQ(search->vSearchResult()->frame(), (ui::Rect{0, 64, 375, 603}));
  answer();
  ASSERT_EQ(searches().size(), 1u);
  EXPECT_EQ(searches().back().queryValue("keywords"), " 奥迪 ");
  EXPECT_EQ(searches().back().queryValue("orderby"), "0");
  EXPECT_EQ(historyKeywords(), (std::vector<std::string>{" 奥迪 []"}));

  // A second search over an open result must replace the list, not stack another one on it, and
  // its keyword goes to the head of the history.
  search->showSearchResultWithKeyword("宝马", std::nullopt);
  answer();
  EXPECT_EQ(resultViewsShown(*search), 1u);
  EXPECT_EQ(historyKeywords(), (std::vector<std::string>{"宝马[]", " 奥迪 []"}));

  // Emptying the field brings back the history, refreshed.
  driver.tap(search->tfSearch());
  // Two deletions are enough, because the field now holds the two characters of the last keyword,
  // 宝马.
  driver.deleteBackward(2);
  EXPECT_EQ(resultOf(*search), "none");
  EXPECT_EQ(resultViewsShown(*search), 0u);
  EXPECT_EQ(search->vSearchHistory()->vRecentSearch()->arrBubbleButtons().size(), 2u);
}

// Styles 3 and 6 lead to the own-car list, which receives keyword and style as arguments; 0 and 7
// lead to the market list.
TEST_F(SearchViewTest, TheStyleChoosesTheResultList) {
  struct Case {
    uint64_t style;
    std::string result;
  } cases[] = {
      {0, "market 朗逸"},
      {3, R"(own {"keyword":"朗逸","style":3})"},
      {6, R"(own {"keyword":"朗逸","style":6})"},
      {7, "market 朗逸"},
  };
  for (const auto& c : cases) {
    auto search = open(c.style);
    search->showSearchResultWithKeyword("朗逸", std::nullopt);
    answer();
    EXPECT_EQ(resultOf(*search), c.result) << c.style;
    // Closes the screen before the next case opens its own, so no case runs on top of another.
    stage->navigator->closeView(search, 0);
    stage->settle();
  }
}

TEST_F(SearchViewTest, AChosenCarNamesItsSeriesInFieldAndHistory) {
  struct Case {
    base::Json car;
    std::string field;
    std::vector<std::string> history;
  } cases[] = {
      {{{"carname", "大众 朗逸 2015款"}, {"SeriesName", "朗逸"}, {"Seriesid", 692}},
       "朗逸",
       {"朗逸[692]", "奥迪[]"}},
      {{{"carname", "  大众 朗逸 "}, {"SeriesName", ""}}, "大众", {"大众[]", "奥迪[]"}},
      {{{"carname", " "}}, "奥迪", {"奥迪[]"}},
  };
  for (const auto& c : cases) {
    // The cases share one store, and each expects just its own entries on top of the 奥迪 it
    // searches first.
    TQCacheManager::removeSearchHistory();
    auto search = open();
    search->showSearchResultWithKeyword("奥迪", std::nullopt);
    answer();
    stage->log().clear();
    // Calls the result list's callback directly in place of a tap on a row. It needs the market
    // list to be open, which the default style 0 provides.
    search->searchResultViewDidSelectedCar(*search->vSearchResult(),
                                           TQCarInfoModel::initWithJson(c.car));
    EXPECT_EQ(search->tfSearch()->text(), c.field);
    EXPECT_EQ(historyKeywords(), c.history) << c.field;
    EXPECT_EQ(resultViewsShown(*search), 1u);
    // The host hears of the car before the field changes.
    ASSERT_EQ(stage->log().lines().size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test.
    EXPECT_EQ(stage->log().lines()[0].rfind("host: car ", 0), 0u);
    EXPECT_NE(stage->log().lines()[0].find("field=奥迪"), std::string::npos);
    stage->navigator->closeView(search, 0);
    stage->settle();
  }
}

TEST_F(SearchViewTest, AHistoryBubbleSearchesItsKeywordAgainWithoutSeries) {
  ASSERT_TRUE(TQCacheManager::setSearchHistory(base::Json::array(
      {{{"seriesId", ""}, {"keyword", "宝马"}}, {{"seriesId", "692"}, {"keyword", "朗逸"}}})));
  auto search = open();
  qvtest::advanceFrameByFrame(1);
  stage->log().clear();
  stage->driver().tap(search->vSearchHistory()->vRecentSearch()->arrBubbleButtons()[1]);
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{"host: history 朗逸"}));
  EXPECT_EQ(search->tfSearch()->text(), "朗逸");
  // The keyword moves to the head and loses the 692 it was stored with, since a bubble searches by
  // keyword alone and that search is saved as a new entry.
  EXPECT_EQ(historyKeywords(), (std::vector<std::string>{"朗逸[]", "宝马[]"}));
  EXPECT_EQ(resultOf(*search), "market 朗逸");
  answer();
}

TEST_F(SearchViewTest, VoiceAsksForTheMicrophoneAndAppendsWhatItHears) {
  auto search = open();
  auto& session = device::StandIns::audioSession();
  session.setRecordPermission(device::RecordPermission::Denied);
  stage->driver().tap(search->voiceBtn());
  // The alert is waited for, because the tap itself need not have brought it up by the time it
  // returns.
  ASSERT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }));
  auto alert = ui::AlertView::shownAlerts().back();
  EXPECT_EQ(alert->message(), "请在“设置-隐私-麦克风”选项中允许Veltrano访问你的麦克风");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  stage->settle();
  // Index 0 is the cancel button, so this is the one that leads to the settings.
  stage->driver().tap(alert->buttons()[1]);
  stage->settle();
  ASSERT_FALSE(device::StandIns::application().openedURLs().empty());
  EXPECT_EQ(device::StandIns::application().openedURLs().back().url, "prefs:root");
  EXPECT_EQ(device::StandIns::analytics().events().back().attributes,
            (base::Json{{"item", "语音"}}));

  session.setRecordPermission(device::RecordPermission::Granted);
  // The package as the launch sets it up.
  auto& speech = device::StandIns::speech();
  speech.createUtility("appid=test,timeout=2000");
  stage->driver().tap(search->voiceBtn());
  ASSERT_TRUE(qvtest::runUntil([&] { return speech.isListening(); }));
  // Compared as a whole map, so an additional recognition parameter fails here as well as a
  // changed one.
  EXPECT_EQ(speech.lastParameters(),
            (std::map<std::string, std::string>{
                {"asr_ptt", "0"}, {"domain", "iat"}, {"result_type", "plain"}}));
  // A failed recognition must leave the field empty and bring up no text of its own.
  speech.fail(base::Error{"speech", 1, {}});
  EXPECT_EQ(search->tfSearch()->text(), "");
  // Text put in place without typing leaves the microphone showing.
  search->tfSearch()->setText("奥");
  stage->driver().tap(search->voiceBtn());
  ASSERT_TRUE(qvtest::runUntil([&] { return speech.isListening(); }));
  // The pieces arrive one after another and are appended to what the field holds: 奥, then 迪, then
  // A6 gives 奥迪A6. The search then starts without a press of the search key.
  ASSERT_TRUE(speech.speak({"迪", "A6"}));
  ASSERT_TRUE(qvtest::runUntil([&] { return search->vSearchResult() != nullptr; }));
  EXPECT_TRUE(search->voiceBtn()->isHidden());
  EXPECT_EQ(search->tfSearch()->text(), "奥迪A6");
  EXPECT_EQ(resultOf(*search), "market 奥迪A6");
  answer();
}

TEST_F(SearchViewTest, ASuggestionRowSearchesItsKeywordWithItsSeries) {
  auto search = open();
  search->tfSearch()->setText("奥迪");
  // Called directly, so the test need not type and wait for the lookup.
  search->reloadSearchResultData(*search->tfSearch());
  ASSERT_EQ(search->arrCarNames().size(), 6u);
  ASSERT_TRUE(search->tvSelect());
  EXPECT_FALSE(search->tvSelect()->isHidden());
  EXPECT_TRUE(search->vSearchHistory()->isHidden());
  stage->harness.settle();
  auto rows = search->tvSelect()->visibleCells();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0]->frame().height(), TQSearchView::kRowHeight);
  stage->log().clear();
  stage->driver().tap(rows[1]);
  // The comparison is exact: willClose comes twice and before carInfo, so a change in number or
  // order shows up here.
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{"host: willClose", "host: willClose",
                                                          "host: carInfo 奥迪A6L"}));
  EXPECT_TRUE(search->tvSelect()->isHidden());
  EXPECT_EQ(resultOf(*search), "market 奥迪A6L");
  const auto head = TQCacheManager::getSearchHistory()[0];
  EXPECT_EQ(base::stringValue(base::member(head, "keyword")), "奥迪A6L");
  // Unlike a history bubble, a suggestion row hands its series on, so the stored head must carry
  // an id.
  EXPECT_NE(base::stringValue(base::member(head, "seriesId")), "");
  answer();
}

TEST_F(SearchViewTest, CancelTellsTheHostThenFadesAndCloses) {
  // Holds the screen weakly, so that its expiry at the end shows that the navigator and the
  // finished animation have let go of it. A strong pointer here would keep it alive.
  std::weak_ptr<TQSearchView> weak = open();
  stage->driver().tap(weak.lock()->btnSearchCancel());
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{"host: cancel", "host: willClose"}));
  // The end values of the fade can be read as soon as the animation starts: the history is at
  // alpha 0 and the field has shrunk to the middle, 375 / 2 = 187.5. The screen itself stays on
  // top until the duration has passed.
  EXPECT_EQ(weak.lock()->vSearchHistory()->alpha(), 0);
  EXPECT_EQ(weak.lock()->tfSearch()->frame(), (ui::Rect{187.5, 27, 0, 30}));
  EXPECT_EQ(stage->topClass(), "TQSearchView");
  qvtest::advance(TQSearchView::kAnimationDuration);
  stage->settle();
  EXPECT_NE(stage->topClass(), "TQSearchView");
  EXPECT_TRUE(weak.expired());
}

TEST_F(SearchViewTest, MadeByNameItBuildsFromItsArgumentsAsItOpens) {
  std::weak_ptr<TQSearchView> weak;
  {
    auto search =
        std::dynamic_pointer_cast<TQSearchView>(base::ClassRegistry::create("TQSearchView"));
    ASSERT_TRUE(search);
    // The registry makes the screen without a frame or arguments, so there is no field until it is
    // opened.
    EXPECT_FALSE(search->tfSearch());
    // Must be set before openView, since the screen builds itself from these arguments while it
    // opens.
    screen_arguments::set(*search, {{"isShowCancelButton", true}, {"viewStyle", 3}});
    stage->navigator->openView(search, 0, 0);
    EXPECT_TRUE(search->tfSearch()) << "built as it opens, not when the opening ends";
    qvtest::advance(TQSearchView::kAnimationDuration);
    stage->settle();
    ASSERT_TRUE(search->btnSearchCancel());
    EXPECT_EQ(search->btnSearchCancel()->alpha(), 1);
    EXPECT_EQ(search->viewStyle(), 3u);
    EXPECT_EQ(search->tfSearch()->frame(), (ui::Rect{10, 27, stage->bounds().width() - 70, 30}));
    // The strong pointer ends with this block. From here the test holds the screen weakly and can
    // check that closing releases it.
    weak = search;
  }
  EXPECT_TRUE(stage->driver().tap(weak.lock()->btnSearchCancel()));
  qvtest::advance(TQSearchView::kAnimationDuration);
  stage->settle();
  EXPECT_NE(stage->topClass(), "TQSearchView");
  EXPECT_TRUE(weak.expired());
}

TEST_F(SearchViewTest, Gallery) {
  qvtest::Gallery gallery("market");
  // The test replaces the slot for the recommendation counts and puts the earlier set back at its
  // end.
  const ConfigValues::Slots savedSlots = ConfigValues::slots();
  const auto shot = [&](const std::string& state) {
    stage->settle();
    EXPECT_FALSE(gallery.addScreen("TQSearchView", state).empty()) << state;
  };
  // Dismisses open alerts and the keyboard before closing the screen, so that neither shows up in
  // the next picture.
  const auto closeSearch = [&](const std::shared_ptr<TQSearchView>& search) {
    for (const auto& alert : ui::AlertView::shownAlerts()) {
      alert->dismissWithClickedButtonIndex(0, false);
    }
    search->resignKeyBoard();
    stage->navigator->closeView(search, 0);
    stage->settle();
  };
  {
    auto search = open();
    qvtest::advance(1);
    shot("history-empty");
    closeSearch(search);
  }
  ASSERT_TRUE(TQCacheManager::setSearchHistory(
      base::Json::array({{{"seriesId", ""}, {"keyword", "奥迪"}},
                         {{"seriesId", "692"}, {"keyword", "朗逸"}},
                         {{"seriesId", ""}, {"keyword", "宝马3系"}},
                         {{"seriesId", ""}, {"keyword", "本田雅阁"}},
                         {{"seriesId", ""}, {"keyword", "丰田"}}})));
  ConfigValues::slots().searchRecommendCounts = [] {
    // Gives a badge of two digits and one of three; the other keywords in the history have no
    // count.
    return std::optional<base::Json>(base::Json{{"奥迪", 12}, {"朗逸", 120}});
  };
  {
    auto search = open();
    qvtest::advance(1);
    shot("history-badges");
    stage->driver().tap(search->vSearchHistory()->btnClean());
    qvtest::advance(0.5);
    shot("alert-clear");
    closeSearch(search);
  }
  {
    auto search = open();
    stage->driver().tap(search->tfSearch());
    stage->driver().typeText("奥迪");
    qvtest::advance(0.5);
    EXPECT_TRUE(search->voiceBtn()->isHidden());
    shot("typing");
    stage->driver().typeText("\n");
    answer();
    qvtest::advance(1);
    shot("results");
    closeSearch(search);
  }
  {
    auto search = open();
    // The permission is refused before the tap, because the tap is what makes the screen check it.
    device::StandIns::audioSession().setRecordPermission(device::RecordPermission::Denied);
    stage->driver().tap(search->voiceBtn());
    ASSERT_TRUE(qvtest::runUntil([] { return !ui::AlertView::shownAlerts().empty(); }));
    qvtest::advance(0.5);
    shot("alert-microphone");
    closeSearch(search);
  }
  ConfigValues::slots() = savedSlots;
}

}  // namespace
}  // namespace markettest
