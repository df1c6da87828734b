/*
 * Builds and runs a photo pager in which one page number drives the title, the downloads, the save
 * button, the green box and the pager's position. Thumbnail taps and pager swipes both end in
 * selectPage(), which requests the current picture and its neighbours; imageArrived() later puts
 * each on the page it was asked for. Pages and pictures are found again by tags made of a base
 * plus the page number. Turning the phone rotates vBrowse_ inside the browser, whose own bounds
 * stay as they were, so layOutLandscape() works with width and height swapped.
 */
#include "app/uikit/TQImageBrowseView.h"

#include <algorithm>
#include <cmath>

#include "app/core/network/APIHelper.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/notification_center.h"
#include "platform/base/timer.h"
#include "platform/device/image_loading.h"
#include "platform/device/photos.h"
#include "platform/device/services.h"
#include "platform/net/image_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/status_bar_orientation.h"

QV_REGISTER_CLASS(TQImageBrowseView)

namespace {

const ui::Color kBackground = ui::Color::fromRGB(51, 51, 51);
const ui::Color kTranslucentBlack = ui::Color::black().withAlpha(0.4);
constexpr double kBrowseBarHeight = uikit::kTopBarHeight;
constexpr double kLandscapeBarHeight = 44;
constexpr double kBandHeight = 73;
constexpr double kThumbWidth = 77;
constexpr double kThumbHeight = 58;
constexpr double kOrientationDelay = 0.3;
// Shared by the delayed request and its cancellation in onClickBackBtn(); the names must match or
// the pending call would outlast the tap on back.
constexpr const char* kOrientationRequest = "onDeviceOrientationChange";
constexpr const char* kLoadingText = "正在加载中…";
constexpr int kWifi = 1;
// Start indexes wrap at this value: 12 opens page 12, while 103 opens page 3.
constexpr long kStartIndexLimit = 100;

}  // namespace

std::shared_ptr<TQImageBrowseView> TQImageBrowseView::create(
    const ui::Rect& frame, long index, std::vector<std::string> thumbImageUrls,
    std::vector<std::string> imageUrls) {
  auto view = ui::makeView<TQImageBrowseView>(frame);
  std::weak_ptr<TQImageBrowseView> weak = view;
  // The center holds the block, so a strong capture would keep the browser alive for as long as it
  // stays registered.
  base::NotificationCenter::defaultCenter().addObserver(
      view, device::kDeviceOrientationDidChangeNotification, nullptr,
      [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->onDeviceOrientationChange();
      });
  // Set before initView(), which reads it while building the pages and selecting the first one.
  view->currentPage_ = index % kStartIndexLimit;
  view->initView(std::move(thumbImageUrls), std::move(imageUrls));
  return view;
}

TQImageBrowseView::~TQImageBrowseView() {
  // Covers a browser released without a tap on back: neither the delayed request nor the observer
  // may outlive it.
  base::cancelPreviousPerformRequests(this);
  base::NotificationCenter::defaultCenter().removeObserver(this);
}

