#pragma once
// Drives views as a person would, for tests (and the simulator's scripts): finds views by tag,
// class, text, accessibility label or identifier, taps and drags with full touch sequences that
// go through the windows' hit-testing, the gesture recognisers and target-action, and types into
// the first responder. Coordinates are screen points. Time moves on the active clock: a manual
// clock is advanced, a real one is waited for while the main loop runs.
//
// An action that finds nothing to act on fails the running test, naming the lookup that came up
// empty and showing the visible views: a tap on a view no lookup found, a drag that starts outside
// every window, typing with no input focused. A touch the view does not get (something covers it,
// it is animating) is an answer, not a failure.
//
// clang-format off
//   auto window = qvtest::showInWindow(screen);
//   qvtest::ViewDriver driver;
//   driver.tap(driver.findOne<ui::Button>("保存"));
//   auto field = driver.findOne<ui::TextField>([](auto& f) { return f.isEnabled(); });
// clang-format on

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace ui {
class Window;
}  // namespace ui

namespace qvtest {

// A key window covering the screen with `root` as its root view, visible and laid out.
std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::View>& root);

class ViewDriver {
 public:
  template <class T>
  using Matcher = std::type_identity_t<std::function<bool(const T&)>>;

  // Searches every visible window, front to back.
  ViewDriver() = default;
  // Searches only `root`'s tree.
  explicit ViewDriver(std::shared_ptr<ui::View> root) : root_(std::move(root)) {}

  // ---- Finding (depth first, subview order; hidden subtrees are skipped unless asked) ----
  // A miss answers nullptr and is remembered: acting on it fails the test with its description.
  std::shared_ptr<ui::View> findByTag(int tag, bool includeHidden = false) const;
  // The class or a subclass of it, by class name.
  std::shared_ptr<ui::View> findByClass(std::string_view className,
                                        bool includeHidden = false) const;
  // The view whose displayed text (label text, button title, …) is exactly `text`.
  std::shared_ptr<ui::View> findByText(std::string_view text, bool includeHidden = false) const;
  std::shared_ptr<ui::View> findByAccessibilityLabel(std::string_view label,
                                                     bool includeHidden = false) const;
  std::shared_ptr<ui::View> findByAccessibilityIdentifier(std::string_view identifier,
                                                          bool includeHidden = false) const;
  std::vector<std::shared_ptr<ui::View>> findAll(
      const std::function<bool(const ui::View&)>& matches, bool includeHidden = false) const;

  // The first view of C++ type T (or a subclass) that matches, or shows exactly `text`.
  template <class T = ui::View>
  std::shared_ptr<T> find(Matcher<T> matches, bool includeHidden = false) const {
    return std::static_pointer_cast<T>(
        first(typed<T>(call<T>("find"), std::move(matches)), includeHidden));
  }
  template <class T = ui::View>
  std::shared_ptr<T> find(std::string_view text, bool includeHidden = false) const {
    return std::static_pointer_cast<T>(first(showing<T>(call<T>("find"), text), includeHidden));
  }
  // The one view that matches; none or several fail the test (listing them) and answer nullptr.
  template <class T = ui::View>
  std::shared_ptr<T> findOne(Matcher<T> matches, bool includeHidden = false) const {
    return std::static_pointer_cast<T>(
        one(typed<T>(call<T>("findOne"), std::move(matches)), includeHidden));
  }
  template <class T = ui::View>
  std::shared_ptr<T> findOne(std::string_view text, bool includeHidden = false) const {
    return std::static_pointer_cast<T>(one(showing<T>(call<T>("findOne"), text), includeHidden));
  }

