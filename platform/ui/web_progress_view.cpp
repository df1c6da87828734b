#include "platform/ui/web_progress_view.h"

#include <algorithm>

namespace ui {

QV_REGISTER_CLASS(WebProgressView)

void WebProgressView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setUserInteractionEnabled(false);
  setAutoresizingMask(Autoresizing::FlexibleWidth);
  setOpaque(false);
  bar_ = View::create({0, 0, 0, bounds().height()});
  bar_->setBackgroundColor(Color::fromRGB(22, 126, 251));
  bar_->setAlpha(0);
  addSubview(bar_);
}

void WebProgressView::setProgress(double progress, bool animated) {
  progress = std::clamp(progress, 0.0, 1.0);
  // Complete stays complete: a page's emulated progress may go on offering values past the end,
  // which would otherwise stretch the faded bar and shrink it again at every offer.
  if (progress >= 1 && progress_ >= 1) return;
  bool growing = progress > progress_;
  progress_ = progress;
  Rect target{0, 0, bounds().width() * progress, bounds().height()};
  auto bar = bar_;
  View::animate(animated && growing ? kBarAnimationDuration : 0, 0,
                AnimationOption::AllowUserInteraction, [bar, target] { bar->setFrame(target); });
  if (progress >= 1) {
    // Done: the bar fades, then waits at zero width for the next page.
    View::animate(
        animated ? kFadeAnimationDuration : 0, animated ? kFadeOutDelay : 0,
        AnimationOption::AllowUserInteraction, [bar] { bar->setAlpha(0); },
        [weak = weakSelf()](bool) {
          auto self = weak.lock();
          if (!self || self->progress_ < 1) return;
          self->bar_->setFrame({0, 0, 0, self->bounds().height()});
        });
  } else {
    View::animate(animated ? kFadeAnimationDuration : 0, 0, AnimationOption::AllowUserInteraction,
                  [bar] { bar->setAlpha(1); });
  }
}

void WebProgressView::layoutSubviews() {
  bar_->setFrame({0, 0, bounds().width() * (progress_ >= 1 && bar_->alpha() == 0 ? 0 : progress_),
                  bounds().height()});
}

}  // namespace ui
