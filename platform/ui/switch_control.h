#pragma once
// The on/off switch (51 × 31 points). A tap toggles it and sends value changed; setting it in
// code sends nothing.

#include "platform/ui/control.h"

namespace ui {

class Switch : public Control {
  QV_CLASS(Switch, Control)

 public:
  static std::shared_ptr<Switch> create(const Rect& frame = {}) { return makeView<Switch>(frame); }
  static constexpr Size kSize{51, 31};

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  std::optional<Color> onTintColor() const { return onTintColor_; }
  void setOnTintColor(std::optional<Color> color) { onTintColor_ = color; }
  std::optional<Color> thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(std::optional<Color> color) { thumbTintColor_ = color; }

  // Always the switch's own size (sizeThatFits).
  void setFrame(const Rect& frame) override;
  Size sizeThatFits(const Size&) const override { return kSize; }

 protected:
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  // Runs when the state has changed, inside the animation when the change is animated.
  virtual void didChangeOn() {}

 private:
  bool on_ = false;
  std::optional<Color> onTintColor_;
  std::optional<Color> thumbTintColor_;
};

}  // namespace ui
