// Touches from the view driver through windows, hit-testing, recognisers and target-action.

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/page_control.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

using qvtest::ViewDriver;

// Answers the delegate questions from fields; absent fields are "not implemented".
class ScriptedDelegate : public GestureRecognizerDelegate {
 public:
  // Left empty, a field makes its method return nullopt, which is how a test case says that the
  // delegate has no opinion on that question.
  std::optional<bool> shouldBegin;
  std::optional<bool> shouldReceiveTouchInButton;
  std::optional<bool> simultaneous;

  std::optional<bool> gestureRecognizerShouldBegin(GestureRecognizer&) override {
    return shouldBegin;
  }
  std::optional<bool> gestureRecognizerShouldReceiveTouch(GestureRecognizer&,
                                                          const Touch& touch) override {
    // The scripted answer applies just to touches that land in a button. Once the field is set,
    // touches elsewhere, or with no view, get true, so a case that refuses button touches leaves
    // the rest of the panel tappable.
    if (!shouldReceiveTouchInButton) return std::nullopt;
    bool inButton = touch.view() && touch.view()->isKindOfClass("Button");
    return inButton ? shouldReceiveTouchInButton : std::optional<bool>(true);
  }
  std::optional<bool> gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&,
                                                                     GestureRecognizer&) override {
    return simultaneous;
  }
};

// A finger of the test's own, for what the view driver's one finger at a time cannot do (hold one
// finger down while others touch). Time moves through the driver.
struct Finger {
  // Identifies the finger to the dispatcher from down to up or cancel. Two fingers held at once
  // need different ids, which is why the tests use 9001 and 9002.
  int id;
  ViewDriver& driver;
  // The last point sent. moveBy starts from it and up lifts at it, so down has to come first.
  Point at;

  void down(Point point) {
    at = point;
    EventDispatcher::shared().touchDown(id, at);
    driver.settle();
  }
  void moveBy(Point distance, int steps = 4) {
    // Each step is computed from the start point and not added to the previous one, so rounding
    // does not build up. A move by {40, 0} in 4 steps visits 10, 20, 30 and 40 points from the
    // start, 0.02 s apart.
    Point start = at;
    for (int i = 1; i <= steps; ++i) {
      driver.wait(0.02);
      at = {start.x + distance.x * i / steps, start.y + distance.y * i / steps};
      EventDispatcher::shared().touchMove(id, at);
      driver.settle();
    }
  }
  void up() {
    EventDispatcher::shared().touchUp(id, at);
    driver.settle();
  }
  void cancel() {
    EventDispatcher::shared().touchCancel(id);
    driver.settle();
  }
};

// Records the touch phases that reach it.
class TouchLogView : public View {
  QV_CLASS(TouchLogView, View)

 public:
  static std::shared_ptr<TouchLogView> create(const Rect& frame) {
    return makeView<TouchLogView>(frame);
  }
  std::vector<std::string> log;

 protected:
  void touchesBegan(const TouchSet&, const Event&) override { log.push_back("began"); }
  // Moves are swallowed without an entry, so an expected log depends on the began, ended and
  // cancelled calls alone and not on how many moves a driver sends.
  void touchesMoved(const TouchSet&, const Event&) override {}
  void touchesEnded(const TouchSet&, const Event&) override { log.push_back("ended"); }
  void touchesCancelled(const TouchSet&, const Event&) override { log.push_back("cancelled"); }
};

