#pragma once
// An activity of the market's banner: its page between a top bar ("关闭", share) and a bar of
// browser controls (back, forward, refresh or stop). Refresh loads the activity's own address
// again, wherever the dealer has gone since. The market list opens it by name with the entry
// ("mActivity") and its "url"; tours give an "activity" dictionary instead.

#include <memory>
#include <string>

#include "app/uikit/TQView.h"
#include "app/web/TQWebViewController.h"
#include "platform/ui/screen.h"

struct AdlistItemModel;
class TQSNSHelper;
class TQTopBar;
namespace ui {
class Button;
}

class TQActivityView : public TQView, public TQWebViewControllerDelegate {
  QV_CLASS(TQActivityView, TQView)

 public:
  static constexpr double kOperaBarHeight = 45;
  static constexpr const char* kRefreshImage = "merchant_home_shuffle_btns";
  static constexpr const char* kStopImage = "merchant_delete_btn";
  static constexpr const char* kFailedText = "网络连接失败，点击刷新按钮尝试";
  enum OperaTag { kTagBack = 1, kTagForward = 2, kTagRefresh = 3 };

  // By name: the entry and address come as arguments; the page is built as it is first shown,
  // when it has its frame.
  static std::shared_ptr<TQActivityView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQActivityView>(frame);
  }
  static std::shared_ptr<TQActivityView> create(const ui::Rect& frame,
                                                std::shared_ptr<AdlistItemModel> activity);

  void loadWebWithString(const std::string& url);
  // The share text of an entry: its content, the platform's tag and its short address.
  static std::string shareText(const AdlistItemModel& activity);

  void onClickBackBtn();
  void onClickShareBtn();
  void onClickOperaBtn(ui::Control& sender);

  void viewdidLoad() override;
  void webViewControllerDidStartLoad(TQWebViewController& page) override;
  void webViewControllerDidFinishLoad(TQWebViewController& page) override;
  void webViewControllerDidFailLoadWithError(TQWebViewController& page,
                                             const base::Error& error) override;

  const std::shared_ptr<AdlistItemModel>& mAdlistModel() const { return mAdlistModel_; }
  const std::string& strUrl() const { return strUrl_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::Button>& btnShare() const { return btnShare_; }
  const std::shared_ptr<ui::View>& vOperaBar() const { return vOperaBar_; }
  const std::shared_ptr<ui::Button>& btnRefresh() const { return btnRefresh_; }
  const std::shared_ptr<TQWebViewController>& webView() const { return webView_; }
  const std::shared_ptr<TQSNSHelper>& snsHelper() const { return snsHelper_; }

 private:
  void createView();
  void createSubviews();
  void setRefreshImage(const char* name);
  std::shared_ptr<web::WebView> baseWebView() const;

  std::shared_ptr<AdlistItemModel> mAdlistModel_;
  std::string strUrl_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::Button> btnShare_;
  std::shared_ptr<ui::View> vOperaBar_;
  std::shared_ptr<ui::Button> btnRefresh_;
  std::shared_ptr<TQWebViewController> webView_;
  std::shared_ptr<TQSNSHelper> snsHelper_;
};
