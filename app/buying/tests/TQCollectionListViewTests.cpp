// The purchase list as a dealer uses it: its tabs and groups, the empty views, the contact menu,
// calls and text messages with what each records, and the call-outcome panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/buying/TQCarDetailView.h"
#include "app/buying/TQCollectionListView.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/records/TQFavoritesModel.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value_types.h"
#include "platform/base/notification_center.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace buyingtest {
namespace {

using Json = base::Json;

// The state picks the tab: "0" is 待联系, "1" is 已联系 and "2" is 忽略的. Tips and quote are the same for
// each car, so a changed value in the store comes from the action under test. The name is "车" plus
// the id, which lets tapRow find the car.
TQFavoritesModel filedCar(const std::string& id, const std::string& day, const std::string& series,
                          const char* state = "0") {
  return purchaseEntry(id, "车" + id, day, series, state, "卖家一口价", "5.2");
}

class PurchaseListTest : public CarDetailScreenTest {
 protected:
  // Swaps in an empty set of slots and keeps the old one, so monitorCall is the only slot filled
  // here.
  void SetUp() override {
    CarDetailScreenTest::SetUp();
    savedSlots_ = std::exchange(ShellSlots::slots(), ShellSlots::Slots{});
    ShellSlots::slots().monitorCall = [this](const std::string& phone) {
      watched.push_back(phone);
      // The count of watched calls serves as the call's token: the first dial gets 1, the second
      // 2. Tests post the same number to end that call.
      return long(watched.size());
    };
  }
  // The slots outlive the fixture and the lambda captures this, so the old set must go back before
  // the fixture is destroyed.
  void TearDown() override {
    ShellSlots::slots() = std::move(savedSlots_);
    CarDetailScreenTest::TearDown();
  }
  // A failed ASSERT in a helper like this leaves the helper only; the test itself goes on.
  void file(const TQFavoritesModel& entry) { ASSERT_TRUE(TQCacheManager::saveCarToFavourite(entry)); }
  std::shared_ptr<TQCollectionListView> openList() {
    auto list = TQCollectionListView::create(navigator->vMain()->bounds());
    navigator->openView(list, 1, 0);
    settle();
    return list;
  }
  // The section headers' texts and each section's car names, as the table shows them.
  std::vector<std::string> shown(TQCollectionListView& list) {
    // Reads the list's grouped data, not the views, and gives one line per group, such as "03月05日:
    // 车4 车1". Tests that care about the screen look up labels as well.
    std::vector<std::string> lines;
    for (const auto& [key, entries] : list.getListData()) {
      std::string line = TQCollectionListView::headerText(key) + ":";
      for (const auto& entry : entries) line += " " + entry->name.value_or("");
      lines.push_back(line);
    }
    settle();
    return lines;
  }
  // Reads the saved record back as type, date, [tips] and [quote], for example "0 2016年03月05日
  // [卖家一口价] [5.2]", or "none" when the car isn't filed.
  std::string stored(const std::string& id) const {
    auto row = TQCacheManager::existInFavourites(id);
    if (!row) return "none";
    return base::stringValue(base::member(*row, "CollectionType")) + " " +
           base::stringValue(base::member(*row, "CollectionDate")) + " [" +
           base::stringValue(base::member(*row, "Tips")) + "] [" +
           base::stringValue(base::member(*row, "BookPrice")) + "]";
  }
  void tapTitle(const char* title) {
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(title))) << title;
    settle();
  }
  // Taps the row that shows the car `name`.
  void tapRow(const char* name) {
    std::shared_ptr<ui::View> row = driver().findOne<ui::Label>(name);
    while (row && !std::dynamic_pointer_cast<ui::TableViewCell>(row)) row = row->superview();
    ASSERT_TRUE(row && driver().tap(row)) << name;
    settle();
  }
  // Plays the shell's part by posting the end of a call. The token in the outcome decides whether
  // the list takes it as its own.
  void callEnds(const Json& outcome) {
    base::NotificationCenter::defaultCenter().post(ShellSlots::kCallConnectedNotification, nullptr,
                                                   outcome);
    settle();
  }
  // Taps "拨打电话" and answers the question before the dial (the call stand-in is not needed).
  void dial() {
    tapTitle("拨打电话");
    // Checked before front(), which needs a shown alert. Button 0 is the answer that goes ahead
    // with the call.
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    ui::AlertView::shownAlerts().front()->dismissWithClickedButtonIndex(0, false);
    settle();
  }
  // Recording stamps the current day, so expected dates are computed. The format is a parameter
  // because a call is filed as "yyyy年MM月dd日" and a text message as "yyyy-MM-dd".
  static std::string day(const char* format) {
    return OMG::stringFromDateWithFormat(format, base::Date::now()).value_or("");
  }

  // Numbers handed to monitorCall, in order; its size is also the latest token.
  std::vector<std::string> watched;

 private:
  ShellSlots::Slots savedSlots_;
};