// The names of the states a recogniser's actions see, each change once.
GestureRecognizer::Action recordStates(std::vector<std::string>& states) {
  // The vector is captured by reference and has to outlive the recogniser's last action. Only a
  // repeat of the newest entry is dropped: ten moves of a pan leave one "changed", while a second
  // gesture adds its own "began" after an "ended".
  return [&states](GestureRecognizer& g) {
    // Indexed by the numeric value of the state, so the order of the names has to follow the order
    // of the enum.
    const char* names[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
    if (states.empty() || states.back() != names[int(g.state())]) {
      states.push_back(names[int(g.state())]);
    }
  };
}

// A panel with a button; events of both are logged.
struct Panel {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<View> panel = View::create({0, 100, 375, 200});
  std::shared_ptr<Button> button = Button::create({20, 20, 100, 44});
  // Shared by the button's actions and by recognisers made with addTap. With a single list a test
  // can check the order between them, such as "tap" before "button cancel".
  std::vector<std::string> log;

  Panel() {
    button->setTitle("确定", ControlState::Normal);
    // The actions capture this, so a Panel has to stay where it was built; a copy's button would
    // still log into the first one.
    button->addTarget(
        this, [this](Control&, const Event*) { log.push_back("button up inside"); },
        ControlEvent::TouchUpInside);
    button->addTarget(
        this, [this](Control&, const Event*) { log.push_back("button cancel"); },
        ControlEvent::TouchCancel);
    panel->addSubview(button);
    root->addSubview(panel);
    screen.show(root);
  }

  // Returns the recogniser so that the caller can set its tap count, delegate or failure
  // requirement before any touch is sent.
  std::shared_ptr<TapGestureRecognizer> addTap(View& to) {
    auto tap = TapGestureRecognizer::create([this](GestureRecognizer&) { log.push_back("tap"); });
    to.addGestureRecognizer(tap);
    return tap;
  }
};

TEST(TouchDeliveryTest, TapOnAButtonInsideATappableViewGoesToTheRightReceiver) {
  struct Case {
    const char* name;
    bool onButton;  // the recogniser sits on the button itself, not the panel
    bool cancelsTouchesInView;
    int taps;  // taps the recogniser needs
    std::optional<bool> shouldBegin, shouldReceiveTouchInButton;
    bool buttonEnabled;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"panel tap: the button's action wins", false, true, 1, {}, {}, true, {"button up inside"}},
      {"panel tap not cancelling: still the button",
       false,
       false,
       1,
       {},
       {},
       true,
       {"button up inside"}},
      {"delegate refuses touches in buttons",
       false,
       true,
       1,
       {},
       false,
       true,
       {"button up inside"}},
      {"delegate lets it receive: the control still refuses",
       false,
       true,
       1,
       {},
       true,
       true,
       {"button up inside"}},
      {"disabled button: the panel's tap", false, true, 1, {}, {}, false, {"tap"}},
      {"tap on the button itself cancels its touch",
       true,
       true,
       1,
       {},
       {},
       true,
       {"tap", "button cancel"}},
      {"tap on the button, not cancelling: both",
       true,
       false,
       1,
       {},
       {},
       true,
       {"tap", "button up inside"}},
      {"tap on the button refused by the delegate",
       true,
       true,
       1,
       false,
       {},
       true,
       {"button up inside"}},
      {"double tap on the panel: the button after it fails",
       false,
       true,
       2,
       {},
       {},
       true,
       {"button up inside"}},
  };
  // Each case gets a fresh panel, so the log starts empty and no recogniser is left over from the
  // case before. Expected logs are compared in order and in full, which also catches an event too
  // many.
  for (const auto& c : cases) {
    Panel p;
    auto delegate = std::make_shared<ScriptedDelegate>();
    delegate->shouldBegin = c.shouldBegin;
    // Whatever the delegate answers here, a panel tap loses to the enabled button. The answer
    // false refuses the touch outright, and with true the control itself still keeps the panel's
    // recogniser out.
    delegate->shouldReceiveTouchInButton = c.shouldReceiveTouchInButton;
    auto tap = p.addTap(c.onButton ? static_cast<View&>(*p.button) : *p.panel);
    tap->setCancelsTouchesInView(c.cancelsTouchesInView);
    tap->setNumberOfTapsRequired(c.taps);
    tap->setDelegate(delegate);
    p.button->setEnabled(c.buttonEnabled);

    ViewDriver driver;
    EXPECT_TRUE(driver.tap(p.button)) << c.name;
    // A recogniser waiting for a second tap holds the button's touch until it fails.
    driver.wait(1);
    EXPECT_EQ(p.log, c.expected) << c.name;
    // Touches held back for a recogniser have to be delivered or dropped by now. One left pending
    // would mean that the recogniser never reached a decision.
    EXPECT_FALSE(EventDispatcher::shared().hasPendingTouches()) << c.name;
  }
}

