// The staff member forms: the rules, what add and edit send, the login mobile's mirroring, the
// default contact's sheet, the portrait strip following the jobs, and the answers.

#include <gtest/gtest.h>

#include "app/photos/LocalPhotoFiles.h"
#include "app/shop/TQMemberModel.h"
#include "app/shop/TQShopAddSalesView.h"
#include "app/shop/TQShopEditSalesView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

// The rules are tried in the order mobile, name, jobs, and only the first failure is returned:
// with all three empty, the answer is the mobile's message. The mobile rows show that 10 digits,
// 12 digits, a leading 2 and a leading space are refused. A name of one space passes, so names
// aren't trimmed. Job 1 doesn't count as a choice on its own, but does no harm beside 10.
TEST(StaffRulesTest, FirstFailingRuleOnly) {
  const struct {
    const char* mobile;
    const char* name;
    std::vector<long long> jobs;
    // Empty when the input passes all the rules.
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
  // The ids are joined as they stand, including the 1 that the rule above doesn't count.
  EXPECT_EQ(TQShopSalesFormView::jobsText({1, 10}), "1,10");
}

// One recorder serves both forms. An add overwrites the stored member, while edits are appended,
// so that the list shows how many answers were reported and in which order.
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
  // Replaces the row's whole text as a user would, by focusing the field first and ending the
  // editing afterwards. A failing ASSERT leaves only this helper; the calling test carries on.
  void type(TQShopSalesFormView& form, int row, const std::string& text) {
    auto field = form.field(row);
    ASSERT_TRUE(field);
    ASSERT_TRUE(driver().tap(field));
    field->setText(text);
    form.endEditing(true);
  }
  // Picks from the sheet by the button's title, so a choice and the cancel button go the same way.
  // The first wait lets the sheet slide in before its button is looked up, the second lets it
  // slide out before the test goes on.
  void pickContact(TQShopSalesFormView& form, const char* title) {
    ASSERT_TRUE(driver().tap(form.field(TQShopSalesFormView::kDefaultContactRow)));
    driver().wait(ui::ActionSheet::kSlideDuration);
    ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>(title)));
    driver().wait(ui::ActionSheet::kSlideDuration);
  }
  // Built through the same JSON mapping the model offers, so a test describes a member that lacks
  // a field by leaving out its key.
  static std::shared_ptr<TQMemberModel> member(const Json& fields) {
    auto m = std::make_shared<TQMemberModel>();
    m->mapJson(fields);
    return m;
  }
  // Owned by the fixture, so what was reported can still be read after the form has been freed.
  // Tests that open several forms have to clear the edits between them.
  std::shared_ptr<FormRecorder> delegate = std::make_shared<FormRecorder>();
};

