/*
 * Stacks the launch image, a still advert, a web view for animated adverts and the tap areas, and
 * switches between them by hiding and showing. initWithFrame builds the whole tree with just the
 * launch image visible; setAdImage or setAdGifWithPath later reveals one kind of advert along with
 * the skip control. Positions are recorded as pins while building and take effect in
 * layoutSubviews. Taps go from the clear buttons through the onClick handlers to the weakly held
 * delegate.
 */
#include "app/shell/TQPreLaunchView.h"

#include "app/core/storage/TQCacheManager.h"
#include "app/uikit/ImageUtil.h"
#include "platform/device/device_profile.h"
#include "platform/device/services.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/web/web_view.h"

QV_REGISTER_CLASS(TQPreLaunchView)

namespace {

using Attribute = ui::LayoutConstraints::Attribute;

bool isTablet() { return device::Services::profile().idiom == device::UserInterfaceIdiom::Pad; }

// Measures the main screen, not the view: the subviews are built inside initWithFrame, and
// create() may have been given an empty frame.
double screenHeight() { return ui::Screen::main().bounds().size.height; }

std::shared_ptr<ui::Button> clearButton() {
  auto button = ui::Button::create();
  button->setBackgroundColor(ui::Color::clear());
  return button;
}

}  // namespace

void TQPreLaunchView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  createSubViewsAndConstraints();
}

std::string TQPreLaunchView::launchImageNameForHeight(double height) {
  return ImageUtil::launchImageNameForHeight(height);
}

std::string TQPreLaunchView::launchImageName() {
  if (isTablet()) {
    return device::Services::profile().systemVersionAtLeast("7") ? "LaunchImage-700-Portrait"
                                                                 : "LaunchImage-Portrait";
  }
  return launchImageNameForHeight(screenHeight());
}

std::shared_ptr<ui::Image> TQPreLaunchView::bgImage() {
  setBackgroundColor(ui::Color::white());
  return ui::Image::named(launchImageName());
}

// Phone heights must match exactly; any other height falls through to 108. A 667-point screen
// gives an advert ending at 667 - 140 = 527, a 568-point one at 568 - 108 = 460.
double TQPreLaunchView::adViewBottomGap() {
  if (isTablet()) return 162;
  const double height = screenHeight();
  if (height == 667) return 140;
  if (height == 736) return 162;
  return 108;
}

void TQPreLaunchView::setDelegate(std::shared_ptr<TQPreLaunchViewDelegate> delegate) {
  // The view keeps a weak reference, so the caller must own the delegate; once its last owner lets
  // go, taps are dropped.
  ui::checkDelegateHeld(delegate, "TQPreLaunchView::setDelegate");
  delegate_ = delegate;
}

