#pragma once
// A screen-like view around one platform web view (the UIWebView kind). It empties the shared URL
// cache before every load, refuses blank pages, reports the page's title, content size and load
// events to its delegate, and keeps the page from being pulled down past its top. Being a screen,
// it hears the lifecycle of the screen it sits in.
//
//   auto webView = KZWebView::create({0, 64, 375, 603});
//   webView->setDelegate(self());
//   webView->loadWebPage("http://m.example.com/");

#include <memory>
#include <optional>
#include <string>

#include "app/uikit/TQView.h"
#include "platform/base/error.h"
#include "platform/ui/scroll_view.h"
#include "platform/web/web_view.h"

class KZWebView;

// Every operation is optional. The first argument is the wrapper.
class KZWebViewDelegate {
 public:
  virtual ~KZWebViewDelegate() = default;
  // Absent: not implemented, the load goes ahead.
  virtual std::optional<bool> webViewShouldStartLoadWithRequest(KZWebView&, const web::Request&,
                                                                web::NavigationType) {
    return std::nullopt;
  }
  virtual void webViewDidStartLoad(KZWebView&) {}
  virtual void webViewDidFinishLoad(KZWebView&) {}
  virtual void webViewDidFailLoadWithError(KZWebView&, const base::Error&) {}
  // The user tapped the failed view; `url` loads again.
  virtual void webViewDidRefreshUrl(KZWebView&, const std::string& /*url*/) {}
  virtual void webViewDidUpdateTitle(KZWebView&, const std::string& /*title*/) {}
  // Shortly after a finish, with the platform web view, whose content size is known by then.
  virtual void webViewDidUpdateContenSize(web::WebView&) {}
};

class KZWebView : public TQView, public web::WebViewDelegate, public ui::ScrollViewDelegate {
  QV_CLASS(KZWebView, TQView)

 public:
  static constexpr const char* kFailedTitle = "加载失败";
  // A page whose address holds this is titled kStrategyTitle, whatever its document says.
  static constexpr const char* kStrategyPath = "strategy/list";
  static constexpr const char* kStrategyTitle = "资讯/攻略";
  static constexpr double kContentSizeDelay = 0.2;
  static constexpr double kOfflineFailureDelay = 0.5;

  static std::shared_ptr<KZWebView> create(const ui::Rect& frame) {
    return ui::makeView<KZWebView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<web::WebView>& wvBaseMain() const { return wvBaseMain_; }
  std::shared_ptr<KZWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<KZWebViewDelegate>& delegate) { delegate_ = delegate; }

  bool kzScrollEnabled() const { return kzScrollEnabled_; }
  void setKzScrollEnabled(bool enabled);
  bool kzShowsHorizontalScrollIndicator() const { return kzShowsHorizontalScrollIndicator_; }
  void setKzShowsHorizontalScrollIndicator(bool shows);
  bool kzShowsVerticalScrollIndicator() const { return kzShowsVerticalScrollIndicator_; }
  void setKzShowsVerticalScrollIndicator(bool shows);
  bool kzscalesPageToFit() const { return kzscalesPageToFit_; }
  void setKzscalesPageToFit(bool scales);

  // Nothing loads for an empty text.
  void loadWebPage(const std::string& url);
  // Offline, nothing is requested and the title becomes kFailedTitle a moment later.
  virtual void loadWebPageWithURL(const std::string& url);
  void loadHTMLString(const std::string& html, const std::string& baseUrl);
  void updateTitle(const std::string& title);

  // web::WebViewDelegate
  std::optional<bool> webViewShouldStartLoadWithRequest(web::WebView& webView,
                                                        const web::Request& request,
                                                        web::NavigationType type) override;
  void webViewDidStartLoad(web::WebView& webView) override;
  void webViewDidFinishLoad(web::WebView& webView) override;
  void webViewDidFailLoadWithError(web::WebView& webView, const base::Error& error) override;

  // ui::ScrollViewDelegate
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 protected:
  // The decision without the wrapper's own additions: blank pages refused, else the delegate's.
  bool decideLoad(const web::Request& request, web::NavigationType type);
  // What a finish tells the delegate: the finish, the content size a moment later, the title.
  void reportFinish();
  static bool isCancellation(const base::Error& error);

 private:
  std::shared_ptr<web::WebView> wvBaseMain_;
  std::weak_ptr<KZWebViewDelegate> delegate_;
  bool kzScrollEnabled_ = true;
  bool kzShowsHorizontalScrollIndicator_ = true;
  bool kzShowsVerticalScrollIndicator_ = true;
  bool kzscalesPageToFit_ = true;
};
