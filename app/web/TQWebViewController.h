#pragma once
// The web page screen: a page of the platform's sites inside the application, under a top bar
// whose title follows the page, with back (through the page's history, then out of the screen),
// close and up to three extra right-hand buttons. A JavaScript bridge over its web view carries the
// eight native commands every such screen offers to its page; hosts and subclasses bind and invoke
// further page methods through it. Links the page opens into the application open native screens.
//
//   auto page = TQWebViewController::create(bounds);
//   page->setDelegate(self());
//   page->loadWebPage("http://m.quorvane.example/activity.html");
//   navigator->openView(page, 1, 0);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "app/uikit/TopBarHeight.h"
#include "app/web/KZJavascriptBridge.h"
#include "app/web/KZWebView.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/control.h"

class TQTopBar;
class TQViewController;
class TQWebView;
class TQWebViewController;
namespace ui {
class Button;
}

// Every operation is optional; the first argument is the screen.
class TQWebViewControllerDelegate {
 public:
  virtual ~TQWebViewControllerDelegate() = default;
  // An ordinary link is about to load; false refuses it. Absent: not implemented.
  virtual std::optional<bool> webViewControllerShouldStartLoadWithRequest(TQWebViewController&,
                                                                          const web::Request&,
                                                                          web::NavigationType) {
    return std::nullopt;
  }
  virtual void webViewControllerDidStartLoad(TQWebViewController&) {}
  virtual void webViewControllerDidFinishLoad(TQWebViewController&) {}
  virtual void webViewControllerDidFailLoadWithError(TQWebViewController&, const base::Error&) {}
  virtual void webViewControllerDidRefreshUrl(TQWebViewController&, const std::string& /*url*/) {}
  // A top-bar button other than share was tapped.
  virtual void webViewControllerDidSelectType(TQWebViewController&, int /*tag*/) {}
  // Any top-bar button the screen handles was tapped (after the above).
  virtual void webViewControllerDidSelectTypeStatistics(TQWebViewController&, int /*tag*/) {}
  virtual void webViewControllerDidSetShareDataURL(TQWebViewController&,
                                                   const std::string& /*url*/) {}
  virtual void webViewControllerDidReceivedShareData(TQWebViewController&,
                                                     const base::Json& /*data*/) {}
  virtual void webViewControllerDidUpdateTitle(TQWebViewController&, const std::string& /*title*/) {
  }
  // Shortly after a finish, for the host to read the content size.
  virtual void webViewControllerDidUpdateContenSize(TQWebViewController&, web::WebView&) {}
  // The screen was hidden: closed, or covered by another screen.
  virtual void webViewControllerDidClosed(TQWebViewController&) {}
};

class TQWebViewController : public TQView, public KZWebViewDelegate, public ui::AlertViewDelegate {
  QV_CLASS(TQWebViewController, TQView)

 public:
  static constexpr const char* kLoadingTitle = "正在加载...";
  static constexpr int kTagBack = 11;
  static constexpr int kTagClose = 12;
  static constexpr int kTagShare = 13;
  static constexpr size_t kMaxExtraButtons = 3;
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  // Types of topButton.
  enum TopButton {
    kTopButtonBack = 1,
    kTopButtonRight = 2,
    kTopButtonTitle = 3,
    kTopButtonMiddle = 4
  };
  static constexpr const char* kFromAppCookie = "isFromApp";
  // The login cookies of the parent group's forum.
  static constexpr const char* kForumLoginCookies[] = {"qv_forum_auth", "qv_forum_session"};

  // `target`: what back and close close instead of this screen.
  static std::shared_ptr<TQWebViewController> create(
      const ui::Rect& frame, const std::shared_ptr<ui::View>& target = nullptr) {
    auto screen = ui::makeView<TQWebViewController>(frame);
    screen->setTarget(target);
    return screen;
  }
  void initWithFrame(const ui::Rect& frame) override;
  ~TQWebViewController() override;

  // ---- Top bar ----
  // A new bar of `frame` with the back and close buttons.
  std::shared_ptr<TQTopBar> creatTopBarView(const ui::Rect& frame);
  void setLeftTitle(const std::string& title);
  // An empty title hides the title button.
  void setMidTitle(const std::string& title);
  void setRightTitle(const std::string& title);
  // A left title other than "返回" replaces the back arrow.
  void setLeftTitle(const std::string& left, const std::string& mid, const std::string& right);
  void updateTitle(const std::string& title);
  // Adds `action` of `target` on a button of the bar (TopButton); the back button loses its own.
  void topButton(int type, const void* target, ui::Control::Action action);
  // An extra right-hand button tagged `type` (at most three; a shown tag is replaced in place).
  // Without an action it calls onClickBtn. Types 14 and 15 show `title`, 13 and 18 "分享".
  void showTopBarButton(int type, ui::Control::Action action = nullptr,
                        std::optional<std::string> title = std::nullopt);
  // Empties the extra button tagged `tag`: it stays, showing nothing.
  void hideTopBarButton(int tag);
  void removeAllTopBar();
  bool hiddenTopBar() const { return hiddenTopBar_; }
  void setHiddenTopBar(bool hidden);
  const std::vector<std::shared_ptr<ui::Button>>& arrDynamicUI() const { return arrDynamicUI_; }