// The order of the addSubview calls is the stacking order. The skip button comes last so that it
// lies above the advert's tap area and a tap on it is not taken as a tap on the advert.
void TQPreLaunchView::createSubViewsAndConstraints() {
  const auto& self_ = self();

  vBgImage_ = ui::ImageView::create(bgImage());
  vBgImage_->setUserInteractionEnabled(true);
  addSubview(vBgImage_);
  layout_.pin(vBgImage_, Attribute::Top, self_, Attribute::Top)
      .pin(vBgImage_, Attribute::Left, self_, Attribute::Left)
      .pin(vBgImage_, Attribute::Right, self_, Attribute::Right)
      .pin(vBgImage_, Attribute::Bottom, self_, Attribute::Bottom);

  vAdImage_ = ui::ImageView::create();
  vAdImage_->setBackgroundColor(ui::Color::clear());
  vAdImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
  vAdImage_->setClipsToBounds(true);
  addSubview(vAdImage_);
  layout_.pin(vAdImage_, Attribute::Top, self_, Attribute::Top)
      .pin(vAdImage_, Attribute::Left, self_, Attribute::Left)
      .pin(vAdImage_, Attribute::Right, self_, Attribute::Right)
      .pin(vAdImage_, Attribute::Bottom, self_, Attribute::Bottom, -adViewBottomGap());

  vWeb_ = web::WebView::create();
  vWeb_->setBackgroundColor(ui::Color::clear());
  vWeb_->setScalesPageToFit(true);
  vWeb_->setUserInteractionEnabled(true);
  addSubview(vWeb_);
  // Tied to the advert image's bottom edge, so both kinds of advert leave the same strip free and
  // the gap is set in one place.
  layout_.pin(vWeb_, Attribute::Top, self_, Attribute::Top)
      .pin(vWeb_, Attribute::Bottom, vAdImage_, Attribute::Bottom)
      .pin(vWeb_, Attribute::Left, self_, Attribute::Left)
      .pin(vWeb_, Attribute::Right, self_, Attribute::Right);
  // An animated advert takes its taps through a button over the whole page.
  auto webCover = clearButton();
  webCover->addTarget(this, &TQPreLaunchView::onClickBtnImage, ui::ControlEvent::TouchUpInside);
  vWeb_->addSubview(webCover);
  // The pins have not been applied yet, so the cover starts from whatever bounds the web view has
  // now and relies on the flexible mask to grow with it.
  webCover->setFrame(vWeb_->bounds());
  webCover->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);

  btnImage_ = clearButton();
  btnImage_->addTarget(this, &TQPreLaunchView::onClickBtnImage, ui::ControlEvent::TouchUpInside);
  addSubview(btnImage_);
  layout_.pin(btnImage_, Attribute::Top, vAdImage_, Attribute::Top)
      .pin(btnImage_, Attribute::Width, vAdImage_, Attribute::Width)
      .pin(btnImage_, Attribute::Bottom, vAdImage_, Attribute::Bottom);

  labSkip_ = ui::Label::create();
  labSkip_->setBackgroundColor(ui::Color::fromWhite(0, 0.7));
  labSkip_->setText(kSkipText);
  labSkip_->setTextColor(ui::Color::white());
  labSkip_->setFont(ui::Font::systemFont(13));
  labSkip_->setTextAlignment(ui::TextAlignment::Center);
  labSkip_->layer()->setCornerRadius(2);
  labSkip_->layer()->setMasksToBounds(true);
  addSubview(labSkip_);
  // On a view 320 points wide the label spans 220 to 300 across and 10 to 30 down; the button
  // below spans 210 to 310 and 10 to 55.
  layout_.pin(labSkip_, Attribute::Top, self_, Attribute::Top, 10)
      .pin(labSkip_, Attribute::Left, self_, Attribute::Right, -100)
      .set(labSkip_, Attribute::Width, 80)
      .set(labSkip_, Attribute::Height, 20);

  // Reaches 10 points past the label on every side but the top: an easier target.
  btnSkip_ = clearButton();
  btnSkip_->addTarget(this, &TQPreLaunchView::onClickBtnSkip, ui::ControlEvent::TouchUpInside);
  addSubview(btnSkip_);
  layout_.pin(btnSkip_, Attribute::Top, self_, Attribute::Top, 10)
      .pin(btnSkip_, Attribute::Left, self_, Attribute::Right, -110)
      .set(btnSkip_, Attribute::Width, 100)
      .set(btnSkip_, Attribute::Height, 45);

  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           vAdImage_, vWeb_, btnImage_, btnSkip_, labSkip_})
    view->setHidden(true);
}

void TQPreLaunchView::layoutSubviews() {
  ui::View::layoutSubviews();
  layout_.apply();
}

void TQPreLaunchView::showAdvert(bool image) {
  // The still image and the web view exclude each other, while the tap area and the skip control
  // serve both modes. Nothing in this class hides those again once an advert has been shown.
  vAdImage_->setHidden(!image);
  vWeb_->setHidden(image);
  for (const auto& view :
       std::initializer_list<std::shared_ptr<ui::View>>{btnImage_, btnSkip_, labSkip_})
    view->setHidden(false);
}

void TQPreLaunchView::setAdImage(const std::shared_ptr<ui::Image>& image) {
  showAdvert(true);
  vAdImage_->setImage(image);
}

void TQPreLaunchView::setAdGifWithPath(const std::string& path) {
  showAdvert(false);
  // An image missing from the cache becomes empty data: the web view and the skip control are
  // shown all the same. The string_view carries its length, so zero bytes in the image do not cut
  // it short, and it borrows from `bytes`, which must outlive the call.
  const auto bytes = TQCacheManager::loadImageWhitName(path).value_or(base::Bytes());
  vWeb_->loadData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  "image/gif", "", path);
}

void TQPreLaunchView::setTimerCount(long count) {
  labSkip_->setText(std::string(kSkipText) + std::to_string(count) + "s");
}

void TQPreLaunchView::onClickBtnImage(ui::Control&) {
  if (auto listener = delegate()) listener->preLaunchViewDidClickAdImage(*this);
}

void TQPreLaunchView::onClickBtnSkip(ui::Control&) {
  if (auto listener = delegate()) listener->preLaunchViewDidClickSkip(*this);
}
