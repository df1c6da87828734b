#pragma once
// The start-up advertisement screen on the launch host. Here: it shows for a moment, closes itself
// and says so, which lets the launch host go.

#include <memory>

#include "app/uikit/TQView.h"

class TQPreLaunchViewController : public TQView {
  QV_CLASS(TQPreLaunchViewController, TQView)

 public:
  static constexpr double kShowTime = 0.3;

  static std::shared_ptr<TQPreLaunchViewController> create(const ui::Rect& frame) {
    return ui::makeView<TQPreLaunchViewController>(frame);
  }
  ~TQPreLaunchViewController() override;
  void viewdidLoad() override;
};
