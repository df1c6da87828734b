#include "tests/support/ui/view_driver.h"

#include "platform/base/clock.h"
#include "platform/base/run_loop.h"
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
  if (matches(*view)) out.push_back(view);
  for (auto& child : view->subviews()) collect(child, includeHidden, matches, out);
}

// Splits UTF-8 text into characters (code points), as a keyboard sends them.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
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

std::vector<std::shared_ptr<ui::View>> ViewDriver::findAll(
    const std::function<bool(const ui::View&)>& matches, bool includeHidden) const {
  std::vector<std::shared_ptr<ui::View>> found;
  for (auto& root : roots()) collect(root, includeHidden, matches, found);
  return found;
}

std::shared_ptr<ui::View> ViewDriver::findByTag(int tag, bool includeHidden) const {
  auto found = findAll([tag](const ui::View& v) { return v.tag() == tag; }, includeHidden);
  return found.empty() ? nullptr : found.front();
}

std::shared_ptr<ui::View> ViewDriver::findByClass(std::string_view className,
                                                  bool includeHidden) const {
  auto found =
      findAll([className](const ui::View& v) { return v.isKindOfClass(className); }, includeHidden);
  return found.empty() ? nullptr : found.front();
}

std::shared_ptr<ui::View> ViewDriver::findByText(std::string_view text, bool includeHidden) const {
  auto found = findAll(
      [text](const ui::View& v) {
        auto shown = v.displayedText();
        return shown && *shown == text;
      },
      includeHidden);
  return found.empty() ? nullptr : found.front();
}

std::shared_ptr<ui::View> ViewDriver::findByAccessibilityLabel(std::string_view label,
                                                               bool includeHidden) const {
  auto found = findAll([label](const ui::View& v) { return v.accessibilityLabel() == label; },
                       includeHidden);
  return found.empty() ? nullptr : found.front();
}

ui::Point ViewDriver::screenPointOf(const ui::View& view) const {
  auto window = view.window();
  ui::Rect inWindow = view.convertRectToView(view.bounds(), window.get());
  if (window) {
    ui::Rect visible = inWindow.intersection(window->bounds());
    if (!visible.isNull()) inWindow = visible;
    inWindow = inWindow.offsetBy(window->frame().origin.x, window->frame().origin.y);
  }
  return inWindow.center();
}

std::shared_ptr<ui::View> ViewDriver::tapAt(const ui::Point& point) {
  auto& dispatcher = ui::EventDispatcher::shared();
  int finger = finger_++;
  dispatcher.touchDown(finger, point);
  auto touched = dispatcher.viewOfFinger(finger);
  settle();
  dispatcher.touchUp(finger, point);
  settle();
  return touched;
}

bool ViewDriver::tap(const std::shared_ptr<ui::View>& view) {
  if (!view) return false;
  auto touched = tapAt(screenPointOf(*view));
  return touched && touched->isDescendantOf(view.get());
}

bool ViewDriver::longPress(const std::shared_ptr<ui::View>& view, double seconds) {
  if (!view) return false;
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
  if (path.empty()) return;
  auto& dispatcher = ui::EventDispatcher::shared();
  int finger = finger_++;
  dispatcher.touchDown(finger, path.front());
  settle();
  int steps = std::max(1, stepsPerSegment);
  size_t moves = (path.size() - 1) * size_t(steps);
  double stepTime = moves > 0 ? seconds / double(moves) : seconds;
  ui::Point last = path.front();
  for (size_t i = 1; i < path.size(); ++i) {
    ui::Point from = path[i - 1], to = path[i];
    for (int s = 1; s <= steps; ++s) {
      double t = double(s) / steps;
      last = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
      wait(stepTime);
      dispatcher.touchMove(finger, last);
      settle();
    }
  }
  if (moves == 0) wait(seconds);
  if (lift) {
    dispatcher.touchUp(finger, last);
    settle();
  }
}

bool ViewDriver::typeText(const std::string& text) {
  auto& keyboard = ui::Keyboard::shared();
  if (keyboard.currentInput()) {
    for (const auto& character : characters(text)) {
      keyboard.typeText(character);
      settle();
    }
    return true;
  }
  auto responder = ui::Responder::currentFirstResponder();
  auto* input = dynamic_cast<ui::KeyInput*>(responder.get());
  if (!input) return false;
  for (const auto& character : characters(text)) {
    input->insertText(character);
    settle();
  }
  return true;
}

bool ViewDriver::deleteBackward(int times) {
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
  if (!input) return false;
  for (int i = 0; i < times; ++i) {
    input->deleteBackward();
    settle();
  }
  return true;
}

void ViewDriver::wait(double seconds) {
  if (seconds <= 0) return settle();
  if (auto* manual = dynamic_cast<base::ManualClock*>(&base::Clock::current())) {
    manual->advance(seconds);
    settle();
  } else {
    base::RunLoop::main().runUntil([] { return false; }, seconds);
  }
}

void ViewDriver::settle() { base::RunLoop::main().runUntilIdle(); }

std::string ViewDriver::dump() const {
  std::string out;
  for (auto& root : roots()) out += dumpViewTree(*root);
  return out;
}

}  // namespace qvtest
