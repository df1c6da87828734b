/*
 * Opens the longer lead follow-up form on a test navigator, works it through its rows, buttons and
 * delegate methods, and checks what it draws, what it refuses and which fields it posts to a
 * scripted server. The fixture builds a chance record, creates the form from it and clears the
 * call alert; fill() then writes the rows, and save() taps the button and waits for the answer.
 * The opener, the server's request list and the recorded events carry over from one form to the
 * next within a test, so loops compare with a count taken beforehand or look at the newest
 * request.
 */
#include <gtest/gtest.h>

#include "app/catalogue/TQBrandModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/leads/TQTrackChanceViewController.h"
#include "app/leads/tests/LeadsScreenTest.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/object.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace leadstest {
namespace {

using FullForm = TQTrackChanceViewController;
using Texts = std::vector<std::string>;
constexpr const char* kFullSavePath = "/wdx/v14/clue/SaveTraceRecord.ashx";

// The opener, telling when it heard of a save.
struct FullFormOpener : TQTrackChanceSaveSuccessDelegate {
  // Adds up over all the forms of one test, because the fixture hands the same opener to each of
  // them.
  int saves = 0;
  void trackChanceSaveSuccess(TQTrackChanceViewController&) override { ++saves; }
};

// Fills just what the form is checked on: the two ids come back in the posted "bid" and "sid", and
// the name is the chip's text.
std::shared_ptr<TQSelectedCarModel> chosenSeries(const char* brandId, const char* seriesId,
                                                 const char* name) {
  auto car = std::make_shared<TQSelectedCarModel>();
  car->mBrand->BrandId = brandId;
  car->mSeries->SeriesId = seriesId;
  car->mSeries->Name = name;
  return car;
}

// Every test gets a signed-in user with a known name and one opener; forms are created by the
// tests themselves, so a test can open several in turn.
class FullFormTest : public LeadsScreenTest {
 protected:
  // The base set-up runs first, and the name is then changed on the stored user. It has to be
  // saved before a form posts, since the save is expected to send it as "linkmanname".
  void SetUp() override {
    LeadsScreenTest::SetUp();
    auto user = UserInfoModel::loadModel();
    user->MemberName = "张经理";
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }

  // Names are overridden per test while pid and cid stay fixed, so a case with an empty province
  // or city still carries both ids. That shows the form judges the place by its names. Pass
  // fromList to choose the origin the statistics report.
  std::shared_ptr<FullForm> openForm(const char* pname = "广东", const char* cname = "广州",
                                     bool fromList = false) {
    base::Json record = chance("2016-05-03 14:20:00");
    record["pname"] = pname;
    record["cname"] = cname;
    record["pid"] = 440000;
    record["cid"] = 440100;
    auto model =
        std::make_shared<TQSalesChanceModel>(base::modelFromJson<TQSalesChanceModel>(record));
    auto form = FullForm::create(navigator->vMain()->bounds(), model, fromList);
    form->setDelegate(opener);
    open(form, 1);
    // Creating the form has already raised the call alert; clearing it here lets a test start with
    // none showing.
    dismissAlerts();
    return form;
  }
  void dismissAlerts() {
    for (const auto& alert : ui::AlertView::shownAlerts())
      alert->dismissWithClickedButtonIndex(0, false);
  }
  // Fills the rows as their pickers would.
  void fill(FullForm& form, const std::string& name, const std::string& state,
            const std::string& budget = "", const std::string& visit = "") {
    // Writes the text fields directly, so a test can also enter states the picker does not offer,
    // such as "自主添加". Budget and visit default to empty, which is how a test leaves those rows
    // blank.
    form.vName()->tf()->setText(name);
    form.vCustomerLevel()->tf()->setText(state);
    form.vAcceptPrice()->tf()->setText(budget);
    form.vBackAnswer()->tf()->setText(visit);
  }
  // Taps "保存" and, when a request goes, waits for its answer.
  void save(FullForm& form) {
    // The tap guard measures from the previous tap, so the clock moves on a second before the
    // button is pressed.
    qvtest::advance(1);
    const size_t before = server.requestsFor(kFullSavePath).size();
    ASSERT_TRUE(driver().tap(form.saveButton()));
    // The progress toast is the sign that the form passed its own checks and sent a request. After
    // a refusal another text shows, and waiting for a request would only run into a failure.
    if (toast() == "正在保存") {
      ASSERT_TRUE(waitForRequests(kFullSavePath, before + 1));
      ASSERT_TRUE(waitForAnswers());
    }
  }
  // Keeps the events that mention the given page, in the order they were recorded, so that other
  // screens' events do not upset the counts.
  std::vector<std::string> formEvents(const char* page = "TQTrackChanceViewController") {
    Texts found;
    for (const auto& event : inventorytest::inHouseEvents())
      if (event.find(page) != std::string::npos) found.push_back(event);
    return found;
  }