TEST_F(StaffFormTest, AddMirrorsTheLoginMobileAndSendsTheRows) {
  auto form = TQShopAddSalesView::create(navigator->vMain()->bounds());
  form->setDelegate(delegate);
  open(form);
  EXPECT_EQ(events().front(), "addStaffView");
  // The shown mobile is typed before the login mobile on purpose: only in this order does the
  // mirroring have something to overwrite.
  type(*form, 2, "13900000000");
  type(*form, 0, "13800138000");
  EXPECT_EQ(form->field(2)->text(), "13800138000") << "the login mobile overwrites the shown one";
  EXPECT_EQ(form->field(4)->text(), "外显手机号");
  EXPECT_FALSE(form->field(4)->isFirstResponder()) << "the default contact takes no keyboard";
  type(*form, 1, "张三");

  // Mobile and name are valid here, so the press gets as far as the job rule. The refusal is
  // local: message and event appear, and no request goes out.
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  EXPECT_EQ(overlay(), "请至少选择一个职位");
  EXPECT_EQ(events().back(), "addStaffDone 请至少选择一个职位");
  EXPECT_EQ(server.requestsFor(kAddMemberPath).size(), 0u);

  // Button 2 adds 15 and button 1 adds 10. Tapping them from right to left tells tap order,
  // "15,10", from column order, which would be "10,15".
  ASSERT_TRUE(driver().tap(form->jobButton(2)));
  ASSERT_TRUE(driver().tap(form->jobButton(1)));
  // Held until the overlay is looked at: a quick answer would take it down first.
  answerPost(kAddMemberPath, R"({"returncode":0,"message":""})", "add");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  EXPECT_EQ(overlay(), "正在提交...");
  server.openGate("add");
  ASSERT_TRUE(networkIdle());
  settle();
  const auto sent = server.requestsFor(kAddMemberPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].formValue("mobile"), "13800138000");
  EXPECT_EQ(sent[0].formValue("ContactMobile"), "13800138000");
  EXPECT_EQ(sent[0].formValue("Contactstyle"), "0");
  EXPECT_EQ(sent[0].formValue("Jobs"), "15,10") << "in tap order";
  EXPECT_EQ(sent[0].formValue("isac"), "1");
  // Both keys are sent with an empty value. A key left out of the request would not compare equal
  // to an empty string.
  EXPECT_EQ(sent[0].formValue("Photourl"), "");
  EXPECT_EQ(sent[0].formValue("VoucherPic"), "");
  ASSERT_TRUE(delegate->added);
  EXPECT_EQ(delegate->added->roleids, (std::vector<long long>{15, 10}));
  EXPECT_EQ(delegate->added->name, "张三");
  checkGoneAndFreed(std::move(form));
}

// The first save is refused and the second accepted, on the same open form. The member passed in
// is the form's starting point and is changed only by the accepted save.
TEST_F(StaffFormTest, EditSendsWhatItOpenedWithAndKeepsWhatItCannotShow) {
  auto sales = member({{"memberid", 42}, {"mmobile", "13800138000"}, {"name", "李四"},
                       {"isactivation", 1}, {"contactstyle", "5"}, {"contacttel", "010-1"},
                       {"roleids", {5}}, {"photourl", "http://x/p.jpg"}});
  auto form = TQShopEditSalesView::create(navigator->vMain()->bounds(), sales);
  form->setDelegate(delegate);
  open(form);
  EXPECT_FALSE(form->photoView()) << "a clerk has no portrait";
  // Style 5 has no text in this form, so the row stays blank; the stored value is still what gets
  // sent below.
  EXPECT_EQ(form->field(4)->text(), "");
  type(*form, 0, "13900000000");
  EXPECT_EQ(form->field(2)->text(), "") << "no mirroring when editing";

  // A refused save shows the server's message, reports false and leaves the form open, which the
  // second press relies on.
  answerPost(kUpdateMemberPath, R"({"returncode":1,"message":"不行"})");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() != "正在提交..."; }));
  EXPECT_EQ(overlay(), "不行");
  EXPECT_EQ(delegate->edits, (std::vector<bool>{false}));
  EXPECT_EQ(sales->mmobile, "13800138000") << "nothing written before success";

  answerPost(kUpdateMemberPath, R"({"returncode":0,"message":""})");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  // The server still lists the refused request, so a count of two means the second one has
  // arrived, and sent[1] is the one to read.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.requestsFor(kUpdateMemberPath).size() == 2; }));
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() != "正在提交..."; }));
  settle();
  const auto sent = server.requestsFor(kUpdateMemberPath);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].formValue("Memberid"), "42");
  // Still the stored number. Had the refused attempt written to the member, the old mobile would
  // now be 13900000000.
  EXPECT_EQ(sent[1].formValue("Oldmobile"), "13800138000");
  EXPECT_EQ(sent[1].formValue("mobile"), "13900000000");
  EXPECT_EQ(sent[1].formValue("isac"), "1");
  EXPECT_EQ(sent[1].formValue("Contactstyle"), "5") << "the untouched stored style";
  // The member came with a portrait, but its job has no portrait strip, so an empty address is
  // sent and, after the success, stored in the member as well.
  EXPECT_EQ(sent[1].formValue("Photourl"), "");
  EXPECT_EQ(delegate->edits, (std::vector<bool>{false, true}));
  EXPECT_EQ(sales->mmobile, "13900000000");
  EXPECT_EQ(sales->contacttel, "010-1") << "the landline the form cannot show stays";
  EXPECT_EQ(sales->photourl, "");
  EXPECT_EQ(events().back(), "editStaffBack");
  checkGoneAndFreed(std::move(form));
}

