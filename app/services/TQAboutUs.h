#pragma once
// The about screen: the launch image of the phone's height, and an invisible strip along the
// bottom whose sixth tap opens the diagnostics report from the bottom.

#include <cstdint>
#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

namespace ui {
class Button;
}

class TQAboutUs : public TQTabPageView {
  QV_CLASS(TQAboutUs, TQTabPageView)

 public:
  static constexpr const char* kTitle = "关于我们";
  static constexpr double kStripHeight = 44;

  static std::shared_ptr<TQAboutUs> create(const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQAboutUs>(frame, true);
  }
  void initWithFrame(const ui::Rect& frame) override;

  std::int64_t touchCount() const { return touchCount_; }
  const std::shared_ptr<ui::Button>& btnStrip() const { return btnStrip_; }

 protected:
  const char* title() const override { return kTitle; }

 private:
  void onClickStrip();

  std::int64_t touchCount_ = 0;
  std::shared_ptr<ui::Button> btnStrip_;
};
