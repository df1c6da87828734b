#pragma once
// The transfer-limit (emission standard) query page in a web page screen; the opener loads the
// page into it.

#include <memory>

#include "app/web/TQWebViewController.h"

class TQEmissionSearchViewController : public TQWebViewController {
  QV_CLASS(TQEmissionSearchViewController, TQWebViewController)

 public:
  static std::shared_ptr<TQEmissionSearchViewController> create(const ui::Rect& frame) {
    return ui::makeView<TQEmissionSearchViewController>(frame);
  }
};