// The order matters: the pager, the bar and the strip must exist before selectPage(), which
// touches all three, and the pager is added first so that the bar and the strip lie above it.
void TQImageBrowseView::initView(std::vector<std::string> thumbImageUrls,
                                 std::vector<std::string> imageUrls) {
  setClipsToBounds(false);
  setUserInteractionEnabled(true);
  setBackgroundColor(kBackground);
  // Without full-size addresses the pages are the thumbnails, as off Wi-Fi.
  const bool fullSize = APIHelper::currentNetworkStatus() == kWifi && !imageUrls.empty();
  imageUrls_ = fullSize ? imageUrls : thumbImageUrls;
  // The count follows the full-size list even when the pages load thumbnails, so an index that is
  // valid for pages_ must still be checked against imageUrls_, as getImageData() does.
  totalPages_ = static_cast<long>(imageUrls.empty() ? thumbImageUrls.size() : imageUrls.size());
  const auto& thumbnails = thumbImageUrls.empty() ? imageUrls : thumbImageUrls;
  // The start page is chosen by index: one without a thumbnail starts on the first page.
  if (currentPage_ >= static_cast<long>(thumbnails.size())) currentPage_ = 0;

  vBrowse_ = ui::View::create(bounds());
  vBrowse_->setBackgroundColor(kBackground);
  vBrowse_->setUserInteractionEnabled(true);
  vBrowse_->setAutoresizesSubviews(true);
  buildPages();
  addSubview(vBrowse_);
  buildBar();
  buildThumbnails(thumbnails);
  // The strip is empty only when both lists are; then no page is selected and setEnableSave()
  // leaves save disabled.
  if (!thumbnails_.empty()) selectPage(currentPage_, true);
  setEnableSave();
  // The notification reports changes, so a phone already held sideways is noticed by this one
  // delayed check.
  base::performAfterDelay(
      self(), kOrientationDelay,
      [weak = std::weak_ptr<TQImageBrowseView>(self())] {
        if (auto self = weak.lock()) self->onDeviceOrientationChange();
      },
      kOrientationRequest);
}

void TQImageBrowseView::buildPages() {
  const double w = bounds().width(), h = bounds().height();
  for (long i = 0; i < totalPages_; ++i) {
    auto page = ui::ScrollView::create({320.0 * i, 0, w, h});
    page->setMinimumZoomScale(1);
    page->setMaximumZoomScale(5);
    page->setBouncesZoom(true);
    page->setShowsHorizontalScrollIndicator(false);
    page->setShowsVerticalScrollIndicator(false);
    page->setDecelerationRate(1.0);
    page->setDelegate(self());
    page->setTag(kPageTag + static_cast<int>(i));
    auto singleTap = ui::TapGestureRecognizer::create();
    singleTap->addTarget(this, [this](ui::GestureRecognizer& r) { handleTap(r); });
    auto doubleTap = ui::TapGestureRecognizer::create();
    doubleTap->setNumberOfTapsRequired(2);
    doubleTap->addTarget(this, [this](ui::GestureRecognizer&) { imageViewPressed(); });
    // Without this a double tap would also count as a single tap and toggle the bars while
    // zooming.
    singleTap->requireGestureRecognizerToFail(doubleTap);
    page->addGestureRecognizer(singleTap);
    page->addGestureRecognizer(doubleTap);
    auto imageView = ui::ImageView::create();
    imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView->setTag(kPageImageTag + static_cast<int>(i));
    page->addSubview(imageView);
    // A new image view has no size, so the content starts at zero and adjustImageViewFrame()
    // centres the image on the page: at a width of 320, 0 / 2 + (320 - 0) / 2 = 160. During the
    // build this reaches just the start page, since the image is looked up by currentPage_.
    page->setContentSize(imageView->bounds().size);
    pages_.push_back(page);
    adjustImageViewFrame(*page);
  }
  svPhoto_ = ISTInfinitePageScrollView::initWithScrollViews(pages_);
  svPhoto_->setBackgroundColor(ui::Color::clear());
  svPhoto_->setPagingEnabled(true);
  svPhoto_->setTag(kPagerTag);
  svPhoto_->setFrame(vBrowse_->bounds());
  svPhoto_->setInfiniteDelegate(self());
  svPhoto_->setCurrentPageIndex(static_cast<std::size_t>(currentPage_));
  vBrowse_->addSubview(svPhoto_);
}

