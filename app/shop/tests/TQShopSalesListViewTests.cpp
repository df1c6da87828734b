// The staff list: what a row shows, the sheets, the load and its empty state, the activation
// resend and the import from the address book.

#include <gtest/gtest.h>

#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/PhotoEntry.h"
#include "app/shop/TQMemberModel.h"
#include "app/shop/TQSalelsListCell.h"
#include "app/shop/TQShopSalesListView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

// Goes through mapJson, as a server answer would, so the cases also cover how values are read:
// contactstyle comes as the string "0" in one case and as the number 10 in another.
TQMemberModel memberOf(const Json& fields) {
  TQMemberModel m;
  m.mapJson(fields);
  return m;
}

// Calls three static functions, so no screen or server is needed. Roles 10 and 5 give
// "（销售代表、信息员）", while role 1 has no text and takes the brackets with it. The contact style picks
// the number: 0 the mobile, 5 the telephone, 10 the 400 number, and 1 gives an empty text even
// though a mobile is stored. An activation of 1 offers the portrait; a missing one or 2 offers the
// activation message instead.
TEST(StaffRowTest, RolesNumberAndActivation) {
  const struct {
    Json fields;
    const char* roles;
    const char* number;
    std::vector<std::string> sheet;
  } cases[] = {
      {{{"roleids", {10, 5}}, {"contactstyle", "0"}, {"contactmobile", "139"}, {"isactivation", 1}},
       "（销售代表、信息员）", "139", {"编辑", "上传头像", "取消"}},
      {{{"roleids", {1}}, {"contactstyle", "5"}, {"contacttel", "010"}},
       "", "010", {"编辑", "下发激活短信", "取消"}},
      {{{"roleids", {15}}, {"contactstyle", 10}, {"contact400tel", "400"}, {"isactivation", 1}},
       "（评估师）", "400", {"编辑", "上传头像", "取消"}},
      {{{"roleids", {5}}, {"contactstyle", "1"}, {"contactmobile", "139"}, {"isactivation", 2}},
       "（信息员）", "", {"编辑", "下发激活短信", "取消"}},
  };
  for (const auto& c : cases) {
    // Puts the case's JSON into a failure's output; without it a failed line could belong to any
    // of the four cases.
    SCOPED_TRACE(c.fields.dump());
    const auto m = memberOf(c.fields);
    EXPECT_EQ(TQSalelsListCell::rolesText(m), c.roles);
    EXPECT_EQ(TQSalelsListCell::contactNumber(m), c.number);
    EXPECT_EQ(TQShopSalesListView::rowActions(m), c.sheet);
  }
}

// One cell takes two members in turn, as a table does when it reuses rows. The second has no role
// text and no contact, so a tail or number left over from the first would show up in the
// comparison.
TEST(StaffRowTest, AReusedRowShowsOnlyItsOwnMemberInItsPlaces) {
  auto cell = TQSalelsListCell::create("cell", 375);
  const struct {
    Json fields;
    const char* name;
    const char* contact;
  } members[] = {
      {{{"name", "李明"}, {"roleids", {10, 5}}, {"contactstyle", "0"}, {"contactmobile", "139"}},
       "李明（销售代表、信息员）", "139（未激活）"},
      {{{"name", "蔡强"}, {"roleids", {1}}, {"contactstyle", "1"}, {"isactivation", 1}}, "蔡强", ""},
  };
  for (const auto& m : members) {
    SCOPED_TRACE(m.name);
    auto member = std::make_shared<TQMemberModel>(memberOf(m.fields));
    cell->setSalesModel(member);
    const auto name = cell->labName()->attributedText();
    const auto contact = cell->labContact()->attributedText();
    // Both texts are optionals that are dereferenced below, so the test has to stop here if either
    // is missing.
    ASSERT_TRUE(name && contact);
    EXPECT_EQ(name->string(), m.name);
    EXPECT_EQ(contact->string(), m.contact);
    // Name and roles are two runs because the tail has its own style. 李明 has roles and needs two;
    // 蔡强 has role 1, which yields no text, so a second run would mean an empty tail was still
    // appended.
    EXPECT_EQ(name->runs().size(), std::string(m.name) == "蔡强" ? 1u : 2u)
        << "only a roles tail is set apart";
    for (const auto* text : {&*name, &*contact}) {
      // A text of fewer than two runs has no tail, and its last run would be the main text in
      // another style. 李明's roles and his "（未激活）" are the tails checked here.
      if (text->runs().size() < 2) continue;
      const auto tail = text->runs().back().attributes;
      EXPECT_EQ(tail.font->pointSize(), 12);
      EXPECT_EQ(tail.foregroundColor, ui::Color::fromRGB(141, 142, 144));
    }
    EXPECT_EQ(cell->labName()->frame().origin, (ui::Point{75, 13}));
    EXPECT_EQ(cell->labContact()->frame().minX(), 75);
    // The contact line is placed from the bottom of the name, 7 points below it, so its position
    // follows the name label's height and is not a fixed number.
    EXPECT_EQ(cell->labContact()->frame().minY(), cell->labName()->frame().maxY() + 7);
  }
}

