// The shop's credentials form: its two variants and the lock of a stored licence, the
// organisation-code rows, the date wheel, the checks in order (a photo still uploading included),
// what a submission sends and what each answer leaves behind, and the keyboard's rider.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/saleforms/SaleCarDates.h"
#include "app/shop/CredentialFormParts.h"
#include "app/shop/TQShopCredentialsDetailView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/number_pad.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

class CredentialsTest : public ShopScreenTest {
 protected:
  // The form takes its variant, its lock and its first values from the signed-in record, so the
  // sign-in has to come before create.
  std::shared_ptr<TQShopCredentialsDetailView> openWith(const Json& fields) {
    signIn(dealerRecord(fields));
    auto screen = TQShopCredentialsDetailView::create(navigator->vMain()->bounds());
    open(screen);
    return screen;
  }
  // An uploaded photo's address; its stored form is "<n>.jpg".
  static std::string address(int n) {
    return "http://img.qv.test/2ru/upload/t_" + std::to_string(n) + ".jpg";
  }
  // Saves a picture on the device and returns its local name. Such a name fills a photo slot
  // without being an uploaded address, which is what the upload check has to tell apart.
  static std::string localPicture() {
    auto name = LocalPhotoFiles::save(
        ImageUtil::imageWithColor(ui::Color::fromRGB(90, 140, 200), {40, 30}), true);
    EXPECT_TRUE(name);
    return name.value_or("");
  }
  // Collects the photo strips and skips the other subviews. It needs a company form, because the
  // identity form has no `vCarPhoto` and the pointer would be null.
  static std::vector<std::shared_ptr<TQUploadPhotosView>> rows(TQShopCredentialsDetailView& form) {
    std::vector<std::shared_ptr<TQUploadPhotosView>> strips;
    for (const auto& view : form.vCarPhoto()->subviews()) {
      if (auto strip = std::dynamic_pointer_cast<TQUploadPhotosView>(view)) strips.push_back(strip);
    }
    return strips;
  }
  // Rows count from 0. A company form has licence number, date and legal person; an identity form
  // has name and identity number.
  static std::shared_ptr<ui::TextField> field(TQShopCredentialsDetailView& form, int row) {
    return credential_form::field(form, row);
  }
  void tap(const std::shared_ptr<ui::View>& view, double after = 0.5) {
    driver().tap(view);
    settle(after);
  }
  // A company form filled to pass every check.
  std::shared_ptr<TQShopCredentialsDetailView> filledCompany() {
    // The licence photo is added by hand and not put in the record, because a stored licence would
    // lock the rows. The organisation code does come from the record. Row 1, the date, stays
    // empty, as no check asks for it.
    auto form = openWith({{"kindid", 2}, {"institutionimg", address(2)}});
    form->licencePhotoView()->addCarPhotoName(address(1));
    field(*form, 0)->setText("91110108MA01");
    field(*form, 2)->setText("王建国");
    return form;
  }
};

// Kind 4 gives the identity form with two rows and no organisation codes, kind 2 the company form
// with three rows and the codes. Of the two, the company form alone records a page event.
TEST_F(CredentialsTest, TheCompanyTypeChoosesTheVariant) {
  struct Case {
    int kindid;
    const char* title;
    unsigned kind;
    std::vector<const char*> labels;
    bool codes;
    std::vector<std::string> events;
  } cases[] = {
      {4, "身份证", 10, {"姓名", "身份证号"}, false, {}},
      {2, "公司证件", 1, {"营业执照号码", "营业执照年检日期", "企业法人姓名"}, true,
       {"mineManageProofView"}},
  };
  const double w = 375;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    device::StandIns::analytics().clear();
    auto form = openWith({{"kindid", c.kindid}});
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(form->isPerson(), c.kindid == 4);
    EXPECT_EQ(form->tbTop()->btnTitle()->currentTitle(), c.title);
    EXPECT_EQ(form->licencePhotoView()->viewStyle(), c.kind);
    EXPECT_EQ(form->licencePhotoView()->tag(), 1);
    EXPECT_EQ(form->licencePhotoView()->frame(), (ui::Rect{0, 15, w, 97}));
    // The list follows the photo strip with a gap of 15: 15 + 97 + 15 = 127. Each row adds 50, so
    // three rows are 150 high and two are 100.
    EXPECT_EQ(form->listView()->frame(), (ui::Rect{0, 127, w, 50.0 * c.labels.size()}));
    for (size_t row = 0; row < c.labels.size(); ++row) {
      auto label = driver().findOne<ui::Label>(c.labels[row]);
      EXPECT_EQ(label->frame().minY(), 50.0 * row);
      auto text = field(*form, int(row));
      ASSERT_TRUE(text);
      // The field starts 15 after its label and ends 10 before the right edge, hence the 25 taken
      // off the width.
      EXPECT_EQ(text->frame(), (ui::Rect{label->frame().maxX() + 15, 50.0 * row,
                                         w - label->frame().maxX() - 25, 50}));
      EXPECT_TRUE(text->isEnabled());
    }
    EXPECT_EQ(form->vCarPhoto() != nullptr, c.codes);
    closeAndCheckFreed(std::move(form));
  }
}

