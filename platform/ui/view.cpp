/*
 * Keeps a tree of views with their geometry, layout, inherited tint and coordinate conversion.
 * Ownership runs down through subviews_, while superview_ is a weak link up. The stored geometry
 * is center_, bounds_ and transform_; frame() is worked out from them. A size change resizes the
 * children and marks the view, and a pass posted to the main loop later lays out whole trees from
 * their roots. Moving a view to another parent calls the will-hooks before the tree changes and
 * the did-hooks after. Conversions between views climb to a root and then go down to the target.
 */
#include "platform/ui/view.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "platform/base/associated_values.h"
#include "platform/base/run_loop.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

// Views marked with setNeedsLayout wait here for the next layout pass on the main loop.
struct LayoutQueue {
  std::vector<std::weak_ptr<View>> marked;
  bool passPosted = false;

  void add(std::weak_ptr<View> view) {
    marked.push_back(std::move(view));
    if (passPosted) return;
    passPosted = true;
    base::RunLoop::main().post([this] { runPass(); });
  }

  void runPass() {
    // Cleared before any layout runs, so a view marked during the pass goes into the emptied list
    // and posts a new pass.
    passPosted = false;
    auto views = std::move(marked);
    marked.clear();
    // Marked views in the same tree lead to a single walk: two marked siblings under one window
    // give one root. order holds the roots strongly, which keeps the raw pointers in this set
    // valid.
    std::unordered_set<View*> roots;
    std::vector<std::shared_ptr<View>> order;
    for (auto& weak : views) {
      auto view = weak.lock();
      if (!view) continue;
      while (auto up = view->superview()) view = up;
      if (roots.insert(view.get()).second) order.push_back(view);
    }
    for (auto& root : order) root->layoutIfNeeded();
  }
};

LayoutQueue& layoutQueue() {
  static auto* queue = new LayoutQueue();
  return *queue;
}

// One axis of the autoresizing rule: the superview's change in size is shared among the
// flexible parts (leading margin, length, trailing margin) in proportion to their current sizes;
// equally when those sizes add up to nothing. With no flexible part the trailing margin absorbs it.
void resizeAxis(double& origin, double& length, double oldSuper, double newSuper, bool flexLead,
                bool flexLength, bool flexTrail) {
  double delta = newSuper - oldSuper;
  if (delta == 0) return;
  // With an old width of 100, origin 10 and length 60, the trailing margin is 30. If both margins
  // are flexible and the width grows to 140, the shares are 40 * 10 / 40 = 10 and 30: origin
  // becomes 20, length stays 60 and the trailing margin becomes 60. The trailing share is not
  // written anywhere, as it follows from the other two.
  double lead = origin, trail = oldSuper - origin - length;
  int flexibleCount = int(flexLead) + int(flexLength) + int(flexTrail);
  if (flexibleCount == 0) return;
  double total = (flexLead ? lead : 0) + (flexLength ? length : 0) + (flexTrail ? trail : 0);
  auto share = [&](bool flexible, double part) {
    if (!flexible) return 0.0;
    return total == 0 ? delta / flexibleCount : delta * part / total;
  };
  origin += share(flexLead, lead);
  length += share(flexLength, length);
}

const Color kSystemTint{0, 122.0 / 255, 1, 1};

// Grows whenever a tint is set or a view is added, removed or gone, which can change what tint a
// view inherits; an inherited tint found in an earlier generation is found again.
std::atomic<std::uint64_t> tintGeneration{1};

