// Push settings: which rows show, what each switch sends and stores on the server's answer, a
// refusal, a request that fails, the overlay's cancel, and the hour window with its hour 0.

#include <gtest/gtest.h>

#include "app/core/storage/TQCacheManager.h"
#include "app/services/TQPushSettingView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"

namespace {

using servicestest::ServicesScreenTest;

// Taps through the push settings screen against a scripted server and checks each step from four
// sides: the request, the toast, the stored dictionary and the analytics. A test seeds
// TQCacheManager and scripts the answer before openPush, then flips a switch or picks hours, waits
// for the request and the toast, and only then reads storage. Answers held behind a gate keep a
// request under way until the test opens it. Most tests end in closePush, which also checks that
// the closed screen is freed.
constexpr const char* kSavePath = "/wdx/v1/push/setpushtime.ashx";
constexpr const char* kRegisterPath = "/wdx/v1/Push/regPush.ashx";
constexpr const char* kAnswerOk = R"({"returncode": 0, "message": "", "result": null})";
constexpr const char* kAnswerRefused = R"({"returncode": 1, "message": "推送服务暂不可用"})";
const ui::IndexPath kMaster = ui::IndexPath::forRow(0, 0);
const ui::IndexPath kTimeRow = ui::IndexPath::forRow(1, 0);
// Section 1, row 3: "车辆还剩7天下架", type 6.
const ui::IndexPath kSevenDays = ui::IndexPath::forRow(3, 1);

// A stored dictionary: every flag `on`, the window as given.
void storePushStatus(bool on, const std::string& begin = "800", const std::string& end = "2200") {
  // Type "1" is the master, and storing it sets the flags of the other types too. A test that
  // wants one type off therefore sets that type after this call.
  TQCacheManager::setPushStatus("1", on);
  // Hours are stored as text, the hour times 100: "800" is 8:00 and "2200" is 22:00.
  TQCacheManager::setPushWithBeginTime(begin, end);
}

class PushSettingTest : public ServicesScreenTest {
 protected:
  // Drops the events of the opening itself, so that a later takeAnalytics() holds only what the
  // test caused.
  TQPushSettingView& openPush() {
    screen = TQPushSettingView::create(navigator->vMain()->bounds());
    open(screen);
    takeAnalytics();
    return *screen;
  }
  // Scrolls first because a table has cells only for rows in view. The switch is looked up anew on
  // each call, since a reload may give the row another cell; null means no cell or no switch in
  // it.
  std::shared_ptr<ui::Switch> switchAt(ui::IndexPath path) {
    screen->tableView()->scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
    harness->settle();
    auto cell = screen->tableView()->cellForRowAtIndexPath(path);
    if (!cell) return nullptr;
    for (const auto& view : cell->contentView()->subviews())
      if (auto toggle = std::dynamic_pointer_cast<ui::Switch>(view)) return toggle;
    return nullptr;
  }
  // Hidden rows stay in the table with height 0, so the height tells whether a row shows: 50 or 0.
  double rowHeight(ui::IndexPath path) {
    return screen->tableView()->rectForRowAtIndexPath(path).height();
  }
  // Flips the row's switch as a person would and waits for the request it sends.
  void flip(ui::IndexPath path, const std::string& requestPath, size_t requestCount) {
    // An old toast must be gone before the tap, or a later wait for the same text would be met by
    // the previous answer.
    settleToast();
    driver().tap(switchAt(path));
    // The count is the total for this path since the requests were last cleared, so a test that
    // flips several times passes a running count.
    ASSERT_TRUE(waitForRequests(requestPath, requestCount));
  }
  // False both for a flag that is off and for a dictionary that does not exist.
  bool storedFlag(const std::string& key) {
    auto status = TQCacheManager::currentPushStatus();
    return status && base::boolValue(base::member(*status, key));
  }
  std::string storedText(const std::string& key) {
    auto status = TQCacheManager::currentPushStatus();
    return status ? base::stringValue(base::member(*status, key)) : "(none)";
  }
  // Needs at least one request on the save path, so call it only after waiting for one.
  qvtest::ReceivedRequest lastSave() { return server.requestsFor(kSavePath).back(); }
  // The fixture's reference is moved out first; if `screen` still held the view, it could not be
  // freed on closing.
  void closePush() {
    std::shared_ptr<TQView> view = std::move(screen);
    closeAndCheckFreed(std::move(view));
  }