  std::shared_ptr<FullFormOpener> opener = std::make_shared<FullFormOpener>();
};

TEST_F(FullFormTest, LaysOutThePageAndAsksToCallAtEveryOpening) {
  // No chance is passed, which is why the place row and the area model are expected to be empty
  // below.
  auto form = FullForm::create(navigator->vMain()->bounds(), nullptr);
  open(form, 1);
  ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  EXPECT_EQ(ui::AlertView::shownAlerts()[0]->title(), "给该顾客打个电话");
  dismissAlerts();
  EXPECT_EQ(form->topBar()->btnTitle()->titleForState(ui::ControlState::Normal), "跟进商机");
  auto tip = driver().findOne<ui::Label>([](const ui::Label& label) {
    return label.text().value_or("").starts_with("老板，好记性不如烂笔头啊");
  });
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->frame().origin, ui::Point(15, 79));
  const auto box = form->vName()->superview();
  // A row is 45 points high, so this box holds two of them; the middle container also starts at 90
  // and grows from there.
  EXPECT_EQ(box->frame(), ui::Rect(0, tip->frame().maxY() + 15, 375, 90));
  EXPECT_DOUBLE_EQ(form->vCustomerLevel()->frame().minY(), box->frame().maxY() + 20);
  EXPECT_DOUBLE_EQ(form->vMidContainer()->frame().height(), 90);
  EXPECT_DOUBLE_EQ(form->vBottomContainer()->frame().minY(),
                   form->vMidContainer()->frame().maxY() + 5);
  EXPECT_DOUBLE_EQ(form->vBottomContainer()->frame().height(), 250);
  // The bar with the buttons is 44 points high and ends at the bottom of the 667-point screen.
  EXPECT_DOUBLE_EQ(form->saveButton()->superview()->frame().minY(), 667 - 44);
  EXPECT_EQ(form->contactButton()->titleForState(ui::ControlState::Normal), "联系顾客");
  EXPECT_EQ(form->vLocation()->getCurrentTitle(), "") << "a chance without a place";
  EXPECT_EQ(form->areaModel(), nullptr);
  settle(0.2);
  EXPECT_DOUBLE_EQ(form->svMain()->contentSize().height,
                   form->vBottomContainer()->frame().maxY() + 74);

  // Each series chosen adds a chip and 45 points to the box and to the page.
  const double height = form->svMain()->contentSize().height;
  // The picker is never presented; it only serves as the sender argument of the delegate call.
  auto picker = TQSelectCarViewController::create(0, 0);
  // Two chips take the middle container from 90 to 90 + 2 * 45 = 180, and the second chip starts
  // one chip height below the row.
  form->selectCarViewController(*picker, chosenSeries("15", "2", "宝马3系"));
  form->selectCarViewController(*picker, chosenSeries("33", "8", "奥迪A4L"));
  EXPECT_DOUBLE_EQ(form->vMidContainer()->frame().height(), 180);
  EXPECT_DOUBLE_EQ(form->desireCarViewsArray()[1]->frame().minY(),
                   form->desireBrand()->frame().maxY() + 45);
  EXPECT_DOUBLE_EQ(form->vBottomContainer()->frame().minY(),
                   form->vMidContainer()->frame().maxY() + 5);
  // Deleting the first chip must close the gap: the container goes back to 135, the remaining chip
  // moves up against the row, and the page ends 45 points taller than it began.
  form->trackDesireCarViewDidClickDeleteBtn(*form->desireCarViewsArray()[0], "宝马3系");
  EXPECT_DOUBLE_EQ(form->vMidContainer()->frame().height(), 135);
  EXPECT_DOUBLE_EQ(form->desireCarViewsArray()[0]->frame().minY(),
                   form->desireBrand()->frame().maxY());
  EXPECT_DOUBLE_EQ(form->svMain()->contentSize().height, height + 45);
  closeAndCheckFreed(std::move(form));

  // This form is never opened, so the alert can only come from its creation.
  auto again = FullForm::create(navigator->vMain()->bounds(), nullptr);
  EXPECT_EQ(ui::AlertView::shownAlerts().size(), 1u) << "every creation asks";
  dismissAlerts();
}

