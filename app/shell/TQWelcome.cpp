/*
 * Builds the guide's whole view tree once, while the frame is being set, and afterwards only
 * reacts to events. When a swipe comes to rest, the page is worked out from the scroll offset; the
 * close button pops in or shrinks away by it and the dots follow. A tap on the button records the
 * page, tells the delegate, brings the status bar back and has the main navigator close the guide.
 */
#include "app/shell/TQWelcome.h"

#include <nlohmann/json.hpp>

#include "app/shell/MainViewController.h"
#include "app/stats/AnalyticsStatistics.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/page_control.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQWelcome)

namespace {

constexpr int kWelcomeCloseFading = 2;
const ui::Color kBackground = ui::Color::fromRGB(236, 238, 240);
const ui::Color kCurrentDot = ui::Color::fromRGB(65, 149, 248);
const ui::Color kOtherDot = ui::Color::fromRGB(223, 243, 253);

}  // namespace

void TQWelcome::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  createSubView();
}

// The height must match exactly, and any height not listed gets the largest set: on a screen 667
// points high page 2 is "750x1334-2", on one of 812 it is "1242x2208-2".
std::string TQWelcome::pageImageName(long number) {
  const double height = ui::Screen::main().bounds().size.height;
  const char* size = height == 480   ? "640x960"
                     : height == 568 ? "640x1136"
                     : height == 667 ? "750x1334"
                                     : "1242x2208";
  return std::string(size) + "-" + std::to_string(number);
}

void TQWelcome::setDelegate(std::shared_ptr<TQWelcomeDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQWelcome::setDelegate");
  // Held weakly, so the caller has to keep the delegate alive; once it is gone the close goes
  // untold.
  delegate_ = delegate;
}

void TQWelcome::createSubView() {
  const ui::Size screen = ui::Screen::main().bounds().size;
  setBackgroundColor(kBackground);
  // Set before the rest, since the content width, the picture loop and the dots all read it.
  pageNumber_ = kPageNumber;

  svScroll_ = ui::ScrollView::create(bounds());
  svScroll_->setPagingEnabled(true);
  svScroll_->setDecelerationRate(ui::ScrollView::kDecelerationRateNormal);
  svScroll_->setShowsHorizontalScrollIndicator(false);
  svScroll_->setShowsVerticalScrollIndicator(false);
  svScroll_->setScrollEnabled(true);
  svScroll_->setDelegate(std::static_pointer_cast<TQWelcome>(self()));
  svScroll_->setContentSize({screen.width * pageNumber_, bounds().size.height});
  addSubview(svScroll_);
  const ui::Size page = svScroll_->bounds().size;
  for (unsigned long i = 0; i < pageNumber_; ++i) {
    auto picture = ui::ImageView::create(ui::Image::named(pageImageName(long(i) + 1)));
    picture->setFrame({page.width * i, 0, page.width, page.height});
    picture->setUserInteractionEnabled(true);
    svScroll_->addSubview(picture);
  }

  btnClose_ = ui::Button::create();
  btnClose_->setBackgroundImage(ui::Image::named("yingdaoye_button"), ui::ControlState::Normal);
  btnClose_->sizeToFit();
  ui::Rect frame = btnClose_->frame();
  // Both offsets from the bottom scale with the width: on a 375 by 667 screen the button's lower
  // edge lies at 579, 88 points up, and that of the dots at 622, 45 points up.
  frame.origin = {(screen.width - frame.size.width) / 2,
                  screen.height - screen.width * 88 / 375 - frame.size.height};
  btnClose_->setFrame(frame);
  btnClose_->addTarget(this, &TQWelcome::onClickCloseBtn, ui::ControlEvent::TouchUpInside);
  btnClose_->setHidden(true);
  // Added to the guide itself and after the scroll view, so that the button lies over the pictures
  // and stays put while they move.
  addSubview(btnClose_);

  pageControl_ = ui::PageControl::create();
  pageControl_->setNumberOfPages(int(pageNumber_));
  pageControl_->setCurrentPageIndicatorTintColor(kCurrentDot);
  pageControl_->setPageIndicatorTintColor(kOtherDot);
  pageControl_->sizeToFit();
  frame = pageControl_->frame();
  frame.origin = {(screen.width - frame.size.width) / 2,
                  screen.height - screen.width * 45 / 375 - frame.size.height};
  pageControl_->setFrame(frame);
  addSubview(pageControl_);
}

void TQWelcome::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  // A sideways swipe turns pages here, so it must not also take the user back.
  setIsSupportGesturesToBack(false);
}

void TQWelcome::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const double width = ui::Screen::main().bounds().size.width;
  // At rest the offset is a multiple of the width: 750 on a screen 375 wide gives 2, the last of
  // three pages counted from 0.
  const int page = int(scrollView.contentOffset().x / width);
  // The animation blocks may outlive the guide, so they hold the button weakly and do nothing once
  // it is gone.
  std::weak_ptr<ui::Button> weak = btnClose_;
  auto scaleTo = [weak](double scale) {
    return [weak, scale] {
      if (auto button = weak.lock())
        button->setTransform(ui::AffineTransform::makeScale(scale, scale));
    };
  };
  if (page == int(pageNumber_) - 1) {
    // Shrunk to nothing before it is unhidden, or it would flash at full size; it then grows to
    // 1.2 and settles at 1.
    btnClose_->setTransform(ui::AffineTransform::makeScale(0, 0));
    btnClose_->setHidden(false);
    ui::View::animate(kPopInDuration, scaleTo(1.2),
                      [settle = scaleTo(1)](bool) { ui::View::animate(kSettleDuration, settle); });
  } else {
    // Hidden only when the shrinking ends, so that it can be seen to go. Between the first two
    // pages this runs on a button that is already hidden.
    ui::View::animate(kPopInDuration, scaleTo(0.1), [weak](bool) {
      if (auto button = weak.lock()) button->setHidden(true);
    });
  }
  pageControl_->setCurrentPage(page);
}

void TQWelcome::onClickCloseBtn(ui::Control&) {
  AnalyticsStatistics::eventAttributes(
      "welcomeView", {{"number", std::to_string(pageControl_->currentPage() + 1)}});
  // Keeps the guide alive through the delegate's call, which may drop another reference to it, and
  // is what the navigator is given to close.
  auto keep = self();
  if (auto listener = delegate()) listener->didCloseWelcomeView(*this);
  ui::StatusBar::shared().setHidden(false, ui::StatusBarAnimation::Fade);
  if (auto navigator = MainViewController::sharedVCMain())
    navigator->closeView(keep, kWelcomeCloseFading);
}