TEST(TouchDeliveryTest, ALiftNearTheButtonStillCountsAsInside) {
  Panel p;
  std::vector<bool> highlightedWhileDragging;
  p.button->addTarget(
      nullptr,
      [&](Control& c, const Event*) { highlightedWhileDragging.push_back(c.isHighlighted()); },
      ControlEvent::TouchDragInside);
  ViewDriver driver;
  // The target x mixes coordinates: maxX is in the panel's space, start in the screen's. They
  // agree because the panel's x is 0, so the button's right edge is at 120 in both and the drag
  // ends at 180. Moving the panel sideways would change what this test measures.
  Point start = driver.screenPointOf(*p.button);
  // 60 points right of the button's edge: within the phone's slop.
  driver.drag({start, {p.button->frame().maxX() + 60, start.y}}, 0.2, 3);
  EXPECT_EQ(p.log, std::vector<std::string>{"button up inside"});
  // One entry for each of the drag's 3 steps: even the last point, 60 points past the edge, counts
  // as a drag inside and keeps the highlight.
  EXPECT_EQ(highlightedWhileDragging, (std::vector<bool>{true, true, true}));
}

TEST(TouchDeliveryTest, DragOutsideEndsUpOutsideWithoutTheAction) {
  Panel p;
  std::vector<std::string> events;
  p.button->addTarget(
      nullptr, [&](Control&, const Event*) { events.push_back("up outside"); },
      ControlEvent::TouchUpOutside);
  p.button->addTarget(
      nullptr, [&](Control&, const Event*) { events.push_back("exit"); },
      ControlEvent::TouchDragExit);
  ViewDriver driver;
  Point start = driver.screenPointOf(*p.button);
  // The first leg stays within 60 points of the button's right edge, which the slop covers. The
  // second ends at least 100 points beyond that edge, so the exit comes first and the lift then
  // counts as outside.
  driver.drag({start, {start.x + 60, start.y}, {start.x + 200, start.y}}, 0.3);
  EXPECT_EQ(events, (std::vector<std::string>{"exit", "up outside"}));
  // Leaving the button is not a cancel either: neither of the panel's two button actions runs.
  EXPECT_EQ(p.log, std::vector<std::string>{});
  EXPECT_FALSE(p.button->isHighlighted());
}

TEST(TouchDeliveryTest, WindowsAboveTakeTouchesAndHiddenOnesDoNot) {
  Panel p;
  auto overlay = Window::create({0, 0, 375, 667});
  // A level above the status bar puts the overlay over the panel's window, so hit-testing meets
  // the cover first.
  overlay->setWindowLevel(kWindowLevelStatusBar + 1);
  auto cover = View::create({0, 0, 375, 667});
  overlay->addSubview(cover);
  overlay->setHidden(false);
  ViewDriver driver;
  // The driver's tap reports whether the touch reached the view it was asked to tap. Here the
  // cover takes it, as tapAt shows by returning the view that was hit.
  EXPECT_FALSE(driver.tap(p.button));
  EXPECT_EQ(driver.tapAt(driver.screenPointOf(*p.button)), cover);
  overlay->setHidden(true);
  EXPECT_TRUE(driver.tap(p.button));
  EXPECT_EQ(p.log, std::vector<std::string>{"button up inside"});
  // Showing and hiding the overlay did not move key status away from the panel's window. The
  // overlay also keeps its place at the top of the window list while hidden, so being listed last
  // does not mean being visible.
  EXPECT_EQ(Window::keyWindow().get(), &p.screen.window());
  EXPECT_EQ(Window::windows().back(), overlay);
}

