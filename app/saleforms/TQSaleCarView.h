#pragma once
// The native full sale-car form that the photo check screen hosts under its completeness bar for a
// car whose model was entered by hand: place, configuration, VIN, registration and due dates,
// mileage, price with peer trade and wholesale price, use, colour, transfers, extended warranty,
// driving licence, salesperson and comment, ending in one "完成" button. It edits a working copy
// of the screen's car; every row writes into that copy as it changes.
//
//   auto form = std::dynamic_pointer_cast<TQSaleCarViewProtocol>(
//       base::ClassRegistry::create("TQSaleCarView"));
//   form->setCheckView(checkScreen);   // held weakly
//   form->initView();                  // builds once
//   form->setMCarInfo(car);            // copies the car and asks for its configuration options
//
// Sections stack top to bottom, each 15 points below the one above (restack() after a row opens or
// closes). The form's code is split by section:
//   TQSaleCarView.cpp           shell, value lists, binding, car, VIN, date and licence sections
//   TQSaleCarView+Price.cpp     price and other sections: price title, radio pairs, steppers,
//   colours TQSaleCarView+Input.cpp     taps, keystrokes, focus chain, wholesale check, picks,
//   keyboard TQSaleCarView+Sales.cpp     salesperson section and its inline picker
//   TQSaleCarView+Licence.cpp   the licence photo's source chooser
//   TQSaleCarView+Comment.cpp   the comment with voice and history
//   TQSaleCarView+Submit.cpp    the check, the submit, its answer and the failure alert

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/photos/TQUploadPhotosView.h"
#include "app/records/TQSaleCarViewProtocol.h"
#include "app/uikit/TQView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/device/speech.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"

class APIHelper;
class TQCheckPhotosView;
struct SalesPersonModel;
namespace device {
class RecognizerView;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class PlaceholderTextView;
}  // namespace ui

