// The two uploads after registration: their checks in order, what they send, how an answer or a
// leave ends the registration road (or only the lease screen), the leave statistics, the switch
// to the lease agreement and the identity numbers that pass.

#include <gtest/gtest.h>

#include "app/photos/TQUploadPhotosView.h"
#include "app/records/ScreenArguments.h"
#include "app/shop/CredentialFormParts.h"
#include "app/shop/TQUploadAgreemenView.h"
#include "app/shop/TQUploadCredentialsView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/number_pad.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

// The address of an uploaded photo as the strips hold it. The number makes each photo recognisable
// in the request, where uploaded(2) appears as 2.jpg.
std::string uploaded(int n) { return "http://img.qv.test/2ru/upload/t_" + std::to_string(n) + ".jpg"; }

// Drives both upload forms on a real navigator stack of home, registration, done page and upload.
// The registration and done pages are plain TQViews, so a full stack reads as three times TQView
// and then the upload, and an ended road as a single TQView. The fixture holds references to both
// pages, which have to be dropped before a test ends.
class UploadsTest : public ShopScreenTest {
 protected:
  // The registration form and its done page above the login screen (home), then the upload
  // opened by name as the done page opens it.
  template <class Screen>
  std::shared_ptr<Screen> openUpload(const char* name, const Json& arguments) {
    registration = TQView::create(navigator->vMain()->bounds());
    open(registration);
    done = TQView::create(navigator->vMain()->bounds());
    open(done);
    // Creation by name works only while the class is registered under exactly this name; the cast
    // gives the test its typed access.
    auto screen = std::dynamic_pointer_cast<Screen>(base::ClassRegistry::create(name));
    screen->setFrame(navigator->vMain()->bounds());
    // Arguments and delegate go in before open, because the form reads them once, when it is first
    // shown. Set later, they would leave the dealer id empty and the mode at its default.
    screen_arguments::set(*screen, arguments);
    screen_arguments::setDelegate(*screen, "successView", done);
    open(screen);
    return screen;
  }
  std::shared_ptr<TQUploadCredentialsView> licence() {
    return openUpload<TQUploadCredentialsView>(
        "TQUploadCredentialsView",
        {{"dealerid", "700"}, {"companytype", 2}, {"companytypeName", "4S店"}});
  }
  std::shared_ptr<TQUploadAgreemenView> agreement(bool person) {
    return openUpload<TQUploadAgreemenView>(
        "TQUploadAgreemenView", {{"dealerid", "700"}, {"person", person}});
  }
  void tap(const std::shared_ptr<ui::View>& view, double after = 0.5) {
    driver().tap(view);
    settle(after);
  }
  // Expects exactly one question on screen, with the leave wording, before tapping 确定. ASSERT_EQ
  // returns only from this helper, so the calling test carries on after a failure here.
  void confirmLeave() {
    auto alerts = ui::AlertView::shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), TQUploadCredentialsView::kLeave);
    tap(driver().findOne<ui::Button>("确定"));
  }
  // "id status count" of the analytics events with a status.
  static std::vector<std::string> leaves() {
    std::vector<std::string> lines;
    for (const auto& event : device::StandIns::analytics().events()) {
      // View and submit events carry no status and are skipped, which lets a test compare the
      // leave reports alone. The count is read as a string because the forms send it as one.
      if (event.attributes.is_object() && event.attributes.contains("status"))
        lines.push_back(event.id + " " + event.attributes["status"].get<std::string>() + " " +
                        event.attributes["count"].get<std::string>());
    }
    return lines;
  }
  void TearDown() override {
    // The road goes first, while the navigator of the base fixture is still there to close it.
    releaseRoad();
    ShopScreenTest::TearDown();
  }
  // Takes away what is left of the road below the upload.
  void releaseRoad() {
    // An accepted upload or a finished leave has already taken the registration off the screen,
    // and an earlier call has already reset the pointer. Both conditions are needed so that this
    // can run again from TearDown.
    if (registration && registration->superview()) navigator->closeView(registration, 0);
    registration.reset();
    done.reset();
    settle();
  }
  // Takes the pointer by value so that a test can move its own reference in; one kept by the
  // caller would hold the form alive and defeat the check that it is freed.
  void closeUpload(std::shared_ptr<TQView> upload) {
    closeAndCheckFreed(std::move(upload));
    releaseRoad();
  }
  std::shared_ptr<TQView> registration;
  std::shared_ptr<TQView> done;
};

