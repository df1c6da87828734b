#pragma once
// The spinning activity indicator. It turns (twelve steps a second on the active clock) while
// animating and hides when stopped unless told otherwise.

#include "platform/base/timer_token.h"
#include "platform/ui/view.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
  QV_CLASS(ActivityIndicatorView, View)

 public:
  // Sized for the style (37 points large, 20 otherwise) at the origin.
  static std::shared_ptr<ActivityIndicatorView> create(
      ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
  explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White)
      : style_(style) {}
  void initWithFrame(const Rect& frame) override;

  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style);
  Color color() const { return color_; }
  void setColor(const Color& color);
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // The spokes' turn now, in twelfths of a turn (for the renderer).
  int currentStep() const;

  Size sizeThatFits(const Size& size) const override;

 private:
  ActivityIndicatorStyle style_;
  Color color_ = Color::white();
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
  double startTime_ = 0;
  // Marks the spinner for display at every step while it turns.
  base::TimerToken stepTimer_;
};

}  // namespace ui
