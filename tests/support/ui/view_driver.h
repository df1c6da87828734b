#pragma once
// Drives views as a person would, for tests (and the simulator's scripts): finds views by tag,
// class, text or accessibility label, taps and drags with full touch sequences that go through
// the windows' hit-testing, the gesture recognisers and target-action, and types into the first
// responder. Coordinates are screen points. Time moves on the active clock: a manual clock is
// advanced, a real one is waited for while the main loop runs.
//
//   auto window = qvtest::showInWindow(screen);
//   qvtest::ViewDriver driver;
//   EXPECT_TRUE(driver.tap(driver.findByText("保存")));

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {
class View;
class Window;
}  // namespace ui

namespace qvtest {

// A key window covering the screen with `root` as its root view, visible and laid out.
std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::View>& root);

class ViewDriver {
 public:
  // Searches every visible window, front to back.
  ViewDriver() = default;
  // Searches only `root`'s tree.
  explicit ViewDriver(std::shared_ptr<ui::View> root) : root_(std::move(root)) {}

  // ---- Finding (depth first, subview order; hidden subtrees are skipped unless asked) ----
  std::shared_ptr<ui::View> findByTag(int tag, bool includeHidden = false) const;
  // The class or a subclass of it, by registered class name.
  std::shared_ptr<ui::View> findByClass(std::string_view className,
                                        bool includeHidden = false) const;
  // The view whose displayed text (label text, button title, …) is exactly `text`.
  std::shared_ptr<ui::View> findByText(std::string_view text, bool includeHidden = false) const;
  std::shared_ptr<ui::View> findByAccessibilityLabel(std::string_view label,
                                                     bool includeHidden = false) const;
  std::vector<std::shared_ptr<ui::View>> findAll(
      const std::function<bool(const ui::View&)>& matches, bool includeHidden = false) const;

  // ---- Touching ----
  // Taps the centre of the view's visible part: finger down, then up, at once. Answers whether
  // the touch went to the view or one of its descendants.
  bool tap(const std::shared_ptr<ui::View>& view);
  // Taps a screen point; answers the view the touch went to (nullptr when none took it).
  std::shared_ptr<ui::View> tapAt(const ui::Point& screenPoint);
  // Holds a finger on the view's centre for `seconds`.
  bool longPress(const std::shared_ptr<ui::View>& view, double seconds);
  // Puts a finger down at the first point and moves it through the rest, `seconds` in all, each
  // segment in `stepsPerSegment` moves; lifts it at the end unless `lift` is false.
  void drag(const std::vector<ui::Point>& screenPath, double seconds, int stepsPerSegment = 5,
            bool lift = true);
  // The screen point at the centre of the view's part that shows within its window.
  ui::Point screenPointOf(const ui::View& view) const;

  // ---- Typing ----
  // Types character by character through the on-screen keyboard while it shows (so the input's
  // delegate is asked about each one), else straight into the first responder; false when there
  // is none or it takes no text.
  bool typeText(const std::string& text);
  bool deleteBackward(int times = 1);

  // ---- Time and state ----
  // Lets `seconds` pass on the active clock, running what falls due.
  void wait(double seconds);
  // Runs what is ready on the main loop (layout passes, posted completions).
  void settle();
  // The tree of `root_`, or of every visible window.
  std::string dump() const;

 private:
  std::vector<std::shared_ptr<ui::View>> roots() const;
  int finger_ = 1;
  std::shared_ptr<ui::View> root_;
};

}  // namespace qvtest
