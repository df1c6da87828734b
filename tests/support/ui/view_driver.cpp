/*
 * Finds views by walking the trees of the windows, or of one given root, and sends them touches,
 * typed text and passing time. Each lookup goes through all(), which remembers its description and
 * whether it missed, so that an action then given a null view can say what was not found. Actions
 * check for a target first, then feed the shared event dispatcher, the keyboard or the first
 * responder, and settle the main loop between steps so that the next step sees the effects.
 */
#include "tests/support/ui/view_driver.h"

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
#include "platform/base/text.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "tests/support/ui/view_tree_dump.h"

namespace qvtest {
namespace {

void collect(const std::shared_ptr<ui::View>& view, bool includeHidden,
             const std::function<bool(const ui::View&)>& matches,
             std::vector<std::shared_ptr<ui::View>>& out) {
  if (!includeHidden && view->isHidden()) return;
  // The parent goes in before its children, which is why a button comes before its own title label
  // when both show the text.
  if (matches(*view)) out.push_back(view);
  for (auto& child : view->subviews()) collect(child, includeHidden, matches, out);
}

}  // namespace

std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::View>& root) {
  auto window = ui::Window::create();
  window->setRootView(root);
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  return window;
}

std::vector<std::shared_ptr<ui::View>> ViewDriver::roots() const {
  if (root_) return {root_};
  std::vector<std::shared_ptr<ui::View>> windows;
  for (auto& window : ui::Window::windowsFrontToBack()) windows.push_back(window);
  return windows;
}

std::vector<std::shared_ptr<ui::View>> ViewDriver::all(const Lookup& lookup,
                                                       bool includeHidden) const {
  std::vector<std::shared_ptr<ui::View>> found;
  for (auto& root : roots()) collect(root, includeHidden, lookup.matches, found);
  // Set on a hit as well, so that an old miss is not blamed for a null view passed later.
  lastLookup_ = lookup.description;
  lastLookupMissed_ = found.empty();
  return found;
}

std::shared_ptr<ui::View> ViewDriver::first(Lookup lookup, bool includeHidden) const {
  auto found = all(lookup, includeHidden);
  return found.empty() ? nullptr : found.front();
}

std::shared_ptr<ui::View> ViewDriver::one(Lookup lookup, bool includeHidden) const {
  auto found = all(lookup, includeHidden);
  if (found.size() == 1) return found.front();
  std::string matches;
  for (auto& view : found) matches += "\n  " + describeView(*view);
  ADD_FAILURE() << lookup.description << " found " << found.size() << " views, not one"
                << (found.empty() ? "; the visible views:\n" + shortDump() : ":" + matches);
  // Several matches also answer nullptr, though all() noted a hit; marking a miss lets an action
  // on the null name this lookup.
  lastLookupMissed_ = true;
  return nullptr;
}

std::vector<std::shared_ptr<ui::View>> ViewDriver::findAll(
    const std::function<bool(const ui::View&)>& matches, bool includeHidden) const {
  return all({"findAll(predicate)", matches}, includeHidden);
}

std::shared_ptr<ui::View> ViewDriver::findByTag(int tag, bool includeHidden) const {
  return first({"findByTag(" + std::to_string(tag) + ")",
                [tag](const ui::View& v) { return v.tag() == tag; }},
               includeHidden);
}

std::shared_ptr<ui::View> ViewDriver::findByClass(std::string_view className,
                                                  bool includeHidden) const {
  // The matcher keeps only a view of the name, which is enough since it runs before this call
  // returns.
  return first({"findByClass(\"" + std::string(className) + "\")",
                [className](const ui::View& v) { return v.isKindOfClass(className); }},
               includeHidden);
}

std::shared_ptr<ui::View> ViewDriver::findByText(std::string_view text, bool includeHidden) const {
  return first(showing<ui::View>("findByText", text), includeHidden);
}

std::shared_ptr<ui::View> ViewDriver::findByAccessibilityLabel(std::string_view label,
                                                               bool includeHidden) const {
  return first({"findByAccessibilityLabel(\"" + std::string(label) + "\")",
                [label](const ui::View& v) { return v.accessibilityLabel() == label; }},
               includeHidden);
}

std::shared_ptr<ui::View> ViewDriver::findByAccessibilityIdentifier(std::string_view identifier,
                                                                    bool includeHidden) const {
  return first(
      {"findByAccessibilityIdentifier(\"" + std::string(identifier) + "\")",
       [identifier](const ui::View& v) { return v.accessibilityIdentifier() == identifier; }},
      includeHidden);
}