TEST(TouchDeliveryTest, IgnoringInteractionEventsDropsTouches) {
  Panel p;
  ViewDriver driver;
  EventDispatcher::shared().beginIgnoringInteractionEvents();
  EXPECT_FALSE(driver.tap(p.button));
  // Ends what was begun on the shared dispatcher; without it the next tap would be dropped as
  // well.
  EventDispatcher::shared().endIgnoringInteractionEvents();
  EXPECT_TRUE(driver.tap(p.button));
  // One entry, not two: the tap made while events were ignored is lost and not replayed
  // afterwards.
  EXPECT_EQ(p.log.size(), 1u);
}

TEST(TouchDeliveryTest, WhileAnExclusiveTouchViewIsInvolvedNoOtherFingerGetsThrough) {
  struct Case {
    const char* name;
    bool heldExclusive, otherExclusive;
    bool onTheHeldView;  // the second finger lands on the view the first one holds
    bool secondDelivered;
  };
  const Case cases[] = {
      {"neither exclusive: both fingers", false, false, false, true},
      {"a second finger on the same plain view", false, false, true, true},
      {"the held view is exclusive: none elsewhere", true, false, false, false},
      {"the held view is exclusive: none on it either", true, false, true, false},
      {"an exclusive view takes no finger while another is down", false, true, false, false},
  };
  for (const auto& c : cases) {
    auto root = View::create();
    // The two views have a gap of 15 points between them, from 180 to 195, so a finger on one
    // cannot hit the other.
    auto held = View::create({0, 100, 180, 200});
    auto other = View::create({195, 100, 180, 200});
    held->setExclusiveTouch(c.heldExclusive);
    other->setExclusiveTouch(c.otherExclusive);
    root->addSubview(held);
    root->addSubview(other);
    auto window = qvtest::showInWindow(root);
    ViewDriver driver;
    auto target = c.onTheHeldView ? held : other;
    // The held finger has its own id because the driver's taps need a finger of their own while
    // this one stays down.
    Finger finger{9001, driver};
    finger.down(driver.screenPointOf(*held));
    EXPECT_EQ(driver.tap(target), c.secondDelivered) << c.name;
    // Whether or not the second finger got through, the first keeps the view it went down on.
    EXPECT_EQ(EventDispatcher::shared().viewOfFinger(finger.id), held) << c.name;
    finger.up();
    EXPECT_TRUE(driver.tap(target)) << c.name;  // the first finger gone, taps go through again
  }
}

TEST(GestureTest, PanReportsStatesTranslationAndVelocity) {
  Panel p;
  std::vector<std::string> states;
  Point translation, velocity;
  auto pan = PanGestureRecognizer::create(recordStates(states));
  // A second action on the same recogniser, run beside the one that records states. It overwrites
  // both values at each call, so after the drag they hold what the last call saw.
  pan->addTarget(nullptr, [&](GestureRecognizer& g) {
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    translation = pan.translationInView(p.panel.get());
    velocity = pan.velocityInView(p.panel.get());
  });
  p.panel->addGestureRecognizer(pan);
  ViewDriver driver;
  driver.drag({{200, 150}, {300, 150}}, 0.5, 10);
  EXPECT_EQ(states, (std::vector<std::string>{"began", "changed", "ended"}));
  // Measured from where the finger went down, not from where the pan began: the move from 200 to
  // 300 gives the full 100, including the points spent before recognition.
  EXPECT_EQ(translation, (Point{100, 0}));
  EXPECT_NEAR(velocity.x, 200, 1e-3);                         // 10 points per 0.05 s
  EXPECT_EQ(pan->state(), GestureRecognizerState::Possible);  // reset for the next gesture

  // A short move stays a tap: the pan fails and the panel's tap recognises.
  p.addTap(*p.panel);
  // 5 points are under the 10 that a pan needs to begin. The pan is still attached to the panel,
  // so this also shows that it does not hold back the tap.
  driver.drag({{200, 150}, {205, 150}}, 0.1, 2);
  EXPECT_EQ(p.log, std::vector<std::string>{"tap"});
}

