/*
 * Tests the shorter follow-up form, where the state is chosen from a table of five rows and up to
 * three car series can be added. A test opens the form through the fixture, chooses rows and
 * series, saves, and then reads the posted fields, the toast, the navigation stack and the
 * recorded events. Rows and picker answers go straight to the form's handlers, while buttons are
 * really tapped after the clock has moved on. The opener writes to a log owned by the fixture,
 * which tells whether and when a save was reported.
 */
#include <gtest/gtest.h>

#include "app/catalogue/TQBrandModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/leads/TrackCustomerCell.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using Form = TQTrackCustomerViewController;
using Names = std::vector<std::string>;

// The name is optional so that a test can stand for a brand picked without a series: an empty
// series id and no name.
std::shared_ptr<TQSelectedCarModel> series(const char* brandId, const char* seriesId,
                                           std::optional<std::string> name) {
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = brandId;
  car->mSeries->SeriesId = seriesId;
  car->mSeries->Name = std::move(name);
  return car;
}

// The opener, telling when it heard of a save.
struct FormOpener : TQTrackCustomerViewControllerDelegate {
  // Points to the fixture's log and is not owned. It is used without a null check, so it must be
  // set before a form can save.
  std::vector<std::string>* log = nullptr;
  void trackCustomerSaveSuccess(TQTrackCustomerViewController&) override {
    log->push_back("delegate");
  }
};

// Stores a named user, connects the opener to the log and offers the steps the tests share:
// opening, choosing a row, saving and presenting the picker.
class TrackFormTest : public LeadsScreenTest {
 protected:
  void SetUp() override {
    LeadsScreenTest::SetUp();
    auto user = UserInfoModel::loadModel();
    user->MemberName = "张经理";
    ASSERT_TRUE(UserInfoModel::saveModel(user));
    opener->log = &log;
  }

  // The defaults give a form opened from the list, with no state to preselect and no call alert,
  // so tests about other things need not clear one.
  std::shared_ptr<Form> openForm(long long tracestate = 0, bool fromList = true,
                                 bool alert = false) {
    base::Json record = chance("2016-05-03 14:20:00");
    record["tracestate"] = tracestate;
    auto model =
        std::make_shared<TQSalesChanceModel>(base::modelFromJson<TQSalesChanceModel>(record));
    auto form = Form::create(navigator->vMain()->bounds(), model, fromList, alert);
    form->setDelegate(opener);
    open(form, 1);
    return form;
  }
  // Calls the table's selection handler directly, so a row can be chosen twice in succession
  // without moving the clock.
  void tapRow(Form& form, int row) {
    form.tableViewDidSelectRowAtIndexPath(*form.tableView(), {0, row});
  }
  // Returns straight after the tap. Tests wait for the request themselves, because some of them
  // look at the moment between the answer and the closing of the form.
  void save(Form& form) {
    qvtest::advance(1);
    ASSERT_TRUE(driver().tap(form.saveButton()));
  }
  // The car picker a tap on the desired-series row presents; its answers are sent by hand.
  std::shared_ptr<TQSelectCarViewController> presentPicker(Form& form) {
    // The checks here are EXPECT ones because ASSERT cannot be used in a function that returns a
    // value; callers must test the result for null before using it.
    qvtest::advance(1);
    EXPECT_TRUE(driver().tap(form.desireBrand()));
    auto picker =
        std::dynamic_pointer_cast<TQSelectCarViewController>(navigator->presentedViewController());
    EXPECT_TRUE(picker) << "the row presents the car picker";
    return picker;
  }
  // Accepts null, so it can follow a failed presentPicker(), and lets the dismissal finish before
  // the test goes on.
  void closePicker(const std::shared_ptr<TQSelectCarViewController>& picker) {
    if (picker) picker->closeSelf();
    settle();
  }
  std::vector<std::string> dialled() const {
    std::vector<std::string> urls;
    for (const auto& opened : device::StandIns::application().openedURLs())
      urls.push_back(opened.url);
    return urls;
  }

  std::shared_ptr<FormOpener> opener = std::make_shared<FormOpener>();
  std::vector<std::string> log;
};

