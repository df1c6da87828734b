#include "app/inventory/TQInventoryManagementController.h"

QV_REGISTER_CLASS(TQInventoryManagementController)

std::shared_ptr<TQInventoryManagementController> TQInventoryManagementController::create(
    const ui::Rect& frame, bool isRouter) {
  auto screen = ui::makeView<TQInventoryManagementController>(frame);
  screen->isRouter_ = isRouter;
  return screen;
}