TEST(GestureTest, DelaysTouchesHoldTheViewsTouchesUntilTheRecogniserDecides) {
  struct Case {
    const char* name;
    bool delaysBegan, delaysEnded;
    int taps;
    // The view's log right after the last tap, and again once the time for a further tap has run
    // out. In the double-tap cases they are equal, because the second tap already settles the
    // matter.
    std::vector<std::string> afterTaps, afterGivingUp;
  };
  // A double-tap recogniser decides on a single tap only when the second does not come.
  const Case cases[] = {
      {"one tap, defaults: the end waits", false, true, 1, {"began"}, {"began", "ended"}},
      {"one tap, nothing delayed", false, false, 1, {"began", "ended"}, {"began", "ended"}},
      {"one tap, all delayed", true, true, 1, {}, {"began", "ended"}},
      {"one tap, the end follows the delayed began", true, false, 1, {}, {"began", "ended"}},
      {"double tap: the recogniser cancels what the view saw",
       false,
       true,
       2,
       {"began", "began", "cancelled", "cancelled"},
       {"began", "began", "cancelled", "cancelled"}},
      {"double tap, ends not delayed: the first tap ended already",
       false,
       false,
       2,
       {"began", "ended", "began", "cancelled"},
       {"began", "ended", "began", "cancelled"}},
      {"double tap, began delayed: the view sees nothing", true, true, 2, {}, {}},
  };
  for (const auto& c : cases) {
    auto root = View::create();
    auto view = TouchLogView::create({0, 100, 375, 200});
    root->addSubview(view);
    auto window = qvtest::showInWindow(root);
    auto doubleTap = TapGestureRecognizer::create();
    // Two taps are needed in each case, even where the case makes one. A single tap therefore
    // leaves the recogniser undecided, and the log shows what it holds back meanwhile. By default
    // that is the end: "began" arrives at once and "ended" follows when the recogniser gives up.
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->setDelaysTouchesBegan(c.delaysBegan);
    // Decides what a recognised double tap can still cancel. With ends delayed both touches are
    // open, so the view gets two cancels. Without the delay the first touch has already ended and
    // just the second is cancelled. An end also waits behind a began that is held, even when ends
    // are not delayed, so the view does not get them out of order.
    doubleTap->setDelaysTouchesEnded(c.delaysEnded);
    view->addGestureRecognizer(doubleTap);
    ViewDriver driver;
    for (int i = 0; i < c.taps; ++i) {
      // Keeps the taps apart yet close enough to count as one double tap.
      driver.wait(0.1);
      driver.tap(view);
    }
    EXPECT_EQ(view->log, c.afterTaps) << c.name;
    // Goes past the longest gap allowed between taps, so a recogniser still waiting fails and lets
    // go of the touches it held.
    driver.wait(TapGestureRecognizer::kMaximumTapGap + 0.1);
    EXPECT_EQ(view->log, c.afterGivingUp) << c.name;
    EXPECT_FALSE(EventDispatcher::shared().hasPendingTouches()) << c.name;
  }
}