TEST(TQCollectionListViewHeader, ShowsADaysMonthAndDayElseTheKeyWhole) {
  struct Case {
    const char* key;
    const char* shown;
  };
  // Only a key written with 年, 月 and 日 loses its year. A dashed date, a series name and an empty
  // key come back unchanged.
  const Case cases[] = {{"2016年03月05日", "03月05日"}, {"2016-03-05", "2016-03-05"},
                        {"宝马3系", "宝马3系"},        {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(TQCollectionListView::headerText(c.key), c.shown) << c.key;
}

TEST_F(PurchaseListTest, GroupsATabsEntriesByDayOrSeriesNewestFirst) {
  file(filedCar("1", "2016年03月05日", "宝马3系"));
  file(filedCar("2", "2016年03月04日", "奥迪A4L"));
  file(filedCar("3", "2016-03-05", "宝马3系"));
  file(filedCar("4", "2016年03月05日", "奥迪A4L"));
  file(filedCar("5", "2016年03月05日", "宝马3系", "1"));
  auto list = openList();
  EXPECT_EQ(driver().findOne<ui::Button>("待联系")->frame().size, (ui::Size{125, 34}));
  // Days are grouped by their text, so "2016年03月05日" and "2016-03-05" form two groups although
  // they are the same day. Inside a group the car filed last comes first, hence 4 before 1. Car 5
  // has state "1" and belongs to another tab.
  EXPECT_EQ(shown(*list), (std::vector<std::string>{"03月05日: 车4 车1", "2016-03-05: 车3",
                                                    "03月04日: 车2"}));
  ASSERT_TRUE(driver().find<ui::Label>("03月05日"));
  EXPECT_EQ(driver().find<ui::Label>("03月05日")->superview()->frame().height(), 33);

  // The grouping in use chosen again: nothing happens.
  takeAnalytics();
  tapTitle("分组");
  tapTitle("按时间分组");
  EXPECT_TRUE(takeAnalytics().empty());
  tapTitle("分组");
  tapTitle("按车系分组");
  EXPECT_EQ(takeAnalytics().front(), R"(getCarTodoGroup {"item":"按车系分组"})");
  EXPECT_EQ(list->type(), 1u);
  // By series the spelling of the day no longer splits cars: 3 and 1 share a group.
  EXPECT_EQ(shown(*list), (std::vector<std::string>{"奥迪A4L: 车4 车2", "宝马3系: 车3 车1"}));

  tapTitle("已联系");
  // The chosen grouping carries over to the other tab, so the header is the series and not a day.
  EXPECT_EQ(shown(*list), (std::vector<std::string>{"宝马3系: 车5"}));
  closeAndCheckFreed(std::move(list));
}

TEST_F(PurchaseListTest, AnEmptyTabShowsItsEmptyViewUntilAnEntryIsFiledElsewhere) {
  auto list = openList();
  EXPECT_TRUE(driver().find<ui::Label>("例如："));
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"getCarTodoEmptyView"}));
  tapTitle("待联系");
  tapTitle("待联系");
  // The event from opening the list was already taken above, so the single one here comes from the
  // two taps together.
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"getCarTodoEmptyView"}))
      << "a tab tapped twice acts once";
  tapTitle("忽略的");
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"getCarIgnoreEmptyView"}));
  EXPECT_FALSE(driver().find<ui::Label>("例如："));
  // Written straight to the store with no tap on the list. The open tab has to refresh by itself,
  // and its event changes from the empty view's to the filled one's.
  file(filedCar("9", "2016年03月05日", "宝马3系", "2"));
  settle();
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"getCarIgnoreView"}));
  EXPECT_TRUE(driver().find<ui::Label>("车9"));
  // Tab 2's rows do nothing.
  tapRow("车9");
  // The sheet may never have been created, so null counts as closed too.
  EXPECT_TRUE(list->sheetView() == nullptr || list->sheetView()->isHidden());
  closeAndCheckFreed(std::move(list));
}