  // ---- Touching ----
  // Taps the centre of the view's visible part: finger down, then up, at once. Answers whether
  // the touch went to the view or one of its descendants. The view is taken by value: a tap may
  // rearrange the very list of views the caller's reference points into.
  bool tap(std::shared_ptr<ui::View> view);
  // Taps a screen point; answers the view the touch went to (nullptr when none took it).
  std::shared_ptr<ui::View> tapAt(const ui::Point& screenPoint);
  // Two fingers land together at the two screen points, in one touch event, and lift together;
  // answers the views the touches went to (nullptr for a finger that reached none).
  std::vector<std::shared_ptr<ui::View>> twoFingerTapAt(const ui::Point& first,
                                                        const ui::Point& second);
  // Holds a finger on the view's centre for `seconds`.
  bool longPress(std::shared_ptr<ui::View> view, double seconds);
  // Puts a finger down at the first point and moves it through the rest, `seconds` in all, each
  // segment in `stepsPerSegment` moves; lifts it at the end unless `lift` is false.
  void drag(const std::vector<ui::Point>& screenPath, double seconds, int stepsPerSegment = 5,
            bool lift = true);
  // The screen point at the centre of the view's part that shows within its window.
  ui::Point screenPointOf(const ui::View& view) const;
  // Fails the test and answers false when no visible window lies under the point, so that a touch
  // there would reach nothing; `action` names what was tried.
  bool expectWindowAt(const ui::Point& screenPoint, std::string_view action) const;

  // ---- Typing ----
  // Types character by character through the on-screen keyboard while it shows (so the input's
  // delegate is asked about each one), else straight into the first responder. With no input to
  // type into, fails the test and answers false.
  bool typeText(const std::string& text);
  bool deleteBackward(int times = 1);
  // Whether typing now would reach an input (without failing when it would not).
  bool canType() const;

  // ---- Time and state ----
  // Lets `seconds` pass on the active clock, running what falls due.
  void wait(double seconds);
  // Runs what is ready on the main loop (layout passes, posted completions).
  void settle();
  // The tree of `root_`, or of every visible window.
  std::string dump() const;

 private:
  struct Lookup {
    std::string description;
    std::function<bool(const ui::View&)> matches;
  };

  // The view as a T, or nullptr when it is none.
  template <class T>
  static const T* as(const ui::View& view) {
    if constexpr (std::is_base_of_v<T, ui::View>) {
      return &view;
    } else {
      return dynamic_cast<const T*>(&view);
    }
  }
  // "find<Label>": the lookup's name in failure messages.
  template <class T>
  static std::string call(std::string_view verb) {
    return std::string(verb) + "<" + T::kClassName + ">";
  }
  template <class T>
  static Lookup typed(std::string call, Matcher<T> matches) {
    return {std::move(call) + "(predicate)", [matches = std::move(matches)](const ui::View& v) {
              const T* view = as<T>(v);
              return view != nullptr && matches(*view);
            }};
  }
  template <class T>
  static Lookup showing(std::string call, std::string_view text) {
    return {std::move(call) + "(\"" + std::string(text) + "\")",
            [text = std::string(text)](const ui::View& v) {
              auto shown = v.displayedText();
              return as<T>(v) != nullptr && shown && *shown == text;
            }};
  }
  std::vector<std::shared_ptr<ui::View>> roots() const;
  std::vector<std::shared_ptr<ui::View>> all(const Lookup& lookup, bool includeHidden) const;
  std::shared_ptr<ui::View> first(Lookup lookup, bool includeHidden) const;
  std::shared_ptr<ui::View> one(Lookup lookup, bool includeHidden) const;
  // Fails the test unless `view` can be touched; says which lookup missed when it is null.
  bool expectTarget(const std::shared_ptr<ui::View>& view, std::string_view action) const;
  bool expectInput(std::string_view action) const;
  // The visible views, cut short, for failure messages.
  std::string shortDump() const;

  int finger_ = 1;
  std::shared_ptr<ui::View> root_;
  // What the last lookup looked for and whether it found anything.
  mutable std::string lastLookup_;
  mutable bool lastLookupMissed_ = false;
};

}  // namespace qvtest