TEST_F(FullFormTest, ThePlaceShowsACityOnceAndAPickedAreaNeedsACity) {
  // Equal province and city names are shown once, different ones are joined by a space. A province
  // without a city gives neither a text nor an area model.
  const struct {
    const char* pname;
    const char* cname;
    const char* shown;
    bool area;
  } cases[] = {{"北京", "北京", "北京", true},
               {"广东", "广州", "广东 广州", true},
               {"广东", "", "", false},
               {"", "", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pname) + "/" + c.cname);
    auto form = openForm(c.pname, c.cname);
    EXPECT_EQ(form->vLocation()->getCurrentTitle(), c.shown);
    EXPECT_EQ(form->areaModel() != nullptr, c.area);
    closeAndCheckFreed(std::move(form));
  }
  auto form = openForm("", "");
  auto picker = TQSelectCityViewController::create(ui::Screen::main().bounds(), 0, 1);
  auto area = std::make_shared<TQAreaModel>();
  area->pName = "广东";
  // With a province alone the form answers with a toast and must not keep the area, so the model
  // is still null afterwards.
  form->selectCityViewController(*picker, area);
  EXPECT_EQ(toast(), "请选择具体城市");
  EXPECT_EQ(form->areaModel(), nullptr);
  settleToast();
  area->cName = "深圳";
  area->cid = "440300";
  // The same object is completed and sent again. The form keeps that very object, not a copy, as
  // the pointer comparison below shows.
  form->selectCityViewController(*picker, area);
  EXPECT_EQ(form->vLocation()->getCurrentTitle(), "广东 深圳");
  EXPECT_EQ(form->areaModel(), area);
  // A fresh object is needed here: the form now shares the previous one, and changing it would
  // alter the form's own area behind its back.
  area = std::make_shared<TQAreaModel>();
  area->pName = area->cName = "上海";
  form->selectCityViewController(*picker, area);
  EXPECT_EQ(form->vLocation()->getCurrentTitle(), "上海");
  closeAndCheckFreed(std::move(form));
}