std::string ViewDriver::shortDump() const {
  constexpr int kMaxLines = 40;
  std::string tree;
  for (auto& root : roots()) tree += dumpViewTree(*root, {.skipHidden = true});
  if (tree.empty()) return "  (no visible window)\n";
  std::string out;
  int lines = 0;
  for (size_t start = 0; start < tree.size(); ++lines) {
    size_t end = tree.find('\n', start);
    // Checked while text remains, so a tree of exactly 40 lines is shown whole and one of 41 ends
    // in an ellipsis.
    if (lines == kMaxLines) return out + "  …\n";
    out += "  " + tree.substr(start, end - start + 1);
    start = end + 1;
  }
  return out;
}

bool ViewDriver::expectTarget(const std::shared_ptr<ui::View>& view,
                              std::string_view action) const {
  if (!view) {
    ADD_FAILURE() << action << ": no view to act on"
                  << (lastLookupMissed_ ? "; " + lastLookup_ + " found nothing" : std::string())
                  << ". The visible views:\n"
                  << shortDump();
    return false;
  }
  if (!view->window()) {
    ADD_FAILURE() << action << ": " << describeView(*view) << " is in no window";
    return false;
  }
  return true;
}

bool ViewDriver::expectWindowAt(const ui::Point& point, std::string_view action) const {
  for (auto& window : ui::Window::windowsFrontToBack()) {
    if (window->frame().contains(point)) return true;
  }
  ADD_FAILURE() << action << ": no visible window at " << ui::toString(point)
                << "; the visible views:\n"
                << shortDump();
  return false;
}

// Goes from the view's own coordinates to the window's, trims to the window's bounds, then moves
// by the window's origin to get screen points. A view from x = 340 to 440 in a window 375 wide at
// the origin is touched at (340 + 375) / 2 = 357.5.
ui::Point ViewDriver::screenPointOf(const ui::View& view) const {
  auto window = view.window();
  ui::Rect inWindow = view.convertRectToView(view.bounds(), window.get());
  if (window) {
    ui::Rect visible = inWindow.intersection(window->bounds());
    // A view wholly outside the window keeps its full rect, so its centre is off the window as
    // well.
    if (!visible.isNull()) inWindow = visible;
    inWindow = inWindow.offsetBy(window->frame().origin.x, window->frame().origin.y);
  }
  return inWindow.center();
}

std::shared_ptr<ui::View> ViewDriver::tapAt(const ui::Point& point) {
  if (!expectWindowAt(point, "tapAt")) return nullptr;
  auto& dispatcher = ui::EventDispatcher::shared();
  // A fresh number for each touch, so that this driver does not reuse that of a finger which drag
  // left down.
  int finger = finger_++;
  dispatcher.touchDown(finger, point);
  // Asked while the finger is down and before settling, as the work that runs then may change the
  // views.
  auto touched = dispatcher.viewOfFinger(finger);
  settle();
  dispatcher.touchUp(finger, point);
  settle();
  return touched;
}

std::vector<std::shared_ptr<ui::View>> ViewDriver::twoFingerTapAt(const ui::Point& first,
                                                                  const ui::Point& second) {
  // Both points are checked before either finger goes down, so a bad second point leaves no touch
  // half begun.
  if (!expectWindowAt(first, "twoFingerTapAt") || !expectWindowAt(second, "twoFingerTapAt")) {
    return {};
  }
  auto& dispatcher = ui::EventDispatcher::shared();
  int one = finger_++, two = finger_++;
  dispatcher.touchesDown({{one, first}, {two, second}});
  std::vector<std::shared_ptr<ui::View>> touched{dispatcher.viewOfFinger(one),
                                                 dispatcher.viewOfFinger(two)};
  settle();
  dispatcher.touchUp(one, first);
  dispatcher.touchUp(two, second);
  settle();
  return touched;
}

bool ViewDriver::tap(std::shared_ptr<ui::View> view) {
  if (!expectTarget(view, "tap")) return false;
  auto touched = tapAt(screenPointOf(*view));
  // A covered view gets false here, since the touch went to something outside its tree; a touch
  // that lands on a button's label counts as the button's.
  return touched && touched->isDescendantOf(view.get());
}

bool ViewDriver::longPress(std::shared_ptr<ui::View> view, double seconds) {
  if (!expectTarget(view, "longPress")) return false;
  auto& dispatcher = ui::EventDispatcher::shared();
  ui::Point point = screenPointOf(*view);
  int finger = finger_++;
  dispatcher.touchDown(finger, point);
  auto touched = dispatcher.viewOfFinger(finger);
  settle();
  wait(seconds);
  dispatcher.touchUp(finger, point);
  settle();
  return touched && touched->isDescendantOf(view.get());
}

