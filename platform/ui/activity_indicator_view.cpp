/*
 * Keeps the state of a spinner whose position comes from the clock, not from counting timer ticks.
 * startAnimating notes the time and starts a timer that only asks for redraws, and currentStep
 * works out the position when drawing needs it. Late or skipped ticks therefore do not slow the
 * turn.
 */
#include "platform/ui/activity_indicator_view.h"

#include <cmath>

#include "platform/base/clock.h"
#include "platform/ui/layer.h"

namespace ui {

QV_REGISTER_CLASS(ActivityIndicatorView)

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(ActivityIndicatorStyle style) {
  double side = style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
  return makeView<ActivityIndicatorView>({0, 0, side, side}, style);
}

void ActivityIndicatorView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setUserInteractionEnabled(false);
  // The constructor stores only the style, so this call derives the matching colour. Any later
  // setStyle likewise replaces a colour given through setColor.
  setStyle(style_);
  setHidden(hidesWhenStopped_);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
  style_ = style;
  color_ = style == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
  setNeedsDisplay();
}

void ActivityIndicatorView::setColor(const Color& color) {
  color_ = color;
  setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // While the spinner turns, the new setting waits for stopAnimating.
  if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
  // A second start leaves the start time alone, so the turn does not jump back to step 0.
  if (animating_) return;
  animating_ = true;
  startTime_ = base::Clock::current().monotonic();
  setHidden(false);
  // A turning spinner nobody can see (a list's footer kept for later, a hidden overlay) asks
  // for no frames; the step it shows follows the clock once it can be seen.
  stepTimer_ = base::Timer::schedule(1.0 / 12, true, [weak = weakSelf()](base::Timer&) {
    if (auto self = weak.lock(); self && self->layer()->canShow()) self->setNeedsDisplay();
  });
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  stepTimer_.invalidate();
  // Matters when the spinner stays in view after stopping: it is redrawn at step 0.
  setNeedsDisplay();
  if (hidesWhenStopped_) setHidden(true);
}

int ActivityIndicatorView::currentStep() const {
  if (!animating_) return 0;
  double elapsed = base::Clock::current().monotonic() - startTime_;
  // After 1.5 seconds, 1.5 * 12 = 18 steps have passed, and 18 % 12 gives step 6.
  return int(std::floor(elapsed * 12)) % 12;
}

Size ActivityIndicatorView::sizeThatFits(const Size&) const {
  double side = style_ == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
  return {side, side};
}

}  // namespace ui
