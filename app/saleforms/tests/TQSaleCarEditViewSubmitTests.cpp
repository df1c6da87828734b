// Leaving and submitting the edit form: the check's messages and red titles, the requests of a
// save and a publication, their answers, the alerts and the draft box.

#include <gtest/gtest.h>

#include "app/core/network/APIServers.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/saleforms/tests/SaleCarEditScreen.h"
#include "platform/base/notification_center.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "tests/support/base/test_environment.h"

namespace {

using saleedittest::Account;
using saleedittest::SaleCarEditScreen;
using Json = base::Json;

// requestsTo compares these for exact equality, so they must match the paths the form really uses;
// a misspelt one would let the expectations of zero requests hold without proving anything.
constexpr const char* kEditCarPath = "/wdx/v1/car/editCar.ashx";
constexpr const char* kReleasePath = "/wdx/v1/car/releasecarinfo.ashx";

// A dealer car that passes the check.
std::shared_ptr<TQCarInfoEditModel> readyCar() {
  // The comment has 20 characters, above the minimum of 15 that the check asks for. Each test
  // spoils this car in one place, so a message can come only from that change.
  auto car = saleedittest::fullCar();
  car->imgurls = "http://img.test/1.jpg";
  car->usercomment = "一手车，原版原漆，定期保养，无事故无泡水";
  return car;
}

// Sends the form's API calls to a local server for as long as the screen lives. The server is a
// member, so it already runs when the constructor's body asks for its address.
struct SubmitScreen : SaleCarEditScreen {
  explicit SubmitScreen(Account account = Account::Dealer) : SaleCarEditScreen(account) {
    APIServers::setAddress(APIServers::kApi, api.baseUrl());
    // The recorded events are shared by the whole process; without this, a look at the last event
    // could find one from an earlier test.
    device::StandIns::analytics().clear();
  }
  // Alerts and the overlay outlive the form, so they are taken down here, and the clock moves on
  // by a second before the address is given back. The next case of a loop then starts with no
  // message showing.
  ~SubmitScreen() {
    for (const auto& alert : ui::AlertView::shownAlerts()) {
      alert->dismissWithClickedButtonIndex(0, false);
    }
    ui::ProgressHUD::dismiss();
    qvtest::advance(1);
    APIServers::reset();
  }
  // The newest alert, or null when none is up, so callers assert before they use it.
  std::shared_ptr<ui::AlertView> alert() {
    auto alerts = ui::AlertView::shownAlerts();
    return alerts.empty() ? nullptr : alerts.back();
  }
  // An alert that is already up satisfies this at once. To wait for a second one, dismiss the
  // first before calling.
  bool waitForAlert() {
    return qvtest::runUntil([&] { return alert() != nullptr; }, 5);
  }
  // Adds each comparison as 0 or 1.
  std::size_t requestsTo(const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : api.requests()) count += request.path == path;
    return count;
  }
  qvtest::TestServer api;
};

