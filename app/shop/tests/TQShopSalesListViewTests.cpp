// The staff list: what a row shows, the sheets, the load and its empty state, the activation
// resend and the import from the address book.

#include <gtest/gtest.h>

#include "app/shop/TQMemberModel.h"
#include "app/shop/TQSalelsListCell.h"
#include "app/shop/TQShopSalesListView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

TQMemberModel memberOf(const Json& fields) {
  TQMemberModel m;
  m.mapJson(fields);
  return m;
}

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
    SCOPED_TRACE(c.fields.dump());
    const auto m = memberOf(c.fields);
    EXPECT_EQ(TQSalelsListCell::rolesText(m), c.roles);
    EXPECT_EQ(TQSalelsListCell::contactNumber(m), c.number);
    EXPECT_EQ(TQShopSalesListView::rowActions(m), c.sheet);
  }
}

class StaffListTest : public ShopScreenTest {
 protected:
  std::shared_ptr<TQShopSalesListView> openList() {
    auto list = TQShopSalesListView::create(navigator->vMain()->bounds());
    open(list);
    EXPECT_TRUE(networkIdle());
    settle();
    return list;
  }
  std::string contactText(TQShopSalesListView& list, int row) {
    auto cell = std::dynamic_pointer_cast<TQSalelsListCell>(
        list.tableView()->cellForRowAtIndexPath({0, row}));
    return cell ? cell->labContact()->text().value_or("") : "";
  }
};

TEST_F(StaffListTest, LoadShowsRowsOrTheEmptyStateAndARefusalKeepsTheList) {
  answer(kMemberListPath, 0,
         Json::array({{{"memberid", 1}, {"name", "甲"}, {"contactstyle", "0"},
                       {"contactmobile", "13800000001"}, {"isactivation", 1}},
                      {{"memberid", 2}, {"name", "乙"}, {"contactstyle", "0"},
                       {"contactmobile", "13800000002"}}}));
  auto list = openList();
  EXPECT_EQ(events().front(), "mineStaffView");
  ASSERT_EQ(list->arrMember().size(), 2u);
  EXPECT_TRUE(list->labNoData()->isHidden());
  EXPECT_EQ(contactText(*list, 0), "13800000001");
  EXPECT_EQ(contactText(*list, 1), "13800000002（未激活）");
  EXPECT_EQ(list->tableView()->frame().minY(), 79);

  answer(kMemberListPath, 1, Json::array(), {});
  list->refreshData();
  ASSERT_TRUE(networkIdle());
  settle();
  EXPECT_EQ(list->arrMember().size(), 2u) << "a refusal keeps the rows";

  answer(kMemberListPath, 0, Json::array());
  list->refreshData();
  ASSERT_TRUE(networkIdle());
  settle();
  EXPECT_TRUE(list->arrMember().empty());
  EXPECT_FALSE(list->labNoData()->isHidden());
  closeAndCheckFreed(std::move(list));
}

TEST_F(StaffListTest, ImportSendsOneContactAtATimeAndStopsAtARefusal) {
  answer(kMemberListPath, 0, Json::array());
  auto list = openList();
  const size_t loads = server.requestsFor(kMemberListPath).size();
  server.on("POST", kAddMemberPath, [](const qvtest::ReceivedRequest& request) {
    return qvtest::Reply::json(request.formValue("name") == "李四"
                                   ? R"({"returncode":1,"message":"手机号已存在"})"
                                   : R"({"returncode":0,"message":""})");
  });
  TQContactEntries contacts;
  for (auto [name, number] : {std::pair{"张 三", "13800000001"}, {"李四", "13800000002"},
                              {"王五", "13800000003"}}) {
    auto entry = std::make_shared<TQContactEntry>();
    entry->displayName = name;
    entry->telephone = number;
    contacts.push_back(entry);
  }
  auto picker = TQContactsMultiPickerView::create();
  list->contactsMultiPickerViewDidFinishPickingContacts(*picker, contacts);
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "手机号已存在"; }));
  ASSERT_TRUE(networkIdle());
  settle();
  const auto sent = server.requestsFor(kAddMemberPath);
  ASSERT_EQ(sent.size(), 2u) << "the third is never sent";
  EXPECT_EQ(sent[0].formValue("name"), "张三");
  EXPECT_EQ(sent[0].formValue("mobile"), "13800000001");
  EXPECT_EQ(sent[0].formValue("ContactTel"), "13800000001");
  EXPECT_EQ(sent[0].formValue("ContactMobile"), "");
  EXPECT_EQ(sent[0].formValue("Contactstyle"), "0");
  EXPECT_EQ(sent[0].formValue("Jobs"), "10");
  EXPECT_EQ(sent[1].formValue("name"), "李四");
  EXPECT_EQ(overlay(), "手机号已存在");
  EXPECT_EQ(server.requestsFor(kMemberListPath).size(), loads) << "no reload after a refusal";

  server.on("POST", kAddMemberPath, qvtest::Reply::json(R"({"returncode":0,"message":""})"));
  list->contactsMultiPickerViewDidFinishPickingContacts(*picker, {contacts[2]});
  ASSERT_TRUE(waitForRequests(kMemberListPath, loads + 1));
  ASSERT_TRUE(networkIdle());
  settle();
  EXPECT_EQ(server.requestsFor(kMemberListPath).size(), loads + 1);
  EXPECT_EQ(overlay(), TQShopSalesListView::kImported);
  closeAndCheckFreed(std::move(list));
}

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
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formValue("isac"), "0");
  EXPECT_EQ(sent[0].formValue("memberid"), "7");
  EXPECT_EQ(overlay(), "发送成功");
  EXPECT_EQ(server.requestsFor(kMemberListPath).size(), loads);
  EXPECT_EQ(events().back(), "mineStaffClick 下发激活短信");
  closeAndCheckFreed(std::move(list));
}

}  // namespace
}  // namespace shoptest