void TQImageBrowseView::buildBar() {
  const double w = bounds().width();
  // A standard top bar, made only for its button fonts.
  const auto tobBar = TQTopBar::create({0, 0, w, kBrowseBarHeight});
  vBar_ = ui::View::create({0, 0, w, kBrowseBarHeight});
  vBar_->setBackgroundColor(kTranslucentBlack);
  vBar_->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);

  btnLeft_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, w / 4, kBrowseBarHeight});
  btnLeft_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  btnLeft_->setImage(ui::Image::named("topbar_white_backbtn"), ui::ControlState::Normal);
  btnLeft_->setTitle("返回", ui::ControlState::Normal);
  btnLeft_->titleLabel()->setFont(tobBar->btnLeft()->titleLabel()->font());
  // Insets run top, left, bottom, right. The -20 stretches the content area 20 points below the
  // button, which moves the centred content down by 10, away from the status bar.
  btnLeft_->setImageEdgeInsets({0, 10, -20, 0});
  btnLeft_->setTitleEdgeInsets({0, 10, -20, 0});
  btnLeft_->addTarget(this, &TQImageBrowseView::onClickBackBtn, ui::ControlEvent::TouchUpInside);

  btnRight_ = ui::Button::create(ui::ButtonType::Custom, {w - w / 4, 0, w / 4, kBrowseBarHeight});
  btnRight_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
  btnRight_->setTitle("保存", ui::ControlState::Normal);
  btnRight_->setTitleColor(ui::Color::fromRGB(199, 199, 199), ui::ControlState::Disabled);
  btnRight_->titleLabel()->setFont(tobBar->btnRight()->titleLabel()->font());
  btnRight_->setTitleEdgeInsets({0, 0, -20, 15});
  btnRight_->addTarget(this, &TQImageBrowseView::onClickSaveBtn, ui::ControlEvent::TouchUpInside);

  labTitle_ = ui::Label::create({0, 20, w, 44});
  labTitle_->setFont(ui::Font::systemFont(12));
  labTitle_->setBackgroundColor(ui::Color::clear());
  labTitle_->setTextColor(ui::Color::white());
  labTitle_->setTextAlignment(ui::TextAlignment::Center);
  labTitle_->setTag(kTitleTag);
  setTitleText();

  vBar_->addSubview(labTitle_);
  vBar_->addSubview(btnLeft_);
  vBar_->addSubview(btnRight_);
  vBrowse_->addSubview(vBar_);
}

// Lays out one cell per address, a stack of three views in the same frame: the placeholder, which
// shows until the picture loads over it, then the picture, then a clear button on top that takes
// the touch.
void TQImageBrowseView::buildThumbnails(const std::vector<std::string>& thumbnails) {
  const double w = bounds().width(), h = bounds().height();
  vThumbnail_ = ui::View::create({0, h - kBandHeight, w, kBandHeight});
  vThumbnail_->setBackgroundColor(kTranslucentBlack);
  vThumbnail_->setUserInteractionEnabled(true);
  svThumbnail_ = ui::ScrollView::create(vThumbnail_->bounds());
  svThumbnail_->setBackgroundColor(ui::Color::clear());
  vThumbnail_->addSubview(svThumbnail_);
  // Cells start every 87 points, 77 wide plus a gap of 10: thumbnail 0 at 10, 1 at 97, 2 at 184.
  // After the last one x already includes the right margin, so 12 thumbnails give a content width
  // of 10 + 12 * 87 = 1054.
  double x = 10;
  for (std::size_t i = 0; i < thumbnails.size(); ++i) {
    const ui::Rect frame{x, 7, kThumbWidth, kThumbHeight};
    auto placeholder = ui::ImageView::create(frame);
    placeholder->setImage(ui::Image::named("display_load"));
    auto thumbnail = ui::ImageView::create(frame);
    thumbnail->setTag(kThumbnailTag + static_cast<int>(i));
    thumbnail->setUserInteractionEnabled(false);
    FadeImageLoading::setImageWithURL(*thumbnail, thumbnails[i], false);
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    // onClickThumbailBtn() passes this tag straight to selectPage(), so it is the bare index with
    // no base added.
    button->setTag(static_cast<int>(i));
    button->addTarget(this, &TQImageBrowseView::onClickThumbailBtn,
                      ui::ControlEvent::TouchUpInside);
    svThumbnail_->addSubview(placeholder);
    svThumbnail_->addSubview(thumbnail);
    svThumbnail_->addSubview(button);
    thumbnails_.push_back(thumbnail);
    x = frame.maxX() + 10;
  }
  svThumbnail_->setContentSize({x, svThumbnail_->bounds().height()});
  // One point larger than a thumbnail on each side: 9 = 10 - 1, 6 = 7 - 1, 79 = 77 + 2, 60 = 58 +
  // 2. selectPage() changes only its x and relies on that one point. It is added last so that it
  // draws over the thumbnails.
  ivBackgroundBox_ = ui::ImageView::create({9, 6, 79, 60});
  ivBackgroundBox_->setBackgroundColor(ui::Color::clear());
  ivBackgroundBox_->layer()->setBorderWidth(1);
  ivBackgroundBox_->layer()->setBorderColor(ui::Color::fromRGB(83, 215, 105));
  ivBackgroundBox_->setUserInteractionEnabled(false);
  svThumbnail_->addSubview(ivBackgroundBox_);
  vBrowse_->addSubview(vThumbnail_);
}

