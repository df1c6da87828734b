/*
 * Keeps a tree of layers with their visual properties and running animations, and reports changes
 * so that the screen is drawn again. A layer owned by a view passes its geometry through to that
 * view; a standalone layer stores its own. Property setters go through assignShown, which raises
 * the layer's display generation only on a real change. Animations never write to the properties:
 * presentationValue works out the animated value from the clock on request, while a shared display
 * link keeps frames coming and a timer ends each finite animation.
 */
#include "platform/ui/layer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/clock.h"
#include "platform/base/timer.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/display_link.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui {

QV_REGISTER_CLASS(Layer)
QV_REGISTER_CLASS(ShapeLayer)

namespace {

// While a layer animation is in flight where it can show, every frame shows something new.
struct AnimationFrames {
  // Weak, so that watching does not keep a layer alive. A layer is listed once for each animation
  // added to it until tick drops it.
  std::vector<std::weak_ptr<const Layer>> layers;
  std::shared_ptr<DisplayLink> frames;

  void watch(std::weak_ptr<const Layer> layer) {
    layers.push_back(std::move(layer));
    // Made anew, so that no link waits on a timer of a clock since replaced.
    frames = DisplayLink::create([this] { tick(); });
  }

  void tick() {
    const double now = base::Clock::current().monotonic();
    // Drops layers that are gone or whose animations have all run out. An animation kept after
    // completion does not hold its layer here.
    std::erase_if(layers, [now](const auto& weak) {
      auto layer = weak.lock();
      return !layer || !layer->hasAnimationInFlight(now);
    });
    if (layers.empty()) return frames.reset();
    // A spinner left turning in a hidden view would keep frames coming to an idle screen; its
    // link still steps at other frames, and asks again once the spinner can show.
    const bool showing = std::any_of(layers.begin(), layers.end(), [](const auto& weak) {
      auto layer = weak.lock();
      return layer && layer->canShow();
    });
    frames->setWantsFrames(showing);
    if (showing) noteDisplayChange();
  }
};

AnimationFrames& animationFrames() {
  // Allocated once and never destroyed, so it stays usable while other static objects are torn
  // down at exit.
  static auto* frames = new AnimationFrames();
  return *frames;
}

}  // namespace

template <typename T, typename V>
void Layer::assignShown(T& field, V&& value) {
  // Setting an equal value leaves the display generation alone and asks for no frame, so callers
  // may set properties repeatedly at little cost.
  if (field == value) return;
  field = std::forward<V>(value);
  noteContentChanged();
}

