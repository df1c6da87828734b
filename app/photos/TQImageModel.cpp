/*
 * Supplies one photo's pictures and moves the photo to and from the server. A picture comes from
 * the local file, the downloaded image or the album, and album photos all pass through one scaling
 * helper. An upload reads the local file and keeps the address from the answer; a download starts
 * from such an address and keeps the decoded image, which the preview shows while no local path is
 * set. previewMutex_ is held wherever the local path, the kept preview or the name that ties them
 * together is changed.
 */
#include "app/photos/TQImageModel.h"

#include <algorithm>

#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/photos/LocalPhotoFiles.h"
#include "app/photos/PhotoUpload.h"
#include "platform/device/image_loading.h"
#include "platform/device/services.h"
#include "platform/net/image_cache.h"
#include "platform/ui/image.h"
#include "platform/ui/image_operations.h"
#include "platform/ui/screen.h"

namespace {

constexpr double kAlbumPhotoPixels = 1024;

// The album photo fitted into `pixels` (never enlarged), at scale 1.
std::shared_ptr<ui::Image> albumImage(const std::optional<device::PhotoAsset>& asset,
                                      const ui::Size& pixels) {
  auto library = device::Services::photoLibrary();
  if (!asset || !library) return nullptr;
  const auto data = library->imageData(*asset);
  auto image = data ? ui::Image::fromData(*data) : nullptr;
  if (!image) return nullptr;
  const ui::Size size = image->size();
  // The size is in points, so the scale turns it into pixels. A 4032 × 3024 photo in a 1024 × 1024
  // box gives min(1, 0.254, 0.339) = 0.254 and comes out as 1024 × 768; an 800 × 600 photo gives 1
  // and is returned without a redraw.
  const double width = size.width * image->scale(), height = size.height * image->scale();
  const double factor = std::min({1.0, pixels.width / width, pixels.height / height});
  if (factor >= 1) return image;
  return ui::scaledToSize(*image, {width * factor, height * factor}, 1);
}

}  // namespace

QV_REGISTER_CLASS(TQImageModel)

TQImageModel::Ptr TQImageModel::create() { return std::make_shared<TQImageModel>(); }

std::optional<std::string> TQImageModel::saveImage(const std::shared_ptr<ui::Image>& image) {
  return LocalPhotoFiles::save(image, true);
}

// ---- Images

std::shared_ptr<ui::Image> TQImageModel::originImage() const {
  // A local path wins even when its file cannot be read; the album is not tried then.
  if (localImagePath_ && !localImagePath_->empty()) return LocalPhotoFiles::image(*localImagePath_);
  std::shared_ptr<ui::Image> origin;
  getOriginImageWithAsset(asset_, [&](const auto& image) { origin = image; });
  return origin;
}

// Clearing storedPath_ makes the next preview read the new file, while preview_ stays as the
// fallback if that read fails.
void TQImageModel::setLocalImagePath(std::optional<std::string> path) {
  std::lock_guard lock(previewMutex_);
  localImagePath_ = std::move(path);
  storedPath_.clear();
}

void TQImageModel::setLocalImage(std::string path, std::shared_ptr<ui::Image> stored) {
  std::lock_guard lock(previewMutex_);
  // Copied here, because the next line moves the string away.
  localImagePath_ = path;
  storedPath_ = stored ? std::move(path) : std::string();
  if (stored) preview_ = std::move(stored);
}

std::shared_ptr<ui::Image> TQImageModel::previewImage() {
  std::lock_guard lock(previewMutex_);
  if (localImagePath_ && !localImagePath_->empty()) {
    // storedPath_ is empty unless a picture came with the path, and an empty name cannot match a
    // path just tested as non-empty. A picture read below is not tied to its name, so the next
    // call reads the file again.
    if (storedPath_ == *localImagePath_) return preview_;
    if (auto image = LocalPhotoFiles::image(*localImagePath_)) preview_ = std::move(image);
  } else if (downloadImage_) {
    preview_ = downloadImage_;
  } else {
    // Without an album photo the block does not run, and an earlier preview stays.
    getThumbnailWithAsset(asset_, ui::Screen::main().bounds().size,
                          [&](const auto& image) { preview_ = image; });
  }
  return preview_;
}