  std::shared_ptr<TQPushSettingView> screen;
};

TEST_F(PushSettingTest, WithoutDictionaryTheMasterRegistersAndShowsEveryTypeOn) {
  // Held, so that the toast of the request under way is still there to read.
  answer("POST", kRegisterPath, kAnswerOk, "held");
  openPush();
  EXPECT_EQ(rowHeight(kMaster), 50);
  EXPECT_EQ(rowHeight(kTimeRow), 0);
  EXPECT_EQ(rowHeight(kSevenDays), 0);
  EXPECT_FALSE(switchAt(kMaster)->isOn());

  flip(kMaster, kRegisterPath, 1);
  EXPECT_EQ(toast(), "正在打开推送");
  server.openGate("held");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "成功开启推送"; }));
  // With no dictionary stored, turning the master on goes to the registration path alone; the save
  // path is not called.
  EXPECT_TRUE(server.requestsFor(kSavePath).empty());
  // Type 1 is the master and 2, 4, 5, 6, 7, 8 and 9 belong to the rows of section 1. No row sends
  // type 3, so it is not checked.
  for (const char* key : {"1", "2", "4", "5", "6", "7", "8", "9"})
    EXPECT_TRUE(storedFlag(key)) << key;
  EXPECT_EQ(rowHeight(kSevenDays), 50);
  EXPECT_TRUE(switchAt(kSevenDays)->isOn());
  // No window was stored before, so this is the default one, 800 to 2200.
  EXPECT_EQ(screen->timeField()->text(), "8：00  -  22：00");
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{R"(minePushSwitch {"type":"打开"})"}));
  closePush();
}

TEST_F(PushSettingTest, TheMasterOffSendsTheScreensWindowAndResetsTheStoredOne) {
  // A window unlike the default 800 to 2200 lets the test tell the window sent from the one stored
  // afterwards.
  storePushStatus(true, "900", "2100");
  answer("POST", kSavePath, kAnswerOk, "held");
  openPush();
  EXPECT_EQ(screen->timeField()->text(), "9：00  -  21：00");
  flip(kMaster, kSavePath, 1);
  EXPECT_EQ(toast(), "正在关闭推送");
  server.openGate("held");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "关闭成功"; }));
  const auto sent = lastSave();
  EXPECT_EQ(sent.formValue("type"), "1");
  // State 20 asks for off and 10 for on.
  EXPECT_EQ(sent.formValue("state"), "20");
  EXPECT_EQ(sent.formValue("starttime"), "900");
  EXPECT_EQ(sent.formValue("endtime"), "2100");
  EXPECT_TRUE(sent.formValue("_sign"));
  for (const char* key : {"1", "2", "6", "9"}) EXPECT_FALSE(storedFlag(key)) << key;
  // The request carried 900 and 2100, yet after the answer storage holds the default window again.
  EXPECT_EQ(storedText("begin"), "800");
  EXPECT_EQ(storedText("end"), "2200");
  EXPECT_EQ(rowHeight(kSevenDays), 0);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{R"(minePushSwitch {"type":"关闭"})"}));
  closePush();
}

