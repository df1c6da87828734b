// The car detail's contact actions as a dealer and another user take them: the sheets, filing
// into the purchase list, ignoring, text messages and calls with their statistics, the outcome
// sheet, and the purchase assistant.

#include <gtest/gtest.h>

#include "app/buying/TQCarDetailView.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/uikit/ShellSlots.h"
#include "platform/base/notification_center.h"
#include "platform/base/user_defaults.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace buyingtest {
namespace {

using Json = base::Json;

// Takes the car detail's contact actions through their buttons and reads what they leave behind:
// the stored row of car 5200046, the requests the server received, notices and toasts. openLoaded
// prepares the answer and opens the screen, tap presses a button by its title and lets animations
// end, and stored reduces the row to one line. There "0 [] []" is a car in the purchase list and
// "2 [] []" one taken out or ignored. The outcome sheet is reached by the connected notice or
// directly through onCallConnected.
class CarDetailContactTest : public CarDetailScreenTest {
 protected:
  // The answer has to be set before the screen opens and asks for it. The list item takes its
  // seller kind from the same result, so list and detail agree.
  std::shared_ptr<TQCarDetailView> openLoaded(const Json& result = detailResult()) {
    answerDetail(result);
    auto screen = openDetail(listItem(5200046, base::integerValue(base::member(result, "sourceid"))));
    EXPECT_TRUE(screen->mCarDetailInfo());
    return screen;
  }
  // The stored row of the car: state, tags and quote.
  std::string stored() const {
    // "none" means no row at all, which differs from a row with empty tags and quote.
    auto row = TQCacheManager::existInFavourites("5200046");
    if (!row) return "none";
    return base::stringValue(base::member(*row, "CollectionType")) + " [" +
           base::stringValue(base::member(*row, "Tips")) + "] [" +
           base::stringValue(base::member(*row, "BookPrice")) + "]";
  }
  void tap(const char* title) {
    // Titles are matched as written, including the two leading blanks of the outcome tags. A
    // failed ASSERT leaves only this helper, and the test goes on.
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(title))) << title;
    settle();
  }
};

// Among the tags listed, 10000 and 10004 file the car as 0 and the others as 2. Without a sender
// the ignore setting decides between 1 and 2.
TEST(CarDetailFilingRule, StateFollowsTheSenderAndTheIgnoreSetting) {
  struct Case {
    std::optional<int> tag;
    bool isIgnore;
    long state;
  };
  const Case cases[] = {
      {10000, false, 0}, {10001, false, 2}, {10002, false, 2}, {10003, false, 2},
      {10004, false, 0}, {10005, false, 2}, {10006, false, 2}, {10009, false, 2},
      {10010, false, 2}, {200000, false, 2}, {std::nullopt, false, 1}, {std::nullopt, true, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TQCarDetailView::stateForFiling(c.tag, c.isIgnore), c.state)
        << (c.tag ? *c.tag : -1) << " " << c.isIgnore;
}

// A sheet opened again while the last one still slides away stays open over its backdrop, and
// the next tap beside it closes it.
TEST_F(CarDetailContactTest, ASheetOpenedAgainWhileTheLastSlidesAwayStaysOpen) {
  auto screen = openLoaded();
  tap("收车");
  // No settle follows, because the sheet must still be sliding away when the button is tapped
  // again.
  driver().tapAt({187, 150});
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("收车")));
  settle();
  EXPECT_FALSE(screen->sheetView()->isHidden());
  EXPECT_TRUE(driver().find<ui::Label>("稍后联系"));
  driver().tapAt({187, 150});
  settle();
  EXPECT_TRUE(screen->sheetView()->isHidden());
  EXPECT_EQ(navigator->vMain()->subviews().back(), screen);
}

