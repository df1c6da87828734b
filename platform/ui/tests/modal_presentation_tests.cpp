#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/modal_presentation.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

TEST(ModalPresentationTest, RisesOverTheScreenAndGoesBackDown) {
  qvtest::ScreenHarness harness;
  auto main = View::create();
  harness.show(main);
  auto& driver = harness.driver();
  auto picker = View::create();
  auto title = Label::create({0, 20, 375, 44});
  title->setText("相册");
  picker->addSubview(title);
  auto& log = harness.log();
  presentModalView(picker, true, [&] { log.add("modal", "presented"); });
  EXPECT_EQ(presentedModalView(), picker);
  EXPECT_EQ(log, qvtest::EventLog::Lines{});
  driver.wait(kModalPresentationDuration);
  EXPECT_EQ(log, qvtest::EventLog::Lines{"modal: presented"});
  EXPECT_EQ(picker->frame(), Rect(0, 0, 375, 667));
  EXPECT_EQ(picker->window()->frame().origin.y, 0);
  EXPECT_EQ(driver.tapAt({187, 40}), picker);  // it covers the screen

  dismissModalView(true, [&] { log.add("modal", "dismissed"); });
  EXPECT_EQ(presentedModalView(), nullptr);
  driver.wait(kModalPresentationDuration);
  EXPECT_EQ(log, (qvtest::EventLog::Lines{"modal: presented", "modal: dismissed"}));
  EXPECT_EQ(driver.findByText("相册"), nullptr);
  EXPECT_EQ(Window::keyWindow().get(), &harness.window());
  EXPECT_EQ(driver.tapAt({187, 40}), main);
}

}  // namespace
}  // namespace ui
