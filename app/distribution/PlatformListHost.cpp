/*
 * Links a platform list to the binding screen: a tap opens the screen with the host's delegate,
 * and its successful results come back here to refresh the list.
 */
#include "app/distribution/PlatformListHost.h"

#include "app/uikit/TQViewController.h"

void PlatformListHost::saleCarAssistantView(
    TQSaleCarAssistantView&, const std::shared_ptr<TQSaleCarAssistantModel>& platform) {
  // A row without a platform, or one under maintenance, ignores the tap before willBind is
  // reached.
  if (!platform->mPlatform || platform->mPlatform->isUnderMaintenance()) return;
  // Runs before the navigator is looked up, so the hook can fire although no screen opens.
  willBind(*platform);
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  auto binding = TQThirdAccountBindingViewController::create(navigator->vMain()->bounds(), platform);
  binding->setDelegate(bindingDelegate());
  navigator->openView(binding, 1, 0);
}

void PlatformListHost::thirdAccountBindingViewControllerDidBindingPlatform(
    TQThirdAccountBindingViewController&, const std::shared_ptr<TQSaleCarAssistantModel>& platform,
    bool success) {
  // The host may have no list at this moment; the result is then dropped.
  auto list = platformList();
  if (success && list) list->reloadPlatform(*platform);
}

void PlatformListHost::thirdAccountBindingViewControllerDidUnBindingPlatform(
    TQThirdAccountBindingViewController&, const std::shared_ptr<TQSaleCarAssistantModel>& platform,
    bool success) {
  auto list = platformList();
  if (success && list) list->reloadPlatform(*platform);
}
