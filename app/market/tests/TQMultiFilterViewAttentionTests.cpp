// The filter screen's subscriptions on the wire (add, cancel, the answer of an existing one, the
// overlays) and its filter history: the texts of an entry, one entry per set of conditions, at
// most eleven, a restore swapping entries in both lists, entries read back as records.

#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQMultiFilterHistory.h"
#include "app/market/tests/FilterScreenStage.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/notification_center.h"
#include "tests/support/base/class_stand_in.h"

namespace {

using markettest::FilterScreenStage;
using markettest::kAddPath;
using markettest::kCarSearchPath;
using markettest::kDeletePath;
using markettest::kEditPath;

// Helpers for reading the subscribe button and the latest form sent to a path. Tests that loop
// clear the server's requests between passes, as these helpers would otherwise find an earlier
// one.
class SubscriptionTest : public FilterScreenStage {
 protected:
  std::string subscribeTitle() const {
    return shown()->btnSubscribe()->currentTitle().value_or("");
  }
  // An empty string means that no request was made to the path, so a search for a part in it fails
  // and does not crash.
  std::string formOf(const std::string& path) const {
    auto requests = server.requestsFor(path);
    return requests.empty() ? "" : markettest::lines(requests.back().form);
  }
  // Gives no value both when nothing was sent to the path and when the latest form lacks the key.
  std::optional<std::string> formValue(const std::string& path, const std::string& key) const {
    auto requests = server.requestsFor(path);
    return requests.empty() ? std::nullopt : requests.back().formValue(key);
  }
  // The panel of a row opened while an overlay shows: passes or is blocked.
  bool rowOpensPanel(const std::string& row) {
    tapRow(row);
    const bool opened = stage->topClass() == "TQFilterOptionView";
    if (opened) {
      // Closes the panel again through its backdrop, so the caller finds the filter screen on top
      // whether or not the row opened.
      stage->driver().tapAt({20, 300});
      stage->settle();
    }
    return opened;
  }
};

TEST_F(SubscriptionTest, SubscribingThenCancellingInStyleZero) {
  // The answers to both requests are held at gates. This keeps each overlay up long enough to
  // check its text and whether it lets touches through.
  server.on("POST", kAddPath, [](const qvtest::ReceivedRequest&) {
    auto reply = qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"id": 77}})");
    reply.gate = "add";
    return reply;
  });
  server.on("POST", kDeletePath, [](const qvtest::ReceivedRequest&) {
    auto reply = qvtest::Reply::json(R"({"returncode": 0, "message": ""})");
    reply.gate = "delete";
    return reply;
  });
  // Collects the object of each refreshAttention notice. Comparing with the screen's address later
  // checks both the sender and that it was posted once.
  std::vector<const void*> posted;
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, "refreshAttention", nullptr,
      [&](const base::Notification& note) { posted.push_back(note.object); });
  auto groups = ConfigValues::separateFilterDefinition()->filter;
  markettest::choose(*markettest::rowOf(groups, "priceregion"), "10-15万");
  auto made = open(0, groups);
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = "33";
  made->setSelectedCarModel(car);

  tapButton(made->btnSubscribe());
  EXPECT_EQ(ui::ProgressHUD::status(), "正在订阅...");
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("add") == 1; }, 5));
  EXPECT_TRUE(rowOpensPanel("里程"));  // the adding overlay lets touches through
  // From here the answer can arrive. Title, flag and id all change with it, the id 77 coming from
  // the reply and being used by the cancel below.
  server.openGate("add");
  ASSERT_TRUE(qvtest::runUntil([&] { return subscribeTitle() == "已订阅"; }, 5));
  EXPECT_TRUE(made->attentionAdded());
  EXPECT_EQ(made->attentionID(), 77);
  EXPECT_EQ(posted, (std::vector<const void*>{made.get()}));
  // Without a message the overlay goes.
  qvtest::advance(1);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
  const std::string form = formOf(kAddPath);
  // The test chose just a price and a car; ispic, dealertype and the three area values have to be
  // added by the screen itself.
  for (const char* part : {"priceregion=10-15", "ispic=1", "dealertype=9", "brandid=33",
                           "cid=440300", "pid=440000", "areaid=3"})
    EXPECT_NE(form.find(part), std::string::npos) << part << " in " << form;
  // "car=" is empty because the car has a brand id but no name. A screen without a car is logged
  // as "car=none".
  EXPECT_EQ(stage->log().take(),
            (qvtest::EventLog::Lines{"opener: added while shown 价格=10-15万 car="}));

  // The second tap cancels; its overlay blocks touches, and a tap on it gives the cancel up.
  tapButton(made->btnSubscribe());
  EXPECT_EQ(ui::ProgressHUD::status(), "正在取消订阅...");
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("delete") == 1; }, 5));
  EXPECT_EQ(formValue(kDeletePath, "id"), "77");
  // This tap falls on the blocking overlay, so it is the one that gives the cancel up as well as
  // the proof that the row was not reached.
  EXPECT_FALSE(rowOpensPanel("里程"));
  // The gate is still closed, so the count can reach 0 only because the request was dropped on
  // this side. The subscription therefore has to keep its title.
  EXPECT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }, 5));
  EXPECT_EQ(subscribeTitle(), "已订阅");
  server.openGate("delete");
  tapButton(made->btnSubscribe());
  ASSERT_TRUE(qvtest::runUntil([&] { return subscribeTitle() == "+订阅"; }, 5));
  EXPECT_FALSE(made->attentionAdded());
  // The reply's message is empty, so this text is the screen's own.
  EXPECT_EQ(ui::ProgressHUD::status(), "取消订阅成功");
}

