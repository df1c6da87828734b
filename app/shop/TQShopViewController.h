#pragma once
// The shop tab: one scrolling page with the blue header (member, dealer, three counters), the
// caption "店铺工具", the shop's own tools, the services the member's role allows, and a bar that
// calls the dealer's adviser. Every show reloads the signed-in record, asks for the dealer's and
// the member's data side by side, stores what comes back, rebuilds both grids and asks for the
// counters. Each tile and header control records its event and opens a screen from the right;
// the storefront that "店铺分享" opens leads on to the share marketing ("分享营销" in its bar).
//
// The main screen keeps one as its shop tab; the router's "tool" opens another as a page
// (`isRouter`), whose header's back button closes it.

#include <memory>
#include <string>

#include "app/shop/TQShopContentView.h"
#include "app/shop/TQShopHeadView.h"
#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"

struct UserInfoModel;
struct TQResponseModel;
namespace ui {
class Button;
class Label;
class PullRefreshControl;
class ScrollView;
}  // namespace ui

class TQShopViewController : public TQView,
                             public TQShopContentViewDelegate,
                             public TQShopHeadViewDelegate {
  QV_CLASS(TQShopViewController, TQView)

 public:
  static constexpr int kTopContentTag = 10;
  static constexpr int kSecondContentTag = 20;
  static constexpr const char* kCounselorTitle = "联系顾问";
  static constexpr const char* kMaintainNewKey = "shouldShowNewIconForMaintain";
  static constexpr const char* kCarGuideNewKey = "shouldShowNewIconForCarGuide";
  static constexpr const char* kTurnOnRurUduKey = "turnOnRurUdu";
  static constexpr const char* kTurnOnRuruduNotification = "NotificationTurnOnRurudu";
  static constexpr const char* kNumberInfoPath = "/wdx/v14/Dealer/GetNumberInfo.ashx";

  static std::shared_ptr<TQShopViewController> create(const ui::Rect& frame,
                                                      bool isRouter = false);
  void initWithFrame(const ui::Rect& frame) override;
  void viewDidShow(bool animated) override;

  bool isRouter() const { return isRouter_; }
  const std::shared_ptr<UserInfoModel>& userInfoModel() const { return userInfoModel_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<TQShopHeadView>& headView() const { return headView_; }
  const std::shared_ptr<TQShopContentView>& topContentView() const { return topContentView_; }
  const std::shared_ptr<TQShopContentView>& secondContentView() const {
    return secondContentView_;
  }
  const base::Json& topDataArray() const { return topDataArray_; }
  const base::Json& secondDataArray() const { return secondDataArray_; }
  const std::shared_ptr<ui::View>& counselorView() const { return counselorView_; }
  const std::shared_ptr<ui::Button>& btnContactCounselor() const { return btnContactCounselor_; }
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }
  void setPullRefresh(std::shared_ptr<ui::PullRefreshControl> control) {
    pullRefresh_ = std::move(control);
  }

  void refreshData();
  void callCounselor();

  // TQShopContentViewDelegate
  base::Json dataSourceForShopContentView(TQShopContentView& grid) override;
  std::optional<long> rowCountForShopContentView(TQShopContentView& grid) override;
  std::optional<double> heightForItemInShopContentView(TQShopContentView& grid) override;
  ui::Size sizeForItemInShopContentView(TQShopContentView& grid) override;
  double topPanndingOfLabelInCellOfShopContentView(TQShopContentView& grid) override;
  void shopContentViewFininshLayout(TQShopContentView& grid) override;
  void shopContentViewDidSelectItemOfIndexPath(TQShopContentView& grid,
                                               ui::IndexPath indexPath) override;
  // TQShopHeadViewDelegate
  void headViewDidClickTitle(TQShopHeadView& header, const std::string& title) override;
  void headViewDidClickBackBtn(TQShopHeadView& header) override;

 private:
  void createSubViewsAndConstraints();
  void createContentData();
  void createTopContentViewData();
  void createSecondContentViewData();
  void getUserInfo();
  void getMemberInfo();
  void getNoteNumInfo();
  bool isStillSignedIn() const;
  void dealWithUserInfoDIct(const base::Json& dealer);
  void addMemberInfoToUserModelWithTempModel(const UserInfoModel& member);
  void dealInfoNumWithDict(const base::Json& counters);
  void receiveTurnOnRurUduNotification();
  void endPullRefresh();
  void setCounselorTitle(const std::string& title);

  bool isRouter_ = false;
  std::shared_ptr<UserInfoModel> userInfoModel_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<TQShopHeadView> headView_;
  std::shared_ptr<TQShopContentView> topContentView_;
  std::shared_ptr<TQShopContentView> secondContentView_;
  base::Json topDataArray_;
  base::Json secondDataArray_;
  std::shared_ptr<ui::View> counselorView_;
  std::shared_ptr<ui::Button> btnContactCounselor_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  base::ObserverToken rurUduObservation_;
};
