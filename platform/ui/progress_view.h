#pragma once
// The plain progress bar (the phone's default kind): a track one point high with the progress
// drawn over its left part. The value is clamped to 0…1 and shows at once; the bar keeps its
// height at one point whatever frame it is given.
//
//   auto bar = ui::ProgressView::create({10, 30, 265, 1});
//   bar->setProgressTintColor(ui::Color::fromRGB(255, 132, 0));
//   bar->setProgress(0.31f);

#include <memory>

#include "platform/ui/view.h"

namespace ui {

class ProgressView : public View {
  QV_CLASS(ProgressView, View)

 public:
  static constexpr double kBarHeight = 1;

  static std::shared_ptr<ProgressView> create(const Rect& frame) {
    return makeView<ProgressView>(frame);
  }
  void initWithFrame(const Rect& frame) override;
  void setFrame(const Rect& frame) override;

  // Single precision, as the phone keeps it: callers that turn it into a percent read it so.
  float progress() const { return progress_; }
  void setProgress(float progress);
  Color progressTintColor() const;
  void setProgressTintColor(const Color& color);
  Color trackTintColor() const;
  void setTrackTintColor(const Color& color);
  // The filled part, for drawing and for the tests.
  const std::shared_ptr<View>& progressBar() const { return bar_; }

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<View> bar_;
  float progress_ = 0;
};

}  // namespace ui
