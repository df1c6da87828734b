#pragma once
// The dealer help page of the listing platform's mobile site. Back goes back inside the page
// while it has history, then closes the screen.

#include <memory>

#include "app/services/WebPageScreen.h"
#include "platform/ui/screen.h"

class TQSaleHelpView : public WebPageScreen {
  QV_CLASS(TQSaleHelpView, WebPageScreen)

 public:
  static std::shared_ptr<TQSaleHelpView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQSaleHelpView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

 protected:
  void loadPage() override;
};
