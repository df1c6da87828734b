#pragma once
// The subscription list. For now a page with its title and a way back that closes it by the option
// it was opened with.

#include <memory>

#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"

class TQAttentionView : public TQTabPageView {
  QV_CLASS(TQAttentionView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "我的订阅";

  static std::shared_ptr<TQAttentionView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQAttentionView>(frame, true);
  }

  // 4: opened from the bottom.
  int openAnimationOption() const { return openAnimationOption_; }
  void setOpenAnimationOption(int option) { openAnimationOption_ = option; }

 protected:
  const char* title() const override { return kTitle; }
  int closeAnimationOption() const override { return openAnimationOption_; }

 private:
  int openAnimationOption_ = 1;
};