TEST_F(TrackFormTest, LaysOutStatesSeriesRowAndTheBottomBar) {
  auto form = openForm();
  EXPECT_EQ(form->topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "跟进商机");
  auto caption = driver().findOne<ui::Label>("客户状态");
  EXPECT_EQ(caption->frame().origin, ui::Point(15, 80));
  // Five rows of 70 points fill the 350 exactly.
  EXPECT_EQ(form->tableView()->frame(), ui::Rect(0, caption->frame().maxY() + 15, 375, 350));
  for (int row = 0; row < 5; ++row) {
    EXPECT_DOUBLE_EQ(form->tableView()->rectForRowAtIndexPath({0, row}).height(), 70);
    auto cell = std::dynamic_pointer_cast<TrackCustomerCell>(
        form->tableView()->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labText()->text(), Form::kStates[size_t(row)].state);
  }
  // The two buttons share the 375-point width equally, 187.5 each.
  EXPECT_EQ(form->contactButton()->frame(), ui::Rect(0, 0, 187.5, 44));
  EXPECT_EQ(form->saveButton()->frame(), ui::Rect(187.5, 0, 187.5, 44));
  EXPECT_DOUBLE_EQ(form->saveButton()->superview()->frame().maxY(), 667);
  EXPECT_DOUBLE_EQ(form->svMain()->contentSize().height, form->desireBrand()->frame().maxY() + 60);
  EXPECT_TRUE(ui::AlertView::shownAlerts().empty());
  closeAndCheckFreed(std::move(form));
}

TEST_F(TrackFormTest, OpenedFromACustomerPreselectsItsState) {
  // Rows do not follow the order of the codes: 15 is the last row, after 20 and 25. Codes 0 and 30
  // have no row and choose nothing. From the list even a known code, 15 in the last case, is not
  // preselected.
  const struct {
    long long tracestate;
    bool fromList;
    std::optional<int> row;
  } cases[] = {{5, false, 0},  {10, false, 1}, {15, false, 4},  {20, false, 2},
               {25, false, 3}, {0, false, {}}, {30, false, {}}, {15, true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tracestate);
    auto form = openForm(c.tracestate, c.fromList);
    EXPECT_EQ(form->chosenRow(), c.row);
    closeAndCheckFreed(std::move(form));
  }
}

TEST_F(TrackFormTest, SaveNeedsAStateAndSendsItWithTheSeriesInTheOrderChosen) {
  answer("POST", kSavePath, R"({"returncode":0})");
  auto form = openForm();
  // Nothing is chosen yet, so the form must refuse by itself and send no request.
  save(*form);
  EXPECT_EQ(toast(), "请选择客户状态");
  EXPECT_TRUE(server.requestsFor(kSavePath).empty());
  settleToast();
  tapRow(*form, 1);
  tapRow(*form, 1);
  EXPECT_EQ(form->chosenRow(), std::nullopt) << "a second tap unchooses";
  // Choosing another row replaces the first choice; only row 1 is left, and it is sent as 10.
  tapRow(*form, 4);
  tapRow(*form, 1);
  EXPECT_EQ(form->chosenRow(), 1);

  auto picker = presentPicker(*form);
  ASSERT_TRUE(picker);
  // The third answer repeats the first series. It must be dropped without moving the others, so
  // the ids go out as 66, 692, 145.
  for (const auto& car : {series("15", "66", "宝马3系"), series("33", "692", "奥迪A4L"),
                          series("15", "66", "宝马3系"), series("1", "145", "朗逸")})
    form->selectCarViewController(*picker, car);
  closePicker(picker);
  EXPECT_EQ(form->desireCarViewsArray().size(), 3u) << "a series chosen again is ignored";
  save(*form);
  ASSERT_TRUE(waitForRequests(kSavePath, 1));
  const auto request = server.requestsFor(kSavePath).back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.formValue("cdrid"), "880001");
  EXPECT_EQ(request.formValue("linkmanname"), "张经理");
  EXPECT_EQ(request.formValue("linkmanid"), "99");
  EXPECT_EQ(request.formValue("statue"), "10");
  EXPECT_EQ(request.formValue("bid"), "15,33,1");
  EXPECT_EQ(request.formValue("sid"), "66,692,145");
  EXPECT_TRUE(request.formValue("_sign"));
  ASSERT_TRUE(waitForAnswers());
  // The test gives up its own reference; the form can expire only if closing it released the rest.
  std::weak_ptr<Form> weak = form;
  form.reset();
  settle();
  EXPECT_TRUE(weak.expired()) << "a saved form closes";
}

