#include "app/shop/TQShopViewController.h"

#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"

QV_REGISTER_CLASS(TQShopViewController)

std::shared_ptr<TQShopViewController> TQShopViewController::create(const ui::Rect& frame,
                                                                   bool isRouter) {
  auto screen = ui::makeView<TQShopViewController>(frame);
  screen->isRouter_ = isRouter;
  if (isRouter) {
    screen->topBar_->setLetfTitle("返回");
    screen->topBar_->btnLeft()->addTarget(screen, &TQShopViewController::onClickBack,
                                          ui::ControlEvent::TouchUpInside);
  }
  return screen;
}

void TQShopViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  topBar_ = TQTopBar::create({0, 0, frame.size.width, 64});
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  addSubview(topBar_);
}

void TQShopViewController::onClickBack() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