// One bump makes the cached tints of all views stale at once; tintColor() finds them again when
// asked.
void noteTintsMayChange() { tintGeneration.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

QV_REGISTER_CLASS(View)

View::View() : layer_(Layer::create()) { layer_->view_ = this; }

View::~View() {
  // Its subviews, if they live on, no longer inherit its tint.
  noteTintsMayChange();
  layer_->view_ = nullptr;
  // Extensions' state (handler tables, load slots) goes with the view, not at some later use.
  base::removeAssociatedValues(this);
}

void View::initWithFrame(const Rect& frame) { setFrame(frame); }

// ---- Geometry ----

Rect View::frame() const {
  // The rectangle is laid around (0, 0) so that the transform acts about the view's centre. Centre
  // (50, 50), size 20 x 40 and a scale of 2 give the frame (30, 10, 40, 80).
  Rect local(-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width,
             bounds_.size.height);
  if (!transform_.isIdentity()) local = transform_.apply(local);
  return Rect(center_.x + local.origin.x, center_.y + local.origin.y, local.size.width,
              local.size.height);
}

void View::setFrame(const Rect& newFrame) {
  noteAnimatedChange();
  Rect f = newFrame.standardized();
  Size oldSize = bounds_.size;
  if (center_ == f.center() && oldSize == f.size) return;
  center_ = f.center();
  bounds_.size = f.size;
  noteDisplayChange();
  // A pure move ends here: only a new size reaches the children and asks for layout.
  if (oldSize != bounds_.size) boundsSizeChanged(oldSize);
}

void View::setBounds(const Rect& newBounds) {
  noteAnimatedChange();
  Size oldSize = bounds_.size;
  if (bounds_ == newBounds) return;
  bounds_ = newBounds;
  noteDisplayChange();
  if (oldSize != bounds_.size) boundsSizeChanged(oldSize);
}

void View::setCenter(const Point& center) {
  noteAnimatedChange();
  if (center_ == center) return;
  center_ = center;
  noteDisplayChange();
}

void View::setTransform(const AffineTransform& transform) {
  noteAnimatedChange();
  if (transform_ == transform) return;
  transform_ = transform;
  noteDisplayChange();
}

void View::boundsSizeChanged(const Size& oldSize) {
  if (autoresizesSubviews_) {
    // bounds_ already holds the new size here, and children read it from their parent, so only the
    // old size has to be passed in. The loop runs over a copy because a child's resizing can run
    // code that edits subviews_.
    auto children = subviews_;
    for (auto& child : children) child->resizeWithOldSuperviewSize(oldSize);
  }
  setNeedsLayout();
}

void View::resizeWithOldSuperviewSize(const Size& oldSize) {
  auto parent = superview();
  if (!parent || autoresizingMask_ == Autoresizing::None) return;
  Size newSize = parent->bounds().size;
  Rect f = frame();
  auto m = autoresizingMask_;
  resizeAxis(f.origin.x, f.size.width, oldSize.width, newSize.width,
             m & Autoresizing::FlexibleLeftMargin, m & Autoresizing::FlexibleWidth,
             m & Autoresizing::FlexibleRightMargin);
  resizeAxis(f.origin.y, f.size.height, oldSize.height, newSize.height,
             m & Autoresizing::FlexibleTopMargin, m & Autoresizing::FlexibleHeight,
             m & Autoresizing::FlexibleBottomMargin);
  setFrame(f);
}

// ---- Tree ----

std::shared_ptr<Window> View::window() const {
  Window* w = windowPointer();
  return w ? w->self() : nullptr;
}

Window* View::windowPointer() const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (auto* w = dynamic_cast<const Window*>(v)) return const_cast<Window*>(w);
  }
  return nullptr;
}

void View::addSubview(const std::shared_ptr<View>& view) {
  insertSubviewAt(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
  insertSubviewAt(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
  if (it == subviews_.end()) return addSubview(view);
  size_t index = size_t(it - subviews_.begin()) + 1;
  // Moving a view that sits below the sibling shifts the sibling down by one.
  auto self = std::find(subviews_.begin(), subviews_.end(), view);
  // In [A, B, C], putting A above C gives index 3, lowered to 2; once A is taken out, index 2 puts
  // it after C: [B, C, A].
  if (self != subviews_.end() && self < it) --index;
  insertSubviewAt(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
  if (it == subviews_.end()) return addSubview(view);
  size_t index = size_t(it - subviews_.begin());
  auto self = std::find(subviews_.begin(), subviews_.end(), view);
  if (self != subviews_.end() && self < it) --index;
  insertSubviewAt(view, index);
}

void View::insertSubviewAt(const std::shared_ptr<View>& view, size_t index) {
  // Adding the view to itself, or adding one of its ancestors, would close a loop in the tree, so
  // the call is ignored.
  if (!view || view.get() == this || isDescendantOf(view.get())) return;
  auto keep = view;
  // Within the same parent only the order changes: no hooks run, and index counts places after the
  // view has been taken out.
  if (view->superview().get() == this) {
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    layer_->noteContentChanged();
    return;
  }
  Window* oldWindow = view->windowPointer();
  Window* newWindow = windowPointer();
  view->willMoveToSuperview(this);
  // The window hooks run only when the window really differs. This first round comes while the
  // view is still in its old tree.
  if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow, true);
  view->detachFromSuperview();
  subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
  view->superview_ = weakSelf();
  view->noteEnteredSuperview();
  noteTintsMayChange();
  layer_->noteContentChanged();
  if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow, false);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  view->setNeedsLayout();
  setNeedsLayout();
}

void View::detachFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  parent->willRemoveSubview(this);
  auto& siblings = parent->subviews_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [this](auto& s) { return s.get() == this; });
  // This can drop the last strong reference to the view, while the lines below still use it;
  // insertSubviewAt() and removeFromSuperview() each hold one of their own.
  if (it != siblings.end()) siblings.erase(it);
  superview_.reset();
  noteTintsMayChange();
  parent->layer_->noteContentChanged();
  parent->setNeedsLayout();
}