void Layer::noteContentChanged() {
  ++displayGeneration_;
  noteDisplayChange();
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::~Layer() {
  // A sublayer may outlive this layer if someone else holds it, and then it must count as having
  // no parent.
  for (auto& sub : sublayers_) sub->superlayer_.reset();
  for (auto& running : animations_) {
    // The timers are stopped without calling didStop: destroying a layer reports nothing to its
    // animations.
    if (running.endTimer) running.endTimer->invalidate();
  }
}

// Climbs the layers to the first one that a view owns, then climbs the views to a window. A hidden
// step on the way, or a chain that ends before a window, answers false. For the owned layer it is
// the view's hidden flag that counts.
bool Layer::canShow() const {
  // Each holder up the chain is kept alive by the one above it, as in View::windowPointer.
  const Layer* layer = this;
  while (!layer->owningView()) {
    if (layer->isHidden() || !layer->superlayer()) return false;
    layer = layer->superlayer().get();
  }
  for (const View* view = layer->owningView(); view; view = view->superview().get()) {
    if (view->isHidden()) return false;
    if (dynamic_cast<const Window*>(view)) return true;
  }
  return false;
}

Rect Layer::frame() const { return view_ ? view_->frame() : frame_; }

void Layer::setFrame(const Rect& frame) {
  if (view_) {
    view_->setFrame(frame);
  } else {
    assignShown(frame_, frame.standardized());
  }
}

Rect Layer::bounds() const {
  // A standalone layer has no bounds origin of its own: a frame of (30, 40, 100, 50) gives bounds
  // of (0, 0, 100, 50).
  return view_ ? view_->bounds() : Rect(0, 0, frame_.size.width, frame_.size.height);
}

Point Layer::position() const { return view_ ? view_->center() : frame().center(); }

std::optional<Color> Layer::backgroundColor() const { return backgroundColor_; }

void Layer::setBackgroundColor(std::optional<Color> color) { assignShown(backgroundColor_, color); }

double Layer::opacity() const { return opacity_; }

void Layer::setOpacity(double opacity) { assignShown(opacity_, opacity); }

bool Layer::isHidden() const { return hidden_; }

void Layer::setHidden(bool hidden) { assignShown(hidden_, hidden); }

void Layer::setMasksToBounds(bool masks) { assignShown(masksToBounds_, masks); }

void Layer::setCornerRadius(double radius) { assignShown(cornerRadius_, radius); }

void Layer::setBorderWidth(double width) { assignShown(borderWidth_, width); }

void Layer::setBorderColor(Color color) { assignShown(borderColor_, color); }

void Layer::setShadowColor(std::optional<Color> color) { assignShown(shadowColor_, color); }

void Layer::setShadowOffset(Size offset) { assignShown(shadowOffset_, offset); }

void Layer::setShadowOpacity(double opacity) { assignShown(shadowOpacity_, opacity); }

void Layer::setShadowRadius(double radius) { assignShown(shadowRadius_, radius); }

void Layer::setShadowPath(std::optional<BezierPath> path) {
  assignShown(shadowPath_, std::move(path));
}

void Layer::setZPosition(double z) { assignShown(zPosition_, z); }

// Images are compared by pointer, so setting the same Image object again counts as no change even
// if its pixels differ.
void Layer::setContents(std::shared_ptr<Image> image) { assignShown(contents_, std::move(image)); }

AffineTransform Layer::affineTransform() const { return view_ ? view_->transform() : transform_; }

void Layer::setAffineTransform(const AffineTransform& transform) {
  if (view_) {
    view_->setTransform(transform);
  } else {
    assignShown(transform_, transform);
  }
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
  insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, size_t index) {
  if (!layer || layer.get() == this) return;
  // Keeps the layer alive while its old parent's list, which may hold the only other reference,
  // lets go of it.
  auto keep = layer;
  if (layer->superlayer().get() == this) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
    size_t current = size_t(it - sublayers_.begin());
    sublayers_.erase(it);
    // The index refers to the list before the layer was taken out. Moving A to index 2 in A, B, C
    // leaves B, C, so the index becomes 1 and the result is B, A, C.
    if (current < index) --index;
  } else {
    layer->removeFromSuperlayer();
  }
  // An index past the end appends.
  sublayers_.insert(sublayers_.begin() + std::min(index, sublayers_.size()), layer);
  layer->superlayer_ = weakSelf();
  noteContentChanged();
}

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](auto& s) { return s.get() == sibling; });
  // When the sibling is not a sublayer here, the layer goes to the very back.
  insertSublayer(layer, it == sublayers_.end() ? 0 : size_t(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                         [&](auto& s) { return s.get() == sibling; });
  // When the sibling is not a sublayer here, the layer goes to the very front.
  insertSublayer(layer,
                 it == sublayers_.end() ? sublayers_.size() : size_t(it - sublayers_.begin()) + 1);
}

// The caller must hold a reference to this layer, because the parent's list may own the last one
// and superlayer_ is still reset after the erase. The change is noted on the parent, whose picture
// loses the layer.
void Layer::removeFromSuperlayer() {
  auto parent = superlayer();
  if (!parent) return;
  auto& siblings = parent->sublayers_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [this](auto& s) { return s.get() == this; });
  if (it != siblings.end()) siblings.erase(it);
  superlayer_.reset();
  parent->noteContentChanged();
}

std::vector<std::shared_ptr<Layer>> Layer::sublayersInDrawingOrder() const {
  // Sorts a copy, since the insert methods count positions in sublayers_ itself. The sort is
  // stable, so equal z positions keep their insertion order: A, B, C with z 0, 1, 0 are drawn as
  // A, C, B.
  auto ordered = sublayers_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](auto& a, auto& b) { return a->zPosition() < b->zPosition(); });
  return ordered;
}

// ---- Animations ----

