#pragma once
// The photo carousel at the top of the car detail: the car's photos as pages that cycle without
// end, each cropped to cover the page, the position ("01/05") in a small dark box, the user's
// slides counted for the analytics package, and a tap on a photo told to the delegate.
//
//   auto photos = TQThumbnailsView::create({0, 0, 375, 375 * 202 / 320});
//   photos->setDelegate(self);
//   photos->setThumbimgurls({"http://…/1.jpg", "http://…/2.jpg"});
//   photos->reloadPhoto();

#include <memory>
#include <string>
#include <vector>

#include "app/uikit/ISTInfinitePageScrollView.h"
#include "platform/ui/view.h"

namespace ui {
class Button;
class Control;
class Image;
class ImageView;
class Label;
}  // namespace ui

class TQThumbnailsView;

class TQThumbnailsViewDelegate {
 public:
  virtual ~TQThumbnailsViewDelegate() = default;
  // A photo was tapped; the page button's tag is the photo's index.
  virtual void TQThumbnailsViewOnClickPhotoBtn(TQThumbnailsView& /*view*/, ui::Button& /*photo*/) {}
};

class TQThumbnailsView : public ui::View, public ISTInfinitePageScrollViewDelegate {
  QV_CLASS(TQThumbnailsView, ui::View)

 public:
  static constexpr int kImageTagOffset = 1000;
  static constexpr double kPlaceholderHeight = 240;
  static constexpr const char* kPlaceholderImage = "home_default";
  static constexpr const char* kNoPictureImage = "personaldetails_nopicture";
  static constexpr const char* kSlideEvent = "carDetailPhotoSlide";

  static std::shared_ptr<TQThumbnailsView> create(const ui::Rect& frame);

  const std::vector<std::string>& thumbimgurls() const { return thumbimgurls_; }
  void setThumbimgurls(std::vector<std::string> urls) { thumbimgurls_ = std::move(urls); }
  std::shared_ptr<TQThumbnailsViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQThumbnailsViewDelegate> delegate);
  const std::shared_ptr<ISTInfinitePageScrollView>& svPhoto() const { return svPhoto_; }
  const std::shared_ptr<ui::Label>& indexLabel() const { return indexLabel_; }
  const std::shared_ptr<ui::View>& indexView() const { return indexView_; }

  // Builds the pages again from the addresses; the position box and the slide count stay.
  void reloadPhoto();
  void onClickPhotoBtn(ui::Control& sender);
  // The position of a fractional page r (0: the first photo), wrapped into the photos, as shown.
  static std::string positionText(double rawIndex, std::size_t count);
  // The frame that covers `bounds` with an image of `imageSize`, centred; the rest is cropped.
  static ui::Rect coverFrame(const ui::Size& imageSize, const ui::Size& bounds);

  void infiniteScrollViewDidScrollToRawIndex(ISTInfinitePageScrollView& view,
                                             double rawIndex) override;
  void initWithFrame(const ui::Rect& frame) override;

 private:
  std::shared_ptr<ui::View> createIndexView(const ui::Rect& rect);
  std::shared_ptr<ui::View> photoPage(std::size_t index, const std::string& url);

  int pageNum_ = 0;
  std::vector<std::string> thumbimgurls_;
  std::weak_ptr<TQThumbnailsViewDelegate> delegate_;
  std::shared_ptr<ISTInfinitePageScrollView> svPhoto_;
  std::shared_ptr<ui::Label> indexLabel_;
  std::shared_ptr<ui::View> indexView_;
};
