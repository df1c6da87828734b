// The base information form: its rows read crossed from the record, the market list it asks for,
// the hours and market wheels, the checks before a save, what a save sends and writes back, and
// the address box with its map button.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/shop/TQShopBaseInfoDetailView.h"
#include "app/shop/TQShopModel.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard_avoiding_scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;
constexpr const char* kMarketPath = TQShopModel::kCarMarketPath;
constexpr const char* kSavePath = "/wdx/v1/user/UpdateDealerInfo.ashx";

// The middle id is a string while the other two are numbers. The first test expects "31", "32",
// "33" back, so the form has to take both kinds and keep them as text.
const Json kMarkets = Json::array({{{"marketid", 31}, {"marketname", "北京旧机动车交易市场"}},
                                   {{"marketid", "32"}, {"marketname", "花乡二手车市场"}},
                                   {{"marketid", 33}, {"marketname", "北京亚运村汽车交易市场"}}});

// In this record `phone` holds the mobile number and `mobile` the landline, which is the crossing
// the tests follow. `fields` is merged last and replaces entries with the same key, so a test
// passes just what differs: {"market", ""} blanks the market and leaves the rest.
Json shopRecord(const Json& fields = Json::object()) {
  Json record = dealerRecord({{"linkman", "王建国"},
                              {"phone", "13800138000"},
                              {"mobile", "010-62345678"},
                              {"cname", "北京"},
                              {"pid", "110000"},
                              {"cid", "110100"},
                              {"address", "西三旗桥北12号"},
                              {"market", "花乡二手车市场"},
                              {"businesshours", "08:30-18:00"}});
  record.update(fields);
  return record;
}

class BaseInfoTest : public ShopScreenTest {
 protected:
  // Returns once the form's first market request has been answered and the layout has settled.
  // Requests are cleared before the form is created, so that first request counts as number 1, and
  // a test that provokes another one waits for 2.
  std::shared_ptr<TQShopBaseInfoDetailView> openForm(const Json& record = shopRecord(),
                                                     const Json& markets = kMarkets) {
    signIn(record);
    answer(kMarketPath, 0, markets);
    server.clearRequests();
    auto form = TQShopBaseInfoDetailView::create(navigator->vMain()->bounds());
    open(form);
    // EXPECT and not ASSERT, because the fatal gtest macros need a function returning void and
    // this one returns the form.
    EXPECT_TRUE(waitForRequests(kMarketPath, 1));
    EXPECT_TRUE(networkIdle());
    settle();
    return form;
  }
  // Focus is given by a tap, since entering a field is what sets up the wheel. The wheel tests
  // read its tag, columns and rows straight after this call.
  void enter(ui::TextField& field) {
    qvtest::advance(1);
    driver().tap(field.sharedFromThis());
    settle(0.5);
  }
  // One number per wheel column: four for the hours wheel, one for the market wheel.
  std::vector<int> wheelRows(TQShopBaseInfoDetailView& form) {
    std::vector<int> rows;
    for (const auto& path : form.selector()->selectedIndexPaths()) rows.push_back(path.row);
    return rows;
  }
  // Taps "完成" and waits for the answer; the form may be gone afterwards.
  void save(TQShopBaseInfoDetailView& form) {
    // The focused field gives up focus before the tap, so the form is not left in the middle of an
    // edit when the checks read its rows.
    form.endEditing(true);
    qvtest::advance(1);
    driver().tap(form.tbTop()->btnRight());
    // A failed ASSERT here leaves this helper and not the test that called it, so the caller's own
    // expectations still run afterwards.
    ASSERT_TRUE(networkIdle());
    settle(0.5);
  }
};

