#pragma once
// A row of the album grid: its entries as 75-point tiles centred in the row, 4 apart, each photo
// with a tick in its top-right corner while selected. A tap on a tile ticks or unticks its photo
// (when the view allows) or, on the camera tile, asks for the camera; a tap between tiles does
// nothing. Thumbnail and tick views are reused from row to row; a photo whose thumbnail is not
// made yet shows a grey tile until a worker has made it.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/table_view_cell.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

class TQAsset;

class TQAssetCellDelegate {
 public:
  virtual ~TQAssetCellDelegate() = default;
  // The tile's new selected state.
  virtual void assetCellTappedAndImgIsSelected(bool /*selected*/) {}
  virtual void clickTakePhoto() {}
};

// The view asked whether a photo may be ticked.
class TQAssetCellValidator {
 public:
  virtual ~TQAssetCellValidator() = default;
  virtual bool isValidTapped() = 0;
};

class TQAssetCell : public ui::TableViewCell {
  QV_CLASS(TQAssetCell, ui::TableViewCell)

 public:
  static constexpr double kTileSide = 75;
  static constexpr double kTileGap = 4;
  static constexpr double kTickSide = 22;

  static std::shared_ptr<TQAssetCell> create(std::vector<std::shared_ptr<TQAsset>> assets,
                                             const std::string& reuseIdentifier);
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  const std::vector<std::shared_ptr<TQAsset>>& rowAssets() const { return rowAssets_; }
  void setAssets(std::vector<std::shared_ptr<TQAsset>> assets);
  // Both held weakly.
  void setDelegate(std::weak_ptr<TQAssetCellValidator> delegate) {
    delegate_ = std::move(delegate);
  }
  void setMdelegate(std::weak_ptr<TQAssetCellDelegate> delegate) {
    mdelegate_ = std::move(delegate);
  }

 protected:
  void layoutSubviews() override;

 private:
  void onTap(const ui::Point& point);
  // The thumbnail of `asset`, made by a worker, on its tile while the row still shows it.
  void thumbnailLanded(const std::shared_ptr<TQAsset>& asset,
                       const std::shared_ptr<ui::Image>& thumbnail);

  std::vector<std::shared_ptr<TQAsset>> rowAssets_;
  std::vector<std::shared_ptr<ui::ImageView>> imageViewArray_;
  std::vector<std::shared_ptr<ui::ImageView>> overlayViewArray_;
  std::weak_ptr<TQAssetCellValidator> delegate_;
  std::weak_ptr<TQAssetCellDelegate> mdelegate_;
};
