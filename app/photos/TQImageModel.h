#pragma once
// One car photo of the publish step through its life: an album asset, a local photo file
// (LocalPhotoFiles), its upload, or the address of a photo already on the server, downloaded for
// display. No upload state is stored: the two paths are the state ("local…" not yet uploaded,
// "http…" on the server; both while an uploaded photo keeps its file).
//
//   auto photo = TQImageModel::create();
//   photo->setLocalImagePath(TQImageModel::saveImage(shot));
//   photo->uploadImage(progress, [](auto& model) { use(model->getHttpImagePath()); }, fail);

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/object.h"
#include "platform/device/photos.h"
#include "platform/ui/geometry.h"

class APIHelper;
namespace ui {
class Image;
}

class TQImageModel : public base::Object {
  QV_CLASS(TQImageModel, base::Object)

 public:
  using Ptr = std::shared_ptr<TQImageModel>;
  using ProgressBlock = std::function<void(std::int64_t done, std::int64_t expected)>;
  using SuccessBlock = std::function<void(const Ptr& model)>;
  using FailBlock = std::function<void(const std::optional<base::Error>& error, const Ptr& model)>;
  using ImageBlock = std::function<void(const std::shared_ptr<ui::Image>& image)>;

  static Ptr create();

  // Stores the photo as a new local file (short edge at most 1200 pixels, JPEG 0.9) and answers
  // its name; none when it cannot be written. Safe from any thread.
  static std::optional<std::string> saveImage(const std::shared_ptr<ui::Image>& image);

  // ---- Fields
  // A local photo's name; a full path of a file in the cache's "Image" folder is read as well,
  // but is no local path for the tests, the upload or the deletion.
  const std::optional<std::string>& localImagePath() const { return localImagePath_; }
  void setLocalImagePath(std::optional<std::string> path);
  // A local photo just stored, with its picture as read back from the file off the main thread:
  // the preview shows it without reading the file again while the path stays.
  void setLocalImage(std::string path, std::shared_ptr<ui::Image> stored);
  const std::optional<std::string>& httpImagePath() const { return httpImagePath_; }
  void setHttpImagePath(std::optional<std::string> path) { httpImagePath_ = std::move(path); }
  const std::optional<device::PhotoAsset>& asset() const { return asset_; }
  void setAsset(std::optional<device::PhotoAsset> asset) { asset_ = std::move(asset); }
  const std::shared_ptr<ui::Image>& downloadImage() const { return downloadImage_; }
  void setDownloadImage(std::shared_ptr<ui::Image> image) { downloadImage_ = std::move(image); }
  // The request object of the uploads: made by the first, reused by every later one.
  const std::shared_ptr<APIHelper>& apiUploadImage() const { return apiUploadImage_; }
  ui::Size thumbnailSize() const { return thumbnailSize_; }
  void setThumbnailSize(const ui::Size& size) { thumbnailSize_ = size; }

  // ---- Images, read anew on every call (owners keep what they use often)
  std::shared_ptr<ui::Image> originImage() const;
  // The local file, else the downloaded image, else the album photo at the screen's size. A
  // local file gone missing keeps the preview shown before. Safe from any thread.
  std::shared_ptr<ui::Image> previewImage();
  std::shared_ptr<ui::Image> thumbnailImage() const;
  // The album's photo: at most 1024 × 1024 pixels, or `size` points at the screen's scale
  // (aspect fit). The block runs before the call returns, or not at all without a photo.
  static void getOriginImageWithAsset(const std::optional<device::PhotoAsset>& asset,
                                      const ImageBlock& completion);
  static void getThumbnailWithAsset(const std::optional<device::PhotoAsset>& asset,
                                    const ui::Size& size, const ImageBlock& completion);

  // ---- The two paths
  bool hasLocalPath() const;
  bool hasHttpPath() const;
  bool isImageUploadDone() const { return hasHttpPath(); }
  std::optional<std::string> getLocalImagePath() const;
  std::optional<std::string> getHttpImagePath() const;
  // Deletes the local file (the name stays); false without a local path.
  bool deleteLocalImage() const;

  // ---- Transfers (blocks may be empty; they hold the model weakly)
  // Uploads the local file. A running upload of this model is cancelled first: its fail block
  // gets -101 "取消连接" before the new attempt goes out.
  void uploadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail);
  // Fetches httpImagePath through the image download cache into downloadImage.
  void downloadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail);

 private:
  std::optional<std::string> localImagePath_;
  std::optional<std::string> httpImagePath_;
  std::optional<device::PhotoAsset> asset_;
  std::shared_ptr<ui::Image> downloadImage_;
  std::shared_ptr<APIHelper> apiUploadImage_;
  ui::Size thumbnailSize_;
  std::mutex previewMutex_;
  std::shared_ptr<ui::Image> preview_;
  // The local photo whose stored picture `preview_` is; empty when it is to be read.
  std::string storedPath_;
};