// A row tapped again while its menu still slides away opens the menu again, and it stays.
TEST_F(PurchaseListTest, AMenuOpenedAgainWhileTheLastSlidesAwayStaysOpen) {
  file(filedCar("1", "2016年03月05日", "宝马3系"));
  auto list = openList();
  tapRow("车1");
  // There is no settle here on purpose: the sheet must still be sliding when the row is tapped.
  // The end of that first slide must not hide the menu just reopened.
  list->onTap();
  tapRow("车1");
  EXPECT_FALSE(list->sheetView()->isHidden());
  EXPECT_TRUE(driver().find<ui::Button>("拨打电话"));
  // A normal close, left to finish, shows that reopening didn't stop the sheet from hiding.
  list->onTap();
  settle();
  EXPECT_TRUE(list->sheetView()->isHidden());
  closeAndCheckFreed(std::move(list));
}

TEST_F(PurchaseListTest, RecordsItsOwnCallsKeepingWhatTheLastOutcomeNoted) {
  file(filedCar("1", "2016年03月05日", "宝马3系"));
  file(filedCar("2", "2016年03月05日", "宝马3系"));
  auto list = openList();
  tapRow("车1");
  ASSERT_TRUE(list->sheetView());
  EXPECT_EQ(list->sheetView()->frame().height(), TQCollectionListView::kSheetHeight);
  EXPECT_EQ(driver().findOne<ui::Button>("拨打电话")->frame().width(), 167.5);
  EXPECT_EQ(driver().findOne<ui::Button>("发送短信")->frame().width(), 167.5);
  EXPECT_TRUE(driver().find<ui::Label>("王五（个人）"));
  EXPECT_TRUE(driver().find<ui::Label>("13900000000（广州）"));
  dial();
  EXPECT_EQ(watched, (std::vector<std::string>{"13900000000"}));
  takeAnalytics();

  // Another screen's call and a call nobody armed change nothing.
  callEnds({{"status", "未接通"}, {"token", 7}, {"duration", "10秒内"}});
  callEnds({{"status", "未接通"}});
  EXPECT_EQ(stored("1"), "0 2016年03月05日 [卖家一口价] [5.2]");
  callEnds({{"status", "未接通"}, {"token", 1}, {"duration", "10秒内"}});
  // A missed call moves the car to type 1 and stamps today, but leaves tips and quote as they
  // were.
  EXPECT_EQ(stored("1"), "1 " + day("yyyy年MM月dd日") + " [卖家一口价] [5.2]");
  EXPECT_TRUE(list->sheetView()->isHidden());
  const auto events = takeAnalytics();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], "dialAction " + base::dumpJson({{"from", "收车单待联系"},
                                                       {"city", "广州"},
                                                       {"time", day("HH")},
                                                       {"type", "（个人）"},
                                                       {"status", "未接通"},
                                                       {"duration", "10秒内"}}));
  // The same call's end again: the screen no longer waits for it.
  callEnds({{"status", "接通"}, {"token", 1}});
  // An answered call would open the outcome panel, so the missing button proves that the repeated
  // token was ignored.
  EXPECT_FALSE(driver().find<ui::Button>("标记为待联系"));

  // "移出收车单" keeps the tags and the quote.
  tapRow("车2");
  tapTitle("移出收车单");
  // Only the type changes, to 2. The filing date stays, unlike after a call.
  EXPECT_EQ(stored("2"), "2 2016年03月05日 [卖家一口价] [5.2]");
  closeAndCheckFreed(std::move(list));
}

