/*
 * Works out the value an animation shows a given number of seconds after its start. valueAt turns
 * elapsed time into a cycle number and a fraction of that cycle, bends the fraction through
 * applyTiming, and hands it to the subclass's interpolate, which blends values with lerp.
 * Cumulative repeats then add cycleDelta once for each cycle already finished. The caller passes
 * in the layer's model value on each call and nothing here stores or changes it, so the same
 * inputs give the same result.
 */
#include "platform/ui/layer_animation.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// Component-wise arithmetic over the kinds an animation value can be.
template <typename F>
AnimationValue combine(const AnimationValue& a, const AnimationValue& b, F f) {
  // Past this check both variants hold the same kind, so the std::get below cannot throw.
  if (a.index() != b.index()) return a;
  return std::visit(
      [&](const auto& x) -> AnimationValue {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, double>) {
          return f(x, y);
        } else if constexpr (std::is_same_v<T, Point>) {
          return Point{f(x.x, y.x), f(x.y, y.y)};
        } else if constexpr (std::is_same_v<T, Size>) {
          return Size{f(x.width, y.width), f(x.height, y.height)};
        } else if constexpr (std::is_same_v<T, AffineTransform>) {
          return AffineTransform{f(x.a, y.a), f(x.b, y.b),   f(x.c, y.c),
                                 f(x.d, y.d), f(x.tx, y.tx), f(x.ty, y.ty)};
        } else {
          return Color{f(x.r, y.r), f(x.g, y.g), f(x.b, y.b), f(x.a, y.a)};
        }
      },
      a);
}

// A cubic Bézier curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2).
double bezierAt(double x1, double y1, double x2, double y2, double x) {
  auto coordinate = [](double p1, double p2, double s) {
    double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
  };
  // Finds the curve parameter s whose x equals the time fraction, then reads y there. Halving
  // works because x rises steadily with s while x1 and x2 lie in 0–1; 40 halvings leave an
  // interval of about 1e-12.
  double lo = 0, hi = 1, s = x;
  for (int i = 0; i < 40; ++i) {  // bisection on the x curve
    s = (lo + hi) / 2;
    if (coordinate(x1, x2, s) < x) {
      lo = s;
    } else {
      hi = s;
    }
  }
  return coordinate(y1, y2, s);
}

// A transform as a turn of a scaled and sheared plane, then moved: the parts that go linearly
// from one transform to another.
struct TransformParts {
  double angle, scaleX, scaleY, shear, tx, ty;

  // Splits the matrix into a rotation times an upper triangular part. For a=0, b=2, c=-3, d=0 the
  // angle is a quarter turn, scaleX 2, shear 0 and scaleY 3. scaleX comes from hypot and is never
  // negative, so a mirrored transform shows up as a negative scaleY.
  explicit TransformParts(const AffineTransform& t)
      : angle(std::atan2(t.b, t.a)), scaleX(std::hypot(t.a, t.b)), tx(t.tx), ty(t.ty) {
    const double cos = std::cos(angle), sin = std::sin(angle);
    shear = t.c * cos + t.d * sin;
    scaleY = -t.c * sin + t.d * cos;
  }

  // Multiplies the parts back together, undoing the constructor, so edited parts give a valid
  // matrix.
  AffineTransform transform() const {
    const double cos = std::cos(angle), sin = std::sin(angle);
    return {scaleX * cos, scaleX * sin, shear * cos - scaleY * sin, shear * sin + scaleY * cos,
            tx, ty};
  }
};

AffineTransform lerpTransform(const AffineTransform& a, const AffineTransform& b, double t) {
  TransformParts from(a);
  const TransformParts to(b);
  // The shorter way round.
  double turn = to.angle - from.angle;
  // Both angles come from atan2, so they differ by at most a full turn and one correction is
  // enough. From 170° to -170° the raw turn is -340°, which becomes 20°.
  if (turn > M_PI) turn -= 2 * M_PI;
  if (turn < -M_PI) turn += 2 * M_PI;
  from.angle += turn * t;
  from.scaleX += (to.scaleX - from.scaleX) * t;
  from.scaleY += (to.scaleY - from.scaleY) * t;
  from.shear += (to.shear - from.shear) * t;
  from.tx += (to.tx - from.tx) * t;
  from.ty += (to.ty - from.ty) * t;
  return from.transform();
}

}  // namespace

AnimationValue lerp(const AnimationValue& a, const AnimationValue& b, double t) {
  // Blending entry by entry would collapse a half turn: a and d go from 1 to -1 and are both 0
  // midway.
  if (std::holds_alternative<AffineTransform>(a) && std::holds_alternative<AffineTransform>(b)) {
    return lerpTransform(std::get<AffineTransform>(a), std::get<AffineTransform>(b), t);
  }
  return combine(a, b, [t](double x, double y) { return x + (y - x) * t; });
}

AnimationValue add(const AnimationValue& a, const AnimationValue& b) {
  return combine(a, b, [](double x, double y) { return x + y; });
}

AnimationValue subtract(const AnimationValue& a, const AnimationValue& b) {
  return combine(a, b, [](double x, double y) { return x - y; });
}

