#include "app/leads/TQSalesChanceController.h"

#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"

QV_REGISTER_CLASS(TQSalesChanceController)

std::shared_ptr<TQSalesChanceController> TQSalesChanceController::create(const ui::Rect& frame,
                                                                         bool isRouter) {
  auto screen = ui::makeView<TQSalesChanceController>(frame);
  screen->isRouter_ = isRouter;
  if (isRouter) {
    screen->topBar_->setLetfTitle("返回");
    screen->topBar_->btnLeft()->addTarget(screen, &TQSalesChanceController::onClickBack,
                                          ui::ControlEvent::TouchUpInside);
  }
  return screen;
}

void TQSalesChanceController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  topBar_ = TQTopBar::create({0, 0, frame.size.width, 64});
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  addSubview(topBar_);
}

void TQSalesChanceController::onClickBack() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
