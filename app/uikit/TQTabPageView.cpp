/*
 * Builds a white page with a top bar carrying the subclass's title, and in router mode gives the
 * bar a back button that closes the page through the shared navigator.
 */
#include "app/uikit/TQTabPageView.h"

#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/color.h"

void TQTabPageView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::white());
  topBar_ = TQTopBar::create({0, 0, frame.size.width, uikit::kTopBarHeight});
  topBar_->btnTitle()->setTitle(title(), ui::ControlState::Normal);
  addSubview(topBar_);
}

void TQTabPageView::becomeRouter() {
  isRouter_ = true;
  topBar_->setLetfTitle("返回");
  topBar_->btnLeft()->addTarget(self(), &TQTabPageView::onClickBackBtn,
                                ui::ControlEvent::TouchUpInside);
}

void TQTabPageView::onClickBackBtn() {
  // With no live navigator the tap does nothing.
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->closeView(self(), closeAnimationOption());
}
