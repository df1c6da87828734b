// Dealer registration as an applicant fills it in: typing limits, the company-type sheet, the city
// picker, the consent and the agreement page, the duplicate check, the submission and the done
// page, against the loopback server on the manual clock.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/account/TQProtocolView.h"
#include "app/account/TQRegisterDealerView.h"
#include "app/account/TQRegisterSuccessView.h"
#include "app/account/tests/AccountScreenTest.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/network/KZNetworkManager.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/util/ConfigValues.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQRegisterDealerModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/index_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"

namespace accounttest {
namespace {

using Json = base::Json;
using qvtest::Reply;
using Row = TQRegisterDealerView::Row;

// Fills in the registration form row by row and follows what each step does to the fields, the
// form's model, the server and the view stack. The typed rows, the company-type sheet and the city
// picker feed one model, which the submission sends; the completeness check, however, can be met
// by a row's text alone, and some tests use that. The current area and the configuration lists
// have to be in place before the form is created. Leaving the shop-name row sends a duplicate
// check of its own, so requests other than the registration also reach the server.
constexpr const char* kCheckPath = "/wdx/v1/dealer/checkdealerinfo.ashx";
constexpr const char* kRegisterPath = "/wdx/v1/user/dealerregister.ashx";
// The title colours by which the form marks its rows: red for one found missing at submission,
// black for one that is filled.
const ui::Color kRed = ui::Color::fromRGB(255, 74, 74);
const ui::Color kBlack = ui::Color::fromRGB(51, 51, 51);
// The picker's panel pops out, its backdrop fades, then it leaves the stack without animation; a
// little more to be sure.
const double kPickerLeaves =
    2 * TQSelectCityViewController::kSlideDuration + TQViewController::durationOfOption(0) + 0.1;

class RegistrationTest : public AccountScreenTest {
 protected:
  // The duplicate check is answered with "no objection" by default, because any test that types a
  // shop name and leaves the row triggers it. Tests about a refusal replace this answer.
  void SetUp() override {
    AccountScreenTest::SetUp();
    server.on("GET", kCheckPath, Reply::json(R"({"returncode":0})"));
    // The configuration's lists as the shell hands them in.
    ConfigValues::slots().filterValues = [] {
      return Json{{"CompanyType", Json::array({{{"Name", "4S店"}, {"Value", 2}},
                                               {{"Name", "经销商"}, {"Value", 3}},
                                               {{"Name", "个人经纪"}, {"Value", 4}},
                                               {{"Name", "中介公司"}, {"Value", 5}}})}};
    };
  }
  void TearDown() override {
    form.reset();
    ConfigValues::slots() = {};
    AccountScreenTest::TearDown();
  }
  // The form opened over the login screen's place, with `cityId` as the current area.
  void openForm(const char* cityId = nullptr) {
    TQAreaModel::setCurrentArea(cityId ? TQAreaModel::areaModelWithCityid(cityId) : nullptr);
    openPhone(qvtest::Phone::Standard);
    form = TQRegisterDealerView::create(navigator->vMain()->bounds());
    openOnNavigator(form, 1);
    device::StandIns::analytics().clear();
  }
  std::shared_ptr<ui::TextField> row(Row index) const { return form->row(index); }
  // Goes through a tap and the keyboard rather than setting the text, so that the row's limits and
  // the model's update take part.
  void type(Row index, const std::string& text) {
    // The form follows the keyboard in an animation that takes no touches.
    driver().wait(0.3);
    ASSERT_TRUE(driver().tap(row(index)));
    ASSERT_TRUE(driver().typeText(text));
  }
  // Ends editing with the keyboard's closing button, as a person does.
  void closeKeyboard() {
    form->endEditing(true);
    qvtest::advance(0.3);
    harness->settle();
  }
  // Relies on the top bar being the form's first subview. Tag 1 is the way back and tag 2 submits.
  void tapTopBar(int tag) {
    auto bar = form->subviews().front();
    ASSERT_TRUE(driver().tap(std::static_pointer_cast<TQTopBar>(bar)->viewWithTag(tag)));
  }
  // An operation count of zero means no request is under way any more; the drained loop then lets
  // the callbacks waiting on the main thread change the form.
  void waitForAnswers() {
    ASSERT_TRUE(
        qvtest::runUntil([] { return KZNetworkManager::sharedManager().operationCount() == 0; }));
    qvtest::drainMainLoop();
  }
  // The index is that of the sheet's buttons, where 0 is "取消", so the company types count from 1.
  // The button is found by its title, and the sheet is given its slide time on the way in and on
  // the way out.
  void pickCompanyType(int index) {
    ASSERT_TRUE(driver().tap(row(Row::kCompanyRow)));
    driver().wait(ui::ActionSheet::kSlideDuration);
    auto sheet = driver().findOne<ui::ActionSheet>(
        [](const ui::ActionSheet& sheet) { return sheet.isVisible(); });
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(sheet->buttonTitleAtIndex(index))));
    driver().wait(ui::ActionSheet::kSlideDuration);
  }
  // Every row filled as an applicant would, the consent left as it is.
  void fillEverything() {
    type(Row::kShopRow, "诚信车行");
    type(Row::kContactRow, "张三");
    type(Row::kMobileRow, "13900000000");
    type(Row::kCodeRow, "246810");
    closeKeyboard();
    pickCompanyType(3);
  }