void View::removeFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  auto keep = sharedFromThis();
  // Focus inside the removed subtree, this view included, is given up while the responder chain is
  // still whole.
  if (auto first = std::dynamic_pointer_cast<View>(Responder::currentFirstResponder())) {
    if (first->isDescendantOf(this)) first->resignFirstResponder();
  }
  Window* oldWindow = windowPointer();
  willMoveToSuperview(nullptr);
  if (oldWindow) notifyWindowChange(oldWindow, nullptr, true);
  detachFromSuperview();
  removeBlockAnimations();
  if (oldWindow) notifyWindowChange(oldWindow, nullptr, false);
  didMoveToSuperview();
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow, bool before) {
  if (before) {
    willMoveToWindow(newWindow);
  } else {
    didMoveToWindow();
  }
  // The view hears first, then its subtree; the copy guards the loop against hooks that add or
  // remove subviews.
  auto children = subviews_;
  for (auto& child : children) child->notifyWindowChange(oldWindow, newWindow, before);
}

void View::bringSubviewToFront(const View* view) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [view](auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  // Rotation keeps the order of the others: bringing B forward turns [A, B, C, D] into [A, C, D,
  // B].
  std::rotate(it, it + 1, subviews_.end());
  layer_->noteContentChanged();
}

void View::sendSubviewToBack(const View* view) {
  auto it =
      std::find_if(subviews_.begin(), subviews_.end(), [view](auto& s) { return s.get() == view; });
  if (it == subviews_.end()) return;
  std::rotate(subviews_.begin(), it, it + 1);
  layer_->noteContentChanged();
}

void View::exchangeSubviews(size_t index1, size_t index2) {
  if (index1 < subviews_.size() && index2 < subviews_.size()) {
    std::swap(subviews_[index1], subviews_[index2]);
    layer_->noteContentChanged();
  }
}

bool View::isDescendantOf(const View* view) const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v == view) return true;
  }
  return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  if (tag_ == tag) return sharedFromThis();
  for (auto& child : subviews_) {
    if (auto found = child->viewWithTag(tag)) return found;
  }
  return nullptr;
}

// ---- Appearance ----

void View::setAlpha(double alpha) {
  noteAnimatedChange();
  layer_->setOpacity(alpha);
}

void View::setBackgroundColor(std::optional<Color> color) {
  noteAnimatedChange();
  layer_->setBackgroundColor(color);
}

void View::setContentMode(ContentMode mode) {
  if (contentMode_ == mode) return;
  contentMode_ = mode;
  layer_->noteContentChanged();
}

void View::setTintColor(std::optional<Color> color) {
  if (tintColor_ == color) return;
  tintColor_ = color;
  noteTintsMayChange();
  layer_->noteContentChanged();
}

Color View::tintColor() const {
  if (tintColor_) return *tintColor_;
  // Views on the climb cache what they find, so a repeated read costs one comparison until the
  // generation moves. It is read before the climb, so a change made meanwhile leaves the cache
  // marked as stale.
  const std::uint64_t generation = tintGeneration.load(std::memory_order_relaxed);
  if (inheritedTintGeneration_ != generation) {
    auto parent = superview();
    inheritedTint_ = parent ? parent->tintColor() : kSystemTint;
    inheritedTintGeneration_ = generation;
  }
  return inheritedTint_;
}

// ---- Layout ----

void View::setNeedsLayout() {
  if (needsLayout_) return;
  needsLayout_ = true;
  // A view not (yet) owned by a shared pointer is laid out by an explicit layoutIfNeeded.
  if (auto self = weak_from_this().lock()) layoutQueue().add(std::static_pointer_cast<View>(self));
}

void View::layoutIfNeeded() {
  auto keep = sharedFromThis();
  if (needsLayout_) {
    // Cleared first, so that a setNeedsLayout() made inside layoutSubviews() is kept for a later
    // pass.
    needsLayout_ = false;
    layoutSubviews();
  }
  // Children are visited even when this view was not marked, since a mark deeper down does not
  // show on its ancestors. They come after layoutSubviews(), so the frames it sets are laid out in
  // the same walk.
  auto children = subviews_;
  for (auto& child : children) child->layoutIfNeeded();
}

// ---- Drawing ----

void View::setNeedsDisplay() {
  needsDisplay_ = true;
  layer_->noteContentChanged();
}

Size View::sizeThatFits(const Size&) const { return bounds_.size; }

void View::sizeToFit() { setFrame(Rect(frame().origin, sizeThatFits(bounds_.size))); }

// ---- Events ----

std::shared_ptr<View> View::hitTest(const Point& point, const Event* event) {
  if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01 || blockingAnimations_ > 0) {
    return nullptr;
  }
  if (!pointInside(point, event)) return nullptr;
  auto children = subviews_;
  // Later subviews lie in front, so the search runs from the end of the list; the point is first
  // converted to the child's own coordinates.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto hit = (*it)->hitTest((*it)->fromSuperview(point), event)) return hit;
  }
  return sharedFromThis();
}