// The stored licence disables the three rows but not the button: the stored values go out again.
// Code 3 is a refusal, so the form stays open and can be closed by the test.
TEST_F(CredentialsTest, AStoredLicenceLocksTheFormYetItStillSends) {
  answerPost(kDealerIdentifyPath, R"({"returncode": 3, "message": "审核中", "result": null})");
  auto form = openWith({{"kindid", 2},
                        {"licenseimg", address(1)},
                        {"licensenumber", "91110108MA01"},
                        {"licensedate", "2025-3"},
                        {"registername", "王建国"},
                        {"institutionimg", address(2)}});
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(field(*form, row)->isEnabled());
  EXPECT_EQ(field(*form, 1)->text(), "2025-3");
  EXPECT_EQ(form->licencePhotoView()->imgUrls(), std::vector<std::string>{address(1)});
  tap(form->tbTop()->btnRight(), 0);
  ASSERT_TRUE(waitForRequests(kDealerIdentifyPath, 1));
  const auto sent = server.requestsFor(kDealerIdentifyPath)[0];
  EXPECT_EQ(sent.formValue("licensecode"), "91110108MA01");
  EXPECT_EQ(sent.formValue("legalrepresentative"), "王建国");
  EXPECT_EQ(sent.formValue("institutionimg"), "2.jpg") << "the stored codes are sent again";
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "审核中"; }));
  settle(3);
  closeAndCheckFreed(std::move(form));
}