// Fills what the checks demand and no more: row 1, the inspection date, stays empty and the form
// still passes. The code photo comes in through the delegate method, as codes_ and not the licence
// strip holds it.
void fillLicence(TQUploadCredentialsView& form) {
  form.licencePhotoView()->addCarPhotoName(uploaded(1));
  credential_form::field(form, 0)->setText("91110108MA01");
  credential_form::field(form, 2)->setText("王建国");
  form.onSelectedPhotos(uploaded(2));
}

// Fills the lease photo whatever the mode, so a broker's submission also shows that the photo is
// left out of the request. The number is 17 digits and a small x, the 18-character form.
void fillAgreement(TQUploadAgreemenView& form) {
  form.agreemengPhotoView()->addCarPhotoName(uploaded(3));
  form.idPhotoView()->addCarPhotoName(uploaded(4));
  credential_form::field(form, 0)->setText("王建国");
  credential_form::field(form, 1)->setText("11010519491231002x");
}

TEST_F(UploadsTest, TheLicenceUploadChecksInOrderAndCountsEveryTap) {
  // Each case fills one thing more than the one before, so the message moves on by one check each
  // time and the table fixes their order.
  struct Case {
    std::function<void(TQUploadCredentialsView&)> fill;
    const char* message;
  } cases[] = {
      {[](TQUploadCredentialsView&) {}, "请上传营业执照"},
      {[](TQUploadCredentialsView& f) { f.licencePhotoView()->addCarPhotoName(uploaded(1)); },
       "请填写营业执照号码"},
      {[](TQUploadCredentialsView& f) {
         f.licencePhotoView()->addCarPhotoName(uploaded(1));
         credential_form::field(f, 0)->setText("A1");
       },
       "请填写企业法人姓名"},
      {[](TQUploadCredentialsView& f) {
         f.licencePhotoView()->addCarPhotoName(uploaded(1));
         credential_form::field(f, 0)->setText("A1");
         credential_form::field(f, 2)->setText("王");
       },
       "请上传组织机构代码证"},
      {[](TQUploadCredentialsView& f) {
         // Starts from a complete form and replaces the uploaded code photo by one with a local
         // name. Everything is then present, and only the check for unfinished uploads can fail.
         fillLicence(f);
         f.onDeletePhoto(uploaded(2));
         f.onSelectedPhotos("local1700000000000.jpg");
       },
       "证件照片未上传成功"},
  };
  // An untouched form comes first, to look at the opening event, the title and the bottom row's
  // place, one gap of 15 below the still empty photo list.
  device::StandIns::analytics().clear();
  auto form = licence();
  EXPECT_EQ(events(), (std::vector<std::string>{"uploadProofView"}));
  EXPECT_EQ(form->tbTop()->btnTitle()->currentTitle(), "上传营业执照");
  EXPECT_EQ(form->bottomBtn()->frame().minY(), form->vCarPhoto()->frame().maxY() + 15);
  closeUpload(std::move(form));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto form = licence();
    c.fill(*form);
    device::StandIns::analytics().clear();
    // Two taps on the same faulty form must give two events and a count of 2, so a failed check
    // neither blocks the next tap nor goes uncounted.
    tap(form->tbTop()->btnRight(), 0.2);
    tap(form->tbTop()->btnRight(), 0.2);
    EXPECT_EQ(overlay(), c.message);
    EXPECT_EQ(events(), (std::vector<std::string>(2, std::string("uploadProofAction ") + c.message)));
    EXPECT_EQ(form->submitcount(), 2);
    settle(3);
    closeUpload(std::move(form));
  }
  // Looks back over the whole table: none of the ten failed taps sent anything to the server.
  EXPECT_TRUE(server.requestsFor(kDealerIdentifyPath).empty());
}

