/*
 * Declares the reusable cell of the sample collection: makeView binds a model to it, and
 * layoutSubviews keeps the two stacked image views fitted to the cell's current size.
 */
#pragma once
// A sample's thumbnail, 3 points inside the cell; a selected sample shows a blue frame in those
// 3 points.

#include <memory>

#include "app/photos/TQPhotosCollectionModel.h"
#include "platform/ui/collection_view_cell.h"

namespace ui {
class ImageView;
}

class TQPhotosCollectionViewCell : public ui::CollectionViewCell {
  QV_CLASS(TQPhotosCollectionViewCell, ui::CollectionViewCell)

 public:
  static constexpr double kInset = 3;

  void initWithFrame(const ui::Rect& frame) override;
  // Accepts null, which clears the thumbnail and hides the frame. Selection is read at this call
  // only, so a later change of isSelected needs another call.
  void makeView(const TQPhotosCollectionModel::Ptr& model);

  const std::shared_ptr<ui::ImageView>& ivShow() const { return ivShow_; }
  const std::shared_ptr<ui::ImageView>& ivSelected() const { return ivSelected_; }
  const TQPhotosCollectionModel::Ptr& mCollection() const { return mCollection_; }

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> ivSelected_;
  std::shared_ptr<ui::ImageView> ivShow_;
  TQPhotosCollectionModel::Ptr mCollection_;
};
