#pragma once
// A progress ring, in two looks: a ring whose arc grows clockwise from the top as the progress
// goes from 0 to 1 (on a faint track), or a dark veil over the view below with a ring-bounded hole
// that opens like a pie (the photo-upload overlay). A negative progress draws a red failure mark
// instead. The overlay fades in with startAnimation and clears with finishAnimation, which
// reaching 1 also plays.
//
//   auto ring = ui::ProgressRingView::create({0, 0, 80, 80}, ui::ProgressRingStyle::PieOverlay);
//   ring->startAnimation();
//   ring->setProgress(0.4);

#include <memory>
#include <optional>

#include "platform/ui/view.h"

namespace ui {

enum class ProgressRingStyle { Ring, PieOverlay };

class ProgressRingView : public View {
  QV_CLASS(ProgressRingView, View)

 public:
  static std::shared_ptr<ProgressRingView> create(
      const Rect& frame, ProgressRingStyle style = ProgressRingStyle::Ring);
  explicit ProgressRingView(ProgressRingStyle style = ProgressRingStyle::Ring) : style_(style) {}
  void initWithFrame(const Rect& frame) override;
  static constexpr double kAnimationDuration = 0.25;

  ProgressRingStyle style() const { return style_; }
  // 0–1; below 0 shows the failure mark.
  double progress() const { return progress_; }
  void setProgress(double progress);
  Color trackTintColor() const { return trackTint_; }
  void setTrackTintColor(const Color& color);
  Color progressTintColor() const { return progressTint_; }
  void setProgressTintColor(const Color& color);
  // The ring's thickness as a share of its radius.
  double thicknessRatio() const { return thicknessRatio_; }
  void setThicknessRatio(double ratio);
  Color veilColor() const { return veil_; }
  void setVeilColor(const Color& color);
  Color failureColor() const { return failure_; }
  void setFailureColor(const Color& color);

  // Fades in (the overlay's start of an operation).
  void startAnimation();
  // Fades out and hides (the operation finished).
  void finishAnimation();
  bool isFinished() const { return finished_; }

 protected:
  void drawRect(const Rect& rect) override;

 private:
  ProgressRingStyle style_;
  double progress_ = 0;
  Color trackTint_ = Color::white().withAlpha(0.3);
  Color progressTint_ = Color::white();
  double thicknessRatio_ = 0.15;
  Color veil_ = Color::black().withAlpha(0.5);
  Color failure_ = Color::fromRGB(255, 74, 74);
  bool finished_ = false;
};

}  // namespace ui