TEST_F(TrackFormTest, SuccessTellsTheOpenerThenThanksThenCloses) {
  answer("POST", kSavePath, R"({"returncode":0})");
  auto form = openForm();
  tapRow(*form, 0);
  save(*form);
  ASSERT_TRUE(waitForRequests(kSavePath, 1));
  // Waits just until the opener is told, so the toast is looked at before the form has had time to
  // close.
  ASSERT_TRUE(qvtest::runUntil([&] { return !log.empty(); }));
  // Without a chosen series the field is missing from the request, not sent empty.
  EXPECT_EQ(server.requestsFor(kSavePath).back().formValue("bid"), std::nullopt);
  EXPECT_EQ(toast(), "保存成功");
  settle();
  EXPECT_EQ(stack(), (Names{"TQView"}));
  const auto events = inventorytest::inHouseEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(events.back().starts_with("c_app_qvn_tracksave TQTrackCustomerViewController"));
  std::weak_ptr<Form> weak = form;
  form.reset();
  settle();
  EXPECT_TRUE(weak.expired());
}

TEST_F(TrackFormTest, FailedSaveKeepsTheFormAndReportsOncePerKind) {
  auto form = openForm();
  tapRow(*form, 2);
  size_t saves = 0;
  // Counts the save events recorded so far, whichever form sent them.
  auto failures = [&] {
    size_t count = 0;
    for (const auto& event : inventorytest::inHouseEvents())
      if (event.starts_with("c_app_qvn_tracksave")) ++count;
    return count;
  };
  // A refusal with a message and one without must look the same to the user: the fixed failure
  // text, not the server's own.
  for (const char* body : {R"({"returncode":1,"message":"忙"})", R"({"returncode":2})"}) {
    answer("POST", kSavePath, body);
    save(*form);
    ASSERT_TRUE(waitForRequests(kSavePath, ++saves));
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "保存失败"; }));
    settleToast();
  }
  // This time the request itself fails instead of being answered with a refusal code; the toast is
  // the same.
  server.on("POST", kSavePath, qvtest::Reply::withStatus(500));
  save(*form);
  ASSERT_TRUE(waitForRequests(kSavePath, ++saves));
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "保存失败"; }));
  // After three failures the form is still on top with its row chosen, so the user can try again,
  // and the opener has heard nothing.
  EXPECT_EQ(stack(), (Names{"TQView", "TQTrackCustomerViewController"}));
  EXPECT_EQ(form->chosenRow(), 2);
  EXPECT_TRUE(log.empty());
  // Once for the refusals, once for the failed request; earlier tests of this run may have
  // reported already.
  EXPECT_LE(failures(), 2u);
  settleToast();
  closeAndCheckFreed(std::move(form));
}