  std::shared_ptr<TQRegisterDealerView> form;
};

TEST_F(RegistrationTest, TypingLimitsOfTheTypedRows) {
  openForm();
  // What is typed against what must remain. For the mobile number the space is dropped before the
  // length counts, so "1390000000 1" keeps all 11 digits, while 12 digits in a row lose the last.
  struct Case {
    Row row;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {Row::kShopRow, std::string(31, 'a'), std::string(30, 'a')},
      {Row::kContactRow, "abcdef", "abcde"},
      {Row::kMobileRow, "1390000000 1", "13900000001"},
      {Row::kMobileRow, "139000000001", "13900000000"},
      {Row::kCodeRow, "12345678", "123456"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Emptied directly because the mobile row comes up twice and would otherwise still be full.
    row(c.row)->setText("");
    type(c.row, c.typed);
    EXPECT_EQ(row(c.row)->text(), c.kept);
  }
  EXPECT_EQ(form->mRegister().phonenumber, "13900000000");
  EXPECT_EQ(form->mRegister().validcode, "123456");
  driver().wait(0.3);
  ASSERT_TRUE(driver().tap(row(Row::kMobileRow)));
  ASSERT_TRUE(driver().deleteBackward(11));
  // Deleting all 11 digits leaves the model without a value rather than with an empty string.
  EXPECT_EQ(form->mRegister().phonenumber, std::nullopt);

  // A composition past the limit stands until it is committed.
  row(Row::kContactRow)->setText("");
  driver().wait(0.3);
  ASSERT_TRUE(driver().tap(row(Row::kContactRow)));
  ASSERT_TRUE(driver().typeText("abcd"));
  // The composed text is still provisional, so "abcdzha" may stand at seven characters against the
  // limit of five, and the model holds on to "abcd" meanwhile. Cutting it here would break input
  // methods that spell out a character.
  ASSERT_TRUE(qvtest::composeText(driver(), {"z", "zh", "zha"}, ""));
  EXPECT_EQ(row(Row::kContactRow)->text(), "abcdzha");
  EXPECT_EQ(form->mRegister().contactname, "abcd");
  ASSERT_TRUE(qvtest::composeText(driver(), {}, "张"));
  // Committed, the text is exactly five characters and is kept whole. The limit thus counts
  // characters and not bytes, as "张" alone takes three bytes in UTF-8.
  EXPECT_EQ(row(Row::kContactRow)->text(), "abcd张");
}

// The focus is checked before the answer is waited for, so it must move on the tap itself; the
// countdown is checked once the server has answered.
TEST_F(RegistrationTest, TheCodeIsRequestedWithTypeFiveAndTheCodeRowTakesTheFocus) {
  server.on("POST", "/public/getmobilecode.ashx", Reply::json(R"({"returncode":0})"));
  openForm();
  type(Row::kMobileRow, "13900000000");
  driver().wait(0.3);
  ASSERT_TRUE(driver().tap(form->codeButton()));
  EXPECT_TRUE(row(Row::kCodeRow)->isFirstResponder());
  waitForAnswers();
  const auto sent = server.lastRequest();
  EXPECT_EQ(sent.path, "/public/getmobilecode.ashx");
  EXPECT_EQ(sent.formValue("mobile"), "13900000000");
  EXPECT_EQ(sent.formValue("type"), "5");
  ASSERT_EQ(analyticsEvents("regCodeGet").size(), 1u);
  EXPECT_EQ(analyticsEvents("regCodeGet")[0].counter, 1);
  EXPECT_TRUE(form->isCounting());
}

// Cancelling first, on an untouched form, shows that button 0 is not taken for a company type:
// neither the row nor the model gets a value.
TEST_F(RegistrationTest, TheThirdCompanyTypeIsShownAndStoredAndCancelChangesNothing) {
  openForm();
  pickCompanyType(0);  // "取消"
  EXPECT_EQ(row(Row::kCompanyRow)->text(), "");
  EXPECT_TRUE(base::isAbsentOrNull(form->mRegister().companytype));
  pickCompanyType(3);
  // Button 3 of the sheet is entry 2 of the names, because the names leave out "取消" and count from
  // 0.
  EXPECT_EQ(row(Row::kCompanyRow)->text(), form->companyTypeNames().at(2));
  EXPECT_EQ(form->companyTypeName(), "个人经纪");
  EXPECT_EQ(form->mRegister().companytype, 4);
  // The row opens a sheet in place of the keyboard, so it must not be left with the focus.
  EXPECT_FALSE(row(Row::kCompanyRow)->isFirstResponder());
}

TEST_F(RegistrationTest, CompanyTypesAreTheConfigurationsList) {
  ConfigValues::slots().filterValues = [] {
    // The bare 7 is not an object with a name and a value. The form has to pass over it and still
    // offer the one good entry.
    return Json{{"CompanyType", Json::array({{{"Name", "车商"}, {"Value", 9}}, 7})}};
  };
  openForm();
  EXPECT_EQ(form->companyTypeNames(), std::vector<std::string>{"车商"});
  pickCompanyType(1);
  EXPECT_EQ(form->companyTypeName(), "车商");
  EXPECT_EQ(form->mRegister().companytype, 9);

  // Without the lists there is nothing to offer.
  ConfigValues::slots().filterValues = nullptr;
  // A new form is created for this check, since the open one was built while the list was still
  // there.
  EXPECT_TRUE(TQRegisterDealerView::create()->companyTypeNames().empty());
}

// Picks another city than the one the form started with, then reports a close without a pick, and
// expects the picked one to stay.
TEST_F(RegistrationTest, APickedCitySurvivesAClosedPicker) {
  openForm("310100");
  EXPECT_EQ(row(Row::kCityRow)->text(), "上海 上海");
  EXPECT_EQ(form->mRegister().cid, 310100);
  ASSERT_TRUE(driver().tap(row(Row::kCityRow)));
  driver().wait(0.3);
  auto picker = std::dynamic_pointer_cast<TQSelectCityViewController>(navigator->vTop());
  // The checked cast gives null if something else is on top, so the assertion also proves that the
  // picker opened.
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->dataType(), 1u);
  // A close without a pick reports nothing rather than the current area.
  EXPECT_EQ(picker->returnType(), 1u);
  // 广东 under "G" of the index bar, then its first city; a cell takes the touch on its label.
  auto index = driver().findOne<ui::IndexBar>([](const ui::IndexBar&) { return true; });
  ASSERT_TRUE(index);
  // The index bar is searched on its own, so that the "G" found is its letter and not the list's
  // section header.
  driver().tapAt(driver().screenPointOf(*qvtest::ViewDriver(index).findOne<ui::Label>("G")));
  driver().wait(0.5);
  // Below the middle of the row: the top of it lies under the floating "G" header.
  const ui::Point guangdong = driver().screenPointOf(*driver().findOne<ui::Label>("广东"));
  driver().tapAt({guangdong.x, guangdong.y + 12});
  driver().wait(0.5);
  driver().tap(driver().findOne<ui::Label>("广州"));
  driver().wait(kPickerLeaves);
  EXPECT_EQ(row(Row::kCityRow)->text(), "广东 广州");
  // Plays the picker's report of a close without a choice by calling the form's callback with no
  // area. The form must ignore the null and not clear the row.
  form->selectCityViewController(*picker, nullptr);
  EXPECT_EQ(row(Row::kCityRow)->text(), "广东 广州");
  const auto& model = form->mRegister();
  EXPECT_EQ(model.cname, "广州");
  EXPECT_EQ(model.pname, "广东");
  // Province and city ids both belong to the pick; nothing of the initial 310100 may remain.
  EXPECT_EQ(model.pid, 440000);
  EXPECT_EQ(model.cid, 440100);
}