std::shared_ptr<ui::Image> TQImageModel::thumbnailImage() const {
  std::shared_ptr<ui::Image> thumbnail;
  // Only the asset counts here, not a local file or a downloaded image.
  getThumbnailWithAsset(asset_, thumbnailSize_, [&](const auto& image) { thumbnail = image; });
  return thumbnail;
}

void TQImageModel::getOriginImageWithAsset(const std::optional<device::PhotoAsset>& asset,
                                           const ImageBlock& completion) {
  auto image = albumImage(asset, {kAlbumPhotoPixels, kAlbumPhotoPixels});
  if (image && completion) completion(image);
}

void TQImageModel::getThumbnailWithAsset(const std::optional<device::PhotoAsset>& asset,
                                         const ui::Size& size, const ImageBlock& completion) {
  // A size of 100 × 80 points at screen scale 3 asks for a box of 300 × 240 pixels.
  const double scale = ui::Screen::main().scale();
  auto image = albumImage(asset, {size.width * scale, size.height * scale});
  if (image && completion) completion(image);
}

// ---- Paths

bool TQImageModel::hasLocalPath() const {
  return localImagePath_ && LocalPhotoFiles::isLocalName(*localImagePath_);
}

bool TQImageModel::hasHttpPath() const {
  return httpImagePath_ && httpImagePath_->starts_with("http");
}

std::optional<std::string> TQImageModel::getLocalImagePath() const {
  return hasLocalPath() ? localImagePath_ : std::nullopt;
}

std::optional<std::string> TQImageModel::getHttpImagePath() const {
  return hasHttpPath() ? httpImagePath_ : std::nullopt;
}

// Since the name stays, hasLocalPath still answers true afterwards.
bool TQImageModel::deleteLocalImage() const {
  return hasLocalPath() && TQCacheManager::deleteImageWhitName(localImagePath_);
}

// ---- Transfers

void TQImageModel::uploadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail) {
  // With an address already set, success runs at once and nothing is sent; a new upload needs
  // httpImagePath_ cleared first.
  if (isImageUploadDone()) {
    if (success) success(self());
    return;
  }
  const auto data =
      hasLocalPath() ? TQCacheManager::loadImageWhitName(*localImagePath_) : std::nullopt;
  if (!data) {
    if (fail) fail(std::nullopt, self());
    return;
  }
  std::weak_ptr<TQImageModel> weak = self();
  PhotoUpload::start(
      apiUploadImage_, *data, std::move(progress),
      [weak, success = std::move(success), fail = std::move(fail)](const auto& answer) {
        // If the model is gone when the answer comes, neither block is called.
        auto self = weak.lock();
        if (!self) return;
        // An accepted address is stored before the block runs, so the block can read it from the
        // model.
        if (answer.accepted) self->httpImagePath_ = answer.img;
        if (answer.img) {
          if (success) success(self);
        } else if (fail) {
          fail(answer.error, self);
        }
      });
}

void TQImageModel::downloadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail) {
  if (!hasHttpPath()) {
    if (fail) fail(std::nullopt, self());
    return;
  }
  std::weak_ptr<TQImageModel> weak = self();
  // The cache reports on the main loop already.
  net::ImageCache::shared().download(
      *httpImagePath_, net::kImageLowPriority,
      [progress = std::move(progress)](std::int64_t received, std::int64_t expected) {
        if (progress) progress(received, expected);
      },
      [weak, success = std::move(success), fail = std::move(fail)](
          const net::ImagePointer& cached, const std::optional<base::Error>& error,
          net::ImageCacheType, bool finished, const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        auto image = device::decodedImage(cached);
        // Only an image that decodes and belongs to a finished download is kept. Anything else
        // goes to the fail block with the cache's error, which may be none.
        if (image && finished) {
          self->downloadImage_ = std::move(image);
          if (success) success(self);
        } else if (fail) {
          fail(error, self);
        }
      });
}
