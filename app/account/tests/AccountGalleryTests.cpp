// The gallery of the account screens: the login screen empty and filled, the password change in
// both modes, the two recovery steps, the registration form, its done page and agreement, and the
// profile header of each kind of user, written to <build>/gallery/account/<Class>-<state>.png for
// people to look at. The test checks only that every picture was written.

#include <gtest/gtest.h>

#include "app/account/TQFindPasswordCodeView.h"
#include "app/account/TQFindPasswordResetView.h"
#include "app/account/TQLoginViewController.h"
#include "app/account/TQProtocolView.h"
#include "app/account/TQRegisterDealerView.h"
#include "app/account/TQRegisterSuccessView.h"
#include "app/account/TQUpdatePassword.h"
#include "app/account/UserInfoView.h"
#include "app/core/session/UserInfoModel.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// Puts each account screen into a phone harness of its own and hands it to one gallery, which
// lives for the whole test, under a class name and a state name. The scopes end one harness before
// the next begins, so the screens share nothing here but the gallery. Where a screen has two
// pictures, the same instance is changed between the two calls, so a change must stay between the
// picture it follows and the one it is meant for. The last loop feeds the profile header from a
// table of user records instead.
TEST(AccountGalleryTest, LoginAndPasswordChange) {
  qvtest::Gallery gallery{"account"};
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& login = harness.show(TQLoginViewController::create(ui::Screen::main().bounds(), nullptr));
    gallery.add("TQLoginViewController", "empty", login);
    // The cast is unchecked, so the view under this tag has to stay a text field.
    std::static_pointer_cast<ui::TextField>(login.viewWithTag(TQLoginViewController::kAccountTag))
        ->setText("dealer01");
    std::static_pointer_cast<ui::TextField>(login.viewWithTag(TQLoginViewController::kPasswordTag))
        ->setText("secret1");
    gallery.add("TQLoginViewController", "filled", login);
  }
  // The one flag picks both the screen's mode and the picture's name, so the two cannot drift
  // apart.
  for (bool reset : {true, false}) {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& change = harness.show(TQUpdatePassword::create(ui::Screen::main().bounds(), reset));
    gallery.add("TQUpdatePassword", reset ? "reset" : "normal", change);
  }
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& code = harness.show(TQFindPasswordCodeView::create(ui::Screen::main().bounds()));
    gallery.add("TQFindPasswordCodeView", "empty", code);
    static_cast<TQFindPasswordCodeView&>(code).row(0)->setText("13900000000");
    // Called directly, because no server answers here to start a countdown.
    static_cast<TQFindPasswordCodeView&>(code).onTimer();
    gallery.add("TQFindPasswordCodeView", "counting", code);
    static_cast<TQFindPasswordCodeView&>(code).recoveryVerificationCode();
  }
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& reset = harness.show(TQFindPasswordResetView::create(ui::Screen::main().bounds()));
    gallery.add("TQFindPasswordResetView", "empty", reset);
  }
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& form = harness.show(TQRegisterDealerView::create(ui::Screen::main().bounds()));
    gallery.add("TQRegisterDealerView", "empty", form);
    auto& registration = static_cast<TQRegisterDealerView&>(form);
    // Both calls go to the object that form refers to, so their effect shows in the next picture.
    // No row is filled in before the check runs.
    registration.onClickAgreeBtn();
    registration.checkRegisterData();
    gallery.add("TQRegisterDealerView", "missing", form);
  }
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& done = harness.show(TQRegisterSuccessView::create(ui::Screen::main().bounds()));
    gallery.add("TQRegisterSuccessView", "shown", done);
  }
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& agreement = harness.show(TQProtocolView::create(ui::Screen::main().bounds()));
    gallery.add("TQProtocolView", "bar", agreement);
  }
  // A null record stands for nobody signed in. The others are in the dictionary form that the user
  // model reads.
  const std::pair<const char*, base::Json> users[] = {
      {"visitor", nullptr},
      {"trial",
       {{"trystatus", 15}, {"tryday", 7}, {"MemberName", "张三"}, {"username", "诚信车行"}}},
      {"dealer",
       {{"kindid", 3},
        {"MemberName", "张三"},
        {"roleids", "5,10"},
        {"ContactStyle", 0},
        {"contactmobile", "13900000000"},
        {"username", "诚信车行"},
        {"isbailcar", 1},
        {"ispaydealer", 1}}}};
  for (const auto& [state, fields] : users) {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto header = UserInfoView::create(2);
    std::shared_ptr<UserInfoModel> user;
    if (!fields.is_null()) {
      user = std::make_shared<UserInfoModel>();
      user->setValuesForKeys(fields);
    }
    // The style is 0 without a user and 1 with one, so "visitor" gets 0 and a null pointer, while
    // "trial" and "dealer" both get 1 and differ only by the fields of their models.
    header->creatUserStyleViewWithUserStyle(user ? 1 : 0, user);
    gallery.add("UserInfoView", state, harness.show(header));
  }
}

}  // namespace
