#pragma once
// One photo position of the photo check screen: the large first-photo slot or a small grid slot.
// It shows its photo, uploads it under a progress ring, marks a failed upload so that a tap sends
// it again, and offers replace, set as first photo, smear and delete in an action sheet; the
// screen places, orders and counts the slots.
//
// uploadState: 0 not uploaded (also while sending), 1 failed, 2 uploaded. A new photo is
// always 0: only the photo that was sent counts as uploaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/photos/TQCarPhotoEditView.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/view.h"

class APIHelper;
class TQCheckPhotosView;
class TQNewCarPhotoView;
namespace ui {
class Button;
class Image;
class ImageView;
class LongPressGestureRecognizer;
class ProgressRingView;
}  // namespace ui

class TQNewCarPhotoViewDelegate {
 public:
  virtual ~TQNewCarPhotoViewDelegate() = default;
  // Every event of a grid slot's long press.
  virtual void onLongTap(TQNewCarPhotoView& /*slot*/, ui::GestureRecognizer& /*press*/) {}
  // The end of an upload started by a tap on a failed photo.
  virtual void newCarPhotoViewFinishUploadImageByClick(TQNewCarPhotoView& /*slot*/,
                                                       bool /*success*/) {}
};

class TQNewCarPhotoView : public ui::View,
                          public TQCarPhotoEditViewDelegate,
                          public ui::ActionSheetDelegate,
                          public ui::AlertViewDelegate {
  QV_CLASS(TQNewCarPhotoView, ui::View)

 public:
  // The key of `photoInfo` that names the photo's file in the cache's "Image" folder.
  static constexpr const char* kImageFileKey = "kImageFileKey";
  using PhotoInfo = std::optional<std::string>;
  using Completion = std::function<void(bool success)>;

  static constexpr int kNotUploaded = 0;
  static constexpr int kFailed = 1;
  static constexpr int kUploaded = 2;

  // initWithFrame:checkPhtotosView:viewStyle: — `first` makes the first-photo slot.
  static std::shared_ptr<TQNewCarPhotoView> create(const ui::Rect& frame,
                                                   const std::shared_ptr<TQCheckPhotosView>& check,
                                                   bool first);
  void initWithFrame(const ui::Rect& frame) override;
  void setFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQCheckPhotosView> checkPhotos() const { return checkPhotos_.lock(); }
  void setDelegate(std::weak_ptr<TQNewCarPhotoViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // What a slot shows of a photo: fitted to the photos' edge limit. Safe on any thread.
  static std::shared_ptr<ui::Image> pictureOf(const std::shared_ptr<ui::Image>& photo);
  // The photo's file name, or none to empty the slot (which deletes its file). `picture`, when
  // given, is the pictureOf of the file's photo made already (off the main thread); the file is
  // read back otherwise, which costs a frame or more.
  const PhotoInfo& photoInfo() const { return photoInfo_; }
  void setPhotoInfo(PhotoInfo info, std::shared_ptr<ui::Image> picture = nullptr);
  bool isFirstPhoto() const { return isFirstPhoto_; }
  void setIsFirstPhoto(bool first);
  const std::optional<std::string>& imageName() const { return imageName_; }
  bool hasPhoto() const { return imageName_ && !imageName_->empty(); }
  const std::shared_ptr<ui::Image>& firstImage() const { return firstImage_; }
  void setFirstImage(std::shared_ptr<ui::Image> image) { firstImage_ = std::move(image); }
  const std::optional<std::string>& fullImg() const { return fullImg_; }
  bool isUploaded() const { return fullImg_ && !fullImg_->empty(); }
  int uploadState() const { return uploadState_; }
  bool isDelCarPhoto() const { return isDelCarPhoto_; }

  // Sends the photo; `completion` hears the end once, even when the slot is gone by then.
  void uploadImageWithBlock(Completion completion);
  void uploadFailed();
  // A running upload is cancelled and marked failed.
  void stopRequest();
  // The photo shown, as the screen trades photos between slots.
  void showPicture(const std::shared_ptr<ui::Image>& picture);

  const std::shared_ptr<ui::Button>& ivCarPhoto() const { return ivCarPhoto_; }
  const std::shared_ptr<ui::ImageView>& ivFirstIcon() const { return ivFirstIcon_; }
  const std::shared_ptr<ui::Button>& btnDel() const { return btnDel_; }
  const std::shared_ptr<ui::ProgressRingView>& vProgress() const { return vProgress_; }

  // The slot's own taps, for the screen's tests and the gallery.
  void onClickPhoto();
  void onClickDel();

  // TQCarPhotoEditViewDelegate
  void TQCarPhotoEditViewDidFinishEditingPhotos(TQCarPhotoEditView& editor,
                                                const TQPhotoArray& photos) override;
  // ui::ActionSheetDelegate, ui::AlertViewDelegate
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void uploadImageWithName(Completion completion);
  void openSmearEditor();
  void layoutPhoto();

  std::weak_ptr<TQCheckPhotosView> checkPhotos_;
  std::weak_ptr<TQNewCarPhotoViewDelegate> delegate_;
  bool isFirstPhoto_ = false;
  PhotoInfo photoInfo_;
  std::optional<std::string> imageName_;
  std::shared_ptr<ui::Image> firstImage_;
  std::optional<std::string> fullImg_;
  int uploadState_ = kNotUploaded;
  bool isDelCarPhoto_ = false;
  std::shared_ptr<APIHelper> apiUploadImage_;
  std::shared_ptr<ui::Button> ivCarPhoto_;
  std::shared_ptr<ui::ImageView> ivFirstIcon_;
  std::shared_ptr<ui::Button> btnDel_;
  std::shared_ptr<ui::ProgressRingView> vProgress_;
};