// The market answer is held at a gate, which lets the test look at the screen while the request is
// pending and again once the list has arrived. The second half compares rows and frames with the
// record.
TEST_F(BaseInfoTest, RowsShowTheRecordWithTheTwoNumbersCrossedAndAskForTheCitysMarkets) {
  signIn(shopRecord());
  answer(kMarketPath, 0, kMarkets, "markets");
  server.clearRequests();
  auto form = TQShopBaseInfoDetailView::create(navigator->vMain()->bounds());
  // The page event is already recorded after create, before the form is put on the stack. Tests
  // that check events therefore clear them once the form is open.
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManageBasicView"}));
  open(form);
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("markets") == 1; }));
  EXPECT_EQ(overlay(), "正在操作...") << "the list is asked under the blocking overlay";
  server.openGate("markets");
  ASSERT_TRUE(networkIdle());
  settle();
  EXPECT_EQ(overlay(), std::nullopt);
  const auto asked = server.requestsFor(kMarketPath).at(0);
  EXPECT_EQ(asked.queryValue("pid"), "110000");
  EXPECT_EQ(asked.queryValue("cid"), "110100");
  EXPECT_TRUE(asked.queryValue("_sign"));
  EXPECT_EQ(form->marketArr(), (std::vector<std::string>{"31", "32", "33"}));
  EXPECT_EQ(form->marketNameArr()[2], "北京亚运村汽车交易市场");

  EXPECT_EQ(form->userTextField()->text(), "王建国");
  EXPECT_EQ(form->phoneTextField()->text(), "13800138000") << "the mobile row shows `phone`";
  EXPECT_EQ(form->callTextField()->text(), "010-62345678") << "the landline row shows `mobile`";
  EXPECT_EQ(form->addressTextView()->text(), "西三旗桥北12号");
  EXPECT_EQ(form->marketTextField()->text(), "花乡二手车市场");
  EXPECT_EQ(form->timeTextField()->text(), "08:30-18:00");
  EXPECT_TRUE(driver().find<ui::View>("海淀诚信二手车"));
  EXPECT_TRUE(driver().find<ui::View>("北京"));
  // The scroll view starts at 64 and takes the rest of the screen height: 667 - 64 = 603.
  EXPECT_EQ(form->scrollView()->frame(), (ui::Rect{0, 64, 375, 667 - 64}));
  const struct {
    ui::View* box;
    double height;
  } boxes[] = {{form->userTextField().get(), 55},   {form->phoneTextField().get(), 55},
               {form->callTextField().get(), 43},   {form->addressTextView().get(), 55},
               {form->marketTextField().get(), 43}, {form->timeTextField().get(), 43}};
  // Each box ends at 360 except the address, which stops at 345 to make room for the map button.
  for (const auto& box : boxes) {
    EXPECT_EQ(box.box->frame().height(), box.height);
    EXPECT_EQ(box.box->frame().maxX(), box.box == form->addressTextView().get() ? 345 : 360);
  }
  // The button follows from the address box: it starts at 345 + 5 = 350 and, being 25 wide, ends
  // at 375. It is 54 high beside a box of 55, so centring puts it half a point lower.
  const ui::Rect address = form->addressTextView()->frame();
  EXPECT_EQ(form->addressButton()->frame(),
            (ui::Rect{address.maxX() + 5, address.minY() + (55 - 54) / 2.0, 25, 54}));
  EXPECT_FALSE(form->addressButton()->isHidden());
  // Both fields share one wheel, so entering a field has to load it again. Its tag tells which
  // field it serves at the moment: 100 for the hours, 101 for the market.
  EXPECT_EQ(form->timeTextField()->inputView(), form->selector());
  EXPECT_EQ(form->marketTextField()->inputView(), form->selector());
  // The form is moved in so that no strong pointer stays behind in the test; one left here would
  // keep the form alive and make the freed check fail.
  closeAndCheckFreed(std::move(form));
}