TEST(GestureTest, PanFollowsNoMoreFingersThanItsMaximum) {
  struct Case {
    size_t maximum;
    std::vector<std::string> states;
  };
  // Two fingers go down together and move 40 points right.
  const Case cases[] = {
      {1, {}},  // too many fingers: the pan fails
      {2, {"began", "changed", "ended"}},
  };
  for (const auto& c : cases) {
    Panel p;
    std::vector<std::string> states;
    auto pan = PanGestureRecognizer::create(recordStates(states));
    pan->setMaximumNumberOfTouches(c.maximum);
    p.panel->addGestureRecognizer(pan);
    ViewDriver driver;
    Finger a{9001, driver}, b{9002, driver};
    // Both fingers are down before either moves, so the pan knows of two touches while it is still
    // undecided. With a maximum of 1 it then fails and its action is not called.
    a.down({200, 150});
    b.down({300, 150});
    for (int i = 0; i < 4; ++i) {
      // The fingers take turns in steps of 10 points, so they stay close to 100 points apart and
      // reach 40 points together after 4 rounds.
      a.moveBy({10, 0}, 1);
      b.moveBy({10, 0}, 1);
    }
    a.up();
    b.up();
    EXPECT_EQ(states, c.states) << c.maximum;
  }

  // A finger beyond the maximum that joins a pan under way is not followed: it neither moves the
  // translation nor keeps the pan going when the panning finger lifts.
  Panel p;
  std::vector<std::string> states;
  auto pan = PanGestureRecognizer::create(recordStates(states));
  pan->setMaximumNumberOfTouches(1);
  p.panel->addGestureRecognizer(pan);
  ViewDriver driver;
  Finger a{9001, driver}, b{9002, driver};
  a.down({200, 150});
  // The pan has to be under way before the second finger lands. Had both gone down first, it would
  // fail as in the table's first case.
  a.moveBy({40, 0});
  b.down({300, 250});
  a.moveBy({20, 0});
  b.moveBy({0, 30});
  // The first finger's 40 and 20 points add up to 60. The second finger's 30 points down would
  // show in y if it were followed.
  EXPECT_EQ(pan->translationInView(p.panel.get()), (Point{60, 0}));
  // The pan ends here although the second finger is still down.
  a.up();
  EXPECT_EQ(states, (std::vector<std::string>{"began", "changed", "ended"}));
  // Lifts the remaining finger so that the shared dispatcher is not left with a touch that is
  // still down.
  b.up();
}

TEST(GestureTest, PanInterruptedIsCancelledOnceBegunAndFailsQuietlyBefore) {
  enum class Interruption { TouchCancelled, RecognizerDisabled };
  struct Case {
    const char* name;
    double moved;  // before the interruption; the pan begins after 10 points
    Interruption interruption;
    std::vector<std::string> states;
    GestureRecognizerState stateAfter;  // right after the interruption
  };
  using State = GestureRecognizerState;
  const Case cases[] = {
      {"touch cancelled while panning",
       40,
       Interruption::TouchCancelled,
       {"began", "changed", "cancelled"},
       State::Possible},  // no finger left: ready again
      {"touch cancelled before the pan began",
       5,
       Interruption::TouchCancelled,
       {},
       State::Possible},
      {"disabled while panning",
       40,
       Interruption::RecognizerDisabled,
       {"began", "changed", "cancelled"},
       State::Cancelled},
      {"disabled before the pan began", 5, Interruption::RecognizerDisabled, {}, State::Failed},
  };
  for (const auto& c : cases) {
    Panel p;
    std::vector<std::string> states;
    auto pan = PanGestureRecognizer::create(recordStates(states));
    p.panel->addGestureRecognizer(pan);
    ViewDriver driver;
    Finger finger{9001, driver};
    finger.down({200, 150});
    // A move of 40 points passes the 10 at which the pan begins, while 5 stays below it. That
    // decides between a reported "cancelled" and a silent failure with no action call.
    finger.moveBy({c.moved, 0});
    if (c.interruption == Interruption::TouchCancelled) {
      finger.cancel();
    } else {
      // The finger stays down here, unlike in the cancelled case. That is why the pan is still
      // seen as Cancelled or Failed and not yet back at Possible.
      pan->setEnabled(false);
    }
    EXPECT_EQ(pan->state(), c.stateAfter) << c.name;
    if (c.interruption == Interruption::RecognizerDisabled) {
      // The finger goes on for 40 points, enough to begin a pan, but the recogniser is off and
      // records nothing. It is switched on again after the lift, so the rest of this touch cannot
      // start a new pan.
      finger.moveBy({40, 0});
      finger.up();
      pan->setEnabled(true);
    }
    EXPECT_EQ(states, c.states) << c.name;
    // The next gesture pans from the start.
    states.clear();
    driver.drag({{200, 150}, {260, 150}}, 0.3);
    EXPECT_EQ(states, (std::vector<std::string>{"began", "changed", "ended"})) << c.name;
  }
}

