#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/recognizer_view.h"
#include "platform/device/services.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Joins the fragments into one text across calls and counts the errors.
struct CommentField : device::SpeechRecognizerDelegate {
  std::string text;
  int errors = 0;
  void onResults(const base::Json& results, bool) override {
    if (results.empty()) return;
    // The text is in the keys and the confidence in the values, so only the keys are joined.
    for (const auto& [fragment, confidence] : results[0].items()) text += fragment;
  }
  void onError(const base::Error&) override { ++errors; }
};

TEST(RecognizerView, ShowsWhileListeningAndHandsOverTheText) {
  device::Services::speech()->createUtility("appid=5a3c9e1f,timeout=2000");
  qvtest::ScreenHarness harness;
  auto screen = ui::View::create({0, 0, 375, 667});
  // The point given is the view's centre: 187.5 is half of the 375 width.
  auto view = device::RecognizerView::create({187.5, 333.5});
  screen->addSubview(view);
  harness.show(screen);
  auto field = std::make_shared<CommentField>();
  view->setDelegate(field);
  view->setParameter("iat", "domain");
  EXPECT_TRUE(view->isHidden());
  EXPECT_DOUBLE_EQ(view->frame().midX(), 187.5);

  ASSERT_TRUE(view->start());
  EXPECT_FALSE(view->isHidden());
  EXPECT_TRUE(qvtest::ViewDriver(screen).findByText("请开始说话"));
  device::StandIns::speech().speak({"车况", "良好"});
  qvtest::drainMainLoop();
  EXPECT_EQ(field->text, "车况良好");
  EXPECT_TRUE(view->isHidden());

  view->start();
  device::StandIns::speech().fail(base::Error("SpeechErrorDomain", 20001));
  qvtest::drainMainLoop();
  EXPECT_EQ(field->errors, 1);
  EXPECT_TRUE(view->isHidden());
}

TEST(RecognizerView, StaysHiddenWhenThePackageIsNotSetUp) {
  auto view = device::RecognizerView::create({100, 100});
  EXPECT_FALSE(view->start());
  EXPECT_TRUE(view->isHidden());
}

}  // namespace