// Photos stand three to a row, and a full last row is followed by an empty one, so there is room
// for one more. The number of strips is count / 3 + 1: none or one photo gives one strip, three
// give two (3 and 0), four give two (3 and 1).
TEST_F(CredentialsTest, OrganisationCodeRowsFollowTheList) {
  struct Case {
    int count;
    std::vector<size_t> perRow;
  } cases[] = {{0, {0}}, {1, {1}}, {3, {3, 0}}, {4, {3, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    std::string list;
    for (int n = 1; n <= c.count; ++n) list += (n == 1 ? "" : ",") + address(n);
    auto form = openWith({{"kindid", 2}, {"institutionimg", list}});
    const auto strips = rows(*form);
    ASSERT_EQ(strips.size(), c.perRow.size());
    // Each strip takes 90 and the box adds 26, so one strip makes 116 and two make 206.
    EXPECT_EQ(form->vCarPhoto()->frame(),
              (ui::Rect{0, form->listView()->frame().maxY() + 15, 375, strips.size() * 90.0 + 26}));
    for (size_t i = 0; i < strips.size(); ++i) {
      // The tag carries the strip's index, starting from 20000.
      EXPECT_EQ(strips[i]->tag(), 20000 + int(i));
      EXPECT_EQ(strips[i]->viewStyle(), 2u);
      EXPECT_EQ(strips[i]->frame(), (ui::Rect{0, 18 + 90.0 * i, 375, 80}));
      EXPECT_EQ(strips[i]->imgUrls().size(), c.perRow[i]);
    }
    EXPECT_EQ(form->vScroll()->contentSize().height, form->vCarPhoto()->frame().maxY() + 15);
    closeAndCheckFreed(std::move(form));
  }

  // Deleting the only photo brings back the empty row and the check fails again.
  auto form = filledCompany();
  form->onDeletePhoto(address(2));
  EXPECT_EQ(form->currentUrls(), "");
  EXPECT_EQ(rows(*form).size(), 1u);
  // Everything else in this form is filled in, so the organisation code is the one check left to
  // fail.
  tap(form->tbTop()->btnRight());
  EXPECT_EQ(overlay(), "请上传组织机构代码证");
  settle(3);
  closeAndCheckFreed(std::move(form));
}

// The stored date is not where the wheel starts: a tap on the field alone replaces "2020-7" with
// January of the year two ahead.
TEST_F(CredentialsTest, TheDateRestartsAtTheLatestYearAndWritesTheSelection) {
  auto form = openWith({{"kindid", 2}, {"licensedate", "2020-7"}});
  const int year = sale_car_dates::today().year;
  auto date = field(*form, 1);
  tap(date);
  ASSERT_TRUE(date->isFirstResponder());
  EXPECT_EQ(date->inputView(), form->vSelector());
  EXPECT_EQ(date->text(), std::to_string(year + 2) + "-1");
  // Twenty years down from two ahead: the row of `year - 1` and the third month.
  form->vSelector()->selectRow(3, 0, false);
  form->vSelector()->selectRow(2, 1, false);
  EXPECT_EQ(date->text(), std::to_string(year - 1) + "-3");
  form->endEditing(true);
  settle();
  closeAndCheckFreed(std::move(form));
}

// Unlike the base information form, this one stops at its first failing check. Each case fills in
// one thing more than the one before, so the message moves one step on: photo, number, legal
// person, codes and then the upload for a company; photo, name, number and the upload for a
// person. Identity forms record no event.
TEST_F(CredentialsTest, ChecksComeInOrderAndAPhotoStillUploadingStopsTheSend) {
  const std::string local = localPicture();
  struct Case {
    int kindid;
    std::function<void(TQShopCredentialsDetailView&)> fill;
    const char* message;
    std::vector<std::string> events;
  } cases[] = {
      {2, [](TQShopCredentialsDetailView&) {}, "请上传营业执照", {"mineManageProofDone 请上传营业执照"}},
      {2, [&](TQShopCredentialsDetailView& f) { f.licencePhotoView()->addCarPhotoName(address(1)); },
       "请填写营业执照号码", {"mineManageProofDone 请填写营业执照号码"}},
      {2,
       [&](TQShopCredentialsDetailView& f) {
         f.licencePhotoView()->addCarPhotoName(address(1));
         field(f, 0)->setText("X1");
       },
       "请填写企业法人姓名", {"mineManageProofDone 请填写企业法人姓名"}},
      {2,
       [&](TQShopCredentialsDetailView& f) {
         f.licencePhotoView()->addCarPhotoName(address(1));
         field(f, 0)->setText("X1");
         field(f, 2)->setText("王");
       },
       "请上传组织机构代码证", {"mineManageProofDone 请上传组织机构代码证"}},
      {2,
       [&](TQShopCredentialsDetailView& f) {
         f.licencePhotoView()->addCarPhotoName(address(1));
         field(f, 0)->setText("X1");
         field(f, 2)->setText("王");
         // A local name is enough to pass the check for a missing code photo, so the form gets as
         // far as the upload check.
         f.onSelectedPhotos(local);
       },
       "证件照片未上传成功", {"mineManageProofDone 证件照片未上传成功"}},
      {4, [](TQShopCredentialsDetailView&) {}, "请上传身份证", {}},
      {4, [&](TQShopCredentialsDetailView& f) { f.licencePhotoView()->addCarPhotoName(address(1)); },
       "请填写姓名", {}},
      {4,
       [&](TQShopCredentialsDetailView& f) {
         f.licencePhotoView()->addCarPhotoName(address(1));
         field(f, 0)->setText("王");
       },
       "请填身份证号", {}},
      {4,
       [&](TQShopCredentialsDetailView& f) {
         // Here the licence strip itself holds the local name, as an identity form has no code
         // rows.
         f.licencePhotoView()->addCarPhotoName(local);
         field(f, 0)->setText("王");
         field(f, 1)->setText("11010519491231002X");
       },
       "证件照片未上传成功", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto form = openWith({{"kindid", c.kindid}});
    c.fill(*form);
    // Stops the licence strip's upload before the tap, so a local picture still counts as not
    // uploaded when the checks run.
    form->licencePhotoView()->stopCarPhotoRequest();
    device::StandIns::analytics().clear();
    tap(form->tbTop()->btnRight(), 0.2);
    EXPECT_EQ(overlay(), c.message);
    EXPECT_EQ(events(), c.events);
    settle(3);
    closeAndCheckFreed(std::move(form));
  }
  // Asked once after all the cases, so it covers each of them: no failed check may let a request
  // out.
  EXPECT_TRUE(server.requestsFor(kDealerIdentifyPath).empty());
}

// Photos go out as their short stored names and not as full addresses, with the added one joined
// after the existing one by a comma. The answer is a refusal, which keeps the form open for the
// freed check.
TEST_F(CredentialsTest, ASubmissionSendsTheStoredForms) {
  answerPost(kDealerIdentifyPath, R"({"returncode": 3, "message": "x", "result": null})");
  auto form = filledCompany();
  form->onSelectedPhotos(address(3));
  tap(form->tbTop()->btnRight(), 0);
  ASSERT_TRUE(waitForRequests(kDealerIdentifyPath, 1));
  const auto company = server.requestsFor(kDealerIdentifyPath)[0];
  EXPECT_EQ(company.formValue("licenseimg"), "1.jpg");
  EXPECT_EQ(company.formValue("institutionimg"), "2.jpg,3.jpg");
  EXPECT_EQ(company.formValue("licensecode"), "91110108MA01");
  // Empty but present: the date field is sent even without a value. The licence photo of the
  // identity form below is different, as that key is not in the request at all.
  EXPECT_EQ(company.formValue("licensedate"), "") << "the date is never required";
  EXPECT_EQ(company.formValue("legalrepresentative"), "王建国");
  EXPECT_EQ(company.formValue("dealerid"), std::to_string(kDealerId));
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "x"; }));
  settle(3);
  closeAndCheckFreed(std::move(form));

  // Without this the wait for one request would be met at once by the company's, and index 0 would
  // be the wrong one.
  server.clearRequests();
  auto person = openWith({{"kindid", 4}});
  person->licencePhotoView()->addCarPhotoName(address(5));
  field(*person, 0)->setText("王建国");
  field(*person, 1)->setText("11010519491231002X");
  tap(person->tbTop()->btnRight(), 0);
  ASSERT_TRUE(waitForRequests(kDealerIdentifyPath, 1));
  const auto card = server.requestsFor(kDealerIdentifyPath)[0];
  EXPECT_EQ(card.formValue("userpapersimg"), "5.jpg");
  EXPECT_EQ(card.formValue("userpaperscode"), "11010519491231002X");
  EXPECT_EQ(card.formValue("userpapername"), "王建国");
  EXPECT_EQ(card.formValue("licenseimg"), std::nullopt);
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "x"; }));
  settle(3);
  closeAndCheckFreed(std::move(person));
}

