/*
 * Asks the delegate which view takes a touch; without one, takes none itself.
 */
#include "app/uikit/TQOverLayView.h"

QV_REGISTER_CLASS(TQOverLayView)

std::shared_ptr<ui::View> TQOverLayView::hitTest(const ui::Point& point, const ui::Event* event) {
  auto delegate = delegate_.lock();
  return delegate ? delegate->overLayViewDidHitPoint(*this, point, event) : nullptr;
}