bool View::pointInside(const Point& point, const Event*) const { return bounds_.contains(point); }

// ---- Conversion ----

Point View::toSuperview(const Point& p) const {
  // Measures from the centre, transforms, then adds center_. With bounds origin (0, 100), size 100
  // x 100 and centre (50, 50), the point (10, 120) becomes (-40, -30) and then (10, 20).
  Point local{p.x - bounds_.origin.x - bounds_.size.width / 2,
              p.y - bounds_.origin.y - bounds_.size.height / 2};
  if (!transform_.isIdentity()) local = transform_.apply(local);
  return {center_.x + local.x, center_.y + local.y};
}

Point View::fromSuperview(const Point& p) const {
  // Undoes toSuperview() in reverse order, taking (10, 20) back to (10, 120) in the same example.
  Point local{p.x - center_.x, p.y - center_.y};
  if (!transform_.isIdentity()) local = transform_.inverted().apply(local);
  return {local.x + bounds_.origin.x + bounds_.size.width / 2,
          local.y + bounds_.origin.y + bounds_.size.height / 2};
}

const View* View::topmostAncestor() const {
  const View* v = this;
  while (auto up = v->superview_.lock()) v = up.get();
  return v;
}

Point View::convertPointToView(const Point& point, const View* view) const {
  if (view == this) return point;
  Point p = point;
  const View* root = this;
  for (auto up = root->superview_.lock(); up; up = root->superview_.lock()) {
    p = root->toSuperview(p);
    root = up.get();
  }
  if (!view) return p;
  const View* targetRoot = view->topmostAncestor();
  // Separate trees meet in the space their roots sit in (the screen, for windows).
  if (targetRoot != root) p = targetRoot->fromSuperview(root->toSuperview(p));
  // The way down is recorded from the target upwards and walked in reverse, because
  // fromSuperview() needs the point in the parent's coordinates first. A target that is itself a
  // root leaves the path empty.
  std::vector<const View*> path;
  for (const View* v = view; v != targetRoot; v = v->superview_.lock().get()) path.push_back(v);
  for (auto it = path.rbegin(); it != path.rend(); ++it) p = (*it)->fromSuperview(p);
  return p;
}

Point View::convertPointFromView(const Point& point, const View* view) const {
  if (view) return view->convertPointToView(point, this);
  // From this view's window (topmost ancestor) coordinates.
  const View* root = topmostAncestor();
  return root->convertPointToView(point, this);
}

Rect View::convertRectToView(const Rect& rect, const View* view) const {
  if (rect.isNull()) return rect;
  Rect r = rect.standardized();
  // All four corners are converted because a rotated rectangle is no longer upright; the result is
  // the upright box around them. A 10 x 10 square turned by 45 degrees gives a box about 14.1
  // wide.
  Point corners[] = {
      {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
  Rect box = Rect::null();
  for (const Point& c : corners) {
    Point p = convertPointToView(c, view);
    box = box.unionWith(Rect(p.x, p.y, 0, 0));
  }
  return box;
}

Rect View::convertRectFromView(const Rect& rect, const View* view) const {
  if (view) return view->convertRectToView(rect, this);
  return topmostAncestor()->convertRectToView(rect, this);
}

// ---- Responders ----

std::shared_ptr<Responder> View::nextResponder() const { return superview(); }

bool View::endEditing(bool force) {
  auto first = findFirstResponder();
  if (!first) return true;
  // force skips only the question; the result still comes from resignFirstResponder(). With
  // nothing focused in this subtree, the call has already succeeded.
  if (!force && !first->canResignFirstResponder()) return false;
  return first->resignFirstResponder();
}

std::shared_ptr<View> View::findFirstResponder() {
  if (isFirstResponder()) return sharedFromThis();
  for (auto& child : subviews_) {
    if (auto found = child->findFirstResponder()) return found;
  }
  return nullptr;
}

// ---- Gestures ----

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // A recogniser belongs to one view at a time. Adding it again to the same view moves it to the
  // end of the list.
  if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
  recognizer->view_ = sharedFromThis();
  recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                         [recognizer](auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  (*it)->view_.reset();
  recognizers_.erase(it);
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

// ---- Animation bookkeeping ----

void View::beginAnimationBlock(bool allowsInteraction) {
  // A count rather than a flag, because blocks can overlap; hitTest() refuses touches until it is
  // back to 0. Both calls of a pair need the same allowsInteraction, or the count drifts.
  if (!allowsInteraction) ++blockingAnimations_;
}

void View::endAnimationBlock(bool allowsInteraction) {
  if (!allowsInteraction && blockingAnimations_ > 0) --blockingAnimations_;
}

}  // namespace ui
