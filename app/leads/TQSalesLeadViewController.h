#pragma once
// The sales-lead screen: a top bar "销售线索" whose "规则" opens the rules page, over the sales-lead
// lists. Made as the content of the leads tab (the bottom 49 points left to the tab bar, no back
// button); each time it is about to show it asks for the lead count and writes it into that
// tab's badge. Nothing opens it yet but its name.

#include <memory>

#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/notification_center.h"

class TQTopBar;
class TQSalesLeadView;
namespace ui {
class Control;
}

class TQSalesLeadViewController : public TQView {
  QV_CLASS(TQSalesLeadViewController, TQView)

 public:
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kTabBarHeight = 49;
  static constexpr const char* kCountPath = "/n/qvn/v1";
  static constexpr const char* kCountFile = "/salesleads/GetLeadCount.ashx";

  static std::shared_ptr<TQSalesLeadViewController> create(const ui::Rect& frame) {
    return ui::makeView<TQSalesLeadViewController>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  void viewdidLoad() override;
  void viewWillShow(bool animated) override;

  // Asks for the lead count and writes it into the leads tab's badge.
  void refreshSaleLeadsCount();

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQSalesLeadView>& vSalesLead() const { return vSalesLead_; }

 private:
  void createSubViews();
  void onClickTopBar(ui::Control& button);

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQSalesLeadView> vSalesLead_;
  base::ObserverToken countObservation_;
};
