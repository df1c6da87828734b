#pragma once
// An entry of the album grid: a library photo with its selected flag, or the camera tile at the
// head of the grid, which wraps no photo and shows its own image. Setting the flag to YES tells
// the parent (held weakly) that this entry became selected.

#include <memory>

#include "platform/base/object.h"

namespace device {
class LibraryAsset;
}
namespace ui {
class Image;
}

class TQAsset;

// The album screen, told when an entry becomes selected.
class TQAssetParent {
 public:
  virtual ~TQAssetParent() = default;
  virtual void assetSelected(TQAsset& asset) = 0;
};

class TQAsset : public base::Object {
  QV_CLASS(TQAsset, base::Object)

 public:
  static std::shared_ptr<TQAsset> create(std::shared_ptr<device::LibraryAsset> asset,
                                         std::weak_ptr<TQAssetParent> parent);
  // The camera tile showing `image`.
  static std::shared_ptr<TQAsset> takePhotoButton(std::shared_ptr<ui::Image> image);

  const std::shared_ptr<device::LibraryAsset>& asset() const { return asset_; }
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  bool isTakePhotoBtn() const { return isTakePhotoBtn_; }
  const std::shared_ptr<ui::Image>& image() const { return image_; }
  // What the grid shows: the camera tile's image, or the photo's thumbnail once it has been made
  // (nullptr before; see device::makeThumbnailInBackground).
  std::shared_ptr<ui::Image> thumbnail() const;

 private:
  std::shared_ptr<device::LibraryAsset> asset_;
  std::weak_ptr<TQAssetParent> parent_;
  bool selected_ = false;
  bool isTakePhotoBtn_ = false;
  std::shared_ptr<ui::Image> image_;
};
