#pragma once
// A scroll view: a window onto content larger than itself. The content offset is the bounds'
// origin; a finger drags it through the view's own pan recogniser (rubber-banding past the edges
// when it bounces), and on release it decelerates, pages or springs back on the active clock, one
// step a frame, telling its delegate as the phone's scroll view does:
//
//   will begin dragging → did scroll … → will end dragging → did end dragging (will decelerate)
//   [→ will begin decelerating → did scroll … → did end decelerating]
//
// An animated setContentOffset ends with did end scrolling animation. A touch that lands while the
// view moves stops it there (no did-end call) and goes to no content view. Zooming scales the view
// the delegate names for zooming.
//
//   auto scroll = ui::ScrollView::create({0, 64, 375, 603});
//   scroll->setContentSize({375, 1200});
//   scroll->setDelegate(self);

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/notification_center.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/display_link.h"
#include "platform/ui/observer_list.h"
#include "platform/ui/view.h"

namespace ui {

class PanGestureRecognizer;
class ScrollView;
class ScrollIndicatorView;

// Operations are optional: one an implementation leaves alone does nothing (the phone's
// behaviour did not depend on whether these were implemented, except where the result is
// optional).
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  // `velocity` in points per millisecond (as on the phone); `targetContentOffset` is where the
  // scroll will come to rest and may be changed.
  virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/,
                                         Point& /*targetContentOffset*/) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
  // The view that zooming scales; none (the default) turns zooming off.
  virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
  virtual void scrollViewWillBeginZooming(ScrollView&, View* /*view*/) {}
  virtual void scrollViewDidZoom(ScrollView&) {}
  virtual void scrollViewDidEndZooming(ScrollView&, View* /*view*/, double /*scale*/) {}
};

// What observers of a scroll view hear (each after the delegate has heard it).
enum class ScrollEvent {
  DidScroll,
  WillBeginDragging,
  DidEndDragging,
  DidEndDecelerating,
  DidEndScrollingAnimation,
  DidZoom,
  ContentSizeChanged,
  ContentInsetChanged,
  FrameChanged,
};

class ScrollView : public View {
  QV_CLASS(ScrollView, View)

 public:
  static std::shared_ptr<ScrollView> create(const Rect& frame = {}) {
    return makeView<ScrollView>(frame);
  }
  ScrollView();
  ~ScrollView() override;
  void initWithFrame(const Rect& frame) override;