// The member starts with jobs 10 and 15, which gives strip style 11. Tapping column 1 drops 10 and
// leaves style 12; column 2 drops 15 and the strip goes; column 2 again brings back style 12;
// column 1 again brings back 11.
TEST_F(StaffFormTest, TheStripFollowsTheJobs) {
  auto sales = member({{"memberid", 42}, {"roleids", {10, 15}}, {"photourl", "http://x/p.jpg"},
                       {"photoshorturl", "p.jpg"}});
  auto form = TQShopEditSalesView::create(navigator->vMain()->bounds(), sales);
  open(form);
  const struct {
    size_t column;
    // Empty where no strip is expected after the tap.
    std::optional<unsigned> kind;
  } taps[] = {{1, 12}, {2, std::nullopt}, {2, 12}, {1, 11}};
  ASSERT_TRUE(form->photoView());
  EXPECT_EQ(form->photoView()->viewStyle(), 11u);
  for (const auto& tap : taps) {
    ASSERT_TRUE(driver().tap(form->jobButton(tap.column)));
    if (!tap.kind) {
      EXPECT_FALSE(form->photoView());
      // The scrollable height follows the strip: it ends 10 points below the fixed part of the
      // form without one, and 10 points below the strip otherwise.
      EXPECT_EQ(form->mainView()->contentSize().height, form->aView()->frame().maxY() + 10);
      continue;
    }
    ASSERT_TRUE(form->photoView());
    EXPECT_EQ(form->photoView()->viewStyle(), *tap.kind);
    // The portrait has to outlive the step without a strip, since a rebuilt strip must show it
    // again.
    EXPECT_EQ(form->photoView()->imgUrls(), (std::vector<std::string>{"http://x/p.jpg"}));
    EXPECT_EQ(form->mainView()->contentSize().height, form->photoView()->frame().maxY() + 10);
  }
  closeAndCheckFreed(std::move(form));
}

TEST_F(StaffFormTest, AddSaysItsSuccessAndClosesWithItsEvents) {
  auto form = TQShopAddSalesView::create(navigator->vMain()->bounds());
  form->setDelegate(delegate);
  open(form);
  type(*form, 0, "13800138000");
  type(*form, 1, "张三");
  // This title is sent as contact style "10", which is checked both in the request and in the
  // member handed to the delegate.
  pickContact(*form, "400电话");
  ASSERT_TRUE(driver().tap(form->jobButton(0)));
  // The answer is held so that the tap on the overlay happens while the request is still open.
  answerPost(kAddMemberPath, R"({"returncode":0,"message":""})", "held");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  // Makes sure the request has reached the server; otherwise the tap could come before there is
  // anything to interrupt.
  ASSERT_TRUE(waitForRequests(kAddMemberPath, 1));
  AMToastView::toastView()->onClickCancle();
  settle(0.5);
  EXPECT_EQ(overlay(), "正在提交...") << "a tap on the add's overlay changes nothing";
  server.openGate("held");
  // The form closes by itself after a success, so the message is waited for by its text instead of
  // being read at a fixed moment.
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "添加成功"; }));
  EXPECT_EQ(server.requestsFor(kAddMemberPath).at(0).formValue("Contactstyle"), "10");
  const auto sent = events();
  // Guards the index below: with fewer than two events, the unsigned subtraction would wrap
  // around.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], "addStaffDone 添加成功");
  EXPECT_EQ(sent.back(), "addStaffBack");
  ASSERT_TRUE(delegate->added);
  EXPECT_EQ(delegate->added->contactstyle, "10");
  checkGoneAndFreed(std::move(form));
}

