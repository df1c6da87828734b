// Local recommendation: the start-time slots on the manual clock, the remaining-times line, the
// recommend request with its answers and statistic, and the tip for dealers who do not pay.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/inventory/TQCarSourceViewCell.h"
#include "app/inventory/TQLocalRecommendViewController.h"
#include "app/inventory/TQRecommendMemberTipView.h"
#include "app/inventory/tests/InventoryCars.h"
#include "app/inventory/tests/InventoryScreenTest.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/stats/log/KZLogManager.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/bundle.h"
#include "platform/base/time_zone.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/scroll_driver.h"

namespace inventorytest {
namespace {

// Serves both to script the server's answer and to look up the requests it received, so a test
// that used another spelling would wait for a request that is not found.
constexpr const char* kLeftTimesPath = "/wdx/v1/car/GetRecommendPackageLeftTimes.ashx";
constexpr const char* kRecommendPath = "/wdx/v1/car/UpdateCarStatus.ashx";

// Notes the car id of a reported success as text, in order of arrival. A test can therefore check
// how often the screen told its delegate as well as for which car.
struct Recommended : TQLocalRecommendViewControllerDelegate {
  std::vector<std::string> told;
  bool respondsToDidRecommendSuccess() const override { return true; }
  void TQLocalRecommendViewControllerDidRecommendSuccess(
      TQLocalRecommendViewController&, const std::shared_ptr<TQCarInfoEditModel>& car) override {
    told.push_back(base::stringValue(car->carid));
  }
};

// Changes two fields of the user already saved and writes it back, so the ids the requests are
// checked against stay as they were. The flag is taken as JSON because the tests store a number, a
// boolean and an absent value in it. A failed save ends this helper only, not the test that called
// it.
void saveDealer(const base::Json& ispaydealer, std::optional<std::string> responsibleMobile) {
  auto user = UserInfoModel::loadModel();
  user->ispaydealer = ispaydealer;
  user->responsiblePersonMobile = std::move(responsibleMobile);
  ASSERT_TRUE(UserInfoModel::saveModel(user));
}

std::vector<std::string> dialled() {
  std::vector<std::string> urls;
  for (const auto& opened : device::StandIns::application().openedURLs())
    urls.push_back(opened.url);
  return urls;
}

class RecommendTest : public InventoryScreenTest {
 protected:
  void SetUp() override {
    InventoryScreenTest::SetUp();
    KZLogManager::shareManage()->afterDelay(-1);  // records go to the files
    // A paying dealer is the default, since the tip would otherwise come up with the screen. Tests
    // of the tip save another value before they open it.
    saveDealer(1, std::nullopt);
    // At 14:10 the first slot of today is 14:30, which gives the 20 rows for today and 29 for
    // tomorrow that the tests below count on. A test that needs another time must set the clock
    // before openScreen().
    qvtest::clock().set(shanghai(2026, 1, 10, 14, 10));
    answer("GET", kLeftTimesPath, R"({"returncode":0,"message":"","result":3})");
  }
  void TearDown() override {
    screen.reset();
    InventoryScreenTest::TearDown();
  }
  // Returns once the slots are worked out and the count line has left its loading text, so callers
  // can read the wheel and the button straight away. Both waits use EXPECT: a timeout is recorded,
  // but the test still goes on with the screen. A test that opens several screens closes the old
  // one and resets the pointer first.
  TQLocalRecommendViewController& openScreen() {
    screen = TQLocalRecommendViewController::create(home->bounds(), carOnSale(daysFromNow(20)));
    screen->setDelegate(recommended);
    open(screen, 1);
    EXPECT_TRUE(qvtest::runUntil([&] { return screen->slots().has_value(); }));
    EXPECT_TRUE(countShown());
    harness->settle();
    return *screen;
  }
  // True as soon as the line differs from the loading text, so an error line ends the wait just as
  // a number does. Callers must check the text themselves to know which of the two came.
  bool countShown() const {
    return qvtest::runUntil([&] {
      return screen->tipsNumLabel()->text() != TQLocalRecommendViewController::kLoadingCount;
    });
  }
  // Spins the wheel by `rows` rows and lets it settle.
  void spin(int component, int rows) {
    // A positive count moves to later rows. The 5 extra points leave the wheel between two rows,
    // and the callers rely on it coming to rest on the nearer one: 1 row is dragged a row height
    // plus 5, -1 row a row height less 5. The row may be read only after the wheel has settled.
    auto& wheel = *screen->pickerView()->columns()[size_t(component)];
    qvtest::scrollBy(driver(), wheel, {0, rows * ui::PickerView::kDefaultRowHeight + 5},
                     qvtest::Release::Hold);
    ASSERT_TRUE(qvtest::waitForScrollToSettle(driver(), wheel));
  }
  void submit() {
    qvtest::advance(0.5);  // the content size is set half a second after the views
    // Content height less frame height is the lowest scroll position, which brings the button at
    // the end of the form into view for the tap. Worked out before the content size is set, it
    // would be wrong, hence the wait above.
    auto& scroll = *screen->svMain();
    scroll.setContentOffset({0, scroll.contentSize().height - scroll.frame().height()});
    qvtest::advance(0.4);
    driver().tap(screen->submitBtn());
  }
  // Gives the latest request. If none came it returns an empty one, so the test fails on the
  // compared values and does not read the back of an empty list. A test that submits twice must
  // clear the requests in between, because the earlier one would already satisfy the wait.
  qvtest::ReceivedRequest recommendRequest() {
    EXPECT_TRUE(waitForRequests(kRecommendPath, 1));
    auto requests = server.requestsFor(kRecommendPath);
    return requests.empty() ? qvtest::ReceivedRequest{} : requests.back();
  }

