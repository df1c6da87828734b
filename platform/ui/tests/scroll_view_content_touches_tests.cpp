/*
 * Drives taps and swipes through a scroll view and checks which touches its content hears, whether
 * the content offset moves, and how often the scroll view is asked about letting a touch through.
 * The content logs its touches, the scroll view subclass counts the questions and refuses tagged
 * content, and a fixture shows both on a screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// A content view that writes down the touches it hears.
class ContentTouchLog : public View {
  QV_CLASS(ContentTouchLog, View)

 public:
  static std::shared_ptr<ContentTouchLog> create(const Rect& frame) {
    return makeView<ContentTouchLog>(frame);
  }
  std::vector<std::string> log;

 protected:
  void touchesBegan(const TouchSet&, const Event&) override { note("began"); }
  void touchesMoved(const TouchSet&, const Event&) override { note("moved"); }
  void touchesEnded(const TouchSet&, const Event&) override { note("ended"); }
  void touchesCancelled(const TouchSet&, const Event&) override { note("cancelled"); }

 private:
  // Consecutive moves count as one line.
  void note(const std::string& what) {
    // A move is dropped only straight after another move: began, moved, moved, ended leaves three
    // lines, while a second began or ended would still show up.
    if (what != "moved" || log.empty() || log.back() != what) log.push_back(what);
  }
};

// A scroll view that keeps its touches from content views tagged 7.
class GatedScrollView : public ScrollView {
  QV_CLASS(GatedScrollView, ScrollView)

 public:
  static std::shared_ptr<GatedScrollView> create(const Rect& frame) {
    return makeView<GatedScrollView>(frame);
  }
  int asked = 0;

 protected:
  bool touchesShouldBegin(const TouchSet& touches, const Event&, View& contentView) override {
    // Counted before the answer is given, so refusals count too.
    ++asked;
    EXPECT_EQ(touches.size(), 1u);
    return contentView.tag() != 7;
  }
};

// The content is three times as wide as the scroll view and just as high, so there is room to
// scroll sideways only, by 960 - 320 = 640 points. The screen is declared before the driver
// because the driver reference is bound from it.
struct ContentTouchesFixture {
  qvtest::ScreenHarness screen;
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<GatedScrollView> scroll = GatedScrollView::create({0, 0, 320, 400});
  std::shared_ptr<ContentTouchLog> content = ContentTouchLog::create({0, 0, 960, 400});
  qvtest::ViewDriver& driver = screen.driver();

  ContentTouchesFixture() {
    scroll->setContentSize({960, 400});
    scroll->addSubview(content);
    root->addSubview(scroll);
    screen.show(root);
  }
  void tap() { driver.tapAt({160, 200}); }
  // The finger moves 100 points left, which raises the horizontal offset from 0.
  void swipe() { driver.drag({{200, 200}, {100, 200}}, 0.3); }
};

TEST(ScrollViewContentTouches, DelayAndCancelDecideWhatTheContentHearsAndWhetherItMoves) {
  struct Case {
    const char* name;
    bool delays;
    bool canCancel;
    bool drag;
    std::vector<std::string> heard;
    bool scrolled;
  };
  // The three flags are delays, canCancel and drag. An undelayed drag has already told the content
  // it began, so it must also be cancelled; a delayed one is taken over first and leaves nothing
  // to cancel.
  const std::vector<Case> cases = {
      {"tap, at once", false, true, false, {"began", "ended"}, false},
      {"drag, at once", false, true, true, {"began", "cancelled"}, true},
      {"tap, held back until the finger lifts", true, true, false, {"began", "ended"}, false},
      {"drag, held back: the content never hears it", true, true, true, {}, true},
      {"drag kept by the content", false, false, true, {"began", "moved", "ended"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps logs and offsets from carrying over.
    ContentTouchesFixture f;
    f.scroll->setDelaysContentTouches(c.delays);
    f.scroll->setCanCancelContentTouches(c.canCancel);
    EXPECT_EQ(f.scroll->delaysContentTouches(), c.delays);
    c.drag ? f.swipe() : f.tap();
    EXPECT_EQ(f.content->log, c.heard);
    EXPECT_EQ(f.scroll->contentOffset().x > 0, c.scrolled);
  }
}

TEST(ScrollViewContentTouches, ContentRefusedByTheScrollViewHearsNothingAndStillScrolls) {
  ContentTouchesFixture f;
  f.content->setTag(7);
  f.scroll->setCanCancelContentTouches(false);  // a refused touch never makes content keep it
  f.tap();
  f.swipe();
  EXPECT_TRUE(f.content->log.empty());
  EXPECT_GT(f.scroll->contentOffset().x, 0);
  // One question for the tap and one for the swipe, both refused.
  EXPECT_EQ(f.scroll->asked, 2);
  // A touch on the scroll view itself is none of its content's: nothing is asked.
  f.content->setFrame({0, 0, 100, 100});
  // (300, 300) is inside the 320 by 400 scroll view but outside the shrunken content, even with
  // the content scrolled left.
  f.driver.tapAt({300, 300});
  EXPECT_EQ(f.scroll->asked, 2);
}

TEST(ScrollViewContentTouches, HeldBackContentIsAskedOnlyWhenItWouldHearTheTouch) {
  ContentTouchesFixture f;
  f.scroll->setDelaysContentTouches(true);
  f.swipe();
  EXPECT_EQ(f.scroll->asked, 0) << "the drag took the touch first";
  f.driver.wait(5);  // at rest: a touch on moving content only stops it
  f.tap();
  EXPECT_EQ(f.scroll->asked, 1);
}

}  // namespace
}  // namespace ui