TEST_F(SubscriptionTest, LeavingCancelsTheSubscriptionAndItsOverlay) {
  server.on("POST", kAddPath, [](const qvtest::ReceivedRequest&) {
    auto reply = qvtest::Reply::json(R"({"returncode": 0, "message": "订阅成功"})");
    reply.gate = "add";
    return reply;
  });
  auto made = open(0, ConfigValues::separateFilterDefinition()->filter);
  tapButton(made->btnSubscribe());
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("add") == 1; }, 5));
  tapButton(made->tbTop()->btnLeft());
  // The test's pointer must go first; with it alive the screen could not expire, whatever the
  // stack does.
  made.reset();
  stage->settle();
  EXPECT_TRUE(screen.expired());
  EXPECT_EQ(APIHelper::runningCount(), 0);
  EXPECT_FALSE(ui::ProgressHUD::isVisible());
  // Releases the answer that is still waiting at the gate, after the checks that leaving did not
  // depend on it.
  server.openGate("add");
}

TEST_F(SubscriptionTest, AnExistingSubscriptionCountsInStyleZeroOnly) {
  // The return code is not 0, yet the result has an id. Style 0 takes this as subscribed with id
  // 5, while style 2 shows the message and keeps its button and an id of 0.
  server.on("POST", kAddPath,
            qvtest::Reply::json(
                R"({"returncode": 2049526, "message": "已订阅过该条件", "result": {"id": 5}})"));
  for (unsigned style : {0u, 2u}) {
    SCOPED_TRACE(style);
    auto made = open(style, ConfigValues::separateFilterDefinition()->filter);
    tapButton(made->btnSubscribe());
    ASSERT_TRUE(awaitRequests(kAddPath, 1));
    ASSERT_TRUE(qvtest::runUntil([] { return ui::ProgressHUD::status() == "已订阅过该条件"; }, 5));
    EXPECT_EQ(made->attentionAdded(), style == 0);
    EXPECT_EQ(made->attentionID(), style == 0 ? 5 : 0);
    EXPECT_EQ(subscribeTitle(), style == 0 ? "已订阅" : "确认添加");
    // In style 2 the subscription sends the dealer type the definition leaves unset.
    if (style == 2) {
      EXPECT_EQ(formValue(kAddPath, "dealertype"), "9");
    }
    // An existing subscription is not reported to the opener as added, and the screen stays open
    // in either style.
    EXPECT_TRUE(stage->log().take().empty());
    stage->settle();
    EXPECT_FALSE(screen.expired());
    tapButton(made->tbTop()->btnLeft());
    made.reset();
    stage->settle();
    stage->log().take();
    // Without this, awaitRequests(kAddPath, 1) would be met by the first pass. The overlay is
    // dismissed for the same reason, as its text is the one the next pass waits for.
    server.clearRequests();
    ui::ProgressHUD::dismiss();
  }
}