// The message is chosen by the code. A 0 whose result is no array gets the same text as the
// unlisted code 7, while the two 2049xxx codes have texts of their own. The 2049012 case carries a
// full market list, and that list must still not be taken over.
TEST_F(BaseInfoTest, AMarketListAnswerOtherThanAnArrayShowsTheMessageOfItsCode) {
  struct Case {
    int code;
    Json result;
    std::string toast;
  } cases[] = {
      {0, Json::object(), "服务器连接失败，请稍后重试"},
      {0, Json(), "服务器连接失败，请稍后重试"},
      {2049012, kMarkets, "该车为已售车源，无法操作"},
      {2049020, Json::array(), "没有操作权限或信息已删除，无法操作"},
      {7, Json::array(), "服务器连接失败，请稍后重试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The form opens on a null result, so its list is empty before the case's answer is set up and
    // asked for by hand.
    auto form = openForm(shopRecord(), Json());
    answer(kMarketPath, c.code, c.result);
    form->getMarketList();
    // Two, because openForm has already waited for the first request.
    ASSERT_TRUE(waitForRequests(kMarketPath, 2));
    ASSERT_TRUE(networkIdle());
    settle(0.2);
    EXPECT_EQ(overlay(), c.toast);
    EXPECT_TRUE(form->marketArr().empty());
    // Gives the toast time to go, so the next case's overlay check does not meet this one's text.
    settle(3);
    closeAndCheckFreed(std::move(form));
  }
}

// Entering the field parses its text into wheel rows and writes the selection back at once, so
// "abc" turns into "00:00-23:00" without a turn of the wheel. Numbers out of range are clamped
// (25:70 becomes 23:59), a missing minute counts as 0, and a text with three parts is given up as
// a whole. End hours run backwards, so the row is 23 minus the hour: 18 sits in row 5, 08 in row
// 15.
TEST_F(BaseInfoTest, TheHoursWheelStartsFromTheTextAndWritesWhatItSelects) {
  struct Case {
    const char* text;
    std::vector<int> rows;  // start hour, start minute, end hour reversed, end minute
    const char* shown;
  } cases[] = {
      {"09:00-18:30", {9, 0, 5, 30}, "09:00-18:30"},
      {"abc", {0, 0, 0, 0}, "00:00-23:00"},
      {"", {0, 0, 0, 0}, "00:00-23:00"},
      {"25:70-08:00", {23, 59, 15, 0}, "23:59-08:00"},
      {"09-18", {9, 0, 5, 0}, "09:00-18:00"},
      {"8:5-20:45-1", {0, 0, 0, 0}, "00:00-23:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto form = openForm(shopRecord({{"businesshours", c.text}}));
    enter(*form->timeTextField());
    EXPECT_EQ(form->selector()->tag(), 100);
    EXPECT_EQ(wheelRows(*form), c.rows);
    EXPECT_EQ(form->timeTextField()->text(), c.shown);
    const auto& columns = *form->selector()->dataSource();
    EXPECT_EQ(columns[0].front(), "00点");
    EXPECT_EQ(columns[2].front(), "23点") << "the end hours run backwards";
    EXPECT_EQ(columns[3].back(), "59分");
    // Row 12 of the reversed end-hour column is 23 - 12 = 11. substr(6) skips the start time and
    // the dash, and substr(9) is the end minute already shown, which has to survive: "09:00-18:30"
    // ends in "11:30".
    form->selector()->selectRow(12, 2, false);
    EXPECT_EQ(form->timeTextField()->text().substr(6), "11:" + std::string(c.shown).substr(9));
    form->endEditing(true);
    closeAndCheckFreed(std::move(form));
  }
}

// Entering the field looks the current name up in the list. A name that is unknown or empty falls
// back to row 0, and the text is overwritten with that row's market even if the wheel is never
// turned.
TEST_F(BaseInfoTest, TheMarketWheelFixesAMarketOnEntryAndAnEmptyListAsksAgain) {
  struct Case {
    const char* market;
    int row;
  } cases[] = {{"北京亚运村汽车交易市场", 2}, {"没有的市场", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.market);
    auto form = openForm(shopRecord({{"market", c.market}}));
    // A market name from the record has no id with it. The id is set when the field is entered, so
    // a form whose market was never touched sends no "marketid".
    EXPECT_EQ(form->markerId(), std::nullopt);
    enter(*form->marketTextField());
    EXPECT_EQ(form->selector()->tag(), 101);
    EXPECT_EQ(*form->selector()->dataSource(), wheel::Columns{form->marketNameArr()});
    EXPECT_EQ(wheelRows(*form), std::vector<int>{c.row});
    EXPECT_EQ(form->marketTextField()->text(), form->marketNameArr()[c.row]);
    EXPECT_EQ(form->markerId(), form->marketArr()[c.row]);
    form->selector()->selectRow(1, 0, false);
    EXPECT_EQ(form->marketTextField()->text(), "花乡二手车市场");
    EXPECT_EQ(form->markerId(), "32");
    form->endEditing(true);
    closeAndCheckFreed(std::move(form));
  }

  // The hours field is entered first so that the wheel carries tag 100. If entering the market
  // field with an empty list reloaded the wheel, the tag would change and show it.
  auto form = openForm(shopRecord(), Json::array());
  enter(*form->timeTextField());
  form->endEditing(true);
  enter(*form->marketTextField());
  ASSERT_TRUE(waitForRequests(kMarketPath, 2)) << "an empty list is asked again";
  EXPECT_EQ(form->selector()->tag(), 100) << "the wheel stays as it was";
  EXPECT_EQ(form->marketTextField()->text(), "花乡二手车市场");
  // With no list to look the name up in, the text from the record stays and no id is chosen.
  EXPECT_EQ(form->markerId(), std::nullopt);
  ASSERT_TRUE(networkIdle());
  form->endEditing(true);
  closeAndCheckFreed(std::move(form));
}

// The checks all run and a later failure replaces the message of an earlier one, in the order
// contact, mobile, address. In the first case all three fail and the address message wins; in the
// third the contact and the mobile fail and the mobile message wins. The mobile is refused when it
// is too short, has ten digits, or starts with 2.
TEST_F(BaseInfoTest, TheLastFailingCheckIsShownAndNothingIsSent) {
  struct Case {
    const char* contact;
    const char* mobile;
    const char* address;
    const char* message;
  } cases[] = {
      {"", "123", "", "请输入公司地址"},
      {"", "13800138000", "西三旗", "请输入联系人"},
      {"", "123", "西三旗", "请输入正确的手机号"},
      {"王", "23800138000", "西三旗", "请输入正确的手机号"},
      {"王", "1380013800", "西三旗", "请输入正确的手机号"},
      {"王", "13800138000", "", "请输入公司地址"},
  };
  // A success answer stands ready, so a save that slipped past the checks would reach the server
  // and show up in the request list.
  answerPost(kSavePath, R"({"returncode": 0, "result": null})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto form = openForm();
    form->userTextField()->setText(c.contact);
    form->phoneTextField()->setText(c.mobile);
    form->addressTextView()->setText(c.address);
    // Drops the page event recorded at creation, so that what remains comes from the save.
    device::StandIns::analytics().clear();
    save(*form);
    EXPECT_EQ(overlay(), c.message);
    EXPECT_EQ(events(), std::vector<std::string>{std::string("mineManageBasicDone ") + c.message});
    EXPECT_TRUE(server.requestsFor(kSavePath).empty());
    EXPECT_EQ(stack().back(), "TQShopBaseInfoDetailView");
    settle(3);
    closeAndCheckFreed(std::move(form));
  }
}

// Follows one save from the edits to the request, the events, the stored record and the closing of
// the form. A second, untouched form then shows which fields are left out when nothing was picked.
TEST_F(BaseInfoTest, ASaveSendsTheRowsCrossedWritesThemBackAndReportsEachChange) {
  answerPost(kSavePath, R"({"returncode": 0, "message": "", "result": null})");
  auto form = openForm();
  enter(*form->userTextField());
  // Three deletions, one for each character of "王建国".
  driver().deleteBackward(3);
  driver().typeText("李四");
  // The blanks around the number do not fail the mobile check, and the number is sent and stored
  // with them.
  form->phoneTextField()->setText(" 13900139000 ");
  enter(*form->marketTextField());
  form->selector()->selectRow(2, 0, false);
  form->setLatitude("39.915123");
  form->setLongtitude("116.404000");
  device::StandIns::analytics().clear();
  save(*form);
  ASSERT_EQ(server.requestsFor(kSavePath).size(), 1u);
  const auto sent = server.requestsFor(kSavePath)[0];
  EXPECT_EQ(sent.formValue("linkman"), "李四");
  EXPECT_EQ(sent.formValue("phone"), "010-62345678") << "the landline row goes as \"phone\"";
  EXPECT_EQ(sent.formValue("mobile"), " 13900139000 ") << "with its blanks";
  EXPECT_EQ(sent.formValue("marketid"), "33");
  EXPECT_EQ(sent.formValue("address"), "西三旗桥北12号");
  EXPECT_EQ(sent.formValue("businesshours"), "08:30-18:00");
  EXPECT_EQ(sent.formValue("latitude"), "39.915123");
  EXPECT_EQ(sent.formValue("longtitude"), "116.404000");
  // The result comes first, then one event for each changed row, and the closing event last.
  // Address and hours were not edited and add none.
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManageBasicDone 成功", "mineManageContact",
                                                "mineManagePhone", "mineManageMarket",
                                                "mineManageBasicBack"}));
  const auto user = UserInfoModel::loadModel();
  EXPECT_EQ(user->linkman, "李四");
  // Request and record use the two names the opposite way round: the landline goes out as "phone"
  // but is kept as `mobile`. Copying the sent fields into the record by name would swap the
  // numbers the next time the form opens.
  EXPECT_EQ(user->phone, " 13900139000 ") << "the mobile row is stored as `phone`";
  EXPECT_EQ(user->mobile, "010-62345678");
  EXPECT_EQ(user->market, "北京亚运村汽车交易市场");
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  EXPECT_EQ(overlay(), std::nullopt);
  // The form has left the stack, so the test's pointer should be the last one; if the object
  // outlives the reset, something else still holds it.
  std::weak_ptr<TQShopBaseInfoDetailView> weak = form;
  form.reset();
  EXPECT_TRUE(weak.expired());

  // Cleared so that index 0 below is the second form's save and not the first one's.
  server.clearRequests();
  form = openForm();
  save(*form);
  const auto untouched = server.requestsFor(kSavePath).at(0);
  for (const char* key : {"marketid", "latitude", "longtitude"})
    EXPECT_FALSE(untouched.formValue(key)) << key << " only when picked";
}

