/*
 * Puts a web view over the screen and lets the subclass choose the address. createSubviews must
 * run before loadPage, because loadWebPagesServerPage uses vWebView_ without a null check.
 */
#include "app/services/WebPageScreen.h"

#include "app/core/network/APIServers.h"
#include "app/web/TQWebViewController.h"

void WebPageScreen::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  createSubviews();
  loadPage();
}

void WebPageScreen::createSubviews() {
  if (vWebView_) return;
  vWebView_ = TQWebViewController::create(bounds(), self());
  addSubview(vWebView_);
}

void WebPageScreen::loadWebPagesServerPage(const std::string& path) {
  vWebView_->loadWebPage(APIServers::address(APIServers::kWebPages) + path);
}