TEST(GestureTest, RequireToFailAndSimultaneousRecognition) {
  Panel p;
  auto single = p.addTap(*p.panel);
  auto doubleTap =
      TapGestureRecognizer::create([&](GestureRecognizer&) { p.log.push_back("double"); });
  doubleTap->setNumberOfTapsRequired(2);
  p.panel->addGestureRecognizer(doubleTap);
  // Without this the single tap would fire at the first lift, before anyone knows whether a second
  // tap is coming.
  single->requireGestureRecognizerToFail(doubleTap);
  ViewDriver driver;
  Point spot{300, 250};
  driver.tapAt(spot);
  EXPECT_EQ(p.log, std::vector<std::string>{});  // waiting for the double tap to fail
  driver.wait(0.5);
  EXPECT_EQ(p.log, std::vector<std::string>{"tap"});
  // Separates the earlier tap from the next pair; otherwise the first tap of the pair could count
  // as the second of a double tap.
  driver.wait(1);
  driver.tapAt(spot);
  driver.wait(0.1);
  driver.tapAt(spot);
  driver.wait(1);
  // The pair adds "double" alone: once the double tap is recognised, the single tap that waited
  // for its failure does not fire.
  EXPECT_EQ(p.log, (std::vector<std::string>{"tap", "double"}));

  // Two recognisers of one touch: the winner makes the other fail unless both may recognise.
  Panel q;
  // The touch at {300, 250} lies inside the panel and clear of the button, so the recognisers on
  // the root and on the panel both get it. Both write the same word, so the log counts how many
  // fired and does not tell which.
  auto outer = q.addTap(*q.root);
  auto inner = q.addTap(*q.panel);
  driver.tapAt({300, 250});
  EXPECT_EQ(q.log, std::vector<std::string>{"tap"});
  auto delegate = std::make_shared<ScriptedDelegate>();
  delegate->simultaneous = true;
  // One delegate that agrees is enough; the outer recogniser has none. The next touch adds two
  // entries, which makes three with the one from before.
  inner->setDelegate(delegate);
  driver.wait(1);
  driver.tapAt({300, 250});
  EXPECT_EQ(q.log, (std::vector<std::string>{"tap", "tap", "tap"}));
}

TEST(GestureTest, LongPressAndSwipeFollowTheClock) {
  Panel p;
  std::vector<std::string> states;
  auto press = LongPressGestureRecognizer::create([&](GestureRecognizer& g) {
    // Everything other than Began is logged as "press other", so the second entry stands for what
    // the press reports after it began, here at the lift.
    states.push_back(g.state() == GestureRecognizerState::Began ? "press began" : "press other");
  });
  p.panel->addGestureRecognizer(press);
  auto swipe =
      SwipeGestureRecognizer::create([&](GestureRecognizer&) { states.push_back("swipe"); });
  swipe->setDirection(SwipeDirection::Left);
  p.panel->addGestureRecognizer(swipe);
  ViewDriver driver;
  // A target for the driver well away from the button. The recognisers sit on the panel, yet they
  // also see touches that land on this subview.
  auto spot = View::create({250, 50, 10, 10});
  p.panel->addSubview(spot);
  EXPECT_TRUE(driver.longPress(spot, 0.4));
  EXPECT_EQ(states, std::vector<std::string>{});
  // The press needs a hold longer than 0.4 s and no longer than 0.6 s: the first try leaves the
  // log empty, this one begins.
  EXPECT_TRUE(driver.longPress(spot, 0.6));
  EXPECT_EQ(states, (std::vector<std::string>{"press began", "press other"}));
  states.clear();
  driver.drag({{300, 200}, {200, 205}}, 0.2, 5);
  EXPECT_EQ(states, std::vector<std::string>{"swipe"});
  states.clear();
  // The same path of 100 points left and 5 down, taking five times as long. The empty log also
  // shows that the long press stays silent while the finger travels, although the touch lasts
  // longer than a press needs.
  driver.drag({{300, 200}, {200, 205}}, 1.0, 5);  // too slow
  EXPECT_EQ(states, std::vector<std::string>{});
}