// The text comes from the return code, not from the answer's "message": the words "别的话" must not
// appear. A refusal leaves the stored contact as it was, while the form keeps what was typed so
// the user can try again.
TEST_F(BaseInfoTest, ARefusedSaveShowsTheMessageOfItsCodeAndKeepsFormAndRecord) {
  struct Case {
    std::string body;
    std::string message;
  } cases[] = {
      {R"({"returncode": 2049012, "message": "别的话", "result": null})", "该车为已售车源，无法操作"},
      {R"({"returncode": 2049014, "result": null})", "该车为审核中车源，无法操作"},
      {R"({"returncode": 1, "message": "别的话"})", "服务器连接失败，请稍后重试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answerPost(kSavePath, c.body);
    auto form = openForm();
    form->userTextField()->setText("李四");
    device::StandIns::analytics().clear();
    save(*form);
    EXPECT_EQ(overlay(), c.message);
    EXPECT_EQ(events(), std::vector<std::string>{"mineManageBasicDone " + c.message});
    EXPECT_EQ(UserInfoModel::loadModel()->linkman, "王建国");
    EXPECT_EQ(form->userTextField()->text(), "李四");
    settle(3);
    closeAndCheckFreed(std::move(form));
  }
}

// The text is centred by a negative scroll offset of half the free height. With a box 55 high and
// a text of 35, 20 are free and the offset is -10. Once the text is taller than the box this sum
// would turn positive by itself, so the offset is checked just for not being negative.
TEST_F(BaseInfoTest, TheAddressSitsMidBoxAndItsMapButtonHidesWhileItIsEmpty) {
  auto form = openForm(shopRecord({{"address", ""}}));
  EXPECT_TRUE(form->addressButton()->isHidden());
  auto& address = *form->addressTextView();
  const double free = address.bounds().height() - address.contentSize().height;
  // Without free height the centring check below would prove nothing.
  ASSERT_GT(free, 0);
  EXPECT_EQ(address.contentOffset().y, -free / 2);
  enter(*form->userTextField());
  qvtest::advance(1);
  driver().tap(form->addressTextView());
  settle(0.5);
  driver().typeText("北京市海淀区");
  EXPECT_EQ(address.contentOffset().y, -free / 2) << "one line stays in the middle";
  driver().typeText("西三旗桥北旧机动车交易市场A区12号院内东侧三层");
  ASSERT_GT(address.contentSize().height, address.bounds().height());
  EXPECT_GE(address.contentOffset().y, 0) << "a text taller than the box is not pushed down";
  form->endEditing(true);
  settle(0.5);
  // The button is looked at after editing has ended, here with text and further down with the text
  // removed again.
  EXPECT_FALSE(form->addressButton()->isHidden());
  qvtest::advance(1);
  driver().tap(form->addressTextView());
  settle(0.5);
  address.setText("");
  form->endEditing(true);
  EXPECT_TRUE(form->addressButton()->isHidden());
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace shoptest
