#pragma once
// The three images of a photo that the check-screen slot and the per-kind strip hand to the smear
// editor; every creator gives one image for all three, and the editor replaces whole records.

#include <memory>

#include "platform/base/object.h"

namespace ui {
class Image;
}

class TQImageModelOld : public base::Object {
  QV_CLASS(TQImageModelOld, base::Object)

 public:
  using ImagePtr = std::shared_ptr<ui::Image>;

  static std::shared_ptr<TQImageModelOld> initWithImage(ImagePtr image, ImagePtr previewImage,
                                                        ImagePtr thumbnail);

  const ImagePtr& originImage() const { return originImage_; }
  void setOriginImage(ImagePtr image) { originImage_ = std::move(image); }
  const ImagePtr& previewImage() const { return previewImage_; }
  void setPreviewImage(ImagePtr image) { previewImage_ = std::move(image); }
  const ImagePtr& thumbnail() const { return thumbnail_; }
  void setThumbnail(ImagePtr image) { thumbnail_ = std::move(image); }

 private:
  ImagePtr originImage_;
  ImagePtr previewImage_;
  ImagePtr thumbnail_;
};
