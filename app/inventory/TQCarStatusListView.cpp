#include "app/inventory/TQCarStatusListView.h"

#include "app/uikit/TQTopBar.h"

QV_REGISTER_CLASS(TQCarStatusListView)

void TQCarStatusListView::setTitle(std::string title) {
  title_ = std::move(title);
  topBar()->btnTitle()->setTitle(title_, ui::ControlState::Normal);
}