class TQSaleCarView : public TQView,
                      public TQSaleCarViewProtocol,
                      public UISelectorViewDelegate,
                      public ui::TextFieldDelegate,
                      public TQUploadPhotosViewDelegate,
                      // also the scroll view's delegate
                      public ui::TextViewDelegate,
                      public ui::PickerViewDataSource,
                      public ui::PickerViewDelegate,
                      public device::SpeechRecognizerDelegate,
                      public ui::AlertViewDelegate {
  QV_CLASS(TQSaleCarView, TQView)

 public:
  // ---- Tags: a field's tag is also the selector's while the selector serves it ----
  static constexpr int kTagLocation = 1000;
  static constexpr int kTagFirstReg = 1001;
  static constexpr int kTagMileage = 1002;
  static constexpr int kTagInspection = 1003;
  static constexpr int kTagInsurance = 1004;
  static constexpr int kTagTax = 1005;
  static constexpr int kTagPrice = 1006;
  static constexpr int kTagWholesale = 1007;
  static constexpr int kTagPurpose = 1008;
  static constexpr int kTagTransfers = 1009;
  static constexpr int kTagWarranty = 1011;
  static constexpr int kTagSales = 1012;
  static constexpr int kTagComment = 1013;
  static constexpr int kTagVin = 1014;
  static constexpr int kTagHistory = 1015;
  static constexpr int kTagScroll = 2000;
  static constexpr int kTagLicenceStrip = 5;
  static constexpr int kTagSalesPicker = 71873811;
  static constexpr int kTagChooseBackdrop = 12908765;
  static constexpr int kTagFailureAlert = 12121212;

  static constexpr double kSectionGap = 15;
  static constexpr double kDateStripHeight = 70;
  static constexpr double kSalesPanelHeight = 180;
  static constexpr long kCommentLimit = 1000;

  static std::shared_ptr<TQSaleCarView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQSaleCarView>(frame);
  }
  ~TQSaleCarView() override;
  // Reads the value lists, makes a fresh working model and watches the keyboard; builds no rows.
  void initWithFrame(const ui::Rect& frame) override;

  // ---- TQSaleCarViewProtocol ----
  std::shared_ptr<TQSaleCarCheckView> checkView() const { return checkView_.lock(); }
  void setCheckView(std::weak_ptr<TQSaleCarCheckView> checkView) override {
    checkView_ = std::move(checkView);
  }
  // Builds the form once; later calls do nothing.
  void initView() override;
  void setMCarInfo(std::shared_ptr<TQCarInfoEditModel> car) override;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit() const override { return mCarInfoEdit_; }
  const std::shared_ptr<TQCarInfoEditModel>& mCarInfo() const { return mCarInfo_; }

  // ---- State ----
  std::shared_ptr<TQSaleCarViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TQSaleCarViewDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  bool isInit() const { return isInit_; }
  bool isBusiness() const { return isBusiness_; }
  const base::Json& arrCarColor() const { return arrCarColor_; }
  const base::Json& dicCarColors() const { return dicCarColors_; }
  const base::Json& dicCarColorValues() const { return dicCarColorValues_; }
  const base::Json& carPurposes() const { return carPurposes_; }
  const std::vector<std::shared_ptr<SalesPersonModel>>& salesPersonList() const {
    return salesPersonList_;
  }
  // The car's configuration options (`optionid`, `optionname`, `isexist`), shared with the
  // checklist, which ticks them in place.
  const std::shared_ptr<base::Json>& configArr() const { return configArr_; }
  // Title text → its label; the check marks a missing row's title red through it.
  const std::map<std::string, std::shared_ptr<ui::Label>>& leftTitleDic() const {
    return leftTitleDic_;
  }
  std::shared_ptr<ui::Label> leftTitle(const std::string& title) const;
  double keyboardHeight() const { return keyboardHeight_; }
  const std::optional<std::string>& carid() const { return carid_; }
  bool isShowChooseView() const { return isShowChooseView_; }
  bool isCloseSaleList() const { return isCloseSaleList_; }
  // The check screen's own class, for what only it has (the completeness bar, the photos).
  std::shared_ptr<TQCheckPhotosView> checkPage() const;

  // ---- Views ----
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
  const std::shared_ptr<UISelectorView>& vSelector() const { return vSelector_; }
  const std::shared_ptr<ui::Label>& brandLb() const { return brandLb_; }
  const std::shared_ptr<ui::Label>& configLb() const { return configLb_; }
  const std::shared_ptr<ui::TextField>& locationTextField() const { return locationTextField_; }
  const std::shared_ptr<ui::Label>& vinNumLb() const { return vinNumLb_; }
  const std::shared_ptr<ui::TextField>& vinTextField() const { return vinTextField_; }
  const std::shared_ptr<ui::TextField>& firstTextField() const { return firstTextField_; }
  const std::shared_ptr<ui::View>& dateView() const { return dateView_; }
  const std::shared_ptr<ui::TextField>& inspectionTextField() const { return inspectionTextField_; }
  const std::shared_ptr<ui::TextField>& compulsoryTextField() const { return compulsoryTextField_; }
  const std::shared_ptr<ui::TextField>& travelTextField() const { return travelTextField_; }
  const std::shared_ptr<ui::TextField>& mileageTextField() const { return mileageTextField_; }
  const std::shared_ptr<ui::TextField>& priceTextField() const { return priceTextField_; }
  const std::shared_ptr<ui::TextField>& tradeTagTextField() const { return tradeTagTextField_; }
  const std::shared_ptr<ui::View>& tradeView() const { return tradeView_; }
  const std::shared_ptr<ui::View>& priceSection() const { return priceSection_; }
  const std::shared_ptr<ui::View>& otherSection() const { return otherSection_; }
  const std::shared_ptr<ui::TextField>& useTextField() const { return useTextField_; }
  const std::shared_ptr<ui::ScrollView>& vShowColor() const { return vShowColor_; }
  const std::shared_ptr<ui::TextField>& numTextField() const { return numTextField_; }
  const std::shared_ptr<ui::TextField>& qualityTextField() const { return qualityTextField_; }
  const std::shared_ptr<ui::View>& qualityView() const { return qualityView_; }
  const std::shared_ptr<ui::ImageView>& qualityArrow() const { return qualityArrow_; }
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const { return btnCloseKeyboard_; }
  const std::shared_ptr<ui::Button>& btnDone() const { return btnDone_; }
  const TQUploadPhotosView::Ptr& vUploadDrivingLicense() const { return vUploadDrivingLicense_; }
  const std::shared_ptr<ui::TextField>& salesTextField() const { return salesTextField_; }
  const std::shared_ptr<ui::View>& salesPicker() const { return salesPicker_; }
  const std::shared_ptr<ui::PickerView>& salesPickerView() const { return salesPickerView_; }
  const std::shared_ptr<ui::View>& vChoosePhoto() const { return vChoosePhoto_; }
  const std::shared_ptr<ui::View>& vChoosePhotoBtn() const { return vChoosePhotoBtn_; }
  // The comment section and its parts (TQSaleCarView+Comment.cpp).
  const std::shared_ptr<ui::View>& mCommentView() const { return mCommentView_; }
  const std::shared_ptr<ui::PlaceholderTextView>& textView() const { return textView_; }
  const std::shared_ptr<ui::Label>& commentLb() const { return commentLb_; }
  const std::shared_ptr<ui::Button>& historyBtn() const { return historyBtn_; }
  const std::shared_ptr<device::RecognizerView>& speechRecognizerView() const {
    return speechRecognizerView_;
  }
  std::shared_ptr<ui::View> voiceInputView() const { return voiceInputView_.lock(); }

  // A radio pair's buttons: [0] the negative choice, [1] the positive one.
  using RadioPair = std::vector<std::shared_ptr<ui::Button>>;
  const RadioPair& transferFeePair() const { return transferFeePair_; }
  const RadioPair& sellDealerPair() const { return sellDealerPair_; }
  const RadioPair& warrantyPair() const { return warrantyPair_; }
  // A colour of the row "颜色": its button and its name label, in colour order.
  struct ColourButton {
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Label> label;
  };
  const std::vector<ColourButton>& colourButtons() const { return colourButtons_; }
  // The steppers' "-" and "+" of the wholesale price and the transfer count.
  struct Stepper {
    std::shared_ptr<ui::Button> minus;
    std::shared_ptr<ui::Button> plus;
  };
  const Stepper& tradeStepper() const { return tradeStepper_; }
  const Stepper& numStepper() const { return numStepper_; }

  // ---- Sections, built once by initView in this order; each returns itself, already added ----
  std::shared_ptr<ui::View> createBrandView(double top);
  std::shared_ptr<ui::View> createVINView(const ui::View& above);
  std::shared_ptr<ui::View> createDateView(const ui::View& above);
  // Fills the certificate-date strip.
  void createDateView();
  std::shared_ptr<ui::View> createPriceView(const ui::View& above);
  // The wholesale row, closed; the price section adds it.
  std::shared_ptr<ui::View> createTradeView();
  std::shared_ptr<ui::View> createOtherView(const ui::View& above);
  std::shared_ptr<ui::View> createDriveView(const ui::View& above);
  std::shared_ptr<ui::View> createSalesView(const ui::View& above);
  // The comment section (TQSaleCarView+Comment.cpp).
  std::shared_ptr<ui::View> createTextView(const ui::View& above);
  // Moves every section 15 points under the one above, the "完成" button under the last, and
  // sizes the content; called after a row opens or closes.
  void restack();
  void onClickCloseKeyboard();

  // ---- Price and other rows (TQSaleCarView+Price.cpp) ----
  // The price row's title for the screen's price answer.
  static std::string priceTitle(const base::Json& priceDic);
  void onClickRadio(ui::Control& sender);
  void onClickStepper(ui::Control& sender);
  // One step of a stepper's text: none when the step is refused.
  static std::optional<std::string> stepText(const std::string& text, bool plus);
  void onClickColour(ui::Control& sender);
  void onClickConfig();

  // ---- Input (TQSaleCarView+Input.cpp) ----
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                             const std::string& typed) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;
  // The warranty term's columns: months 1 … 24 and mileages 1.0 … 9.9.
  static const wheel::Columns& warrantyColumns();
  void keyboardWillShow(const base::Notification& notification);
  void keyboardWillHide(const base::Notification& notification);
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

  // ---- Salesperson (TQSaleCarView+Sales.cpp) ----
  void onClickSalesPanel();
  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int pickerViewNumberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::optional<std::string> pickerViewTitleForRow(ui::PickerView& picker, int row,
                                                   int component) override;
  void pickerViewDidSelectRow(ui::PickerView& picker, int row, int component) override;

  // ---- Licence photo's source chooser (TQSaleCarView+Licence.cpp) ----
  void onClickChoosePhotoButton(TQUploadPhotosView& strip) override;
  // Null closes without a strip.
  void onClickChoosePhoto(TQUploadPhotosView* strip);
  void setShowChoosePhotoView(TQUploadPhotosView* strip);
  void onClickGetPhotoBtn(ui::Control& button);
  void onClickCancelUploadBtn();
  void onClickCloseChooseViewControl();
  void stopCarPhotoRequest();
  void onSuccessUpload() override;
  void onSuccessDelete() override;

  // ---- Comment, voice and history (TQSaleCarView+Comment.cpp) ----
  std::shared_ptr<ui::Button> createVoiceInputBtnWithFrame(const ui::Rect& frame, int tag);
  void onClickVoiceInput(ui::Control& sender);
  void onResults(const base::Json& results, bool isLast) override;
  void onError(const base::Error& error) override;
  void onClickHistoryInput();
  // A pick of the history selector (tag 1015).
  void pickHistory(int row);
  void textViewDidChange(ui::TextView& view) override;
  void textViewDidEndEditing(ui::TextView& view) override;

  // ---- Check and submit (TQSaleCarView+Submit.cpp) ----
  void onClickButton(ui::Control& sender);
  void releaseCar();
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // Leaves the form's work: no more focus moves, uploads stopped, the delegate told.
  void doCancel();
  const std::shared_ptr<APIHelper>& apiReleaseCar() const { return apiReleaseCar_; }

 private:
  // A white section band at `top`, full width, with hairlines along its top and bottom edges
  // (the bottom one follows the band's height).
  std::shared_ptr<ui::View> makeSection(double top, double height);
  // A 15-point grey title at x 15, registered under `key` when one is given.
  std::shared_ptr<ui::Label> addTitle(ui::View& row, const std::string& text, double y,
                                      double height, const std::optional<std::string>& key);
  void setTitleGrey(const std::string& key);
  // The 18-point arrow ending at `right`, centred on `centreY`.
  std::shared_ptr<ui::ImageView> addArrow(ui::View& row, double centreY, double right);
  // A right-aligned 15-point value field with the form as delegate: picked through the selector,
  // or typed on the decimal keypad.
  std::shared_ptr<ui::TextField> addValueField(ui::View& row, const ui::Rect& frame, int tag,
                                               bool picked);
  // Opens the certificate-date strip to 70 points; it never closes again.
  void openDateStrip();
  // The page's completeness bar rises (or falls) by the price's 0.02.
  void nudgeProgress(double delta);
  void resetModelProress();
  void requestConfigs(const base::Json& specId);
  // Radio pairs, steppers and colours (TQSaleCarView+Price.cpp).
  RadioPair addRadioPair(ui::View& row, double centreY, const char* no, const char* yes);
  Stepper addStepper(ui::View& row, double centreY, const char* unit,
                     std::shared_ptr<ui::TextField> field);
  void addColourButtons();
  void setWholesaleOpen(bool open);
  void setWarrantyOpen(bool open);
  // Selector preparation and picks (TQSaleCarView+Input.cpp).
  void openSelector(int tag, std::shared_ptr<wheel::Columns> columns, int row0,
                    std::optional<int> row1);
  void checkWholesale();
  void pickSalesPerson(int row);
  void buildChooseView();

  std::weak_ptr<TQSaleCarCheckView> checkView_;
  std::weak_ptr<TQSaleCarViewDelegate> delegate_;
  std::shared_ptr<TQCarInfoEditModel> mCarInfo_;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit_;
  bool isInit_ = false;
  bool isBusiness_ = false;
  base::Json arrCarColor_;
  base::Json dicCarColors_;
  base::Json dicCarColorValues_;
  base::Json carPurposes_;
  std::vector<std::shared_ptr<SalesPersonModel>> salesPersonList_;
  std::shared_ptr<base::Json> configArr_;
  std::map<std::string, std::shared_ptr<ui::Label>> leftTitleDic_;
  std::shared_ptr<APIHelper> apiHelper_;
  std::shared_ptr<APIHelper> apiReleaseCar_;
  std::vector<base::ObserverToken> observations_;
  double keyboardHeight_ = 0;
  std::optional<std::string> carid_;

  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<UISelectorView> vSelector_;
  // The sections top to bottom, as restack() stacks them.
  std::vector<std::shared_ptr<ui::View>> sections_;
  std::shared_ptr<ui::Label> brandLb_;
  std::shared_ptr<ui::Label> configLb_;
  std::shared_ptr<ui::TextField> locationTextField_;
  std::shared_ptr<ui::Label> vinNumLb_;
  std::shared_ptr<ui::TextField> vinTextField_;
  std::shared_ptr<ui::TextField> firstTextField_;
  std::shared_ptr<ui::View> dateView_;
  std::shared_ptr<ui::View> dateSection_;
  std::shared_ptr<ui::TextField> inspectionTextField_;
  std::shared_ptr<ui::TextField> compulsoryTextField_;
  std::shared_ptr<ui::TextField> travelTextField_;
  std::shared_ptr<ui::View> mileageRow_;
  std::shared_ptr<ui::TextField> mileageTextField_;
  std::shared_ptr<ui::View> priceSection_;
  std::shared_ptr<ui::TextField> priceTextField_;
  std::shared_ptr<ui::View> tradeView_;
  double tradeOpenHeight_ = 0;
  std::shared_ptr<ui::TextField> tradeTagTextField_;
  std::shared_ptr<ui::View> otherSection_;
  std::shared_ptr<ui::TextField> useTextField_;
  std::shared_ptr<ui::ScrollView> vShowColor_;
  std::shared_ptr<ui::TextField> numTextField_;
  std::shared_ptr<ui::View> qualityView_;
  double qualityOpenHeight_ = 0;
  std::shared_ptr<ui::TextField> qualityTextField_;
  std::shared_ptr<ui::ImageView> qualityArrow_;
  RadioPair transferFeePair_;
  RadioPair sellDealerPair_;
  RadioPair warrantyPair_;
  std::vector<ColourButton> colourButtons_;
  Stepper tradeStepper_;
  Stepper numStepper_;
  std::shared_ptr<ui::Button> btnCloseKeyboard_;
  std::shared_ptr<ui::Button> btnDone_;
  TQUploadPhotosView::Ptr vUploadDrivingLicense_;
  std::shared_ptr<ui::View> salesView_;
  std::shared_ptr<ui::TextField> salesTextField_;
  std::shared_ptr<ui::View> salesPicker_;
  std::shared_ptr<ui::PickerView> salesPickerView_;
  std::shared_ptr<ui::View> vChoosePhoto_;
  std::shared_ptr<ui::View> vChoosePhotoBtn_;
  std::weak_ptr<TQUploadPhotosView> current_;
  bool isRecordPrice_ = false;
  bool isRecordComment_ = false;
  bool isShowChooseView_ = false;
  bool isCloseSaleList_ = false;

  // ---- Comment section (TQSaleCarView+Comment.cpp) ----
  std::shared_ptr<ui::View> mCommentView_;
  std::shared_ptr<ui::Label> commentLb_;
  std::shared_ptr<ui::PlaceholderTextView> textView_;
  std::shared_ptr<ui::Button> historyBtn_;
  std::shared_ptr<device::RecognizerView> speechRecognizerView_;
  std::weak_ptr<ui::View> voiceInputView_;

  // ---- Comment, check and submit: inner steps (TQSaleCarView+Comment.cpp, +Submit.cpp) ----
  void showCommentCount();
  bool isNewCar() const;
  // The first refusal of the check, after marking the titles of the rows it names.
  std::optional<std::string> submitRefusal();
  void didReleaseCar(const std::optional<base::Error>& error);
  void showFailedAlert(const std::string& message);
  // The look-up of the dealer's outside-site accounts after a publish, and the page it opens.
  void helper();
  void getHelperData(const base::Json& answer);
  std::shared_ptr<void> helperRequest_;
};
