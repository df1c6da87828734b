#pragma once
// The home tab's content screen. Here: it brings the tab bar back whenever it shows.

#include <memory>

#include "app/uikit/TQView.h"

class TQHomeView : public TQView {
  QV_CLASS(TQHomeView, TQView)

 public:
  static std::shared_ptr<TQHomeView> create(const ui::Rect& frame) {
    return ui::makeView<TQHomeView>(frame);
  }
  void viewWillShow(bool animated) override;
};
