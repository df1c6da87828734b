/*
 * Hosts the start-up advertisement and reports its end through one close block. Loading the view
 * subscribes to the two closing notifications before it opens the pre-launch screen, so an early
 * close is heard too. Apart from that flow, two static functions put an advert on the navigator
 * and take it off again, using no launch host.
 */
#include "app/shell/LaunchViewController.h"

#include <nlohmann/json.hpp>

#include "app/core/api/DeviceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/CoreHelpers.h"
#include "app/shell/MainViewController.h"
#include "app/shell/TQAdView.h"
#include "app/shell/TQPreLaunchViewController.h"
#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(LaunchViewController)

namespace {

// Holds the host strongly, one for each sandbox. The slot itself is never freed, so static
// destruction at exit doesn't tear down a view controller.
core_helpers::PerSandbox<std::shared_ptr<LaunchViewController>>& launchSlot() {
  static auto* slot = new core_helpers::PerSandbox<std::shared_ptr<LaunchViewController>>();
  return *slot;
}

}  // namespace

std::shared_ptr<LaunchViewController> LaunchViewController::initWithCloseBlock(CloseBlock block) {
  return ui::makeViewController<LaunchViewController>(std::move(block));
}

std::shared_ptr<LaunchViewController> LaunchViewController::sharedVCMain() {
  return launchSlot().get();
}

void LaunchViewController::init(CloseBlock block) {
  launchSlot().get() = std::static_pointer_cast<LaunchViewController>(self());
  closeBlock_ = std::move(block);
}

void LaunchViewController::viewDidLoad() {
  TQViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::clear());
  std::weak_ptr<LaunchViewController> weak = weakSelf();
  for (const char* name : {kPreLaunchDidClose, kPreLaunchDetailDidClose}) {
    // Both names lead to the same handler, so the close block can run twice. RootViewController
    // copes: its removal returns when no host is left, and its fade's end checks that the host is
    // still the current one.
    base::NotificationCenter::defaultCenter().addObserver(self(), name, nullptr,
                                                          [weak](const base::Notification&) {
                                                            if (auto host = weak.lock())
                                                              host->preLaunchDidClose();
                                                          });
  }
  auto bottom = TQView::create(vMain()->bounds());
  bottom->setBackgroundColor(ui::Color::clear());
  openView(bottom, 0, 0);
  creatPreLanchView();
}

void LaunchViewController::creatPreLanchView() {
  // Set before the screen opens, because preLaunchDidClose calls the close block only when this
  // flag is on.
  if (!TQCacheManager::currentIsUsed()) TQCacheManager::setCurrentIsUsed(true);
  openView(TQPreLaunchViewController::create(vMain()->bounds()), 0, 0);
}

void LaunchViewController::preLaunchDidClose() {
  if (TQCacheManager::currentIsUsed() && closeBlock_) closeBlock_(true);
}

void LaunchViewController::didCloseWelcomeView(TQWelcome&) {
  TQCacheManager::setCurrentIsUsed(true);
  if (closeBlock_) closeBlock_(true);
}

bool LaunchViewController::dealWithAdView() {
  auto navigator = MainViewController::sharedVCMain();
  if (!navigator) return true;
  auto helper = APIHelper::create();
  const BaseModel answer = api::getAdScreenData(*helper);
  if (!answer.result.is_object() || !answer.result.contains("imageurl")) return true;
  auto adView = TQAdView::create(navigator->view()->bounds());
  if (!adView->loadAdContent(answer.result)) return true;
  navigator->openView(adView, 0, 0);
  std::weak_ptr<TQAdView> weak = adView;
  // The fade starts 4 seconds after opening and lasts 1 second, so the advert leaves the navigator
  // after about 5. An advert already gone by then is skipped.
  base::performAfterDelay(adView, kAdViewTime, [weak] {
    if (auto shown = weak.lock()) removeAdView(shown);
  });
  return false;
}

void LaunchViewController::removeAdView(const std::shared_ptr<TQAdView>& adView) {
  std::weak_ptr<TQAdView> weak = adView;
  ui::View::animate(
      kAdViewFadeDuration,
      [weak] {
        if (auto view = weak.lock()) view->setAlpha(0);
      },
      [weak](bool finished) {
        auto view = weak.lock();
        auto navigator = MainViewController::sharedVCMain();
        if (finished && view && navigator) navigator->closeView(view, 0);
        // Outside the condition on purpose: the status bar comes back even when the fade was cut
        // short or the view or navigator is gone.
        ui::StatusBar::shared().setHidden(false);
      });
}