  std::shared_ptr<Recommended> recommended = std::make_shared<Recommended>();
  std::shared_ptr<TQLocalRecommendViewController> screen;
};

TEST(RecommendSlotsTest, TheSlotsAreTheHalfHoursOfTheNextDay) {
  // The slots and their dates depend on the system time zone. Fixing it makes the expected texts
  // hold on a machine in any zone, and the last line of the test gives the setting back.
  base::TimeZone::setSystem(base::TimeZone::named("Asia/Shanghai"));
  struct Case {
    int hour, minute;
    size_t today;  // rows, "立即生效" included
    const char* firstToday;
    size_t tomorrow;
    const char* lastTomorrow;
  };
  // Today runs from the first half hour strictly after now up to 23:30, tomorrow from 00:00 up to
  // the same time of day, together 48 slots. At 14:10 that is 19 slots from 14:30 plus the
  // immediate row, 20, and 29 tomorrow. At 14:30 the slot just reached moves to tomorrow, giving
  // 19 and 30. From 23:30 on, today has the immediate row alone.
  const Case cases[] = {{14, 10, 20, "14:30", 29, "14:00"},
                        {14, 30, 19, "15:00", 30, "14:30"},
                        {0, 5, 48, "00:30", 1, "00:00"},
                        {23, 30, 1, nullptr, 48, "23:30"},
                        {23, 59, 1, nullptr, 48, "23:30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
    const auto slots = TQLocalRecommendViewController::caculateTheEntireSuitableTime(
        base::Date{shanghai(2026, 1, 10, c.hour, c.minute)});
    ASSERT_EQ(slots.today.size(), c.today);
    EXPECT_EQ(slots.today[0], "立即生效");
    // A null first slot marks the times when today has nothing after the immediate row, so there
    // is no row 1 to read.
    if (c.firstToday) {
      EXPECT_EQ(slots.today[1], c.firstToday);
      EXPECT_EQ(slots.today.back(), "23:30");
    }
    ASSERT_EQ(slots.tomorrow.size(), c.tomorrow);
    EXPECT_EQ(slots.tomorrow.front(), "00:00");
    EXPECT_EQ(slots.tomorrow.back(), c.lastTomorrow);
    EXPECT_EQ(slots.todayDate, "2026-01-10");
    EXPECT_EQ(slots.tomorrowDate, "2026-01-11");
  }
  base::TimeZone::setSystem(std::nullopt);
}

TEST_F(RecommendTest, TheWheelOffersTheSlotsAndASubmitSendsTheChosenStart) {
  auto& shown = openScreen();
  EXPECT_EQ(shown.tbTop()->btnTitle()->currentTitle(), "本地推荐");
  EXPECT_EQ(shown.pickerView()->numberOfRowsInComponent(0), 2);
  EXPECT_EQ(shown.pickerView()->numberOfRowsInComponent(1), 20);
  ASSERT_TRUE(countShown());
  // Exactly one request for the count is expected from opening the screen, so a second fetch on
  // showing would fail here.
  const auto left = server.requestsFor(kLeftTimesPath);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].method, "GET");
  EXPECT_EQ(left[0].queryValue("dealerid"), "88");
  EXPECT_TRUE(left[0].queryValue("_sign"));

