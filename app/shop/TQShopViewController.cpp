#include "app/shop/TQShopViewController.h"

QV_REGISTER_CLASS(TQShopViewController)

std::shared_ptr<TQShopViewController> TQShopViewController::create(const ui::Rect& frame,
                                                                   bool isRouter) {
  auto screen = ui::makeView<TQShopViewController>(frame);
  screen->isRouter_ = isRouter;
  return screen;
}
