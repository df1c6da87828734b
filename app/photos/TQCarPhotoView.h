#pragma once
// One photo of a per-kind strip: an 80 × 60 thumbnail that uploads itself with the operation of
// the strip's kind, shows the upload on a progress overlay (a red mark on failure), turns its
// local name into the server's address and counts the upload in the statistics. A tap retries a
// failed upload; a long press on a car photo offers "设为首图" and "删除图片"; the delete button
// asks first. An expired sign-in stops the strip and opens the sign-in screen, after which the
// tile sends itself again. Only the strip makes tiles.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/base/json_fwd.h"
#include "platform/base/value_types.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/view.h"

class APIHelper;
class TQUploadPhotosView;
namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class ProgressRingView;
}  // namespace ui

enum TQCarPhotoUploadState : unsigned {
  TQCarPhotoUploadStateWaiting = 0,  // not sent yet, or being sent
  TQCarPhotoUploadStateFailed = 1,
  TQCarPhotoUploadStateUploaded = 2,
};

class TQCarPhotoView : public ui::View,
                       public ui::AlertViewDelegate,
                       public ui::ActionSheetDelegate {
  QV_CLASS(TQCarPhotoView, ui::View)

 public:
  using Ptr = std::shared_ptr<TQCarPhotoView>;
  using Completion = std::function<void(bool uploaded)>;
  static constexpr int kSignInExpired = 2049005;
  static constexpr const char* kSignInExpiredText = "身份验证失效，请重新登录";
  static constexpr double kLongPressDuration = 1;

  // initWithFrame:TQUploadPhotosView: the strip is held weakly.
  static Ptr create(const ui::Rect& frame, const std::shared_ptr<TQUploadPhotosView>& strip);
  // Without a strip the tile behaves as a car photo that may be deleted.
  static Ptr create(const ui::Rect& frame) { return ui::makeView<TQCarPhotoView>(frame); }
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQUploadPhotosView> vUploadPhotos() const { return vUploadPhotos_.lock(); }
  void setVUploadPhotos(const std::shared_ptr<TQUploadPhotosView>& strip) {
    vUploadPhotos_ = strip;
  }
  const std::string& imageName() const { return imageName_; }
  // Stores the name and shows its photo; an address marks the tile uploaded.
  void setImageName(const std::string& name);
  unsigned uploadState() const { return uploadState_; }
  void setUploadState(unsigned state) { uploadState_ = state; }
  bool isDelCarPhoto() const { return isDelCarPhoto_; }
  void setIsDelCarPhoto(bool deleted) { isDelCarPhoto_ = deleted; }
  int photoNum() const { return photoNum_; }
  void setPhotoNum(int number) { photoNum_ = number; }
  const std::shared_ptr<ui::ImageView>& ivCarPhoto() const { return ivCarPhoto_; }
  const std::shared_ptr<ui::ImageView>& ivFirstIcon() const { return ivFirstIcon_; }
  const std::shared_ptr<ui::ProgressRingView>& vProgress() const { return vProgress_; }
  const std::shared_ptr<ui::Button>& btnDel() const { return btnDel_; }
  const std::shared_ptr<APIHelper>& apiUploadImage() const { return apiUploadImage_; }

  // The strip's sequence: an address answers YES at once, a local name sends its file.
  void uploadImageWithBlock(Completion completion);
  // Sends the photo's bytes; `completion` (may be empty) learns once whether it was uploaded.
  void uploadImageWhitName(const std::optional<base::Bytes>& data, Completion completion);
  void uploadFailed();
  void uploadDone();
  // A tile that has not finished turns failed and its request is cancelled.
  void stopRequest();
  void openLogin();

  void onClickPhoto();
  void longPressPhoto(ui::GestureRecognizer& recognizer);
  void onClickDel();
  // ui::ActionSheetDelegate, ui::AlertViewDelegate
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  unsigned kind() const;
  void answered(const std::optional<base::Error>& error, const Completion& completion);
  void sendStatistics();
  void sendSignInStatistics();
  // The event with the tile's count as its value; the count goes up.
  void countedEvent(const std::string& eventId, const base::Json& attributes);
  // A worker of low priority makes the tile's picture of photo `name` with `make`; it shows if
  // the tile still shows that photo when it lands, and `none` runs instead when nothing was made.
  void showMadeInBackground(const std::string& name,
                            std::function<std::shared_ptr<ui::Image>()> make,
                            std::function<void(TQCarPhotoView&)> none);
  // The web photo `imageName_`, downloaded, then redrawn at the tile's size by a worker.
  void downloadPhoto();

  std::weak_ptr<TQUploadPhotosView> vUploadPhotos_;
  std::string imageName_;
  unsigned uploadState_ = TQCarPhotoUploadStateWaiting;
  bool isDelCarPhoto_ = false;
  int photoNum_ = 0;
  std::shared_ptr<ui::ImageView> ivCarPhoto_;
  std::shared_ptr<ui::ImageView> ivFirstIcon_;
  std::shared_ptr<ui::ProgressRingView> vProgress_;
  std::shared_ptr<ui::Button> btnDel_;
  std::shared_ptr<APIHelper> apiUploadImage_;
};
