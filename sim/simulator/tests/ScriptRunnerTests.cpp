#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/base/sandbox.h"
#include "platform/base/timer.h"
#include "platform/net/connection.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"
#include "platform/web/web_view.h"
#include "sim/simulator/ScriptRunner.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/net/test_server.h"
#include "tests/support/ui/screen_harness.h"

namespace {

namespace fs = std::filesystem;

// A form: a save button that shows "已保存" a second after it is tapped, a name field, and a
// label that lies outside the screen.
struct Form {
  qvtest::ScreenHarness screen;
  std::shared_ptr<ui::View> root = ui::View::create();
  std::shared_ptr<ui::Button> save = ui::Button::create({20, 100, 120, 44});
  std::shared_ptr<ui::Label> saved = ui::Label::create({20, 160, 120, 21});
  std::shared_ptr<ui::TextField> name = ui::TextField::create({20, 200, 300, 30});
  std::shared_ptr<ui::Label> away = ui::Label::create({500, 20, 100, 21});
  int taps = 0;

  Form() {
    save->setTitle("保存", ui::ControlState::Normal);
    save->addTarget(
        this,
        [this](ui::Control&, const ui::Event*) {
          ++taps;
          base::performAfterDelay(this, 1, [this] { saved->setHidden(false); });
        },
        ui::ControlEvent::TouchUpInside);
    saved->setText("已保存");
    saved->setHidden(true);
    away->setText("看不见");
    for (auto view : std::vector<std::shared_ptr<ui::View>>{save, saved, name, away})
      root->addSubview(view);
    screen.show(root);
  }
  ~Form() { base::cancelPreviousPerformRequests(this); }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  sim::ScriptResult run(const std::string& script) {
    sim::ScriptRunner runner(output, 1, [this](const std::string& step) { steps.push_back(step); });
    return runner.run(script, "form.txt");
  }

