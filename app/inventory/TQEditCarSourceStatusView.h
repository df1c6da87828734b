#pragma once
// The form that slides up over an own car list to change the status of one car on sale: extend
// its listing by 60 days at a confirmed price ("延长在售"), mark it sold with a price and optional
// buyer ("已售", switchable to "下架", or "改为已售" without the switch), or take it down ("下架").
// On success it posts "refreshCarStatus" {"style": 1}, tells the list that opened it and closes
// downwards; a refusal shows its reason and keeps what was typed.
//
//   auto form = TQEditCarSourceStatusView::create(navigator->vMain()->bounds(), car, "延长在售");
//   form->setDetailView(self());
//   navigator->openView(form, 4, 0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/inventory/CloseKeyboardButton.h"
#include "app/uikit/TQView.h"
#include "platform/ui/text_field.h"

class APIHelper;
class TQCarStatusListOwner;
class TQTopBar;
struct TQCarInfoEditModel;
namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

class TQEditCarSourceStatusView : public TQView, public ui::TextFieldDelegate {
  QV_CLASS(TQEditCarSourceStatusView, TQView)

 public:
  static constexpr const char* kExtend = "延长在售";
  static constexpr const char* kSold = "已售";
  static constexpr const char* kSoldOnly = "改为已售";
  static constexpr const char* kTakeDown = "下架";
  // How far an extension moves the end of the time on sale: 60 days.
  static constexpr double kExtension = 5'184'000;
  static constexpr double kShortListHeight = 128;
  static constexpr double kSoldListHeight = 261;
  static constexpr int kStatusButtonTag = 100;

  static std::shared_ptr<TQEditCarSourceStatusView> create(const ui::Rect& frame,
                                                           std::shared_ptr<TQCarInfoEditModel> car,
                                                           std::string method);
  TQEditCarSourceStatusView(std::shared_ptr<TQCarInfoEditModel> car, std::string method)
      : carInfo_(std::move(car)), method_(std::move(method)) {}
  ~TQEditCarSourceStatusView() override;
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQCarStatusListOwner> detailView() const { return detailView_.lock(); }
  void setDetailView(const std::shared_ptr<TQCarStatusListOwner>& list) { detailView_ = list; }
  const std::string& method() const { return method_; }
  void setMethod(std::string method) { method_ = std::move(method); }
  const std::shared_ptr<TQCarInfoEditModel>& carInfo() const { return carInfo_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::View>& listView() const { return listView_; }
  // None in the take-down mode.
  const std::shared_ptr<ui::TextField>& priceField() const { return priceField_; }
  const std::shared_ptr<ui::TextField>& nameField() const { return nameField_; }
  const std::shared_ptr<ui::TextField>& phoneField() const { return phoneField_; }
  double keyboardHeight() const;
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const;
  // The request object of the operations; none before the first.
  const std::shared_ptr<APIHelper>& request() const { return request_; }

  // Runs the request of operation 1990, 1994 or 1995 for the car; the price comes from the field.
  void carOperate(unsigned operation);
  void onClickBackBtn();
  void onClickSureBtn();
  void onClickStatusBtn(ui::Control& sender);

  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;

 private:
  bool isExtend() const { return method_ == kExtend; }
  bool isSoldMode() const { return method_ == kSold || method_ == kSoldOnly; }
  // (Re)builds the list view and the note for the mode.
  void initView();
  void addCarSummary(ui::View& list);
  // The badges along the top right of the car area.
  double refreshPic(ui::View& list);
  std::shared_ptr<ui::TextField> addField(ui::View& row, double right, bool decimal);
  void didSucceed(unsigned operation, const std::shared_ptr<TQCarInfoEditModel>& car);

  std::shared_ptr<TQCarInfoEditModel> carInfo_;
  std::string method_;
  std::weak_ptr<TQCarStatusListOwner> detailView_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::View> listView_;
  std::shared_ptr<ui::Label> note_;
  std::shared_ptr<ui::TextField> priceField_;
  std::shared_ptr<ui::TextField> nameField_;
  std::shared_ptr<ui::TextField> phoneField_;
  std::unique_ptr<CloseKeyboardButton> closeKeyboard_;
  std::shared_ptr<APIHelper> request_;
};
