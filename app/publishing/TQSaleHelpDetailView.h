#pragma once
// A help page about selling, a page of the platform's mobile site, under a plain top bar with a
// back button. The page's own back and close commands close this screen.
//
//   navigator->openView(TQSaleHelpDetailView::create(bounds, "http://m.example/help.html"), 1, 0);

#include <memory>
#include <string>

#include "app/uikit/TQView.h"

class TQTopBar;
class TQWebViewController;

namespace ui {
class Control;
}  // namespace ui

class TQSaleHelpDetailView : public TQView {
  QV_CLASS(TQSaleHelpDetailView, TQView)

 public:
  static std::shared_ptr<TQSaleHelpDetailView> create(const ui::Rect& frame = {},
                                                      const std::string& url = {});
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQWebViewController>& vWebView() const { return vWebView_; }

  // Back (tag 1) closes the screen, once per tap the debounce lets through.
  void onClickTopBarBtn(ui::Control& button);

 private:
  void initView(const std::string& url);
  std::shared_ptr<TQTopBar> creatTopBarView(const ui::Rect& frame);

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQWebViewController> vWebView_;
};
