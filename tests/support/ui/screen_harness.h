#pragma once
// Shows one screen the way a screen test starts, and ends it the way a screen must end: freed.
// The harness puts the screen in a key window covering the chosen phone's screen, lays it out
// and runs what that set going; it gives the test the view driver and an event log on the
// test's manual clock. Closing (explicitly, or when the harness goes) takes the screen out of its
// window, lets the clock run past pending animations and fails the test when the screen, a view
// of its tree or the window is still alive, naming their classes.
//
// The harness must outlive every reference the test keeps to the screen's views; in a fixture,
// declare it first so that it goes last:
//
// clang-format off
//   struct Form {
//     qvtest::ScreenHarness screen;               // first: closes after the members below
//     std::shared_ptr<ui::View> root = ui::View::create();
//     std::shared_ptr<ui::TextField> field = ...;
//     Form() { root->addSubview(field); screen.show(root); }
//   };
//   qvtest::ScreenHarness screen(qvtest::Phone::Small);
//   auto& form = screen.show(makeForm());
//   screen.driver().tap(screen.driver().findOne<ui::Button>("保存"));
// clang-format on

#include <memory>

#include "tests/support/base/event_log.h"
#include "tests/support/ui/view_driver.h"

namespace device {
struct DeviceProfile;
}

namespace ui {
class View;
class Window;
}  // namespace ui

namespace qvtest {

// The phones the application is laid out for, by screen size in points.
enum class Phone {
  Small,     // 320 × 568, scale 2
  Standard,  // 375 × 667, scale 2: the default profile
  Large,     // 414 × 736, scale 3
};

device::DeviceProfile phoneProfile(Phone phone);

class ScreenHarness {
 public:
  // The device profile in force (the default phone unless the test set another).
  ScreenHarness();
  // Installs the phone's or the given profile until the harness closes.
  explicit ScreenHarness(Phone phone);
  explicit ScreenHarness(const device::DeviceProfile& profile);
  ~ScreenHarness();
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  // Shows `screen` and answers it; the harness holds it until closing. One screen a harness.
  template <class T>
  T& show(std::shared_ptr<T> screen) {
    showView(screen);
    return *screen;
  }

  ui::Window& window() const;
  ui::View& screen() const;
  ViewDriver& driver() { return driver_; }
  EventLog& log() { return log_; }
  // Lays out what changed and runs what is ready on the main loop.
  void settle();
  // Takes the screen out of its window and checks that it was freed (see above); once.
  void close();

 private:
  void showView(std::shared_ptr<ui::View> screen);
  void runPastPendingAnimations();

  std::unique_ptr<device::DeviceProfile> savedProfile_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::View> screen_;
  ViewDriver driver_;
  EventLog log_;
};

}  // namespace qvtest
