/*
 * Shows a car's photos as sideways paging buttons with a position such as "02/05" over them.
 * reloadPhoto turns the URLs into one page each and puts them into a new endless scroll view,
 * placed under the position box. Each page starts with a placeholder and swaps in its photo from
 * the memory cache or when the download ends. Scrolling reports a raw page index, which becomes
 * the position text, and a change of that text is what counts as a slide for analytics. A tap goes
 * to the delegate with the page's button, whose tag is the photo index.
 */
#include "app/buying/TQThumbnailsView.h"

#include <cmath>
#include <cstdio>

#include "app/buying/BuyingViews.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/device/analytics.h"
#include "platform/device/image_loading.h"
#include "platform/device/services.h"
#include "platform/net/image_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQThumbnailsView)

namespace {

// These place the box at first; createIndexView then replaces its x, width and height by values
// measured from the text, so only the distance from the bottom lasts, with the top at h - 8 - 15.
constexpr double kIndexBoxWidth = 36;
constexpr double kIndexBoxHeight = 15;
constexpr double kIndexBoxBottom = 8;

// Scales `imageView` to cover its page button and centres it there.
void fitCover(ui::ImageView& imageView, const std::shared_ptr<ui::Image>& image,
              const ui::Size& page) {
  imageView.setFrame(TQThumbnailsView::coverFrame(image->size(), page));
  imageView.setImage(image);
}

}  // namespace

std::shared_ptr<TQThumbnailsView> TQThumbnailsView::create(const ui::Rect& frame) {
  return ui::makeView<TQThumbnailsView>(frame);
}

void TQThumbnailsView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  const double w = frame.width();
  const double h = frame.height();
  setClipsToBounds(true);
  addSubview(ViewUtil::initLineWithFrame<ui::View>({0, h - buying_views::hairline(), w,
                                                    buying_views::hairline()},
                                                   buying_views::kLine));
  // Made here and not with the photos, since reloadPhoto hides or shows this box and inserts the
  // scroll view beneath it.
  indexView_ = createIndexView(
      {w * 0.5 - kIndexBoxWidth / 2, h - kIndexBoxBottom - kIndexBoxHeight, kIndexBoxWidth,
       kIndexBoxHeight});
  addSubview(indexView_);
}

std::shared_ptr<ui::View> TQThumbnailsView::createIndexView(const ui::Rect& rect) {
  auto box = ui::View::create(rect);
  box->setBackgroundColor(ui::Color::black());
  box->setAlpha(0.4);
  box->layer()->setCornerRadius(2);
  indexLabel_ = ui::Label::create();
  indexLabel_->setFont(ui::Font::systemFont(12));
  indexLabel_->setBackgroundColor(ui::Color::clear());
  indexLabel_->setTextAlignment(ui::TextAlignment::Center);
  indexLabel_->setTextColor(ui::Color::white());
  indexLabel_->setNumberOfLines(0);
  indexLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  box->addSubview(indexLabel_);
  // The box fits the widest position text, centred; only y of the given rectangle stays.
  indexLabel_->setText("99/99");
  indexLabel_->sizeToFit();
  const ui::Size text = indexLabel_->frame().size;
  box->setFrame({(bounds().width() - text.width - 2) * 0.5, rect.minY(), text.width + 2, text.height + 2});
  indexLabel_->setFrame(box->bounds());
  indexLabel_->setText("");
  return box;
}

void TQThumbnailsView::setDelegate(std::shared_ptr<TQThumbnailsViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQThumbnailsView::setDelegate");
  delegate_ = delegate;
}

std::shared_ptr<ui::View> TQThumbnailsView::photoPage(std::size_t index, const std::string& url) {
  const ui::Size page = bounds().size;
  // Pages lie side by side: with a width of 320, page 2 starts at x = 640.
  auto button = ui::Button::create({double(index) * page.width, 0, page.width, page.height});
  button->setTag(int(index));
  // A covering photo is usually larger than its page in one direction, and without clipping it
  // would spill over the neighbouring pages.
  button->setClipsToBounds(true);
  button->setBackgroundColor(ui::Color::clear());
  button->addTarget(this, &TQThumbnailsView::onClickPhotoBtn, ui::ControlEvent::TouchUpInside);
  auto imageView = ui::ImageView::create({0, 0, page.width, kPlaceholderHeight});
  // The offset keeps the image view's tag apart from the button's, which is the plain index.
  imageView->setTag(int(index) + kImageTagOffset);
  imageView->setImage(ui::Image::named(kPlaceholderImage));
  button->addSubview(imageView);

  auto& cache = net::ImageCache::shared();
  // A photo already in memory is set at once, so the placeholder does not flash and no download
  // starts.
  if (auto image = device::decodedImage(cache.imageFromMemoryCache(cache.cacheKey(url)))) {
    fitCover(*imageView, image, page);
    return button;
  }
  // A page dropped by a reload before its photo came is left alone.
  std::weak_ptr<ui::ImageView> weakImage = imageView;
  cache.download(url, net::kImageLowPriority, {},
                 [weakImage, page](const net::ImagePointer& loaded,
                                   const std::optional<base::Error>&, net::ImageCacheType,
                                   bool finished, const std::string&) {
                   auto view = weakImage.lock();
                   auto image = device::decodedImage(loaded);
                   // Unfinished or failed loads leave the placeholder. The page size is the one
                   // from when the page was built.
                   if (view && finished && image) fitCover(*view, image, page);
                 });
  return button;
}

