/*
 * Shows a row of grid entries as tiles and turns a tap into a tick or a camera request. setAssets
 * fills pooled image views and asks for missing thumbnails, layoutSubviews places and attaches
 * them, and onTap tests the point against the frames set there. Entry i, tile i and tick i belong
 * together throughout.
 */
#include "app/photos/TQAssetCell.h"

#include <algorithm>

#include "app/photos/TQAsset.h"
#include "platform/device/library_asset.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

QV_REGISTER_CLASS(TQAssetCell)

namespace {
const ui::Color kPlaceholderGrey = ui::Color::fromRGB(214, 216, 219);
}  // namespace

std::shared_ptr<TQAssetCell> TQAssetCell::create(std::vector<std::shared_ptr<TQAsset>> assets,
                                                 const std::string& reuseIdentifier) {
  auto cell =
      ui::makeView<TQAssetCell>(kDefaultFrame, ui::TableViewCellStyle::Default, reuseIdentifier);
  cell->setAssets(std::move(assets));
  return cell;
}

void TQAssetCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  imageViewArray_.reserve(4);
  overlayViewArray_.reserve(4);
  // The cell owns the recognizer, so a strong capture here would be a cycle that keeps both alive.
  std::weak_ptr<TQAssetCell> weak = std::static_pointer_cast<TQAssetCell>(self());
  addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
    if (auto cell = weak.lock()) cell->onTap(tap.locationInView(cell->contentView().get()));
  }));
}

void TQAssetCell::setAssets(std::vector<std::shared_ptr<TQAsset>> assets) {
  rowAssets_ = std::move(assets);
  // Detaches the previous row's tiles and ticks, which may outnumber the new ones. The two arrays
  // still hold the views, and layoutSubviews attaches again as many as the new row needs.
  for (const auto& view : contentView()->subviews()) {
    if (dynamic_cast<ui::ImageView*>(view.get())) view->removeFromSuperview();
  }
  for (size_t i = 0; i < rowAssets_.size(); ++i) {
    const auto& asset = rowAssets_[i];
    if (i >= imageViewArray_.size()) imageViewArray_.push_back(ui::ImageView::create());
    auto thumbnail = asset->thumbnail();
    imageViewArray_[i]->setImage(thumbnail);
    imageViewArray_[i]->setBackgroundColor(thumbnail ? std::nullopt
                                                     : std::optional(kPlaceholderGrey));
    if (!thumbnail && asset->asset()) {
      device::makeThumbnailInBackground(asset->asset(), weakSelf(),
                                        [weak = weakSelf(), asset](auto image) {
                                          if (auto cell = weak.lock())
                                            cell->thumbnailLanded(asset, image);
                                        });
    }
    if (i >= overlayViewArray_.size())
      overlayViewArray_.push_back(
          ui::ImageView::create(ui::Image::named("multiplechoice_checked_h")));
    overlayViewArray_[i]->setHidden(!asset->selected());
  }
  setNeedsLayout();
}

void TQAssetCell::thumbnailLanded(const std::shared_ptr<TQAsset>& asset,
                                  const std::shared_ptr<ui::Image>& thumbnail) {
  // By the time a thumbnail arrives the cell may show another row, so the tile is found by entry
  // and not by a remembered index.
  const auto shown = std::find(rowAssets_.begin(), rowAssets_.end(), asset);
  if (shown == rowAssets_.end()) return;
  const auto& tile = imageViewArray_[size_t(shown - rowAssets_.begin())];
  tile->setImage(thumbnail);
  tile->setBackgroundColor(std::nullopt);
}

void TQAssetCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double n = double(rowAssets_.size());
  // Four tiles take 75 * 4 + 4 * 4 - 4 = 312 points; in a row 320 wide the first starts at x = 4
  // and the next at 83.
  double x = (bounds().width() - (kTileSide * n + kTileGap * n - kTileGap)) / 2;
  for (size_t i = 0; i < rowAssets_.size(); ++i) {
    imageViewArray_[i]->setFrame({x, 2, kTileSide, kTileSide});
    contentView()->addSubview(imageViewArray_[i]);
    overlayViewArray_[i]->setFrame({x + kTileSide - kTickSide, 2, kTickSide, kTickSide});
    contentView()->addSubview(overlayViewArray_[i]);
    x += kTileSide + kTileGap;
  }
}

void TQAssetCell::onTap(const ui::Point& point) {
  for (size_t i = 0; i < rowAssets_.size(); ++i) {
    if (!imageViewArray_[i]->frame().contains(point)) continue;
    const auto& asset = rowAssets_[i];
    auto listener = mdelegate_.lock();
    if (asset->isTakePhotoBtn()) {
      if (listener) listener->clickTakePhoto();
      return;
    }
    // Only ticking needs permission; unticking is never refused, so a full selection can still be
    // reduced. With no validator set, ticking is allowed.
    if (!asset->selected()) {
      auto validator = delegate_.lock();
      if (validator && !validator->isValidTapped()) return;
    }
    asset->setSelected(!asset->selected());
    overlayViewArray_[i]->setHidden(!asset->selected());
    // Told last, when the flag and the tick already agree with the state passed on.
    if (listener) listener->assetCellTappedAndImgIsSelected(asset->selected());
    return;
  }
}
