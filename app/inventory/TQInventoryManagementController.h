#pragma once
// The inventory tab's content screen: how many of the dealer's cars are in each status, a tile per
// status that opens its own car list, and the way to publish a new car. The counts are asked for
// each time the screen shows and whenever "refreshCarStatus" is posted; they are kept in the
// signed-in user's record, the drafts are counted on the device. The base screen records no page
// views for it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/uikit/TQTabPageView.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"

namespace ui {
class Button;
class Label;
class ScrollView;
}  // namespace ui

struct UserInfoModel;

class TQInventoryManagementController : public TQTabPageView {
  QV_CLASS(TQInventoryManagementController, TQTabPageView)

 public:
  static constexpr const char* kTitle = "库存管理";
  static constexpr const char* kFailureText = "加载失败，请稍后再试";
  static constexpr const char* kNoRightText = "您没有卖车权限，请联系您的管理员";
  static constexpr int kNoRightTag = 21003;
  static constexpr double kTabBarHeight = 49;
  static constexpr double kTileHeight = 90;

  // With `isRouter` the screen is a page opened on the view stack: its back button closes it.
  static std::shared_ptr<TQInventoryManagementController> create(const ui::Rect& frame,
                                                                 bool isRouter = false);

  // A screen opened by a link shows no busy toast while its first counts load.
  bool hideLoadingToast() const { return hideLoadingToast_; }
  void setHideLoadingToast(bool hide) { hideLoadingToast_ = hide; }
  bool alreadyLoad() const { return alreadyLoad_; }
  bool refreshStatusSuccess() const { return refreshStatusSuccess_; }
  // Role-module bits of the signed-in account: 1 sales leads, 2 car management.
  unsigned authType() const { return authType_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  // None before the first successful answer and without the modules.
  const std::shared_ptr<ui::View>& carStatusView() const { return carStatusView_; }
  const std::shared_ptr<ui::Button>& btnPublish() const { return btnPublish_; }
  // None until a first answer fails.
  const std::shared_ptr<ui::Label>& failureLabel() const { return failureLabel_; }

  // Asks for the counts.
  void refreshCarStatus();
  void viewWillShow(bool animated) override;
  void viewDidShow(bool animated) override;

 protected:
  const char* title() const override { return kTitle; }

 private:
  void build();
  void didLoadCounts(bool success, const base::Json& result);
  void showFailureLabel();
  void refreshSvMainView();
  // The number each tile shows, in the grid's order: `user`'s counters and the drafts' count.
  static std::vector<std::string> tileNumbers(const UserInfoModel* user);
  void createSaleStatus();
  void onTapTile(std::size_t index);
  void onClickPublish();
  void onClickAssistant();
  void updatePublishButton();

  bool hideLoadingToast_ = false;
  bool alreadyLoad_ = false;
  bool refreshStatusSuccess_ = false;
  unsigned authType_ = 0;
  // What the tiles show now; empty without tiles.
  std::vector<std::string> shownNumbers_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<ui::View> carStatusView_;
  std::shared_ptr<ui::Button> btnPublish_;
  std::shared_ptr<ui::Label> failureLabel_;
  base::ObserverToken refreshObserver_;
};
