#pragma once
// What both hosts of a platform list (the publishing assistant and the publish-success sync
// screen) do with it: a tap on a site that takes cars opens the binding screen for its row, and
// a binding or unbinding that succeeded redraws that row.

#include <memory>

#include "app/distribution/TQSaleCarAssistantView.h"
#include "app/distribution/TQThirdAccountBindingViewController.h"

class PlatformListHost : public TQSaleCarAssistantViewDelegate,
                         public TQThirdAccountBindingViewControllerDelegate {
 public:
  void saleCarAssistantView(TQSaleCarAssistantView& view,
                            const std::shared_ptr<TQSaleCarAssistantModel>& platform) override;
  void thirdAccountBindingViewControllerDidBindingPlatform(
      TQThirdAccountBindingViewController& controller,
      const std::shared_ptr<TQSaleCarAssistantModel>& platform, bool success) override;
  void thirdAccountBindingViewControllerDidUnBindingPlatform(
      TQThirdAccountBindingViewController& controller,
      const std::shared_ptr<TQSaleCarAssistantModel>& platform, bool success) override;

 protected:
  virtual std::shared_ptr<TQSaleCarAssistantView> platformList() const = 0;
  // The host itself, which hears the binding screen.
  virtual std::shared_ptr<TQThirdAccountBindingViewControllerDelegate> bindingDelegate() = 0;
  // Before the binding screen opens for `platform`.
  virtual void willBind(const TQSaleCarAssistantModel& /*platform*/) {}
};
