#include "platform/device/library_asset.h"

#include <algorithm>

#include "platform/device/services.h"
#include "platform/ui/image.h"
#include "platform/ui/image_operations.h"
#include "platform/ui/screen.h"

namespace device {

std::shared_ptr<LibraryAsset> LibraryAsset::create(PhotoAsset asset) {
  return std::make_shared<LibraryAsset>(Private{}, std::move(asset));
}

LibraryAsset::LibraryAsset(Private, PhotoAsset asset) : asset_(std::move(asset)) {}

std::shared_ptr<ui::Image> LibraryAsset::fullResolutionImage() const {
  if (asset_.kind != AssetKind::Photo) return nullptr;
  auto bytes = Services::photoLibrary()->imageData(asset_);
  return bytes ? ui::Image::fromData(*bytes) : nullptr;
}

std::shared_ptr<ui::Image> LibraryAsset::thumbnail() const { return fitted(thumbnail_, true); }

std::shared_ptr<ui::Image> LibraryAsset::thumbnailIfMade() const {
  std::lock_guard lock(mutex_);
  return thumbnail_;
}

std::shared_ptr<ui::Image> LibraryAsset::fullScreenImage() const {
  return fitted(fullScreen_, false);
}

std::shared_ptr<ui::Image> LibraryAsset::fitted(std::shared_ptr<ui::Image>& slot,
                                                bool thumbnail) const {
  std::lock_guard lock(mutex_);
  if (slot) return slot;
  auto full = fullResolutionImage();
  if (!full) return nullptr;
  const double scale = ui::Screen::main().scale();
  const ui::Size box =
      thumbnail ? ui::Size{kThumbnailSide, kThumbnailSide} : ui::Screen::main().bounds().size;
  // Sizes in points at the screen's scale: the photo's pixels are what it has to give.
  const ui::Size pixels = full->size();
  const double fit =
      std::min({box.width * scale / pixels.width, box.height * scale / pixels.height, 1.0});
  slot = ui::scaledToSize(*full, {pixels.width * fit / scale, pixels.height * fit / scale}, scale);
  return slot;
}

}  // namespace device
