#pragma once
// The application's web view: a thin progress bar whose progress is emulated from the page's load
// events and two timers, a full-area loading and failure view with tap-to-reload, and the three
// load types web page screens choose from.
//
// Progress: 0.1 when a document starts, then +0.05 every 0.2 s up to 0.6, then every 0.5 s up to
// 0.8; each finished or failed document moves it part of the way to 0.6 (0.9 once the page is
// interactive) in proportion to the documents still loading; 1 when the page is complete.

#include <memory>
#include <optional>
#include <string>

#include "app/web/KZWebView.h"
#include "platform/base/timer_token.h"

class KZLoadingView;
namespace ui {
class WebProgressView;
}

class TQWebView : public KZWebView {
  QV_CLASS(TQWebView, KZWebView)

 public:
  enum LoadType : unsigned { kLoadTypeProgressBar = 0, kLoadTypeNone = 1, kLoadTypeFullArea = 2 };
  enum ReloadState : unsigned { kReloadHidden = 0, kReloadLoading = 1, kReloadFailed = 2 };
  static constexpr const char* kFailedText = "加载失败,点击屏幕重试";
  static constexpr const char* kLoadingText = "努力加载中...";
  // A path of the page's own host that no page uses: loading it means the page's load event fired.
  static constexpr const char* kCompletionPath = "/__qv_web_progress_complete__";
  static constexpr float kInitialProgress = 0.1f;
  static constexpr float kStepProgress = 0.05f;
  static constexpr float kFastLimit = 0.6f;
  static constexpr float kSlowLimit = 0.8f;
  static constexpr float kInteractiveTarget = 0.9f;
  static constexpr double kFastInterval = 0.2;
  static constexpr double kSlowInterval = 0.5;

  static std::shared_ptr<TQWebView> create(const ui::Rect& frame) {
    return ui::makeView<TQWebView>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;
  ~TQWebView() override;

  void setLoadType(unsigned type);
  void setReloadState(unsigned state);

  void loadWebPageWithURL(const std::string& url) override;

  // ---- Progress ----
  float progress() const { return progress_; }
  // Takes `progress` only when it is 0 or above the current value.
  void setProgress(float progress);
  void startProgress();
  // One timer tick.
  void updateProgress();
  void incrementProgress();
  void completeProgress();
  void reset();
  unsigned loadingCount() const { return loadingCount_; }
  unsigned maxLoadCount() const { return maxLoadCount_; }
  bool interactive() const { return interactive_; }
  const std::optional<std::string>& currentURL() const { return currentURL_; }

  // A tap on the failed view: loads webURL again.
  void onClickReloadView();
  const std::shared_ptr<KZLoadingView>& vLoading() const { return vLoading_; }
  const std::string& webURL() const { return webURL_; }
  const std::shared_ptr<ui::WebProgressView>& progressView() const { return progressView_; }

  void viewWillHide(bool animated) override;

  // web::WebViewDelegate
  std::optional<bool> webViewShouldStartLoadWithRequest(web::WebView& webView,
                                                        const web::Request& request,
                                                        web::NavigationType type) override;
  void webViewDidStartLoad(web::WebView& webView) override;
  void webViewDidFinishLoad(web::WebView& webView) override;
  void webViewDidFailLoadWithError(web::WebView& webView, const base::Error& error) override;

 private:
  void documentEnded();
  // The page's ready state at the load's end; an interactive page is told to load the completion
  // path once its load event fires. Answers the state.
  std::string watchForInteractive(web::WebView& webView);
  void stopTimers();

  unsigned loadingCount_ = 0;
  unsigned maxLoadCount_ = 0;
  std::optional<std::string> currentURL_;
  bool interactive_ = false;
  float progress_ = 0;
  std::shared_ptr<ui::WebProgressView> progressView_;
  base::TimerToken timer_;
  base::TimerToken slowTimer_;
  std::shared_ptr<KZLoadingView> vLoading_;
  std::string webURL_;
};
