/*
 * Plays finger drags into the shared event dispatcher, moving the test's clock between touches so
 * that the moves have a speed. Scrolling by a distance is a drag the opposite way from a point on
 * the view, and waiting for rest is a separate call after it.
 */
#include "tests/support/ui/scroll_driver.h"

#include <algorithm>

#include "platform/ui/event_dispatcher.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/ui/view_driver.h"

namespace qvtest {
namespace {

// Fingers of scripted drags, apart from the view driver's own.
int nextFinger() {
  // A new number for each drag keeps its touches from being mixed with those of another.
  static int finger = 100000;
  return ++finger;
}

}  // namespace

void dragFrom(ViewDriver& driver, ui::Point start, ui::Point fingerDistance, Release release,
              double seconds, int steps) {
  if (!driver.expectWindowAt(start, "drag")) return;
  auto& dispatcher = ui::EventDispatcher::shared();
  int finger = nextFinger();
  // Zero or negative steps would break the divisions below; they become a single move.
  steps = std::max(1, steps);
  dispatcher.touchDown(finger, start);
  driver.settle();
  ui::Point point = start;
  for (int i = 1; i <= steps; ++i) {
    double t = double(i) / steps;
    // Each point is worked out from the start, so rounding does not add up: for -600 in 10 steps,
    // the third lies 180 above the start.
    point = {start.x + fingerDistance.x * t, start.y + fingerDistance.y * t};
    driver.wait(seconds / steps);
    dispatcher.touchMove(finger, point);
    driver.settle();
  }
  if (release == Release::Hold) {
    // A still move after a pause: the finger's speed at the lift is zero.
    driver.wait(0.1);
    dispatcher.touchMove(finger, point);
    driver.settle();
  }
  dispatcher.touchUp(finger, point);
  driver.settle();
}

void scrollBy(ViewDriver& driver, ui::ScrollView& view, ui::Point distance, Release release,
              double seconds, int steps) {
  dragFrom(driver, driver.screenPointOf(view), {-distance.x, -distance.y}, release, seconds, steps);
}

bool waitForScrollToSettle(ViewDriver& driver, ui::ScrollView& view, double maxSeconds) {
  for (double waited = 0; waited < maxSeconds; waited += ui::ScrollView::kFrameInterval) {
    if (!view.isDecelerating() && !view.isAnimatingScroll()) return true;
    driver.wait(ui::ScrollView::kFrameInterval);
  }
  // The last wait may have brought the view to rest, so it is looked at once more.
  return !view.isDecelerating() && !view.isAnimatingScroll();
}

}  // namespace qvtest
