#pragma once
// One labelled input row of a follow-up form: a grey tip at the left, the value right-aligned at
// the right. Six input types: a typed name, a tapped place row, a picker of customer states, a
// budget picker, a tapped desired-series row with "+ 添加", and a visit-time picker. A picker
// row's picker is its text field's keyboard, with a tool bar above it. Laid out on the main
// screen's width.
//
//   auto row = TQTrackRowView::create("意向车系", "选择品牌车系", "", true, true, false,
//                                     TQTrackRowView::TQTrackRowInputTypeDesireBrand);
//   row->setDelegate(self());

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/picker_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

class TQTrackRowView;
namespace ui {
class Button;
class ImageView;
class Label;
class Toolbar;
}  // namespace ui

class TQTrackRowViewDelegate {
 public:
  virtual ~TQTrackRowViewDelegate() = default;
  // A tap on a place row, or on a desired-series row below its owner's limit.
  virtual void trackRowViewDidSelectedRowWithType(TQTrackRowView&, std::uint64_t /*type*/) {}
};

class TQTrackRowView : public ui::View,
                       public ui::TextFieldDelegate,
                       public ui::PickerViewDataSource,
                       public ui::PickerViewDelegate {
  QV_CLASS(TQTrackRowView, ui::View)

 public:
  enum TQTrackRowInputType : std::uint64_t {
    TQTrackRowInputTypeName = 0,
    TQTrackRowInputTypeLocation = 1,
    TQTrackRowInputTypeCustomerLevel = 2,
    TQTrackRowInputTypeAcceptPrice = 3,
    TQTrackRowInputTypeDesireBrand = 4,
    TQTrackRowInputTypeBackAnswer = 5,
  };
  static constexpr double kHeight = 45;
  static constexpr const char* kLimitToast = "最多选择3个";

  static std::shared_ptr<TQTrackRowView> create(const std::string& tips,
                                                const std::string& placeHolder,
                                                const std::string& display, bool hasArrow,
                                                bool hideTopLine, bool hideBottomLine,
                                                std::uint64_t inputType);
  void initWithFrame(const ui::Rect& frame) override;

  // The field's text; empty when nothing was typed or chosen.
  std::string getCurrentTitle() const;
  void refreshLocationWithTitle(const std::string& title);
  void hideBottomLine();
  // The looks of the desired-series row: some series chosen ("+ 添加"), the limit reached (no
  // button, taps refused), none chosen (placeholder and arrow).
  void changeDesireCarRowViewStyle();
  void setShouldHidenAddBtn(bool hide);
  void showCarTipsLabel();

  std::uint64_t type() const { return type_; }
  bool isAfternoon() const { return isAfternoon_; }
  bool isNight() const { return isNight_; }
  bool shouldHide() const { return shouldHide_; }
  bool shouldHidenAddBtn() const { return shouldHidenAddBtn_; }
  // The day list of the visit-time picker: empty until built on its queue.
  const std::vector<std::string>& timeArray() const { return timeArray_; }
  // The year of the day row reading `day` ("MM-dd"): the list runs across New Year.
  std::optional<int> yearOfDay(const std::string& day) const;
  std::shared_ptr<TQTrackRowViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQTrackRowViewDelegate>& d) { delegate_ = d; }

  const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
  const std::shared_ptr<ui::TextField>& tf() const { return tf_; }
  const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }
  const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
  const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
  const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
  const std::shared_ptr<ui::Button>& addBtn() const { return addBtn_; }
  const std::shared_ptr<ui::Toolbar>& toolBar() const { return toolBar_; }

  // The tool bar's "确定" and "取消".
  void toolBardDidClick();
  void cancelItemDidClick();

  // ---- Picker and field
  int numberOfComponentsInPickerView(ui::PickerView&) override;
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) override;
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, int row,
                                                   int component) override;
  void pickerViewDidSelectRow(ui::PickerView&, int row, int component) override;
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField&) override;
  std::optional<bool> textFieldShouldReturn(ui::TextField&) override;

 private:
  void setInputType();
  void tap();
  void getPriceValue();
  std::string priceText() const;
  // Moves the maximum above the minimum where it is not.
  void keepPriceRange(bool animated);
  std::optional<std::string> visitText() const;
  std::optional<std::string> chosenValue() const;
  void caculateTime();
  const std::vector<std::string>& dayParts() const;

  std::uint64_t type_ = TQTrackRowInputTypeName;
  bool isAfternoon_ = false;
  bool isNight_ = false;
  bool shouldHide_ = false;
  bool shouldHidenAddBtn_ = false;
  // What the field read when its picker opened: "取消" puts it back.
  std::string valueAtOpen_;
  std::vector<std::string> pickerViewDataArray_;
  std::vector<std::string> leftPriceArray_;
  std::vector<std::string> rightPriceArray_;
  std::vector<std::string> dayArray_;
  std::vector<std::string> timeArray_;
  std::vector<int> timeYears_;
  std::weak_ptr<TQTrackRowViewDelegate> delegate_;
  std::shared_ptr<ui::Label> tipsLabel_;
  std::shared_ptr<ui::TextField> tf_;
  std::shared_ptr<ui::ImageView> arrow_;
  std::shared_ptr<ui::View> topLine_;
  std::shared_ptr<ui::View> bottomLine_;
  std::shared_ptr<ui::PickerView> pickerView_;
  std::shared_ptr<ui::Button> addBtn_;
  std::shared_ptr<ui::Toolbar> toolBar_;
};
