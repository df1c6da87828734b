// The staff member forms: the rules, what add and edit send, the login mobile's mirroring, the
// default contact's sheet, the portrait strip following the jobs, and the answers.

#include <gtest/gtest.h>

#include "app/shop/TQMemberModel.h"
#include "app/shop/TQShopAddSalesView.h"
#include "app/shop/TQShopEditSalesView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

TEST(StaffRulesTest, FirstFailingRuleOnly) {
  const struct {
    const char* mobile;
    const char* name;
    std::vector<long long> jobs;
    std::optional<std::string> failure;
  } cases[] = {
      {"13800138000", "张三", {10}, std::nullopt},
      {"", "张三", {10}, "请填写登录手机号"},
      {"1380013800", "张三", {10}, "请填写登录手机号"},
      {"138001380001", "张三", {10}, "请填写登录手机号"},
      {"23800138000", "张三", {10}, "请填写登录手机号"},
      {" 13800138000", "张三", {10}, "请填写登录手机号"},
      {"", "", {}, "请填写登录手机号"},
      {"13800138000", "", {10}, "请填写姓名"},
      {"13800138000", " ", {10}, std::nullopt},
      {"13800138000", "张三", {}, "请至少选择一个职位"},
      {"13800138000", "张三", {1}, "请至少选择一个职位"},
      {"13800138000", "张三", {1, 10}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mobile) + "/" + c.name);
    EXPECT_EQ(TQShopSalesFormView::ruleFailure({{"mobile", c.mobile}, {"name", c.name}}, c.jobs),
              c.failure);
  }
  EXPECT_EQ(TQShopSalesFormView::jobsText({1, 10}), "1,10");
}

class FormRecorder : public TQShopAddSalesViewDelegate, public TQShopEditSalesViewDelegate {
 public:
  void shopAddSalesViewDidAddSaler(TQShopAddSalesView&,
                                   const std::shared_ptr<TQMemberModel>& sales) override {
    added = sales;
  }
  void shopEditSalesViewDidEditSalerSuccess(TQShopEditSalesView&, bool success) override {
    edits.push_back(success);
  }
  std::shared_ptr<TQMemberModel> added;
  std::vector<bool> edits;
};

class StaffFormTest : public ShopScreenTest {
 protected:
  void type(TQShopSalesFormView& form, int row, const std::string& text) {
    auto field = form.field(row);
    ASSERT_TRUE(field);
    ASSERT_TRUE(driver().tap(field));
    field->setText(text);
    form.endEditing(true);
  }
  void pickContact(TQShopSalesFormView& form, const char* title) {
    ASSERT_TRUE(driver().tap(form.field(TQShopSalesFormView::kDefaultContactRow)));
    driver().wait(ui::ActionSheet::kSlideDuration);
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(title)));
    driver().wait(ui::ActionSheet::kSlideDuration);
  }
  static std::shared_ptr<TQMemberModel> member(const Json& fields) {
    auto m = std::make_shared<TQMemberModel>();
    m->mapJson(fields);
    return m;
  }
  std::shared_ptr<FormRecorder> delegate = std::make_shared<FormRecorder>();
};

TEST_F(StaffFormTest, AddMirrorsTheLoginMobileAndSendsTheRows) {
  auto form = TQShopAddSalesView::create(navigator->vMain()->bounds());
  form->setDelegate(delegate);
  open(form);
  EXPECT_EQ(events().front(), "addStaffView");
  type(*form, 2, "13900000000");
  type(*form, 0, "13800138000");
  EXPECT_EQ(form->field(2)->text(), "13800138000") << "the login mobile overwrites the shown one";
  EXPECT_EQ(form->field(4)->text(), "外显手机号");
  EXPECT_FALSE(form->field(4)->isFirstResponder()) << "the default contact takes no keyboard";
  type(*form, 1, "张三");

  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  EXPECT_EQ(overlay(), "请至少选择一个职位");
  EXPECT_EQ(events().back(), "addStaffDone 请至少选择一个职位");
  EXPECT_EQ(server.requestsFor(kAddMemberPath).size(), 0u);

  ASSERT_TRUE(driver().tap(form->jobButton(2)));
  ASSERT_TRUE(driver().tap(form->jobButton(1)));
  answerPost(kAddMemberPath, R"({"returncode":0,"message":""})");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  EXPECT_EQ(overlay(), "正在提交...");
  ASSERT_TRUE(networkIdle());
  settle();
  const auto sent = server.requestsFor(kAddMemberPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formValue("mobile"), "13800138000");
  EXPECT_EQ(sent[0].formValue("ContactMobile"), "13800138000");
  EXPECT_EQ(sent[0].formValue("Contactstyle"), "0");
  EXPECT_EQ(sent[0].formValue("Jobs"), "15,10") << "in tap order";
  EXPECT_EQ(sent[0].formValue("isac"), "1");
  EXPECT_EQ(sent[0].formValue("Photourl"), "");
  EXPECT_EQ(sent[0].formValue("VoucherPic"), "");
  ASSERT_TRUE(delegate->added);
  EXPECT_EQ(delegate->added->roleids, (std::vector<long long>{15, 10}));
  EXPECT_EQ(delegate->added->name, "张三");
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<ui::View> weak = form;
  form.reset();
  settle();
  EXPECT_TRUE(weak.expired());
}