class StaffListTest : public ShopScreenTest {
 protected:
  // The load starts with the opening, so a test must set the answer for the member list before it
  // calls this. The wait is an EXPECT because a fatal assertion cannot stand in a function that
  // returns a value.
  std::shared_ptr<TQShopSalesListView> openList() {
    auto list = TQShopSalesListView::create(navigator->vMain()->bounds());
    open(list);
    EXPECT_TRUE(networkIdle());
    settle();
    return list;
  }
  // Taps `title` in the sheet on screen and lets the sheet go.
  void choose(const char* title) {
    // The button is looked up after the sheet has slid in, and the second wait keeps a leaving
    // sheet out of the way of the next tap or sheet. The fatal assertion leaves this helper but
    // not the test that called it.
    driver().wait(ui::ActionSheet::kSlideDuration);
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(title))) << title;
    driver().wait(ui::ActionSheet::kSlideDuration);
  }
  // The portrait of the member at `row` through the camera, as far as the stored photo's upload.
  void takePortrait(TQShopSalesListView& list, int row) {
    // Selects the row through the delegate method and not by a touch, so the row need not be on
    // screen. Two sheets follow: the member's own, then the one that asks for the photo's source.
    list.tableViewDidSelectRowAtIndexPath(*list.tableView(), {0, row});
    choose("上传头像");
    choose("拍照");
    auto camera =
        std::dynamic_pointer_cast<AMPhotoPickerController>(navigator->presentedViewController());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->vieStyle(), 11u);
    EXPECT_EQ(camera->maxPickerNumber(), 1u);
    // The picker's two callbacks are called by hand. Going over the limit comes first, while the
    // picker is still presented, and must name the limit of 1; the finished pick then has to
    // dismiss the picker.
    list.photoPickerControllerBeyondMaxNumber(*camera);
    EXPECT_EQ(overlay(), "最多只能上传1张头像");
    auto shot = std::make_shared<PhotoEntry>();
    // The size matters to the upload test: 2400 by 1600 is larger than what is sent, so the
    // scaling has something to do.
    shot->originalImage = ImageUtil::imageWithColor(ui::Color::fromRGB(90, 140, 200), {2400, 1600});
    const PhotoEntries infos{shot};
    list.photoPickerControllerDidFinishPickingMediaWithInfos(*camera, &infos);
    settle();
    EXPECT_FALSE(navigator->presentedViewController());
  }
  // Gives an empty text when the table has no cell for the row, so a missing row fails the
  // caller's comparison and does not crash the test.
  std::string contactText(TQShopSalesListView& list, int row) {
    auto cell = std::dynamic_pointer_cast<TQSalelsListCell>(
        list.tableView()->cellForRowAtIndexPath({0, row}));
    return cell ? cell->labContact()->text().value_or("") : "";
  }
};

