#pragma once
// Scripted finger drags on scroll views (and the tables, collections and pickers built on them),
// with the same touch sequence a finger makes: down, moves on the active clock, then either a lift
// straight after the last move (a flick: the content decelerates) or a pause and a still move
// before the lift (no deceleration).
//
//   qvtest::ViewDriver driver;
//   qvtest::scrollBy(driver, *table, {0, 600}, qvtest::Release::Flick);
//   qvtest::waitForScrollToSettle(driver, *table);

#include "platform/ui/geometry.h"

namespace ui {
class ScrollView;
}

namespace qvtest {

class ViewDriver;

enum class Release {
  Hold,   // the finger stops before lifting: no deceleration (unless pulled past an edge)
  Flick,  // the finger lifts while moving: the content decelerates
};

// Drags the content by `distance` in content points (positive y shows what lies further down, so
// the finger moves up), starting at the centre of the view's visible part, over `seconds` in
// `steps` moves. Within the scrollable range the offset changes by exactly `distance`.
void scrollBy(ViewDriver& driver, ui::ScrollView& view, ui::Point distance,
              Release release = Release::Hold, double seconds = 0.3, int steps = 10);
// The same finger path from a screen point.
void dragFrom(ViewDriver& driver, ui::Point screenStart, ui::Point fingerDistance,
              Release release = Release::Hold, double seconds = 0.3, int steps = 10);
// Lets the clock run frame by frame until the view neither decelerates nor animates, at most
// `maxSeconds`; answers whether it came to rest.
bool waitForScrollToSettle(ViewDriver& driver, ui::ScrollView& view, double maxSeconds = 10);

}  // namespace qvtest