// Follows the order of the reports: the opener first hears of the subscription while the screen is
// still shown, then of the changed conditions, and then the screen goes.
TEST_F(SubscriptionTest, StyleTwoTellsTheOpenerThenCloses) {
  server.on(
      "POST", kAddPath,
      qvtest::Reply::json(R"({"returncode": 0, "message": "订阅成功", "result": {"id": 9}})"));
  std::vector<const void*> posted;
  auto token = base::NotificationCenter::defaultCenter().observe(
      this, "refreshAttention", nullptr,
      [&](const base::Notification& note) { posted.push_back(note.object); });
  // The returned pointer is dropped on purpose of the check below: the screen can expire without a
  // reset. Later steps reach it through shown().
  open(2, ConfigValues::separateFilterDefinition()->filter);
  choose("价格", "10-15万");
  tapButton(shown()->btnSubscribe());
  ASSERT_TRUE(awaitRequests(kAddPath, 1));
  stage->harness.settle();
  EXPECT_EQ(stage->log().take(),
            (qvtest::EventLog::Lines{"opener: added while shown 价格=10-15万 car=none",
                                     "opener: changed 价格=10-15万 car=none"}));
  EXPECT_EQ(posted.size(), 1u);
  stage->settle();
  EXPECT_TRUE(screen.expired());
  // The server's message outlives the screen.
  EXPECT_TRUE(ui::ProgressHUD::isVisible());
  EXPECT_EQ(ui::ProgressHUD::status(), "订阅成功");
}

TEST_F(SubscriptionTest, StyleThreeEditsTheSubscriptionAndCloses) {
  // The answer waits at a gate, so that the overlay while editing shows however fast it comes.
  auto reply = qvtest::Reply::json(R"({"returncode": 0, "message": "修改成功"})");
  reply.gate = "edit";
  server.on("POST", kEditPath, reply);
  auto made = open(3, ConfigValues::separateFilterDefinition()->filter);
  // An edit has no id of its own to start from, so the subscription's id is set from outside and
  // must come back in the form and in the opener's log.
  made->setAttentionID(9);
  choose("价格", "10-15万");
  tapButton(made->btnSubscribe());
  EXPECT_EQ(ui::ProgressHUD::status(), "正在编辑订阅...");
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("edit") == 1; }, 10));
  server.openGate("edit");
  ASSERT_TRUE(awaitRequests(kEditPath, 1));
  stage->harness.settle();
  EXPECT_EQ(formValue(kEditPath, "id"), "9");
  EXPECT_EQ(formValue(kEditPath, "priceregion"), "10-15");
  EXPECT_EQ(formValue(kEditPath, "dealertype"), "9");
  // One edit gives two reports, the edited subscription with its id and then the conditions, just
  // as adding does in style 2.
  EXPECT_EQ(stage->log().take(),
            (qvtest::EventLog::Lines{"opener: edited 9 价格=10-15万 car=none",
                                     "opener: changed 价格=10-15万 car=none"}));
  EXPECT_EQ(ui::ProgressHUD::status(), "修改成功");
  made.reset();
  stage->settle();
  EXPECT_TRUE(screen.expired());
}