TEST_F(PushSettingTest, ATypeSwitchIsStoredOnlyWhenTheServerSavedIt) {
  struct Case {
    const char* answer;
    const char* toast;
    bool switchAfter;
    bool stored;
    std::vector<std::string> analytics;
  };
  const Case cases[] = {
      {kAnswerOk,
       "打开成功",
       true,
       true,
       {R"(minePushSwitchSub {"t":"车辆还剩7天下架","s":"打开"})"}},
      {kAnswerRefused, "打开失败,请稍后重试", false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast);
    storePushStatus(true);
    // Only type 6 is off, so the flip turns it on, and type 9 can show that its neighbours keep
    // their flags.
    TQCacheManager::setPushStatus("6", false);
    // Without this the second case would find the first one's request, and waiting for a count of
    // 1 would end at once.
    server.clearRequests();
    answer("POST", kSavePath, c.answer);
    openPush();
    flip(kSevenDays, kSavePath, 1);
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == c.toast; }));
    EXPECT_EQ(lastSave().formValue("type"), "6");
    EXPECT_EQ(lastSave().formValue("state"), "10");
    // After a refusal the switch goes back to off, the flag stays off and no event is reported.
    EXPECT_EQ(switchAt(kSevenDays)->isOn(), c.switchAfter);
    EXPECT_EQ(storedFlag("6"), c.stored);
    EXPECT_TRUE(storedFlag("9")) << "the other types stay";
    EXPECT_EQ(takeAnalytics(), c.analytics);
    closePush();
  }
}

TEST_F(PushSettingTest, RowsSendTheirOwnTypes) {
  storePushStatus(true);
  answer("POST", kSavePath, kAnswerOk);
  openPush();
  // The types are not the row plus a constant: row 0 sends 2 but row 1 sends 4, because 3 is
  // skipped.
  const std::pair<int, const char*> rows[] = {{0, "2"}, {1, "4"}, {2, "5"}, {3, "6"},
                                              {4, "7"}, {5, "8"}, {6, "9"}};
  size_t count = 0;
  for (const auto& [row, type] : rows) {
    SCOPED_TRACE(type);
    // Requests pile up over the loop, so row 3, the fourth flip, waits for four of them.
    flip(ui::IndexPath::forRow(row, 1), kSavePath, ++count);
    EXPECT_EQ(lastSave().formValue("type"), type) << row;
    EXPECT_EQ(lastSave().formValue("state"), "20");
    // The answer must be handled before the next flip, which would otherwise start with this
    // request still under way.
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "关闭成功"; }));
  }
  closePush();
}

// A request that ends without an answer puts the switch back and lifts the overlay, silently.
TEST_F(PushSettingTest, ASwitchRequestWithoutAnswerPutsTheSwitchBackSilently) {
  storePushStatus(true);
  // The connection ends with no reply at all, unlike a refusal, which is an answer and brings a
  // message.
  server.on("POST", kSavePath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  openPush();
  flip(kSevenDays, kSavePath, 1);
  ASSERT_TRUE(qvtest::runUntil([&] { return switchAt(kSevenDays)->isOn(); }));
  // Gives the overlay time to go away, so that a toast found afterwards would be an error message.
  qvtest::advance(1);
  harness->settle();
  EXPECT_EQ(toast(), std::nullopt);
  EXPECT_TRUE(storedFlag("6"));
  EXPECT_TRUE(takeAnalytics().empty());
  closePush();
}

TEST_F(PushSettingTest, TheOverlaysCancelSendsTheOppositeRequest) {
  storePushStatus(true);
  answer("POST", kSavePath, kAnswerOk, "held");
  openPush();
  flip(kSevenDays, kSavePath, 1);
  EXPECT_EQ(lastSave().formValue("state"), "20");
  // The first request is still held at the gate, so cancelling cannot rely on its answer. The
  // screen sends a second one with the opposite state, 10 after 20.
  AMToastView::toastView()->onClickCancle();
  ASSERT_TRUE(waitForRequests(kSavePath, 2));
  EXPECT_EQ(lastSave().formValue("state"), "10");
  // The switch is back on before either request was answered.
  EXPECT_TRUE(switchAt(kSevenDays)->isOn());
  qvtest::advance(1);
  EXPECT_EQ(toast(), std::nullopt) << "both overlays hidden";
  server.openGate("held");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "打开成功"; }));
  EXPECT_TRUE(storedFlag("6"));
  closePush();
}