void Layer::addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key) {
  if (!animation) return;
  // A named animation replaces the one under the same key. If the old one was still running, its
  // didStop(false) runs here, before the new one is in the list.
  if (!key.empty()) removeAnimationForKey(key);
  // The animation is cloned, so later changes to the caller's object do not reach the running one.
  // An unnamed animation gets a made-up key for its timer to find it by, and the named flag keeps
  // that key out of lookups by name.
  RunningAnimation running{.key = key.empty() ? "#" + std::to_string(nextAnonymousKey_++) : key,
                           .named = !key.empty(),
                           .animation = animation->clone(),
                           .start = base::Clock::current().monotonic() + animation->beginOffset(),
                           .endTimer = nullptr};
  // The timer counts from now and so must include the delay. An offset of 0.5 with an active
  // duration of 2 starts at 0.5 and ends at 2.5.
  double total = running.animation->activeDuration() + animation->beginOffset();
  // An endless animation gets no timer and runs until it is removed.
  if (std::isfinite(total)) {
    auto weak = weakSelf();
    std::string runningKey = running.key;
    running.endTimer = base::Timer::schedule(total, false, [weak, runningKey](base::Timer&) {
      auto self = weak.lock();
      if (!self) return;
      auto& list = self->animations_;
      // Looked up by key when the timer fires, because positions in the list may have shifted
      // since.
      auto it =
          std::find_if(list.begin(), list.end(), [&](auto& r) { return r.key == runningKey; });
      if (it == list.end()) return;
      // Holds the animation past the erase below, so that didStop can still be called on it.
      auto stopped = it->animation;
      // An empty timer marks a finite animation as finished. One that stays in the list after
      // completion is then not reported a second time by stopAnimation.
      it->endTimer.reset();
      if (stopped->isRemovedOnCompletion()) {
        list.erase(it);
        noteDisplayChange();
      }
      // Comes last because the callback may add or remove animations, after which the iterator
      // could be invalid.
      if (stopped->didStop) stopped->didStop(true);
    });
  }
  animations_.push_back(std::move(running));
  noteDisplayChange();
  animationFrames().watch(weakSelf());
}

// An animation still waiting for its delayed start counts as in flight, and an endless one counts
// for as long as it stays in the list.
bool Layer::hasAnimationInFlight(double now) const {
  return std::any_of(animations_.begin(), animations_.end(), [now](const auto& running) {
    return now < running.start + running.animation->activeDuration();
  });
}

// Tells whether a watched layer has an animation that will end by itself. Endless ones, such as a
// turning spinner, are left out, so waiting for a false answer is not held up by them.
bool Layer::endingAnimationsInFlight() {
  const double now = base::Clock::current().monotonic();
  const auto& layers = animationFrames().layers;
  return std::any_of(layers.begin(), layers.end(), [now](const auto& weak) {
    const auto layer = weak.lock();
    return layer && std::any_of(layer->animations_.begin(), layer->animations_.end(),
                                [now](const RunningAnimation& running) {
                                  const double end = running.animation->activeDuration();
                                  return std::isfinite(end) && now < running.start + end;
                                });
  });
}

std::shared_ptr<const LayerAnimation> Layer::animationForKey(const std::string& key) const {
  for (const auto& running : animations_) {
    if (running.named && running.key == key) return running.animation;
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& running : animations_) {
    if (running.named) keys.push_back(running.key);
  }
  return keys;
}

void Layer::stopAnimation(size_t index, bool finished) {
  // Moved out and erased before didStop is called, so the callback finds a consistent list and may
  // change it.
  RunningAnimation running = std::move(animations_[index]);
  animations_.erase(animations_.begin() + long(index));
  // A finite animation is running while it has its timer. An endless one never had a timer, so its
  // duration decides instead.
  bool wasRunning =
      running.endTimer != nullptr || !std::isfinite(running.animation->activeDuration());
  if (running.endTimer) running.endTimer->invalidate();
  noteDisplayChange();
  if (wasRunning && running.animation->didStop) running.animation->didStop(finished);
}

void Layer::removeAnimationForKey(const std::string& key) {
  for (size_t i = 0; i < animations_.size(); ++i) {
    // Returns at once: a key names at most one entry, and didStop may have changed the list by
    // now.
    if (animations_[i].named && animations_[i].key == key) return stopAnimation(i, false);
  }
}