void ViewDriver::drag(const std::vector<ui::Point>& path, double seconds, int stepsPerSegment,
                      bool lift) {
  if (path.empty()) {
    ADD_FAILURE() << "drag: an empty path";
    return;
  }
  if (!expectWindowAt(path.front(), "drag")) return;
  auto& dispatcher = ui::EventDispatcher::shared();
  int finger = finger_++;
  dispatcher.touchDown(finger, path.front());
  settle();
  // At least one move a segment, which also keeps the division by `steps` below from being by
  // zero.
  int steps = std::max(1, stepsPerSegment);
  size_t moves = (path.size() - 1) * size_t(steps);
  // The time is shared evenly by all moves: three points at 5 steps and 1 second make 2 * 5 = 10
  // moves of 0.1 seconds.
  double stepTime = moves > 0 ? seconds / double(moves) : seconds;
  ui::Point last = path.front();
  for (size_t i = 1; i < path.size(); ++i) {
    ui::Point from = path[i - 1], to = path[i];
    for (int s = 1; s <= steps; ++s) {
      double t = double(s) / steps;
      last = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
      // The wait comes before the move, so the last move lands at the end of `seconds` and the
      // lift follows at once.
      wait(stepTime);
      dispatcher.touchMove(finger, last);
      settle();
    }
  }
  // A path of one point has no moves, so the finger rests there for the whole time.
  if (moves == 0) wait(seconds);
  if (lift) {
    dispatcher.touchUp(finger, last);
    settle();
  }
}

bool ViewDriver::canType() const {
  if (ui::Keyboard::shared().currentInput()) return true;
  return dynamic_cast<ui::KeyInput*>(ui::Responder::currentFirstResponder().get()) != nullptr;
}

bool ViewDriver::expectInput(std::string_view action) const {
  if (canType()) return true;
  auto responder = ui::Responder::currentFirstResponder();
  ADD_FAILURE() << action << ": no input to type into; the first responder is "
                << (responder ? responder->className() : "nobody")
                << " and the keyboard is not up. The visible views:\n"
                << shortDump();
  return false;
}

bool ViewDriver::typeText(const std::string& text) {
  if (!expectInput("typeText(\"" + text + "\")")) return false;
  auto& keyboard = ui::Keyboard::shared();
  if (keyboard.currentInput()) {
    for (const auto& character : base::codePoints(text)) {
      keyboard.typeText(character);
      settle();
    }
    return true;
  }
  // Held for the whole loop, so that `input` stays valid even if the typing moves the focus
  // elsewhere.
  auto responder = ui::Responder::currentFirstResponder();
  // Cannot be null here: expectInput passed and the keyboard has no input, so canType found a
  // KeyInput by this same cast.
  auto* input = dynamic_cast<ui::KeyInput*>(responder.get());
  for (const auto& character : base::codePoints(text)) {
    input->insertText(character);
    settle();
  }
  return true;
}

// Takes the same two routes as typeText. A count of zero or less deletes nothing but still needs
// an input.
bool ViewDriver::deleteBackward(int times) {
  if (!expectInput("deleteBackward")) return false;
  auto& keyboard = ui::Keyboard::shared();
  if (keyboard.currentInput()) {
    for (int i = 0; i < times; ++i) {
      keyboard.pressDelete();
      settle();
    }
    return true;
  }
  auto responder = ui::Responder::currentFirstResponder();
  auto* input = dynamic_cast<ui::KeyInput*>(responder.get());
  for (int i = 0; i < times; ++i) {
    input->deleteBackward();
    settle();
  }
  return true;
}

void ViewDriver::wait(double seconds) {
  if (seconds <= 0) return settle();
  // A manual clock is moved by the whole span in one call, and what fell due runs in the settle
  // after it.
  if (auto* manual = dynamic_cast<base::ManualClock*>(&base::Clock::current())) {
    manual->advance(seconds);
    settle();
  } else {
    // The condition is never met, so the loop runs until the time is up.
    base::RunLoop::main().runUntil([] { return false; }, seconds,
                                   base::RunLoop::Changes::OnMainThread);
  }
}

void ViewDriver::settle() { base::RunLoop::main().runUntilIdle(); }

// Unlike shortDump, sets no line limit and does not ask for hidden views to be left out.
std::string ViewDriver::dump() const {
  std::string out;
  for (auto& root : roots()) out += dumpViewTree(*root);
  return out;
}

}  // namespace qvtest