  Form form;
  fs::path output = fs::path(base::Sandbox::tmp()) / "shots";
  std::vector<std::string> steps;
};

TEST_F(ScriptRunnerTest, StepsDriveTheScreenAsAPersonWouldAndKeepScreenshots) {
  auto result =
      run("# a form\n"
          "tap \"保存\"\n"
          "waitfor \"已保存\" 2\n"
          "\n"
          "tap 170 215\n"
          "type \"张三 zs\"\n"
          "erase 2\n"
          "type \"三\"\n"
          "waitgone \"看不见\" 0\n"
          "screenshot after-typing\n");
  EXPECT_TRUE(result.passed) << result.failure;
  EXPECT_EQ(result.stepsPassed, 8);
  EXPECT_EQ(form.taps, 1);
  EXPECT_EQ(form.name->text(), "张三 三");
  EXPECT_EQ(steps.front(), "form.txt:2: tap 保存");
  EXPECT_EQ(steps.back(), "form.txt:10: screenshot after-typing");
  EXPECT_TRUE(fs::file_size(output / "after-typing.png") > 0);
  std::ifstream dump(output / "after-typing.txt");
  std::string tree((std::istreambuf_iterator<char>(dump)), {});
  EXPECT_NE(tree.find("Label {{20, 160}, {120, 21}} text=\"已保存\""), std::string::npos) << tree;
}

// Each failure names its line, stops the run there and keeps the screen of that moment.
TEST_F(ScriptRunnerTest, StepThatCannotBeDoneFailsTheRunAtItsLine) {
  const struct {
    const char* step;
    const char* failure;
  } cases[] = {
      {"tap \"删除\"", "tap \"删除\": no visible view shows \"删除\""},
      {"tap \"已保存\"", "tap \"已保存\": no visible view shows \"已保存\""},  // hidden
      {"tap \"看不见\"", "tap \"看不见\": no visible view shows \"看不见\""},  // off screen
      {"waitfor \"已保存\" 0.5", "waitfor \"已保存\" 0.5: \"已保存\" did not show within 0.5 s"},
      {"waitgone \"保存\" 0.5", "waitgone \"保存\" 0.5: \"保存\" still shows after 0.5 s"},
      {"waitpage 0.5", "waitpage 0.5: no page on screen drew its loaded document within 0.5 s"},
      {"waitpage \"徐先生\" 0.5", "waitpage \"徐先生\" 0.5: no page on screen drew \"徐先生\" within 0.5 s"},
      {"wait soon", "wait soon: wait takes a number of seconds"},
      {"advance -1", "advance -1: advance takes a number of seconds"},
      {"erase 1.5", "erase 1.5: erase takes a number of characters"},
      {"tap \"保存", "tap \"保存: unclosed quote at column 5"},
      {"jump 3", "jump 3: not a step"},
      {"kill", "kill: nothing here can start the application again"},
      {"push 3", "push 3: usage: push T ST [EXT [ALERT]]"},
      {"tap 900 900", "tap 900 900: tapAt: no visible window at {900, 900}"},
      {"type \"x\"", "type \"x\": typeText(\"x\"): no input to type into"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    fs::remove_all(output);
    auto result = run(std::string("wait 0\n") + c.step + "\ntap \"保存\"\n");
    EXPECT_FALSE(result.passed);
    EXPECT_EQ(result.stepsPassed, 1);
    EXPECT_EQ(result.failure.rfind(std::string("form.txt:2: ") + c.failure, 0), 0u)
        << result.failure;
    EXPECT_NE(result.failure.find((output / "failed-line-2.png").string()), std::string::npos);
    EXPECT_TRUE(fs::exists(output / "failed-line-2.png"));
    EXPECT_TRUE(fs::exists(output / "failed-line-2.txt"));
  }
  EXPECT_EQ(form.taps, 0) << "nothing runs after the failing step";
}

// A page whose script fills it in after it is drawn, and only then lets its button take taps: a
// wait for what it shows lets the tap after it land.
TEST_F(ScriptRunnerTest, AWaitForWhatAPageShowsEndsOnceItsScriptsShowIt) {
  qvtest::TestServer server;
  server.on("GET", "/customer.html", qvtest::Reply::text(R"(<html><body style="margin: 0">
      <button id="follow" disabled style="width: 300px; height: 100px"
              onclick="document.title = 'followed'">跟进</button><p id="name"></p>
      <script>setTimeout(function () {
        document.getElementById('name').textContent = '徐先生';
        document.getElementById('follow').disabled = false;
      }, 300);</script></body></html>)", "text/html; charset=utf-8"));
  auto page = web::WebView::create({0, 300, 320, 200});
  form.root->addSubview(page);
  page->loadRequest({.url = server.url("/customer.html")});
  auto result = run("waitpage \"徐先生\" 60\ntap 150 350\n");
  EXPECT_TRUE(result.passed) << result.failure;
  EXPECT_TRUE(qvtest::runUntil(
      [&] { return page->stringByEvaluatingJavaScriptFromString("document.title") == "followed"; },
      60));
  server.stop();
}

// The simulator does the kill and the relaunch; the run goes on after it, or stops at its reason.
TEST_F(ScriptRunnerTest, KillIsTheSimulatorsAndItsAnswerDecides) {
  for (const std::string answer : {"", "no sandbox"}) {
    SCOPED_TRACE(answer);
    sim::ScriptRunner runner(output, 1);
    int kills = 0;
    runner.setKill([&] {
      ++kills;
      return answer;
    });
    auto result = runner.run("kill\ntap \"保存\"\n", "tour.txt");
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(result.passed, answer.empty()) << result.failure;
    EXPECT_EQ(result.stepsPassed, answer.empty() ? 2 : 0);
  }
}

// In a window the step after a wait comes once the window shows what was waited for: the events
// in order are the text in the views (a line marks it), the window's frame, then the next step.
TEST_F(ScriptRunnerTest, AWaitInAWindowEndsOnceTheWindowShowsItsScreen) {
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn);
    form.saved->setHidden(true);
    std::vector<std::string> events;
    sim::ScriptRunner runner(output, 1, [&](const std::string& step) { events.push_back(step); });
    runner.setAwaitShown([&] {
      events.push_back(form.saved->isHidden() ? "frame without 已保存" : "frame with 已保存");
      return drawn;
    });
    auto result = runner.run("tap \"保存\"\nwaitfor \"已保存\" 2\ntap \"保存\"\n", "form.txt");
    EXPECT_EQ(result.passed, drawn) << result.failure;
    std::vector<std::string> expected{"form.txt:1: tap 保存", "form.txt:2: waitfor 已保存 2",
                                      "script wait met: the screen with \"已保存\"",
                                      "frame with 已保存"};
    if (drawn) expected.push_back("form.txt:3: tap 保存");
    EXPECT_EQ(events, expected);
    if (!drawn) {
      EXPECT_NE(result.failure.find("the window did not show the screen with \"已保存\""),
                std::string::npos)
          << result.failure;
    }
  }
}

TEST_F(ScriptRunnerTest, TouchTakenByAViewInFrontFailsTheTap) {
  auto cover = ui::View::create({0, 90, 375, 70});
  form.root->addSubview(cover);
  auto result = run("tap \"保存\"\n");
  EXPECT_FALSE(result.passed);
  EXPECT_NE(result.failure.find("the touch at {80, 122} went to View {{0, 90}, {375, 70}}"),
            std::string::npos)
      << result.failure;
  EXPECT_EQ(form.taps, 0);
}

// A tap waits for its view to stop moving in, as a person would, instead of touching what lies
// below it meanwhile.
TEST_F(ScriptRunnerTest, ATapWaitsForItsViewToStopMovingIn) {
  ui::View::animate(0.5, [&] { form.save->setFrame({20, 100, 120, 44}); });
  ASSERT_TRUE(form.save->isInteractionBlockedByAnimation());
  auto result = run("tap \"保存\"\n");
  EXPECT_TRUE(result.passed) << result.failure;
  EXPECT_EQ(form.taps, 1);
}

// A screenshot shows the screen at rest: a sheet sliding in when it is asked for is taken once
// it has arrived, on the script's clock.
TEST_F(ScriptRunnerTest, AScreenshotWaitsForTheScreensAnimationsToEnd) {
  auto sheet = ui::View::create({0, 667, 375, 200});
  sheet->setBackgroundColor(ui::Color::red());
  form.root->addSubview(sheet);
  const double start = base::now();
  ui::View::animate(0.3, [&] { sheet->setFrame({0, 467, 375, 200}); });
  auto result = run("screenshot sheet\n");
  ASSERT_TRUE(result.passed) << result.failure;
  EXPECT_GE(base::now() - start, 0.3);
  EXPECT_LT(base::now() - start, 0.4);
  auto shot = ui::Image::fromFile((output / "sheet.png").string());
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->bitmap().rgba(187, 480), (ui::Rgba{255, 0, 0, 255})) << "the sheet in place";
}

