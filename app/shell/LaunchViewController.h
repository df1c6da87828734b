#pragma once
// The launch host: a second view stack over the navigator on which the start-up advertisement
// runs, so that the navigator loads behind it. When the advertisement is done it calls its close
// block; the root then fades it out.

#include <functional>
#include <memory>

#include "app/shell/TQWelcome.h"
#include "app/uikit/TQViewController.h"

class TQAdView;

class LaunchViewController : public TQViewController, public TQWelcomeDelegate {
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
  void didCloseWelcomeView(TQWelcome& welcome) override;

  // An older advert path over the navigator, which nothing takes any more: asks the public site
  // for an advert synchronously and, when there is one to show, puts it on the navigator for
  // kAdViewTime and answers false; true when there is none.
  static bool dealWithAdView();
  // Fades the advert out, then takes it off the navigator.
  static void removeAdView(const std::shared_ptr<TQAdView>& adView);
  static constexpr double kAdViewTime = 4.0;
  static constexpr double kAdViewFadeDuration = 1.0;

 protected:
  void viewDidLoad() override;

 private:
  void creatPreLanchView();
  void preLaunchDidClose();

  CloseBlock closeBlock_;
};
