#pragma once
// The shop's staff list "员工管理": every member of the dealer in one request, each row with
// portrait, roles, shown number and activation. "添加" opens the add form or imports members from
// the address book, one AddMember at a time in the picker's order; a row's sheet edits the member,
// uploads a portrait for a sales representative or appraiser and resends the activation message
// of an account not yet activated. Leaving the screen cancels what it has in flight.

#include <memory>
#include <vector>

#include "app/core/network/APIHelper.h"
#include "app/core/network/TQBaseModel.h"
#include "app/photos/AMPhotoPickerController.h"
#include "app/shop/TQContactsMultiPickerView.h"
#include "app/shop/TQShopAddSalesView.h"
#include "app/shop/TQShopEditSalesView.h"
#include "app/uikit/TQTabPageView.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"

struct TQMemberModel;
namespace ui {
class Label;
class PullRefreshControl;
}  // namespace ui

class TQShopSalesListView : public TQTabPageView,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public TQContactsMultiPickerViewDelegate,
                            public TQShopAddSalesViewDelegate,
                            public TQShopEditSalesViewDelegate,
                            public AMPhotoPickerControllerDelegate {
  QV_CLASS(TQShopSalesListView, TQTabPageView)

 public:
  static constexpr const char* kTitle = "员工管理";
  static constexpr const char* kNoData = "暂无信息";
  static constexpr const char* kImported = "导入成功，激活短信已下发";
  static constexpr const char* kAddedMessage = "激活短信已下发";
  static constexpr double kPortraitEdge = 1200;
  static constexpr double kPortraitQuality = 0.85;

  static std::shared_ptr<TQShopSalesListView> create(
      const ui::Rect& frame = ui::Screen::main().bounds()) {
    return TQTabPageView::create<TQShopSalesListView>(frame, true);
  }
  void initWithFrame(const ui::Rect& frame) override;
  ~TQShopSalesListView() override;

  // The sheet of a member's row, "取消" last.
  static std::vector<std::string> rowActions(const TQMemberModel& member);

  const std::vector<std::shared_ptr<TQMemberModel>>& arrMember() const { return arrMember_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::Label>& labNoData() const { return labNoData_; }
  const std::shared_ptr<ui::PullRefreshControl>& pullRefresh() const { return pullRefresh_; }

  void refreshData();
  void onClickAdd();
  void viewWillShow(bool animated) override;
  void viewWillClose(bool animated) override;
  // The portrait of the member at `currentIndex`: stored, uploaded, then written to the member.
  void saveImage(const std::shared_ptr<ui::Image>& image);

  // ---- Table
  int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return false;
  }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  // ---- Contacts picker
  void contactsMultiPickerViewDidFinishPickingContacts(TQContactsMultiPickerView&,
                                                       const TQContactEntries& contacts) override;

  // ---- Forms
  void shopAddSalesViewDidAddSaler(TQShopAddSalesView&,
                                   const std::shared_ptr<TQMemberModel>& sales) override;
  void shopEditSalesViewDidEditSalerSuccess(TQShopEditSalesView&, bool success) override;

  // ---- Camera
  void photoPickerControllerDidFinishPickingMediaWithInfos(AMPhotoPickerController& camera,
                                                           const PhotoEntries* infos) override;
  void photoPickerControllerDidCancel(AMPhotoPickerController& camera) override;
  bool respondsToBeyondMaxNumber() const override { return true; }
  void photoPickerControllerBeyondMaxNumber(AMPhotoPickerController& camera) override;

 protected:
  const char* title() const override { return kTitle; }
  void onClickBackBtn() override;

 private:
  void getSalesPerson();
  void resendActivation(const TQMemberModel& member);
  void upload(const TQContactEntry& contact);
  void showMsgToast();
  void choosePortraitSource();
  void onUploadImg(const std::string& fullimg);

  std::vector<std::shared_ptr<TQMemberModel>> arrMember_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::Label> labNoData_;
  TQContactEntries addressBook_;
  int currentIndex_ = 0;
  TQBaseModel::Request requestTemp_;
  TQBaseModel::Request importRequest_;
  APIHelper::Ptr activeHelper_;
  APIHelper::Ptr photoHelper_;
  APIHelper::Ptr uploadHelper_;
  bool showMsg_ = false;
  // A message shown after the load started stays when the load's answer comes.
  bool keepMessage_ = false;
};
