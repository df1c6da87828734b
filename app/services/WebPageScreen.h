#pragma once
// A screen that is one web page under the page's own top bar: its back arrow goes back in the
// page's history first, then closes this screen from the right; its close button closes it at
// once. Subclasses name the page (loadPage), which loads as the screen is built.

#include <memory>
#include <string>

#include "app/uikit/TQView.h"

class TQWebViewController;

class WebPageScreen : public TQView {
  QV_CLASS(WebPageScreen, TQView)

 public:
  void initWithFrame(const ui::Rect& frame) override;
  const std::shared_ptr<TQWebViewController>& vWebView() const { return vWebView_; }
  void setVWebView(std::shared_ptr<TQWebViewController> page) { vWebView_ = std::move(page); }

 protected:
  // The page over the whole screen, unless there is one.
  void createSubviews();
  virtual void loadPage() = 0;
  // A page of the product's web-page server.
  void loadWebPagesServerPage(const std::string& path);

 private:
  std::shared_ptr<TQWebViewController> vWebView_;
};
