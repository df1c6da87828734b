// The gallery of the account screens: the login screen empty and filled, the password change in
// both modes, written to <build>/gallery/account/<Class>-<state>.png for people to look at. The
// test checks only that every picture was written.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/account/TQLoginViewController.h"
#include "app/account/TQUpdatePassword.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

TEST(AccountGalleryTest, LoginAndPasswordChange) {
  qvtest::Gallery gallery{"account"};
  std::vector<std::string> written;
  {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& login = harness.show(TQLoginViewController::create(ui::Screen::main().bounds(), nullptr));
    written.push_back(gallery.add("TQLoginViewController", "empty", login));
    std::static_pointer_cast<ui::TextField>(login.viewWithTag(TQLoginViewController::kAccountTag))
        ->setText("dealer01");
    std::static_pointer_cast<ui::TextField>(login.viewWithTag(TQLoginViewController::kPasswordTag))
        ->setText("secret1");
    written.push_back(gallery.add("TQLoginViewController", "filled", login));
  }
  for (bool reset : {true, false}) {
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto& change = harness.show(TQUpdatePassword::create(ui::Screen::main().bounds(), reset));
    written.push_back(gallery.add("TQUpdatePassword", reset ? "reset" : "normal", change));
  }
  for (const auto& path : written) {
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
}

}  // namespace
