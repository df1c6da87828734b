#pragma once
// The follow-up of one sales chance or customer: the customer's state (one of five), up to three
// desired car series, and a save that sends a trace record; from here the salesperson also calls
// or texts the customer. Opened from the right; closes after a save or on its back button.

#include <array>
#include <memory>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/leads/TQSalesChanceModel.h"
#include "app/leads/TQTrackCustomerViewControllerDelegate.h"
#include "app/leads/TQTrackDesireCarView.h"
#include "app/leads/TQTrackRowView.h"
#include "app/leads/TrackFormParts.h"
#include "app/uikit/TQView.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/table_view.h"

class TQTopBar;
class TrackCustomerCell;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui

class TQTrackCustomerViewController : public TQView,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public TQTrackRowViewDelegate,
                                      public TQSelectCarViewControllerDelegate,
                                      public TQTrackDesireCarViewDelegate,
                                      public ui::AlertViewDelegate,
                                      public ui::ActionSheetDelegate {
  QV_CLASS(TQTrackCustomerViewController, TQView)

 public:
  static constexpr const char* kTitle = "跟进商机";
  static constexpr const char* kSavePath = "/wdx/v146";
  static constexpr std::size_t kMaxSeries = trackform::kMaxSeries;
  static constexpr double kRowHeight = 70;

  // A state of the list: its row's texts and the code the save sends.
  struct State {
    const char* state;
    const char* subtitle;
    int code;
  };
  // In the order shown: "成交" last, though its code is 15.
  static const std::array<State, 5> kStates;

  // The call alert, when asked for, is up by the time this returns.
  static std::shared_ptr<TQTrackCustomerViewController> create(
      const ui::Rect& frame, std::shared_ptr<TQSalesChanceModel> model, bool isFromSalesChance,
      bool shouldAlertCallPhone);

  void viewdidLoad() override;

  std::shared_ptr<TQTrackCustomerViewControllerDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(const std::shared_ptr<TQTrackCustomerViewControllerDelegate>& d) {
    delegate_ = d;
  }
  const std::shared_ptr<TQSalesChanceModel>& model() const { return model_; }
  // The chosen state's row, if any.
  std::optional<int> chosenRow() const;
  const std::vector<std::shared_ptr<TQSelectedCarModel>>& desireCarMArray() const {
    return series_->cars();
  }
  const std::vector<std::shared_ptr<TQTrackDesireCarView>>& desireCarViewsArray() const {
    return series_->chips();
  }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<TQTrackRowView>& desireBrand() const { return desireBrand_; }
  const std::shared_ptr<TQTopBar>& topBar() const { return tbTop_; }
  const std::shared_ptr<ui::Button>& contactButton() const { return btnContact_; }
  const std::shared_ptr<ui::Button>& saveButton() const { return btnSave_; }

  // ---- The state table
  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return int(kStates.size()); }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return kRowHeight;
  }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

  // ---- Its parts
  void trackRowViewDidSelectedRowWithType(TQTrackRowView& row, std::uint64_t type) override;
  void selectCarViewController(TQSelectCarViewController& picker,
                               std::shared_ptr<TQSelectedCarModel> selection) override;
  void trackDesireCarViewDidClickDeleteBtn(TQTrackDesireCarView& chip,
                                           const std::string& carName) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

 private:
  void createSubViewsAndConstraintsWithModel();
  void showCustomerState();
  void selectRow(int row);
  void onClickBackBtn();
  void saveBtnDidClick();
  void didSave(bool saved, bool transportFailed);
  void contactCustomerBtnClick();
  trackform::Context context() const {
    return {*model_, className(), isFromSalesChance_ ? 0 : 1};
  }

  std::shared_ptr<TQSalesChanceModel> model_;
  bool isFromSalesChance_ = false;
  bool shouldAlertCallPhone_ = false;
  std::array<std::shared_ptr<TrackCustomerCell>, 5> cells_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<TQTrackRowView> desireBrand_;
  std::shared_ptr<ui::Button> btnContact_;
  std::shared_ptr<ui::Button> btnSave_;
  std::optional<trackform::DesiredSeries> series_;
  std::weak_ptr<TQTrackCustomerViewControllerDelegate> delegate_;
};