TEST(ControlTest, TargetActionAddsRemovesAndMergesByName) {
  auto control = Control::create({0, 0, 10, 10});
  int first = 0, second = 0;
  // Serves as a target by its address alone; its value is not used.
  int owner = 0;
  control->addTarget(
      &owner, [&](Control&, const Event*) { ++first; }, ControlEvent::TouchDown, "first");
  control->addTarget(
      &owner, [&](Control&, const Event*) { ++first; }, ControlEvent::ValueChanged,
      "first");  // merges into the first entry
  control->addTarget(
      nullptr, [&](Control&, const Event*) { ++second; }, ControlEvent::ValueChanged);
  EXPECT_EQ(control->allControlEvents(), ControlEvent::TouchDown | ControlEvent::ValueChanged);
  control->sendActionsForControlEvents(ControlEvent::ValueChanged);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Takes one event away from the merged entry and leaves its TouchDown part. Sending both events
  // then runs the first action once, for TouchDown, and the second once, for ValueChanged, so each
  // count goes from 1 to 2.
  control->removeTarget(&owner, ControlEvent::ValueChanged);
  control->sendActionsForControlEvents(ControlEvent::ValueChanged | ControlEvent::TouchDown);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
  // A null target here matches any target: the entry registered for the owner goes too, not just
  // the one added with null.
  control->removeTarget(nullptr, ControlEvent::AllEvents);
  EXPECT_TRUE(control->allTargets().empty());
}

TEST(ControlTest, SwitchAndPageControlChangeValueOnTaps) {
  auto root = View::create();
  auto toggle = Switch::create({20, 100, 10, 10});
  auto pages = PageControl::create({0, 300, 375, 37});
  pages->setNumberOfPages(3);
  root->addSubview(toggle);
  root->addSubview(pages);
  auto window = qvtest::showInWindow(root);
  int changes = 0;
  // One counter serves both controls, so the totals below add up: 1 from the switch, then 2 from
  // the page control.
  auto count = [&](Control&, const Event*) { ++changes; };
  toggle->addTarget(nullptr, count, ControlEvent::ValueChanged);
  pages->addTarget(nullptr, count, ControlEvent::ValueChanged);
  EXPECT_EQ(toggle->frame().size, Switch::kSize);

  ViewDriver driver;
  EXPECT_TRUE(driver.tap(toggle));
  EXPECT_TRUE(toggle->isOn());
  toggle->setOn(false);  // in code: no event
  EXPECT_EQ(changes, 1);
  // A tap in the right half of the control, which is 375 wide, moves one page forward. Two of them
  // go from page 0 to page 2, the last of three.
  driver.tapAt({300, 318});
  driver.wait(0.5);
  driver.tapAt({300, 318});
  EXPECT_EQ(pages->currentPage(), 2);
  driver.wait(0.5);
  driver.tapAt({300, 318});  // already the last page
  EXPECT_EQ(changes, 3);
  pages->setNumberOfPages(1);
  pages->setHidesForSinglePage(true);
  EXPECT_TRUE(pages->dotFrames().empty());
  pages->setHidesForSinglePage(false);
  // A single dot of 7 by 7 is centred in 375 by 37: (375 - 7) / 2 = 184 and (37 - 7) / 2 = 15.
  EXPECT_EQ(pages->dotFrames().front(), Rect(184, 15, 7, 7));
}

}  // namespace
}  // namespace ui
