#pragma once
// The view: a rectangle in its superview with subviews, drawing, layout and touch handling, in the
// shape of the phone's. Views are shared objects made with create(); a superview holds its
// subviews, a subview never holds its superview (closing a screen frees its views).
//
//   auto bar = ui::View::create({0, 0, 375, 44});
//   bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
//   screen->addSubview(bar);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/layer.h"
#include "platform/ui/responder.h"

namespace ui {

class Window;
class GestureRecognizer;

// Which parts of a view's frame follow a change of its superview's size.
using AutoresizingMask = std::uint32_t;
struct Autoresizing {
  static constexpr AutoresizingMask None = 0;
  static constexpr AutoresizingMask FlexibleLeftMargin = 1 << 0;
  static constexpr AutoresizingMask FlexibleWidth = 1 << 1;
  static constexpr AutoresizingMask FlexibleRightMargin = 1 << 2;
  static constexpr AutoresizingMask FlexibleTopMargin = 1 << 3;
  static constexpr AutoresizingMask FlexibleHeight = 1 << 4;
  static constexpr AutoresizingMask FlexibleBottomMargin = 1 << 5;
};

enum class ContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Redraw,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// Options of block animations: curve, interaction, repeat, and the transition of a view.
using AnimationOptions = std::uint32_t;
struct AnimationOption {
  static constexpr AnimationOptions LayoutSubviews = 1 << 0;
  static constexpr AnimationOptions AllowUserInteraction = 1 << 1;
  static constexpr AnimationOptions BeginFromCurrentState = 1 << 2;
  static constexpr AnimationOptions Repeat = 1 << 3;
  static constexpr AnimationOptions Autoreverse = 1 << 4;
  static constexpr AnimationOptions CurveEaseInOut = 0 << 16;
  static constexpr AnimationOptions CurveEaseIn = 1 << 16;
  static constexpr AnimationOptions CurveEaseOut = 2 << 16;
  static constexpr AnimationOptions CurveLinear = 3 << 16;
  static constexpr AnimationOptions TransitionNone = 0 << 20;
  static constexpr AnimationOptions TransitionFlipFromLeft = 1 << 20;
  static constexpr AnimationOptions TransitionFlipFromRight = 2 << 20;
  static constexpr AnimationOptions TransitionCurlUp = 3 << 20;
  static constexpr AnimationOptions TransitionCurlDown = 4 << 20;
  static constexpr AnimationOptions TransitionCrossDissolve = 5 << 20;
  static constexpr AnimationOptions TransitionFlipFromTop = 6 << 20;
  static constexpr AnimationOptions TransitionFlipFromBottom = 7 << 20;
};

// Constructs a view of class T and runs its initialiser with `frame`, so that overrides of
// initWithFrame (and of what it calls) take effect. Every view class's create() goes through it.
template <typename T, typename... Args>
std::shared_ptr<T> makeView(const Rect& frame, Args&&... args) {
  auto view = std::make_shared<T>(std::forward<Args>(args)...);
  view->initWithFrame(frame);
  return view;
}

class View : public Responder {
  QV_CLASS(View, Responder)

 public:
  static std::shared_ptr<View> create(const Rect& frame = {}) { return makeView<View>(frame); }
  View();
  ~View() override;
  // The initialiser; subclasses override it to build their parts and call the superclass's first.
  virtual void initWithFrame(const Rect& frame);

  std::shared_ptr<View> sharedFromThis() {
    return std::static_pointer_cast<View>(shared_from_this());
  }

  // ---- Geometry (points, superview coordinates) ----
  // The frame is derived from centre, bounds size and transform; setting it with a transform
  // other than the identity keeps the transform and sets the centre and bounds size.
  Rect frame() const;
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(const Point& center);
  AffineTransform transform() const { return transform_; }
  void setTransform(const AffineTransform& transform);