TEST_F(FullFormTest, SavingChecksNamePlaceStateAndTheNamesLength) {
  answer("POST", kFullSavePath, R"({"returncode":0})");
  // The cases follow the order of the checks: name, place, state, then length. The first row lacks
  // everything and must hear about the name; the second has a city but no province, which does not
  // count as a place. Length is counted in characters: seven Chinese ones pass although they take
  // 21 bytes in UTF-8, and eight are refused. Three spaces pass as a name, since it is not
  // trimmed.
  const struct {
    const char* name;
    const char* pname;
    const char* state;
    std::optional<std::string> refusal;
  } cases[] = {
      {"", "", "", "请填写客户姓名"},
      {"王先生", "", "", "请选择客户所在地"},
      {"王先生", "广东", "", "请选择客户状态"},
      {"一二三四五六七八", "广东", "无效", "客户姓名不能超过7个字"},
      {"一二三四五六七", "广东", "无效", std::nullopt},
      {"   ", "广东", "无效", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = openForm(c.pname, "广州");
    fill(*form, c.name, c.state);
    // Requests of earlier cases stay in the list, so a refusal is proved by an unchanged count,
    // not by an empty list.
    const size_t before = server.requestsFor(kFullSavePath).size();
    save(*form);
    if (c.refusal) {
      EXPECT_EQ(toast(), c.refusal);
      EXPECT_EQ(server.requestsFor(kFullSavePath).size(), before);
      settleToast();
      closeAndCheckFreed(std::move(form));
    } else {
      EXPECT_EQ(server.requestsFor(kFullSavePath).size(), before + 1);
      // Only a weak reference is kept. If the form closes itself after the save, nothing else
      // holds it and the pointer expires.
      std::weak_ptr<FullForm> weak = form;
      form.reset();
      settleToast();
      EXPECT_TRUE(weak.expired()) << "a save closes the form";
    }
  }
  // Two of the six cases are accepted, and both report to the same opener.
  EXPECT_EQ(opener->saves, 2);
}

TEST_F(FullFormTest, SendsEveryRowWithTheStatusCodesOfItsOwnTable) {
  answer("POST", kFullSavePath, R"({"returncode":0})");
  // The match must be on the whole text: "已到店" sends 10, while the shorter "到店" sends 0.
  const struct {
    const char* state;
    const char* statue;
  } statuses[] = {{"意向了解", "5"}, {"已到店", "10"}, {"已成交", "15"}, {"无效", "20"},
                  {"战败", "25"},    {"自主添加", "30"}, {"到店", "0"}};
  for (const auto& s : statuses) {
    SCOPED_TRACE(s.state);
    auto form = openForm();
    fill(*form, "王先生", s.state);
    save(*form);
    const auto request = server.requestsFor(kFullSavePath).back();
    EXPECT_EQ(request.formValue("statue"), s.statue);
    // A row left blank is left out of the request altogether; nullopt here differs from a field
    // sent with an empty value.
    for (const char* absent : {"minbudget", "maxbudget", "nexttimetype", "nextdate", "remark",
                               "bid", "sid"})
      EXPECT_EQ(request.formValue(absent), std::nullopt) << absent;
    settleToast();
  }

  auto form = openForm();
  // The day list arrives some time after the form is created, and reading entry 3 before then
  // would run past the end of an empty array.
  ASSERT_TRUE(qvtest::runUntil([&] { return !form->vBackAnswer()->timeArray().empty(); }));
  fill(*form, "王先生", "已到店", "5-10万", form->vBackAnswer()->timeArray()[3] + " 晚上");
  form->tvMark()->setText("周末带家人来看");
  auto picker = TQSelectCarViewController::create(0, 0);
  form->selectCarViewController(*picker, chosenSeries("15", "2", "宝马3系"));
  form->selectCarViewController(*picker, chosenSeries("33", "8", "奥迪A4L"));
  save(*form);
  const auto request = server.requestsFor(kFullSavePath).back();
  // The budget text "5-10万" is split into 5 and 10, and "晚上" becomes type 3. Brand and series ids
  // are joined in the order chosen, so position n in "bid" belongs to position n in "sid".
  const struct {
    const char* key;
    std::optional<std::string> value;
  } sent[] = {{"cdrid", "880001"},      {"customer", "王先生"},    {"pid", "440000"},
              {"cid", "440100"},        {"linkmanname", "张经理"}, {"linkmanid", "99"},
              {"statue", "10"},         {"minbudget", "5"},        {"maxbudget", "10"},
              {"nexttimetype", "3"},    {"remark", "周末带家人来看"}, {"bid", "15,33"},
              {"sid", "2,8"}};
  for (const auto& k : sent) EXPECT_EQ(request.formValue(k.key), k.value) << k.key;
  // The clock is not set in this test, so only the month and day are compared; the year has a test
  // of its own.
  EXPECT_TRUE(request.formValue("nextdate").value_or("").ends_with(
      "-" + form->vBackAnswer()->timeArray()[3]));
  settleToast();
}

TEST_F(FullFormTest, TheVisitDaySendsItsOwnYearAcrossNewYear) {
  answer("POST", kFullSavePath, R"({"returncode":0})");
  // The row shows month and day only, so the year must be worked out. Seen from 20 December 2026,
  // "12-25" is still 2026 but "01-05" has to be 2027. On 31 December the same day must stay in
  // 2026. The hours rise from case to case because two cases share a date and the clock may not
  // stand still.
  const struct {
    int month, day, hour;
    const char* visit;
    const char* nextdate;
    const char* type;
  } cases[] = {{12, 20, 9, "12-25 晚上", "2026-12-25", "3"},
               {12, 20, 10, "01-05 上午", "2027-01-05", "1"},
               {12, 31, 11, "12-31 下午", "2026-12-31", "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.visit);
    // Forward only: the tap guard counts from the last tap.
    qvtest::clock().set(inventorytest::shanghai(2026, c.month, c.day, c.hour, 0));
    auto form = openForm();
    ASSERT_TRUE(qvtest::runUntil([&] { return !form->vBackAnswer()->timeArray().empty(); }));
    fill(*form, "王先生", "已到店", "", c.visit);
    save(*form);
    const auto request = server.requestsFor(kFullSavePath).back();
    EXPECT_EQ(request.formValue("nextdate"), c.nextdate);
    EXPECT_EQ(request.formValue("nexttimetype"), c.type);
    settleToast();
  }
}

TEST_F(FullFormTest, OnlyTheRemarkLiftsThePageAndItKeepsAHundredWholeCharacters) {
  auto form = openForm();
  form->vName()->tf()->becomeFirstResponder();
  settle();
  EXPECT_EQ(form->transform(), ui::AffineTransform::identity()) << "the name does not lift it";
  ASSERT_TRUE(form->tvMark()->becomeFirstResponder());
  settle();
  EXPECT_TRUE(form->isKeyBoardUp());
  // The page is shifted up by 252 points while the remark is being edited, and isKeyBoardUp()
  // turns true with it.
  EXPECT_EQ(form->transform(), ui::AffineTransform::makeTranslation(0, -252));
  ASSERT_TRUE(ui::Keyboard::shared().typeText("好"));
  EXPECT_TRUE(form->innerLabel()->isHidden());
  form->endEditing(true);
  EXPECT_EQ(form->transform(), ui::AffineTransform::identity()) << "back at once";
  EXPECT_FALSE(form->isKeyBoardUp());

  // The emoji counts as two towards the limit of 100. After 99 letters it would reach 101, and
  // since half of it cannot be kept, it is dropped whole; after 98 letters it makes exactly 100
  // and stays.
  const struct {
    std::string typed;
    std::string kept;
  } cases[] = {{std::string(101, 'a'), std::string(100, 'a')},
               {std::string(99, 'a') + "😀", std::string(99, 'a')},
               {std::string(98, 'a') + "😀", std::string(98, 'a') + "😀"},
               {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.size());
    form->tvMark()->setText(c.typed);
    // The change handler is called by hand after setText; it cuts the text and shows the inner
    // label again once the field is empty.
    form->textViewDidChange(*form->tvMark());
    EXPECT_EQ(form->tvMark()->text(), c.kept);
    EXPECT_EQ(form->innerLabel()->isHidden(), !c.kept.empty());
  }
  closeAndCheckFreed(std::move(form));
}

TEST_F(FullFormTest, StatisticsTellWhereTheFormWasOpenedAndTheContactKeepsTheState) {
  for (bool fromList : {false, true}) {
    SCOPED_TRACE(fromList);
    auto form = openForm("广东", "广州", fromList);
    inventorytest::inHouseEvents();
    // Events of the first round are still there in the second, so positions are taken relative to
    // this count.
    const size_t before = formEvents().size();
    auto alert = ui::AlertView::create("", std::nullopt, nullptr, "取消");
    // Just the index matters to the handler, so an otherwise blank alert will do; 0 is the cancel
    // button.
    form->alertViewClickedButtonAtIndex(*alert, 0);
    form->vCustomerLevel()->tf()->setText("战败");
    qvtest::advance(1);
    ASSERT_TRUE(driver().tap(form->contactButton()));
    settle();
    auto sheet = driver().findOne<ui::ActionSheet>([](const ui::ActionSheet&) { return true; });
    ASSERT_TRUE(sheet);
    // Index 2 is the sheet's cancel button. It adds no event, which is why three are expected
    // below: the alert's cancel, the tap on the contact button and the message.
    form->actionSheetClickedButtonAtIndex(*sheet, 2);
    EXPECT_EQ(form->model()->customerState, 25) << "stored even on 取消";
    form->actionSheetClickedButtonAtIndex(*sheet, 1);
    sheet->dismissWithClickedButtonIndex(2, false);
    const auto events = formEvents();
    ASSERT_EQ(events.size(), before + 3);
    // The source is 0 for a form opened from the list and 1 for any other.
    const std::string source = std::string("\"source\":") + (fromList ? "0" : "1");
    EXPECT_TRUE(events[before].starts_with("c_app_qvn_cluealertcancel ")) << events[before];
    EXPECT_NE(events[before].find(source), std::string::npos) << events[before];
    EXPECT_TRUE(events[before + 1].starts_with("c_app_qvn_trackphone ")) << events[before + 1];
    EXPECT_TRUE(events[before + 2].starts_with("c_app_qvn_offermessage ")) << events[before + 2];
    EXPECT_NE(events[before + 2].find(source), std::string::npos) << events[before + 2];
    settle();
    closeAndCheckFreed(std::move(form));
  }
}

TEST_F(FullFormTest, MadeByNameItReadsItsChanceAndFlagFromTheArguments) {
  // The registry knows the class by its name and takes neither a frame nor a chance, so both are
  // supplied before the form is opened.
  auto form = std::dynamic_pointer_cast<FullForm>(
      base::ClassRegistry::create("TQTrackChanceViewController"));
  ASSERT_TRUE(form);
  form->setFrame(navigator->vMain()->bounds());
  base::Json record = chance("2016-05-03 14:20:00");
  record["customer"] = "赵女士";
  // The chance travels as JSON and the form builds its model from it. This has to come before
  // open(), after which the rows are expected to show the values.
  screen_arguments::set(*form, {{"salesChanceModel", record}, {"isFromSalesChance", true}});
  open(form, 1);
  EXPECT_EQ(form->model()->customer, "赵女士");
  EXPECT_EQ(form->vName()->getCurrentTitle(), "赵女士");
  EXPECT_EQ(form->vLocation()->getCurrentTitle(), "北京");
  EXPECT_TRUE(form->isFromSalesChance());
  EXPECT_EQ(ui::AlertView::shownAlerts().size(), 1u);
  dismissAlerts();
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace leadstest