TEST_F(StaffFormTest, RowsTakeTheirLabelsHeightAndFieldsFillTheRest) {
  auto form = TQShopAddSalesView::create(navigator->vMain()->bounds());
  open(form);
  const double width = form->bounds().width();
  double previousBottom = 0;
  // Row 5 is left out because it holds the job buttons and has no text field to measure.
  for (int row : {0, 1, 2, 3, 4, 6, 7}) {
    SCOPED_TRACE(row);
    auto field = form->field(row);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->tag(), 1000 + row);
    const auto frame = field->frame();
    if (row == 0) {
      EXPECT_GT(frame.height(), 44) << "two lines of label";
    } else {
      EXPECT_EQ(frame.height(), 44);
    }
    // The loop comes here straight from row 4, so the distance from that field's bottom to this
    // one's top is exactly the height of the jobs row.
    if (row == 6) {
      EXPECT_EQ(frame.minY() - previousBottom, TQShopSalesFormView::kJobsRowHeight);
    }
    previousBottom = frame.maxY();
    EXPECT_EQ(frame.maxX(), width - 10);
    // The label has no tag to go by, so it is found by position: same parent, same top edge, and
    // ending to the left of the field.
    auto label = driver().findOne<ui::Label>([&](const ui::Label& label) {
      return label.superview() == field->superview() && label.frame().minY() == frame.minY() &&
             label.frame().maxX() < frame.minX();
    });
    ASSERT_TRUE(label);
    EXPECT_EQ(label->frame().minX(), 15);
    // The label sets the width of both: the field begins 10 points after it and ends 10 points
    // before the form's edge, so a longer label gives a narrower field.
    EXPECT_EQ(frame.minX(), label->frame().maxX() + 10);
    EXPECT_EQ(field->font().pointSize(), 15);
    EXPECT_EQ(field->textColor(), ui::Color::fromRGB(141, 142, 144));
    EXPECT_EQ(field->textAlignment(), ui::TextAlignment::Right);
  }
  // For a form 375 wide, (375 - 30) / 3 = 115, so the buttons start at 15, 130 and 245.
  const double column = (width - 30) / 3;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(form->jobButton(i)->frame().minX(), 15 + column * double(i));
    EXPECT_DOUBLE_EQ(form->jobButton(i)->frame().width(), column);
  }
  closeAndCheckFreed(std::move(form));
}

TEST_F(StaffFormTest, TheFocusedFieldRisesJustAboveTheKeyboard) {
  auto form = TQShopAddSalesView::create(navigator->vMain()->bounds());
  open(form);
  auto& scroll = *form->mainView();
  // The top row stays where it is; the bottom one rises by what the keyboard covers.
  for (int row : {0, 7}) {
    SCOPED_TRACE(row);
    // The second pass would otherwise start from whatever offset the first one left.
    scroll.setContentOffset({0, 0});
    auto field = form->field(row);
    // Measured before the tap, while the scroll view is at rest and no keyboard is shown.
    const auto frame = field->convertRectToView(field->bounds(), &scroll);
    ASSERT_TRUE(driver().tap(field));
    settle();
    ASSERT_GT(form->keyboardHeight(), 0);
    const double visible = scroll.frame().height() - form->keyboardHeight();
    EXPECT_EQ(scroll.contentInset().bottom, form->keyboardHeight());
    // The offset is just enough to bring the field's bottom to the keyboard's top. With 350 points
    // visible, a field ending at 500 gives 150; one ending at 60 gives a negative value, which is
    // cut to 0.
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y, std::max(0.0, frame.maxY() - visible));
    ASSERT_TRUE(driver().tap(form->btnCloseKeyboard()));
    settle();
    EXPECT_EQ(form->keyboardHeight(), 0);
  }
  closeAndCheckFreed(std::move(form));
}