TEST_F(RegistrationTest, SubmitNamesWhatIsMissing) {
  openForm();
  // The consent starts out ticked, so one tap takes it away. With six empty rows that makes the
  // seven items the toast counts.
  ASSERT_TRUE(driver().tap(form->btnAgree()));  // unticks the consent
  tapTopBar(2);
  EXPECT_EQ(toast(), "您还有7项未填写");
  for (size_t index = 0; index < 6; ++index)
    EXPECT_EQ(form->rowTitle(index)->textColor(), kRed) << index;
  EXPECT_EQ(form->labRead()->textColor(), kRed);
  settleToast();

  fillEverything();
  // Only the row's text is set and the model gets no city, which is enough here because the check
  // for missing rows accepts the text. The consent is then the single item left, and the toast
  // names it instead of giving a number.
  row(Row::kCityRow)->setText("北京 北京");
  tapTopBar(2);
  EXPECT_EQ(toast(), "请勾选我已阅读并同意");
  for (size_t index = 0; index < 6; ++index)
    EXPECT_EQ(form->rowTitle(index)->textColor(), kBlack) << index;
  // Lets a request that was wrongly started get out before the server is asked whether any
  // registration arrived.
  qvtest::drainMainLoop();
  EXPECT_TRUE(server.requestsFor(kRegisterPath).empty());
}

