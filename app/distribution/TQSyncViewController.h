#pragma once
// The sync run of one just-published car: one progress row per site (the listing platform's own
// and every outside site the dealer has an account on), each site on its own chain of requests
// (recipe, login, the site's own steps, the post, the server's verdict), all at once. Failures are
// retried within budgets; a site that asks for a code offers "再试一次" and a code screen. It
// reports nothing to its opener: the user reads the rows and closes it.
//
// Made with create(...), it starts at once. Made by name, it reads "helperList", "infoId",
// "isSynToTCWeb", "tcCodeStr", "strSalesPhone" and the delegate "preView" from its arguments and
// starts when it loads.
//
// The site steps (login, scrapes, post, text-message code) are in TQSyncViewController+Sites.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/distribution/TQSyncVerCodeController.h"
#include "app/distribution/TQSyncView.h"
#include "app/uikit/TQView.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"

namespace ui {
class ScrollView;
}
class TQTopBar;
struct TQSyncModel;

class TQSyncViewController : public TQView,
                             public TQSyncViewDelegate,
                             public TQSyncVerCodeControllerDelegate,
                             public ui::AlertViewDelegate {
  QV_CLASS(TQSyncViewController, TQView)

 public:
  static constexpr int kRowTagBase = 1212121;
  static constexpr const char* kCloseQuestion = "关闭将无法继续同步到其它网站，是否确认";
  static constexpr const char* kMaintenanceReason = "网站维护中，暂不支持同步车源";

  static std::shared_ptr<TQSyncViewController> create(const ui::Rect& frame,
                                                      const base::Json& helperList,
                                                      const std::string& infoId, bool isSynToTCWeb,
                                                      std::optional<std::string> tcCodeStr,
                                                      const std::string& strSalesPhone);
  ~TQSyncViewController() override;
  void viewdidLoad() override;

  // When set, closing closes this screen, and with it everything above it.
  void setPreView(const std::shared_ptr<TQView>& view) { preView_ = view; }
  std::shared_ptr<TQView> preView() const { return preView_.lock(); }

  const std::vector<std::shared_ptr<TQSyncView>>& arrListView() const { return arrListView_; }
  const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
  const std::string& strInfoid() const { return strInfoid_; }
  const base::Json& arrHelpList() const { return arrHelpList_; }
  bool isSynToTCWeb() const { return isSynToTCWeb_; }
  const std::optional<std::string>& strTCCode() const { return strTCCode_; }
  std::optional<std::int64_t> numSalerID() const { return numSalerID_; }
  const std::optional<std::string>& strTCToken() const { return strTCToken_; }
  std::shared_ptr<TQSyncView> rowOfSite(std::int64_t webId);

  // ---- The engine
  void requestPublishCarInfos();
  void requestPublishCarInfo(const std::shared_ptr<TQSyncModel>& model);
  void helperLogin(const std::shared_ptr<TQSyncModel>& model, const base::Json& dicPost,
                   const std::optional<std::string>& verCode);
  void postData(const std::shared_ptr<TQSyncModel>& model, const std::string& loginUrl,
                const std::optional<std::string>& verCode);
  void postCarData(const std::shared_ptr<TQSyncModel>& model, const std::string& loginUrl,
                   const std::optional<std::string>& verCode);
  void check(const base::Bytes& reply, const std::shared_ptr<TQSyncModel>& model,
             const std::string& resurl);
  void requestPublishInfoFail(const std::shared_ptr<TQSyncModel>& model,
                              const std::optional<std::string>& message);
  void loginFail(const std::shared_ptr<TQSyncModel>& model,
                 const std::optional<std::string>& message);
  void uploadFail(const std::shared_ptr<TQSyncModel>& model,
                  const std::optional<std::string>& message);
  void reUpload(const std::shared_ptr<TQSyncModel>& model, const std::string& verCode);
  void checkPhone58(const std::shared_ptr<TQSyncModel>& model);
  void requestVerCode58(const std::shared_ptr<TQSyncModel>& model, const base::Json& dicCode);
  void showVerCodeView(const std::shared_ptr<TQSyncModel>& model);
  void updateSyncListFrame();
  void onClickBackBtn();
  void closeSelf();
  void cancleAllRequest();
  static std::string getTimeStamp();

  // ---- Delegates
  void syncView(TQSyncView& view, const std::shared_ptr<TQSyncModel>& model) override;
  void syncVerCodeController(TQSyncVerCodeController& controller,
                             const std::shared_ptr<TQSyncModel>& model,
                             const std::string& verCode) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  using Cookies = APIHelper::Cookies;
  // What a step does with its reply; skipped once the driver is closed or gone, and for a cancel.
  using Reply = void (TQSyncViewController::*)(const std::shared_ptr<TQSyncModel>& model,
                                               APIHelper& helper);

  void start();
  void createSubViews();
  void redraw(const std::shared_ptr<TQSyncModel>& model);
  void fail(const std::shared_ptr<TQSyncModel>& model, const std::optional<std::string>& message);
  void siteDone(const std::shared_ptr<TQSyncModel>& model);
  // A failure before any post lowers the post budget as a post's reply does, so that a step that
  // keeps failing cannot log in for ever.
  void stepFailBeforePost(const std::shared_ptr<TQSyncModel>& model);
  // A new request object for one step, or the reusable one in `slot`, its running request
  // cancelled. The finish block goes to `onReply` (with the transport error) weakly.
  APIHelper::Ptr outsideRequest(
      APIHelper::Ptr* slot,
      std::function<void(TQSyncViewController& self, APIHelper& helper,
                         const std::optional<base::Error>& error)>
          onReply);

  // Site steps (TQSyncViewController+Sites.cpp).
  void get51SubID(const std::shared_ptr<TQSyncModel>& model, const std::string& loginUrl,
                  const std::optional<std::string>& verCode);
  void request58Token(const std::shared_ptr<TQSyncModel>& model, const std::string& loginUrl,
                      const std::optional<std::string>& verCode);
  void taoche(const std::shared_ptr<TQSyncModel>& model, const std::string& url,
              Cookies cookieArr, const std::optional<std::string>& verCode);
  void taochePost(const std::shared_ptr<TQSyncModel>& model, const std::string& url,
                  const base::Json& params, const std::optional<std::string>& verCode);
  void requestTaoCheSalerId(const std::shared_ptr<TQSyncModel>& model,
                            const std::optional<std::string>& verCode);
  void requestTaoCheToken(const std::shared_ptr<TQSyncModel>& model,
                          const std::optional<std::string>& verCode);
  void requestTaoCheCofig(const std::shared_ptr<TQSyncModel>& model,
                          const std::optional<std::string>& verCode);
  void fillTaoCheData(const std::shared_ptr<TQSyncModel>& model, const std::string& config,
                      const std::optional<std::string>& verCode);

  std::shared_ptr<TQTopBar> tbTop_;
  std::vector<std::shared_ptr<TQSyncView>> arrListView_;
  std::shared_ptr<ui::ScrollView> mainScrollView_;
  std::shared_ptr<ui::View> vBottomLine_;
  APIHelper::Ptr apiGetTCHelper_;
  APIHelper::Ptr apiPostTCHelper_;
  APIHelper::Ptr apiGet51Helper_;
  APIHelper::Ptr apiRequestTCSaler_;
  APIHelper::Ptr apiRequestTCToken_;
  APIHelper::Ptr apiRequestTCConfig_;
  base::Json arrHelpList_ = base::Json::array();
  std::string strInfoid_;
  std::string strSalesPhone_;
  std::optional<std::int64_t> numSalerID_;
  std::optional<std::string> strTCToken_;
  bool isSynToTCWeb_ = false;
  std::optional<std::string> strTCCode_;
  std::weak_ptr<TQView> preView_;
  // Every request still running, so that closing ends them all and no chain outlives the screen.
  std::vector<std::weak_ptr<APIHelper>> outside_;
  std::vector<std::weak_ptr<KZHttpRequest>> server_;
  bool started_ = false;
  bool closed_ = false;
};

