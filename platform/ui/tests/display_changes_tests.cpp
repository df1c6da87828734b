/*
 * Pins down when the UI layer says that the screen may have changed, and how a host that draws
 * frames is told. The fixture puts a card with a label in a visible window, and changes() compares
 * a global counter before and after an action. The earlier tests use it on idle trees, property
 * changes, animations, spins out of sight and a progress bar. The later ones install a
 * display-changed handler, which stands for a host, and call noteFrameShown() and drain the main
 * loop to release work queued for after a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/display_link.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/web_progress_view.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_frames.h"

namespace ui {
namespace {

class DisplayChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = Window::create({0, 0, 320, 480});
    window->setBackgroundColor(Color::white());
    card = View::create({10, 10, 200, 100});
    card->setBackgroundColor(Color::fromRGB(240, 240, 240));
    card->layer()->setCornerRadius(6);
    label = Label::create({8, 8, 180, 20});
    label->setText("丰田卡罗拉");
    card->addSubview(label);
    window->addSubview(card);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    // Runs whatever building the tree left queued on the main loop, so that none of it lands
    // inside a later measurement.
    qvtest::drainMainLoop();
  }
  void TearDown() override {
    // The handler and the status bar style are shared by the whole process, so both are put back
    // before another test or loop round starts.
    setDisplayChangedHandler({});
    StatusBar::shared().setStyle(StatusBarStyle::Default);
  }

  // Whether `change` moves the count.
  bool changes(const std::function<void()>& change) {
    // Tells that the count rose, not by how much, so an action that counts several times passes as
    // well.
    const auto before = displayChangeCount();
    change();
    return displayChangeCount() > before;
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<View> card;
  std::shared_ptr<Label> label;
};

TEST_F(DisplayChangesTest, AnIdleTreeChangesNothingEvenWhenLaidOutDrawnOrGivenItsOwnValues) {
  // Layout and drawing must not count in themselves: a host that draws whenever something changed
  // would otherwise keep asking itself for frames.
  EXPECT_FALSE(changes([&] {
    qvtest::advance(1);
    window->setNeedsLayout();
    window->layoutIfNeeded();
    snapshotScreen();
    qvtest::drainMainLoop();
  }));
  // These are the values the tree already has, so the setters have to compare old with new before
  // they count.
  EXPECT_FALSE(changes([&] {
    card->setFrame(card->frame());
    card->setBackgroundColor(Color::fromRGB(240, 240, 240));
    card->setAlpha(1);
    card->layer()->setCornerRadius(6);
    window->setHidden(false);
    StatusBar::shared().setStyle(StatusBarStyle::Default);
  }));
}

TEST_F(DisplayChangesTest, WhatCanAlterTheScreenCounts) {
  // The lambdas reach card, label and window through this, so they act on whatever objects the
  // latest SetUp() made and not on those present when the table is built.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"alpha", [&] { card->setAlpha(0.5); }},
      {"background", [&] { card->setBackgroundColor(Color::red()); }},
      {"frame",
       [&] {
         card->setFrame({12, 10, 200, 100});
       }},
      {"bounds origin",
       [&] {
         card->setBounds({0, 5, 200, 100});
       }},
      {"transform", [&] { card->setTransform(AffineTransform::makeScale(2, 2)); }},
      {"hidden", [&] { label->setHidden(true); }},
      {"corner radius", [&] { card->layer()->setCornerRadius(2); }},
      {"border", [&] { card->layer()->setBorderWidth(1); }},
      {"shadow", [&] { card->layer()->setShadowOpacity(0.3); }},
      {"tint", [&] { card->setTintColor(Color::red()); }},
      {"marked for display", [&] { card->setNeedsDisplay(); }},
      {"label text", [&] { label->setText("本田雅阁"); }},
      {"new subview",
       [&] {
         card->addSubview(View::create({0, 0, 10, 10}));
       }},
      {"subview removed", [&] { label->removeFromSuperview(); }},
      {"subview reordered", [&] { window->sendSubviewToBack(card.get()); }},
      {"sublayer", [&] { card->layer()->addSublayer(Layer::create()); }},
      {"shape stroke",
       [&] {
         auto shape = ShapeLayer::create();
         card->layer()->addSublayer(shape);
         shape->setStrokeEnd(0.5);
       }},
      {"window hidden", [&] { window->setHidden(true); }},
      {"window moved",
       [&] {
         window->setFrame({0, 20, 320, 480});
       }},
      {"window raised", [&] { window->makeKeyAndVisible(); }},
      {"status bar", [&] { StatusBar::shared().setStyle(StatusBarStyle::LightContent); }},
  };
  for (const auto& [name, change] : cases) {
    // A fresh tree for each case keeps the changes apart; a window hidden by one case would
    // otherwise still be hidden in the next. The framework has already called SetUp() once, so the
    // first round simply replaces that tree.
    SetUp();
    EXPECT_TRUE(changes(change)) << name;
    TearDown();
  }
}

TEST_F(DisplayChangesTest, AnAnimationCountsOnEveryFrameUntilItEnds) {
  auto fade = BasicAnimation::create("opacity");
  fade->setFromValue(0.0);
  fade->setDuration(0.5);
  EXPECT_TRUE(changes([&] { card->layer()->addAnimation(fade, "fade"); }));
  // The steps add up to 1/60 + 0.25 + 0.3, about 0.567 seconds: the first two stay inside the 0.5
  // second fade and the third crosses its end.
  EXPECT_TRUE(changes([] { qvtest::advance(1.0 / 60); }));
  EXPECT_TRUE(changes([] { qvtest::advance(0.25); }));
  EXPECT_TRUE(changes([] { qvtest::advance(0.3); }));  // it ends and is removed
  EXPECT_FALSE(changes([] { qvtest::advance(1); }));

  // One that repeats for ever keeps the frames coming until it is removed.
  auto spin = BasicAnimation::create("transform.rotation.z");
  spin->setToValue(3.14);
  // HUGE_VAL is infinity, so none of the ten-second jumps below can reach an end.
  spin->setRepeatCount(HUGE_VAL);
  label->layer()->addAnimation(spin, "spin");
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(changes([] { qvtest::advance(10); })) << frame;
  }
  EXPECT_TRUE(changes([&] { label->layer()->removeAnimationForKey("spin"); }));
  EXPECT_FALSE(changes([] { qvtest::advance(1); }));

  // So does a spinner while it turns, at each of its steps.
  auto spinner = ActivityIndicatorView::create();
  card->addSubview(spinner);
  spinner->startAnimating();
  for (int step = 0; step < 3; ++step) {
    EXPECT_TRUE(changes([] { qvtest::advance(1.0 / 12); })) << step;
  }
  spinner->stopAnimating();
  EXPECT_FALSE(changes([] { qvtest::advance(1); }));
}

TEST_F(DisplayChangesTest, SpinsThatCannotShowAskForNoFrames) {
  qvtest::FrameClockHost host;
  auto spin = BasicAnimation::create("transform.rotation.z");
  spin->setToValue(3.14);
  spin->setRepeatCount(HUGE_VAL);
  label->layer()->addAnimation(spin, "spin");
  // Display links are stepped by hand in this test; displayLinksActive() then tells whether
  // further frames are wanted.
  stepDisplayLinks();
  ASSERT_TRUE(displayLinksActive());

  // Out of sight, the spin lets the frames stop and its steps change nothing; back in sight, the
  // next frame drawn (for that change) finds it, and the frames come again.
  const std::vector<std::pair<std::string, std::function<void(bool)>>> waysOutOfSight = {
      {"hidden", [&](bool out) { label->setHidden(out); }},
      {"in a hidden view", [&](bool out) { card->setHidden(out); }},
      {"in a hidden window", [&](bool out) { window->setHidden(out); }},
      {"in no window",
       [&](bool out) { out ? card->removeFromSuperview() : window->addSubview(card); }},
  };
  // Each entry takes true to put the label out of sight and false to bring it back. The fixture's
  // own pointer keeps the card alive while it is out of the window.
  for (const auto& [way, putOut] : waysOutOfSight) {
    putOut(true);
    // The animation is found to be out of sight during a step, so the links are checked after one
    // and not straight after putOut().
    stepDisplayLinks();
    EXPECT_FALSE(displayLinksActive()) << way;
    EXPECT_FALSE(changes([] {
      qvtest::advance(1);
      stepDisplayLinks();
    })) << way;
    EXPECT_TRUE(changes([&] { putOut(false); })) << way;
    stepDisplayLinks();
    EXPECT_TRUE(displayLinksActive()) << way;
    EXPECT_TRUE(changes([] {
      qvtest::advance(1.0 / 60);
      stepDisplayLinks();
    })) << way;
  }
  label->layer()->removeAnimationForKey("spin");
  stepDisplayLinks();
  EXPECT_FALSE(displayLinksActive());

  // A spinner view's steps likewise change nothing while it cannot show.
  auto spinner = ActivityIndicatorView::create();
  card->addSubview(spinner);
  spinner->startAnimating();
  card->setHidden(true);
  // At twelve steps a second this covers about a dozen of the spinner's steps, and none may count.
  EXPECT_FALSE(changes([] { qvtest::advance(1); }));
  card->setHidden(false);
  EXPECT_TRUE(changes([] { qvtest::advance(1.0 / 12); }));
  spinner->stopAnimating();
}

TEST_F(DisplayChangesTest, AProgressBarOnceCompleteStaysStillWhenCompletionIsOfferedAgain) {
  auto bar = WebProgressView::create({0, 0, 320, 2});
  window->addSubview(bar);
  bar->setProgress(0.6, true);
  // Two seconds let the animated run to completion finish, so nothing of it spills into the next
  // measurement.
  EXPECT_TRUE(changes([&] {
    bar->setProgress(1, true);
    qvtest::advance(2);
  }));
  EXPECT_FALSE(changes([&] {
    // The offers climb from 1.05 towards 2, so each differs from the one before. They still change
    // nothing because progress is held at 1, as the check after the loop shows.
    for (double offered = 1.05; offered < 2; offered += 0.05) {
      bar->setProgress(offered, true);
      qvtest::advance(0.2);
    }
  }));
  EXPECT_EQ(bar->progress(), 1);
  // A new page starts it again.
  EXPECT_TRUE(changes([&] { bar->setProgress(0.1, true); }));
}

TEST_F(DisplayChangesTest, ChangesCoalesceIntoOneCallOnTheMainLoop) {
  int calls = 0;
  std::function<void()> extra;
  setDisplayChangedHandler([&] {
    ++calls;
    // std::exchange empties extra before the call, so the extra change is made once; left in
    // place, it would run again on each later call.
    if (extra) std::exchange(extra, {})();
  });
  card->setAlpha(0.5);
  label->setText("本田雅阁");
  card->addSubview(View::create({0, 0, 10, 10}));
  // Three changes have been made, yet the handler has not run: it is called from the main loop and
  // not from inside the setters.
  EXPECT_EQ(calls, 0);
  qvtest::drainMainLoop();
  EXPECT_EQ(calls, 1);
  qvtest::drainMainLoop();
  EXPECT_EQ(calls, 1);

  // A change made while the host handles the last one asks for another call.
  extra = [&] { card->setAlpha(0.8); };
  card->setAlpha(0.6);
  qvtest::drainMainLoop();
  // On top of the first call there is one for alpha 0.6 and one for the 0.8 set during that call,
  // both within a single drain.
  EXPECT_EQ(calls, 3);

  // The handler refers to local variables of this test, so it has to go before they do.
  setDisplayChangedHandler({});
  card->setAlpha(1);
  qvtest::drainMainLoop();
  EXPECT_EQ(calls, 3);
}

TEST_F(DisplayChangesTest, WorkForAfterTheNextFrameWaitsForTheHostsNextFrame) {
  std::vector<std::string> ran;
  // Builds a job that records its name, so that ran shows both what has run and in which order.
  auto note = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };
  afterNextFrame(note("alone"));
  EXPECT_EQ(ran, (std::vector<std::string>{"alone"})) << "without a host nothing waits";

  setDisplayChangedHandler([] {});
  // Gets the first frame out of the way, so that the wait below can only be for a later one.
  noteFrameShown();
  qvtest::drainMainLoop();
  afterNextFrame([&] {
    ran.push_back("a");
    afterNextFrame(note("a's own"));  // asked while it runs: waits for the frame after
  });
  // A change and a drained loop do not release the work; it takes the host's word that a frame was
  // shown.
  card->setAlpha(0.5);
  qvtest::drainMainLoop();
  EXPECT_EQ(ran.size(), 1u) << "the first frame was shown before; this waits for the next";
  noteFrameShown();
  qvtest::drainMainLoop();
  EXPECT_EQ(ran, (std::vector<std::string>{"alone", "a"}));
  noteFrameShown();
  qvtest::drainMainLoop();
  EXPECT_EQ(ran.back(), "a's own");

  afterNextFrame(note("b"));
  setDisplayChangedHandler({});
  qvtest::drainMainLoop();
  EXPECT_EQ(ran.back(), "b") << "a host that goes lets its waiting work run";
}

// Unlike afterNextFrame(), this wait ends for good once the host has shown a frame and the backlog
// has run; from then on work runs at once.
TEST_F(DisplayChangesTest, WorkForAfterTheFirstFrameWaitsForAHostsFrameAndKeepsItsOrder) {
  std::vector<std::string> ran;
  auto note = [&](std::string name) { return [&ran, name] { ran.push_back(name); }; };
  // Without a host nothing waits.
  afterFirstFrame(note("alone"));
  EXPECT_EQ(ran, (std::vector<std::string>{"alone"}));

  setDisplayChangedHandler([] {});
  afterFirstFrame(note("a"));
  afterFirstFrame([&] {
    ran.push_back("b");
    afterFirstFrame(note("b's own"));  // asked while the waiting work runs: after the rest
  });
  afterFirstFrame(note("c"));
  card->setAlpha(0.5);
  qvtest::drainMainLoop();
  EXPECT_EQ(ran.size(), 1u) << "a change is no frame shown";

  noteFrameShown();
  // Running d immediately would put it ahead of a, b and c, so it joins the queue. The job that b
  // asks for is added later still, during the drain, and so comes last.
  afterFirstFrame(note("d"));  // the frame is shown, but earlier work has not run yet
  EXPECT_EQ(ran.size(), 1u) << "the work runs on the main loop, not inside the host's drawing";
  qvtest::drainMainLoop();
  EXPECT_EQ(ran, (std::vector<std::string>{"alone", "a", "b", "c", "d", "b's own"}));
  afterFirstFrame(note("e"));
  EXPECT_EQ(ran.back(), "e") << "after the first frame nothing waits";

  // A new host waits for its own first frame; one that goes before showing a frame lets its
  // waiting work run.
  setDisplayChangedHandler([] {});
  // Installing a handler starts the wait afresh although the one before had shown a frame, so f is
  // still queued after the drain.
  afterFirstFrame(note("f"));
  qvtest::drainMainLoop();
  EXPECT_EQ(ran.back(), "e");
  setDisplayChangedHandler({});
  qvtest::drainMainLoop();
  EXPECT_EQ(ran.back(), "f");
}

}  // namespace
}  // namespace ui