// Three answers in a fixed order: two members, a refusal, then an empty list. The refusal comes
// while there are rows to lose, and the empty list comes last so that there are still rows to
// clear.
TEST_F(StaffListTest, LoadShowsRowsOrTheEmptyStateAndARefusalKeepsTheList) {
  answer(kMemberListPath, 0,
         Json::array({{{"memberid", 1}, {"name", "甲"}, {"contactstyle", "0"},
                       {"contactmobile", "13800000001"}, {"isactivation", 1}},
                      {{"memberid", 2}, {"name", "乙"}, {"contactstyle", "0"},
                       {"contactmobile", "13800000002"}}}));
  auto list = openList();
  EXPECT_EQ(events().front(), "mineStaffView");
  // Has to be fatal: the rows read below exist only if both members arrived. The second member has
  // no activation value, which is why its contact line alone ends in "（未激活）".
  ASSERT_EQ(list->arrMember().size(), 2u);
  EXPECT_TRUE(list->labNoData()->isHidden());
  EXPECT_EQ(contactText(*list, 0), "13800000001");
  EXPECT_EQ(contactText(*list, 1), "13800000002（未激活）");
  EXPECT_EQ(list->tableView()->frame().minY(), 79);

  // Return code 1 is a refusal. It carries an empty list too, so the two rows survive only if the
  // code is looked at before the result is taken over.
  answer(kMemberListPath, 1, Json::array(), {});
  list->refreshData();
  ASSERT_TRUE(networkIdle());
  settle();
  EXPECT_EQ(list->arrMember().size(), 2u) << "a refusal keeps the rows";
  EXPECT_EQ(overlay(), "失败");

  // The same empty list with code 0 is a real result: the rows go and the empty-state label
  // appears. Together with the step before, this shows that the code and not the empty array
  // decides.
  answer(kMemberListPath, 0, Json::array());
  list->refreshData();
  ASSERT_TRUE(networkIdle());
  settle();
  EXPECT_TRUE(list->arrMember().empty());
  EXPECT_FALSE(list->labNoData()->isHidden());
  // The reference is moved into the helper, because one still held by the test would keep the
  // screen alive and make the check that it is freed fail.
  closeAndCheckFreed(std::move(list));
}

// The import is a chain: a contact goes out after the one before it was accepted, and a refusal
// ends it. With three contacts and the second refused, two requests must arrive; three would mean
// they were sent together or the refusal was passed over.
TEST_F(StaffListTest, ImportSendsOneContactAtATimeAndStopsAtARefusal) {
  answer(kMemberListPath, 0, Json::array());
  auto list = openList();
  // Counted after the opening load, so that the later checks compare with this number and need not
  // know how many requests opening the list takes.
  const size_t loads = server.requestsFor(kMemberListPath).size();
  // The answer depends on the name in the form: 李四 is refused and others are accepted. That puts
  // the refusal in the middle of the chain, with one contact before it and one after.
  server.on("POST", kAddMemberPath, [](const qvtest::ReceivedRequest& request) {
    return qvtest::Reply::json(request.formValue("name") == "李四"
                                   ? R"({"returncode":1,"message":"手机号已存在"})"
                                   : R"({"returncode":0,"message":""})");
  });
  TQContactEntries contacts;
  // The space in "张 三" is deliberate input: the request must carry "张三", so the name is stripped
  // before it is sent.
  for (auto [name, number] : {std::pair{"张 三", "13800000001"}, {"李四", "13800000002"},
                              {"王五", "13800000003"}}) {
    auto entry = std::make_shared<TQContactEntry>();
    entry->displayName = name;
    entry->telephone = number;
    contacts.push_back(entry);
  }
  auto picker = TQContactsMultiPickerView::create();
  list->contactsMultiPickerViewDidFinishPickingContacts(*picker, contacts);
  // Checked straight after the call with no wait between, so the progress text has to be put up
  // before the first answer comes.
  EXPECT_EQ(overlay(), "导入中...");
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "手机号已存在"; }));
  ASSERT_TRUE(networkIdle());
  settle();
  // Read after the network is idle and the screen has settled. Earlier, a third request could
  // still be on its way and the count of two would prove nothing.
  const auto sent = server.requestsFor(kAddMemberPath);
  ASSERT_EQ(sent.size(), 2u) << "the third is never sent";
  EXPECT_EQ(sent[0].formValue("name"), "张三");
  EXPECT_EQ(sent[0].formValue("mobile"), "13800000001");
  EXPECT_EQ(sent[0].formValue("ContactTel"), "13800000001");
  EXPECT_EQ(sent[0].formValue("ContactMobile"), "");
  EXPECT_EQ(sent[0].formValue("Contactstyle"), "0");
  // An imported contact has no role of its own and is sent with role 10, the one a row shows as
  // 销售代表.
  EXPECT_EQ(sent[0].formValue("Jobs"), "10");
  EXPECT_EQ(sent[1].formValue("name"), "李四");
  EXPECT_EQ(overlay(), "手机号已存在");
  EXPECT_EQ(server.requestsFor(kMemberListPath).size(), loads) << "no reload after a refusal";

  // The same list now gets an accepting answer and one contact, which shows that the refusal left
  // nothing behind that blocks a new import. The member list is then asked again, once.
  server.on("POST", kAddMemberPath, qvtest::Reply::json(R"({"returncode":0,"message":""})"));
  list->contactsMultiPickerViewDidFinishPickingContacts(*picker, {contacts[2]});
  ASSERT_TRUE(waitForRequests(kMemberListPath, loads + 1));
  ASSERT_TRUE(networkIdle());
  settle();
  // Compared again after everything has come to rest, so a second reload would be noticed. The
  // success text must also outlast the reload's own overlay.
  EXPECT_EQ(server.requestsFor(kMemberListPath).size(), loads + 1);
  EXPECT_EQ(overlay(), TQShopSalesListView::kImported);
  closeAndCheckFreed(std::move(list));
}