// Null outside the list, so callers can ask for a neighbour of the first or last page without
// checking. The static cast holds because buildPages() puts only scroll views into pages_.
std::shared_ptr<ui::ScrollView> TQImageBrowseView::pageAt(long i) const {
  if (i < 0 || i >= static_cast<long>(pages_.size())) return nullptr;
  return std::static_pointer_cast<ui::ScrollView>(pages_[i]);
}

std::shared_ptr<ui::ImageView> TQImageBrowseView::pageImageAt(long i) const {
  auto page = pageAt(i);
  if (!page) return nullptr;
  return std::dynamic_pointer_cast<ui::ImageView>(
      page->viewWithTag(kPageImageTag + static_cast<int>(i)));
}

void TQImageBrowseView::setTitleText() {
  // Pages count from 0 inside and from 1 on screen: page 2 of 12 reads 3/12.
  labTitle_->setText(std::to_string(currentPage_ + 1) + "/" + std::to_string(totalPages_));
}

// ---- Selecting a page ----

void TQImageBrowseView::onClickThumbailBtn(ui::Control& sender) { selectPage(sender.tag(), true); }

void TQImageBrowseView::infiniteScrollViewDidScrollToIndex(ISTInfinitePageScrollView&,
                                                           std::size_t index) {
  // The pager is already on this page, so selectPage() is told not to move it again.
  selectPage(static_cast<long>(index), false);
}

void TQImageBrowseView::selectPage(long page, bool movePager) {
  currentPage_ = page;
  // Undoes the zoom on the page adjustImageViewFrame() last worked on, so a page left at scale 3
  // is back at 1 when the user returns to it.
  if (scrollViewTag_) {
    if (auto earlier =
            std::dynamic_pointer_cast<ui::ScrollView>(svPhoto_->viewWithTag(*scrollViewTag_))) {
      earlier->setZoomScale(1, false);
    }
  }
  setTitleText();
  getImageData();
  const auto imageView = pageImageAt(currentPage_);
  if (imageView && imageView->image()) {
    setEnableSave();
  } else {
    btnRight_->setEnabled(false);
  }
  // A page without a thumbnail leaves the box and the strip where they were.
  if (currentPage_ < static_cast<long>(thumbnails_.size())) {
    ui::Rect box = ivBackgroundBox_->frame();
    box.origin.x = thumbnails_[currentPage_]->frame().minX() - 1;
    ivBackgroundBox_->setFrame(box);
    const double contentWidth = svThumbnail_->contentSize().width;
    const double visible = isHorizontal_ ? vBrowse_->bounds().height() : vBrowse_->bounds().width();
    if (contentWidth > visible) {
      // In portrait the box is brought to 118 points from the left, near the middle of a 320-point
      // screen, but the strip stops at its ends. With 12 thumbnails there (content 1054, limit
      // 734), page 0 gives 9 - 118 = -109, so 0; page 5 gives 444 - 118 = 326; page 11 gives 966 -
      // 118 = 848, so 734.
      double target = box.minX() - (isHorizontal_ ? 245 : 118);
      const double limit = contentWidth - (isHorizontal_ ? bounds().height() : bounds().width());
      target = std::min(std::max(target, 0.0), limit);
      svThumbnail_->setContentOffset({target, 0}, true);
    }
  }
  if (movePager) svPhoto_->setCurrentPageIndex(static_cast<std::size_t>(currentPage_));
}

