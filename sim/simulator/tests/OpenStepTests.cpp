/*
 * Runs scripts through the script runner and checks two of its steps: `open`, which makes a
 * registered view class by name and puts it on the shared navigator, and `memory`, which reports
 * closed screens that are still held. The fixture shows a navigator with a home view on it, so a
 * test can tell from the top view whether a step opened anything. Arguments given in the script
 * are read back from the opened screen as JSON, and failures are compared as text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/records/ScreenArguments.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"
#include "sim/simulator/ScriptRunner.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// A screen that only another subsystem would open, by name.
class OpenStepScreen : public TQView {
  QV_CLASS(OpenStepScreen, TQView)

 public:
  static std::shared_ptr<OpenStepScreen> create() { return ui::makeView<OpenStepScreen>({}); }
};

QV_REGISTER_CLASS(OpenStepScreen)

class OpenStepTest : public ::testing::Test {
 protected:
  OpenStepTest() {
    // The open step finds its navigator through this shared one, so it has to be set before a
    // script runs.
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    home = TQView::create(navigator->vMain()->bounds());
    navigator->openView(home, 0, 0);
  }
  ~OpenStepTest() override {
    // Members would be destroyed only after this body, so the navigator and the home view are let
    // go by hand to be gone before the harness closes.
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    home.reset();
    harness.close();
  }
  sim::ScriptResult run(const std::string& script) {
    return sim::ScriptRunner(base::Sandbox::tmp(), 1).run(script, "tour.txt");
  }
  std::shared_ptr<TQView> top() const { return navigator->vTop(); }

  qvtest::ScreenHarness harness;
  std::shared_ptr<TQViewController> navigator = TQViewController::create();
  std::shared_ptr<TQView> home;
};

TEST_F(OpenStepTest, OpensTheNamedScreenFromTheRightHandedItsArguments) {
  auto result = run("open OpenStepScreen {\"car\": {\"carid\": 7}, \"title\": \"在售 车源\"}\n");
  ASSERT_TRUE(result.passed) << result.failure;
  auto opened = std::dynamic_pointer_cast<OpenStepScreen>(top());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->frame(), navigator->vMain()->bounds());
  EXPECT_LT(home->frame().origin.x, 0) << "the screen below moved aside: it came from the right";
  EXPECT_EQ(screen_arguments::of(*opened),
            (base::Json{{"car", {{"carid", 7}}}, {"title", "在售 车源"}}));

  // `opened` still holds the first screen, so a different pointer proves that a new one was made.
  // Leaving out the arguments gives an empty object, not those of the screen before.
  ASSERT_TRUE(run("open OpenStepScreen\n").passed);
  EXPECT_NE(top(), opened);
  EXPECT_EQ(screen_arguments::of(*top()), base::Json::object());
}

// Each `{server}` within a string is replaced, so `{server}{server}` yields the address twice in a
// row.
TEST_F(OpenStepTest, ServerInTheArgumentsStandsForTheSandboxServersAddress) {
  sim::ScriptRunner runner(base::Sandbox::tmp(), 1);
  runner.setServerAddress("http://127.0.0.1:40123");
  auto result = runner.run(
      "open OpenStepScreen {\"url\": \"{server}/activity/spring.html\", \"n\": \"{server}{server}\"}\n",
      "tour.txt");
  ASSERT_TRUE(result.passed) << result.failure;
  EXPECT_EQ(screen_arguments::of(*top()),
            (base::Json{{"url", "http://127.0.0.1:40123/activity/spring.html"},
                        {"n", "http://127.0.0.1:40123http://127.0.0.1:40123"}}));
}

TEST_F(OpenStepTest, WhatCannotBeOpenedFailsTheStepAndOpensNothing) {
  // In order: an unknown name, a known class that is not a view, JSON that is not an object,
  // malformed JSON, and text after the object, which makes the whole line no step.
  const struct {
    const char* step;
    const char* failure;
  } cases[] = {
      {"open NoSuchScreen", "open: no class named NoSuchScreen"},
      {"open TQViewController", "open: TQViewController is not a screen (a TQView made by name)"},
      {"open OpenStepScreen [1, 2]",
       "open: the arguments are not a JSON object ({\"key\": value, …})"},
      {"open OpenStepScreen {\"carid\" 7}",
       "open: the arguments are not a JSON object ({\"key\": value, …})"},
      {"open OpenStepScreen {} more", "not a step"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    auto result = run(std::string(c.step) + "\n");
    EXPECT_FALSE(result.passed);
    // Finding the text at position 0 means the failure starts with it; more may follow. The first
    // case starts "tour.txt:1: open NoSuchScreen: open: no class named NoSuchScreen".
    EXPECT_EQ(result.failure.rfind(std::string("tour.txt:1: ") + c.step + ": " + c.failure, 0), 0u)
        << result.failure;
    EXPECT_EQ(top(), home);
  }
  // Only the shared navigator is cleared; `top()` reads the fixture's own pointer and still works
  // below.
  TQViewController::setSharedNavigator(nullptr);
  EXPECT_EQ(
      run("open OpenStepScreen\n")
          .failure.rfind(
              "tour.txt:1: open OpenStepScreen: open: no navigator to open OpenStepScreen on", 0),
      0u);
  EXPECT_EQ(top(), home);
}

// A memory step names the screens closed by closeall that something still holds: a screen kept
// alive keeps its views, pictures and models.
TEST_F(OpenStepTest, AMemoryStepNamesClosedScreensStillAlive) {
  std::vector<std::string> said;
  sim::ScriptRunner runner(base::Sandbox::tmp(), 1, [&said](const std::string& line) {
    if (line.find("closed_alive") != std::string::npos) said.push_back(line);
  });
  ASSERT_TRUE(runner.run("open OpenStepScreen\n", "tour.txt").passed);
  // Weak, so that watching the first screen does not keep it alive, while `held` below does just
  // that to the second.
  const std::weak_ptr<TQView> first = top();
  ASSERT_TRUE(runner.run("open OpenStepScreen\n", "tour.txt").passed);
  std::shared_ptr<TQView> held = top();
  ASSERT_TRUE(runner.run("closeall\nwait 1\nmemory closed\n", "tour.txt").passed);
  EXPECT_EQ(top(), home);
  EXPECT_TRUE(first.expired());
  held.reset();
  ASSERT_TRUE(runner.run("memory released\n", "tour.txt").passed);
  // Two screens were closed but only the held one counts. Once it is released, the same runner
  // reports 0 without another closeall.
  EXPECT_EQ(said, (std::vector<std::string>{"closed memory closed_alive: 1 OpenStepScreen",
                                            "released memory closed_alive: 0"}));
}

}  // namespace