// Covers a refusal with an empty message, a body that is not JSON, an empty body and a refusal
// without a message field. In none of them may the progress overlay stay up.
TEST_F(SubscriptionTest, AnswersWithoutAMessageLeaveNoOverlay) {
  struct Case {
    const char* what;
    const char* path;
    qvtest::Reply reply;
    unsigned style;
  };
  const Case cases[] = {
      {"refused add", kAddPath, qvtest::Reply::json(R"({"returncode": 1, "message": ""})"), 0},
      {"unreadable add", kAddPath, qvtest::Reply::json("not json"), 0},
      {"empty add", kAddPath, qvtest::Reply::json(""), 0},
      {"refused edit", kEditPath, qvtest::Reply::json(R"({"returncode": 1})"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.on("POST", c.path, c.reply);
    auto made = open(c.style, ConfigValues::separateFilterDefinition()->filter);
    tapButton(made->btnSubscribe());
    ASSERT_TRUE(awaitRequests(c.path, 1));
    // Moves the manual clock on, so that an overlay that goes with time has gone.
    qvtest::advance(1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_FALSE(made->attentionAdded());
    // The test leaves by the back button, and then clears log and requests so that the next case
    // again counts from zero.
    tapButton(made->tbTop()->btnLeft());
    made.reset();
    stage->settle();
    stage->log().take();
    server.clearRequests();
  }
}

TEST_F(SubscriptionTest, AnyChangeOfTheConditionsResetsTheSubscribeButton) {
  server.on("POST", kAddPath,
            qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"id": 7}})"));
  auto made = open(0, ConfigValues::separateFilterDefinition()->filter);
  tapButton(made->btnSubscribe());
  ASSERT_TRUE(qvtest::runUntil([&] { return subscribeTitle() == "已订阅"; }, 5));
  // Changing one condition is enough: the button now offers a new subscription, because the one
  // just made no longer describes what is on screen.
  tapSwitch("含无图车源");
  EXPECT_EQ(subscribeTitle(), "+订阅");
  EXPECT_FALSE(made->attentionAdded());
  ASSERT_TRUE(awaitRequests(kCarSearchPath, 1));
  // The switch is worded the other way round from the parameter: turning on 含无图车源 changes ispic
  // from its usual 1 to 0.
  EXPECT_EQ(server.requestsFor(kCarSearchPath).back().queryValue("ispic"), "0");
}

// ---- Filter history ----

using HistoryTest = FilterScreenStage;

TEST_F(HistoryTest, AnEntrySaysWhatWasChosen) {
  // An entry has three texts: title for the car, empty here as none is chosen; subTitle for price,
  // mileage and age, with 不限 where nothing is set; tailTitle for the rest.
  struct Case {
    const char* what;
    std::function<void(const markettest::FilterItems&)> choose;
    const char* title;
    const char* subTitle;
    const char* tailTitle;
  };
  const Case cases[] = {
      {"nothing", [](const auto&) {}, "", "价格不限，里程不限，车龄不限", "在售车源，有图车源"},
      {"price and a custom mileage",
       [](const auto& groups) {
         markettest::choose(*markettest::rowOf(groups, "priceregion"), "10-15万");
         markettest::chooseCustom(*markettest::rowOf(groups, "mileageregion"), "3-5");
       },
       "", "10-15万，3-5万公里，车龄不限", "在售车源，有图车源"},
      {"levels and sold cars",
       [](const auto& groups) {
         // SUV is chosen before 中型车, but the expected text has them the other way round, so the
         // summary follows the order of the options and not that of the taps.
         markettest::choose(*markettest::rowOf(groups, "levelid"), "SUV");
         markettest::choose(*markettest::rowOf(groups, "levelid"), "中型车");
         markettest::rowOf(groups, "dealertype")->selected = 1;
       },
       "", "价格不限，里程不限，车龄不限", "中型车，SUV，含已售车源，有图车源"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The history is kept in two stored lists, and both must be emptied or the entry of an earlier
    // case would break the count of one below.
    TQCacheManager::removeMultiFilterHistory();
    TQCacheManager::removeMultiFilterHistoryArray();
    auto groups = ConfigValues::separateFilterDefinition()->filter;
    c.choose(groups);
    auto made = open(0, groups);
    // Confirming is what writes the entry, so a case with nothing chosen is recorded too.
    tapButton(made->btnSure());
    made.reset();
    stage->settle();
    stage->log().take();
    auto entries = TQMultiFilterHistory::conditions();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, c.title);
    EXPECT_EQ(entries[0].subTitle, c.subTitle);
    EXPECT_EQ(entries[0].tailTitle, c.tailTitle);
    EXPECT_EQ(entries[0].dictFilter.value("ispic", ""), "1");
  }
}

TEST_F(HistoryTest, ATreeOfOneGroupReadsTheMissingGroupAsEmpty) {
  auto groups = ConfigValues::separateFilterDefinition()->filter;
  // Leaves the first group alone. The tail text then comes out empty, and the stored tree keeps
  // its single group without being filled up.
  groups.resize(1);
  auto made = open(0, groups);
  tapButton(made->btnSure());
  made.reset();
  stage->settle();
  auto entries = TQMultiFilterHistory::conditions();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].tailTitle, "");
  ASSERT_TRUE(TQMultiFilterHistory::restores().at(0).arrFilter);
  EXPECT_EQ(TQMultiFilterHistory::restores()[0].arrFilter->size(), 1u);
}

