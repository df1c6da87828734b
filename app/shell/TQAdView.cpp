/*
 * Builds an advert from a JSON description and opens its detail page when the button is tapped.
 * loadAdContent keeps the description, puts up a launch image as placeholder and starts the image
 * load; the load's callback passes the arrived image to showAdvert, which recomposes it and counts
 * the showing. onClick reads the link from the kept description, so nothing has to be handed to
 * the button.
 */
#include "app/shell/TQAdView.h"

#include <nlohmann/json.hpp>

#include "app/shell/MainViewController.h"
#include "app/shell/TQPreLaunchView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/ImageUtil.h"
#include "app/web/TQWebDetailViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQAdView)

namespace {

constexpr int kAdOpenFromRight = 1;
constexpr int kAdRemoveBelow = 1;
const ui::Color kHighlightColor = ui::Color::fromRGB(11, 149, 255);

}  // namespace

bool TQAdView::loadAdContent(const base::Json& content) {
  if (!content.is_object() || content.empty()) return false;
  // Stored before the address is checked, so adInfo() returns the new description even when this
  // call ends in false.
  adInfo_ = content;
  const auto& imageUrl = base::member(content, "imageurl");
  // Unlike the start-up advert's, this test minds the case.
  if (!imageUrl.is_string() || !imageUrl.get<std::string>().starts_with("http")) return false;

  auto placeholder = ui::Image::named(
      TQPreLaunchView::launchImageNameForHeight(ui::Screen::main().bounds().size.height));
  auto imageView = ui::ImageView::create(bounds());
  addSubview(imageView);
  // The load may finish after the views are gone, so the callback holds both weakly and does
  // nothing then. A load that brings no image skips showAdvert, and no "adShow" is counted.
  std::weak_ptr<TQAdView> weak = std::static_pointer_cast<TQAdView>(self());
  std::weak_ptr<ui::ImageView> weakImageView = imageView;
  FadeImageLoading::setImageWithURL(
      *imageView, imageUrl.get<std::string>(), placeholder, false, 0, {},
      [weak, weakImageView](const std::shared_ptr<ui::Image>& image,
                            const std::optional<base::Error>&, net::ImageCacheType,
                            const std::optional<std::string>&) {
        auto self = weak.lock();
        auto view = weakImageView.lock();
        if (self && view && image) self->showAdvert(image, *view);
      });

  if (!base::stringValue(base::member(content, "linkurl")).empty()) {
    const double width = bounds().size.width;
    // Keeps 10 points free at the right: in a view 375 wide the button runs from 285 to 365.
    auto button = ui::Button::create({width - 90, 10, 80, 30});
    button->setTitle(kDetailTitle, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(18));
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->setTitleColor(kHighlightColor, ui::ControlState::Highlighted);
    button->addTarget(this, &TQAdView::onClick, ui::ControlEvent::TouchUpInside);
    addSubview(button);
  }
  return true;
}

// The advert at twice the view's height, on white of twice the view's size: sharp on any screen,
// whatever the advert's own proportions.
void TQAdView::showAdvert(const std::shared_ptr<ui::Image>& image, ui::ImageView& view) {
  const ui::Size size = bounds().size;
  // A 750 x 1000 image in a 375 x 667 view becomes 1000.5 x 1334, put together with a 750 x 1334
  // white canvas.
  const ui::Size image2x{image->size().width * 2 * size.height / image->size().height,
                         2 * size.height};
  auto scaled = ImageUtil::originImageScaleToSize(image, image2x);
  view.setImage(
      ImageUtil::addImageToImageAndSize(scaled, ImageUtil::createImageWithColor(ui::Color::white()),
                                        {2 * size.width, 2 * size.height}));
  AnalyticsStatistics::event("adShow");
}

void TQAdView::onClick(ui::Control&) {
  AnalyticsStatistics::event("adClick");
  // Set ahead of the navigator test, so the tap is remembered even when there is no navigator to
  // show the page.
  isEnterDetail_ = true;
  auto navigator = MainViewController::sharedVCMain();
  if (!navigator) return;
  auto detail = TQWebDetailViewController::create(navigator->view()->bounds());
  detail->loadWebPage(base::stringValue(base::member(adInfo_, "linkurl")));
  navigator->openView(detail, kAdOpenFromRight, kAdRemoveBelow);
  ui::StatusBar::shared().setHidden(false);
}