// Save needs a loaded picture that has not been saved yet. The list of saved pages lives with this
// browser, so a newly opened one starts with none.
void TQImageBrowseView::setEnableSave() {
  const auto imageView = pageImageAt(currentPage_);
  const bool saved =
      std::find(savedPhotos_.begin(), savedPhotos_.end(), currentPage_) != savedPhotos_.end();
  btnRight_->setEnabled(imageView && imageView->image() && !saved);
}

// ---- Loading ----

void TQImageBrowseView::getImageData() {
  // Loads the page and one neighbour on each side, so that the next swipe can find its picture
  // ready: page 5 requests 4, 5 and 6, page 0 requests 0 and 1. This runs on each selection, also
  // for pages that already have a picture; repeats go through the shared image cache.
  for (long j = currentPage_ - 1; j <= currentPage_ + 1; ++j) {
    // Neighbours do not wrap round the ends of the list.
    if (j < 0 || j >= static_cast<long>(imageUrls_.size())) continue;
    const auto imageView = pageImageAt(j);
    if (!imageView) continue;
    // Only a missing picture on the visible page brings up the overlay; neighbours load silently.
    if (j == currentPage_ && !imageView->image()) {
      ui::ProgressHUD::showWithStatus(kLoadingText);
      btnRight_->setEnabled(false);
    }
    // The answer may come after the browser has closed or after the user has moved on. The weak
    // pointer covers the first case, and j, copied into the block, keeps the picture on its own
    // page in the second.
    std::weak_ptr<TQImageBrowseView> weak = self();
    net::ImageCache::shared().download(
        imageUrls_[j], net::kImageRetryFailed, {},
        [weak, j](const net::ImagePointer& cached, const std::optional<base::Error>& error,
                  net::ImageCacheType, bool finished, const std::string&) {
          auto self = weak.lock();
          if (!self || !finished) return;
          self->imageArrived(j, device::decodedImage(cached), error);
        });
  }
}

void TQImageBrowseView::imageArrived(long page, const std::shared_ptr<ui::Image>& image,
                                     const std::optional<base::Error>& error) {
  const auto imageView = pageImageAt(page);
  if (!imageView) return;
  if (!image) {
    // Code 406 drops the hint to check the network that other failures carry.
    const bool refused = error && error->code == 406;
    AMToastView::toastView()->showMessage(refused ? "图片下载失败" : "图片下载失败，请检查网络",
                                          ui::Image::named(AMToastView::kErrorIconName), 2);
    return;
  }
  AMToastView::toastView()->hide();
  ui::ProgressHUD::dismissWithDelay(AMToastView::kHideDelay);
  if (page == currentPage_) btnRight_->setEnabled(true);
  // The frame is set before the picture, so the dissolve starts in the final shape.
  fitImageView(*imageView, image->size(), isHorizontal_ ? 0.8 : 0.95);
  ui::View::transition(imageView, 0.2, ui::AnimationOption::TransitionCrossDissolve,
                       [imageView, image] { imageView->setImage(image); });
}

// Sized to fit the pager (a share of its width or height by the picture's shape) and centred.
void TQImageBrowseView::fitImageView(ui::ImageView& imageView, const ui::Size& picture,
                                     double factor) {
  // The longer side leads and the other follows in proportion; a square picture goes by width. On
  // a 320 × 568 pager with factor 0.95, a 1600 × 1200 picture becomes 304 wide and 304 * 1200 /
  // 1600 = 228 high, centred at (160, 284).
  const ui::Size pager = svPhoto_->bounds().size;
  double width, height;
  if (picture.width >= picture.height) {
    width = pager.width * factor;
    height = width * picture.height / picture.width;
  } else {
    height = pager.height * factor;
    width = height * picture.width / picture.height;
  }
  imageView.setFrame({0, 0, width, height});
  imageView.setCenter({pager.width / 2, pager.height / 2});
}

