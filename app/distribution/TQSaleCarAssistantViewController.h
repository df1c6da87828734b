#pragma once
// The publishing assistant ("发车助手"), which the inventory tab opens by name: every outside site
// the server offers for account binding, with the state of the dealer's account on each; a row
// opens the binding screen for its site. The list is loaded once.

#include <memory>

#include "app/distribution/PlatformListHost.h"
#include "app/uikit/TQView.h"

class TQTopBar;
namespace ui {
class Label;
class ScrollView;
}  // namespace ui

class TQSaleCarAssistantViewController : public TQView,
                                         public PlatformListHost {
  QV_CLASS(TQSaleCarAssistantViewController, TQView)

 public:
  static constexpr double kListTop = 65;

  static std::shared_ptr<TQSaleCarAssistantViewController> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQSaleCarAssistantViewController>(frame);
  }
  ~TQSaleCarAssistantViewController() override;
  void initWithFrame(const ui::Rect& frame) override;

  const TQSaleCarAssistantView::Platforms& arrPlatforms() const { return arrPlatforms_; }
  const std::shared_ptr<TQSaleCarAssistantView>& vAssistant() const { return vAssistant_; }


  // Cancels the list request and hides the overlay.
  void cancelAllReauest();
  void onClickBtnBack();

 protected:
  std::shared_ptr<TQSaleCarAssistantView> platformList() const override { return vAssistant_; }
  std::shared_ptr<TQThirdAccountBindingViewControllerDelegate> bindingDelegate() override {
    return self();
  }

 private:
  void createSubViews();
  void loadPlatformData();
  void showPlatforms(TQSaleCarAssistantView::Platforms platforms);

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<ui::Label> labTopDescribe_;
  TQSaleCarAssistantView::Platforms arrPlatforms_;
  std::shared_ptr<TQSaleCarAssistantView> vAssistant_;
  TQBaseModel::Request platformRequest_;
};