// A success stores the sent values and closes the form after a delay. A refusal shows the server's
// own message, or no toast if there is none, and the event then says "失败". An empty body is
// treated like a refusal without a message.
TEST_F(CredentialsTest, EachAnswerLeavesTheRecordTheOverlayAndTheFormAsItShould) {
  struct Case {
    std::string body;
    std::optional<std::string> toast;
    std::vector<std::string> events;
    bool saved;
  } cases[] = {
      {R"({"returncode": 0, "result": null})", "提交成功，请等待审核",
       {"mineManageProofDone 提交成功"}, true},
      {R"({"returncode": 7, "message": "执照模糊", "result": null})", "执照模糊",
       {"mineManageProofDone 执照模糊"}, false},
      {R"({"returncode": 7, "result": null})", std::nullopt, {"mineManageProofDone 失败"}, false},
      // An empty body must not leave "提交中..." up.
      {"", std::nullopt, {"mineManageProofDone 失败"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answerPost(kDealerIdentifyPath, c.body);
    auto form = filledCompany();
    device::StandIns::analytics().clear();
    tap(form->tbTop()->btnRight(), 0);
    // Waits for the event and not for a toast, since two of the cases show none.
    ASSERT_TRUE(qvtest::runUntil([] { return !events().empty(); }));
    settle(0.5);
    EXPECT_EQ(overlay(), c.toast);
    EXPECT_EQ(events(), c.events);
    const auto user = UserInfoModel::loadModel();
    EXPECT_EQ(user->licenseimg.value_or(""), c.saved ? "1.jpg" : "");
    EXPECT_EQ(user->licensenumber.value_or(""), c.saved ? "91110108MA01" : "");
    // A success replaces the full address in the record by the short stored name; after a refusal
    // the address from the sign-in is still there.
    EXPECT_EQ(user->institutionimg.value_or(""), c.saved ? "2.jpg" : address(2));
    if (c.saved) {
      EXPECT_EQ(stack().back(), "TQShopCredentialsDetailView") << "closes only after 3 s";
      device::StandIns::analytics().clear();
      // Takes the wait past the 3 seconds. The events were cleared just before, so the closing
      // event must come from the delayed close.
      settle(3.5);
      EXPECT_EQ(events(), (std::vector<std::string>{"mineManageProofBack"}));
      settle(0.5);
      EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
      std::weak_ptr<TQShopCredentialsDetailView> weak = form;
      form.reset();
      settle();
      EXPECT_TRUE(weak.expired());
    } else {
      EXPECT_EQ(stack().back(), "TQShopCredentialsDetailView");
      settle(3);
      closeAndCheckFreed(std::move(form));
    }
    server.clearRequests();
  }
}

// The user leaves within the 3 seconds between the success and the delayed close. That close must
// then neither take another screen off the stack nor record a second closing event.
TEST_F(CredentialsTest, AFormLeftBeforeItsDelayedCloseIsNotClosedAgain) {
  answerPost(kDealerIdentifyPath, R"({"returncode": 0, "result": null})");
  auto form = filledCompany();
  tap(form->tbTop()->btnRight(), 0);
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "提交成功，请等待审核"; }));
  tap(form->tbTop()->btnLeft());
  // Cleared after the form has been left, so the event of that leaving is not mistaken for a
  // second one.
  device::StandIns::analytics().clear();
  // Held by the test past its leaving: the delayed close must not act on it.
  settle(4);
  // After 4 seconds the delay of 3 has run out, and the form was still alive through the test's
  // pointer, so a close that ignored the leaving would show here.
  EXPECT_EQ(events(), std::vector<std::string>{});
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<TQShopCredentialsDetailView> weak = form;
  form.reset();
  EXPECT_TRUE(weak.expired());
}