// ---- Zooming ----

std::shared_ptr<ui::View> TQImageBrowseView::viewForZoomingInScrollView(
    ui::ScrollView& scrollView) {
  // The pager itself must not zoom. A page is searched for the image of currentPage_, so a
  // neighbour gets null, as does a page still without a picture.
  if (scrollView.tag() == kPagerTag) return nullptr;
  auto imageView = std::dynamic_pointer_cast<ui::ImageView>(
      scrollView.viewWithTag(kPageImageTag + static_cast<int>(currentPage_)));
  return imageView && imageView->image() ? imageView : nullptr;
}

void TQImageBrowseView::scrollViewDidZoom(ui::ScrollView& scrollView) {
  adjustImageViewFrame(scrollView);
}

void TQImageBrowseView::adjustImageViewFrame(ui::ScrollView& page) {
  // Remembered so that selectPage() can reset this page's zoom once the user leaves it.
  scrollViewTag_ = page.tag();
  auto imageView = page.viewWithTag(kPageImageTag + static_cast<int>(currentPage_));
  if (!imageView) return;
  const ui::Size content = page.contentSize();
  // Content smaller than the page is centred, larger content keeps its own middle: on a 320-point
  // page, a width of 200 gives an offset of 60 and a centre of 160, a width of 960 an offset of 0
  // and a centre of 480.
  const double offsetX = std::max(0.0, (page.bounds().width() - content.width) / 2);
  const double offsetY = std::max(0.0, (page.bounds().height() - content.height) / 2);
  imageView->setCenter({content.width / 2 + offsetX, content.height / 2 + offsetY});
}

void TQImageBrowseView::imageViewPressed() {
  auto page = pageAt(currentPage_);
  if (!page) return;
  // Any scale other than 1, also one reached by pinching, goes back to 1.
  page->setZoomScale(page->zoomScale() == 1 ? 3 : 1, true);
}

void TQImageBrowseView::handleTap(ui::GestureRecognizer& recognizer) {
  if (recognizer.state() != ui::GestureRecognizerState::Ended) return;
  auto bar = vBar_;
  auto band = vThumbnail_;
  // The bar's position is the only record of whether the bars are shown, so it is read before the
  // animation moves it. Both layout methods put the bar at y 0, so turning the phone also brings
  // hidden bars back.
  const bool barShown = bar->frame().minY() == 0;
  const bool portrait = !isHorizontal_;
  ui::View::animate(0.3, [bar, band, barShown] {
    ui::Rect barFrame = bar->frame(), bandFrame = band->frame();
    const double direction = barShown ? 1 : -1;
    barFrame.origin.y -= direction * barFrame.height();
    bandFrame.origin.y += direction * bandFrame.height();
    bar->setFrame(barFrame);
    band->setFrame(bandFrame);
  });
  if (barShown) {
    ui::StatusBar::shared().setHidden(true, ui::StatusBarAnimation::Slide);
  } else if (portrait) {
    // In landscape the status bar stays hidden when the bars come back.
    ui::StatusBar::shared().setHidden(false, ui::StatusBarAnimation::Slide);
  }
}

// ---- Saving ----

