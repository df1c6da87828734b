#pragma once
// A tile of the publish step's photo grid: one photo model with its upload or download, progress,
// the failure look with retry text, a delete button overhanging the photo's top right corner
// (tappable outside the tile too) and the cover badge. Taps, long presses and deletions go to the
// grid; the tile never starts a transfer by itself.
//
// States: 0 idle (the empty look, or a photo waiting), 1 transfer running (no touches), 2 failed,
// 3 done. A new transfer started while one runs takes the state; the old attempt still tells its
// own fail block.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/photos/TQImageModel.h"
#include "app/photos/UploadTileMarks.h"
#include "platform/ui/view.h"

class APIHelper;
class TQUploadPhotoView;
namespace ui {
class Button;
class Control;
class GestureRecognizer;
class ImageView;
class LongPressGestureRecognizer;
}  // namespace ui

class TQUploadPhotoViewDelegate {
 public:
  virtual ~TQUploadPhotoViewDelegate() = default;
  // uploadPhotoViewDidPickingPhoto: the photo was tapped.
  virtual void uploadPhotoViewDidPickingPhoto(TQUploadPhotoView& view) = 0;
  // uploadPhotoView:didSelectDeleteBtn: after the local file went and the tile is back at 0.
  virtual void uploadPhotoViewDidSelectDeleteBtn(TQUploadPhotoView& view, ui::Button& button) = 0;
  // uploadPhotoView:longPressed: every event of the tile's long press.
  virtual void uploadPhotoViewLongPressed(TQUploadPhotoView& view,
                                          ui::LongPressGestureRecognizer& recognizer) = 0;
};

class TQUploadPhotoView : public ui::View {
  QV_CLASS(TQUploadPhotoView, ui::View)

 public:
  using ProgressBlock = std::function<void(std::int64_t done, std::int64_t expected)>;
  using SuccessBlock = std::function<void(TQUploadPhotoView& view)>;
  using FailBlock =
      std::function<void(const std::optional<base::Error>& error, TQUploadPhotoView& view)>;

  static constexpr const char* kReloadText = "重新加载";
  static constexpr const char* kReuploadText = "重新上传";

  static std::shared_ptr<TQUploadPhotoView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQUploadPhotoView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQUploadPhotoViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQUploadPhotoViewDelegate> delegate);

  const TQImageModel::Ptr& mImage() const { return mImage_; }
  void setMImage(TQImageModel::Ptr model) { reloadImage(std::move(model)); }
  // Shows the model's photo; a model with a local photo puts the tile back at 0 (look unchanged).
  void reloadImage(TQImageModel::Ptr model);
  bool firstImage() const { return firstImage_; }
  void setFirstImage(bool first);
  unsigned photoState() const { return photoState_; }
  void setPhotoState(unsigned state);
  // NO: the tile answers no touch at all.
  bool enable() const { return enable_; }
  void setEnable(bool enable) { enable_ = enable; }
  // Hiding also takes the touches away; showing gives them back.
  void setHidden(bool hidden);
  const std::optional<std::string>& placeholderImage() const { return placeholderImage_; }
  void setPlaceholderImage(std::optional<std::string> name);
  const std::optional<std::string>& backgroundImage() const { return backgroundImage_; }
  void setBackgroundImage(std::optional<std::string> name);

  void uploadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail);
  // Shows a photo that is only on the server.
  void downloadImage(ProgressBlock progress, SuccessBlock success, FailBlock fail);
  // Returns to 0 and tells the delegate, which deletes the photo and decides about its file.
  void deleteImage();

  // The model's server address and local name; the model's preview.
  std::optional<std::string> getImageUrl() const;
  std::optional<std::string> getImageLocal() const;
  std::shared_ptr<ui::Image> getDisplayImage() const;

  const std::shared_ptr<ui::Button>& btnUpload() const { return btnUpload_; }
  const std::shared_ptr<ui::Button>& btnDel() const { return btnDel_; }
  const std::shared_ptr<ui::ImageView>& ivFirstIcon() const { return ivFirstIcon_; }
  const UploadTileMarks& marks() const { return *marks_; }
  // Declared for the grid; the tile's uploads run through its model.
  std::shared_ptr<APIHelper> apiUploadImage;

  std::shared_ptr<View> hitTest(const ui::Point& point, const ui::Event* event) override;

 protected:
  // The photo in the tile's middle, the badge on its corner, the delete button overhanging it.
  void layoutSubviews() override;

 private:
  // Starts a transfer of the model in state 1; its end sets the state only while it is the
  // tile's latest attempt.
  void startTransfer(bool download, ProgressBlock progress, SuccessBlock success, FailBlock fail);
  void onClickPhoto(ui::Control& sender);
  void onClickDelete(ui::Control& sender);

  std::weak_ptr<TQUploadPhotoViewDelegate> delegate_;
  TQImageModel::Ptr mImage_;
  bool firstImage_ = false;
  unsigned photoState_ = 0;
  bool enable_ = true;
  std::optional<std::string> placeholderImage_;
  std::optional<std::string> backgroundImage_;
  unsigned attempt_ = 0;
  std::shared_ptr<ui::Button> btnUpload_;
  std::shared_ptr<ui::Button> btnDel_;
  std::shared_ptr<ui::ImageView> ivFirstIcon_;
  std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
  std::unique_ptr<UploadTileMarks> marks_;
};
