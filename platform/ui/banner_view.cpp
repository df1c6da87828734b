/*
 * Slides a coloured strip with one or two labels into the top of a view and out again. showInView
 * measures the labels, parks the banner just above the view's top edge, animates it down and, for
 * a positive duration, schedules hide. hide, called by the timer, a tap or the application, drops
 * the pending request, moves the banner away, removes it and runs the hidden handler. The showing_
 * flag makes a repeated show or hide do nothing.
 */
#include "platform/ui/banner_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/timer.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

constexpr double kBannerPadding = 12;
constexpr const char* kHideName = "banner-hide";

Color colourOf(BannerStyle style) {
  switch (style) {
    case BannerStyle::Success:
      return Color::fromRGB(76, 175, 80);
    case BannerStyle::Warning:
      return Color::fromRGB(255, 152, 0);
    case BannerStyle::Error:
      return Color::fromRGB(244, 67, 54);
    case BannerStyle::Info:
      return Color::fromRGB(33, 150, 243);
  }
  // Reached only by a value outside the enumerators.
  return Color::black();
}

}  // namespace

QV_REGISTER_CLASS(BannerView)

std::shared_ptr<BannerView> BannerView::create(std::string title,
                                               std::optional<std::string> subtitle,
                                               BannerStyle style) {
  auto banner = makeView<BannerView>(Rect{});
  banner->style_ = style;
  banner->setBackgroundColor(colourOf(style));
  banner->titleLabel_->setText(std::move(title));
  banner->subtitleLabel_->setText(subtitle);
  // The hidden state also tells layout and the height calculation to leave the subtitle out.
  banner->subtitleLabel_->setHidden(!subtitle);
  return banner;
}

void BannerView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setUserInteractionEnabled(false);
  titleLabel_ = Label::create();
  titleLabel_->setFont(Font::boldSystemFont(16));
  titleLabel_->setTextColor(Color::white());
  titleLabel_->setNumberOfLines(0);
  subtitleLabel_ = Label::create();
  subtitleLabel_->setFont(Font::systemFont(14));
  subtitleLabel_->setTextColor(Color::white());
  subtitleLabel_->setNumberOfLines(0);
  addSubview(titleLabel_);
  addSubview(subtitleLabel_);
}

// The scheduled hide captures a bare `this`, so it must not outlive the banner.
BannerView::~BannerView() { base::cancelPreviousPerformRequests(this); }

void BannerView::setTitleFont(const Font& font) {
  titleLabel_->setFont(font);
  setNeedsLayout();
}

void BannerView::setSubtitleFont(const Font& font) {
  subtitleLabel_->setFont(font);
  setNeedsLayout();
}

void BannerView::setTapHandler(std::function<void()> handler) {
  tapHandler_ = std::move(handler);
  // Passing an empty handler turns touches off again.
  setUserInteractionEnabled(tapHandler_ != nullptr);
}

double BannerView::contentTop() const { return topInset_ + kBannerPadding; }

void BannerView::layoutSubviews() {
  // A banner narrower than both paddings, such as one still at its zero frame, would otherwise get
  // a negative width.
  double width = std::max(0.0, bounds().width() - 2 * kBannerPadding);
  double y = contentTop();
  double title = std::ceil(titleLabel_->sizeThatFits({width, 0}).height);
  titleLabel_->setFrame({kBannerPadding, y, width, title});
  y += title;
  if (!subtitleLabel_->isHidden()) {
    double subtitle = std::ceil(subtitleLabel_->sizeThatFits({width, 0}).height);
    // The 2-point gap is counted in showInView's height too; change both together.
    subtitleLabel_->setFrame({kBannerPadding, y + 2, width, subtitle});
  }
}

void BannerView::showInView(const std::shared_ptr<View>& view) {
  if (!view || showing_) return;
  showing_ = true;
  Rect onScreen = view->convertRectToView(view->bounds(), nullptr);
  // Must be set before layout, because contentTop adds it above the title.
  topInset_ = onScreen.minY() <= 0 ? 20 : 0;
  double width = view->bounds().width();
  double textWidth = width - 2 * kBannerPadding;
  // At the top of the screen a title 20 high needs 20 + 12 + 20 + 12 = 64 points; a subtitle 17
  // high adds 2 + 17, making 83.
  double height = topInset_ + kBannerPadding +
                  std::ceil(titleLabel_->sizeThatFits({textWidth, 0}).height) +
                  (subtitleLabel_->isHidden()
                       ? 0
                       : 2 + std::ceil(subtitleLabel_->sizeThatFits({textWidth, 0}).height)) +
                  kBannerPadding;
  Rect rest{view->bounds().minX(), view->bounds().minY(), width, height};
  setFrame(rest.offsetBy(0, -height));
  view->addSubview(sharedFromThis());
  // Puts the labels in place first, so that the animation only has to move the banner's own frame.
  layoutIfNeeded();
  auto self = this->self();
  View::animate(kSlideDuration, 0, AnimationOption::AllowUserInteraction,
                [self, rest] { self->setFrame(rest); });
  if (duration_ > 0) {
    // The delay includes the slide, so the duration counts from when the banner is fully down:
    // 3.25 seconds after the call by default.
    base::performAfterDelay(
        self, kSlideDuration + duration_, [this] { hide(true); }, kHideName);
  }
}

void BannerView::hide(bool animated) {
  if (!showing_) return;
  // Cleared before the animation, so a timer or tap during the slide up does not start a second
  // one.
  showing_ = false;
  base::cancelPreviousPerformRequests(this, kHideName);
  auto self = this->self();
  // The captured reference keeps the banner alive after its superview lets go of it, until the
  // handler has run.
  auto finish = [self](bool) {
    self->removeFromSuperview();
    if (self->hiddenHandler_) {
      // Runs a copy, so the handler may replace hiddenHandler_ while it runs.
      auto handler = self->hiddenHandler_;
      handler();
    }
  };
  if (!animated) return finish(true);
  Rect away = frame().offsetBy(0, -frame().height());
  View::animate(
      kSlideDuration, 0, AnimationOption::AllowUserInteraction,
      [self, away] { self->setFrame(away); }, finish);
}

void BannerView::touchesEnded(const TouchSet&, const Event&) {
  if (!tapHandler_) return;
  // The handler may drop the last outside reference to the banner, and hide still has to run after
  // it. If the handler hid the banner itself, that call returns at once.
  auto keep = sharedFromThis();
  auto handler = tapHandler_;
  handler();
  hide(true);
}

}  // namespace ui