  // ---- Tree ----
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // The window the view is in, or nullptr.
  std::shared_ptr<Window> window() const;
  // Adding a view that has another superview moves it; adding it again to the same superview
  // brings it to the front.
  virtual void addSubview(const std::shared_ptr<View>& view);
  virtual void insertSubview(const std::shared_ptr<View>& view, size_t index);
  virtual void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
  virtual void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
  virtual void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void exchangeSubviews(size_t index1, size_t index2);
  // True when `view` is this view or one of its descendants.
  bool isDescendantOf(const View* view) const;

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // This view when its own tag matches, otherwise the first match depth first in subview order.
  std::shared_ptr<View> viewWithTag(int tag);

  // ---- Appearance ----
  bool isHidden() const { return layer_->isHidden(); }
  void setHidden(bool hidden) { layer_->setHidden(hidden); }
  double alpha() const { return layer_->opacity(); }
  void setAlpha(double alpha);
  // Absent draws no background.
  std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
  void setBackgroundColor(std::optional<Color> color);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);
  const std::shared_ptr<Layer>& layer() const { return layer_; }
  // Tint for system-styled parts; absent follows the superview (the phone's blue at the top).
  Color tintColor() const;
  void setTintColor(std::optional<Color> color);

  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
  // The text the view shows to a person (a label's text, a button's current title); absent for
  // views without text. Read by the view driver and the tree dump.
  virtual std::optional<std::string> displayedText() const { return std::nullopt; }

