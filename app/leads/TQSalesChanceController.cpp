#include "app/leads/TQSalesChanceController.h"

QV_REGISTER_CLASS(TQSalesChanceController)

std::shared_ptr<TQSalesChanceController> TQSalesChanceController::create(const ui::Rect& frame,
                                                                         bool isRouter) {
  auto screen = ui::makeView<TQSalesChanceController>(frame);
  screen->isRouter_ = isRouter;
  return screen;
}
