#pragma once
// A photo of the library as the album screens show it: its kind and address, a thumbnail for the
// grid and a screen-sized picture for the hand-over, both upright and aspect fit (never enlarged)
// at the screen's scale. Each is decoded from the library the first time it is asked for and kept,
// so a grid that scrolls back does not decode again; the full-resolution picture is not kept.
// Safe to ask from any thread (the album is read on a queue). Decoding costs a frame or more, so
// screens have a worker make thumbnails and show them as they land:
//
//   auto asset = device::LibraryAsset::create(library->assets().front());
//   if (auto made = asset->thumbnailIfMade()) imageView->setImage(made);
//   else device::makeThumbnailInBackground(asset, weakSelf(), [weak](auto image) { … });

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/device/photos.h"

namespace ui {
class Image;
}

namespace device {

class LibraryAsset {
  struct Private {};

 public:
  // The side of the square a thumbnail fits in, in points.
  static constexpr double kThumbnailSide = 75;

  static std::shared_ptr<LibraryAsset> create(PhotoAsset asset);
  LibraryAsset(Private, PhotoAsset asset);

  const PhotoAsset& asset() const { return asset_; }
  AssetKind kind() const { return asset_.kind; }
  // See assetURL.
  std::string url() const { return assetURL(asset_); }

  // nullptr for a video or when the library cannot give the bytes (no access, a damaged file).
  std::shared_ptr<ui::Image> thumbnail() const;
  // The thumbnail when it has been made already, without decoding anything; nullptr otherwise.
  std::shared_ptr<ui::Image> thumbnailIfMade() const;
  // Fits the screen's bounds. Made from `full` when given (the full-resolution picture the caller
  // decoded already), so that it is not decoded twice.
  std::shared_ptr<ui::Image> fullScreenImage(std::shared_ptr<ui::Image> full = nullptr) const;
  // As stored, with its orientation; decoded anew each time.
  std::shared_ptr<ui::Image> fullResolutionImage() const;

 private:
  // The picture (`full`, or decoded when null) fitted into the thumbnail box or the screen; kept
  // in `slot`.
  std::shared_ptr<ui::Image> fitted(std::shared_ptr<ui::Image>& slot, bool thumbnail,
                                    std::shared_ptr<ui::Image> full) const;

  PhotoAsset asset_;
  mutable std::mutex mutex_;
  mutable std::shared_ptr<ui::Image> thumbnail_;
  mutable std::shared_ptr<ui::Image> fullScreen_;
};

// Has a worker of low priority make the asset's thumbnail, then hands it to `done` on the main
// loop. Once `owner` is gone nothing more is decoded and `done` is not called; nor is it for an
// asset without a picture.
void makeThumbnailInBackground(std::shared_ptr<LibraryAsset> asset, std::weak_ptr<const void> owner,
                               std::function<void(std::shared_ptr<ui::Image>)> done);

}  // namespace device