// An identity number can end in X, which digits alone cannot type, so its field has a number pad
// with an extra key: 17 digits plus the X make 18 characters. Licence numbers mix letters and
// digits, so that field has no pad and uses the default keyboard.
TEST_F(CredentialsTest, TheIdentityPadTypesAnXAndLicenceNumbersTakeLetters) {
  auto person = openWith({{"kindid", 4}});
  auto number = field(*person, 1);
  auto pad = std::dynamic_pointer_cast<ui::NumberPad>(number->inputView());
  ASSERT_TRUE(pad);
  tap(number);
  ASSERT_TRUE(number->isFirstResponder());
  ASSERT_TRUE(driver().typeText("11010519491231002"));
  tap(pad->leftFunctionButton());
  EXPECT_EQ(number->text(), "11010519491231002X");
  person->endEditing(true);
  settle();
  closeAndCheckFreed(std::move(person));

  auto company = openWith({{"kindid", 2}});
  EXPECT_EQ(field(*company, 0)->inputView(), nullptr);
  EXPECT_EQ(field(*company, 0)->textInputTraits().keyboardType, ui::KeyboardType::Default);
  closeAndCheckFreed(std::move(company));
}

// The rider is a button that waits unseen below the form and rises with the keyboard. The same
// movement adds an inset to the scroll view and scrolls the focused field clear.
TEST_F(CredentialsTest, TheKeyboardRiderRaisesAFieldItWouldCover) {
  auto form = openWith({{"kindid", 2}});
  const double height = form->bounds().height();
  const auto& rider = form->keyboard();
  // At rest the button's top lies on the form's bottom edge, so it is out of view as well as
  // transparent.
  EXPECT_EQ(rider.button()->frame().minY(), height);
  EXPECT_EQ(rider.button()->alpha(), 0);
  auto legal = field(*form, 2);
  tap(legal, 1);
  const double keyboard = rider.keyboardHeight();
  ASSERT_GT(keyboard, 0);
  // The button's lower edge reaches 5 below the top of the keyboard.
  EXPECT_EQ(rider.button()->frame().maxY(), height - keyboard + 5);
  EXPECT_EQ(rider.button()->alpha(), 1);
  EXPECT_EQ(form->vScroll()->contentInset().bottom, keyboard);
  const double y = legal->convertRectToView(legal->bounds(), form->vScroll().get()).minY();
  const double visible = form->vScroll()->frame().height() - keyboard;
  // The field is 50 high and 88 more are kept free below it. For a field at y 227 with 300
  // visible, the offset is 227 + 138 - 300 = 65; with 400 visible the sum is negative and the form
  // does not scroll.
  EXPECT_EQ(form->vScroll()->contentOffset().y, std::max(0.0, y + 88 + 50 - visible));
  // A tap on the button ends editing, and the inset has to go back to 0 with it, or blank space
  // would stay below the form.
  tap(rider.button(), 1);
  EXPECT_EQ(rider.keyboardHeight(), 0);
  EXPECT_EQ(rider.button()->alpha(), 0);
  EXPECT_EQ(form->vScroll()->contentInset().bottom, 0);
  EXPECT_FALSE(legal->isFirstResponder());
  closeAndCheckFreed(std::move(form));
}

}  // namespace
}  // namespace shoptest