TEST_F(HistoryTest, TheSameConditionsTwiceLeaveOneEntryInFrontKeepingItsSubscription) {
  // Each call starts from a new copy of the definition, so the price of one round does not carry
  // over to the next.
  auto confirm = [&](const std::string& price, long long attentionID) {
    auto groups = ConfigValues::separateFilterDefinition()->filter;
    markettest::choose(*markettest::rowOf(groups, "priceregion"), price);
    auto made = open(0, groups);
    made->setAttentionID(attentionID);
    tapButton(made->btnSure());
    made.reset();
    stage->settle();
    stage->log().take();
  };
  confirm("10-15万", 41);
  confirm("5-8万", 0);
  // Same conditions as the first round but with id 0. The older entry is replaced and the new one
  // goes to the front, taking over the 41, so two entries remain out of three rounds.
  confirm("10-15万", 0);
  auto entries = TQMultiFilterHistory::conditions();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].subTitle, "10-15万，里程不限，车龄不限");
  EXPECT_EQ(entries[0].attentionID, 41);
  EXPECT_EQ(entries[1].subTitle, "5-8万，里程不限，车龄不限");
  // The list of conditions and the list of restores must stay equally long, since a row number is
  // used for both.
  EXPECT_EQ(TQMultiFilterHistory::restores().size(), 2u);
  // The area travels as a record.
  ASSERT_TRUE(entries[0].mArea);
  EXPECT_EQ(entries[0].mArea->cName, "深圳");
}

TEST_F(HistoryTest, ElevenEntriesAtMostTheOldestGoing) {
  TQMultiFilterHistory::Restore restore;
  // Records 车0 to 车12, newest first. With room for eleven, 车0 and 车1 drop out and 车2 is last. The
  // titles differ so that no entry counts as a repeat of another.
  for (int n = 0; n < 13; ++n) {
    TQMultiFilterHistory::Conditions entry;
    entry.title = "车" + std::to_string(n);
    TQMultiFilterHistory::record(entry, restore);
  }
  auto entries = TQMultiFilterHistory::conditions();
  ASSERT_EQ(entries.size(), 11u);
  EXPECT_EQ(entries.front().title, "车12");
  EXPECT_EQ(entries.back().title, "车2");
  EXPECT_EQ(TQMultiFilterHistory::restores().size(), 11u);
}