namespace sync_sites {
// The expressions of the site steps; capture group 1 is the value.
inline constexpr const char* kSubIdPattern =
    R"re(<input\s+type="hidden"\s+name="subID"\s+value="(.+)"/>)re";
inline constexpr const char* kTokenPattern =
    R"re(<input\s+type="hidden"\s+name="token"\s+id="token"\s+value="(.+)"/>)re";
inline constexpr const char* kPageTokenPattern =
    R"re(<input\s+name="__RequestVerificationToken"\s+type="hidden"\s+value="(.+)"\s/>)re";
// The hidden fields of site 6's back-office home page, all of which its login needs.
inline constexpr std::array<const char*, 6> kHomeFields = {"AppKey",     "AppValue",  "OP_UserID",
                                                           "Check_Code", "radomCode", "ClientIP"};
// The expression of one of those fields.
std::string homeFieldPattern(const std::string& name);

// Site 6's login address with the typed check code in place of the old one (up to "&Pwd", else
// to the end), or appended; `usesCheckCodePage` tells whether the check-code page's cookies go
// with the login.
struct TaoCheLogin {
  std::string address;
  bool usesCheckCodePage = false;
};
TaoCheLogin taocheLoginAddress(const std::string& loginUrl, const std::string& checkCode);
// Capture group 1 of the first match of `pattern` in the page read byte for byte; absent without
// a match.
std::optional<std::string> scrape(const base::Bytes& page, const std::string& pattern);
}  // namespace sync_sites
