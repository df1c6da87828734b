/*
 * Shows a fraction as a coloured strip whose width is worked out only in layoutSubviews, so a new
 * value and a new size take the same path.
 */
#include "platform/ui/progress_view.h"

#include <algorithm>

namespace ui {

QV_REGISTER_CLASS(ProgressView)

void ProgressView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setUserInteractionEnabled(false);
  setBackgroundColor(Color::fromRGB(183, 183, 183));
  bar_ = View::create({0, 0, 0, kBarHeight});
  bar_->setBackgroundColor(Color::fromRGB(22, 126, 251));
  addSubview(bar_);
}

void ProgressView::setFrame(const Rect& frame) {
  // Keeps the origin and width but drops the height the caller asked for.
  View::setFrame({frame.minX(), frame.minY(), frame.width(), kBarHeight});
}

void ProgressView::setProgress(float progress) {
  progress_ = std::clamp(progress, 0.0f, 1.0f);
  setNeedsLayout();
  layoutIfNeeded();
}

Color ProgressView::progressTintColor() const { return *bar_->backgroundColor(); }

void ProgressView::setProgressTintColor(const Color& color) { bar_->setBackgroundColor(color); }

Color ProgressView::trackTintColor() const { return *backgroundColor(); }

void ProgressView::setTrackTintColor(const Color& color) { setBackgroundColor(color); }

void ProgressView::layoutSubviews() {
  // For example, 265 points wide at 0.31 gives a strip 82.15 points wide.
  bar_->setFrame({0, 0, bounds().width() * progress_, kBarHeight});
}

}  // namespace ui
