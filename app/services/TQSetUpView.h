#pragma once
// The settings screen. Here: the screen that signs the user out; the sign-out it posts names it,
// so that no expired-login message follows.

#include <memory>

#include "app/uikit/TQView.h"

class TQSetUpView : public TQView {
  QV_CLASS(TQSetUpView, TQView)

 public:
  static std::shared_ptr<TQSetUpView> create(const ui::Rect& frame) {
    return ui::makeView<TQSetUpView>(frame);
  }
};
