#pragma once
// The start-up advert's page, on the launch host's stack: when it goes away the launch host may
// go too.

#include <memory>

#include "app/web/TQWebViewController.h"

class TQPreLaunchDetailViewController : public TQWebViewController {
  QV_CLASS(TQPreLaunchDetailViewController, TQWebViewController)

 public:
  static std::shared_ptr<TQPreLaunchDetailViewController> create(const ui::Rect& frame) {
    return ui::makeView<TQPreLaunchDetailViewController>(frame);
  }

  void viewWillShow(bool animated) override;
  void viewDidHide(bool animated) override;
};