TEST_F(PurchaseListTest, TheOutcomePanelFilesTagsNoteAndQuoteOrNothingOnAnOutsideTap) {
  auto dealerCar = filedCar("1", "2016年03月05日", "宝马3系");
  dealerCar.userType = "（商家）";
  file(dealerCar);
  auto list = openList();
  tapRow("车1");
  dial();
  callEnds({{"status", "接通"}, {"token", 1}, {"duration", "10-30秒"}, {"time", 12}});
  EXPECT_TRUE(driver().find<ui::Button>("  车主是贩子"));
  auto price = std::static_pointer_cast<ui::TextField>(list->sheetView()->viewWithTag(10002));
  // The panel starts with the entry's saved quote, in the field tagged 10002.
  EXPECT_EQ(price->text(), "5.2");
  // An outside tap closes the panel and writes nothing.
  list->onTap();
  settle();
  // The type is still "0", so the row remains in this tab and can be called again below.
  EXPECT_EQ(stored("1"), "0 2016年03月05日 [卖家一口价] [5.2]");

  tapRow("车1");
  dial();
  // This is the second dial of the test, so its token is 2.
  callEnds({{"status", "接通"}, {"token", 2}});
  tapTitle("  该车已售出");
  tapTitle("  决定去看车");
  tapTitle("  该车已售出");
  // A tag's button toggles: "该车已售出" was tapped on and off again, which leaves the one tapped
  // between.
  EXPECT_EQ(list->tipsArr(), (std::vector<std::string>{"决定去看车"}));
  // Lowers the price by 0.1, from 5.2 to the 5.1 filed at the end.
  tapTitle("-");
  // Typing the note: the sheet rises just enough for the field to clear the keyboard, and
  // goes back once the keyboard hides.
  const ui::Rect resting = list->sheetView()->frame();
  auto note = std::static_pointer_cast<ui::TextField>(list->sheetView()->viewWithTag(10003));
  driver().tap(note);
  qvtest::advance(1);
  const double keyboardTop = ui::Keyboard::shared().frame().minY();
  // Without a keyboard reaching into the list, the position check below would pass with the sheet
  // never moving.
  ASSERT_LT(keyboardTop, list->bounds().height());
  const ui::Rect field = note->convertRectToView(note->bounds(), nullptr);
  // The field's bottom plus 10 ends at the keyboard's top, or stays at its resting place if that
  // is already higher. For example, with the keyboard at 400 and a resting value of 510 the sheet
  // rises 110; with a resting value of 390 it doesn't move.
  EXPECT_DOUBLE_EQ(field.maxY() + 10, std::min(keyboardTop, resting.minY() + note->frame().maxY() + 10));
  list->endEditing(true);
  qvtest::advance(1);
  EXPECT_EQ(list->sheetView()->frame(), resting);
  note->setText("周六看车");
  takeAnalytics();
  tapTitle("不再联系");
  // The event joins tags with a leading comma and reports the note separately, whereas the stored
  // tips have no leading comma.
  EXPECT_EQ(takeAnalytics().front(),
            "contactDoneMenuClick " +
                base::dumpJson({{"item", "不再联系"}, {"note", "周六看车"}, {"tag", ",决定去看车"}}));
  // The chosen tag comes first, then the note, and together they replace the old "卖家一口价". "不再联系"
  // files the car as type 1.
  EXPECT_EQ(stored("1"), "1 " + day("yyyy年MM月dd日") + " [决定去看车,周六看车] [5.1]");

  closeAndCheckFreed(std::move(list));
}

TEST_F(PurchaseListTest, AnEmptiedPriceFilesNoQuoteAndToContactStaysInTheTab) {
  file(filedCar("1", "2016年03月05日", "宝马3系"));
  auto list = openList();
  tapRow("车1");
  dial();
  callEnds({{"status", "接通"}, {"token", 1}});
  std::static_pointer_cast<ui::TextField>(list->sheetView()->viewWithTag(10002))->setText("");
  tapTitle("标记为待联系");
  // With no tag, note or price, both stored texts become empty, so the old values are overwritten
  // rather than kept. The type stays "0", but the date moves to today.
  EXPECT_EQ(stored("1"), "0 " + day("yyyy年MM月dd日") + " [] []");
  EXPECT_FALSE(driver().find<ui::Label>("卖家报价5.2万    卖家一口价"));
  EXPECT_TRUE(driver().find<ui::Label>("车1"));
  closeAndCheckFreed(std::move(list));
}

