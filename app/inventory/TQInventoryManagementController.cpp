#include "app/inventory/TQInventoryManagementController.h"

#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"

QV_REGISTER_CLASS(TQInventoryManagementController)

std::shared_ptr<TQInventoryManagementController> TQInventoryManagementController::create(
    const ui::Rect& frame, bool isRouter) {
  auto screen = ui::makeView<TQInventoryManagementController>(frame);
  screen->isRouter_ = isRouter;
  if (isRouter) {
    screen->topBar_->setLetfTitle("返回");
    screen->topBar_->btnLeft()->addTarget(screen, &TQInventoryManagementController::onClickBack,
                                          ui::ControlEvent::TouchUpInside);
  }
  return screen;
}

void TQInventoryManagementController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  topBar_ = TQTopBar::create({0, 0, frame.size.width, 64});
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  addSubview(topBar_);
}

void TQInventoryManagementController::onClickBack() {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