  // A refusal is answered on purpose: it leaves the screen open, so the same screen can submit a
  // second time with another start.
  answer("POST", kRecommendPath, R"({"returncode":2049061,"message":""})");
  submit();
  auto request = recommendRequest();
  EXPECT_EQ(request.method, "POST");
  // The wheel still stands on the immediate row of today, and that choice is sent as an empty
  // time, not as the current one.
  const std::vector<std::pair<const char*, std::string>> expected = {{"memberid", "99"},
                                                                     {"dealerid", "88"},
                                                                     {"carid", "4711"},
                                                                     {"type", "20"},
                                                                     {"recommendtime", ""}};
  for (const auto& [key, value] : expected) EXPECT_EQ(request.formValue(key), value) << key;
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "您已推荐此车"; }));
  // The second submit ends in the same toast. Without clearing this one, the later wait would be
  // met by the old text before the new answer had come.
  settleToast();

  // Only the day is turned. The slot column stays on row 0, which meant an immediate start today
  // and means 00:00 tomorrow, hence the time expected below.
  spin(0, 1);
  EXPECT_EQ(shown.dayIndex(), 1);
  EXPECT_EQ(shown.pickerView()->numberOfRowsInComponent(1), 29);
  server.clearRequests();
  submit();
  EXPECT_EQ(recommendRequest().formValue("recommendtime"), "2026-01-11 00:00");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "您已推荐此车"; }));
  // Both refused submits are logged, with status 1. The type is 0 for the immediate start and 1
  // for the slot on the next day.
  const auto events = inHouseEvents();
  ASSERT_EQ(events.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(events[i].starts_with("c_app_qvn_recommendsub TQLocalRecommendViewController"));
    EXPECT_NE(events[i].find(R"("status":1)"), std::string::npos) << events[i];
    EXPECT_NE(events[i].find(i == 0 ? R"("type":0)" : R"("type":1)"), std::string::npos)
        << events[i];
  }
  EXPECT_EQ(stack().back(), "TQLocalRecommendViewController") << "the screen stays";
}

TEST_F(RecommendTest, ASlotPastTheEndOfTheShorterDayIsThatDaysLast) {
  auto& shown = openScreen();
  ASSERT_TRUE(countShown());
  spin(0, 1);
  // Row 25 of tomorrow is 12:30, counted in half hours from 00:00. Today has rows 0 to 19 only, so
  // turning the day back leaves the chosen row without a slot. The wheel then rests on row 19, and
  // the request must carry that row's 23:30 rather than read past the end.
  spin(1, 25);
  EXPECT_EQ(shown.hourIndex(), 25);
  spin(0, -1);
  EXPECT_EQ(shown.dayIndex(), 0);
  EXPECT_EQ(shown.pickerView()->selectedRowInComponent(1), 19) << "the wheel shows the last";
  answer("POST", kRecommendPath, R"({"returncode":2049044,"message":""})");
  submit();
  EXPECT_EQ(recommendRequest().formValue("recommendtime"), "2026-01-10 23:30");
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "无推荐权限或无剩余推荐次数"; }));
}

TEST_F(RecommendTest, ASubmitAfterMidnightAsksForTheDayTheWheelShowed) {
  // Ten minutes before midnight today has no slot left, so the slots the test chooses from are
  // those of the 11th, with 00:30 in row 1.
  qvtest::clock().set(shanghai(2026, 1, 10, 23, 50));
  auto& shown = openScreen();
  ASSERT_TRUE(countShown());
  spin(0, 1);
  spin(1, 1);
  EXPECT_EQ(shown.hourIndex(), 1);
  // Midnight passes while the screen is open. The chosen day must come from the slots worked out
  // at opening: taken afresh from the clock, tomorrow would now be the 12th.
  qvtest::clock().set(shanghai(2026, 1, 11, 0, 10));
  answer("POST", kRecommendPath, R"({"returncode":0,"message":""})");
  submit();
  EXPECT_EQ(recommendRequest().formValue("recommendtime"), "2026-01-11 00:30");
}