// A choice other than the default is made first. If cancel put the default back, the text would
// change and the second check would fail.
TEST_F(StaffFormTest, TheDefaultContactSheetNeverOpensAKeyboardAndItsCancelChangesNothing) {
  auto form = TQShopAddSalesView::create(navigator->vMain()->bounds());
  open(form);
  pickContact(*form, "400电话");
  EXPECT_EQ(form->field(4)->text(), "400电话");
  pickContact(*form, "取消");
  EXPECT_EQ(form->field(4)->text(), "400电话");
  EXPECT_EQ(form->keyboardHeight(), 0);
  closeAndCheckFreed(std::move(form));
}

// The portrait strip's uploads, held at a gate.
constexpr const char* kPortraitUploads = "/wdx/v1/*";

// The first press comes while the upload is held at the gate and must send nothing; the second
// comes after the upload has finished and must carry the result. The form has to stay open and
// usable between the two.
TEST_F(StaffFormTest, EditWaitsForAPortraitStillUploadingThenSendsItsShortAddress) {
  auto sales = member({{"memberid", 42}, {"mmobile", "13800138000"}, {"name", "李四"},
                       {"isactivation", 1}, {"contactstyle", "0"}, {"roleids", {10}}});
  auto form = TQShopEditSalesView::create(navigator->vMain()->bounds(), sales);
  form->setDelegate(delegate);
  open(form);
  ASSERT_TRUE(form->photoView());
  // The upload's answer has two addresses: the short one goes into the update request, the full
  // one is for display.
  auto uploaded = qvtest::Reply::json(
      R"({"returncode":0,"message":"","result":{"img":"p/s.jpg","fullimg":"http://x/p/full.jpg"}})");
  uploaded.gate = "portrait";
  server.on("POST", kPortraitUploads, uploaded);
  // The strip takes the name of a locally saved photo, so a plain coloured picture is written to
  // the local files first.
  const auto name = LocalPhotoFiles::save(
      ImageUtil::imageWithColor(ui::Color::fromRGB(90, 140, 200), {400, 300}), false);
  ASSERT_TRUE(name);
  form->photoView()->addCarPhotoName(*name);
  form->photoView()->setNeedUpload(true);
  form->photoView()->tryUploadIfNeeded();
  // Without an upload really waiting, the refusal checked next would have no cause.
  ASSERT_GT(form->photoView()->notUploadNum(), 0);

  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  EXPECT_EQ(overlay(), TQShopEditSalesView::kPortraitUploading);
  EXPECT_EQ(events().back(), std::string("editStaffDone ") + TQShopEditSalesView::kPortraitUploading);
  EXPECT_TRUE(server.requestsFor(kUpdateMemberPath).empty());
  EXPECT_TRUE(delegate->edits.empty());

  server.openGate("portrait");
  // The gate only releases the answer; the strip still has to process it before its count of
  // waiting photos drops to 0.
  ASSERT_TRUE(qvtest::runUntil([&] { return form->photoView()->notUploadNum() == 0; }));
  settle(2.5);
  answerPost(kUpdateMemberPath, R"({"returncode":0,"message":""})");
  ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
  ASSERT_TRUE(waitForRequests(kUpdateMemberPath, 1));
  ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->edits.empty(); }));
  EXPECT_EQ(server.requestsFor(kUpdateMemberPath)[0].formValue("Photourl"), "p/s.jpg");
  EXPECT_EQ(sales->photoshorturl, "p/s.jpg");
  ASSERT_TRUE(sales->photourl);
  // After the save the member must not refer to the local file any more, nor be left with an empty
  // address.
  EXPECT_FALSE(LocalPhotoFiles::isLocalName(*sales->photourl));
  EXPECT_FALSE(sales->photourl->empty());
  checkGoneAndFreed(std::move(form));
}