  // ---- Loading ----
  // Every opener of a web page screen passes here: an address that is no web page
  // (isWebPageAddress) loads nothing and is said on the console, the page shown stays.
  void loadWebPage(const std::string& url);
  void loadWebPageWithURL(const std::string& url);
  // http and https addresses only, and none whose text address parsers may read apart (back
  // slashes, white space, control characters): a page of another scheme could read local files
  // or run script in the page that linked to it.
  static bool isWebPageAddress(const std::string& url);
  void loadHTMLString(const std::string& html, const std::string& baseUrl);
  void setLoadType(unsigned type);
  const std::string& url() const { return url_; }

  // ---- Hosting ----
  std::shared_ptr<TQWebViewControllerDelegate> delegate() const { return delegate_.lock(); }
  // Also loads the last address again when one was loaded.
  void setDelegate(const std::shared_ptr<TQWebViewControllerDelegate>& delegate);
  void bindSubMethod(const std::string& name, KZJavascriptBridge::MethodHandler handler);
  void subInvoke(const std::string& name, std::optional<base::Json> args,
                 KZJavascriptBridge::ReplyBlock callback);
  void getSubJsBindMethodNames(KZJavascriptBridge::ReplyBlock callback);
  void clearKZJB() { kzjb_.reset(); }
  const std::shared_ptr<KZJavascriptBridge>& kzjb() const { return kzjb_; }

  bool autoUpdateTitle() const { return autoUpdateTitle_; }
  void setAutoUpdateTitle(bool update) { autoUpdateTitle_ = update; }
  bool isFromHomeView() const { return isFromHomeView_; }
  void setIsFromHomeView(bool fromHome) { isFromHomeView_ = fromHome; }
  bool isForLaunchVC() const { return isForLaunchVC_; }
  void setIsForLaunchVC(bool forLaunch) { isForLaunchVC_ = forLaunch; }
  std::shared_ptr<ui::View> target() const { return target_.lock(); }
  void setTarget(const std::shared_ptr<ui::View>& target) { target_ = target; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQWebView>& wvMain() const { return wvMain_; }
  const std::shared_ptr<ui::Button>& btnBack() const { return btnBack_; }
  const std::shared_ptr<ui::Button>& btnClose() const { return btnClose_; }

  // ---- Cookies ----
  // "isFromApp" = 1 for both platform sites, unless the store holds one already.
  static void setFromAppCookie();
  static void addCookieWithName(const std::string& name, const std::string& value,
                                const std::string& path, const std::string& domain);
  static void deleteCookie(const std::string& url);
  static void deleteCookie();

  // ---- Native commands ----
  void createJSMethods();
  void requestShareDataJS(const base::Json& args);
  void statisticsEvent(const base::Json& args);
  void requestHttpData(const base::Json& args);
  void showDialogViewWithArgs(const base::Json& args);
  void dialogResultReturnBtnIndex(long index);
  void onClickShareBtn();
  const std::optional<base::Json>& dicShare() const { return dicShare_; }
  // Whether the document shown comes from the platform's own sites: the commands that hand out
  // the user's key, signatures or the dealer's contact answer only then. Subclasses ask it for
  // their own such commands.
  bool isPlatformPage() const;
  // Whether "httpRequest" may send to `url`: a platform site or one of the API servers.
  static bool isTrustedRequestUrl(const std::string& url);

  // ---- Links ----
  // True when a native screen took the link over (or it was swallowed).
  bool redirectForParseUrl(const std::string& url);
  static base::Json getParameter(const std::string& query);

  // ---- Top-bar taps ----
  void onClickBtn(ui::Control& sender);

  // KZWebViewDelegate
  std::optional<bool> webViewShouldStartLoadWithRequest(KZWebView& webView,
                                                        const web::Request& request,
                                                        web::NavigationType type) override;
  void webViewDidStartLoad(KZWebView& webView) override;
  void webViewDidFinishLoad(KZWebView& webView) override;
  void webViewDidUpdateTitle(KZWebView& webView, const std::string& title) override;
  void webViewDidFailLoadWithError(KZWebView& webView, const base::Error& error) override;
  void webViewDidUpdateContenSize(web::WebView& webView) override;
  void webViewDidRefreshUrl(KZWebView& webView, const std::string& url) override;

  // ui::AlertViewDelegate
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  void viewWillHide(bool animated) override;
  void viewDidHide(bool animated) override;

 protected:
  // The load decision's first steps, shared with the web detail screen: share-data links, blank
  // pages and app-scheme links. Absent when none of them applies.
  std::optional<bool> decideOwnLinks(const std::string& url);
  // The delegate's answer to an ordinary link; absent when it does not implement the question.
  std::optional<bool> askDelegate(const web::Request& request, web::NavigationType type);
  // The stack back and close act on.
  std::shared_ptr<TQViewController> navigator() const;

 private:
  void close();
  void invokePage(const std::string& method, base::Json args);

  std::weak_ptr<ui::View> target_;
  std::weak_ptr<TQWebViewControllerDelegate> delegate_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::Button> btnBack_;
  std::shared_ptr<ui::Button> btnClose_;
  std::shared_ptr<TQWebView> wvMain_;
  std::shared_ptr<KZJavascriptBridge> kzjb_;
  std::optional<base::Json> dicShare_;
  std::shared_ptr<base::Object> snsHelper_;
  std::string url_;
  std::vector<std::shared_ptr<ui::Button>> arrDynamicUI_;
  std::shared_ptr<ui::AlertView> alert_;
  bool hiddenTopBar_ = false;
  bool autoUpdateTitle_ = true;
  bool isFromHomeView_ = false;
  bool isForLaunchVC_ = false;
};