// The two trailing spaces show where trimming applies: the request and the field lose them, the
// model keeps them.
TEST_F(RegistrationTest, EndingTheShopNameChecksTheTrimmedName) {
  server.on("GET", kCheckPath, Reply::json(R"({"returncode":1,"message":"网店名称已存在"})"));
  openForm();
  type(Row::kShopRow, "诚信车行  ");
  closeKeyboard();
  waitForAnswers();
  const auto check = server.lastRequest();
  EXPECT_EQ(check.path, kCheckPath);
  EXPECT_EQ(check.queryValue("checktype"), "1");
  EXPECT_EQ(check.queryValue("checkvalue"), "诚信车行");
  expectSigned(check);
  EXPECT_EQ(toast(), "网店名称已存在");
  // The field shows the trimmed name; the model keeps what was typed.
  EXPECT_EQ(row(Row::kShopRow)->text(), "诚信车行");
  EXPECT_EQ(form->mRegister().shopname, "诚信车行  ");
}

TEST_F(RegistrationTest, SubmitSendsTheSevenValuesThenTheDonePageClosesBoth) {
  // The result is a bare number; the done page is later expected to hold it as the string "12345".
  server.on("POST", kRegisterPath, Reply::json(R"({"returncode":0,"result":12345})"));
  openForm("310100");
  fillEverything();
  tapTopBar(2);
  waitForAnswers();
  // Leaving the shop-name row also sent its check, which may reach the server last.
  const auto registrations = server.requestsFor(kRegisterPath);
  ASSERT_EQ(registrations.size(), 1u);
  const auto& sent = registrations.front();
  std::vector<std::pair<std::string, std::string>> own;
  // Picks the form's own values out of the request and leaves the rest, such as what the signature
  // adds, aside. The pairs stay in the order sent, so the comparison covers the order as well as
  // the values.
  const std::set<std::string> keys{"shopname",    "companytype", "pid",        "cid",
                                   "phonenumber", "validcode",   "contactname"};
  for (const auto& [key, value] : sent.form)
    if (keys.count(key)) own.emplace_back(key, value);
  EXPECT_EQ(own, (std::vector<std::pair<std::string, std::string>>{{"shopname", "诚信车行"},
                                                                   {"companytype", "4"},
                                                                   {"pid", "310000"},
                                                                   {"cid", "310100"},
                                                                   {"phonenumber", "13900000000"},
                                                                   {"validcode", "246810"},
                                                                   {"contactname", "张三"}}));
  expectSigned(sent);
  ASSERT_EQ(analyticsEvents("regAction").size(), 1u);
  EXPECT_EQ(analyticsEvents("regAction")[0].attributes, (Json{{"cate", "个人经纪"},
                                                              {"shop", "诚信车行"},
                                                              {"name", "张三"},
                                                              {"city", "上海"},
                                                              {"province", "上海"}}));

  qvtest::advance(TQViewController::kShortDuration);
  ASSERT_EQ(stack(),
            (std::vector<std::string>{"TQView", "TQRegisterDealerView", "TQRegisterSuccessView"}));
  auto done = std::static_pointer_cast<TQRegisterSuccessView>(navigator->vTop());
  EXPECT_EQ(done->dealerid(), "12345");
  EXPECT_EQ(done->companytype(), 4);
  EXPECT_EQ(done->companytypeName(), "个人经纪");
  // The toast is left to fade before the next tap on the page.
  settleToast();
  ASSERT_TRUE(driver().tap(done->tbTop()->btnLeft()));
  qvtest::advance(TQViewController::kShortDuration);
  // A single tap on the done page's left button must take away that page and the form beneath it.
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
}

