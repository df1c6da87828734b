#pragma once
// The photo grid of the publish step: up to 16 tiles in rows of three and an add tile after the
// last. New photos come from the guided camera or the album and become local files off the main
// thread; the first tile is the cover and the tile order is the order the addresses are published
// in. The grid never uploads by itself: its owner drives the tiles and reads counts and addresses.
//
//   auto grid = TQUploadPhotoContentView::create();
//   grid->setDelegate(screen);
//   grid->downloadImages(draftPhotos);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photos/AMPhotoPickerController.h"
#include "app/photos/TQEditPhotosView.h"
#include "app/photos/TQImageModel.h"
#include "app/photos/TQUploadPhotoView.h"
#include "platform/ui/view.h"

class TQUploadPhotoContentView;
namespace ui {
class Image;
class ProgressAlertView;
}  // namespace ui

class TQUploadPhotoContentViewDelegate {
 public:
  virtual ~TQUploadPhotoContentViewDelegate() = default;
  virtual void uploadPhotoContentViewDidUpdateHeight(TQUploadPhotoContentView& grid,
                                                     double height) = 0;
  virtual void uploadPhotoContentViewDidFinishPickingPhotos(
      TQUploadPhotoContentView& grid,
      const std::vector<std::shared_ptr<TQUploadPhotoView>>& tiles) = 0;
  virtual void uploadPhotoContentViewDidFinishEditingPhotos(TQUploadPhotoContentView& grid) = 0;
  virtual void uploadPhotoContentViewDidSelectReUploadingPhoto(TQUploadPhotoContentView& grid,
                                                               TQUploadPhotoView& tile) = 0;
  virtual void uploadPhotoContentViewDownloadingPhotoSuccess(TQUploadPhotoContentView& grid,
                                                             TQUploadPhotoView& tile) = 0;
  virtual void uploadPhotoContentViewDownloadingPhotoFail(TQUploadPhotoContentView& grid,
                                                          TQUploadPhotoView& tile) = 0;
};

class TQUploadPhotoContentView : public ui::View,
                                 public TQUploadPhotoViewDelegate,
                                 public AMPhotoPickerControllerDelegate,
                                 public TQEditPhotosViewDelegate {
  QV_CLASS(TQUploadPhotoContentView, ui::View)

 public:
  using Tile = std::shared_ptr<TQUploadPhotoView>;
  static constexpr int kAddTileTag = 20003;
  static constexpr unsigned kMaxPhotoNumber = 16;
  static constexpr double kTileWidth = 90;
  static constexpr double kTileHeight = 68;
  static constexpr double kRowPitch = 83;
  static constexpr const char* kLimitToast = "最多只能添加%ld张照片";

  static std::shared_ptr<TQUploadPhotoContentView> create();
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQUploadPhotoContentViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQUploadPhotoContentViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  unsigned maxPhotoNumber() const { return kMaxPhotoNumber; }
  bool enable() const { return enable_; }
  void setEnable(bool enable);
  const std::vector<Tile>& arrPhotoView() const { return arrPhotoView_; }
  const std::vector<TQImageModel::Ptr>& arrImage() const { return arrImage_; }
  const Tile& vAddPhoto() const { return vAddPhoto_; }
  const Tile& vUploadTemp() const { return vUploadTemp_; }

  // The frame of the tile at grid position `index`, and the grid's height for `count` tiles.
  static ui::Rect frameAtIndex(size_t index);
  static double heightForCount(size_t count);

  // Restores photos: shows them as tiles, reports the tiles and fetches every image.
  void downloadImages(const std::vector<TQImageModel::Ptr>& models);
  void downloadImages();
  unsigned uploadedNumber() const;
  std::string getCarInfoImageUrls() const;
  bool isUploading() const;

  // Processes new photos (a model with a local file, or a picked image to store) with a progress
  // dialog, then offers the plate mask.
  struct NewPhoto {
    TQImageModel::Ptr model;
    std::shared_ptr<ui::Image> image;  // none: the model's own original
  };
  void saveImages(std::vector<NewPhoto> photos);
  void takePhoto();
  void pickerPhoto();
  void setFirstImage();
  void deleteImage();
  // Opens the sticker editor at the photo of the tile touched last (none for the add tile).
  void editImage();
  void layoutUploadsView();

  // TQUploadPhotoViewDelegate
  void uploadPhotoViewDidPickingPhoto(TQUploadPhotoView& view) override;
  void uploadPhotoViewDidSelectDeleteBtn(TQUploadPhotoView& view, ui::Button& button) override;
  void uploadPhotoViewLongPressed(TQUploadPhotoView& view,
                                  ui::LongPressGestureRecognizer& recognizer) override;
  // AMPhotoPickerControllerDelegate
  bool respondsToDidFinishSaveImage() const override { return true; }
  ImageSaver photoPickerControllerDidFinishSaveImage(AMPhotoPickerController& camera) override;
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController& camera,
                                                           const PhotoEntries* infos) override;
  void photoPickerControllerDidCancel(AMPhotoPickerController& camera) override;
  bool respondsToBeyondMaxNumber() const override { return true; }
  void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController& camera) override;
  // TQEditPhotosViewDelegate: the edited photos are saved to the album one after the other.
  void editPhotosViewDone(TQEditPhotosView& editor, const TQImageModels& all,
                          const TQImageModels& edited) override;

 private:
  Tile tileOf(const TQUploadPhotoView& view) const;
  long indexOfTile(const TQUploadPhotoView& view) const;
  void displayPhoto(const TQImageModel::Ptr& model);
  void reloadPhoto(const TQImageModel::Ptr& model);
  void getUploadPhoto();
  void replaceUploadPhoto();
  void showEditAlert();
  void resetPhotoViews();
  void finishProcessing();
  void reportTiles();
  void saveImageToAlbumn(TQImageModels edited, size_t index);
  long indexOfTargetPoint(const ui::Point& center, const TQUploadPhotoView& dragged) const;

  std::weak_ptr<TQUploadPhotoContentViewDelegate> delegate_;
  bool enable_ = true;
  std::vector<Tile> arrPhotoView_;
  std::vector<TQImageModel::Ptr> arrImage_;
  Tile vUploadTemp_;
  Tile vAddPhoto_;
  std::shared_ptr<ui::ProgressAlertView> processingAlert_;
  ui::Point startPoint_;
  ui::Point originPoint_;
  long indexTouchBegin_ = -1;
  long indexTouchTarget_ = -1;
};