// An opaque view in front hides the text (a screen that slid over another); a see-through one does
// not, and a window in front hides what lies under it as well.
TEST_F(ScriptRunnerTest, TextUnderAnOpaqueViewInFrontIsNotVisible) {
  auto cover = ui::View::create({0, 90, 375, 70});
  form.root->addSubview(cover);
  EXPECT_TRUE(run("waitfor \"保存\" 0\n").passed);
  cover->setBackgroundColor(ui::Color::fromWhite(1, 0.5));
  EXPECT_TRUE(run("waitfor \"保存\" 0\n").passed);
  cover->setBackgroundColor(ui::Color::white());
  EXPECT_FALSE(run("waitfor \"保存\" 0\n").passed);
  cover->removeFromSuperview();
  EXPECT_TRUE(run("waitfor \"保存\" 0\n").passed);

  auto sheet = ui::View::create();
  sheet->setBackgroundColor(ui::Color::white());
  auto window = qvtest::showInWindow(sheet);
  EXPECT_FALSE(run("waitfor \"保存\" 0\n").passed);
  window->setHidden(true);
  EXPECT_TRUE(run("waitfor \"保存\" 0\n").passed);
}

// A card scrolled up out of its list lies over the button in the view tree only: the list cuts it
// away, so it neither hides the text nor takes the tap.
TEST_F(ScriptRunnerTest, ACardCutAwayByItsListCoversNothing) {
  auto list = ui::ScrollView::create({0, 150, 375, 400});
  list->setContentSize({375, 1200});
  auto card = ui::View::create({0, 0, 375, 120});
  card->setBackgroundColor(ui::Color::white());
  list->addSubview(card);
  form.root->addSubview(list);
  list->setContentOffset({0, 60});  // the card's top now lies over the button, above the list
  ASSERT_TRUE(list->clipsToBounds());
  auto result = run("tap \"保存\"\n");
  EXPECT_TRUE(result.passed) << result.failure;
  EXPECT_EQ(form.taps, 1);

  // Without the cut the same card does cover it.
  list->setClipsToBounds(false);
  EXPECT_FALSE(run("waitfor \"保存\" 0\n").passed);
}