TEST_F(TrackFormTest, ChipsGrowTheFormAndDeletingTheMiddleMovesTheThirdUp) {
  auto form = openForm();
  const double height = form->svMain()->contentSize().height;
  auto picker = presentPicker(*form);
  ASSERT_TRUE(picker);
  // A brand without a series is refused and adds no chip, so the height below counts only the
  // three real ones.
  form->selectCarViewController(*picker, series("15", "", std::nullopt));
  EXPECT_EQ(toast(), "请选择车系");
  settleToast();
  for (const auto& car :
       {series("15", "66", "宝马3系"), series("33", "692", "奥迪A4L"), series("1", "145", "朗逸")})
    form->selectCarViewController(*picker, car);
  EXPECT_DOUBLE_EQ(form->svMain()->contentSize().height, height + 3 * 45);
  EXPECT_TRUE(form->desireBrand()->bottomLine()->isHidden());
  EXPECT_TRUE(form->desireBrand()->shouldHidenAddBtn());
  // The limit is kept in two places: the picker's answer is refused here, and further down a tap
  // on the row no longer presents the picker.
  form->selectCarViewController(*picker, series("9", "9", "捷达"));
  EXPECT_EQ(toast(), "最多只能选择3个车系");
  closePicker(picker);
  settleToast();
  qvtest::advance(1);
  ASSERT_TRUE(driver().tap(form->desireBrand()));
  EXPECT_EQ(navigator->presentedViewController(), nullptr) << "no picker at the limit";
  EXPECT_EQ(toast(), "最多选择3个");
  settleToast();

  // A copy taken before the delete, so the indices keep naming the original three chips and the
  // removed one stays alive for checking.
  const auto chips = form->desireCarViewsArray();
  const double rowBottom = form->desireBrand()->frame().maxY();
  // The chips lie partly under the bottom bar: scrolled up as a finger would.
  auto& scroll = *form->svMain();
  // Content height less visible height is the furthest the page can scroll.
  scroll.setContentOffset({0, scroll.contentSize().height - scroll.bounds().height()}, false);
  settle();
  ASSERT_TRUE(driver().tap(chips[1]->deleteBtn()));
  ASSERT_EQ(form->desireCarViewsArray().size(), 2u);
  EXPECT_EQ(chips[1]->superview(), nullptr);
  EXPECT_DOUBLE_EQ(chips[0]->frame().minY(), rowBottom);
  // The third chip moves from 90 to 45 points below the row, while the first stays where it was.
  EXPECT_DOUBLE_EQ(chips[2]->frame().minY(), rowBottom + 45);
  EXPECT_FALSE(form->desireBrand()->addBtn()->isHidden());
  EXPECT_DOUBLE_EQ(form->svMain()->contentSize().height, height + 2 * 45);
  // The list of models must shrink together with the chips; otherwise the save would send the ids
  // of a series no longer shown.
  EXPECT_EQ(form->desireCarMArray()[1]->mSeries->SeriesId, "145");

  for (const auto& chip : {chips[0], chips[2]})
    form->trackDesireCarViewDidClickDeleteBtn(*chip, chip->strCarSelierName());
  EXPECT_TRUE(form->desireCarMArray().empty());
  EXPECT_FALSE(form->desireBrand()->tf()->isHidden());
  EXPECT_FALSE(form->desireBrand()->arrow()->isHidden());
  EXPECT_TRUE(form->desireBrand()->bottomLine()->isHidden()) << "stays hidden";
  closeAndCheckFreed(std::move(form));
}

TEST_F(TrackFormTest, CallAlertAndContactSheetReachTheCustomer) {
  auto form = openForm(0, true, true);
  auto alerts = ui::AlertView::shownAlerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "给该顾客打个电话");
  const size_t before = dialled().size();
  // Dismissing and reporting are separate steps here: the alert is taken down first, then the
  // form's handler is called with each index in turn, 0 for cancel and 1 for the call.
  alerts[0]->dismissWithClickedButtonIndex(0, false);
  form->alertViewClickedButtonAtIndex(*alerts[0], 0);
  EXPECT_EQ(dialled().size(), before) << "取消 only reports";
  form->alertViewClickedButtonAtIndex(*alerts[0], 1);
  EXPECT_EQ(dialled().back(), "tel://13800138000");

  settleToast();
  qvtest::advance(1);
  ASSERT_TRUE(driver().tap(form->contactButton()));
  settle();
  auto actionSheet = driver().findOne<ui::ActionSheet>([](const ui::ActionSheet&) { return true; });
  ASSERT_TRUE(actionSheet);
  EXPECT_EQ(actionSheet->title(), "请选择联系方式");
  auto& composer = device::StandIns::messageComposer();
  composer.setCanSendText(true);
  form->actionSheetClickedButtonAtIndex(*actionSheet, 1);
  ASSERT_TRUE(composer.isShowing());
  EXPECT_EQ(composer.messages().back().recipients, (Names{"13800138000"}));
  composer.finish(device::MessageComposeResult::Sent);
  EXPECT_EQ(toast(), "发送成功");
  form->actionSheetClickedButtonAtIndex(*actionSheet, 0);
  // One call came from the alert and one from the sheet; the message opened no address.
  EXPECT_EQ(dialled().size(), before + 2) << "dialled at once";
  actionSheet->dismissWithClickedButtonIndex(2, false);
  Names contacts;
  for (const auto& event : inventorytest::inHouseEvents())
    if (event.find("TQTrackCustomerViewController") != std::string::npos)
      contacts.push_back(event.substr(0, event.find(' ')));
  // The events keep the order of the steps above. Tapping the contact button reports by itself,
  // before anything is chosen on the sheet.
  EXPECT_EQ(contacts,
            (Names{"c_app_qvn_cluealertcancel", "c_app_qvn_cluealertphone", "c_app_qvn_trackphone",
                   "c_app_qvn_offermessage", "c_app_qvn_offercusphone"}));
  settleToast();
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace leadstest