// The member has no activation value, so its sheet offers the resend. The baseline of loads is
// taken before the tap, since a resend changes nothing in the list and must not fetch it again.
TEST_F(StaffListTest, ResendAsksWithIsacZeroAndDoesNotReload) {
  answer(kMemberListPath, 0, Json::array({{{"memberid", 7}, {"name", "甲"}}}));
  auto list = openList();
  const size_t loads = server.requestsFor(kMemberListPath).size();
  answerPost(kActiveUserPwdPath, R"({"returncode":0,"message":""})");
  list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
  driver().wait(ui::ActionSheet::kSlideDuration);
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("下发激活短信")));
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() != "正在发送..."; }));
  const auto sent = server.requestsFor(kActiveUserPwdPath);
  // The assertion is fatal because the form values are read from the first request. A single
  // request also shows that one tap sends one message.
  ASSERT_EQ(sent.size(), 1u);
  // The resend sends isac as 0, whereas the update after a portrait sends it as 1 for an activated
  // member.
  EXPECT_EQ(sent[0].formValue("isac"), "0");
  EXPECT_EQ(sent[0].formValue("memberid"), "7");
  EXPECT_EQ(overlay(), "发送成功");
  EXPECT_EQ(server.requestsFor(kMemberListPath).size(), loads);
  EXPECT_EQ(events().back(), "mineStaffClick 下发激活短信");
  closeAndCheckFreed(std::move(list));
}

constexpr const char* kSellerUploadPath = "/wdx/v1/DealerSeller/UploadSellerImg.ashx";

// The upload's title depends on the roles: 15 alone gives "2", but 10 gives "1" whether it stands
// first beside 15 or last beside 5. Afterwards the whole member is sent back with the new picture,
// so a field missing from that form would show here.
TEST_F(StaffListTest, APortraitGoesUpUnderItsRoleAndIsStoredWithEveryFieldOfTheMember) {
  const struct {
    Json roles;
    const char* title;
  } cases[] = {{{15}, "2"}, {{10, 15}, "1"}, {{5, 10}, "1"}};
  Json members = Json::array();
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Members 70 to 72 differ in id and roles. They are activated, which puts the portrait in the
    // sheet, and all three contact numbers are filled although style 5 shows one, so that a
    // dropped number cannot go unnoticed.
    members.push_back({{"memberid", 70 + i}, {"name", "甲"}, {"mmobile", "13800000001"},
                       {"roleids", cases[i].roles}, {"isactivation", 1}, {"contactstyle", "5"},
                       {"contacttel", "010-1"}, {"contactmobile", "13900000000"},
                       {"contact400tel", "4008101234"}, {"qq", "1"}, {"weixin", "w"}});
  }
  answer(kMemberListPath, 0, members);
  auto list = openList();
  // The answer waits behind a gate so that the upload overlay can be seen while the request is
  // open. The picture's address is built from the test server's own, which lets the later check
  // expect just the path.
  answerPost(kSellerUploadPath,
             R"({"returncode":0,"message":"","result":{"img":"s.jpg","fullimg":")" +
                 server.url("/lstimg/2026/full.jpg") + R"("}})",
             "upload");
  answerPost(kUpdateMemberPath, R"({"returncode":0,"message":""})");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].roles.dump());
    // Earlier cases leave their requests on the server; without clearing them, the counts of one
    // below would hold for the first case alone.
    server.clearRequests();
    takePortrait(*list, int(i));
    ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("upload") == 1; }));
    EXPECT_EQ(overlay(), "正在上传...");
    server.openGate("upload");
    ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "上传成功"; }));
    // Shut again before the next case, otherwise the next upload would be answered at once and the
    // wait for a held request could miss it.
    server.closeGate("upload");

    const auto uploads = server.requestsFor(kSellerUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_TRUE(uploads[0].part("title") && uploads[0].part("imagefile"));
    EXPECT_EQ(uploads[0].part("title")->data, cases[i].title);
    // A reference into the uploads list, which therefore has to live until the image is decoded
    // from these bytes.
    const auto& jpeg = uploads[0].part("imagefile")->data;
    auto photo = ui::Image::fromData(
        std::span(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()));
    ASSERT_TRUE(photo);
    // The long edge of 2400 becomes 1200, a factor of one half, and the same factor turns 1600
    // into 800. Scaling by the short edge would give another size.
    EXPECT_EQ(photo->size(), (ui::Size{1200, 800})) << "the long edge is the basis";

    const auto updates = server.requestsFor(kUpdateMemberPath);
    ASSERT_EQ(updates.size(), 1u);
    const auto& sent = updates[0];
    EXPECT_EQ(sent.formValue("Memberid"), std::to_string(70 + i));
    // The update sends the path without the server's address, while the record in the list keeps
    // the full address, as the last check of the loop shows.
    EXPECT_EQ(sent.formValue("Photourl"), "/lstimg/2026/full.jpg") << "the stored form";
    EXPECT_EQ(sent.formValue("Jobs"), TQShopSalesFormView::jobsText(list->arrMember()[i]->roleids));
    // The member's mobile goes out twice, as the new and the old number, because a portrait does
    // not change it. The other values must return exactly as they were loaded.
    for (auto [key, value] : {std::pair{"name", "甲"}, {"mobile", "13800000001"},
                              {"Oldmobile", "13800000001"}, {"isac", "1"}, {"Contactstyle", "5"},
                              {"ContactTel", "010-1"}, {"ContactMobile", "13900000000"},
                              {"Contact400Tel", "4008101234"}, {"qq", "1"}, {"weixin", "w"},
                              {"VoucherPic", ""}})
      EXPECT_EQ(sent.formValue(key), value) << key;
    EXPECT_EQ(list->arrMember()[i]->photourl, server.url("/lstimg/2026/full.jpg"));
  }
  closeAndCheckFreed(std::move(list));
}

