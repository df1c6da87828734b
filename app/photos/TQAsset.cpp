/*
 * Builds the two kinds of grid entry, a library photo weakly tied to its parent and an image-only
 * camera tile, and reports selection to the parent.
 */
#include "app/photos/TQAsset.h"

#include "platform/device/library_asset.h"

QV_REGISTER_CLASS(TQAsset)

std::shared_ptr<TQAsset> TQAsset::create(std::shared_ptr<device::LibraryAsset> asset,
                                         std::weak_ptr<TQAssetParent> parent) {
  auto entry = std::make_shared<TQAsset>();
  entry->asset_ = std::move(asset);
  entry->parent_ = std::move(parent);
  return entry;
}

std::shared_ptr<TQAsset> TQAsset::takePhotoButton(std::shared_ptr<ui::Image> image) {
  auto entry = std::make_shared<TQAsset>();
  entry->isTakePhotoBtn_ = true;
  entry->image_ = std::move(image);
  return entry;
}

// The flag is stored before the parent is called, so assetSelected already sees this entry as
// selected.
void TQAsset::setSelected(bool selected) {
  selected_ = selected;
  if (!selected) return;
  if (auto parent = parent_.lock()) parent->assetSelected(*this);
}

std::shared_ptr<ui::Image> TQAsset::thumbnail() const {
  if (isTakePhotoBtn_) return image_;
  return asset_ ? asset_->thumbnailIfMade() : nullptr;
}
