/*
 * Lays the launch picture behind the page with a clear button across its bottom, and counts the
 * taps on that button until one opens the report. The count lives only in this view, so a new page
 * starts at zero.
 */
#include "app/services/TQAboutUs.h"

#include "app/core/util/OMG.h"
#include "app/services/TQTestView.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQAboutUs)

namespace {

constexpr int kAboutOpeningTap = 5;  // taps counted before the one that opens the report
constexpr double kAboutImageRise = 10;

}  // namespace

void TQAboutUs::initWithFrame(const ui::Rect& frame) {
  TQTabPageView::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(199, 199, 199));
  const ui::Rect screen = ui::Screen::main().bounds();
  const std::string name = ImageUtil::launchImageNameForHeight(screen.height());
  auto image = ui::ImageView::create(ui::Image::named(name));
  image->setFrame(screen);
  image->setCenter({frame.width() / 2, frame.height() / 2 - kAboutImageRise});
  // Index 0 puts the picture beneath subviews already present; the strip then goes in at 1, above
  // the picture.
  insertSubview(image, 0);

  btnStrip_ = ui::Button::create({0, frame.height() - kStripHeight, frame.width(), kStripHeight});
  btnStrip_->setBackgroundColor(ui::Color::clear());
  btnStrip_->addTarget(this, &TQAboutUs::onClickStrip, ui::ControlEvent::TouchUpInside);
  insertSubview(btnStrip_, 1);
}

void TQAboutUs::onClickStrip() {
  // Taps one to five only raise the count and return; the sixth finds it at 5 and goes on.
  if (touchCount_ != kAboutOpeningTap) {
    ++touchCount_;
    return;
  }
  if (auto navigator = TQViewController::sharedNavigator())
    navigator->openView(TQTestView::create(bounds()), 4, 0);
  // A tap the debounce refuses leaves the count at 5: the next tap opens the report again.
  if (OMG::isValidClick()) touchCount_ = 0;
}
