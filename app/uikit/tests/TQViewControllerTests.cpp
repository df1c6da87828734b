/*
 * Drives a stack of screens through opening, closing, replacing and swiping back, and checks which
 * calls each screen hears, in what order, and which screens are left. The screens write into one
 * shared log, so the order between screens can be compared as well as the order within one. Tests
 * move time by hand: a transition makes its first calls at once and the rest when its animation
 * ends, so the log is read on both sides of that moment. The swipe tests add a window and a
 * simulated finger on top of the same stack fixture.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <functional>
#include <map>

#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/tests/LogScreen.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/file_pages.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "tests/support/base/mapped_file_pages.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

// The size of the navigator's container. Expected positions derive from it: half the width is
// 187.5, the resting offset of a covered screen, and a third is 125, the limit for closing by
// swipe.
constexpr double kWidth = 375;
constexpr double kHeight = 667;

// A navigator with named logging screens.
// Public: the case tables act on the fixture through a reference.
class StackTest : public ::testing::Test {
 public:
  // Creates a screen the first time its name is used and returns the same object afterwards, so an
  // action and the later checks can both refer to a screen by name. Clearing the map makes the
  // next use start with a new, unloaded screen.
  std::shared_ptr<LogScreen> screen(const std::string& name) {
    auto& slot = screens[name];
    if (!slot) slot = LogScreen::create(name, log);
    return slot;
  }
  // Opens the screens without movement, lets every animation end and clears the log.
  void stackOf(const std::vector<std::string>& names) {
    // The second argument selects the movement and the third says how many screens are dropped;
    // zeros mean no movement and nothing dropped.
    for (const auto& name : names) nav->openView(screen(name), 0, 0);
    qvtest::advance(TQViewController::kLongDuration);
    log.clear();
  }
  // Lists the stack from bottom to top, in subview order. A view that is not a logging screen
  // appears under its class name, so a stray view makes a comparison fail instead of going
  // unnoticed.
  std::vector<std::string> stackNames() const {
    std::vector<std::string> names;
    for (const auto& view : nav->vMain()->subviews()) {
      auto* logScreen = dynamic_cast<LogScreen*>(view.get());
      names.push_back(logScreen ? logScreen->name() : view->className());
    }
    return names;
  }
  ScreenLog callsOf(const std::string& name) const {
    ScreenLog calls;
    for (const auto& line : log) {
      // The colon and space belong to the match, so the name A does not pick up lines of a screen
      // called AB. For B, the line "B: viewDidHide:" gives "viewDidHide:".
      if (line.starts_with(name + ": ")) calls.push_back(line.substr(name.size() + 2));
    }
    return calls;
  }

  std::shared_ptr<TQViewController> nav = TQViewController::create();
  ScreenLog log;
  std::map<std::string, std::shared_ptr<LogScreen>> screens;
};

// Every row of the lifecycle rule: the calls before the animation, none of the later ones a hair
// before it ends, all of them when it ends, and the stack that is left.
TEST_F(StackTest, LifecycleCallsComeInTheirOrderAroundTheAnimation) {
  struct Case {
    const char* name;
    std::vector<std::string> stack;
    std::function<void(StackTest&)> action;
    ScreenLog before;
    double duration;
    ScreenLog after;
    std::vector<std::string> left;
  };
  // Options 1 and 2 take 0.2 s, while 3, 4 and 5 take 0.3 s. The last argument of openView keeps
  // the stack (0), drops the screen just below (1) or drops all below (2). A dropped top screen
  // hears viewWillHide: twice, once at the start and again when it is removed. Closing a screen
  // also closes those above it: of C, D and E only the visible E waits for the animation, while D
  // and C leave at once.
  const Case cases[] = {
      {"open, remove 0",
       {"A"},
       [](StackTest& t) { t.nav->openView(t.screen("S"), 1, 0); },
       {"S: takeArguments", "A: viewWillHide:", "S: viewWillShow:"},
       0.2,
       {"S: viewdidLoad", "S: viewDidShow:", "A: viewDidHide:"},
       {"A", "S"}},
      {"open, remove 1",
       {"A", "B"},
       [](StackTest& t) { t.nav->openView(t.screen("S"), 2, 1); },
       {"S: takeArguments", "B: viewWillHide:", "S: viewWillShow:"},
       0.2,
       {"S: viewdidLoad", "S: viewDidShow:", "B: viewWillHide:", "B: viewDidHide:", "B: removed"},
       {"A", "S"}},
      {"open, remove all",
       {"A", "B"},
       [](StackTest& t) { t.nav->openView(t.screen("S"), 3, 2); },
       {"S: takeArguments", "B: viewWillHide:", "S: viewWillShow:"},
       0.3,
       {"S: viewdidLoad", "S: viewDidShow:", "B: viewWillHide:", "B: viewDidHide:", "B: removed",
        "A: viewWillHide:", "A: viewDidHide:", "A: removed"},
       {"S"}},
      {"open with option 5 moves nothing and takes 0.3 s",
       {"A"},
       [](StackTest& t) { t.nav->openView(t.screen("S"), 5, 0); },
       {"S: takeArguments", "A: viewWillHide:", "S: viewWillShow:"},
       0.3,
       {"S: viewdidLoad", "S: viewDidShow:", "A: viewDidHide:"},
       {"A", "S"}},
      {"open of a loaded screen already in the stack",
       {"A", "B", "C"},
       [](StackTest& t) { t.nav->openView(t.screen("A"), 4, 0); },
       {"C: viewWillHide:", "A: viewWillShow:"},
       0.3,
       {"A: viewDidShow:", "C: viewDidHide:"},
       {"B", "C", "A"}},
      {"close of the top screen",
       {"A", "B"},
       [](StackTest& t) { t.nav->closeView(t.screen("B"), 4); },
       {"A: viewWillShow:", "B: viewWillHide:"},
       0.3,
       {"A: viewDidShow:", "B: viewDidHide:", "B: viewWillClose:", "B: removed"},
       {"A"}},
      {"close of the third screen from the top of five",
       {"A", "B", "C", "D", "E"},
       [](StackTest& t) { t.nav->closeView(t.screen("C"), 1); },
       {"B: viewWillShow:", "E: viewWillHide:", "D: viewWillHide:", "D: viewDidHide:",
        "D: viewWillClose:", "D: removed",
        "C: viewWillHide:", "C: viewDidHide:", "C: viewWillClose:", "C: removed"},
       0.2,
       {"B: viewDidShow:", "E: viewDidHide:", "E: viewWillClose:", "E: removed"},
       {"A", "B"}},
      {"close with option 5 takes the screen's own option",
       {"A", "B"},
       [](StackTest& t) {
         // Gives B an option of its own, which a close with option 5 then uses: 2 means 0.2 s. The
         // next case leaves it unset and gets 0.3 s.
         t.screen("B")->setShowViewAnimated(2);
         t.nav->closeView(t.screen("B"), 5);
       },
       {"A: viewWillShow:", "B: viewWillHide:"},
       0.2,
       {"A: viewDidShow:", "B: viewDidHide:", "B: viewWillClose:", "B: removed"},
       {"A"}},
      {"close with option 5 of a screen without its own option",
       {"A", "B"},
       [](StackTest& t) { t.nav->closeView(t.screen("B"), 5); },
       {"A: viewWillShow:", "B: viewWillHide:"},
       0.3,
       {"A: viewDidShow:", "B: viewDidHide:", "B: viewWillClose:", "B: removed"},
       {"A"}},
      {"close of the bottom screen",
       {"A", "B"},
       [](StackTest& t) { t.nav->closeView(t.screen("A"), 1); },
       {},
       0.2,
       {"A: viewDidHide:", "A: viewWillClose:", "A: removed"},
       {"B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The navigator and the screens are replaced together. A screen kept from an earlier case
    // would already be loaded and would not log takeArguments and viewdidLoad again.
    nav = TQViewController::create();
    screens.clear();
    stackOf(c.stack);
    c.action(*this);
    // These calls are made before the action returns, as no time has passed yet.
    EXPECT_EQ(log, c.before);
    // Stopping 0.01 s short and then adding the rest pins the duration from both sides: an
    // animation that is too short fails here, one that is too long fails after the next step.
    qvtest::advance(c.duration - 0.01);
    EXPECT_EQ(log, c.before) << "nothing before the animation ends";
    qvtest::advance(0.01);
    // The log is not cleared in between, so the full expectation is the early calls followed by
    // the late ones.
    ScreenLog expected = c.before;
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(stackNames(), c.left);
  }
}

TEST_F(StackTest, ReplaceSwapsInPlaceWithoutAnimation) {
  auto content = ui::View::create({0, 0, kWidth, kHeight});
  content->addSubview(screen("Old"));
  // Adding a screen to a plain view does not load it, so it is loaded by hand. Without this, Old
  // would log its loading when it is put back further down.
  screen("Old")->viewdidLoad();
  log.clear();
  // No time is advanced after this call: the whole sequence, including the removal, is finished
  // when it returns.
  nav->replaceView(screen("Old"), screen("New"), content);
  EXPECT_EQ(
      log,
      (ScreenLog{"New: takeArguments", "Old: viewWillHide:", "New: viewWillShow:",
                 "New: viewdidLoad", "New: viewDidShow:", "Old: viewDidHide:", "Old: viewWillClose:",
                 "Old: removed"}));
  ASSERT_EQ(content->subviews().size(), 1u);
  EXPECT_EQ(content->subviews()[0], screen("New"));

  // Back again: the old one is loaded already; a view outside any tree goes into the fallback.
  log.clear();
  nav->replaceView(screen("New"), screen("Old"), content);
  // Neither takeArguments nor viewdidLoad comes again for a loaded screen.
  EXPECT_EQ(callsOf("Old"), (ScreenLog{"viewWillShow:", "viewDidShow:"}));
  auto loose = screen("Loose");
  log.clear();
  // The loose view has no parent to be swapped in, so it hears nothing, and the new screen is
  // added on top of what the fallback already holds.
  nav->replaceView(loose, screen("Third"), content);
  EXPECT_EQ(log, (ScreenLog{"Third: takeArguments", "Third: viewWillShow:", "Third: viewdidLoad",
                            "Third: viewDidShow:"}));
  EXPECT_EQ(content->subviews().back(), screen("Third"));
}

TEST_F(StackTest, NeighboursAndTheRootOfTheStack) {
  stackOf({"A", "B", "C"});
  auto outside = screen("X");
  // aboveSubview gives the screen that comes earlier in the stack, the one covered by the
  // argument, and belowSubview gives the one that covers it. Both return null at the ends, and
  // aboveSubview does so for a view outside the stack.
  EXPECT_EQ(nav->aboveSubview(screen("B").get()), screen("A"));
  EXPECT_EQ(nav->aboveSubview(screen("A").get()), nullptr);
  EXPECT_EQ(nav->aboveSubview(outside.get()), nullptr);
  EXPECT_EQ(nav->belowSubview(screen("B").get()), screen("C"));
  EXPECT_EQ(nav->belowSubview(screen("C").get()), nullptr);
  // The root is the second screen from the bottom: B for C and for B itself. The bottom screen has
  // none.
  EXPECT_EQ(nav->getRootView(screen("C").get()), screen("B"));
  EXPECT_EQ(nav->getRootView(screen("B").get()), screen("B"));
  EXPECT_EQ(nav->getRootView(screen("A").get()), nullptr);
  EXPECT_EQ(nav->vTop(), screen("C"));

  // A view that is not a screen cannot be closed.
  auto plain = ui::View::create();
  nav->vMain()->addSubview(plain);
  nav->closeView(plain, 0);
  // Waits a full animation, so a removal that came only at its end would be caught too.
  qvtest::advance(0.3);
  EXPECT_EQ(plain->superview(), nav->vMain());
}

// Transitions started while another animates: each acts on the screens it found at its start.
TEST_F(StackTest, OverlappingTransitionsActOnTheScreensTheyStartedWith) {
  struct Case {
    const char* name;
    std::vector<std::string> stack;
    std::function<void(StackTest&)> first;
    std::function<void(StackTest&)> second;  // 0.1 s later
    std::vector<std::string> left;
  };
  // In the first case closing B takes X along, because X lies above it, and only A is left. In the
  // second X is closed, but the first open still drops B when it ends. In the fourth the first
  // open drops A and B while the second drops X, which leaves Y.
  const Case cases[] = {
      {"open dropping the one below, then that one is closed",
       {"A", "B"},
       [](StackTest& t) { t.nav->openView(t.screen("X"), 1, 1); },
       [](StackTest& t) { t.nav->closeView(t.screen("B"), 1); },
       {"A"}},
      {"open dropping the one below, then the new one is closed",
       {"A", "B"},
       [](StackTest& t) { t.nav->openView(t.screen("X"), 1, 1); },
       [](StackTest& t) { t.nav->closeView(t.screen("X"), 1); },
       {"A"}},
      {"close, then an open",
       {"A", "B", "C"},
       [](StackTest& t) { t.nav->closeView(t.screen("C"), 1); },
       [](StackTest& t) { t.nav->openView(t.screen("X"), 1, 0); },
       {"A", "B", "X"}},
      {"open dropping all, then an open dropping one",
       {"A", "B"},
       [](StackTest& t) { t.nav->openView(t.screen("X"), 0, 2); },
       [](StackTest& t) { t.nav->openView(t.screen("Y"), 1, 1); },
       {"Y"}},
      {"two closes",
       {"A", "B", "C", "D"},
       [](StackTest& t) { t.nav->closeView(t.screen("D"), 1); },
       [](StackTest& t) { t.nav->closeView(t.screen("C"), 1); },
       {"A", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nav = TQViewController::create();
    screens.clear();
    stackOf(c.stack);
    c.first(*this);
    qvtest::advance(0.1);
    c.second(*this);
    // Long enough for both: the slowest transition here takes 0.3 s.
    qvtest::advance(0.5);
    EXPECT_EQ(stackNames(), c.left);
    for (const auto& [name, s] : screens) {
      const auto calls = callsOf(name);
      const auto removed = std::find(calls.begin(), calls.end(), "removed");
      // A removal must be the last call a screen logs, and a screen that was never removed passes.
      EXPECT_TRUE(removed == calls.end() || removed + 1 == calls.end())
          << name << " heard a call after its removal";
      // Balanced: the screen's last show or hide is complete.
      std::string lastWill, lastDid;
      // Later calls overwrite earlier ones, so each variable ends up with the last call of its
      // kind.
      for (const auto& call : calls) {
        if (call == "viewWillShow:" || call == "viewWillHide:") lastWill = call;
        if (call == "viewDidShow:" || call == "viewDidHide:") lastDid = call;
      }
      if (!lastWill.empty()) {
        // Must stop the test here, because taking a substring from position 7 of an empty string
        // throws.
        ASSERT_FALSE(lastDid.empty()) << name;
        // Cuts off "viewDid" (7 characters) and "viewWill" (8), so that "Show:" is compared with
        // "Show:" or "Hide:" with "Hide:".
        EXPECT_EQ(lastDid.substr(7), lastWill.substr(8)) << name;
      }
      const bool inStack = s->superview() == nav->vMain();
      // The log and the view tree must agree: a screen is in the stack exactly when it has not
      // logged its removal.
      EXPECT_EQ(inStack, removed == calls.end()) << name;
    }
  }
}

// A nested screen passes each call on itself; the walk looks through plain views.
TEST_F(StackTest, ScreensNestedTwoDeepHearEachCallOnce) {
  auto outer = screen("Outer");
  auto holder = ui::View::create({0, 0, 100, 100});
  auto middle = screen("Middle");
  auto inner = screen("Inner");
  middle->addSubview(inner);   // loads Inner
  holder->addSubview(middle);  // a plain view: no load
  outer->addSubview(holder);
  EXPECT_EQ(log, (ScreenLog{"Inner: viewdidLoad"}));
  log.clear();

  stackOf({"Base"});
  nav->openView(outer, 0, 0);
  qvtest::advance(0.3);
  nav->closeView(outer, 0);
  qvtest::advance(0.3);
  // Middle was not loaded when it was added to the plain holder, so it loads along with Outer,
  // when the opening ends. It gets no takeArguments, as it was not opened itself.
  const ScreenLog once = {"viewWillShow:", "viewdidLoad",  "viewDidShow:",
                          "viewWillHide:", "viewDidHide:", "viewWillClose:"};
  EXPECT_EQ(callsOf("Middle"), once);
  EXPECT_EQ(callsOf("Inner"), (ScreenLog{"viewWillShow:", "viewDidShow:", "viewWillHide:",
                                         "viewDidHide:", "viewWillClose:"}))
      << "loaded when it was added, so it does not load again";
}

TEST_F(StackTest, AClosedScreenIsFreedWhenItsCloseCompletes) {
  stackOf({"A"});
  std::weak_ptr<TQView> weak;
  {
    // Created outside the fixture's map, which would otherwise keep the screen alive. After this
    // block the test holds only a weak reference.
    auto transient = LogScreen::create("T", log);
    weak = transient;
    nav->openView(transient, 1, 0);
  }
  qvtest::advance(0.2);
  nav->closeView(weak.lock(), 1);
  qvtest::advance(0.19);
  // Until its animation ends the closing screen is still needed on display, so it must live
  // through the last hundredth of a second.
  EXPECT_FALSE(weak.expired());
  qvtest::advance(0.01);
  EXPECT_TRUE(weak.expired());

  std::weak_ptr<TQViewController> weakNav = nav;
  nav->openView(LogScreen::create("U", log), 1, 0);
  // Drops the test's only strong reference while the open is still running.
  nav.reset();
  EXPECT_TRUE(weakNav.expired()) << "a running animation must not keep the stack";
  // Runs past the end of the animation, so that whatever was waiting for it has to cope with the
  // navigator being gone.
  qvtest::advance(0.2);
}

// What the screens read of big data files mapped read-only (fonts) need not stay mapped once it
// is much: a worker gives the pages back once a close completes.
TEST_F(StackTest, AClosedScreensReadOfBigFilesIsGivenBack) {
  stackOf({"A", "B"});
  // The size is the sum of both minimums, so the file is big enough for either condition.
  qvtest::MappedFilePages font(
      base::kScreenClosedReleaseMinimumBytes + base::kReleasedFileMappingMinimumBytes, PROT_READ);
  // Without pages in memory beforehand, the final check for zero would prove nothing.
  ASSERT_GT(font.residentKb(), 0);
  nav->closeView(screen("B"), 1);
  qvtest::advance(TQViewController::kLongDuration);
  // The pages are given back on a worker, so the count is read only after its work is done.
  EXPECT_TRUE(qvtest::finishWork());
  EXPECT_EQ(font.residentKb(), 0);
}

// Adds a window to the stack, so that touches find the screens, and a finger that can stay down
// while positions are checked.
class SwipeTest : public StackTest {
 protected:
  void SetUp() override { fresh(); }
  // A new navigator in the window with the screens A and B.
  void fresh() {
    nav = TQViewController::create();
    screens.clear();
    window = qvtest::showInWindow(nav->view());
    stackOf({"A", "B"});
  }
  // Reads the frame's model value, which holds the end position as soon as an animation starts, so
  // most checks need not wait.
  double xOf(const std::string& name) { return screen(name)->frame().origin.x; }
  // A finger that goes down at `from` and moves to each x in turn, staying down.
  void press(ui::Point from, const std::vector<double>& xs) {
    // Goes to the dispatcher directly because a whole drag by the driver would also lift the
    // finger. The caller has to finish with lift() or a cancel.
    auto& dispatcher = ui::EventDispatcher::shared();
    dispatcher.touchDown(kFinger, from);
    driver.settle();
    for (double x : xs) {
      // Spaces the moves out in time, so that they do not all happen at the same instant.
      qvtest::advance(0.02);
      dispatcher.touchMove(kFinger, {x, from.y});
      driver.settle();
    }
    // Remembers where the finger is, as pressMore() keeps its height and lift() raises it there.
    // Without moves that is the starting point.
    last = from;
    last.x = xs.empty() ? from.x : xs.back();
  }
  void pressMore(double x) {
    qvtest::advance(0.02);
    ui::EventDispatcher::shared().touchMove(kFinger, {x, last.y});
    driver.settle();
    last.x = x;
  }
  void lift() {
    ui::EventDispatcher::shared().touchUp(kFinger, last);
    driver.settle();
  }

  static constexpr int kFinger = 90;
  ui::Point last;

  std::shared_ptr<ui::Window> window;
  qvtest::ViewDriver driver;
};

TEST_F(SwipeTest, OpeningFromTheRightPushesTheScreenBelowHalfAWidthLeft) {
  nav->openView(screen("C"), 1, 0);
  EXPECT_EQ(xOf("C"), 0) << "the model value is the end state";
  EXPECT_EQ(xOf("B"), -kWidth / 2);
  nav->openView(screen("D"), 2, 0);
  EXPECT_EQ(xOf("C"), kWidth / 2) << "from the left the one below goes right";
}

// The screen below rests half off the left edge while another covers it; the window keeps no
// pixels for the half that lies off the edge: no more than a screenful.
TEST_F(SwipeTest, TheWindowKeepsNoPixelsOffTheEdgeForTheScreenBelow) {
  screen("B")->setBackgroundColor(ui::Color::white());
  screen("C")->setBackgroundColor(ui::Color::white());
  nav->openView(screen("C"), 1, 0);
  qvtest::advance(TQViewController::kShortDuration);
  ASSERT_EQ(xOf("B"), -kWidth / 2);
  for (int frame = 0; frame < 3; ++frame) ui::snapshotView(*window, 2);
  // One screen with a margin of 8 points in each direction, at scale 2 both ways and 4 bytes a
  // pixel: 383 * 675 * 16 = 4136400 bytes.
  const double screenful = (kWidth + 8) * (kHeight + 8) * 2 * 2 * 4;
  // Shows that something is kept at all; otherwise the upper limit would hold trivially.
  EXPECT_GT(ui::keptPixelBytes(*window), 0u);
  EXPECT_LE(double(ui::keptPixelBytes(*window)), screenful);
}

TEST_F(SwipeTest, ScreenBelowFollowsAtHalfSpeed) {
  nav->openView(screen("C"), 1, 0);
  qvtest::advance(0.2);
  log.clear();
  // From 10 to 210 the finger travels 200 points, and C follows by exactly that. B moves half as
  // far from its resting place: 100 - 187.5 = -87.5.
  press({10, 300}, {60, 210});
  EXPECT_EQ(xOf("C"), 200);
  EXPECT_EQ(xOf("B"), 0.5 * 200 - 0.5 * kWidth);
  pressMore(-100);
  EXPECT_EQ(xOf("C"), 0) << "a leftward pan keeps the screen at 0";
  EXPECT_EQ(xOf("B"), -kWidth / 2);
  // A travel of 425 points, 50 more than the width, is cut to 375, which brings B to 0.
  pressMore(10 + kWidth + 50);
  EXPECT_EQ(xOf("C"), kWidth) << "stops at the container's width";
  EXPECT_EQ(xOf("B"), 0);
  EXPECT_TRUE(log.empty()) << "no lifecycle call while dragging";
  // A cancel, not a lift: released this far to the right, the screen would close.
  ui::EventDispatcher::shared().touchCancel(kFinger);
  driver.settle();
  EXPECT_EQ(xOf("C"), kWidth) << "a cancelled pan leaves the screens where they are";
  EXPECT_TRUE(log.empty());
}

TEST_F(SwipeTest, ReleaseSpringsBackUpToAThirdAndClosesPastIt) {
  struct Case {
    double releaseAt;
    bool closes;
  };
  // The limit itself still springs back: 125 points stay open and 125.5 close.
  for (const auto& c : {Case{kWidth / 3, false}, Case{kWidth / 3 + 0.5, true}}) {
    SCOPED_TRACE(c.releaseAt);
    fresh();
    nav->openView(screen("C"), 1, 0);
    qvtest::advance(0.2);
    log.clear();
    driver.drag({{10, 300}, {10 + c.releaseAt, 300}}, 0.2);
    if (c.closes) {
      EXPECT_EQ(log, (ScreenLog{"B: viewWillShow:", "C: viewWillHide:"}));
      qvtest::advance(0.2);
      EXPECT_EQ(stackNames(), (std::vector<std::string>{"A", "B"}));
      EXPECT_EQ(xOf("B"), 0);
    } else {
      EXPECT_TRUE(log.empty());
      // Checked right after the release: the frames already hold the resting positions while the
      // spring back is still to run.
      EXPECT_EQ(xOf("C"), 0);
      EXPECT_EQ(xOf("B"), -kWidth / 2);
      qvtest::advance(TQViewController::kSpringBackDuration);
      EXPECT_TRUE(log.empty());
    }
  }
}

TEST_F(SwipeTest, OnlyPansFromTheLeftEdgeOfASwipeableScreenMove) {
  struct Case {
    const char* name;
    double startX;
    bool forbid;
    bool moves;
  };
  // The start must lie strictly below 80 points, so 79 moves the screen and 80 does not. The last
  // case starts well inside the edge, so only the screen's own setting can stop it.
  const Case cases[] = {
      {"near the edge", 79, false, true},
      {"at 80 points", 80, false, false},
      {"screen forbids it", 10, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    nav->openView(screen("C"), 0, 0);
    qvtest::advance(0.3);
    if (c.forbid) screen("C")->setIsSupportGesturesToBack(false);
    press({c.startX, 300}, {c.startX + 50, c.startX + 100});
    // Checked with the finger still down, since after the lift a pan of 100 points, below the
    // limit of 125, springs back to 0.
    EXPECT_EQ(xOf("C") > 0, c.moves);
    // The next case presses the same finger again, so it has to be up, and the spring back gets
    // time to end.
    lift();
    qvtest::advance(0.3);
  }
}

}  // namespace