TEST_F(UploadsTest, AnAcceptedUploadEndsTheRoadAndARefusalKeepsTheScreen) {
  // One row is one answer from the server: the body, the views left on the stack and the event
  // reported. A stack of one view stands for an ended road, four views for a refusal that keeps
  // the form; person matters only to the agreement form.
  struct Case {
    const char* screen;
    bool person;
    std::string body;
    std::vector<std::string> stack;
    std::vector<std::string> events;
  } cases[] = {
      {"TQUploadCredentialsView", false, R"({"returncode": 0, "result": null})", {"TQView"},
       {"uploadProofAction 提交成功"}},
      {"TQUploadCredentialsView", false, R"({"returncode": 9, "message": "重复提交", "result": null})",
       {"TQView", "TQView", "TQView", "TQUploadCredentialsView"}, {"uploadProofAction 重复提交"}},
      // An empty body is a refusal without a message, not a wait without end.
      {"TQUploadCredentialsView", false, "", {"TQView", "TQView", "TQView", "TQUploadCredentialsView"},
       {"uploadProofAction 失败"}},
      {"TQUploadAgreemenView", true, R"({"returncode": 0, "result": null})", {"TQView"},
       {"uploadCardAction 提交成功"}},
      {"TQUploadAgreemenView", false, R"({"returncode": 0, "result": null})", {"TQView"},
       {"uploadRentAction 提交成功"}},
      {"TQUploadAgreemenView", true, "", {"TQView", "TQView", "TQView", "TQUploadAgreemenView"},
       {"uploadCardAction 失败"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.body);
    answerPost(kDealerIdentifyPath, c.body);
    std::shared_ptr<TQView> screen;
    std::shared_ptr<ui::Button> submit;
    if (std::string(c.screen) == "TQUploadCredentialsView") {
      auto form = licence();
      fillLicence(*form);
      // The button is kept apart because screen is held as a plain TQView, through which tbTop()
      // cannot be reached after this block.
      submit = form->tbTop()->btnRight();
      screen = form;
    } else {
      auto form = agreement(c.person);
      fillAgreement(*form);
      submit = form->tbTop()->btnRight();
      screen = form;
    }
    // Drops the view event from opening the form, so that the wait below ends with the answer's
    // event and not at once.
    device::StandIns::analytics().clear();
    tap(submit, 0);
    ASSERT_TRUE(waitForRequests(kDealerIdentifyPath, 1));
    // The event shows that the answer was handled; the second after it gives the stack time to
    // change before it is compared.
    ASSERT_TRUE(qvtest::runUntil([] { return !events().empty(); }));
    settle(1);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(stack(), c.stack);
    const auto sent = server.requestsFor(kDealerIdentifyPath)[0];
    EXPECT_EQ(sent.formValue("dealerid"), "700");
    // The lease photo was filled in for the broker as well, so its absence here comes from the
    // mode and not from an empty strip.
    if (c.person) {
      EXPECT_EQ(sent.formValue("housingagreementimg"), std::nullopt);
    }
    if (c.stack.size() > 1) {
      // An empty body brings no text to show, so no overlay is expected, although the event still
      // reports 失败.
      EXPECT_EQ(overlay(), c.body.empty() ? std::nullopt : std::optional<std::string>("重复提交"));
      settle(3);
      closeUpload(std::move(screen));
    } else {
      // After acceptance the form has closed itself. With the test's reference and the road gone,
      // nothing may still own it; a strong reference kept in the submit callback would show up
      // here.
      std::weak_ptr<TQView> weak = screen;
      screen.reset();
      releaseRoad();
      settle(3);
      EXPECT_TRUE(weak.expired());
    }
    // The next case waits for one request and reads the one at index 0, which would otherwise be
    // the request of this case.
    server.clearRequests();
  }
}

TEST_F(UploadsTest, WhatTheSubmissionsSend) {
  // A refusal keeps the form on the stack, so it can be closed in the ordinary way after the
  // request was read. Its message x also tells when the answer has arrived.
  answerPost(kDealerIdentifyPath, R"({"returncode": 9, "message": "x", "result": null})");
  auto form = licence();
  fillLicence(*form);
  // A second code photo shows how several are sent: both names in one field, in the order they
  // were added and joined by a comma.
  form->onSelectedPhotos(uploaded(5));
  tap(form->tbTop()->btnRight(), 0);
  ASSERT_TRUE(waitForRequests(kDealerIdentifyPath, 1));
  auto sent = server.requestsFor(kDealerIdentifyPath)[0];
  EXPECT_EQ(sent.formValue("licenseimg"), "1.jpg");
  EXPECT_EQ(sent.formValue("institutionimg"), "2.jpg,5.jpg");
  EXPECT_EQ(sent.formValue("licensecode"), "91110108MA01");
  // A date that was not chosen is sent as an empty value, not left out of the request.
  EXPECT_EQ(sent.formValue("licensedate"), "");
  EXPECT_EQ(sent.formValue("legalrepresentative"), "王建国");
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "x"; }));
  settle(3);
  closeUpload(std::move(form));

  // Without this the lease form's request would come second, and index 0 would still give the
  // licence.
  server.clearRequests();
  auto lease = agreement(false);
  fillAgreement(*lease);
  tap(lease->tbTop()->btnRight(), 0);
  ASSERT_TRUE(waitForRequests(kDealerIdentifyPath, 1));
  sent = server.requestsFor(kDealerIdentifyPath)[0];
  EXPECT_EQ(sent.formValue("userpapersimg"), "4.jpg");
  EXPECT_EQ(sent.formValue("housingagreementimg"), "3.jpg");
  EXPECT_EQ(sent.formValue("userpapername"), "王建国");
  EXPECT_EQ(sent.formValue("userpaperscode"), "11010519491231002x");
  ASSERT_TRUE(qvtest::runUntil([] { return overlay() == "x"; }));
  settle(3);
  closeUpload(std::move(lease));
}