AnimationValue scale(const AnimationValue& a, double factor) {
  return combine(a, a, [factor](double x, double) { return x * factor; });
}

double applyTiming(TimingFunction timing, double t) {
  // The ends exactly, as a curve's bisection only comes near them.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (timing) {
    case TimingFunction::Linear:
      return t;
    case TimingFunction::EaseIn:
      return bezierAt(0.42, 0, 1, 1, t);
    case TimingFunction::EaseOut:
      return bezierAt(0, 0, 0.58, 1, t);
    case TimingFunction::EaseInEaseOut:
      return bezierAt(0.42, 0, 0.58, 1, t);
    case TimingFunction::Default:
      return bezierAt(0.25, 0.1, 0.25, 1, t);
  }
  return t;
}

double LayerAnimation::activeDuration() const {
  double cycle = duration_ * (autoreverses_ ? 2 : 1);
  double repeats = repeatCount_ > 0 ? repeatCount_ : 1;
  if (std::isinf(repeats) || repeats >= 1e30) return INFINITY;
  return cycle * repeats;
}

AnimationValue LayerAnimation::valueAt(double elapsed, const AnimationValue& model) const {
  // Shows the end value at once and keeps the divisions below away from zero.
  if (duration_ <= 0) return interpolate(1, model);
  double cycle = duration_ * (autoreverses_ ? 2 : 1);
  double t = std::clamp(elapsed, 0.0, activeDuration());
  double iteration = std::floor(t / cycle);
  double local = t - iteration * cycle;
  // With duration 0.5 and two repeats, t = 1 gives iteration 2 and local 0, the start of a third
  // cycle. Stepping back to iteration 1 and local 0.5 shows the end of the second instead.
  if (t >= activeDuration() && local == 0 && iteration > 0) {  // exactly at the end
    iteration -= 1;
    local = cycle;
  }
  double fraction = local / duration_;
  // Folded before the timing curve is applied, so the way back retraces the way out: a fraction of
  // 1.5 becomes 0.5.
  if (autoreverses_ && fraction > 1) fraction = 2 - fraction;
  AnimationValue value = interpolate(applyTiming(timing_, fraction), model);
  if (isCumulative() && iteration > 0) {
    if (auto delta = cycleDelta(model)) value = add(value, scale(*delta, iteration));
  }
  return value;
}

std::shared_ptr<BasicAnimation> BasicAnimation::create(std::string keyPath) {
  return std::make_shared<BasicAnimation>(std::move(keyPath));
}

// Copies the whole animation, including its didStop callback.
std::shared_ptr<LayerAnimation> BasicAnimation::clone() const {
  return std::make_shared<BasicAnimation>(*this);
}

// The order of the tests matters: with all three set, by is ignored. A by of 20 and a to of 100
// run from 80 to 100.
std::pair<AnimationValue, AnimationValue> BasicAnimation::ends(const AnimationValue& model) const {
  if (from_ && to_) return {*from_, *to_};
  if (from_ && by_) return {*from_, add(*from_, *by_)};
  if (by_ && to_) return {subtract(*to_, *by_), *to_};
  if (from_) return {*from_, model};
  if (to_) return {model, *to_};
  if (by_) return {model, add(model, *by_)};
  return {model, model};
}

AnimationValue BasicAnimation::interpolate(double progress, const AnimationValue& model) const {
  auto [from, to] = ends(model);
  return lerp(from, to, progress);
}

std::optional<AnimationValue> BasicAnimation::cycleDelta(const AnimationValue& model) const {
  auto [from, to] = ends(model);
  return subtract(to, from);
}

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::create(std::string keyPath) {
  return std::make_shared<KeyframeAnimation>(std::move(keyPath));
}

std::shared_ptr<LayerAnimation> KeyframeAnimation::clone() const {
  return std::make_shared<KeyframeAnimation>(*this);
}

AnimationValue KeyframeAnimation::interpolate(double progress, const AnimationValue& model) const {
  if (values_.empty()) return model;
  if (values_.size() == 1) return values_.front();
  // Key times count only when there is one for each value; otherwise five values fall at 0, 0.25,
  // 0.5, 0.75 and 1.
  auto timeOf = [this](size_t i) {
    return keyTimes_.size() == values_.size() ? keyTimes_[i]
                                              : double(i) / double(values_.size() - 1);
  };
  for (size_t i = 1; i < values_.size(); ++i) {
    double t0 = timeOf(i - 1), t1 = timeOf(i);
    if (progress <= t1) {
      double span = t1 - t0;
      // With key times 0, 0.2 and 1, progress 0.6 lies halfway through the second segment. Two
      // equal key times give a zero span, which takes the later value instead of dividing by zero.
      return lerp(values_[i - 1], values_[i], span > 0 ? (progress - t0) / span : 1);
    }
  }
  // Reached when progress is past the last key time, so the last value holds until the cycle ends.
  return values_.back();
}

std::optional<AnimationValue> KeyframeAnimation::cycleDelta(const AnimationValue&) const {
  // Without two values a cycle has no net change, and valueAt then adds nothing.
  if (values_.size() < 2) return std::nullopt;
  return subtract(values_.back(), values_.front());
}

}  // namespace ui