TEST_F(RegistrationTest, WithoutACompanyTypeNoneIsSentAndARefusalShowsTheMessage) {
  server.on("POST", kRegisterPath, Reply::json(R"({"returncode":3,"message":"验证码错误"})"));
  openForm("310100");
  type(Row::kShopRow, "诚信车行");
  type(Row::kContactRow, "张三");
  type(Row::kMobileRow, "13900000000");
  type(Row::kCodeRow, "246810");
  closeKeyboard();
  // Text without a pick: the row counts as filled, yet the model has no type. The submission goes
  // through, and the field must be left out of the request rather than sent empty.
  form->row(Row::kCompanyRow)->setText("其他");
  tapTopBar(2);
  waitForAnswers();
  const auto sent = server.lastRequest();
  EXPECT_FALSE(sent.formValue("companytype"));
  EXPECT_EQ(toast(), "验证码错误");
  // A refused registration is reported and leaves the form open for another try.
  EXPECT_EQ(analyticsEvents("regErr").size(), 1u);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQRegisterDealerView"}));
}

TEST_F(RegistrationTest, BackReportsWhatWasEntered) {
  // What is entered before leaving and the text reported for it. Two hyphens separate shop and
  // number when both are there; a single entry is followed by one hyphen, and with neither there
  // is no event.
  struct Case {
    const char* shop;
    const char* mobile;
    const char* code;  // without the time; empty: no event
  };
  const Case cases[] = {{"诚信车行", "13900000000", "诚信车行--13900000000-"},
                        {"", "13900000000", "13900000000-"},
                        {"诚信车行", "", "诚信车行-"},
                        {"", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    openForm();
    if (*c.shop) type(Row::kShopRow, c.shop);
    if (*c.mobile) type(Row::kMobileRow, c.mobile);
    closeKeyboard();
    tapTopBar(1);
    qvtest::advance(TQViewController::kShortDuration);
    const auto quit = analyticsEvents("regQuit");
    if (*c.code) {
      ASSERT_EQ(quit.size(), 1u);
      const std::string code = quit[0].attributes["code"];
      // The code ends in a time of five characters, which is cut off so that the rest can be
      // compared exactly.
      EXPECT_EQ(code.substr(0, code.size() - 5), c.code);
    } else {
      EXPECT_TRUE(quit.empty());
    }
    EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
    // Each case needs an empty form, so the old one and its phone go before openForm sets up the
    // next.
    form.reset();
    closePhone();
  }
}

TEST_F(RegistrationTest, TheAgreementTicksTheConsentOrLeavesTheFormAsItWas) {
  openForm();
  type(Row::kShopRow, "诚信车行");
  closeKeyboard();
  ASSERT_TRUE(driver().tap(form->btnAgree()));
  EXPECT_FALSE(form->btnAgree()->isSelected());
  // The right part of the consent panel opens the agreement.
  const ui::Point rightPart{ui::Screen::main().bounds().size.width - 30, 64 + 330 + 25};
  ASSERT_TRUE(driver().tapAt(rightPart));
  qvtest::advance(TQViewController::kShortDuration);
  ASSERT_EQ(stack(),
            (std::vector<std::string>{"TQView", "TQRegisterDealerView", "TQProtocolView"}));
  EXPECT_EQ(analyticsEvents("regNoteRead").size(), 1u);
  ASSERT_TRUE(driver().tap(form->vProtocol()->subviews().front()->viewWithTag(1)));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQRegisterDealerView"}));
  // The consent was unticked beforehand, so this shows that going back from the agreement, tag 1,
  // does not tick it; tag 2 further down does.
  EXPECT_FALSE(form->btnAgree()->isSelected());
  EXPECT_EQ(row(Row::kShopRow)->text(), "诚信车行");

  ASSERT_TRUE(driver().tapAt(rightPart));
  qvtest::advance(TQViewController::kShortDuration);
  ASSERT_TRUE(driver().tap(form->vProtocol()->subviews().front()->viewWithTag(2)));
  qvtest::advance(TQViewController::kShortDuration);
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView", "TQRegisterDealerView"}));
  EXPECT_TRUE(form->btnAgree()->isSelected());
  EXPECT_EQ(form->labRead()->textColor(), kBlack);
}

TEST_F(RegistrationTest, TheDonePageOpensTheUploadOfTheCompanyType) {
  // A company-type name, the upload screen it leads to, and whether that screen is told it deals
  // with a person. A missing name goes the way of a company.
  struct Case {
    std::optional<std::string> name;
    const char* screen;
    bool person;
  };
  const Case cases[] = {{"个人经纪", "TQUploadAgreemenView", true},
                        {"4S店", "TQUploadCredentialsView", false},
                        {std::nullopt, "TQUploadCredentialsView", false}};
  // Opened for its surroundings, as it brings up the phone and navigator that the done pages are
  // placed on and lends them its bounds.
  openForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    device::StandIns::analytics().clear();
    auto done = TQRegisterSuccessView::create(form->bounds());
    done->setDealerid("12345");
    // The same number goes into all three cases, so the screen that opens can depend only on the
    // name.
    done->setCompanytype(4);
    done->setCompanytypeName(c.name);
    openOnNavigator(done, 1);
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("上传资质证件，优先发车")));
    qvtest::advance(TQViewController::kShortDuration);
    auto upload = navigator->vTop();
    EXPECT_EQ(std::string(upload->className()), c.screen);
    const auto& arguments = screen_arguments::of(*upload);
    EXPECT_EQ(arguments.value("dealerid", ""), "12345");
    EXPECT_EQ(arguments.value("person", false), c.person);
    // The upload screen must be able to reach the done page that opened it, under the key
    // "successView".
    EXPECT_EQ(screen_arguments::delegate<TQView>(*upload, "successView"), done);
    const auto uploaded = analyticsEvents("regDoneUpload");
    ASSERT_EQ(uploaded.size(), 1u);
    // Without a name the event is still sent, but it carries no attributes object.
    EXPECT_EQ(uploaded[0].attributes.is_object(), c.name.has_value());
    navigator->closeView(done, 0);
    qvtest::advance(0.3);
  }
}