// Only the waits move the clock, and never while the server's answer is under way: however slow
// the machine, the screenshots take none of the application's time, and an answer comes before
// the clock moves on.
TEST_F(ScriptRunnerTest, OnlyTheWaitsMoveTheClockAndAnswersComeFirst) {
  const double start = base::now();
  auto result = run("tap \"保存\"\nscreenshot one\nscreenshot two\n");
  EXPECT_TRUE(result.passed) << result.failure;
  EXPECT_EQ(base::now(), start);

  EXPECT_TRUE(run("waitfor \"已保存\" 5\n").passed);
  EXPECT_GE(base::now() - start, 1);
  EXPECT_LT(base::now() - start, 1.1) << "the wait ends once the text shows";

  qvtest::TestServer server;
  server.on("GET", "/answer", qvtest::Reply::text("yes"));
  std::optional<double> answeredAt;
  net::ConnectionHandlers handlers;
  handlers.finish = [&] { answeredAt = base::now(); };
  auto exchange = net::Connection::start({server.url("/answer")}, handlers);
  const double asked = base::now();
  EXPECT_TRUE(run("wait 1.5\n").passed);
  ASSERT_TRUE(answeredAt);
  EXPECT_EQ(*answeredAt, asked);
  EXPECT_NEAR(base::now() - asked, 1.5, 1e-3);
}

// Work handed to a queue off the main thread is awaited as an answer is: what it hands back comes
// before the clock moves on, however long the work takes. An advance moves the clock as a wait.
TEST_F(ScriptRunnerTest, WorkOffTheMainThreadComesBeforeTheClockMoves) {
  for (const char* step : {"wait", "advance"}) {
    SCOPED_TRACE(step);
    std::promise<void> release;
    std::optional<double> handedBackAt;
    base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
        .async([released = release.get_future().share(), &handedBackAt] {
          released.wait();
          base::dispatchMain([&handedBackAt] { handedBackAt = base::now(); });
        });
    // Released only once the step runs the main loop.
    base::RunLoop::main().post([&release] { release.set_value(); });
    const double asked = base::now();
    auto result = run(std::string(step) + " 1.5\n");
    EXPECT_TRUE(result.passed) << result.failure;
    ASSERT_TRUE(handedBackAt);
    EXPECT_EQ(*handedBackAt, asked);
    EXPECT_NEAR(base::now() - asked, 1.5, 1e-3);
  }
}

// In a window the clock is real, and an application that idles is not woken to be looked at: the
// main thread's time for each look would be charged to the frame of the next touch. A change the
// application makes (a timer's) is still seen.
TEST_F(ScriptRunnerTest, WithTheRealClockAWaitLooksAgainOnlyAfterTheApplicationWorked) {
  base::Clock::install(std::make_shared<base::SystemClock>());
  sim::ScriptRunner runner(output, 1);
  int looks = 0;
  runner.awaitAlso([&looks] {
    ++looks;
    return size_t{0};
  });
  auto result = runner.run("tap \"保存\"\nwaitfor \"已保存\" 10\nwait 0.5\n", "form.txt");
  EXPECT_TRUE(result.passed) << result.failure;
  EXPECT_LT(looks, 10) << "looking every step of the clock would take 30 looks";
}

TEST_F(ScriptRunnerTest, DragScrollsTheScrollViewUnderTheFinger) {
  auto list = ui::ScrollView::create({0, 300, 375, 200});
  list->setContentSize({375, 2000});
  form.root->addSubview(list);
  auto result = run("drag 100 450 100 350 0.3\n");
  EXPECT_TRUE(result.passed) << result.failure;
  EXPECT_GE(list->contentOffset().y, 100);
}

}  // namespace
