/*
 * Builds a panel whose container waits past the right edge, then slides it in and out. buildPanel
 * has to run first, because buildOptionTable, slideIn and slideOut use the container it makes
 * without a check. After slideIn, a touch is put to tapReceives before the tap recogniser may
 * report it as tappedOutside. beginClosing is the gate a closing path passes once, and slideOut
 * reverses the slide before the shared navigator closes the view.
 */
#include "app/market/TQSlidePanelView.h"

#include "app/uikit/TQBlurView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/touch.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace {

const ui::Color kTableColor = ui::Color::fromRGB(238, 238, 238);

}  // namespace

void TQSlidePanelView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

void TQSlidePanelView::buildPanel(const std::string& title, bool blurred,
                                  const ui::Color& containerColor) {
  setShouldRemoveShadow(true);
  setBackgroundColor(ui::Color::clear());
  const double width = bounds().width(), height = bounds().height();
  if (blurred) {
    // Added before the container so that it lies beneath it, and transparent so that slideIn can
    // fade it in.
    vBlur_ = TQBlurView::create(bounds(), ViewUtil::applicationView());
    vBlur_->refreshBlurImage();
    vBlur_->setAlpha(0);
    addSubview(vBlur_);
  }
  // Starts at x = width, just out of sight. For a width of 320 the container is 0.82 * 320 = 262.4
  // wide, and slideIn moves it to 0.18 * 320 = 57.6, so its right edge lands on 320.
  vContainer_ = ui::View::create({width, 0, kPanelShare * width, height});
  vContainer_->setBackgroundColor(containerColor);
  addSubview(vContainer_);
  tbTop_ = TQTopBar::create({0, 0, vContainer_->bounds().width(), kTopBarHeight});
  tbTop_->btnTitle()->setTitle(title, ui::ControlState::Normal);
  // The title has no action here: a tap on it is a tap outside the rows.
  tbTop_->btnTitle()->setUserInteractionEnabled(false);
  vContainer_->addSubview(tbTop_);
}

std::shared_ptr<ui::TableView> TQSlidePanelView::buildOptionTable() {
  const ui::Rect box = vContainer_->bounds();
  // The bar sits at y 0, so its maxY equals its height and the table ends at the container's
  // bottom.
  auto table = ui::TableView::create(
      {0, tbTop_->frame().maxY(), box.width(), box.height() - tbTop_->frame().height()},
      ui::TableViewStyle::Plain);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setBackgroundColor(kTableColor);
  table->setTableHeaderView(ViewUtil::initWithClearFrame<ui::View>({0, 0, box.width(), kGap}));
  table->setTableFooterView(ViewUtil::initWithClearFrame<ui::View>({0, 0, box.width(), kGap}));
  vContainer_->addSubview(table);
  return table;
}

void TQSlidePanelView::slideIn() {
  const double width = bounds().width();
  ui::View::animate(kSlideDuration, [&] {
    if (vBlur_) vBlur_->setAlpha(1);
    ViewUtil::setMinX(*vContainer_, (1 - kPanelShare) * width);
  });
  auto tap = ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
    if (auto panel = weak.lock()) panel->tappedOutside();
  });
  tap->setNumberOfTapsRequired(1);
  tap->setNumberOfTouchesRequired(1);
  tap->setDelegate(self());
  addGestureRecognizer(tap);
}

bool TQSlidePanelView::beginClosing() {
  // Only the flag changes here; the caller must start the slide out itself when this returns true.
  if (closing_) return false;
  closing_ = true;
  return true;
}

void TQSlidePanelView::slideOut() {
  const double width = bounds().width();
  ui::View::animate(
      kSlideDuration,
      [&] {
        if (vBlur_) vBlur_->setAlpha(0);
        ViewUtil::setMinX(*vContainer_, width);
      },
      [weak = weakSelf()](bool) {
        // The completion holds the panel weakly, and does nothing if the panel or the navigator
        // has gone by then.
        auto panel = weak.lock();
        auto navigator = TQViewController::sharedNavigator();
        if (panel && navigator) navigator->closeView(panel, 1);
      });
}

bool TQSlidePanelView::tapReceives(const ui::View& view) const {
  // A touch anywhere in a row is the row's, not only one on its content view.
  for (const ui::View* at = &view; at; at = at->superview().get()) {
    if (dynamic_cast<const ui::TableViewCell*>(at)) return false;
  }
  return true;
}

std::optional<bool> TQSlidePanelView::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                                          const ui::Touch& touch) {
  auto view = touch.view();
  // A touch that belongs to no view counts as outside the rows.
  return !view || tapReceives(*view);
}