TEST_F(CarDetailContactTest, FilesTheCarOnceAndTakesItOutWithoutDeletingIt) {
  auto screen = openLoaded();
  // A tap beside the sheet closes it, files nothing and opens nothing below it.
  tap("收车");
  driver().tapAt({187, 150});
  settle();
  EXPECT_TRUE(screen->sheetView()->isHidden());
  EXPECT_EQ(stored(), "none");
  EXPECT_EQ(navigator->vMain()->subviews().back(), screen);
  tap("收车");
  EXPECT_TRUE(driver().find<ui::Label>("稍后联系"));
  EXPECT_TRUE(driver().find<ui::Label>("王五（个人）"));
  EXPECT_TRUE(driver().find<ui::Label>("13900000000（广州）"));
  tap("加入收车单（收藏）");
  EXPECT_EQ(stored(), "0 [] []");
  const auto entries = TQCacheManager::currentFavourites();
  ASSERT_EQ(entries.size(), 1u);
  const auto entry = entries.entry(0);
  // The sheet shows 王五（个人） and 13900000000（广州） as joined texts; the entry keeps name, kind, phone
  // and place apart.
  EXPECT_EQ(entry->quoteID, "5200046");
  EXPECT_EQ(entry->userType, "（个人）");
  EXPECT_EQ(entry->userName, "王五");
  EXPECT_EQ(entry->userPhone, "13900000000");
  EXPECT_EQ(entry->userLocation, "广州");
  EXPECT_EQ(entry->image, "http://photos.test/1s.jpg");
  // The order counts here: the number is refreshed before the list reloads.
  EXPECT_EQ(notices, (std::vector<std::string>{"refreshCollectionNum", "reloadList"}));

  tap("收车");
  EXPECT_TRUE(driver().find<ui::Label>("忽略该车源"));
  // Emptied so that front() below belongs to the removal and not to the filing.
  notices.clear();
  tap("移出收车单");
  // Taking the car out keeps its row and changes the state to 2. Filing it again sets the same row
  // back to 0, so there is still one entry.
  EXPECT_EQ(stored(), "2 [] []");
  EXPECT_EQ(notices.front(), "refreshCollectionNum");
  tap("收车");
  tap("加入收车单（收藏）");
  EXPECT_EQ(stored(), "0 [] []");
  EXPECT_EQ(TQCacheManager::currentFavourites().size(), 1u);
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailContactTest, TurnsTheSheetIntoTheOutcomeOnlyForItsOwnConnectedCall) {
  std::vector<std::string> watched;
  // The slots are shared by the whole process, so they are swapped for empty ones and put back at
  // the end. The hook refers to `watched` and must not stay behind when that goes out of scope.
  auto saved = std::exchange(ShellSlots::slots(), ShellSlots::Slots{});
  ShellSlots::slots().monitorCall = [&](const std::string& phone) {
    watched.push_back(phone);
    // The number of calls so far serves as the token, so this screen's call gets 1.
    return long(watched.size());
  };
  auto screen = openLoaded();
  tap("收车");
  tap("拨打电话");
  // The watch is armed while the dial still waits for its confirmation.
  EXPECT_EQ(watched, (std::vector<std::string>{"13900000000"}));
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts().front()->message(), "是否拨打电话");
  ui::AlertView::shownAlerts().front()->dismissWithClickedButtonIndex(0, false);
  settle();
  // Posts an outcome and tells whether the outcome sheet is showing, judged by one of its buttons.
  auto post = [&](const Json& outcome) {
    base::NotificationCenter::defaultCenter().post(ShellSlots::kCallConnectedNotification, nullptr,
                                                   outcome);
    settle();
    return driver().find<ui::Button>("标记为待联系") != nullptr;
  };
  // The outcomes to be ignored come first, since a sheet already turned would make each later
  // check true. Only 接通 together with token 1 turns it.
  EXPECT_FALSE(post({{"status", "未接通"}, {"token", 1}}));
  EXPECT_FALSE(post({{"status", "接通"}, {"token", 2}})) << "another screen's call";
  EXPECT_FALSE(post({{"status", "接通"}})) << "a call nobody armed";
  EXPECT_TRUE(post({{"status", "接通"}, {"token", 1}}));
  EXPECT_TRUE(driver().find<ui::Label>("卖家报价"));
  ShellSlots::slots() = std::move(saved);
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailContactTest, FilesTheOutcomeOfACallWithTagsNoteAndQuote) {
  auto screen = openLoaded();
  tap("收车");
  // Goes straight to the outcome sheet, without a watched call or a token.
  screen->onCallConnected();
  settle();
  tap("  决定去看车");
  tap("  该车已售出");
  // Tapped twice, so this tag is off again and is missing from the stored tags.
  tap("  卖家一口价");
  tap("  卖家一口价");
  // Each + adds 0.01 to the loaded price: 23.80 becomes 23.82.
  tap("+");
  tap("+");
  auto note = std::static_pointer_cast<ui::TextField>(screen->sheetView()->viewWithTag(10003));
  note->setText("周末看车");
  tap("标记为待联系");
  // The tags come in front, joined by commas, and the note follows as the last one.
  EXPECT_EQ(stored(), "0 [决定去看车,该车已售出,周末看车] [23.82]");
  EXPECT_TRUE(screen->sheetView()->isHidden());

  // Back to the loaded price: no quote of the seller's own.
  tap("收车");
  // The new outcome starts from no tags and the loaded price, and replaces the stored tags and the
  // 23.82. One + and one - end at 23.80 again, which is stored as an empty quote.
  screen->onCallConnected();
  settle();
  tap("+");
  tap("-");
  tap("不再联系");
  EXPECT_EQ(stored(), "2 [] []");
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailContactTest, IgnoresWithAReasonThenWithoutAskingKeepingWhatWasStored) {
  // The setting outlives a test, so it is removed before the first tap and again at the end. Left
  // on, it would skip the sheet with the reasons.
  base::UserDefaults::standardUserDefaults().removeObjectForKey(TQCarDetailView::kIgnoreBaseKey);
  auto screen = openLoaded();
  tap("没兴趣");
  tap("价格有点高");
  // The chosen reason is stored as the row's tag.
  EXPECT_EQ(stored(), "2 [价格有点高] []");
  EXPECT_TRUE(screen->sheetView()->isHidden());
  // An outcome with a quote, then "以后别问我": its tags and quote stay.
  tap("收车");
  screen->onCallConnected();
  settle();
  tap("  该车已售出");
  tap("+");
  tap("标记为待联系");
  EXPECT_EQ(stored(), "0 [该车已售出] [23.81]");
  tap("没兴趣");
  tap("以后别问我");
  EXPECT_TRUE(base::UserDefaults::standardUserDefaults().boolForKey(TQCarDetailView::kIgnoreBaseKey));
  // Only the state changes from 0 to 2. Empty tags and quote from this way of filing must not
  // overwrite the outcome.
  EXPECT_EQ(stored(), "2 [该车已售出] [23.81]");
  tap("收车");
  tap("移出收车单");
  EXPECT_EQ(stored(), "2 [该车已售出] [23.81]");
  // Every later "没兴趣" files at once, without a sheet, and leaves tags and quote alone, even
  // those of an outcome sheet left without filing.
  tap("收车");
  screen->onCallConnected();
  settle();
  tap("  卖家一口价");
  // Closes the outcome sheet with a tag chosen but not filed; the next tap must not pick it up.
  screen->onTap();
  settle();
  tap("没兴趣");
  EXPECT_EQ(stored(), "2 [该车已售出] [23.81]");
  EXPECT_FALSE(driver().find<ui::Button>("价格有点高"));
  base::UserDefaults::standardUserDefaults().removeObjectForKey(TQCarDetailView::kIgnoreBaseKey);
  closeAndCheckFreed(std::move(screen));
}