TEST_F(HistoryTest, RestoringSwapsTheEntryWithTheFirstAndReportsIt) {
  // Three confirmed sets: 5-8万 with 奥迪, 8-10万 without a car, 10-15万 without a car.
  for (const char* price : {"5-8万", "8-10万", "10-15万"}) {
    auto groups = ConfigValues::separateFilterDefinition()->filter;
    markettest::choose(*markettest::rowOf(groups, "priceregion"), price);
    auto made = open(0, groups);
    // Compares as std::string, because two char pointers would be compared by address.
    if (std::string(price) == "5-8万") {
      auto car = std::make_shared<TQSelectedCarModel>();
      car->mBrand->BrandId = "33";
      car->mBrand->Name = "奥迪";
      made->setSelectedCarModel(car);
    }
    tapButton(made->btnSure());
    made.reset();
    stage->settle();
  }
  stage->log().take();
  // Cuts each subTitle at its first full-width comma, which leaves the price: "5-8万，里程不限，车龄不限"
  // becomes "5-8万".
  auto subtitles = [] {
    std::vector<std::string> texts;
    for (const auto& entry : TQMultiFilterHistory::conditions())
      texts.push_back(entry.subTitle.substr(0, entry.subTitle.find("，")));
    return texts;
  };
  ASSERT_EQ(subtitles(), (std::vector<std::string>{"10-15万", "8-10万", "5-8万"}));

  // A row outside the lists changes nothing and keeps the screen open.
  auto made = open(0);
  // With three entries the valid rows are 0 to 2, so 3 is the first one past the end, and -1
  // checks the other side.
  made->multiFilterHistoryListView(*made, 3);
  made->multiFilterHistoryListView(*made, -1);
  EXPECT_FALSE(screen.expired());
  EXPECT_EQ(subtitles(), (std::vector<std::string>{"10-15万", "8-10万", "5-8万"}));

  // Row 2 changes places with row 0 and row 1 stays put, so 10-15, 8-10, 5-8 becomes 5-8, 8-10,
  // 10-15. Moving the entry to the front would give a different order.
  made->multiFilterHistoryListView(*made, 2);
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{"opener: changed 价格=5-8万 car=奥迪"}));
  EXPECT_EQ(made->dictCarParams(), (base::Json{{"brandid", "33"}}));
  // The car is also written into the brand row of the groups handed to the opener, so its summary
  // shows the name.
  EXPECT_EQ(TQMultiFilterCell::summaryOfItem(*markettest::rowOf(opener->groups, "brand")), "奥迪");
  EXPECT_EQ(subtitles(), (std::vector<std::string>{"5-8万", "8-10万", "10-15万"}));
  auto restores = TQMultiFilterHistory::restores();
  ASSERT_EQ(restores.size(), 3u);
  // The restores have to swap in step with the conditions: the one with the car is now first, and
  // the one moved to row 2 has none.
  EXPECT_TRUE(restores[0].mSelectedCar);
  EXPECT_FALSE(restores[2].mSelectedCar);
  made.reset();
  stage->settle();

  // An entry without a car clears the screen's car.
  made = open(0);
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = "1";
  made->setSelectedCarModel(car);
  // After the earlier swap row 1 is still 8-10万, which was saved without a car. The car set above
  // must not survive the restore, neither as the model nor in the parameters.
  made->multiFilterHistoryListView(*made, 1);
  EXPECT_EQ(stage->log().take(), (qvtest::EventLog::Lines{"opener: changed 价格=8-10万 car=none"}));
  EXPECT_FALSE(made->mSelectedCar());
  EXPECT_TRUE(made->dictCarParams().empty());
  made.reset();
  stage->settle();
}

TEST_F(HistoryTest, TheHistoryListOpensOnlyWhereItExists) {
  // Stands in for the list's class with nothing, for the length of this test. The history button
  // must then leave the filter screen on top.
  qvtest::ClassStandIn missing{"TQMultiFilterHistoryListView", std::nullopt};
  auto made = open(0);
  qvtest::advance(1);  // past the tap debounce
  made->onClickFilterHistoryBtn();
  stage->settle();
  EXPECT_EQ(stage->topClass(), "TQMultiFilterView");
}

}  // namespace