// A refusal with a message shows that message. A broken body, an empty one and a refusal without a
// message leave no overlay at all, which the table writes as nullopt. Code 2049005 shows a fixed
// text in place of the server's "x".
TEST_F(StaffListTest, NoPortraitAnswerLeavesTheUploadOverlayUp) {
  const struct {
    const char* answer;
    std::optional<std::string> shown;
  } cases[] = {
      {R"({"returncode":3,"message":"图片太大"})", "图片太大"},
      {"<html>busy</html>", std::nullopt},
      {"", std::nullopt},
      {R"({"returncode":3,"message":""})", std::nullopt},
      {R"({"returncode":2049005,"message":"x"})", "身份验证失效，请重新登录"},
  };
  answer(kMemberListPath, 0, Json::array({{{"memberid", 7}, {"name", "甲"}, {"roleids", {10}}}}));
  auto list = openList();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    answerPost(kSellerUploadPath, c.answer);
    takePortrait(*list, 0);
    // A hide waits a moment on the clock, so the clock moves while the answer is awaited.
    EXPECT_TRUE(qvtest::runUntil([] {
      qvtest::advance(0.05);
      return overlay() != "正在上传...";
    }));
    EXPECT_EQ(overlay(), c.shown);
    // A failed upload has no picture to store, so the member update must not be sent.
    EXPECT_TRUE(server.requestsFor(kUpdateMemberPath).empty());
    // The text of this case would otherwise still be up when the next one starts. Signing in again
    // gives the next case the same record, whatever the answer did to the session.
    AMToastView::toastView()->hideImmediately();
    signIn(dealerRecord());
  }
  closeAndCheckFreed(std::move(list));
}