  // ---- Layout ----
  AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool value) { autoresizesSubviews_ = value; }
  // Marks the view; a layout pass runs on the main loop soon after (or at layoutIfNeeded).
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out this view if marked, then its subviews, depth first.
  void layoutIfNeeded();
  // The size that best fits within `size`; a plain view answers its current size.
  virtual Size sizeThatFits(const Size& size) const;
  // Resizes the view to sizeThatFits(its current size), keeping its origin.
  virtual void sizeToFit();

  // ---- Drawing ----
  void setNeedsDisplay();
  bool needsDisplay() const { return needsDisplay_; }
  // True for a view whose drawing reads the picture beneath it (a blur of what lies below): it
  // and whatever holds it are drawn afresh in every frame, never from kept content.
  virtual bool drawsFromWhatLiesBelow() const { return false; }
  // True for a view showing pixels kept outside the view tree (a web engine's picture): it is
  // drawn afresh wherever a frame redraws it, never from kept content, and marks itself for
  // display when they change.
  virtual bool drawsLiveContent() const { return false; }
  // Called by the renderer with a current drawing context, in the view's coordinates.
  void draw(const Rect& rect) {
    needsDisplay_ = false;
    drawRect(rect);
  }

  // ---- Events ----
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
  // The deepest view that takes a touch at `point` (this view's coordinates): hidden views, views
  // with alpha below 0.01, views without interaction and views in a running animation that does
  // not allow interaction are passed over; later subviews win; a point outside the bounds is not
  // delivered to subviews even when they reach beyond them.
  virtual std::shared_ptr<View> hitTest(const Point& point, const Event* event);
  virtual bool pointInside(const Point& point, const Event* event) const;

  // ---- Conversion ----
  // `view` nullptr means the coordinates of this view's window (or topmost ancestor).
  Point convertPointToView(const Point& point, const View* view) const;
  Point convertPointFromView(const Point& point, const View* view) const;
  Rect convertRectToView(const Rect& rect, const View* view) const;
  Rect convertRectFromView(const Rect& rect, const View* view) const;

  // ---- Responders ----
  std::shared_ptr<Responder> nextResponder() const override;
  // Resigns the first responder found in this subtree; with `force` even when it refuses.
  bool endEditing(bool force);
  // This view when it is the first responder, else the first in subview order, depth first.
  std::shared_ptr<View> findFirstResponder();

  // ---- Gestures ----
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return recognizers_;
  }
  // Asked before a recogniser that receives this view's touches begins; false makes it fail.
  // Controls refuse other views' single-tap recognisers so that their own action wins.
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

  // ---- Block animations ----
  // Runs `animations` at once (the model values change immediately, hit-testing and layout read
  // them) and calls `completion` after delay + duration on the active clock, with finished =
  // true, or false when the animation was ended early (removeAllAnimations on a view's layer).
  // On screen each changed centre, alpha, background colour and transform goes from what showed
  // to its new value with the options' curve, through layer animations under those key paths
  // ("position", "opacity", "backgroundColor", "transform"); a changed size shows at once, the
  // origin going the way. Views changed in the block take no touches until the completion,
  // unless AllowUserInteraction is given. A repeating animation never completes by itself. Zero
  // duration still completes asynchronously, on the main loop. A view outside any superview
  // when the block changes it, or put into one in the block, shows its new values at once.
  using Completion = std::function<void(bool finished)>;
  static void animate(double duration, double delay, AnimationOptions options,
                      const std::function<void()>& animations, Completion completion = {});
  static void animate(double duration, const std::function<void()>& animations,
                      Completion completion = {});
  // The same for a transition of `view` (a cross dissolve, a flip); `view` counts as changed.
  // The block's changes show at once, as the new content does.
  static void transition(const std::shared_ptr<View>& view, double duration,
                         AnimationOptions options, const std::function<void()>& animations,
                         Completion completion = {});
  // Changes made in `actions` are not animated even inside an animation block.
  static void performWithoutAnimation(const std::function<void()>& actions);
  static bool areAnimationsEnabled();
  static void setAnimationsEnabled(bool enabled);
  // Ends the block animations that changed this view; their completions hear finished = false.
  // What they drew of this view stops at once; other views in them go on to their ends.
  void cancelAnimations();
  // True while a block animation (not a repeating one) or a layer animation that ends by itself
  // runs: what a person sees is still on its way to rest.
  static bool animationsInFlight();

  // ---- Animation bookkeeping (used by the animation engine) ----
  // True while an animation that does not allow interaction runs on this view.
  bool isInteractionBlockedByAnimation() const { return blockingAnimations_ > 0; }
  void beginAnimationBlock(bool allowsInteraction);
  void endAnimationBlock(bool allowsInteraction);

 protected:
  // Lays out subviews; the default does nothing (autoresizing has already been applied).
  virtual void layoutSubviews() {}
  // Draws the view's own content; the default draws nothing.
  virtual void drawRect(const Rect&) {}

  virtual void willMoveToSuperview(View* /*newSuperview*/) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window* /*newWindow*/) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* /*subview*/) {}
  virtual void willRemoveSubview(View* /*subview*/) {}

  // Applies this view's autoresizing mask for a superview size change.
  virtual void resizeWithOldSuperviewSize(const Size& oldSize);

 private:
  friend class Layer;
  void insertSubviewAt(const std::shared_ptr<View>& view, size_t index);
  void detachFromSuperview();
  void boundsSizeChanged(const Size& oldSize);
  void notifyWindowChange(Window* oldWindow, Window* newWindow, bool before);
  Window* windowPointer() const;
  // Maps a point between this view and its superview.
  Point toSuperview(const Point& p) const;
  Point fromSuperview(const Point& p) const;
  const View* topmostAncestor() const;
  // Tells a running animation block that this view changed.
  void noteAnimatedChange();
  // Takes off what running blocks draw of this view (it left its superview).
  void removeBlockAnimations();
  // Tells a running animation block that this view was put into a superview.
  void noteEnteredSuperview();

  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::shared_ptr<Layer> layer_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  Point center_;
  Rect bounds_;
  AffineTransform transform_;
  int tag_ = 0;
  bool opaque_ = true;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  bool exclusiveTouch_ = false;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = false;
  bool needsDisplay_ = false;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  AutoresizingMask autoresizingMask_ = Autoresizing::None;
  std::optional<Color> tintColor_;
  // The tint inherited from the superviews, valid while no tint was set, no view moved and none
  // went since it was found (drawing asks every view for it at every frame).
  mutable Color inheritedTint_;
  mutable std::uint64_t inheritedTintGeneration_ = 0;
  std::string accessibilityLabel_;
  std::string accessibilityIdentifier_;
  int blockingAnimations_ = 0;
};

}  // namespace ui
