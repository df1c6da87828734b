/*
 * Runs one screen through its life in a test: it is put in a window, settled, and at closing taken
 * apart and checked for views that stay alive. The check rests on weak references gathered before
 * the teardown and looked at only after the harness has dropped its own references and pending
 * timers have run. A device profile given at construction is in force from before the window
 * exists until after closing.
 */
#include "tests/support/ui/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/run_loop.h"
#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"

namespace qvtest {
namespace {

// Longer than any animation a screen runs; timers further out are left alone.
constexpr double kAnimationHorizon = 10;

struct Watched {
  std::weak_ptr<ui::View> view;
  const char* role;  // "the screen", "the window", or nullptr for a view of the tree
};

// Adds a view before its children, so the first entry is the root; close relies on this to label
// the screen.
void watchTree(const std::shared_ptr<ui::View>& view, std::vector<Watched>& out) {
  out.push_back({view, nullptr});
  for (auto& child : view->subviews()) watchTree(child, out);
}

}  // namespace

device::DeviceProfile phoneProfile(Phone phone) {
  device::DeviceProfile profile;
  switch (phone) {
    case Phone::Small:
      profile.machine = "iPhone6,2";
      profile.screenSize = {320, 568};
      profile.scale = 2;
      break;
    case Phone::Standard:
      break;
    case Phone::Large:
      profile.machine = "iPhone7,1";
      profile.screenSize = {414, 736};
      profile.scale = 3;
      break;
  }
  return profile;
}

ScreenHarness::ScreenHarness() = default;

ScreenHarness::ScreenHarness(Phone phone) : ScreenHarness(phoneProfile(phone)) {}

// The initializer copies the profile in force before the body replaces it. The default constructor
// saves nothing, so its harness restores nothing.
ScreenHarness::ScreenHarness(const device::DeviceProfile& profile)
    : savedProfile_(std::make_unique<device::DeviceProfile>(device::Services::profile())) {
  device::Services::setProfile(profile);
}

ScreenHarness::~ScreenHarness() {
  // Closing comes before the profile is restored, so the teardown and its last animations run
  // under the screen's own profile.
  close();
  if (savedProfile_) device::Services::setProfile(std::move(*savedProfile_));
}

void ScreenHarness::showView(std::shared_ptr<ui::View> screen) {
  if (screen_ || window_) {
    ADD_FAILURE() << "ScreenHarness: one screen a harness; close the first before showing another";
    return;
  }
  screen_ = std::move(screen);
  window_ = showInWindow(screen_);
  settle();
}

ui::Window& ScreenHarness::window() const { return *window_; }

ui::View& ScreenHarness::screen() const { return *screen_; }

void ScreenHarness::settle() {
  if (window_) window_->layoutIfNeeded();
  driver_.settle();
}

void ScreenHarness::runPastPendingAnimations() {
  auto& loop = base::RunLoop::main();
  // The limit is fixed at the start: from 100, a timer due at 103 runs, and one that it sets for
  // 112 stays pending.
  double horizon = clock().now() + kAnimationHorizon;
  // Each step moves the clock to the next timer only; a repeating timer ends at the horizon.
  for (int steps = 0; steps < 10'000; ++steps) {
    auto next = loop.nextTimerFireDate();
    if (!next || *next > horizon) return;
    // An overdue timer gives a negative difference; zero lets it fire without turning the clock
    // back.
    advance(std::max(0.0, *next - clock().now()));
  }
}

void ScreenHarness::close() {
  // A second call finds no window and does nothing, so the destructor may follow an explicit
  // close.
  if (!window_) return;
  // The tree must be recorded while it is whole. Views removed from it before this point are not
  // watched.
  std::vector<Watched> watched;
  if (screen_) {
    watchTree(screen_, watched);
    watched.front().role = "the screen";
  }
  watched.push_back({window_, "the window"});

  window_->setRootView(nullptr);
  window_->setHidden(true);
  window_.reset();
  screen_.reset();
  // Queued work and running animations may still hold views, so they get to finish before anything
  // counts as alive.
  driver_.settle();
  runPastPendingAnimations();

  std::string alive;
  for (const auto& w : watched) {
    auto view = w.view.lock();
    if (!view) continue;
    alive += std::string("\n  ") + view->className();
    if (w.role) alive += std::string(" (") + w.role + ")";
    // Less the reference taken here.
    alive += ", held " + std::to_string(view.use_count() - 1) + "×";
  }
  if (!alive.empty()) {
    ADD_FAILURE() << "ScreenHarness: still alive after the screen closed and its animations ran:"
                  << alive;
  }
}

}  // namespace qvtest