TEST_F(StaffListTest, SheetsOpenTheirScreensAndCountTheirTaps) {
  answer(kMemberListPath, 0, Json::array({{{"memberid", 7}, {"name", "甲"}, {"roleids", {10}},
                                           {"isactivation", 1}}}));
  const int asked = device::StandIns::contacts().accessRequestCount();
  auto list = openList();
  settle(2);
  EXPECT_EQ(device::StandIns::contacts().accessRequestCount() - asked, 1)
      << "the address book's question comes with the list";
  // The flag chooses between the row's sheet and the one behind the top bar's right button. The
  // add event belongs to opening that second sheet, so it is recorded even when 取消 follows;
  // cancelling the row's sheet records nothing.
  const struct {
    bool row;
    const char* title;
    const char* opens;
    std::vector<std::string> events;
  } cases[] = {
      {false, "从通讯录导入", "TQContactsMultiPickerView", {"mineStaffClick 添加"}},
      {false, "手工添加", "TQShopAddSalesView", {"mineStaffClick 添加", "addStaffView"}},
      {true, "编辑", "TQShopEditSalesView", {"mineStaffClick 编辑", "editStaffView"}},
      {true, "取消", nullptr, {}},
      {false, "取消", nullptr, {"mineStaffClick 添加"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The whole event list is compared, so it has to be empty before the tap.
    device::StandIns::analytics().clear();
    if (c.row) {
      list->tableViewDidSelectRowAtIndexPath(*list->tableView(), {0, 0});
    } else {
      ASSERT_TRUE(driver().tap(list->topBar()->btnRight()));
    }
    choose(c.title);
    settle();
    EXPECT_EQ(events(), c.events);
    if (!c.opens) {
      EXPECT_EQ(stack().back(), "TQShopSalesListView");
      continue;
    }
    ASSERT_EQ(stack().back(), c.opens);
    // The newest subview is the opened screen. Closing it brings the list back to the top, where
    // the next case needs it.
    auto opened = std::dynamic_pointer_cast<TQView>(navigator->vMain()->subviews().back());
    closeAndCheckFreed(std::move(opened));
  }
  closeAndCheckFreed(std::move(list));
}

TEST_F(StaffListTest, AnAddReloadsAndSaysSoOnceAnEditRedrawsAndLeavingCancelsTheLoad) {
  answer(kMemberListPath, 0, Json::array({{{"memberid", 7}, {"name", "甲"}, {"roleids", {10}}}}));
  auto list = openList();
  const size_t loads = server.requestsFor(kMemberListPath).size();

  // The form is never opened; it is there because the callback wants its sender. What is tested is
  // the list's reaction.
  auto form = TQShopAddSalesView::create(navigator->vMain()->bounds());
  list->shopAddSalesViewDidAddSaler(*form, std::make_shared<TQMemberModel>());
  ASSERT_TRUE(waitForRequests(kMemberListPath, loads + 1));
  ASSERT_TRUE(networkIdle());
  settle(0.5);
  EXPECT_EQ(overlay(), TQShopSalesListView::kAddedMessage) << "the load's answer leaves it";
  AMToastView::toastView()->hideImmediately();
  // The list is shown a second time after the text was hidden; the message must have been used up
  // by then and must not return.
  list->viewWillShow(false);
  EXPECT_FALSE(overlay()) << "said once";
  // Without a member there is nothing new to fetch, so the number of loads stays where the real
  // add left it.
  list->shopAddSalesViewDidAddSaler(*form, nullptr);
  settle();
  EXPECT_EQ(server.requestsFor(kMemberListPath).size(), loads + 1);

  // The edit form changed the list's own record: the row shows it once told.
  list->arrMember()[0]->name = "乙";
  auto edit = TQShopEditSalesView::create(navigator->vMain()->bounds(), list->arrMember()[0]);
  list->shopEditSalesViewDidEditSalerSuccess(*edit, true);
  settle();
  auto cell = std::dynamic_pointer_cast<TQSalelsListCell>(
      list->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  // Compares the beginning, since the roles follow the name in the same label: role 10 adds its
  // text after 乙.
  EXPECT_TRUE(cell->labName()->text().value_or("").starts_with("乙"));

  answer(kMemberListPath, 0, Json::array(), "held");
  list->refreshData();
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("held") == 1; }));
  EXPECT_EQ(overlay(), "正在加载...");
  // Swiped away while loading: the load goes with the screen, and so does its overlay.
  navigator->closeView(list, 1);
  settle();
  // Checked while the gate is still closed. The server has not answered, so an idle network can
  // only mean that the request was dropped; after the gate opens this would prove nothing.
  ASSERT_TRUE(networkIdle()) << "the load is cancelled";
  EXPECT_FALSE(overlay());
  server.openGate("held");
  checkGoneAndFreed(std::move(list));
}

TEST_F(StaffListTest, BackSaysSoAndCloses) {
  answer(kMemberListPath, 0, Json::array());
  auto list = openList();
  settle(2);
  device::StandIns::analytics().clear();
  ASSERT_TRUE(driver().tap(list->topBar()->btnLeft()));
  // The opening's events were cleared first, so this compares the full list and a second event
  // from the tap would fail it.
  EXPECT_EQ(events(), (std::vector<std::string>{"mineStaffBack"}));
  checkGoneAndFreed(std::move(list));
}

}  // namespace
}  // namespace shoptest
