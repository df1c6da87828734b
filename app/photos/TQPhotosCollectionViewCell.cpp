/*
 * Draws a thumbnail over a slightly larger backing view, which turns blue and visible for a
 * selected sample and so appears as a frame. Cells are reused, so makeView sets both views afresh
 * for each model.
 */
#include "app/photos/TQPhotosCollectionViewCell.h"

#include "platform/ui/color.h"
#include "platform/ui/image_view.h"

QV_REGISTER_CLASS(TQPhotosCollectionViewCell)

void TQPhotosCollectionViewCell::initWithFrame(const ui::Rect& frame) {
  CollectionViewCell::initWithFrame(frame);
  ivSelected_ = ui::ImageView::create(contentView()->bounds());
  ivSelected_->setBackgroundColor(ui::Color::clear());
  ivSelected_->setHidden(true);
  // Added before the thumbnail so that it lies behind it and shows only along the 3 point edge.
  contentView()->addSubview(ivSelected_);
  ivShow_ = ui::ImageView::create(contentView()->bounds().insetBy(kInset, kInset));
  ivShow_->setBackgroundColor(ui::Color::fromRGB(255, 74, 74));
  contentView()->addSubview(ivShow_);
}

void TQPhotosCollectionViewCell::layoutSubviews() {
  CollectionViewCell::layoutSubviews();
  // The factory creates cells with an empty frame, so the sizes set at creation are replaced here.
  ivSelected_->setFrame(contentView()->bounds());
  ivShow_->setFrame(contentView()->bounds().insetBy(kInset, kInset));
}

void TQPhotosCollectionViewCell::makeView(const TQPhotosCollectionModel::Ptr& model) {
  mCollection_ = model;
  ivShow_->setImage(model ? model->imgSmall : nullptr);
  ivSelected_->setHidden(true);
  ivSelected_->setBackgroundColor(ui::Color::clear());
  if (model && model->isSelected) {
    ivSelected_->setHidden(false);
    ivSelected_->setBackgroundColor(ui::Color::fromRGB(11, 149, 255));
  }
}