void TQImageBrowseView::onClickSaveBtn() {
  const auto imageView = pageImageAt(currentPage_);
  if (!imageView || !imageView->image()) return;
  const auto png = imageView->image()->pngData();
  // Off while saving, so that a second tap cannot store the same photo twice.
  btnRight_->setEnabled(false);
  AMToastView::toastView()->showLoading("正在保存...", {});
  std::weak_ptr<TQImageBrowseView> weak = self();
  // Copied now because the user may swipe before the library answers, and savedPhotos_ must record
  // the page that was saved.
  const long page = currentPage_;
  device::Services::photoLibrary()->saveImage(
      device::ImageData(png ? png->begin() : device::ImageData().begin(),
                        png ? png->end() : device::ImageData().end()),
      kAlbumName, [weak, page](const std::optional<base::Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        auto toast = AMToastView::toastView();
        toast->hideImmediately();
        self->btnRight_->setEnabled(true);
        // A failed save leaves the button on for another try; refused access to the album gets its
        // own message.
        if (error) {
          const bool denied = error->code == device::kAssetsLibraryAccessUserDeniedError;
          toast->showMessage(denied ? "保存失败，未允许访问相册" : "图片保存失败",
                             ui::Image::named(AMToastView::kErrorIconName), 1);
          return;
        }
        toast->showMessage("图片已保存到本地", ui::Image::named(AMToastView::kSuccessIconName), 1);
        self->btnRight_->setEnabled(false);
        if (std::find(self->savedPhotos_.begin(), self->savedPhotos_.end(), page) ==
            self->savedPhotos_.end()) {
          self->savedPhotos_.push_back(page);
        }
      });
}

// ---- Turning ----

void TQImageBrowseView::onDeviceOrientationChange() {
  const auto orientation = device::currentDeviceOrientation();
  using O = device::DeviceOrientation;
  // Only upright and the two sideways positions cause a layout. Ignored readings do not touch
  // previousOrientation_, so laying the phone flat and lifting it the same way changes nothing.
  // The value starts empty, so the first usable reading is always laid out.
  if (orientation == O::PortraitUpsideDown || orientation == O::FaceUp ||
      orientation == O::FaceDown || orientation == O::Unknown ||
      orientation == previousOrientation_) {
    return;
  }
  previousOrientation_ = orientation;
  if (auto page = pageAt(currentPage_)) page->setZoomScale(1, true);
  // The block captures by reference and sets the status bar orientation that is read just below,
  // so it must run before animate() returns.
  ui::View::animate(ui::statusBarOrientationAnimationDuration(), [&] {
    if (orientation == O::LandscapeLeft || orientation == O::LandscapeRight) {
      layOutLandscape(orientation);
    } else {
      layOutPortrait();
    }
  });
  const double factor = ui::isLandscape(ui::statusBarOrientation()) ? 0.8 : 0.95;
  // Loaded pictures still have frames made for the old pager size, so they are refitted on all
  // pages, not just the visible one.
  for (long i = 0; i < static_cast<long>(pages_.size()); ++i) {
    if (auto imageView = pageImageAt(i); imageView && imageView->image()) {
      fitImageView(*imageView, imageView->image()->size(), factor);
    }
  }
  // The page frames have moved, so the pager is put back on the current page.
  svPhoto_->setCurrentPageIndex(static_cast<std::size_t>(currentPage_));
}

