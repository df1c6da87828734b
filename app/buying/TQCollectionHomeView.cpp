#include "app/buying/TQCollectionHomeView.h"

#include "app/uikit/TQTopBar.h"

QV_REGISTER_CLASS(TQCollectionHomeView)

void TQCollectionHomeView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  topBar_ = TQTopBar::create({0, 0, frame.size.width, 64});
  topBar_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  addSubview(topBar_);
}
