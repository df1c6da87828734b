/*
 * Makes a photo's two reduced pictures on demand and keeps them. Both requests go through fitted,
 * which looks into the given slot under the mutex, decodes and scales without it, and takes it
 * again to store the result. The background helper runs the same path on a low-priority queue and
 * brings the thumbnail back to the main loop.
 */
#include "platform/device/library_asset.h"

#include <algorithm>

#include "platform/base/dispatch_queue.h"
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

std::shared_ptr<ui::Image> LibraryAsset::thumbnail() const {
  return fitted(thumbnail_, true, nullptr);
}

std::shared_ptr<ui::Image> LibraryAsset::thumbnailIfMade() const {
  std::lock_guard lock(mutex_);
  return thumbnail_;
}

std::shared_ptr<ui::Image> LibraryAsset::fullScreenImage(std::shared_ptr<ui::Image> full) const {
  return fitted(fullScreen_, false, std::move(full));
}

std::shared_ptr<ui::Image> LibraryAsset::fitted(std::shared_ptr<ui::Image>& slot, bool thumbnail,
                                                std::shared_ptr<ui::Image> full) const {
  {
    // Not held while decoding: the main thread asks for pictures already made meanwhile.
    std::lock_guard lock(mutex_);
    if (slot) return slot;
  }
  if (!full) full = fullResolutionImage();
  if (!full) return nullptr;
  const double scale = ui::Screen::main().scale();
  const ui::Size box =
      thumbnail ? ui::Size{kThumbnailSide, kThumbnailSide} : ui::Screen::main().bounds().size;
  // Sizes in points at the screen's scale: the photo's pixels are what it has to give.
  const ui::Size pixels = full->size();
  // The smallest of both side ratios and 1, so the whole picture fits and is not enlarged. 3000 by
  // 2000 pixels in the 75-point box at scale 2 give min(0.05, 0.075, 1) = 0.05, hence 75 by 50
  // points.
  const double fit =
      std::min({box.width * scale / pixels.width, box.height * scale / pixels.height, 1.0});
  auto made =
      ui::scaledToSize(*full, {pixels.width * fit / scale, pixels.height * fit / scale}, scale);
  std::lock_guard lock(mutex_);
  // Two threads may both find the slot empty and decode; the first to store wins and the other's
  // picture is dropped, so both return the same one.
  if (!slot) slot = std::move(made);
  return slot;
}

void makeThumbnailInBackground(std::shared_ptr<LibraryAsset> asset, std::weak_ptr<const void> owner,
                               std::function<void(std::shared_ptr<ui::Image>)> done) {
  base::DispatchQueue::global(base::DispatchQueue::Priority::Low)
      .async([asset = std::move(asset), owner, done = std::move(done)] {
        if (owner.expired()) return;
        auto thumbnail = asset->thumbnail();
        if (!thumbnail) return;
        base::dispatchMain([owner, done, thumbnail] {
          // Asked again, since the owner may go while the picture is decoded or this block waits.
          if (!owner.expired()) done(thumbnail);
        });
      });
}

}  // namespace device
