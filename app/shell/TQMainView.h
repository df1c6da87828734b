#pragma once
// The main tab screen: the bottom of the navigator's stack for the life of the process. It makes
// each tab's content screen on first use and swaps the content when the tab changes, lets only
// dealer accounts into the buying, inventory and leads tabs, reports tab taps to statistics and
// keeps the counts behind the tabs (subscription updates, new leads, the leads badge).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTabBar.h"
#include "app/uikit/TQView.h"
#include "platform/base/error.h"
#include "platform/base/json_fwd.h"

class APIHelper;
class CustomStatusBar;
class TQHomeView;
class TQCollectionHomeView;
class TQInventoryManagementController;
class TQSalesChanceController;
class TQShopViewController;
namespace ui {
class ImageView;
}

class TQMainView : public TQView, public TQTabBarDelegate {
  QV_CLASS(TQMainView, TQView)

 public:
  using CountBlock = std::function<void(bool success)>;

  static constexpr double kTabBarHeight = 49;
  static constexpr int kTabCount = 5;
  // The tabs by position, as the later tabs' screens name them.
  using Tab = ShellSlots::Tab;
  static constexpr Tab kHomeTab = ShellSlots::kHomeTab;
  static constexpr Tab kBuyingTab = ShellSlots::kBuyingTab;
  static constexpr Tab kInventoryTab = ShellSlots::kInventoryTab;
  static constexpr Tab kLeadsTab = ShellSlots::kLeadsTab;
  static constexpr Tab kShopTab = ShellSlots::kShopTab;
  // Where the leads are marked as seen (user defaults).
  static constexpr const char* kSalesDateKey = "salesDate";
  static constexpr const char* kLoginDeniedText = "请登录后操作";

  // Makes the screen and the shared one of this sandbox.
  static std::shared_ptr<TQMainView> create(const ui::Rect& frame);
  // The most recently made main tab screen.
  static std::shared_ptr<TQMainView> sharedMainView();
  ~TQMainView() override;
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::View>& vMain() const { return vMain_; }
  const std::shared_ptr<ui::View>& vContent() const { return vContent_; }
  const std::shared_ptr<TQTabBar>& obTab() const { return obTab_; }

  // A tab was chosen (the tab bar reports only changes).
  void tabBarDidSelectItem(TQTabBar& bar, TQTabBarItem& item) override;
  int selectedIndex() const { return int(obTab_->selectedIndex()); }
  // Moves the tab bar out of view (below the screen) or back.
  void setTabBarHidden(bool hidden, bool animated);

  // Requests the subscription-update count; `block` (when given) replaces the pending one.
  void getAttentionCount(bool showNote, CountBlock block);
  // Requests the new-lead count, or with `markSeen` marks the leads as seen up to the server's
  // date; `block` (when given) replaces the pending one.
  void getSaleTotalNumber(bool markSeen, CountBlock block);
  // The subscription count again, silently: no note, no block.
  void updateAttentionAfterPUSH();
  void setAttentionCountToZero();
  // The count of new leads onto the leads badge.
  void refreshSaleLeadsCount();
  // All counts of the current user.
  void refreshCount();
  // The subscription-update note in the status-bar window; its tap opens the subscription list.
  void showUpdateInfoInStatusBar(long count);
  // A push's alert text in the status-bar window (type 1 also refreshes the subscription count).
  void updateStatusBarForPushNotificationWithInfo(const base::Json& payload);
  const std::shared_ptr<CustomStatusBar>& csb() const { return csb_; }
  static constexpr const char* kSubscriptionUpdateText = "您订阅的车源有更新了";
  // A hook the screen and the buying tab call; nothing to do.
  void startTimer() {}

  long subscribeCount() const { return subscribeCount_; }
  void setSubscribeCount(long count) { subscribeCount_ = count; }
  long leadsCount() const { return leadsCount_; }
  void setLeadsCount(long count) { leadsCount_ = count; }
  // The red point's state (it is made but placed nowhere, so it never shows).
  bool isRedPointHidden() const;

  // The tab content screens, each made on first selection and kept.
  std::shared_ptr<TQHomeView> vHome() const { return vHome_; }
  std::shared_ptr<TQCollectionHomeView> vCollectionHome() const { return vCollectionHome_; }
  std::shared_ptr<TQInventoryManagementController> vcInventoryManager() const {
    return vcInventoryManager_;
  }
  std::shared_ptr<TQSalesChanceController> vcSalesChance() const { return vcSalesChance_; }
  std::shared_ptr<TQShopViewController> vcShop() const { return vcShop_; }

 private:
  void selectTab(int tag);
  void showTab(const std::shared_ptr<TQView>& screen);
  void deny();
  void updateRedPoint();
  void attentionFinished(const std::shared_ptr<APIHelper>& helper,
                         const std::optional<base::Error>& error, bool silent, bool showNote);
  void makeStatusBar();
  void openAttentionList();
  void saleTotalFinished(const std::shared_ptr<APIHelper>& helper,
                         const std::optional<base::Error>& error, bool markSeen);

  std::shared_ptr<ui::View> vMain_;
  std::shared_ptr<TQHomeView> vHome_;
  std::shared_ptr<TQShopViewController> vcShop_;
  std::shared_ptr<APIHelper> apiAttention_;
  std::shared_ptr<APIHelper> apiSales_;
  std::optional<std::string> currentTitle_;
  bool canRecordShopTab_ = false;
  std::shared_ptr<CustomStatusBar> csb_;
  std::shared_ptr<ui::ImageView> ivPoint_;
  std::shared_ptr<TQInventoryManagementController> vcInventoryManager_;
  std::shared_ptr<TQCollectionHomeView> vCollectionHome_;
  std::shared_ptr<TQSalesChanceController> vcSalesChance_;
  std::shared_ptr<ui::View> vContent_;
  std::shared_ptr<TQTabBar> obTab_;
  CountBlock blockAttention_;
  CountBlock blockSaleTotal_;
  long subscribeCount_ = 0;
  long leadsCount_ = 0;
};