TEST_F(PurchaseListTest, TextsTheSellerAndRecordsOnlyASentMessage) {
  file(filedCar("1", "2016年03月05日", "宝马3系"));
  auto& composer = device::StandIns::messageComposer();
  auto list = openList();
  struct Refusal {
    bool available;
    bool canSend;
    const char* shown;
  };
  // Each case fails just one of the two conditions, so the toast shows which one was refused.
  for (const auto& refusal : {Refusal{false, true, "系统版本过低"},
                              Refusal{true, false, "您的设备不支持发送短信"}}) {
    composer.setAvailable(refusal.available);
    composer.setCanSendText(refusal.canSend);
    tapRow("车1");
    tapTitle("发送短信");
    EXPECT_EQ(toast(), refusal.shown);
    list->onTap();
    // The menu is closed and the toast allowed to pass, so the next round starts from the plain
    // list and reads its own toast.
    settleToast();
  }
  composer.setAvailable(true);
  composer.setCanSendText(true);
  tapRow("车1");
  tapTitle("发送短信");
  ASSERT_EQ(composer.messages().size(), 1u);
  EXPECT_EQ(composer.messages()[0].recipients, (std::vector<std::string>{"13900000000"}));
  // The text is filled with the entry's name, mileage and price.
  EXPECT_EQ(composer.messages()[0].body,
            "您好，我在Marlento看到您发的【车1】, 行驶【3.50万公里】, 售价【5.45万元】很感兴趣，"
            "我想了解一下车的情况。");
  composer.finish(device::MessageComposeResult::Failed);
  settle();
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->title(), "短信发送失败");
  EXPECT_TRUE(driver().find<ui::Button>("确定"));
  ui::AlertView::shownAlerts()[0]->dismissWithClickedButtonIndex(0, false);
  settle();
  // A failed message leaves the record untouched: same type, same date.
  EXPECT_EQ(stored("1"), "0 2016年03月05日 [卖家一口价] [5.2]");

  // The row isn't tapped again: after the failure alert the menu is still open.
  tapTitle("发送短信");
  takeAnalytics();
  composer.finish(device::MessageComposeResult::Sent);
  settle();
  // rfind from position 0 tests for a prefix, so only the event's name is checked, not its
  // details.
  EXPECT_EQ(takeAnalytics().front().rfind("msgAction ", 0), 0u);
  // A sent message moves the car to type 1 like a call does and keeps tips and quote, but writes
  // the day with dashes.
  EXPECT_EQ(stored("1"), "1 " + day("yyyy-MM-dd") + " [卖家一口价] [5.2]");
  closeAndCheckFreed(std::move(list));
}

TEST_F(PurchaseListTest, OpensTheCarOfAMenusSellerLineOrOfAContactedRow) {
  // The ids are numeric because opened compares them with the car's id as an integer.
  file(filedCar("5200046", "2016年03月05日", "宝马3系", "1"));
  file(filedCar("5200047", "2016年03月05日", "宝马3系", "0"));
  answerDetail(detailResult());
  auto list = openList();
  // Checks the topmost view, waits for its details to load, then closes it, so the list is in
  // front again for the next tap.
  auto opened = [&](long long carid) {
    auto detail = std::dynamic_pointer_cast<TQCarDetailView>(navigator->vMain()->subviews().back());
    EXPECT_TRUE(detail) << carid;
    if (!detail) return;
    EXPECT_EQ(detail->preTitle(), "收车单");
    EXPECT_EQ(base::integerValue(detail->mCarInfo()->carid), carid);
    EXPECT_TRUE(qvtest::runUntil([&] { return detail->mCarDetailInfo() != nullptr; }));
    settle();
    closeAndCheckFreed(std::move(detail));
  };
  // The menu's seller lines.
  tapRow("车5200047");
  // Taps the label's point on the screen instead of the label itself, so the touch goes to
  // whatever handles that spot in the menu.
  ASSERT_TRUE(driver().tapAt(driver().screenPointOf(*driver().findOne<ui::Label>("王五（个人）"))));
  settle();
  EXPECT_TRUE(list->sheetView()->isHidden());
  opened(5200047);
  tapTitle("已联系");
  // In this tab a row opens its car directly, with no menu between.
  tapRow("车5200046");
  opened(5200046);
  closeAndCheckFreed(std::move(list));
}

}  // namespace
}  // namespace buyingtest