TEST(TQSaleCarEditViewSubmit, TheCheckStopsAtTheFirstFaultWithItsMessage) {
  struct Case {
    const char* fault;
    std::function<void(TQCarInfoEditModel&)> change;
    std::string message;
  };
  // The values sit close to the limits: the short comment has 14 characters where 15 are needed,
  // and the VIN has the full 17 places but no letter.
  const Case cases[] = {
      {"no photos", [](auto& car) { car.imgurls.reset(); }, "请添加车辆图片"},
      {"digits only", [](auto& car) { car.vincode = "12345678901234567"; },
       "VIN码不能全部为数字或英文"},
      {"no comment", [](auto& car) { car.usercomment.reset(); }, "请输入商家附言"},
      {"short comment", [](auto& car) { car.usercomment = "十四个字的一条附言说明车况良"; },
       "请输入商家附言（至少15个字）"},
      {"wholesale",
       [](auto& car) {
         // This case relies on fullCar's selling price not being above 9.8; a higher price there
         // would make the wholesale price acceptable.
         car.isSellDealer = true;
         car.pifaprice = 9.8;
       },
       "批发价必须小于售价"},
      {"no colour", [](auto& car) { car.colorid = 0; }, "还有1项未填写"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // A new screen for each case, as the message is read from the one shared overlay.
    SubmitScreen screen;
    auto car = readyCar();
    c.change(*car);
    screen.open(car);
    screen.form->onClickRelease();
    EXPECT_EQ(ui::ProgressHUD::status(), c.message);
    EXPECT_EQ(screen.requestsTo(kEditCarPath), 0u);
  }
  // The message only counts the missing items; which row is meant shows in its title, the label at
  // the left of the text field, which turns red.
  SubmitScreen screen;
  auto car = readyCar();
  car->colorid = 0;
  screen.open(car);
  screen.form->onClickRelease();
  auto title = std::dynamic_pointer_cast<ui::Label>(
      screen.tagged<ui::TextField>(TQSaleCarEditView::kTagColour)->leftView());
  EXPECT_EQ(title->textColor(), ui::Color::fromRGB(255, 74, 74));
}

TEST(TQSaleCarEditViewSubmit, AnotherAccountsTenDigitMobileIsOneUnfilledItem) {
  SubmitScreen screen(Account::Personal);
  auto car = readyCar();
  // Ten digits, one short of a mobile number. It is counted like an empty row and gets no message
  // of its own.
  car->salesPerson->salesphone = "1380000111";
  screen.open(car);
  screen.form->onClickRelease();
  EXPECT_EQ(ui::ProgressHUD::status(), "还有1项未填写");
}

TEST(TQSaleCarEditViewSubmit, ASavedEditFromTheDetailRefreshesAndWaitsForItsAlert) {
  SubmitScreen screen;
  screen.api.on(
      "POST", kEditCarPath,
      qvtest::Reply::json(R"({"returncode": 0, "message": "", "result": {"carid": 5021}})"));
  // The counter's address also serves as the observer's identity. The count is read once the alert
  // is up, so the notification has to be posted no later than that.
  int refreshes = 0;
  auto token = base::NotificationCenter::defaultCenter().observe(
      &refreshes, "RefreshCarsource", nullptr, [&](const base::Notification&) { ++refreshes; });
  auto car = readyCar();
  // Made with create and not with open, so that the last argument can be set to 1. The form then
  // has to be put into the harness by hand.
  screen.form = TQSaleCarEditView::create(ui::Screen::main().bounds(), car, true, 1);
  screen.harness.show(screen.form);
  screen.form->onClickRelease();
  // Read before the loop runs again, while the answer cannot have been handled yet.
  EXPECT_EQ(ui::ProgressHUD::status(), "提交中…");
  ASSERT_TRUE(screen.waitForAlert());
  EXPECT_EQ(screen.alert()->message(),
            "信息修改成功，但由于缓存问题，你修改的信息在详情页可能存在半小时左右的展示延迟");
  EXPECT_EQ(screen.alert()->tag(), TQSaleCarEditView::kAlertSaved);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(screen.requestsTo(kEditCarPath), 1u);
}

TEST(TQSaleCarEditViewSubmit, AnEmptyOrFailedAnswerToAnEditTakesTheOverlayDownAndSaysSo) {
  // An empty body brings no message, so the form falls back on its own text; a returncode other
  // than 0 shows the server's message as it came.
  const std::pair<std::string, std::string> cases[] = {
      {"", "服务器连接失败，请稍后重试"},
      {R"({"returncode": 1, "message": "车辆已售出，不能修改"})", "车辆已售出，不能修改"},
  };
  for (const auto& [answer, message] : cases) {
    SCOPED_TRACE(message);
    SubmitScreen screen;
    screen.api.on("POST", kEditCarPath, qvtest::Reply::json(answer));
    screen.open(readyCar());
    screen.form->onClickRelease();
    ASSERT_TRUE(qvtest::runUntil(
        [&] { return ui::ProgressHUD::status() == std::optional<std::string>(message); }, 5));
    // A failed edit is told by the overlay alone, while a refused new car raises an alert with a
    // choice.
    EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  }
}

TEST(TQSaleCarEditViewSubmit, ARefusedNewCarOffersTheDraftsOrAnotherTryWithoutACheck) {
  SubmitScreen screen;
  screen.api.on("POST", kReleasePath,
                qvtest::Reply::json(R"({"returncode": 1, "message": "车辆信息有误"})"));
  screen.open(nullptr);
  // Called directly because the form is still empty: onClickRelease would stop at the check and
  // send nothing.
  screen.form->releaseCar();
  EXPECT_EQ(ui::ProgressHUD::status(), "正在发布…");
  ASSERT_TRUE(screen.waitForAlert());
  auto alert = screen.alert();
  EXPECT_EQ(alert->message(), "车辆信息有误");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "保存到未填完");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "继续发布");
  const auto ids = device::StandIns::analytics().eventIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), "addCarErr"), ids.end());
  // The handler is called by hand and the alert dismissed after it. If it stayed up, the next
  // waitForAlert would return at once with this first alert instead of the second refusal.
  screen.form->alertViewClickedButtonAtIndex(*alert, 1);
  alert->dismissWithClickedButtonIndex(1, false);
  // The same empty form goes out a second time, which shows that trying again does not run the
  // check.
  ASSERT_TRUE(qvtest::runUntil([&] { return screen.requestsTo(kReleasePath) == 2; }, 5));
  ASSERT_TRUE(screen.waitForAlert());
  screen.form->alertViewClickedButtonAtIndex(*screen.alert(), 0);
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  // A negative carid marks a car that was never published. The draft must carry the same id as the
  // form's model, or a later save could not find it.
  EXPECT_LT(base::doubleValue(drafts[0]->carid), 0);
  EXPECT_EQ(base::doubleValue(drafts[0]->carid),
            base::doubleValue(screen.form->mCarInfoEdit()->carid));
}

TEST(TQSaleCarEditViewSubmit, LeavingAStartedNewCarAsksAndKeepsItOnce) {
  SubmitScreen screen;
  screen.open(nullptr);
  // Text in the car row is enough for the form to count as started, so cancelling asks first.
  screen.tagged<ui::TextField>(TQSaleCarEditView::kTagCar)->setText("速腾 2012款");
  screen.form->onClickCancel();
  auto alert = screen.alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "是否取消发布此车辆，取消后车辆将保存到未填完列表");
  const auto events = device::StandIns::analytics().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().id, "addCarQuit");
  screen.form->alertViewClickedButtonAtIndex(*alert, 0);
  // The second press must replace the draft under the same carid, not add another.
  screen.form->alertViewClickedButtonAtIndex(*alert, 0);
  const auto drafts = TQCacheManager::currentCarInfoEditDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_LT(base::doubleValue(drafts[0]->carid), 0);
  EXPECT_EQ(base::doubleValue(drafts[0]->carid),
            base::doubleValue(screen.form->mCarInfoEdit()->carid));
}

TEST(TQSaleCarEditViewSubmit, LeavingAnEditClosesAtOnceWithoutSaving) {
  SubmitScreen screen;
  screen.open(readyCar());
  // A changed price would be lost here, yet an edit neither asks nor writes a draft, unlike a new
  // car.
  screen.form->mCarInfoEdit()->bookprice = 1.5;
  screen.form->onClickCancel();
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  EXPECT_TRUE(TQCacheManager::currentCarInfoEditDrafts().empty());
  EXPECT_EQ(device::StandIns::analytics().eventIds().back(), "changeDateBack");
}

}  // namespace
