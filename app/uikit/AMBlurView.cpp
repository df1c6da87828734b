/*
 * Puts a tool bar's layer beneath the view's content to blur what lies behind it, or paints a
 * plain background where no bar exists. Creation and switching on both go through setUp, and
 * whether blurView_ is set decides which of the two the other methods act on.
 */
#include "app/uikit/AMBlurView.h"

#include "app/uikit/AMToolBar.h"
#include "platform/device/services.h"
#include "platform/ui/layer.h"

QV_REGISTER_CLASS(AMBlurView)

namespace {
// The first system version whose bars blur what lies below.
constexpr double kBlurSystemVersion = 7;
}  // namespace

std::shared_ptr<AMBlurView> AMBlurView::create(const ui::Rect& frame) {
  auto view = ui::makeView<AMBlurView>(frame);
  view->setUp();
  return view;
}

void AMBlurView::setUp() {
  setClipsToBounds(true);
  isEnableBlur_ = true;
  if (device::Services::profile().systemVersionNumber() < kBlurSystemVersion) {
    setBlurTintColor(std::nullopt);
    return;
  }
  if (blurView_) return;
  blurView_ = AMToolBar::create(bounds());
  // Laid out by hand, since only the layer joins this view and the bar itself gets no layout pass.
  blurView_->setNeedsLayout();
  blurView_->layoutIfNeeded();
  layer()->insertSublayer(blurView_->layer(), 0);
}

void AMBlurView::setIsEnableBlur(bool enable) {
  if (enable == isEnableBlur_) return;
  if (enable) {
    // The new bar starts without the earlier tint, so a caller that wants it must set it again.
    setUp();
    return;
  }
  isEnableBlur_ = false;
  if (blurView_) {
    // The parent layer holds its sublayers, so dropping blurView_ alone would leave the blur on
    // screen.
    blurView_->layer()->removeFromSuperlayer();
    blurView_ = nullptr;
  } else {
    setBackgroundColor(ui::Color::clear());
  }
}

void AMBlurView::setBlurTintColor(std::optional<ui::Color> color) {
  if (blurView_) {
    blurView_->setBarTintColor(color);
  } else {
    setBackgroundColor(color.value_or(ui::Color::white()));
  }
}

void AMBlurView::layoutSubviews() {
  View::layoutSubviews();
  if (!blurView_) return;
  blurView_->setFrame(bounds());
  // Outside the view tree no layout pass reaches the bar.
  blurView_->layoutIfNeeded();
}