  // Held weakly.
  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<ScrollViewDelegate> delegate) {
    checkDelegateHeld(delegate, "ScrollView::setDelegate");
    delegate_ = delegate;
  }

  // ---- Content ----
  Size contentSize() const { return contentSize_; }
  void setContentSize(const Size& size);
  Point contentOffset() const { return bounds().origin; }
  // Moves at once (ending any scrolling animation or deceleration); did scroll follows.
  void setContentOffset(const Point& offset);
  // Animated: eases to the offset over kScrollAnimationDuration, did scroll at every frame, then
  // did end scrolling animation. An offset equal to the current one does nothing.
  void setContentOffset(const Point& offset, bool animated);
  // Scrolls just enough for `rect` (content coordinates) to show, within the scrollable range.
  void scrollRectToVisible(const Rect& rect, bool animated);
  EdgeInsets contentInset() const { return contentInset_; }
  // The offset stays where it is.
  void setContentInset(const EdgeInsets& insets);
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
  // The offsets the content rests between: from minus the leading insets to the content's end
  // plus the trailing insets less the bounds (never less than the minimum).
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  // `offset` brought into that range.
  Point clampedContentOffset(const Point& offset) const;

  // ---- Behaviour ----
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  // Drags end on a whole page (the bounds' size).
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  // Past the edges the content follows the finger with resistance and springs back.
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  // Drag along an axis even when the content does not exceed the bounds there.
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool value) { alwaysBounceVertical_ = value; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool value) { alwaysBounceHorizontal_ = value; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
  // The share of its speed a deceleration keeps each millisecond.
  static constexpr double kDecelerationRateNormal = 0.998;
  static constexpr double kDecelerationRateFast = 0.99;
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double rate);
  static constexpr double kScrollAnimationDuration = 0.3;
  // Frames of the scrolling animations, on the active clock.
  static constexpr double kFrameInterval = 1.0 / 60;

  // ---- State ----
  // A finger is down on the view (it may not have moved yet).
  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return motion_ && motion_->kind == MotionKind::Deceleration; }
  // True while an animated offset or zoom change runs.
  bool isAnimatingScroll() const { return motion_ && motion_->kind != MotionKind::Deceleration; }
  bool isZooming() const { return zooming_; }

  // ---- Touches of the content views (the views inside this one) ----
  // Held back: a content view hears a touch only once it is plain that the finger will not drag
  // the content (the drag failed, usually when the finger lifts still). Off unless set: content
  // views here hear a touch as it lands.
  bool delaysContentTouches() const;
  void setDelaysContentTouches(bool delays);
  // A drag of the content takes the touches from a content view that heard them (it hears them
  // cancelled). When off, a content view that heard a touch keeps it and the content stays put.
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool can) { canCancelContentTouches_ = can; }
  // Asked by the event dispatcher just before `contentView` would hear the touches begin:
  // touchesShouldBegin's answer, noted for the dragging of these touches.
  bool letContentTouchesBegin(const TouchSet& touches, const Event& event, View& contentView);
  // The recogniser that drags the content; other recognisers may be set to recognise with it.
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

  // ---- Zooming ----
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
  // Zooming past the limits springs back (when a gesture takes it there); programmatic zooms
  // stay within them either way.
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool bounces) { bouncesZoom_ = bounces; }
  double zoomScale() const { return zoomScale_; }
  // Scales the delegate's view for zooming about the visible centre (nothing without one); the
  // content size becomes the scaled view's size. Did zoom follows (at every frame when animated,
  // then did end zooming).
  void setZoomScale(double scale, bool animated = false);
  // Zooms so that `rect` (in the zooming view's coordinates) fills the bounds.
  void zoomToRect(const Rect& rect, bool animated);

  // ---- Observation ----
  [[nodiscard]] base::ObserverToken observeScrollEvents(
      std::function<void(ScrollView&, ScrollEvent)> handler);

  // ---- Overrides ----
  void setFrame(const Rect& frame) override;
  void setBounds(const Rect& bounds) override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
  std::shared_ptr<View> hitTest(const Point& point, const Event* event) override;

 protected:
  // Runs after the offset changed, before the delegate hears of it; subclasses tile content
  // here. The default does nothing.
  virtual void contentOffsetDidChange() {}
  // Where a drag released with `velocity` (points per second) would come to rest, before the
  // range and the delegate have their say; the default decelerates or pages.
  virtual Point restingOffsetForDrag(const Point& velocity) const;
  // The motion of a scroll ended (deceleration, animation or a drag without deceleration).
  virtual void scrollingDidSettle() {}

  // Whether `contentView` may hear the touches; when not, they only drag the content. The default
  // agrees.
  virtual bool touchesShouldBegin(const TouchSet& /*touches*/, const Event& /*event*/,
                                  View& /*contentView*/) {
    return true;
  }

  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

  void notify(ScrollEvent event);
  // The current touch only stopped the moving content.
  bool touchStoppedMotion() const { return touchStoppedMotion_; }

 private:
  friend class ScrollViewPanGestureRecognizer;
  enum class MotionKind { Deceleration, OffsetAnimation, ZoomAnimation };
  struct Motion {
    MotionKind kind;
    Point fromOffset, toOffset;
    double fromScale = 1, toScale = 1;
    double start = 0;
    double duration = 0;
    // Deceleration decays exponentially with this time constant; animations ease out.
    double decay = 0;
  };
  // Moving as a person can see: any animation, or a deceleration not yet in its still tail.
  bool isVisiblyMoving() const;
  // A finger landed / every finger is gone (told by the pan recogniser).
  void panTouchDown();
  void panTouchesOver();
  void handlePan();
  void beginDrag();
  void dragTo(const Point& translation);
  void endDrag(const Point& velocity);
  void startMotion(Motion motion);
  void stepMotion();
  // Ends the running motion where it is; `finished` motions tell the delegate.
  void stopMotion(bool finished);
  void applyZoomScale(double scale, bool keepCentre);
  Point rubberBanded(const Point& offset) const;
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  void showIndicators();
  void updateIndicators();
  void scheduleIndicatorHide();

  std::weak_ptr<ScrollViewDelegate> delegate_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  // Steps the motion at every frame while it runs.
  std::shared_ptr<DisplayLink> frameLink_;
  std::optional<Motion> motion_;
  ObserverList<ScrollView&, ScrollEvent> observers_;
  std::shared_ptr<ScrollIndicatorView> horizontalIndicator_;
  std::shared_ptr<ScrollIndicatorView> verticalIndicator_;
  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  // Where a drag has taken the content before rubber-banding, the offset it last set, and the
  // pan's translation it last followed.
  Point dragLogicalOffset_;
  Point dragAppliedOffset_;
  Point lastTranslation_;
  // The offset the running motion set last, and how far the application has moved the content
  // besides.
  Point motionApplied_;
  Point motionShift_;
  double decelerationRate_ = kDecelerationRateNormal;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  double zoomScale_ = 1;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsHorizontalIndicator_ = true;
  bool showsVerticalIndicator_ = true;
  bool bouncesZoom_ = true;
  bool canCancelContentTouches_ = true;
  // A content view heard the current touches begin.
  bool contentTracking_ = false;
  bool tracking_ = false;
  bool dragging_ = false;
  bool zooming_ = false;
  // The current touch stopped a moving scroll view; it goes to no content view.
  bool touchStoppedMotion_ = false;
  // Set while the view applies its own offset, so that setBounds does not stop the motion.
  bool applyingMotion_ = false;
};

// The thin bar that shows where the visible part lies in the content while scrolling.
class ScrollIndicatorView : public View {
  QV_CLASS(ScrollIndicatorView, View)

 public:
  static std::shared_ptr<ScrollIndicatorView> create() {
    return makeView<ScrollIndicatorView>(Rect{});
  }
  void initWithFrame(const Rect& frame) override;
  static constexpr double kThickness = 2.5;
};

}  // namespace ui
