#pragma once
// The web page screen opened for in-app web links: a "webview" link loads its target ("rd") in
// this same screen instead of opening another; no other link opens a native screen here.

#include <memory>
#include <string>

#include "app/web/TQWebViewController.h"

class TQWebDetailViewController : public TQWebViewController {
  QV_CLASS(TQWebDetailViewController, TQWebViewController)

 public:
  static std::shared_ptr<TQWebDetailViewController> create(
      const ui::Rect& frame, const std::shared_ptr<ui::View>& target = nullptr) {
    auto screen = ui::makeView<TQWebDetailViewController>(frame);
    screen->setTarget(target);
    return screen;
  }

  // A "webview" address gives the address in its "rd" parameter; any other is itself.
  static std::string parserUrl(const std::string& url);

  std::optional<bool> webViewShouldStartLoadWithRequest(KZWebView& webView,
                                                        const web::Request& request,
                                                        web::NavigationType type) override;
};
