#pragma once
// The full follow-up form of one sales chance, on one scrolling page: the customer's name and
// place, state, budget, up to three desired series, the next visit and a remark; "保存" sends them
// as a trace record, "联系顾客" calls or texts the customer. A call prompt shows as it opens.
//
//   auto form = TQTrackChanceViewController::create(bounds, chance, true);
//   form->setDelegate(self());
//   navigator->openView(form, 1, 0);
//
// Made by name it reads "salesChanceModel" (the chance's answer keys) and "isFromSalesChance"
// from its screen arguments when loaded.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/core/session/TQAreaModel.h"
#include "app/leads/TQSalesChanceModel.h"
#include "app/leads/TQTrackChanceSaveSuccessDelegate.h"
#include "app/leads/TQTrackDesireCarView.h"
#include "app/leads/TQTrackRowView.h"
#include "app/leads/TrackFormParts.h"
#include "app/uikit/TQView.h"
#include "platform/base/notification_center.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/text_view.h"

class TQTopBar;
namespace ui {
class Button;
class GestureRecognizer;
class Label;
class ScrollView;
struct KeyboardInfo;
}  // namespace ui

class TQTrackChanceViewController : public TQView,
                                    public TQTrackRowViewDelegate,
                                    public TQTrackDesireCarViewDelegate,
                                    public TQSelectCityViewControllerDelegate,
                                    public TQSelectCarViewControllerDelegate,
                                    public ui::TextViewDelegate,
                                    public ui::AlertViewDelegate,
                                    public ui::ActionSheetDelegate {
  QV_CLASS(TQTrackChanceViewController, TQView)

 public:
  static constexpr const char* kTitle = "跟进商机";
  static constexpr const char* kSavePath = "/wdx/v14";
  // How far the page goes up for the remark's keyboard.
  static constexpr double kLift = 252;
  static constexpr std::size_t kMaxRemark = 100;
  static constexpr std::size_t kMaxName = 7;

  struct Status {
    const char* text;
    std::int32_t code;
  };
  static const std::array<Status, 6> kStatuses;
  // The code of a status text; none for a text not in the table.
  static std::optional<std::int32_t> codeOf(const std::string& text);

  // The call prompt is up by the time this returns.
  static std::shared_ptr<TQTrackChanceViewController> create(
      const ui::Rect& frame, std::shared_ptr<TQSalesChanceModel> chance,
      bool isFromSalesChance = false);
  void viewdidLoad() override;

  std::shared_ptr<TQTrackChanceSaveSuccessDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQTrackChanceSaveSuccessDelegate>& d) { delegate_ = d; }
  const std::shared_ptr<TQSalesChanceModel>& model() const { return model_; }
  bool isFromSalesChance() const { return isFromSalesChance_; }
  bool isKeyBoardUp() const { return isKeyBoardUp_; }
  const std::shared_ptr<TQAreaModel>& areaModel() const { return areaModel_; }
  const std::vector<std::shared_ptr<TQSelectedCarModel>>& desireCarMArray() const {
    return series_->cars();
  }
  const std::vector<std::shared_ptr<TQTrackDesireCarView>>& desireCarViewsArray() const {
    return series_->chips();
  }
  const std::shared_ptr<TQTopBar>& topBar() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<TQTrackRowView>& vName() const { return vName_; }
  const std::shared_ptr<TQTrackRowView>& vLocation() const { return vLocation_; }
  const std::shared_ptr<TQTrackRowView>& vCustomerLevel() const { return vCustomerLevel_; }
  const std::shared_ptr<TQTrackRowView>& vAcceptPrice() const { return vAcceptPrice_; }
  const std::shared_ptr<TQTrackRowView>& desireBrand() const { return desireBrand_; }
  const std::shared_ptr<TQTrackRowView>& vBackAnswer() const { return vBackAnswer_; }
  const std::shared_ptr<ui::View>& vMidContainer() const { return vMidContainer_; }
  const std::shared_ptr<ui::View>& vBottomContainer() const { return vBottomContainer_; }
  const std::shared_ptr<ui::TextView>& tvMark() const { return tvMark_; }
  const std::shared_ptr<ui::Label>& innerLabel() const { return innerLabel_; }
  const std::shared_ptr<ui::Button>& contactButton() const { return btnContact_; }
  const std::shared_ptr<ui::Button>& saveButton() const { return btnSave_; }

  // ---- Its parts and pickers
  void trackRowViewDidSelectedRowWithType(TQTrackRowView& row, std::uint64_t type) override;
  void selectCityViewController(TQSelectCityViewController& picker,
                                std::shared_ptr<TQAreaModel> area) override;
  void selectCarViewController(TQSelectCarViewController& picker,
                               std::shared_ptr<TQSelectedCarModel> selection) override;
  void trackDesireCarViewDidClickDeleteBtn(TQTrackDesireCarView& chip,
                                           const std::string& carName) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void scrollViewWillBeginDragging(ui::ScrollView&) override;
  std::optional<bool> textViewShouldBeginEditing(ui::TextView&) override;
  void textViewDidChange(ui::TextView& textView) override;

 private:
  void createSubViewsAndConstraintsWithModel();
  void createBottomBar();
  void observeKeyboard();
  void keyboardWillShow(const ui::KeyboardInfo& keyboard);
  void keyboardWillHide();
  // A tap on the form ends editing, unless it is on the remark.
  void dismiss(ui::GestureRecognizer& recognizer);
  void midContainerResized(double delta);
  void onClickBackBtn();
  void saveBtnDidClick();
  // The request's parameters; none when a check refused the save (its toast shown).
  std::optional<base::Json> saveParams() const;
  void didSave(bool saved, bool transportFailed);
  void contactCustomerBtnClick();
  trackform::Context context() const { return {*model_, className(), isFromSalesChance_ ? 0 : 1}; }

  std::shared_ptr<TQSalesChanceModel> model_;
  bool isFromSalesChance_ = false;
  // Made by name: the chance comes with the screen arguments, read when loaded.
  bool built_ = false;
  bool isKeyBoardUp_ = false;
  bool shouldScrollUp_ = false;
  std::shared_ptr<TQAreaModel> areaModel_;
  std::weak_ptr<TQTrackChanceSaveSuccessDelegate> delegate_;
  std::optional<trackform::DesiredSeries> series_;
  std::vector<base::ObserverToken> observations_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<TQTrackRowView> vName_;
  std::shared_ptr<TQTrackRowView> vLocation_;
  std::shared_ptr<TQTrackRowView> vCustomerLevel_;
  std::shared_ptr<TQTrackRowView> vAcceptPrice_;
  std::shared_ptr<TQTrackRowView> desireBrand_;
  std::shared_ptr<TQTrackRowView> vBackAnswer_;
  std::shared_ptr<ui::View> vMidContainer_;
  std::shared_ptr<ui::View> vBottomContainer_;
  std::shared_ptr<ui::TextView> tvMark_;
  std::shared_ptr<ui::Label> innerLabel_;
  std::shared_ptr<ui::Button> btnContact_;
  std::shared_ptr<ui::Button> btnSave_;
};