TEST_F(RecommendTest, TheCountLineShowsWhatIsLeftOrOffersARetry) {
  struct Case {
    // Pasted into the answer as raw JSON. The third case is therefore a number given as text,
    // which the screen treats as a failed load and not as a count of 3.
    const char* result;
    const char* line;
    bool enabled, retry;
  };
  const Case cases[] = {
      {"0", "店铺还剩余0次本地推荐，当前无法进行操作，请联系顾问购买推荐包", false, false},
      {"3", "店铺还剩余3次本地推荐，可进行3次推荐操作", true, false},
      {"\"3\"", "出错了，点击按钮重试", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    answer("GET", kLeftTimesPath,
           std::string(R"({"returncode":0,"message":"","result":)") + c.result + "}");
    auto& shown = openScreen();
    ASSERT_TRUE(countShown());
    EXPECT_EQ(shown.tipsNumLabel()->text(), c.line);
    EXPECT_EQ(shown.submitBtn()->isEnabled(), c.enabled);
    EXPECT_EQ(shown.refreshBtn()->isHidden(), !c.retry);
    if (std::string(c.result) == "0") {
      // Counting from 0, the five characters before the number fill places 0 to 4, the digit is at
      // 5 and its unit at 6. Red must cover these two and end before 7.
      const auto attributed = *shown.tipsNumLabel()->attributedText();
      EXPECT_EQ(attributed.attributesAt(5).foregroundColor, ui::Color::red());
      EXPECT_EQ(attributed.attributesAt(6).foregroundColor, ui::Color::red());
      EXPECT_NE(attributed.attributesAt(7).foregroundColor, ui::Color::red());
    }
    if (c.retry) {
      const ui::Rect line = shown.tipsNumLabel()->frame();
      EXPECT_DOUBLE_EQ(line.midX(), 375 / 2.0) << "centred";
      EXPECT_EQ(shown.refreshBtn()->frame(), ui::Rect(line.maxX() + 10, line.minY(), 15, 15));
      // The good answer has to be in place before the tap, since the retry sends the request again
      // and would otherwise get the same bad result.
      answer("GET", kLeftTimesPath, R"({"returncode":0,"message":"","result":3})");
      qvtest::advance(0.4);
      driver().tap(shown.refreshBtn());
      ASSERT_TRUE(countShown());
      EXPECT_EQ(shown.tipsNumLabel()->text(), "店铺还剩余3次本地推荐，可进行3次推荐操作");
    }
    qvtest::advance(0.2);
    EXPECT_EQ(shown.vRecommendContainer()->frame().height(),
              shown.tipsNumLabel()->frame().height() + 20);
    EXPECT_EQ(shown.vContainer()->frame().minY(), shown.vRecommendContainer()->frame().maxY())
        << "the summary follows the count area";
    // Leaves through the back button and lets go of the screen, so that the next case starts from
    // the view below with a screen that has fetched its own count.
    driver().tap(shown.tbTop()->btnLeft());
    qvtest::advance(1);
    screen.reset();
  }
}

TEST_F(RecommendTest, EachAnswerHasItsToastAndOnlyASuccessClosesAndTells) {
  struct Case {
    qvtest::Reply reply;
    const char* toast;
  };
  // Known codes have a fixed text and the server's message is ignored, as the "x" shows. An
  // unknown code shows the message, or the general failure text if that is empty, and so does an
  // HTTP error. Success must stay last: it closes the screen, which the other cases leave open for
  // the next submit.
  const Case cases[] = {
      {qvtest::Reply::json(R"({"returncode":2049010,"message":"x"})"), "操作失败请稍后再试"},
      {qvtest::Reply::json(R"({"returncode":2049045,"message":"x"})"), "没有此车源操作权限"},
      {qvtest::Reply::json(R"({"returncode":7,"message":"车源已下架"})"), "车源已下架"},
      {qvtest::Reply::json(R"({"returncode":7,"message":""})"), "操作失败请稍后再试"},
      {qvtest::Reply::withStatus(503), "操作失败请稍后再试"},
      {qvtest::Reply::json(R"({"returncode":0,"message":""})"), "推荐成功，一大波顾客正在赶来看车"},
  };
  openScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    qvtest::Reply held = c.reply;
    // Holding the answer back keeps the request under way long enough to read the progress toast,
    // which the answer then replaces.
    held.gate = "answer";
    server.on("POST", kRecommendPath, held);
    submit();
    ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("answer") == 1; }));
    EXPECT_EQ(toast(), "正在提交中...");
    server.openGate("answer");
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == c.toast; }));
    // Closed again so that the next case's answer waits too. Left open, it would pass at once and
    // the progress text could be missed.
    server.closeGate("answer");
    settleToast();
  }
  // Six submits but one entry: the five failures told the delegate nothing.
  EXPECT_EQ(recommended->told, std::vector<std::string>{"4711"});
  EXPECT_EQ(stack(), std::vector<std::string>{"TQView"});
  const auto events = inHouseEvents();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_NE(events.back().find(R"("status":0)"), std::string::npos) << events.back();
}