// Type 2 is the user who is not a dealer.
TEST_F(CarDetailContactTest, TextsAndCallsTheSellerAndReportsEachToTheServer) {
  signIn(2);
  auto& composer = device::StandIns::messageComposer();
  composer.setAvailable(true);
  composer.setCanSendText(true);
  auto screen = openLoaded();
  screen->setFrom("列表");
  tap("信息");
  ASSERT_EQ(composer.messages().size(), 1u);
  EXPECT_EQ(composer.messages()[0].recipients, (std::vector<std::string>{"13900000000"}));
  EXPECT_EQ(composer.messages()[0].body,
            "您好，我在Marlento看到您发的【宝马3系 2015款 320Li 时尚型】, 行驶【3.50万公里】, "
            "售价【23.80万元】很感兴趣，我想了解一下车的情况。");
  // The text is reported once the composer ends with Sent, under type 20; a call goes under type
  // 10.
  composer.finish(device::MessageComposeResult::Sent);
  ASSERT_TRUE(waitForRequests(kCallStatisticsPath, 1));
  const auto texted = server.requestsFor(kCallStatisticsPath)[0];
  EXPECT_EQ(texted.queryValue("type"), "20");
  EXPECT_EQ(texted.queryValue("carid"), "5200046");
  EXPECT_EQ(texted.queryValue("dealerid"), "8801");
  settle();
  tap("电话");
  // The call is reported at the tap, while the alert is still up.
  ASSERT_TRUE(waitForRequests(kCallStatisticsPath, 2));
  EXPECT_EQ(server.requestsFor(kCallStatisticsPath)[1].queryValue("type"), "10");
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u) << "the dial waits for its confirmation";
  ui::AlertView::shownAlerts().front()->dismissWithClickedButtonIndex(0, false);
  settle();

  struct Refusal {
    bool available;
    bool canSend;
    const char* shown;
  };
  for (const auto& refusal : {Refusal{false, true, "系统版本过低"},
                              Refusal{true, false, "您的设备不支持发送短信"}}) {
    // The last toast has to be gone, or the check could read the old text.
    settleToast();
    composer.setAvailable(refusal.available);
    composer.setCanSendText(refusal.canSend);
    tap("信息");
    EXPECT_EQ(toast(), refusal.shown);
  }
  // Neither refusal opened the composer, so the first message is still the only one.
  EXPECT_EQ(composer.messages().size(), 1u);
  closeAndCheckFreed(std::move(screen));
}

