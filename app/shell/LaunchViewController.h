#pragma once
// The launch host: a second view stack over the navigator on which the start-up advertisement
// runs, so that the navigator loads behind it. When the advertisement is done it calls its close
// block; the root then fades it out.

#include <functional>
#include <memory>

#include "app/uikit/TQViewController.h"

class LaunchViewController : public TQViewController {
  QV_CLASS(LaunchViewController, TQViewController)

 public:
  using CloseBlock = std::function<void(bool)>;
  static constexpr const char* kPreLaunchDidClose = "kNotificationPreLaunchDidClose";
  static constexpr const char* kPreLaunchDetailDidClose = "kNotificationPreLaunchDetailDidClose";

  static std::shared_ptr<LaunchViewController> initWithCloseBlock(CloseBlock block);
  // The last launch host made in this sandbox (it keeps itself, so it outlives its removal).
  static std::shared_ptr<LaunchViewController> sharedVCMain();
  void init(CloseBlock block);

  // The first-run guide is done.
  void didCloseWelcomeView();

 protected:
  void viewDidLoad() override;

 private:
  void creatPreLanchView();
  void preLaunchDidClose();

  CloseBlock closeBlock_;
};