void TQImageBrowseView::layOutLandscape(device::DeviceOrientation orientation) {
  const double w = bounds().width(), h = bounds().height();
  ui::StatusBar::shared().setHidden(true);
  ui::setStatusBarOrientation(ui::InterfaceOrientation::LandscapeRight, true);
  isHorizontal_ = true;
  const double turn =
      orientation == device::DeviceOrientation::LandscapeLeft ? M_PI / 2 : 3 * M_PI / 2;
  vBrowse_->setTransform(ui::AffineTransform::makeRotation(turn));
  // Turned, its frame covers the browser: a landscape page (H × W) round the browser's centre.
  vBrowse_->setBounds({0, 0, h, w});
  // Bounds and centre are set because a frame is not reliable under a rotation. In a 320 × 568
  // browser the bounds are 568 × 320 round (160, 284), which a quarter turn makes cover 320 × 568.
  vBrowse_->setCenter({w / 2, h / 2});
  svPhoto_->setFrame({0, 0, h, w});
  vBar_->setFrame({0, 0, h, kLandscapeBarHeight});
  ui::Rect save = btnRight_->frame();
  save.origin.x = h - save.width();
  btnRight_->setFrame(save);
  // The buttons keep their portrait height here, so the bottom inset of 20 lifts their content by
  // 10 into the landscape bar.
  btnRight_->setTitleEdgeInsets({0, 0, 20, 15});
  btnLeft_->setImageEdgeInsets({0, 10, 20, 0});
  btnLeft_->setTitleEdgeInsets({0, 10, 20, 0});
  labTitle_->setFrame(vBar_->bounds());
  showLoadingWhileMissing();
  const double band = vThumbnail_->frame().height();
  // Inside the turned view the height is w, so with w = 320 the strip starts at 320 - 73 = 247.
  vThumbnail_->setFrame({0, w - band, h, band});
  svThumbnail_->setFrame({0, 0, vThumbnail_->frame().width(), svThumbnail_->frame().height()});
  for (long i = 0; i < static_cast<long>(pages_.size()); ++i) pages_[i]->setFrame({i * h, 0, h, w});
}

void TQImageBrowseView::layOutPortrait() {
  const double w = bounds().width(), h = bounds().height();
  isHorizontal_ = false;
  ui::StatusBar::shared().setHidden(false);
  ui::setStatusBarOrientation(ui::InterfaceOrientation::Portrait, true);
  // The rotation is removed first, since the frame set next is only meaningful on an unturned
  // view.
  vBrowse_->setTransform(ui::AffineTransform::identity());
  vBrowse_->setFrame({0, 0, w, h});
  svPhoto_->setFrame({0, 0, w, h});
  for (long i = 0; i < static_cast<long>(pages_.size()); ++i) {
    pages_[i]->setFrame({i * w, 0, w, h});
    // Drops the content size left from zooming; with an empty one adjustImageViewFrame() centres
    // on the page.
    std::static_pointer_cast<ui::ScrollView>(pages_[i])->setContentSize({});
  }
  vBar_->setFrame({0, 0, w, kBrowseBarHeight});
  labTitle_->setFrame({0, vBar_->frame().height() - 44, vBar_->frame().width(), 44});
  ui::Rect save = btnRight_->frame();
  save.origin.x = w - save.width();
  save.size.height = vBar_->frame().height();
  btnRight_->setFrame(save);
  // Other numbers than in buildBar() but the same place: 20 cut from the top moves the centre down
  // by 10, just as 20 added at the bottom does.
  btnRight_->setTitleEdgeInsets({20, 0, 0, 15});
  ui::Rect back = btnLeft_->frame();
  back.size.height = vBar_->frame().height();
  btnLeft_->setFrame(back);
  btnLeft_->setImageEdgeInsets({0, 10, -20, 0});
  btnLeft_->setTitleEdgeInsets({0, 10, -20, 0});
  showLoadingWhileMissing();
  const double band = vThumbnail_->frame().height();
  vThumbnail_->setFrame({0, h - band, w, band});
  svThumbnail_->setFrame({0, 0, vThumbnail_->frame().width(), svThumbnail_->frame().height()});
}

// The overlay goes when a picture arrives; shown over a picture that is already there it would
// stay and take every touch.
void TQImageBrowseView::showLoadingWhileMissing() {
  const auto imageView = pageImageAt(currentPage_);
  if (imageView && !imageView->image()) ui::ProgressHUD::showWithStatus(kLoadingText);
}

// ---- Closing ----

void TQImageBrowseView::onClickBackBtn() {
  // Orientation handling stops first, so that a late change cannot turn the status bar again after
  // it is set back to portrait.
  base::cancelPreviousPerformRequests(this, kOrientationRequest);
  base::NotificationCenter::defaultCenter().removeObserver(this);
  ui::StatusBar::shared().setHidden(false);
  ui::setStatusBarOrientation(ui::InterfaceOrientation::Portrait, false);
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