TEST_F(PushSettingTest, TheHourWindowIsSavedAsChosenWithHourZeroKept) {
  storePushStatus(true);
  answer("POST", kSavePath, kAnswerOk);
  openPush();
  driver().tap(screen->timeField());
  harness->settle();
  auto& selector = *screen->selector();
  ASSERT_EQ(selector.dataSource()->size(), 2u);
  const auto& hours = (*selector.dataSource())[0];
  ASSERT_EQ(hours.size(), 24u);
  EXPECT_EQ(hours.front(), "00：00");
  EXPECT_EQ(hours.back(), "23：00");
  // In the end column row r is hour 23 - r: row 17 is 06:00, row 23 is 00:00 and row 2 is 21:00.
  EXPECT_EQ((*selector.dataSource())[1].front(), "23：00") << "the end column runs backwards";

  struct Case {
    int startRow, endRow;
    const char* shown;
    std::optional<std::string> starttime, endtime;
    const char* statistic;
  };
  // Hour 0 is left out of the request, hence nullopt, while the analytics text still writes it as
  // 0. Rows 9 and 23 give starttime 900, no endtime and "900-0".
  const Case cases[] = {
      {22, 17, "22：00  -  06：00", "2200", "600", R"(minePushTime {"text":"2200-600"})"},
      {9, 23, "09：00  -  00：00", "900", std::nullopt, R"(minePushTime {"text":"900-0"})"},
      {0, 2, "00：00  -  21：00", std::nullopt, "2100", R"(minePushTime {"text":"0-2100"})"},
  };
  size_t count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    settleToast();
    // The tap above has already opened the selector for the first case; the later ones open it
    // again after the close button.
    if (!screen->timeField()->isFirstResponder()) driver().tap(screen->timeField());
    qvtest::advance(1);  // the selector and its close button come up
    harness->settle();
    selector.selectRow(c.startRow, 0, false);
    selector.selectRow(c.endRow, 1, false);
    // The field follows the selector at once; the request goes out only with the close button.
    EXPECT_EQ(screen->timeField()->text(), c.shown);
    driver().tap(screen->closeButton());
    ASSERT_TRUE(waitForRequests(kSavePath, ++count));
    EXPECT_EQ(lastSave().formValue("type"), "1");
    EXPECT_EQ(lastSave().formValue("state"), "10");
    EXPECT_EQ(lastSave().formValue("starttime"), c.starttime);
    EXPECT_EQ(lastSave().formValue("endtime"), c.endtime);
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "更新成功"; }));
    EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{c.statistic}));
  }
  // The last case chose hour 0 to 21, and storage keeps the 0 that the request left out.
  EXPECT_EQ(storedText("begin"), "0");
  EXPECT_EQ(storedText("end"), "2100");
  closePush();

  // Reopened, hour 0 stays hour 0: shown as such and still left out of requests.
  openPush();
  // A stored window is shown without a leading zero, "0：00", whereas hours just picked show as
  // "00：00".
  EXPECT_EQ(screen->timeField()->text(), "0：00  -  21：00");
  flip(kSevenDays, kSavePath, ++count);
  EXPECT_EQ(lastSave().formValue("starttime"), std::nullopt);
  EXPECT_EQ(lastSave().formValue("endtime"), "2100");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "关闭成功"; }));
  closePush();
}

TEST_F(PushSettingTest, BackReportsAndCloses) {
  openPush();
  settleToast();
  driver().tap(driver().findOne<ui::Button>("返回"));
  qvtest::advance(1);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"minePushBack"}));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  // The back button has closed the screen, so closePush does not fit here. Once the fixture gives
  // up its own reference, the weak one must expire.
  std::weak_ptr<TQPushSettingView> weak = screen;
  screen.reset();
  harness->settle();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