TEST_F(RecommendTest, AnAnswerAfterBackStillTellsTheDelegateAndClosesNothingElse) {
  answer("POST", kRecommendPath, R"({"returncode":0,"message":""})", "hold");
  openScreen();
  submit();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("hold") == 1; }));
  settleToast();
  driver().tap(screen->tbTop()->btnLeft());
  qvtest::advance(1);
  EXPECT_EQ(stack(), std::vector<std::string>{"TQView"});
  // The screen has left the stack, but the fixture still holds it, so the late success finds it
  // alive. It must tell the delegate without closing a view, as the one now on top is not its own.
  server.openGate("hold");
  ASSERT_TRUE(qvtest::runUntil([&] { return !recommended->told.empty(); }));
  qvtest::advance(1);
  EXPECT_EQ(stack(), std::vector<std::string>{"TQView"}) << "the screen below stays";
}

// ---- The tip

class RecommendTipTest : public RecommendTest {
 protected:
  // Searches what is on the screen by class name and gives null when there is no tip, so the
  // result serves directly as a yes or no.
  std::shared_ptr<TQRecommendMemberTipView> tip() {
    return std::dynamic_pointer_cast<TQRecommendMemberTipView>(driver().find<ui::View>(
        [](const ui::View& v) { return v.isKindOfClass("TQRecommendMemberTipView"); }));
  }
};

TEST_F(RecommendTipTest, OnlyADealerWhoDoesNotPaySeesItAndOnlyOnTheFirstShow) {
  for (const base::Json& paying : {base::Json(1), base::Json(true)}) {
    saveDealer(paying, std::nullopt);
    openScreen();
    EXPECT_FALSE(tip()) << paying.dump();
    driver().tap(screen->tbTop()->btnLeft());
    qvtest::advance(1);
    screen.reset();
  }
  // A user without the flag counts as one who does not pay, unlike the number 1 and the boolean
  // true tried above.
  saveDealer(base::absent(), std::nullopt);
  openScreen();
  auto shown = tip();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->frame(), ui::Rect(0, 64, 375, 667 - 64));
  EXPECT_EQ(shown->vContainer()->frame(), ui::Rect(5, 667 - 365, 365, 300));
  shown->removeFromSuperview();
  // Calls the show hook directly, as a return to this screen would, after the first tip has been
  // taken away. A tip found now could only be a new one.
  screen->viewDidShow(true);
  EXPECT_FALSE(tip()) << "later shows do not repeat it";
}

TEST_F(RecommendTipTest, ContactDialsTheAdviserAndAnyOtherTapCloses) {
  struct Case {
    std::optional<std::string> mobile;
    bool contact;
    std::vector<std::string> dialled;
    const char* event;
  };
  // Supplies the number dialled when the user has no adviser's mobile. An empty mobile counts as
  // none, as the second case checks.
  base::Bundle::setInfoValuesForCurrentSandbox({{"QVAdviserHotline", "4000000001"}});
  const Case cases[] = {
      {"13900001111", true, {"tel://13900001111"}, "c_app_qvn_recommendphone"},
      {"", true, {"tel://4000000001"}, "c_app_qvn_recommendphone"},
      {std::nullopt, true, {"tel://4000000001"}, "c_app_qvn_recommendphone"},
      {std::nullopt, false, {}, "c_app_qvn_recommendcancel"},
  };
  // Logged events add up over the cases. Comparing with the count so far shows that a case adds
  // exactly one.
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mobile.value_or("none"));
    saveDealer(0, c.mobile);
    const size_t dialledBefore = dialled().size();
    openScreen();
    ASSERT_TRUE(tip());
    qvtest::advance(0.4);
    if (c.contact) {
      driver().tap(driver().findOne<ui::Button>("联系顾问"));
      EXPECT_TRUE(tip()) << "stays for half a second";
      qvtest::advance(0.5);
    } else {
      // The headline label stands for a tap beside the button: it closes the tip without the half
      // second's delay and dials nothing.
      driver().tap(driver().findOne<ui::Label>("很遗憾，你无法使用此推荐功能"));
    }
    EXPECT_FALSE(tip());
    const auto all = dialled();
    EXPECT_EQ(std::vector<std::string>(all.begin() + long(dialledBefore), all.end()), c.dialled);
    const auto events = inHouseEvents();
    ASSERT_EQ(events.size(), seen + 1);
    EXPECT_TRUE(events.back().starts_with(std::string(c.event) + " TQRecommendMemberTipView"))
        << events.back();
    seen = events.size();
    driver().tap(screen->tbTop()->btnLeft());
    qvtest::advance(1);
    screen.reset();
  }
}

}  // namespace
}  // namespace inventorytest