// Has to be called after the URLs change. It rebuilds all pages and starts again at the first
// photo; without URLs it shows a single "no picture" page and hides the position box.
void TQThumbnailsView::reloadPhoto() {
  std::vector<std::shared_ptr<ui::View>> pages;
  const std::size_t count = thumbimgurls_.size();
  if (count > 0) {
    indexView_->setHidden(false);
    for (std::size_t i = 0; i < count; ++i) pages.push_back(photoPage(i, thumbimgurls_[i]));
    indexLabel_->setText(positionText(0, count));
  } else {
    auto none = ui::ImageView::create(bounds());
    none->setBackgroundColor(ui::Color::white());
    none->setContentMode(ui::ContentMode::Center);
    none->setImage(ui::Image::named(kNoPictureImage));
    pages.push_back(none);
    indexView_->setHidden(true);
  }
  // The old scroll view is taken out before its pointer is replaced, or it would stay on screen
  // beneath the new one.
  if (svPhoto_) svPhoto_->removeFromSuperview();
  svPhoto_ = ISTInfinitePageScrollView::initWithScrollViews(std::move(pages));
  svPhoto_->setFrame(bounds());
  svPhoto_->setInfiniteDelegate(std::static_pointer_cast<TQThumbnailsView>(self()));
  svPhoto_->setShowsHorizontalScrollIndicator(false);
  svPhoto_->setPagingEnabled(true);
  // Goes below the box, which would otherwise be covered by the photos.
  insertSubviewBelow(svPhoto_, indexView_.get());
}

void TQThumbnailsView::onClickPhotoBtn(ui::Control& sender) {
  // The listener is told only when it still exists and the sender really is a button.
  auto* button = dynamic_cast<ui::Button*>(&sender);
  if (auto listener = delegate(); listener && button)
    listener->TQThumbnailsViewOnClickPhotoBtn(*this, *button);
}

std::string TQThumbnailsView::positionText(double rawIndex, std::size_t count) {
  if (count == 0) return {};
  // Over the spare pages at either end the position wraps, as the pages themselves do.
  const long long nearest = std::llrint(static_cast<float>(rawIndex));
  // Made signed before the remainder is taken, because the raw index can be negative and an
  // unsigned count would turn it into a huge number.
  const long long n = static_cast<long long>(count);
  // With 5 photos, raw index -1 gives (-1 + 5) % 5 + 1 = 5, shown as "05/05", and raw index 5
  // gives 0 + 1, shown as "01/05". The added n is needed because C++ keeps the minus sign in a
  // remainder.
  const long long position = ((nearest % n) + n) % n + 1;
  char text[48];
  std::snprintf(text, sizeof text, "%.2lld/%.2zu", position, count);
  return text;
}

ui::Rect TQThumbnailsView::coverFrame(const ui::Size& imageSize, const ui::Size& bounds) {
  double w = bounds.width;
  double h = bounds.height;
  // An image without a size would mean dividing by zero, so it gets the whole page.
  if (imageSize.width <= 0 || imageSize.height <= 0) return {0, 0, w, h};
  // The larger of the two scales wins, so no gap is left, and the overhang is split evenly. A 400
  // x 300 image in 320 x 200 has scales 0.8 and 0.67: the width fits, the height becomes 240, and
  // y = -20.
  if (bounds.width / imageSize.width > bounds.height / imageSize.height)
    h = bounds.width * imageSize.height / imageSize.width;
  else
    w = bounds.height * imageSize.width / imageSize.height;
  return {(bounds.width - w) * 0.5, (bounds.height - h) * 0.5, w, h};
}

void TQThumbnailsView::infiniteScrollViewDidScrollToRawIndex(ISTInfinitePageScrollView&,
                                                             double rawIndex) {
  const std::string text = positionText(rawIndex, thumbimgurls_.size());
  // Scrolling within one page gives the same text again, so only a change of position counts.
  // pageNum_ is sent as a running total, which reloadPhoto does not reset.
  if (indexLabel_->text().value_or("") != text) {
    ++pageNum_;
    device::Services::analytics()->eventAttributesCounter(kSlideEvent, base::Json::object(),
                                                          pageNum_);
  }
  indexLabel_->setText(text);
}