// A strip on screen must not block the save by itself; only a photo still waiting does. The first
// two members have a strip without a portrait and send an empty address, the third sends its
// stored short address and not the full one.
TEST_F(StaffFormTest, APortraitStripWithNothingWaitingLetsTheEditSave) {
  const struct {
    Json member;
    const char* photourl;
  } cases[] = {
      {{{"memberid", 42}, {"roleids", {10}}}, ""},
      {{{"memberid", 42}, {"roleids", {15}}}, ""},
      {{{"memberid", 42}, {"roleids", {10}}, {"photourl", "http://x/p.jpg"},
        {"photoshorturl", "p.jpg"}},
       "p.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member.dump());
    // Recorder and server are shared by all the cases. Without the clearing, the wait for an edit
    // would end at once on the previous case's result, and at(0) would read its request.
    delegate->edits.clear();
    server.clearRequests();
    auto fields = c.member;
    // Mobile and name are the same for all the cases and are needed to get past the form's rules.
    fields.update({{"mmobile", "13800138000"}, {"name", "李四"}});
    auto form = TQShopEditSalesView::create(navigator->vMain()->bounds(), member(fields));
    form->setDelegate(delegate);
    open(form);
    ASSERT_TRUE(form->photoView());
    answerPost(kUpdateMemberPath, R"({"returncode":0,"message":""})");
    ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
    ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->edits.empty(); }));
    EXPECT_EQ(delegate->edits, (std::vector<bool>{true}));
    EXPECT_EQ(server.requestsFor(kUpdateMemberPath).at(0).formValue("Photourl"), c.photourl);
    checkGoneAndFreed(std::move(form));
  }
}

// The first two answers can't be read as a result: the delegate is told false and no message
// remains on screen. In the third the overlay is tapped away while the answer is held, and the
// success that follows is no longer reported. The add form differs here, as such a tap leaves its
// overlay in place.
TEST_F(StaffFormTest, EditLeavesOutWhatTheMemberLacksAndSaysNoToEmptyAnswers) {
  const struct {
    const char* answer;
    bool tapOverlay;
    std::optional<std::string> shown;
    std::vector<bool> told;
  } cases[] = {
      {"", false, std::nullopt, {false}},
      {"<html>busy</html>", false, std::nullopt, {false}},
      {R"({"returncode":0,"message":""})", true, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    delegate->edits.clear();
    server.clearRequests();
    auto sales = member({{"mmobile", "13800138000"}, {"name", "李四"}, {"roleids", {5}}});
    auto form = TQShopEditSalesView::create(navigator->vMain()->bounds(), sales);
    form->setDelegate(delegate);
    open(form);
    answerPost(kUpdateMemberPath, c.answer, c.tapOverlay ? "held" : "");
    ASSERT_TRUE(driver().tap(form->tbTop()->btnRight()));
    ASSERT_TRUE(waitForRequests(kUpdateMemberPath, 1));
    const auto sent = server.requestsFor(kUpdateMemberPath)[0];
    // The member has neither an id nor an activation state, so these keys are missing from the
    // request altogether, not sent as empty values.
    EXPECT_FALSE(sent.formValue("Memberid"));
    EXPECT_FALSE(sent.formValue("isac"));
    EXPECT_EQ(sent.formValue("Oldmobile"), "13800138000");
    if (c.tapOverlay) {
      EXPECT_EQ(overlay(), "正在提交...");
      AMToastView::toastView()->onClickCancle();
      // Opened only after the tap, so the answer meets a form whose overlay has already been
      // dismissed.
      server.openGate("held");
    } else {
      // Only these cases expect a report to wait for. The tapped one expects none, so it relies on
      // the settle below to give a late report the time to show up.
      ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->edits.empty(); }));
    }
    settle();
    EXPECT_EQ(overlay(), c.shown);
    EXPECT_EQ(delegate->edits, c.told);
    EXPECT_EQ(stack().back(), "TQShopEditSalesView") << "the form stays open";
    closeAndCheckFreed(std::move(form));
  }
}

}  // namespace
}  // namespace shoptest