void Layer::removeAllAnimations() {
  // A didStop callback may drop the last outside reference to this layer, which must survive the
  // loop. The loop runs until the list is empty, so an animation that a callback adds is removed
  // as well.
  auto keep = shared_from_this();
  while (!animations_.empty()) stopAnimation(animations_.size() - 1, false);
  if (view_) view_->cancelAnimations();
}

// Reads the value a key path has without animations, as the base that presentationValue animates
// from. An unknown key path gives nothing, and so do the stroke paths on a layer that is not a
// ShapeLayer.
std::optional<AnimationValue> Layer::modelValue(const std::string& keyPath) const {
  AffineTransform t = affineTransform();
  Rect f = frame();
  if (keyPath == "opacity") return opacity();
  if (keyPath == "position") return position();
  if (keyPath == "position.x") return position().x;
  if (keyPath == "position.y") return position().y;
  if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation") {
    // The angle of the transformed x axis: a quarter turn has a = 0 and b = 1, which gives π/2.
    return std::atan2(t.b, t.a);
  }
  // The length of the transformed x axis, so rotation does not disturb it: a = 0 and b = 2 still
  // gives 2. A different scale along y is not seen.
  if (keyPath == "transform.scale") return std::hypot(t.a, t.b);
  if (keyPath == "transform") return t;
  if (keyPath == "cornerRadius") return cornerRadius_;
  if (keyPath == "bounds.size") return f.size;
  if (keyPath == "backgroundColor") return backgroundColor().value_or(Color::clear());
  if (auto* shape = dynamic_cast<const ShapeLayer*>(this)) {
    if (keyPath == "strokeEnd") return shape->strokeEnd();
    if (keyPath == "strokeStart") return shape->strokeStart();
  }
  return std::nullopt;
}

// Also true with no animations at all. Finished animations that stay in the list are counted too.
bool Layer::animatesOnlyPlacement() const {
  return std::all_of(animations_.begin(), animations_.end(), [](const RunningAnimation& running) {
    const std::string& path = running.animation->keyPath();
    return path == "position" || path == "position.x" || path == "position.y" ||
           path == "opacity";
  });
}

std::optional<AnimationValue> Layer::presentationValue(const std::string& keyPath) const {
  auto model = modelValue(keyPath);
  if (!model) return std::nullopt;
  double now = base::Clock::current().monotonic();
  // Goes from the newest to the oldest, and the first match decides alone; values of several
  // animations on one key path are not blended.
  for (auto it = animations_.rbegin(); it != animations_.rend(); ++it) {
    const auto& animation = *it->animation;
    if (animation.keyPath() != keyPath) continue;
    // A delayed animation that does not fill backwards is passed over until it starts, so an older
    // animation or the model value shows meanwhile. One that does fill backwards gets a negative
    // elapsed time in valueAt.
    if (now < it->start && !animation.fillsBackwards()) continue;
    return animation.valueAt(now - it->start, *model);
  }
  return model;
}

std::shared_ptr<ShapeLayer> ShapeLayer::create() { return std::make_shared<ShapeLayer>(); }

void ShapeLayer::setPath(std::optional<BezierPath> path) { assignShown(path_, std::move(path)); }

void ShapeLayer::setFillColor(std::optional<Color> color) { assignShown(fillColor_, color); }

void ShapeLayer::setStrokeColor(std::optional<Color> color) { assignShown(strokeColor_, color); }

void ShapeLayer::setLineWidth(double width) { assignShown(lineWidth_, width); }

// Stored as given; neither stroke fraction is limited to 0…1 or checked against the other here.
void ShapeLayer::setStrokeStart(double fraction) { assignShown(strokeStart_, fraction); }

void ShapeLayer::setStrokeEnd(double fraction) { assignShown(strokeEnd_, fraction); }

void ShapeLayer::setLineCap(LineCap cap) { assignShown(lineCap_, cap); }

void ShapeLayer::setLineJoin(LineJoin join) { assignShown(lineJoin_, join); }

void ShapeLayer::setLineDashPattern(std::vector<double> pattern) {
  // Patterns are compared element by element, so an equal pattern in a new vector causes no
  // redraw.
  assignShown(dashPattern_, std::move(pattern));
}

}  // namespace ui