TEST_F(StaffFormTest, EditSendsWhatItOpenedWithAndKeepsWhatItCannotShow) {
  auto sales = member({{"memberid", 42}, {"mmobile", "13800138000"}, {"name", "李四"},
                       {"isactivation", 1}, {"contactstyle", "5"}, {"contacttel", "010-1"},
                       {"roleids", {5}}, {"photourl", "http://x/p.jpg"}});
  auto form = TQShopEditSalesView::create(navigator->vMain()->bounds(), sales);
  form->setDelegate(delegate);
  open(form);
  EXPECT_FALSE(form->photoView()) << "a clerk has no portrait";
  EXPECT_EQ(form->field(4)->text(), "");
  type(*form, 0, "13900000000");
  EXPECT_EQ(form->field(2)->text(), "") << "no mirroring when editing";

  answerPost(kUpdateMemberPath, R"({"returncode":1,"message":"不行"})");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() != "正在提交..."; }));
  EXPECT_EQ(overlay(), "不行");
  EXPECT_EQ(delegate->edits, (std::vector<bool>{false}));
  EXPECT_EQ(sales->mmobile, "13800138000") << "nothing written before success";

  answerPost(kUpdateMemberPath, R"({"returncode":0,"message":""})");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  ASSERT_TRUE(qvtest::runUntil([&] { return server.requestsFor(kUpdateMemberPath).size() == 2; }));
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() != "正在提交..."; }));
  settle();
  const auto sent = server.requestsFor(kUpdateMemberPath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].formValue("Memberid"), "42");
  EXPECT_EQ(sent[1].formValue("Oldmobile"), "13800138000");
  EXPECT_EQ(sent[1].formValue("mobile"), "13900000000");
  EXPECT_EQ(sent[1].formValue("isac"), "1");
  EXPECT_EQ(sent[1].formValue("Contactstyle"), "5") << "the untouched stored style";
  EXPECT_EQ(sent[1].formValue("Photourl"), "");
  EXPECT_EQ(delegate->edits, (std::vector<bool>{false, true}));
  EXPECT_EQ(sales->mmobile, "13900000000");
  EXPECT_EQ(sales->contacttel, "010-1") << "the landline the form cannot show stays";
  EXPECT_EQ(sales->photourl, "");
  EXPECT_EQ(events().back(), "editStaffBack");
  std::weak_ptr<ui::View> weak = form;
  form.reset();
  settle();
  EXPECT_TRUE(weak.expired());
}

TEST_F(StaffFormTest, TheStripFollowsTheJobs) {
  auto sales = member({{"memberid", 42}, {"roleids", {10, 15}}, {"photourl", "http://x/p.jpg"},
                       {"photoshorturl", "p.jpg"}});
  auto form = TQShopEditSalesView::create(navigator->vMain()->bounds(), sales);
  open(form);
  const struct {
    size_t column;
    std::optional<unsigned> kind;
  } taps[] = {{1, 12}, {2, std::nullopt}, {2, 12}, {1, 11}};
  ASSERT_TRUE(form->photoView());
  EXPECT_EQ(form->photoView()->viewStyle(), 11u);
  for (const auto& tap : taps) {
    ASSERT_TRUE(driver().tap(form->jobButton(tap.column)));
    if (!tap.kind) {
      EXPECT_FALSE(form->photoView());
      EXPECT_EQ(form->mainView()->contentSize().height, form->aView()->frame().maxY() + 10);
      continue;
    }
    ASSERT_TRUE(form->photoView());
    EXPECT_EQ(form->photoView()->viewStyle(), *tap.kind);
    EXPECT_EQ(form->photoView()->imgUrls(), (std::vector<std::string>{"http://x/p.jpg"}));
    EXPECT_EQ(form->mainView()->contentSize().height, form->photoView()->frame().maxY() + 10);
  }
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace shoptest
