#pragma once
// One photo page of the sticker editor: the photo aspect-filled into its 4:3 page, on which a tap
// places the photo's one sticker, or, in title tag mode, opens the tag editor for a caption there
// (at most 3 tags a photo; a tag keeps its style when its caption is edited). Flattening draws
// the page as shown, sticker and tags included, at screen resolution.

#include <memory>
#include <optional>

#include "app/photos/TQEditTitleView.h"
#include "app/photos/TQPhotoTitleView.h"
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

class TQPhotoEditingView : public ui::ImageView,
                           public ui::StickerViewDelegate,
                           public TQEditTitleViewDelegate,
                           public PhotoTitleViewDelegate {
  QV_CLASS(TQPhotoEditingView, ui::ImageView)

 public:
  static constexpr unsigned long kStickerMode = 0;
  static constexpr unsigned long kTitleMode = 1;
  static constexpr double kStickerSide = 130;
  static constexpr const char* kOneStickerMessage = "一张图片只能添加一张贴纸";
  static constexpr int kMaxTitles = 3;
  static constexpr const char* kTitleLimitMessage = "一张图片最多只能添加3个标签";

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
  // The page as shown with its sticker (handles hidden) and tags, at the screen's scale; none,
  // and not edited, when it carries neither. The page lets go of its photo afterwards.
  std::shared_ptr<ui::Image> captureScreenshot();

  // ---- Title tags (a tap in title tag mode)
  int titleCount() const { return titleCount_; }
  // Opens the tag editor for a new tag at `point`, unless the photo has all its tags or the
  // tap only closes the edit menu.
  void createEditTitleViewIn(const ui::Point& point);
  std::shared_ptr<TQPhotoTitleView> addTitleViewInLocation(const ui::Point& point,
                                                           const std::string& text, long type);

  // ui::StickerViewDelegate, TQEditTitleViewDelegate, PhotoTitleViewDelegate
  void stickerViewDidClose(ui::StickerView& sticker) override;
  void editTitleViewDone(TQEditTitleView& editor) override;
  void photoTitleVieweEdit(TQPhotoTitleView& tag) override;
  void photoTitleVieweDelete(TQPhotoTitleView& tag) override;

 private:
  void openTitleEditor(const std::shared_ptr<TQEditTitleView>& editor);

  std::weak_ptr<TQPhotoEditingViewDelegate> delegate_;
  std::shared_ptr<TQImageModel> mImage_;
  std::shared_ptr<ui::StickerView> vSticker_;
  // The tag the editor screen changes, while it shows.
  std::shared_ptr<TQPhotoTitleView> editingTitle_;
  int titleCount_ = 0;
  unsigned long typeEdit_ = kStickerMode;
  bool selected_ = true;
  bool edited_ = false;
};
