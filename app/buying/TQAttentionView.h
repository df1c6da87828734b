#pragma once
// The subscription list. Here: the screen as others open it, with the option it was opened with,
// which its back button will close it by.

#include <memory>

#include "app/uikit/TQView.h"

class TQAttentionView : public TQView {
  QV_CLASS(TQAttentionView, TQView)

 public:
  static std::shared_ptr<TQAttentionView> create(const ui::Rect& frame) {
    return ui::makeView<TQAttentionView>(frame);
  }

  // 4: opened from the bottom.
  int openAnimationOption() const { return openAnimationOption_; }
  void setOpenAnimationOption(int option) { openAnimationOption_ = option; }

 private:
  int openAnimationOption_ = 1;
};
