#pragma once
// One photo page of the sticker editor: the photo aspect-filled into its 4:3 page, on which a tap
// places the photo's one sticker (or, in title tag mode, opens the tag editor for a caption
// there). Flattening draws the page as shown, sticker and tags included, at screen resolution.

#include <memory>
#include <optional>

#include "platform/ui/image_view.h"
#include "platform/ui/sticker_view.h"

namespace ui {
class GestureRecognizer;
}
class TQImageModel;
class TQPhotoEditingView;

class TQPhotoEditingViewDelegate {
 public:
  virtual ~TQPhotoEditingViewDelegate() = default;
  // The edit mode for the next tap (0 sticker, 1 title tag); none: not implemented.
  virtual std::optional<unsigned long> photoEditingViewType(TQPhotoEditingView& /*page*/) {
    return std::nullopt;
  }
};

class TQPhotoEditingView : public ui::ImageView, public ui::StickerViewDelegate {
  QV_CLASS(TQPhotoEditingView, ui::ImageView)

 public:
  static constexpr unsigned long kStickerMode = 0;
  static constexpr unsigned long kTitleMode = 1;
  static constexpr double kStickerSide = 130;
  static constexpr const char* kOneStickerMessage = "一张图片只能添加一张贴纸";

  static std::shared_ptr<TQPhotoEditingView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQPhotoEditingView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  void setDelegate(std::weak_ptr<TQPhotoEditingViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<TQImageModel>& mImage() const { return mImage_; }
  void setMImage(std::shared_ptr<TQImageModel> model) { mImage_ = std::move(model); }
  const std::shared_ptr<ui::StickerView>& vSticker() const { return vSticker_; }
  bool selected() const { return selected_; }
  bool edited() const { return edited_; }
  unsigned long typeEdit() const { return typeEdit_; }

  // A tap at `point` (page coordinates), as the finger's.
  void onTapPhoto(const ui::Point& point);
  // Places the sticker at `point`, or moves it there when the point is on it; a point off it
  // only says that a photo takes one sticker. Answers the sticker.
  std::shared_ptr<ui::StickerView> createStickerViewIn(const ui::Point& point);
  // The page as shown with its sticker (handles hidden), at the screen's scale; none, and not
  // edited, when it carries nothing. The page lets go of its photo afterwards.
  std::shared_ptr<ui::Image> captureScreenshot();

  // ui::StickerViewDelegate
  void stickerViewDidClose(ui::StickerView& sticker) override;

 private:
  std::weak_ptr<TQPhotoEditingViewDelegate> delegate_;
  std::shared_ptr<TQImageModel> mImage_;
  std::shared_ptr<ui::StickerView> vSticker_;
  unsigned long typeEdit_ = kStickerMode;
  bool selected_ = true;
  bool edited_ = false;
};