TEST_F(UploadsTest, LeavingTheLicenceUploadAsksOnlyWhenSomethingWasEntered) {
  struct Case {
    std::function<void(TQUploadCredentialsView&)> fill;
    bool asks;
    const char* status;
  } cases[] = {
      {[](TQUploadCredentialsView&) {}, false, "都未传"},
      {[](TQUploadCredentialsView& f) { credential_form::field(f, 2)->setText("王"); }, true,
       "都未传"},
      {[](TQUploadCredentialsView& f) { f.licencePhotoView()->addCarPhotoName(uploaded(1)); }, true,
       "只传营业执照"},
      {[](TQUploadCredentialsView& f) { f.onSelectedPhotos(uploaded(2)); }, true, "只传代码证"},
      {[](TQUploadCredentialsView& f) {
         f.licencePhotoView()->addCarPhotoName(uploaded(1));
         f.onSelectedPhotos(uploaded(2));
       },
       true, "都已传"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    auto form = licence();
    c.fill(*form);
    // One tap on submit before leaving makes the reported count 1. No case has a licence number,
    // so the checks stop each tap and no answer can interfere with the leave.
    tap(form->tbTop()->btnRight(), 0.2);
    settle(3);
    device::StandIns::analytics().clear();
    tap(form->tbTop()->btnLeft());
    if (c.asks) {
      // The form must still be on top while the question is open; the leave is reported and the
      // road closed only after 确定.
      EXPECT_EQ(stack().back(), "TQUploadCredentialsView");
      confirmLeave();
    }
    EXPECT_EQ(leaves(), (std::vector<std::string>{std::string("uploadProofQuit ") + c.status + " 1"}));
    EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
    std::weak_ptr<TQView> weak = form;
    form.reset();
    releaseRoad();
    settle();
    EXPECT_TRUE(weak.expired());
  }
}

TEST_F(UploadsTest, TheBottomRowOpensTheLeaseAgreementWhoseLeaveReturnsHere) {
  auto form = licence();
  // Typed before switching to the lease form, to show further down that coming back finds the same
  // form and not a new one.
  credential_form::field(*form, 0)->setText("A1");
  device::StandIns::analytics().clear();
  tap(form->bottomBtn(), 1);
  auto lease = std::dynamic_pointer_cast<TQUploadAgreemenView>(navigator->vTop());
  ASSERT_TRUE(lease);
  EXPECT_FALSE(lease->isPerson());
  EXPECT_EQ(lease->road().dealerid, "700");
  // The done page has to be the very same object, as the lease form ends the road through it. The
  // dealer id above is handed on in the same way.
  EXPECT_EQ(lease->road().successView.lock(), done);
  EXPECT_EQ(events(), (std::vector<std::string>{"uploadProofNone 4S店", "uploadRentView"}));
  lease->idPhotoView()->addCarPhotoName(uploaded(4));
  device::StandIns::analytics().clear();
  tap(lease->tbTop()->btnLeft());
  // The count is 0 because the lease form counts its own taps. With the identity photo alone the
  // status names just that one.
  EXPECT_EQ(leaves(), (std::vector<std::string>{"uploadRentBack 只传身份证 0"}));
  EXPECT_EQ(stack().back(), "TQUploadCredentialsView");
  EXPECT_EQ(credential_form::fieldText(*form, 0), "A1") << "left as it was";
  std::weak_ptr<TQView> weak = lease;
  lease.reset();
  settle();
  EXPECT_TRUE(weak.expired());
  closeUpload(std::move(form));

  // A broker's leave ends the road.
  auto card = agreement(true);
  device::StandIns::analytics().clear();
  tap(card->tbTop()->btnLeft());
  EXPECT_EQ(leaves(), (std::vector<std::string>{"uploadCardBack 未传 0"}));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
}

TEST_F(UploadsTest, TheTwoModesAndTheIdentityChecks) {
  // The identity strip starts at 15 for a broker, whose lease strip has an empty frame. For a
  // company it starts at 127, which is a gap of 15, the lease strip of 97 and another gap of 15.
  struct Mode {
    bool person;
    const char* title;
    const char* left;
    double identityY;
  } modes[] = {{true, "上传身份证", "关闭", 15}, {false, "上传租赁协议", "返回", 127}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.title);
    auto form = agreement(m.person);
    EXPECT_EQ(form->tbTop()->btnTitle()->currentTitle(), m.title);
    EXPECT_EQ(form->idPhotoView()->frame(), (ui::Rect{0, m.identityY, 375, 97}));
    EXPECT_EQ(form->listView()->frame().minY(), form->idPhotoView()->frame().maxY());
    EXPECT_EQ(form->agreemengPhotoView()->frame().size.width, m.person ? 0 : 375);
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NumberPad>(credential_form::field(*form, 1)->inputView()));
    closeUpload(std::move(form));
  }

  // The failing numbers each miss one condition: 16 digits, a final A at the right length of 18,
  // an X that makes only 17 characters, and no text at all.
  const std::pair<const char*, bool> numbers[] = {
      {"110105194912310", true},    {"110105194912310021", true}, {"11010519491231002X", true},
      {"11010519491231002x", true}, {"1101051949123100", false},  {"11010519491231002A", false},
      {"1101051949123100X", false}, {"", false}};
  for (const auto& [number, valid] : numbers) {
    EXPECT_EQ(TQUploadAgreemenView::isIdentityNumber(number), valid) << number;
  }

  // The empty form fails on the lease for a company but on the number for a broker, who skips the
  // lease check. The later cases then show the number checked before the name, and the name before
  // the photo.
  struct Case {
    bool person;
    std::function<void(TQUploadAgreemenView&)> fill;
    const char* message;
  } cases[] = {
      {false, [](TQUploadAgreemenView&) {}, "请上传租赁协议照片"},
      {true, [](TQUploadAgreemenView&) {}, "请填写身份证号码"},
      {true, [](TQUploadAgreemenView& f) { credential_form::field(f, 1)->setText("123"); },
       "请填写正确身份证号码"},
      {true,
       [](TQUploadAgreemenView& f) { credential_form::field(f, 1)->setText("110105194912310"); },
       "请填写姓名"},
      {true,
       [](TQUploadAgreemenView& f) {
         credential_form::field(f, 1)->setText("110105194912310");
         credential_form::field(f, 0)->setText("王");
       },
       "请上传身份证照片"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    auto form = agreement(c.person);
    c.fill(*form);
    device::StandIns::analytics().clear();
    tap(form->tbTop()->btnRight(), 0.2);
    EXPECT_EQ(overlay(), c.message);
    // Four of these cases are a broker's, and they too expect uploadRentAction: a failed check
    // does not use the mode's own event name as an answer does.
    EXPECT_EQ(events(), (std::vector<std::string>{std::string("uploadRentAction ") + c.message}));
    settle(3);
    closeUpload(std::move(form));
  }
}

}  // namespace
}  // namespace shoptest
