#pragma once
// The car-transport service of an outside provider ("运车管家"): told once that the provider runs
// it, the dealer waits for an access token, then sees the provider's page with that token.
// A refusal closes the screen after "确定"; a failed request leaves it open.
//
//   navigator->openView(TQRurUduViewController::create(bounds), 1, 0);

#include <memory>
#include <string>

#include "app/core/network/TQBaseModel.h"
#include "app/web/TQWebViewController.h"

struct TQRurUduModel;
namespace ui {
class ProgressAlertView;
}

class TQRurUduViewController : public TQWebViewController {
  QV_CLASS(TQRurUduViewController, TQWebViewController)

 public:
  static constexpr const char* kProviderName = "运车管家";
  static constexpr const char* kNotice = "此项服务由第三方服务商运车管家提供";
  static constexpr const char* kErrorTitle = "出错了";

  static std::shared_ptr<TQRurUduViewController> create(
      const ui::Rect& frame, const std::shared_ptr<ui::View>& target = nullptr) {
    auto screen = ui::makeView<TQRurUduViewController>(frame);
    screen->setTarget(target);
    return screen;
  }

  void viewdidLoad() override;
  void getRuruduUrl();
  // The signed-in dealer's "cname", "linkman", "username", "phone" and "address"; a missing one
  // is left out.
  static base::Json userInfoForRurudu();
  void handleReturnCode(long long returncode, const std::optional<std::string>& message,
                        const std::shared_ptr<TQRurUduModel>& result);
  void handleError(const base::Error& error);

  const std::shared_ptr<TQRurUduModel>& mRurudu() const { return mRurudu_; }
  const TQBaseModel::Request& requestURL() const { return requestURL_; }
  // The dialogs while they show.
  std::shared_ptr<ui::ProgressAlertView> loadingAlert() const { return loadingAlert_.lock(); }
  std::shared_ptr<ui::ProgressAlertView> errorAlert() const { return errorAlert_.lock(); }

 private:
  // The provider's page carrying the token in its query.
  static std::string providerPage(const std::string& accesstoken);

  std::shared_ptr<TQRurUduModel> mRurudu_;
  TQBaseModel::Request requestURL_;
  std::weak_ptr<ui::ProgressAlertView> loadingAlert_;
  std::weak_ptr<ui::ProgressAlertView> errorAlert_;
};