// Rows depend on their values. A lowest price of 0 drops the average price row although the
// highest is 20. The new car price is shown in units of 10000, so 123456 becomes 12.35. The sold
// count arrives as text and is still used.
TEST_F(CarDetailContactTest, AssistantAsksOnceAndShowsTheRowsItHasValuesFor) {
  server.on("GET", kAssistantPath,
            qvtest::Reply::json(base::dumpJson(
                {{"returncode", 0},
                 {"result",
                  {{"QuotePriceCount", 12}, {"Focus", 345}, {"localselledcount", "0.5"},
                   {"minpriceselled", 0}, {"maxpriceselled", 20}, {"newcarprice", 123456}}}})));
  auto screen = openLoaded();
  // Found by its background image, not by a title.
  driver().tap(driver().findOne<ui::Button>([](const ui::Button& b) {
    return b.backgroundImageForState(ui::ControlState::Normal) == ui::Image::named("helper");
  }));
  ASSERT_TRUE(waitForRequests(kAssistantPath, 1));
  const auto asked = server.requestsFor(kAssistantPath)[0];
  EXPECT_EQ(asked.queryValue("pid"), "440000");
  EXPECT_EQ(asked.queryValue("cid"), "440100");
  EXPECT_EQ(asked.queryValue("specid"), "22011");
  ASSERT_TRUE(qvtest::runUntil([&] { return driver().find<ui::Label>("该车型在广州地区") != nullptr; }));
  settle();
  auto onSale = driver().findOne<ui::Label>("12台 在售");
  auto followed = driver().findOne<ui::Label>("345人 关注过");
  // The two labels stand 40 apart and are centred as a pair: the left margin equals the right one
  // on a width of 375.
  EXPECT_DOUBLE_EQ(followed->frame().minX() - onSale->frame().maxX(), 40);
  EXPECT_NEAR(onSale->frame().minX(), 375 - followed->frame().maxX(), 0.001);
  EXPECT_TRUE(driver().find<ui::Label>("该车型广州一个月内售出0.5台"));
  EXPECT_FALSE(driver().find<ui::Label>("平均售价0-20万元"));
  EXPECT_TRUE(driver().find<ui::Label>("新车4S店售价为12.35万元"));
  // Closed and opened again, the sheet shows from the answer already received, so the request
  // count stays at 1.
  screen->onTap();
  settle();
  screen->onHelpBtn();
  settle();
  EXPECT_EQ(server.requestsFor(kAssistantPath).size(), 1u);
  EXPECT_FALSE(screen->sheetView()->isHidden());
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailContactTest, AnAssistantThatFailedHasNoDataAndIsNotAskedAgain) {
  // The envelope reports success, but the result is an array where an object is expected, and that
  // counts as no data.
  server.on("GET", kAssistantPath, qvtest::Reply::json(R"({"returncode":0,"result":[1,2]})"));
  auto screen = openLoaded();
  screen->onHelpBtn();
  ASSERT_TRUE(waitForRequests(kAssistantPath, 1));
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == TQCarDetailView::kNoAssistantData; }));
  // The first toast must pass, so that the second check sees one raised by the second tap.
  settleToast();
  screen->onHelpBtn();
  // A short wait, so that the toast is read while it is still up.
  settle(0.5);
  EXPECT_EQ(toast(), TQCarDetailView::kNoAssistantData);
  EXPECT_EQ(server.requestsFor(kAssistantPath).size(), 1u);
  closeAndCheckFreed(std::move(screen));
}

}  // namespace
}  // namespace buyingtest
