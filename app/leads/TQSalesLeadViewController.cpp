/*
 * Puts a top bar over the sales-lead lists and keeps the leads tab's badge up to date. The two
 * views are built once, in initWithFrame when the frame has a size and otherwise in viewdidLoad.
 * The count is asked for when the screen is about to show and when the refresh notification
 * arrives; its answer goes straight to ShellSlots, without passing through the screen.
 */
#include "app/leads/TQSalesLeadViewController.h"

#include "app/core/api/PageAddresses.h"
#include "app/leads/LeadsListParts.h"
#include "app/leads/SalesLeadsLook.h"
#include "app/leads/TQSalesChanceController.h"
#include "app/leads/TQSalesLeadView.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/TQWebDetailViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"

QV_REGISTER_CLASS(TQSalesLeadViewController)

namespace {
constexpr int kRulesButtonTag = 2;
}

void TQSalesLeadViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(salesleadslook::pageGrey());
  // The callback holds the screen weakly: the screen owns the observation token, so a strong
  // pointer here could keep it alive through its own observation.
  countObservation_ = base::NotificationCenter::defaultCenter().observe(
      this, TQSalesChanceController::kRefreshSalesLeadNumNotification, nullptr,
      [weak = weakSelf()](const base::Notification&) {
        if (auto self = weak.lock()) self->refreshSaleLeadsCount();
      });
  // Made by name, it is sized only before it loads.
  if (!frame.isEmpty()) createSubViews();
}

void TQSalesLeadViewController::viewdidLoad() {
  TQView::viewdidLoad();
  // An empty tbTop_ means initWithFrame built nothing; the test keeps a screen made with a size
  // from getting a second bar and list.
  if (!tbTop_) createSubViews();
}

void TQSalesLeadViewController::createSubViews() {
  const double w = bounds().width();
  tbTop_ = TQTopBar::create({0, 0, w, kTopBarHeight});
  tbTop_->btnTitle()->setTitle("销售线索", ui::ControlState::Normal);
  tbTop_->setRightTitle("规则");
  tbTop_->btnRight()->addTarget(this, &TQSalesLeadViewController::onClickTopBar,
                                ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);
  const double top = tbTop_->frame().maxY();
  // The height is taken from the bounds as they are now, so they must be final by this point.
  vSalesLead_ = TQSalesLeadView::create({0, top, w, bounds().height() - top - kTabBarHeight});
  addSubview(vSalesLead_);
}

void TQSalesLeadViewController::onClickTopBar(ui::Control& button) {
  auto navigator = TQViewController::sharedNavigator();
  if (button.tag() != kRulesButtonTag || !navigator) return;
  auto page = TQWebDetailViewController::create(navigator->vMain()->bounds());
  page->loadWebPage(api::getLeadsRuleWebURL());
  navigator->openView(page, 1, 0);
}

void TQSalesLeadViewController::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  refreshSaleLeadsCount();
}

void TQSalesLeadViewController::refreshSaleLeadsCount() {
  leadslist::requestCount(kCountPath, kCountFile, [](const base::Json& result) {
    const auto count =
        static_cast<unsigned long>(base::integerValue(base::member(result, "saleleadcount")));
    ShellSlots::setTabBadge(ShellSlots::kLeadsTab, std::to_string(count));
  });
}
