#pragma once
// The full-screen photo browser: a car's photos as endless, zoomable pages on a dark background,
// a translucent top bar (back, "3/12", save) and a strip of thumbnails with a green box round the
// current one. A tap hides or shows the bars, a double tap zooms, turning the phone turns the
// browser, and save puts the photo in the album "Marlento". Opened on the view stack.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/ISTInfinitePageScrollView.h"
#include "app/uikit/TQView.h"
#include "platform/base/error.h"
#include "platform/device/device_orientation.h"

namespace ui {
class Button;
class Control;
class GestureRecognizer;
class ImageView;
class Label;
}  // namespace ui

class TQImageBrowseView : public TQView,
                          public ISTInfinitePageScrollViewDelegate,
                          public ui::ScrollViewDelegate {
  QV_CLASS(TQImageBrowseView, TQView)

 public:
  static constexpr int kPageTag = 27845000;
  static constexpr int kPageImageTag = 74657384;
  static constexpr int kThumbnailTag = 93847654;
  static constexpr int kTitleTag = 64555462;
  static constexpr int kPagerTag = 12097666;
  static constexpr const char* kAlbumName = "Marlento";

  // Pages load the full-size addresses on Wi-Fi, else the thumbnails (and the thumbnails when
  // there are no full-size addresses); the thumbnail strip shows the thumbnails (or the full-size
  // addresses when there are no thumbnails).
  static std::shared_ptr<TQImageBrowseView> create(const ui::Rect& frame, long index,
                                                   std::vector<std::string> thumbImageUrls,
                                                   std::vector<std::string> imageUrls);
  ~TQImageBrowseView() override;

  long currentPage() const { return currentPage_; }
  bool isHorizontal() const { return isHorizontal_; }
  const std::vector<long>& savedPhotos() const { return savedPhotos_; }
  const std::shared_ptr<ISTInfinitePageScrollView>& svPhoto() const { return svPhoto_; }
  const std::shared_ptr<ui::View>& vBrowse() const { return vBrowse_; }
  const std::shared_ptr<ui::View>& vBar() const { return vBar_; }
  const std::shared_ptr<ui::Button>& btnLeft() const { return btnLeft_; }
  const std::shared_ptr<ui::Button>& btnRight() const { return btnRight_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::View>& vThumbnail() const { return vThumbnail_; }
  const std::shared_ptr<ui::ScrollView>& svThumbnail() const { return svThumbnail_; }
  const std::shared_ptr<ui::ImageView>& ivBackgroundBox() const { return ivBackgroundBox_; }
  // The page view (a zooming scroll view) of page i, and its image view.
  std::shared_ptr<ui::ScrollView> pageAt(long i) const;
  std::shared_ptr<ui::ImageView> pageImageAt(long i) const;

  void onDeviceOrientationChange();

  // The pager's and the pages' delegate.
  void infiniteScrollViewDidScrollToIndex(ISTInfinitePageScrollView&, std::size_t index) override;
  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
  void scrollViewDidZoom(ui::ScrollView& scrollView) override;

 private:
  void initView(std::vector<std::string> thumbImageUrls, std::vector<std::string> imageUrls);
  void buildPages();
  void buildBar();
  void buildThumbnails(const std::vector<std::string>& thumbnails);
  void selectPage(long page, bool movePager);
  void onClickThumbailBtn(ui::Control& sender);
  void onClickBackBtn();
  void onClickSaveBtn();
  void handleTap(ui::GestureRecognizer& recognizer);
  void imageViewPressed();
  void getImageData();
  void imageArrived(long page, const std::shared_ptr<ui::Image>& image,
                    const std::optional<base::Error>& error);
  void setEnableSave();
  void fitImageView(ui::ImageView& imageView, const ui::Size& picture, double factor);
  void adjustImageViewFrame(ui::ScrollView& page);
  void setTitleText();
  void layOutLandscape(device::DeviceOrientation orientation);
  void layOutPortrait();
  void showLoadingWhileMissing();

  long currentPage_ = 0;
  long totalPages_ = 0;
  std::vector<std::string> imageUrls_;
  std::vector<long> savedPhotos_;
  bool isHorizontal_ = false;
  std::optional<device::DeviceOrientation> previousOrientation_;
  std::optional<int> scrollViewTag_;
  std::shared_ptr<ui::View> vBrowse_;
  std::shared_ptr<ISTInfinitePageScrollView> svPhoto_;
  std::vector<std::shared_ptr<ui::View>> pages_;
  std::shared_ptr<ui::View> vBar_;
  std::shared_ptr<ui::Button> btnLeft_, btnRight_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::View> vThumbnail_;
  std::shared_ptr<ui::ScrollView> svThumbnail_;
  std::shared_ptr<ui::ImageView> ivBackgroundBox_;
  std::vector<std::shared_ptr<ui::ImageView>> thumbnails_;
};
