/*
 * Scrolls and zooms content by moving the origin of the view's bounds, which is the content
 * offset. The pan recognizer drives beginDrag, dragTo and endDrag; a release, an animated offset
 * or an animated zoom becomes one Motion, which startMotion stores and stepMotion advances from
 * the display link until stopMotion clears it. These paths meet in setBounds, which updates the
 * indicators and tells the delegate and observers. applyingMotion_ marks the view's own steps, so
 * that an offset set from elsewhere can be told apart and end an animation. initWithFrame has to
 * run before scrolling is used, as it creates the recognizer.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/base/clock.h"
#include "platform/base/timer.h"
#include "platform/ui/gesture_recognizers.h"

namespace ui {
namespace {

// Releases slower than this (points per second) do not decelerate; a finger held still before
// lifting gives zero. A deceleration's tail slower than this looks still: a touch there is a tap
// on the content.
constexpr double kMinimumFlickSpeed = 20;
// A deceleration stops once it is this close to where it would come to rest.
constexpr double kRestingDistance = 0.5;
// Paging, springing back and scrolling animations take this long, easing out.
constexpr double kSettleDuration = 0.3;
// Indicators fade this long after the content comes to rest.
constexpr double kIndicatorHideDelay = 0.5;
constexpr double kIndicatorMargin = 2.5;
constexpr double kIndicatorMinimumLength = 7;
// scheduleIndicatorHide files its delayed request under this name; beginDrag and showIndicators
// cancel by the same name, so a pending hide cannot take the bars away from a new movement.
constexpr const char* kHideIndicatorsName = "hide-scroll-indicators";

double now() { return base::Clock::current().monotonic(); }

double easeOut(double u) { return 1 - std::pow(1 - u, 3); }

// How far content pulled `excess` points past an edge shows, in a view `dimension` long: the
// further the pull, the less it gives, never reaching the dimension.
double rubberBand(double excess, double dimension) {
  // In a view 600 long, a pull of 100 shows as about 50 points. The excess is expected to be zero
  // or more; rubberBanded passes the distance past the edge without its sign.
  if (dimension <= 0) return 0;
  return (1 - 1 / (excess * 0.55 / dimension + 1)) * dimension;
}

}  // namespace

// The scroll view's pan: it also tells the view when a finger lands and when the touches are over,
// whether or not a drag came of them.
class ScrollViewPanGestureRecognizer : public PanGestureRecognizer {
 public:
  explicit ScrollViewPanGestureRecognizer(std::weak_ptr<ScrollView> scrollView)
      : scrollView_(std::move(scrollView)) {}

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override {
    if (auto view = scrollView_.lock()) {
      if (touches.size() == this->touches().size()) view->panTouchDown();
    }
    // The view is told before the base class sees the touch, so running motion has been noted and
    // stopped before the pan can begin a drag.
    PanGestureRecognizer::touchesBegan(touches, event);
  }
  void reset() override {
    PanGestureRecognizer::reset();
    if (auto view = scrollView_.lock()) {
      view->panTouchesOver();
    }
  }

 private:
  // Weak because the view holds the recognizer in pan_; a strong pointer back would keep both
  // alive for good.
  std::weak_ptr<ScrollView> scrollView_;
};

QV_REGISTER_CLASS(ScrollView)
QV_REGISTER_CLASS(ScrollIndicatorView)

ScrollView::ScrollView() = default;

// The delayed indicator hide captures a bare this, so requests still pending are cancelled before
// the object goes.
ScrollView::~ScrollView() { base::cancelPreviousPerformRequests(this); }

void ScrollView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  setClipsToBounds(true);
  // The recognizer and its handler take a weak reference to the view, which the constructor could
  // not supply. setScrollEnabled and the two delay accessors use pan_ directly, so they may be
  // called only once this has run.
  auto weak = weakSelf();
  pan_ = std::make_shared<ScrollViewPanGestureRecognizer>(weak);
  pan_->addTarget(this, [weak](GestureRecognizer&) {
    if (auto self = weak.lock()) self->handlePan();
  });
  addGestureRecognizer(pan_);
}

// ---- Content ----

void ScrollView::setContentSize(const Size& size) {
  // A new size moves the indicators but leaves the offset alone, even where the range has shrunk
  // below it.
  if (size == contentSize_) return;
  contentSize_ = size;
  updateIndicators();
  notify(ScrollEvent::ContentSizeChanged);
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
  if (insets == contentInset_) return;
  contentInset_ = insets;
  notify(ScrollEvent::ContentInsetChanged);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
  // With content 1000 high, a bottom inset of 50 and a view of 600, the largest y is 450. Content
  // 300 high under a top inset of 64 would give a negative value below the minimum, so the minimum
  // of -64 is used and the range is a single point. This also keeps the ordered bounds that
  // std::clamp requires.
  Point minimum = minimumContentOffset();
  Size size = bounds().size;
  return {std::max(minimum.x, contentSize_.width + contentInset_.right - size.width),
          std::max(minimum.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clampedContentOffset(const Point& offset) const {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(const Point& offset) {
  // Setting an offset ends an offset or zoom animation without its end callbacks. A deceleration
  // keeps running, and stepMotion carries the rest of it along from the new place.
  if (motion_ && motion_->kind != MotionKind::Deceleration) stopMotion(false);
  setBounds(Rect(offset, bounds().size));
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
  if (!animated) return setContentOffset(offset);
  // Asking for the offset already shown returns early: a running motion is not stopped, and no end
  // of animation is reported.
  if (offset == contentOffset()) return;
  if (motion_) stopMotion(false);
  startMotion({.kind = MotionKind::OffsetAnimation,
               .fromOffset = contentOffset(),
               .toOffset = offset,
               .duration = kScrollAnimationDuration});
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Rect visible = bounds();
  Point offset = visible.origin;
  Rect target = rect.standardized();
  // Moves as little as needed on each axis. With 0 to 600 visible, a target from 580 to 640 gives
  // offset 40; a target before the visible part, or larger than it, is aligned by its leading
  // edge.
  if (target.minX() < visible.minX() || target.width() > visible.width()) {
    offset.x = target.minX();
  } else if (target.maxX() > visible.maxX()) {
    offset.x = target.maxX() - visible.width();
  }
  if (target.minY() < visible.minY() || target.height() > visible.height()) {
    offset.y = target.minY();
  } else if (target.maxY() > visible.maxY()) {
    offset.y = target.maxY() - visible.height();
  }
  setContentOffset(clampedContentOffset(offset), animated);
}

// ---- Behaviour ----

void ScrollView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  pan_->setEnabled(enabled);
}

void ScrollView::setDecelerationRate(double rate) {
  // The rate has to stay below 1, since its logarithm is a divisor later and log(1) is 0. At 0.998
  // the time constant is about 0.5 s, at the upper limit of 0.9999 about 10 s.
  decelerationRate_ = std::clamp(rate, 0.5, 0.9999);
}

bool ScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ ||
         contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ ||
         contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

// ---- Geometry overrides ----

void ScrollView::setFrame(const Rect& frame) {
  Rect old = this->frame();
  View::setFrame(frame);
  if (this->frame() != old) {
    updateIndicators();
    notify(ScrollEvent::FrameChanged);
  }
}

void ScrollView::setBounds(const Rect& newBounds) {
  Rect old = bounds();
  // An origin change from outside the view's own steps ends an animation before the new bounds are
  // stored; otherwise the next frame would overwrite them. Decelerations are spared here because
  // stepMotion absorbs such a change.
  if (!applyingMotion_ && newBounds.origin != old.origin && motion_ &&
      motion_->kind != MotionKind::Deceleration) {
    stopMotion(false);
  }
  View::setBounds(newBounds);
  if (newBounds.size != old.size) notify(ScrollEvent::FrameChanged);
  // Only a moved origin counts as scrolling. The subclass hook and the indicators come before the
  // delegate and the observers, so those see the view already up to date.
  if (newBounds.origin == old.origin) return;
  contentOffsetDidChange();
  updateIndicators();
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
  notify(ScrollEvent::DidScroll);
}

// ---- Touches ----

std::shared_ptr<View> ScrollView::hitTest(const Point& point, const Event* event) {
  auto hit = View::hitTest(point, event);
  // A touch on moving content stops it and goes to no content view.
  if (hit && isVisiblyMoving() && !dragging_) return sharedFromThis();
  return hit;
}

bool ScrollView::isVisiblyMoving() const {
  if (!motion_) return false;
  if (motion_->kind != MotionKind::Deceleration || motion_->decay <= 0) return true;
  // The decay's speed now: the distance still to go, spent at the rate the time constant gives.
  const Motion& m = *motion_;
  // A decay over 500 points with a time constant of 0.5 s starts at about 1000 points per second
  // and falls below 20 after about 2 s, though the motion itself lasts some 3.5 s. The last factor
  // matches the normalisation in stepMotion.
  const double distance = std::hypot(m.toOffset.x - m.fromOffset.x, m.toOffset.y - m.fromOffset.y);
  const double elapsed = std::max(0.0, now() - m.start);
  const double speed = distance * std::exp(-elapsed / m.decay) /
                       (m.decay * (1 - std::exp(-m.duration / m.decay)));
  return speed >= kMinimumFlickSpeed;
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer != pan_.get()) return View::gestureRecognizerShouldBegin(recognizer);
  // The pan begins only along an axis the content can move on, so that a sideways drag in a
  // vertical list reaches whatever handles it around or inside the list.
  if (!canCancelContentTouches_ && contentTracking_) return false;
  // The larger share of the movement picks the axis, and a tie counts as vertical.
  Point t = pan_->translationInView(this);
  if (std::fabs(t.x) > std::fabs(t.y)) return canScrollHorizontally();
  return canScrollVertically();
}

bool ScrollView::delaysContentTouches() const { return pan_->delaysTouchesBegan(); }

void ScrollView::setDelaysContentTouches(bool delays) { pan_->setDelaysTouchesBegan(delays); }

bool ScrollView::letContentTouchesBegin(const TouchSet& touches, const Event& event,
                                        View& contentView) {
  if (!touchesShouldBegin(touches, event, contentView)) return false;
  // Records that a content view has taken the touch. gestureRecognizerShouldBegin refuses the pan
  // on this flag when content touches may not be cancelled, and the next panTouchDown clears it.
  contentTracking_ = true;
  return true;
}

void ScrollView::panTouchDown() {
  tracking_ = true;
  contentTracking_ = false;
  // Has to be read before the motion is stopped, since isVisiblyMoving answers false without one.
  // The slow tail of a deceleration is stopped too but leaves the flag false, so that touch still
  // reaches the content.
  touchStoppedMotion_ = isVisiblyMoving();
  if (motion_) stopMotion(false);
}

void ScrollView::panTouchesOver() {
  tracking_ = false;
  touchStoppedMotion_ = false;
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event& event) {
  // While the touch that stopped the motion lasts, this and the three methods below swallow it;
  // the base class would otherwise handle it as an ordinary touch. panTouchesOver lifts the block.
  if (!touchStoppedMotion_) View::touchesBegan(touches, event);
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event& event) {
  if (!touchStoppedMotion_) View::touchesMoved(touches, event);
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event& event) {
  if (!touchStoppedMotion_) View::touchesEnded(touches, event);
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (!touchStoppedMotion_) View::touchesCancelled(touches, event);
}

// ---- Dragging ----

void ScrollView::handlePan() {
  switch (pan_->state()) {
    case GestureRecognizerState::Began:
      beginDrag();
      // beginDrag has just zeroed lastTranslation_, so the whole translation reported at the start
      // is applied as the first step.
      dragTo(pan_->translationInView(this));
      break;
    case GestureRecognizerState::Changed:
      dragTo(pan_->translationInView(this));
      break;
    case GestureRecognizerState::Ended:
      endDrag(pan_->velocityInView(this));
      break;
    case GestureRecognizerState::Cancelled:
      // A cancelled pan ends like a release at zero speed: there is no flick, but content past an
      // edge still springs back and paging still settles on the nearest page.
      endDrag({});
      break;
    default:
      break;
  }
}

void ScrollView::beginDrag() {
  if (motion_) stopMotion(false);
  base::cancelPreviousPerformRequests(this, kHideIndicatorsName);
  dragging_ = true;
  // The logical offset is where the finger would put the content without resistance; the applied
  // one is what was last shown. Both start at the current offset, which may lie past an edge if a
  // spring back was caught midway.
  dragLogicalOffset_ = contentOffset();
  dragAppliedOffset_ = contentOffset();
  lastTranslation_ = {};
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
  notify(ScrollEvent::WillBeginDragging);
  showIndicators();
}

void ScrollView::dragTo(const Point& translation) {
  if (!dragging_) return;
  // The content follows the finger step by step, so that an offset the application sets while
  // dragging (a carousel wrapping round) is where the drag goes on from.
  if (contentOffset() != dragAppliedOffset_) dragLogicalOffset_ = contentOffset();
  Point step = translation - lastTranslation_;
  lastTranslation_ = translation;
  // Content moves against the offset: a finger going down 10 points lowers y by 10. An axis that
  // cannot scroll ignores its part of the step.
  if (canScrollHorizontally()) dragLogicalOffset_.x -= step.x;
  if (canScrollVertically()) dragLogicalOffset_.y -= step.y;
  // Resistance is worked out from the undamped offset each time. Feeding the damped value back in
  // would damp it again with every step and make the pull depend on how many steps it came in.
  dragAppliedOffset_ = rubberBanded(dragLogicalOffset_);
  applyingMotion_ = true;
  setBounds(Rect(dragAppliedOffset_, bounds().size));
  applyingMotion_ = false;
}

Point ScrollView::rubberBanded(const Point& offset) const {
  Point lo = minimumContentOffset(), hi = maximumContentOffset();
  Size size = bounds().size;
  auto axis = [&](double p, double min, double max, double dimension) {
    // Without bouncing the content is pinned to the edge, while the logical offset goes on past
    // it; the finger has to come back that far before the content moves again.
    if (p < min) return bounces_ ? min - rubberBand(min - p, dimension) : min;
    if (p > max) return bounces_ ? max + rubberBand(p - max, dimension) : max;
    return p;
  };
  return {axis(offset.x, lo.x, hi.x, size.width), axis(offset.y, lo.y, hi.y, size.height)};
}

Point ScrollView::restingOffsetForDrag(const Point& velocity) const {
  Point offset = contentOffset();
  if (pagingEnabled_) {
    auto page = [](double position, double length, double speed) {
      if (length <= 0) return position;
      // For pages 375 wide and an offset of 450 the index is 1.2: a flick forward goes to page 2
      // at 750, a flick back or a slow release to page 1 at 375.
      double index = position / length;
      if (speed > kMinimumFlickSpeed) {
        index = std::ceil(index);
      } else if (speed < -kMinimumFlickSpeed) {
        index = std::floor(index);
      } else {
        index = std::round(index);
      }
      return index * length;
    };
    Size size = bounds().size;
    return clampedContentOffset(
        {page(offset.x, size.width, velocity.x), page(offset.y, size.height, velocity.y)});
  }
  // Deceleration keeps `rate` of the speed each millisecond, so it travels speed × τ in all,
  // τ = −1 / (1000 ln rate).
  double tau = -1 / (1000 * std::log(decelerationRate_));
  Point projected = offset;
  if (std::hypot(velocity.x, velocity.y) >= kMinimumFlickSpeed) {
    // At rate 0.998, a release at 1000 points per second projects about 500 points on. The result
    // is left unclamped, because endDrag clamps it again if the range changes during its
    // callbacks.
    projected = {offset.x + velocity.x * tau, offset.y + velocity.y * tau};
  }
  return projected;
}

void ScrollView::endDrag(const Point& fingerVelocity) {
  if (!dragging_) return;
  // The offset moves against the finger, hence the signs; an axis that cannot scroll gets no
  // speed. The delegate is given this in points per millisecond.
  Point velocity{canScrollHorizontally() ? -fingerVelocity.x : 0,
                 canScrollVertically() ? -fingerVelocity.y : 0};
  Point projection = restingOffsetForDrag(velocity);
  Point target = clampedContentOffset(projection);
  if (auto d = delegate()) {
    d->scrollViewWillEndDragging(*this, {velocity.x / 1000, velocity.y / 1000}, target);
  }
  // Notes whether the delegate chose another target. If it did, that choice is kept below; if not,
  // the raw projection is clamped afresh.
  bool delegateMoved = target != clampedContentOffset(projection);
  target = clampedContentOffset(target);
  Point offset = contentOffset();
  double distance = std::hypot(target.x - offset.x, target.y - offset.y);
  bool willDecelerate = distance >= kRestingDistance;
  // Cleared before the callbacks, so a delegate asking about the drag finds it over.
  dragging_ = false;
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
  notify(ScrollEvent::DidEndDragging);
  if (!willDecelerate) {
    // A remainder under half a point is covered at once, with no deceleration callbacks.
    if (distance > 0) setContentOffset(target);
    scrollingDidSettle();
    scheduleIndicatorHide();
    return;
  }
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  // The range may have changed while the release was told (a refresh control keeps itself open
  // by widening the insets): the content comes to rest within the range as it is now.
  target = clampedContentOffset(delegateMoved ? target : projection);
  Motion motion{.kind = MotionKind::Deceleration, .fromOffset = offset, .toOffset = target};
  bool outOfRange = clampedContentOffset(offset) != offset;
  distance = std::hypot(target.x - offset.x, target.y - offset.y);
  // These cases ease out over a fixed time. The distance test also protects the logarithm below,
  // which would turn negative under the resting distance and give a negative duration.
  if (pagingEnabled_ || outOfRange || distance < kRestingDistance) {
    motion.duration = kSettleDuration;
  } else {
    motion.decay = -1 / (1000 * std::log(decelerationRate_));
    // The time an exponential decay needs to come within the resting distance: 500 points at rate
    // 0.998 take 0.5 × ln(1000), about 3.5 s.
    motion.duration = motion.decay * std::log(distance / kRestingDistance);
  }
  startMotion(motion);
}

// ---- Motion on the clock ----

void ScrollView::startMotion(Motion motion) {
  motion.start = now();
  motion_ = motion;
  motionShift_ = {};
  motionApplied_ = motion.fromOffset;
  showIndicators();
  // A motion without length finishes in this call, callbacks included, and needs no display link.
  if (motion.duration <= 0) return stepMotion();
  // A link still running is reused, as when a spring back follows a deceleration. It holds the
  // view weakly, since the view owns the link.
  if (!frameLink_) {
    frameLink_ = DisplayLink::create([weak = weakSelf()] {
      if (auto self = weak.lock()) self->stepMotion();
    });
  }
}

void ScrollView::stepMotion() {
  if (!motion_) return;
  // Callbacks below may drop the last outside reference to the view, so it is held until the step
  // is done. The motion is copied for a like reason: a callback may clear or replace motion_.
  auto keep = sharedFromThis();
  Motion m = *motion_;
  double u = m.duration > 0 ? std::min(1.0, (now() - m.start) / m.duration) : 1.0;
  double p = u;
  if (m.decay > 0) {
    // Dividing by the share covered in the full duration makes p exactly 1 at the end. The plain
    // decay would stop at 0.999 for a 500 point motion and leave the content half a point short.
    p = (1 - std::exp(-u * m.duration / m.decay)) / (1 - std::exp(-m.duration / m.decay));
  } else {
    p = easeOut(u);
  }
  applyingMotion_ = true;
  if (m.kind == MotionKind::ZoomAnimation) {
    // The scale goes first because it changes the content size. The centre is not kept here, as
    // the offset is interpolated on its own towards a target worked out beforehand.
    applyZoomScale(m.fromScale + (m.toScale - m.fromScale) * p, false);
    Point o{m.fromOffset.x + (m.toOffset.x - m.fromOffset.x) * p,
            m.fromOffset.y + (m.toOffset.y - m.fromOffset.y) * p};
    setBounds(Rect(o, bounds().size));
  } else {
    // An offset the application set meanwhile (a carousel wrapping round) shifts the rest of the
    // motion along with it.
    Point current = contentOffset();
    // If the last step put the content at 700 and the application has since moved it to 100, the
    // shift becomes -600 and the remaining steps run 600 lower.
    motionShift_ = motionShift_ + (current - motionApplied_);
    Point o{m.fromOffset.x + (m.toOffset.x - m.fromOffset.x) * p + motionShift_.x,
            m.fromOffset.y + (m.toOffset.y - m.fromOffset.y) * p + motionShift_.y};
    motionApplied_ = o;
    setBounds(Rect(o, bounds().size));
  }
  applyingMotion_ = false;
  // A callback may have stopped the motion during the step; nothing more is then reported for it.
  if (!motion_ || u < 1) return;
  // A deceleration that the application pushed past an edge springs back before it ends.
  if (m.kind == MotionKind::Deceleration) {
    Point rest = clampedContentOffset(contentOffset());
    if (rest != contentOffset()) {
      // The spring back keeps the deceleration kind, so the end of decelerating is reported once,
      // after the content is back in range. Without a decay it eases out.
      startMotion({.kind = MotionKind::Deceleration,
                   .fromOffset = contentOffset(),
                   .toOffset = rest,
                   .duration = kSettleDuration});
      return;
    }
  }
  stopMotion(true);
}

void ScrollView::stopMotion(bool finished) {
  if (!motion_) return;
  MotionKind kind = motion_->kind;
  // Cleared before the callbacks, so they find no motion running and may start a new one. An
  // interrupted motion returns below without telling the delegate or observers that it ended.
  motion_.reset();
  frameLink_.reset();
  scheduleIndicatorHide();
  if (!finished) return;
  auto keep = sharedFromThis();
  auto d = delegate();
  switch (kind) {
    case MotionKind::Deceleration:
      if (d) d->scrollViewDidEndDecelerating(*this);
      notify(ScrollEvent::DidEndDecelerating);
      break;
    case MotionKind::OffsetAnimation:
      if (d) d->scrollViewDidEndScrollingAnimation(*this);
      notify(ScrollEvent::DidEndScrollingAnimation);
      break;
    case MotionKind::ZoomAnimation:
      zooming_ = false;
      if (d) {
        auto view = d->viewForZoomingInScrollView(*this);
        d->scrollViewDidEndZooming(*this, view.get(), zoomScale_);
      }
      break;
  }
  scrollingDidSettle();
}

// ---- Zooming ----

void ScrollView::applyZoomScale(double scale, bool keepCentre) {
  auto d = delegate();
  auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  if (!view) return;
  Size size = bounds().size;
  Point centre{contentOffset().x + size.width / 2, contentOffset().y + size.height / 2};
  double old = zoomScale_;
  // The bounds are not changed by the transform, so sizes come from the unscaled base and do not
  // compound. A base width of 200 at scale 2 puts the centre at 200, and the view spans 0 to 400.
  Size base = view->bounds().size;
  view->setTransform(AffineTransform::makeScale(scale, scale));
  view->setCenter({base.width * scale / 2, base.height * scale / 2});
  zoomScale_ = scale;
  setContentSize({base.width * scale, base.height * scale});
  if (keepCentre && old > 0) {
    // Keeps the point in the middle of the view in place: with a width of 300 and offset 100 the
    // middle is 250; doubling the scale moves it to 500, so the offset becomes 350 before
    // clamping.
    Point offset{centre.x * scale / old - size.width / 2, centre.y * scale / old - size.height / 2};
    bool applying = applyingMotion_;
    applyingMotion_ = true;
    setBounds(Rect(clampedContentOffset(offset), size));
    // The earlier value is restored instead of false, so a call nested inside a motion step leaves
    // the flag raised for the rest of that step.
    applyingMotion_ = applying;
  }
  d->scrollViewDidZoom(*this);
  notify(ScrollEvent::DidZoom);
}

void ScrollView::setZoomScale(double scale, bool animated) {
  auto d = delegate();
  auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  if (!view) return;
  // Taking the larger of the two limits keeps the clamp's bounds in order when the maximum is set
  // below the minimum.
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (!animated) {
    if (motion_) stopMotion(false);
    return applyZoomScale(scale, true);
  }
  if (scale == zoomScale_) return;
  Size size = bounds().size;
  Size base = view->bounds().size;
  Point centre{contentOffset().x + size.width / 2, contentOffset().y + size.height / 2};
  Point target{centre.x * scale / zoomScale_ - size.width / 2,
               centre.y * scale / zoomScale_ - size.height / 2};
  Point lo = minimumContentOffset();
  // The end range is computed by hand, because maximumContentOffset still goes by the content size
  // at the current scale.
  Point hi{std::max(lo.x, base.width * scale + contentInset_.right - size.width),
           std::max(lo.y, base.height * scale + contentInset_.bottom - size.height)};
  target = {std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y)};
  if (motion_) stopMotion(false);
  zooming_ = true;
  d->scrollViewWillBeginZooming(*this, view.get());
  startMotion({.kind = MotionKind::ZoomAnimation,
               .fromOffset = contentOffset(),
               .toOffset = target,
               .fromScale = zoomScale_,
               .toScale = scale,
               .duration = kScrollAnimationDuration});
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
  auto d = delegate();
  auto view = d ? d->viewForZoomingInScrollView(*this) : nullptr;
  if (!view || rect.isEmpty()) return;
  Size size = bounds().size;
  Size base = view->bounds().size;
  // The smaller ratio lets the whole rectangle fit: a 100 × 100 area in a 300 × 600 view gives 3,
  // not 6, before the zoom limits apply.
  double scale = std::min(size.width / rect.width(), size.height / rect.height());
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  Point lo = minimumContentOffset();
  Point hi{std::max(lo.x, base.width * scale + contentInset_.right - size.width),
           std::max(lo.y, base.height * scale + contentInset_.bottom - size.height)};
  // The rectangle is in the content view's unscaled coordinates. A middle at 200 with scale 3
  // lands at 600, so a view 300 wide needs offset 450 to centre it, unless an edge stops it.
  Point target{std::clamp(rect.midX() * scale - size.width / 2, lo.x, hi.x),
               std::clamp(rect.midY() * scale - size.height / 2, lo.y, hi.y)};
  if (motion_) stopMotion(false);
  if (!animated) {
    // The scale is applied before the offset, so that the content size fits the target when
    // scrolling is reported.
    applyZoomScale(scale, false);
    return setContentOffset(target);
  }
  zooming_ = true;
  d->scrollViewWillBeginZooming(*this, view.get());
  startMotion({.kind = MotionKind::ZoomAnimation,
               .fromOffset = contentOffset(),
               .toOffset = target,
               .fromScale = zoomScale_,
               .toScale = scale,
               .duration = kScrollAnimationDuration});
}

// ---- Indicators ----

void ScrollView::showIndicators() {
  base::cancelPreviousPerformRequests(this, kHideIndicatorsName);
  Size size = bounds().size;
  auto show = [&](std::shared_ptr<ScrollIndicatorView>& indicator, bool wanted, bool exceeds) {
    if (!wanted || !exceeds) return;
    if (!indicator) indicator = ScrollIndicatorView::create();
    // Bars are created on first need and added again after a hide has removed them. A bar already
    // inside this view is left in place.
    if (indicator->superview().get() != this) addSubview(indicator);
  };
  show(verticalIndicator_, showsVerticalIndicator_, contentSize_.height > size.height);
  show(horizontalIndicator_, showsHorizontalIndicator_, contentSize_.width > size.width);
  updateIndicators();
}

void ScrollView::updateIndicators() {
  Rect b = bounds();
  auto place = [&](const std::shared_ptr<ScrollIndicatorView>& indicator, bool vertical) {
    if (!indicator || indicator->superview().get() != this) return;
    bringSubviewToFront(indicator.get());
    double inset0 = vertical ? indicatorInsets_.top : indicatorInsets_.left;
    double inset1 = vertical ? indicatorInsets_.bottom : indicatorInsets_.right;
    double length = vertical ? b.height() : b.width();
    double track = std::max(0.0, length - inset0 - inset1 - 2 * kIndicatorMargin);
    double content = vertical ? contentSize_.height + contentInset_.top + contentInset_.bottom
                              : contentSize_.width + contentInset_.left + contentInset_.right;
    double offset = vertical ? contentOffset().y : contentOffset().x;
    double lo = vertical ? minimumContentOffset().y : minimumContentOffset().x;
    double hi = vertical ? maximumContentOffset().y : maximumContentOffset().x;
    // With a view 600 high, content 1200 and no insets, the track is 595 and the bar 297.5. At
    // offset 300 of 600 progress is 0.5, so the bar starts 151.25 below the top of the visible
    // part.
    double bar = content > 0 ? track * std::min(1.0, length / content) : track;
    // Pulled past an edge, the bar shortens by the amount of the pull.
    double over = offset < lo ? lo - offset : offset > hi ? offset - hi : 0;
    bar = std::max(kIndicatorMinimumLength, bar - over);
    double progress = hi > lo ? std::clamp((offset - lo) / (hi - lo), 0.0, 1.0) : 0;
    double along = inset0 + kIndicatorMargin + (track - bar) * progress;
    if (vertical) {
      // Subviews scroll with the bounds, so the visible origin is added to hold the bar still on
      // screen; that is why each offset change has to place it again.
      indicator->setFrame(
          {b.maxX() - indicatorInsets_.right - kIndicatorMargin - ScrollIndicatorView::kThickness,
           b.minY() + along, ScrollIndicatorView::kThickness, bar});
    } else {
      indicator->setFrame(
          {b.minX() + along,
           b.maxY() - indicatorInsets_.bottom - kIndicatorMargin - ScrollIndicatorView::kThickness,
           bar, ScrollIndicatorView::kThickness});
    }
  };
  place(verticalIndicator_, true);
  place(horizontalIndicator_, false);
}

void ScrollView::scheduleIndicatorHide() {
  if (!verticalIndicator_ && !horizontalIndicator_) return;
  base::performAfterDelay(
      self(), kIndicatorHideDelay,
      [this] {
        // Checked when the delay runs out, since a drag or motion may be under way by then; the
        // bars stay, and the end of that movement schedules another hide.
        if (dragging_ || motion_) return;
        if (verticalIndicator_) verticalIndicator_->removeFromSuperview();
        if (horizontalIndicator_) horizontalIndicator_->removeFromSuperview();
      },
      kHideIndicatorsName);
}

// ---- Observation ----

base::ObserverToken ScrollView::observeScrollEvents(
    std::function<void(ScrollView&, ScrollEvent)> handler) {
  return observers_.add(std::move(handler));
}

void ScrollView::notify(ScrollEvent event) { observers_.notify(*this, event); }

void ScrollIndicatorView::initWithFrame(const Rect& frame) {
  View::initWithFrame(frame);
  // Touches on the bar have to reach the content beneath it.
  setUserInteractionEnabled(false);
  setOpaque(false);
  setBackgroundColor(Color::black().withAlpha(0.35));
  layer()->setCornerRadius(kThickness / 2);
}

}  // namespace ui
