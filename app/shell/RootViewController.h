#pragma once
// The window's root controller: the navigator underneath and the launch host on top, both filling
// the screen. When the launch host is done the root fades it out and lets it go.

#include <memory>

#include "platform/device/application.h"
#include "platform/ui/view_controller.h"

class MainViewController;
class LaunchViewController;

class RootViewController : public ui::ViewController {
  QV_CLASS(RootViewController, ui::ViewController)

 public:
  static constexpr double kLaunchFadeDuration = 0.3;

  // Makes the launch host first, then the navigator with `options`.
  static std::shared_ptr<RootViewController> initWithLaunchOptions(
      const device::LaunchOptions& options);
  void init(const device::LaunchOptions& options);

  const std::shared_ptr<MainViewController>& vcMain() const { return vcMain_; }
  // The launch host while it is shown; none once it was removed.
  const std::shared_ptr<LaunchViewController>& vcLaunch() const { return vcLaunch_; }

  // Fades the launch host out; once faded it leaves the root. Nothing when it is gone.
  void removeLaunchViewController();
  // A new launch host on top again.
  void showLaunchViewController();

 protected:
  void viewDidLoad() override;

 private:
  std::shared_ptr<LaunchViewController> makeLaunchHost();
  void addFilling(const std::shared_ptr<ui::ViewController>& child);
  void coverMain(bool covered);

  std::shared_ptr<MainViewController> vcMain_;
  std::shared_ptr<LaunchViewController> vcLaunch_;
};
