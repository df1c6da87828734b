#pragma once
// The screen: bounds in points and scale (pixels per point). The device profile sets them; the
// default is the phone the application was made for, 375 × 667 points at scale 2.

#include "platform/ui/geometry.h"

namespace ui {

class Screen {
 public:
  static Screen& main();

  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  double scale() const { return scale_; }
  void setScale(double scale);
  // One pixel in points: the width of a hairline.
  double hairline() const { return 1.0 / scale_; }
  // The bounds less the status bar when it shows.
  Rect applicationFrame() const;

 private:
  Rect bounds_{0, 0, 375, 667};
  double scale_ = 2;
};

enum class StatusBarStyle { Default, LightContent };
enum class StatusBarAnimation { None, Fade, Slide };

// The status bar's state: hidden or shown, dark or light content. The renderer and the simulator
// draw it; layout reads its frame.
class StatusBar {
 public:
  static StatusBar& shared();
  static constexpr double kHeight = 20;

  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
  StatusBarStyle style() const { return style_; }
  void setStyle(StatusBarStyle style, bool animated = false);
  // The animation the last change asked for (the simulator plays it).
  StatusBarAnimation lastAnimation() const { return lastAnimation_; }
  // Zero when hidden.
  Rect frame() const;

 private:
  bool hidden_ = false;
  StatusBarStyle style_ = StatusBarStyle::Default;
  StatusBarAnimation lastAnimation_ = StatusBarAnimation::None;
};

}  // namespace ui
