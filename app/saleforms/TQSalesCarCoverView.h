#pragma once
// The card in which the dealer edits one field of the web sale-car page: the page sends a step
// (TQSalesCarJSModel), the card shows its title, one input of the step's kind, an error line and
// the previous and next buttons over the dimmed page, and tells its delegate (the hosting screen)
// what the dealer taps. One card serves every step of a page.
//
//   coverView_ = TQSalesCarCoverView::create(bounds());
//   coverView_->setDelegate(self());
//   coverView_->setHidden(true);
//   ...
//   coverView_->setHidden(false);
//   coverView_->changeStyleWithModel(step);
//   base::Json result = coverView_->currentResult(remoteImageURL_, areaDictionary);

#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view.h"

struct TQAreaModel;
struct TQSalesCarJSModel;
class TQSalesCarCoverView;

namespace ui {
class Button;
class KeyboardAvoidingScrollView;
class Label;
}  // namespace ui

class TQSalesCarCoverViewDelegate {
 public:
  virtual ~TQSalesCarCoverViewDelegate() = default;
  virtual void salesCarCoverViewDidClickPhotoPickerBtn(TQSalesCarCoverView&) {}
  virtual void salesCarCoverViewDidClickAlbumPickerBtn(TQSalesCarCoverView&) {}
  virtual void salesCarCoverViewDidClickUploadFailureLicense(TQSalesCarCoverView&) {}
  virtual void salesCarCoverViewdidClickNextBtn(TQSalesCarCoverView&) {}
  virtual void salesCarCoverViewdidClickPreBtn(TQSalesCarCoverView&) {}
  virtual void salesCarCoverViewShouldShowSelectedCityView(TQSalesCarCoverView&) {}
};

class TQSalesCarCoverView : public ui::View,
                            public ui::PickerViewDataSource,
                            public ui::PickerViewDelegate,
                            public ui::TextFieldDelegate,
                            public ui::TextViewDelegate {
  QV_CLASS(TQSalesCarCoverView, ui::View)

 public:
  static std::shared_ptr<TQSalesCarCoverView> create(const ui::Rect& frame) {
    return ui::makeView<TQSalesCarCoverView>(frame);
  }
  static constexpr size_t kMaxTextLength = 1000;
  static constexpr size_t kMaxVincodeLength = 17;
  // The most columns and rows a page's picker gets; the page sends the numbers.
  static constexpr int kMaxPickerColumns = 4;
  static constexpr int kMaxPickerRows = 1000;
  static constexpr const char* kRetryTitle = "上传失败，点击重试";
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQSalesCarCoverViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQSalesCarCoverViewDelegate> delegate);
  const std::shared_ptr<TQSalesCarJSModel>& model() const { return model_; }

  void changeStyleWithModel(std::shared_ptr<TQSalesCarJSModel> model);
  void resetInputView();
  void showErrorTipsMessage(const std::string& message);
  void showSelectCityName(const std::string& name);
  // The licence photo stored under `cacheName` in the image cache, or the retry text.
  void showLisicenWithImageURL(const std::optional<std::string>& cacheName, bool success);

  // Kind 1: the field's text, kind 2: the text view's (or the page's whole text, longer than
  // the card shows, while the dealer has not changed it); nothing for other kinds.
  std::optional<std::string> getCurrentTextValue() const;
  // One {"key", "value"} per picker column that has both.
  base::Json getCurrentPickViewValue();
  // [{"key", "value": "2016-3"}]; empty when the picker has no year or no month to offer.
  base::Json getCurrentRegistDate();
  void scrollToSelectedDate(const std::string& date);
  // The "result" the page gets for the step's value, absent for kinds without one. A photo step
  // sends the address uploaded on this page, a city step the area picked on it (as its
  // dictionary), each else the step's own value.
  base::Json currentResult(const std::optional<std::string>& uploadedImageURL,
                           const base::Json& pickedArea);
  // "广东 广州"; a city named as its province (a municipality) shows " 北京".
  static std::string cityText(const TQAreaModel& area);

  // Picker and text delegates.
  int numberOfComponentsInPickerView(ui::PickerView&) override;
  int pickerViewNumberOfRowsInComponent(ui::PickerView&, int component) override;
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView&, int row,
                                                   int component) override;
  void pickerViewDidSelectRow(ui::PickerView&, int row, int component) override;
  void textViewDidChange(ui::TextView&) override;
  std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField&, ui::Range range,
                                                             const std::string& text) override;

  // Taps.
  void dismissSelf();
  void nextBtnDidClick();
  void preBtnDidClick();
  void photoPickerBtnDidClick();
  void albumPickerBtnDidClick();
  void uploadFailureLicenseImage();
  void changeLicenseBtnDidClick();

  // The controls, for the hosting screen's tests and pictures.
  const std::shared_ptr<ui::View>& card() const { return vShowContainer_; }
  const std::shared_ptr<ui::TextField>& textField() const { return tfInput_; }
  const std::shared_ptr<ui::TextView>& textView() const { return tvInput_; }
  const std::shared_ptr<ui::PickerView>& pickerView() const { return pickView_; }
  const std::shared_ptr<ui::Button>& licenseButton() const { return btnLicense_; }
  const std::shared_ptr<ui::Label>& errorLabel() const { return labErrorTips_; }
  const std::shared_ptr<ui::Label>& counterLabel() const { return labTextNum_; }

 protected:
  void layoutSubviews() override;

 private:
  void createSubViewsAndConstraints();
  void blockTap(const ui::Point& pointInCard);
  bool isDateStep() const;
  void setMonthListForYearRow(int row);
  const std::vector<std::string>* monthList() const;
  void updateCounter();
  void loadLicenseImage(const std::string& url);

  std::shared_ptr<ui::KeyboardAvoidingScrollView> svMain_;
  std::shared_ptr<ui::View> dimming_;
  std::shared_ptr<ui::View> vShowContainer_;
  std::shared_ptr<ui::Button> nextBtn_;
  std::shared_ptr<ui::Button> preBtn_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labErrorTips_;
  std::shared_ptr<ui::TextField> tfInput_;
  std::shared_ptr<ui::TextView> tvInput_;
  std::shared_ptr<ui::Label> labTextNum_;
  std::shared_ptr<ui::Label> labUnit_;
  std::shared_ptr<ui::PickerView> pickView_;
  std::shared_ptr<TQSalesCarJSModel> model_;
  std::shared_ptr<ui::Label> labSubUnitLeft_;
  std::shared_ptr<ui::Label> labSubUnitRight_;
  std::shared_ptr<ui::Button> btnPhotoPicker_;
  std::shared_ptr<ui::Button> btnAlbumPicker_;
  std::shared_ptr<ui::Button> btnLicense_;
  std::shared_ptr<ui::Button> btnChangeLicense_;
  // The page's text of a multi-line step when it is longer than the card shows.
  std::optional<std::string> uncutText_;
  bool shouldRefreshMinMonthList_ = false;
  bool shouldRefreshMaxMonthList_ = false;
  std::weak_ptr<TQSalesCarCoverViewDelegate> delegate_;
  double errorGap_ = 5;
};
