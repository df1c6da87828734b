#pragma once
// Keyed layer animations on the active clock: basic (from/to/by) and keyframe animations of a
// layer property, with duration, repeat count (infinity repeats for ever), auto-reverse,
// cumulative repeats and a timing curve. The layer's own (model) value never changes; the
// renderer asks the layer for the presentation value at the current time.
//
//   auto spin = ui::BasicAnimation::create("transform.rotation.z");
//   spin->setToValue(M_PI);
//   spin->setDuration(0.4);
//   spin->setCumulative(true);
//   spin->setRepeatCount(HUGE_VALF);
//   spin->setRemovedOnCompletion(false);
//   imageView->layer()->addAnimation(spin, "loadingAnimation");

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace ui {

// Key paths the presentation knows: "opacity", "position", "position.x", "position.y",
// "transform" (the whole transform), "transform.rotation.z" (also "transform.rotation"),
// "transform.scale", "strokeEnd", "strokeStart", "cornerRadius", "backgroundColor", "bounds.size".
using AnimationValue = std::variant<double, Point, Size, Color, AffineTransform>;

enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

class LayerAnimation {
 public:
  virtual ~LayerAnimation() = default;
  virtual std::shared_ptr<LayerAnimation> clone() const = 0;

  const std::string& keyPath() const { return keyPath_; }
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  // Seconds after being added before it starts.
  double beginOffset() const { return beginOffset_; }
  void setBeginOffset(double seconds) { beginOffset_ = seconds; }
  // 0 plays once; infinity repeats for ever; fractions play part of a cycle.
  double repeatCount() const { return repeatCount_; }
  void setRepeatCount(double count) { repeatCount_ = count; }
  bool autoreverses() const { return autoreverses_; }
  void setAutoreverses(bool value) { autoreverses_ = value; }
  // When false, a finished animation stays on the layer holding its final value.
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool value) { removedOnCompletion_ = value; }
  TimingFunction timingFunction() const { return timing_; }
  void setTimingFunction(TimingFunction timing) { timing_ = timing; }
  // When true, the animation shows its first value from the moment it is added, through its
  // begin offset, instead of leaving the model value showing until it starts.
  bool fillsBackwards() const { return fillsBackwards_; }
  void setFillsBackwards(bool value) { fillsBackwards_ = value; }
  // Called once when the animation stops: finished is false when it was removed early.
  std::function<void(bool finished)> didStop;

  // Total time until it ends; infinity for endless repeats.
  double activeDuration() const;
  // The value `elapsed` seconds after the start, given the layer's model value.
  AnimationValue valueAt(double elapsed, const AnimationValue& model) const;

 protected:
  explicit LayerAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
  // The value at progress 0–1 of one cycle, and how much one full cycle adds when cumulative.
  virtual AnimationValue interpolate(double progress, const AnimationValue& model) const = 0;
  virtual std::optional<AnimationValue> cycleDelta(const AnimationValue& model) const = 0;
  virtual bool isCumulative() const { return false; }

 private:
  std::string keyPath_;
  double duration_ = 0.25;
  double beginOffset_ = 0;
  double repeatCount_ = 0;
  bool autoreverses_ = false;
  bool removedOnCompletion_ = true;
  bool fillsBackwards_ = false;
  TimingFunction timing_ = TimingFunction::Default;
};

class BasicAnimation : public LayerAnimation {
 public:
  static std::shared_ptr<BasicAnimation> create(std::string keyPath);
  explicit BasicAnimation(std::string keyPath) : LayerAnimation(std::move(keyPath)) {}
  std::shared_ptr<LayerAnimation> clone() const override;

  // Absent ends take the model value (or from + by, to − by).
  const std::optional<AnimationValue>& fromValue() const { return from_; }
  void setFromValue(std::optional<AnimationValue> value) { from_ = std::move(value); }
  const std::optional<AnimationValue>& toValue() const { return to_; }
  void setToValue(std::optional<AnimationValue> value) { to_ = std::move(value); }
  const std::optional<AnimationValue>& byValue() const { return by_; }
  void setByValue(std::optional<AnimationValue> value) { by_ = std::move(value); }
  // Each repeat continues from where the last ended.
  bool cumulative() const { return cumulative_; }
  void setCumulative(bool value) { cumulative_ = value; }

 protected:
  AnimationValue interpolate(double progress, const AnimationValue& model) const override;
  std::optional<AnimationValue> cycleDelta(const AnimationValue& model) const override;
  bool isCumulative() const override { return cumulative_; }

 private:
  std::pair<AnimationValue, AnimationValue> ends(const AnimationValue& model) const;
  std::optional<AnimationValue> from_, to_, by_;
  bool cumulative_ = false;
};

class KeyframeAnimation : public LayerAnimation {
 public:
  static std::shared_ptr<KeyframeAnimation> create(std::string keyPath);
  explicit KeyframeAnimation(std::string keyPath) : LayerAnimation(std::move(keyPath)) {}
  std::shared_ptr<LayerAnimation> clone() const override;

  const std::vector<AnimationValue>& values() const { return values_; }
  void setValues(std::vector<AnimationValue> values) { values_ = std::move(values); }
  // Fractions 0–1, one per value; empty spaces the values evenly.
  const std::vector<double>& keyTimes() const { return keyTimes_; }
  void setKeyTimes(std::vector<double> times) { keyTimes_ = std::move(times); }
  bool cumulative() const { return cumulative_; }
  void setCumulative(bool value) { cumulative_ = value; }

 protected:
  AnimationValue interpolate(double progress, const AnimationValue& model) const override;
  std::optional<AnimationValue> cycleDelta(const AnimationValue& model) const override;
  bool isCumulative() const override { return cumulative_; }

 private:
  std::vector<AnimationValue> values_;
  std::vector<double> keyTimes_;
  bool cumulative_ = false;
};

// Arithmetic on animation values of the same kind (a mismatch answers `a`). Transforms go
// between their ends by translation, turn, scales and shear, so that a turn or a growth from
// nearly nothing keeps its shape on the way; their sums and differences are entry by entry.
AnimationValue lerp(const AnimationValue& a, const AnimationValue& b, double t);
AnimationValue add(const AnimationValue& a, const AnimationValue& b);
AnimationValue subtract(const AnimationValue& a, const AnimationValue& b);
AnimationValue scale(const AnimationValue& a, double factor);
// The curve's output (0–1) for a time fraction (0–1).
double applyTiming(TimingFunction timing, double t);

}  // namespace ui