// Rows at x 20, 50 high; one-pixel hairlines; the code button at field width − 55; the contact
// bar along the bottom, 77 high.
TEST_F(RegistrationTest, FramesFollowTheFormStyle) {
  openForm();
  const double w = ui::Screen::main().bounds().size.width;
  const double h = ui::Screen::main().bounds().size.height;
  const double line = 1 / ui::Screen::main().scale();
  // Views are listed in the order of the tree, and not all of them: of the six rows just the
  // first, at 0, and the sixth, at 5 × 50 = 250, appear. Lines sit inside the edge they draw, so a
  // row that ends at 50 has its line at 50 minus one pixel.
  const std::pair<const char*, ui::Rect> expected[] = {
      {"TQTopBar", {0, 0, w, 64}},
      {"ScrollView", {0, 64, w, h - 64 - 70}},
      {"View", {0, 15, w, 300}},
      {"TextField", {20, 0, w - 20, 50}},
      {"TextField", {20, 250, w - 20, 50}},
      {"View", {0, 0, w, line}},
      {"View", {0, 50 - line, w, line}},
      {"View", {20, 100 - line, w - 20, line}},
      {"View", {20, 250 - line, w - 20, line}},
      {"View", {0, 300 - line, w, line}},
      {"Button", {w - 20 - 55, 260, 60, 29}},
      {"View", {0, 330, w, 50}},
      {"TQContactUsView", {0, h - 77, w, 77}},
  };
  expectFramesInOrder(*form, {std::begin(expected), std::end(expected)});
  // Other tests here count on the consent being ticked from the start: one tap unticks it, and a
  // filled form can be submitted without touching it.
  EXPECT_TRUE(form->btnAgree()->isSelected());
}

}  // namespace
}  // namespace accounttest
