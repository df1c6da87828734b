#pragma once
// The shop's points page "店铺积分" of the product's web-page server, with its explanation
// "积分说明" a tap away at the top right (a new page on top at each tap). The title follows the
// page once it has loaded.

#include <memory>

#include "app/web/TQWebViewController.h"
#include "platform/ui/screen.h"

class TQPointsViewController : public TQWebViewController {
  QV_CLASS(TQPointsViewController, TQWebViewController)

 public:
  static constexpr const char* kPointsPath = "/integral/myintegral.html";
  static constexpr const char* kExplanationPath = "/integral/integral-desc.html";

  static std::shared_ptr<TQPointsViewController> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQPointsViewController>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  void onClickBtnRight(ui::Control& sender);
};
