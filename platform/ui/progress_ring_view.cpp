/*
 * Draws a progress value either as an arc on a track or as a wedge cut out of a veil, and a
 * failure mark for negative values. The setters store a value and ask for a redraw; drawRect works
 * everything out again from the stored values and the bounds. The finished flag links the two
 * fades: finishAnimation sets it and hides the view when its fade ends, and startAnimation clears
 * it to make the view usable again.
 */
#include "platform/ui/progress_ring_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphics_context.h"

namespace ui {
namespace {

// Angles start at the positive x axis, so a quarter turn back is the top of the circle.
constexpr double kTop = -M_PI / 2;

// The red round mark with a white cross.
void drawFailureMark(GraphicsContext& context, const Point& centre, double radius,
                     const Color& colour) {
  context.setFillColor(colour);
  context.fillEllipse({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius});
  // At radius 40 the arms reach 18 from the centre and the line is 7.2 wide; the floor of 1.5
  // keeps the cross readable in small marks.
  double arm = radius * 0.45;
  context.setStrokeColor(Color::white());
  context.setLineWidth(std::max(1.5, radius * 0.18));
  context.setLineCap(LineCap::Round);
  context.beginPath();
  context.moveTo({centre.x - arm, centre.y - arm});
  context.lineTo({centre.x + arm, centre.y + arm});
  context.moveTo({centre.x + arm, centre.y - arm});
  context.lineTo({centre.x - arm, centre.y + arm});
  context.strokePath();
}

}  // namespace

QV_REGISTER_CLASS(ProgressRingView)

std::shared_ptr<ProgressRingView> ProgressRingView::create(const Rect& frame,
                                                           ProgressRingStyle style) {
  return makeView<ProgressRingView>(frame, style);
}

void ProgressRingView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setOpaque(false);
  setUserInteractionEnabled(false);
  // Draws again when the size changes, instead of stretching the old picture.
  setContentMode(ContentMode::Redraw);
}

void ProgressRingView::setProgress(double progress) {
  // Negative input is stored as -1, so progress() doesn't give back the exact value passed.
  progress_ = progress < 0 ? -1 : std::min(progress, 1.0);
  setNeedsDisplay();
  // Only the pie clears itself; a ring at 1 stays as a full circle. Lowering the progress
  // afterwards doesn't bring the pie back, that takes startAnimation.
  if (style_ == ProgressRingStyle::PieOverlay && progress_ >= 1) finishAnimation();
}

void ProgressRingView::setTrackTintColor(const Color& color) {
  trackTint_ = color;
  setNeedsDisplay();
}

void ProgressRingView::setProgressTintColor(const Color& color) {
  progressTint_ = color;
  setNeedsDisplay();
}

void ProgressRingView::setThicknessRatio(double ratio) {
  thicknessRatio_ = std::clamp(ratio, 0.0, 1.0);
  setNeedsDisplay();
}

void ProgressRingView::setVeilColor(const Color& color) {
  veil_ = color;
  setNeedsDisplay();
}

void ProgressRingView::setFailureColor(const Color& color) {
  failure_ = color;
  setNeedsDisplay();
}

void ProgressRingView::startAnimation() {
  // Cleared first, so that a fade-out still running doesn't hide the view when it completes.
  finished_ = false;
  setHidden(false);
  setAlpha(0);
  View::animate(kAnimationDuration, 0, AnimationOption::AllowUserInteraction,
                [this] { setAlpha(1); });
}

void ProgressRingView::finishAnimation() {
  if (finished_) return;
  finished_ = true;
  View::animate(
      kAnimationDuration, 0, AnimationOption::AllowUserInteraction, [this] { setAlpha(0); },
      [weak = weakSelf()](bool) {
        // The view may be gone, or started again, by the time the fade ends; it is hidden only if
        // it still exists and is still finished.
        auto self = weak.lock();
        if (self && self->finished_) self->setHidden(true);
      });
}

void ProgressRingView::drawRect(const Rect&) {
  auto* context = GraphicsContext::current();
  if (!context) return;
  Rect b = bounds();
  Point centre = b.center();
  double radius = std::min(b.width(), b.height()) / 2;
  if (style_ == ProgressRingStyle::PieOverlay) {
    double hole = radius * 0.7;
    // The veil everywhere but the opened part of the pie, and a ring around the hole.
    context->beginPath();
    context->addRect(b);
    // At 0.25 the wedge covers the upper right quarter. At 0 or below none is added and the veil
    // stays whole.
    if (progress_ > 0) {
      context->moveTo(centre);
      context->addArc(centre, hole, kTop, kTop + 2 * M_PI * progress_, true);
      context->closePath();
    }
    context->setFillColor(veil_);
    context->fillPath(true);
    context->setStrokeColor(veil_);
    context->setLineWidth(std::max(1.0, radius * 0.06));
    context->beginPath();
    context->addEllipse({centre.x - hole, centre.y - hole, 2 * hole, 2 * hole});
    context->strokePath();
    if (progress_ < 0) drawFailureMark(*context, centre, radius * 0.35, failure_);
    return;
  }
  if (progress_ < 0) return drawFailureMark(*context, centre, radius, failure_);
  double thickness = radius * thicknessRatio_;
  // A stroke lies half on each side of its path. In an 80-point view the default thickness is 6,
  // so the path runs at 37 and the outer edge meets 40.
  double r = radius - thickness / 2;
  context->setLineWidth(thickness);
  context->setStrokeColor(trackTint_);
  context->beginPath();
  context->addEllipse({centre.x - r, centre.y - r, 2 * r, 2 * r});
  context->strokePath();
  if (progress_ <= 0) return;
  context->setStrokeColor(progressTint_);
  // Flat ends stop the arc exactly at its angle; round ones would show more progress than there
  // is.
  context->setLineCap(LineCap::Butt);
  context->beginPath();
  context->addArc(centre, r, kTop, kTop + 2 * M_PI * progress_, true);
  context->strokePath();
}

}  // namespace ui
