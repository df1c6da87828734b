#pragma once
// The edit form of a car already entered: five white cards on a scroll view (photos, basic data,
// dates and documents, price with the reference-price band, contact and comment) over a working
// copy of the car, so the model it was given stays as it was. Its rows and their order follow the
// signed-in account: a dealer gets the VIN, use, salesperson and QQ rows and the licence, report
// and warranty rows; any other account the contact and the three document rows. Rows are found by
// their tags (kTag… below), as the input and submit code finds them.
//
//   auto form = TQSaleCarEditView::create(navigator->vMain()->bounds(), car, true, 1);
//   form->setDelegate(detailScreen);
//   navigator->openView(form, 1, 0);
//
// Openers of earlier subsystems make it by name and hand the object "mCarInfoEdit" (or, from a
// script, the car's JSON under that key), the values "isRootViewShow" (default YES) and
// "fromPage", and the delegate "delegate" (app/records/ScreenArguments.h); such a form builds
// itself when it is loaded.
//
// The price card and the reference-price query live in TQSaleCarEditView+Price.cpp and
// TQSaleCarEditView+ReferencePrice.cpp.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/util/KeyValueObserver.h"
#include "app/photos/TQUploadPhotosView.h"
#include "app/uikit/AMRadioButton.h"
#include "app/uikit/TQView.h"
#include "app/uikit/UISelectorView.h"
#include "platform/base/notification_center.h"
#include "platform/base/value.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"

struct TQCarInfoEditModel;
struct TQPriceModel;
struct TQReferencePriceModel;
class APIHelper;
class TQSaleCarEditViewDelegate;
class TQTopBar;

namespace ui {
class Button;
class Control;
class Label;
class ImageView;
class ScrollView;
}  // namespace ui
namespace web {
class WebView;
}

class TQSaleCarEditView : public TQView,
                          public ui::TextFieldDelegate,
                          public ui::TextViewDelegate,
                          public UISelectorViewDelegate,
                          public AMRadioButtonDelegate,
                          public TQUploadPhotosViewDelegate,
                          public KeyValueObserver,
                          public ui::AlertViewDelegate {
  QV_CLASS(TQSaleCarEditView, TQView)

 public:
  // ---- Tags of the rows ----
  static constexpr int kTagCarPhotos = 0;
  static constexpr int kTagVin = 10001;
  static constexpr int kTagCar = 10002;
  static constexpr int kTagPrice = 10003;
  static constexpr int kTagTransferFee = 10004;
  static constexpr int kTagLocation = 10005;
  static constexpr int kTagMileage = 10006;
  static constexpr int kTagColour = 10007;
  static constexpr int kTagPurpose = 10008;
  static constexpr int kTagContactName = 10009;    // the salesperson of a dealer
  static constexpr int kTagContactNumber = 10010;  // the QQ number of a dealer
  static constexpr int kTagCommentHeader = 10011;
  static constexpr int kTagSellDealer = 10012;
  static constexpr int kTagWholesalePrice = 10013;
  static constexpr int kTagCommentCount = 21988869;
  static constexpr int kTagComment = 65849114;
  // Dates and documents: the field of row n is kTagLicenseRow + n (four dates, then the three
  // documents of other accounts); a document's button group is n + 1000; the hairline under date
  // row n (1 to 3) is kTagDateLine + n.
  static constexpr int kTagLicenseRow = 11000;
  static constexpr int kTagDateLine = 23400;
  static constexpr int kTagLicensePhotoRow = 20000;
  static constexpr int kTagReportRow = 30000;
  static constexpr int kTagWarrantyRow = 40000;
  static constexpr int kTagLicensePhotos = 5;
  static constexpr int kTagReportPhotos = 6;
  static constexpr int kTagOptionalMark = 21000;
  static constexpr int kTagReportSwitch = 30901;
  static constexpr int kTagWarrantySwitch = 40901;
  static constexpr int kTagWarrantyTime = 40903;
  static constexpr int kTagWarrantyMileage = 40904;

  // The keys of the car whose change asks for a new reference price, in the order observed.
  static const std::vector<std::string>& referencePriceKeys();

  // A new car when `carInfoEdit` is null. Without `isRootViewShow` the top bar stays bare and the
  // cards start at the top.
  static std::shared_ptr<TQSaleCarEditView> create(const ui::Rect& frame,
                                                   std::shared_ptr<TQCarInfoEditModel> carInfoEdit,
                                                   bool isRootViewShow, unsigned fromPage = 0);
  // Made by name: built from its screen arguments when the stack opens it.
  static std::shared_ptr<TQSaleCarEditView> create();
  ~TQSaleCarEditView() override;

  void takeArguments() override;
  // Builds from the arguments when it was not opened by a stack (nested in a screen).
  void viewdidLoad() override;
  // Resumes a pending car-photo upload whenever the form comes to the top.
  void viewDidShow(bool animated) override;

  // ---- State ----
  std::shared_ptr<TQSaleCarEditViewDelegate> delegate() const;
  void setDelegate(const std::shared_ptr<TQSaleCarEditViewDelegate>& delegate);
  bool isRootViewShow() const { return isRootViewShow_; }
  unsigned fromPage() const { return fromPage_; }
  void setFromPage(unsigned page) { fromPage_ = page; }
  bool isEditMode() const { return isEditMode_; }
  bool isBusiness() const { return isBusiness_; }
  bool isShowTestReportView() const { return isShowTestReportView_; }
  bool carNote() const { return carNote_; }
  void setCarNote(bool note) { carNote_ = note; }
  // The working copy every row writes into.
  const std::shared_ptr<TQCarInfoEditModel>& mCarInfoEdit() const { return mCarInfoEdit_; }
  // The model the form was given; null for a new car.
  const std::shared_ptr<TQCarInfoEditModel>& mCarInfoEditOrigin() const {
    return mCarInfoEditOrigin_;
  }
  const std::vector<std::string>& keys() const { return keys_; }
  const std::optional<std::string>& provinceStr() const { return provinceStr_; }
  const std::optional<std::string>& cityStr() const { return cityStr_; }
  const std::optional<std::string>& carid() const { return carid_; }
  void setCarid(std::optional<std::string> carid) { carid_ = std::move(carid); }
  double keyboardHeight() const { return keyboardHeight_; }
  void setKeyboardHeight(double height) { keyboardHeight_ = height; }

  // ---- Views ----
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::ScrollView>& svMain() const { return svMain_; }
  const std::shared_ptr<ui::View>& vCarPhoto() const { return vCarPhoto_; }
  const std::shared_ptr<ui::View>& vCarBasic() const { return vCarBasic_; }
  const std::shared_ptr<ui::View>& vCarLicense() const { return vCarLicense_; }
  const std::shared_ptr<ui::View>& vCarPrice() const { return vCarPrice_; }
  const std::shared_ptr<ui::View>& vCarConect() const { return vCarConect_; }
  const std::shared_ptr<ui::View>& vLicenseBottomLine() const { return vLicenseBottomLine_; }
  const TQUploadPhotosView::Ptr& vUploadPhotos() const { return vUploadPhotos_; }
  const TQUploadPhotosView::Ptr& vUploadDrivingLicense() const { return vUploadDrivingLicense_; }
  // Null unless the account sees the inspection report.
  const TQUploadPhotosView::Ptr& vUploadTextReportPhoto() const { return vUploadTextReportPhoto_; }
  const std::shared_ptr<ui::ImageView>& vShowColor() const { return vShowColor_; }
  const std::shared_ptr<UISelectorView>& vSelector() const { return vSelector_; }
  const std::shared_ptr<ui::Button>& btnCloseKeyboard() const { return btnCloseKeyboard_; }

  // ---- Building, in this order ----
  void initValue();
  void initView();
  void initCarInfoView();
  void initCarPhotoView();
  void initCarBasicView();
  void initCarLicenseView();
  void initCarPriceView();
  void initCarConect();
  // The car row's text: series and model, or (custom) the hand-entered name, gearbox and
  // displacement, which has no reference price.
  void setCarInfoTextField(ui::TextField& field, const std::string& first,
                           const std::string& second, bool isCustomCar);

  // ---- Reference price ----
  // Starts (YES) or stops watching the working copy's `keys`.
  void setKVOPrice(bool isOpen, const std::vector<std::string>& keys);
  void observeValueForKeyPath(std::string_view keyPath, base::Model& object,
                              const base::Json& oldValue, const base::Json& newValue) override;
  // Sends the query when the car is complete enough for one, else cancels a running one and
  // shows no prices.
  void getReferencePrice();
  // Cancels a running query and sends this one.
  void getReferencePrice(const std::shared_ptr<TQPriceModel>& price);
  // Null shows "暂无数据" for both prices.
  void loadReferencePrice(const std::shared_ptr<TQReferencePriceModel>& price);
  // Loads the band's page with the prices last given.
  void showReferencePriceBand();
  const std::shared_ptr<TQPriceModel>& mPrice() const { return mPrice_; }
  // The band's HTML for an answer (null: none); server texts escaped, numbers as decimal text.
  static std::string referencePriceHTML(const TQReferencePriceModel* price);
  // The band under the asking price, and the HTML it was last given.
  const std::shared_ptr<web::WebView>& wvReferencePrice() const { return wvReferencePrice_; }
  const std::string& shownReferencePriceHTML() const { return shownReferencePriceHTML_; }

  // ---- Input (TQSaleCarEditView+Input.cpp): every accepted input goes into the working copy ----
  // The normal and warning colours of row titles and the counter.
  static const ui::Color& warningColour();
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                             const std::string& typed) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  // The VIN in capitals, cut to 17; another account's contact name.
  void textFieldTextDidChange(ui::TextField& field);
  std::optional<bool> textViewShouldBeginEditing(ui::TextView& view) override;
  void textViewDidChange(ui::TextView& view) override;
  void textViewDidEndEditing(ui::TextView& view) override;
  void selectorViewDidSelectRow(UISelectorView& selector, int row, int component) override;
  void onClickSwitch(ui::Control& sender);
  void radioButtonAtIndex(AMRadioButton& group, uint64_t index,
                          const std::string& groupId) override;
  // Keeps the edited view above the keyboard and the close-keyboard button on top of it.
  void keyboardWillShow(const base::Notification& notification);
  void keyboardWillHide(const base::Notification& notification);
  void adjustFirstResponder(ui::View& view);
  void onClickCloseKeyboard();
  void onClickOnInputBtn();
  // Moves the price and contact cards under the dates card and sizes the scroll content.
  void restack();
  // Leaves the form: stops every photo upload and tells the delegate.
  void doCancel();
  // Every photo strip stops its upload: an upload for a form that is gone has nowhere to land.
  void stopPhotoUploads();
  // Replaces the form by a new, empty one.
  void didSelectedReleaseAgain();

  // ---- Leaving and submitting (TQSaleCarEditView+Submit.cpp) ----
  static constexpr int kAlertLeave = 21496582;
  static constexpr int kAlertFailed = 58230209;
  static constexpr int kAlertSaved = 32000;
  // The left top-bar button: an edit closes at once, a started new car may go to the drafts.
  void onClickCancel();
  // The right top-bar button: checks the car in a fixed order, then sends it.
  void onClickRelease();
  void releaseCar();
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // Keeps the car first in the draft box.
  void cacheEditCars(int tag);
  // Looks up the dealer's outside-site accounts, then opens the next page.
  void helper();
  void getHelperData(const base::Json& answer);
  const std::shared_ptr<APIHelper>& apiReleaseCar() const { return apiReleaseCar_; }

  // ---- Camera or album (TQSaleCarEditView+PhotoSheet.cpp) ----
  static constexpr int kTagChooseBackdrop = 12908765;
  static constexpr int kTagExampleFold = 38594843;
  static constexpr const char* kShowExamplePhotoKey = "isShowExamplePhoto";
  // A strip asks for photos: the sheet slides up with the choice.
  void onClickChoosePhotoButton(TQUploadPhotosView& strip) override;
  // Shows the sheet for `strip` when hidden, hides it when showing (null: the car photos' sheet).
  void setShowChoosePhotoView(const TQUploadPhotosView* strip);
  void onClickGetPhotoBtn(ui::Control& button);
  void onClickCancelUploadBtn();
  void onClickSetShowExamplePhotoBtn();
  bool isShowChooseView() const { return isShowChooseView_; }
  bool isShowExamplePhoto() const { return isShowExamplePhoto_; }
  int clickUploadPhotosTag() const { return clickUploadPhotosTag_; }
  const std::shared_ptr<ui::View>& vChoosePhoto() const { return vChoosePhoto_; }
  const std::shared_ptr<ui::View>& vChoosePhotoBtn() const { return vChoosePhotoBtn_; }

  // ---- Dates (TQSaleCarEditView+Dates.cpp) ----
  // Prepares the selector for date field `tag` and picks its shown rows.
  void openDateRow(int tag);
  void pickDate(int selectorTag);

 private:
  void initWithModel(std::shared_ptr<TQCarInfoEditModel> carInfoEdit, bool isRootViewShow,
                     unsigned fromPage);
  // A white card at y, as wide as the scroll view, with its top hairline, added to it.
  std::shared_ptr<ui::View> makeCard(double y);
  // A 51-point row of the basic data at `y`, which it advances past the row and its hairline.
  std::shared_ptr<ui::TextField> addBasicRow(ui::View& card, double& y,
                                             std::shared_ptr<ui::View> left, int tag,
                                             std::shared_ptr<ui::View> right, double lineX = 78);
  // A 50-point row of the contact card at `y`.
  std::shared_ptr<ui::TextField> addContactRow(ui::View& card, double y, const std::string& title,
                                               int tag, std::shared_ptr<ui::View> right);
  // A dealer's salesperson as the signed-in user's list now has them.
  void refreshSalesPerson();
  // Whether the car has any of its four dates.
  bool hasDates() const;
  // The state buttons of document row `row` (4 to 6), showing the car's code.
  std::shared_ptr<AMRadioButton> documentGroup(std::size_t row, double height);
  // The licence, report and warranty rows of a dealer; returns their height.
  double initDealerRows(bool dated);
  std::shared_ptr<ui::TextField> addWarrantyField(ui::View& row, double y, int tag,
                                                  const char* title, const char* unit,
                                                  double unitWidth, const char* placeholder,
                                                  const std::optional<std::string>& text);
  // The colour row's name and swatch.
  void showColour(ui::TextField& field);
  // The swatch of colour `name` (`other`: the last, drawn colour); id 2, white, gets an edge.
  void paintColour(const std::string& name, bool other, long long colourId);
  // Switches, buttons and notifications the input code answers.
  void wireInputs();
  // The title label of a row found by tag in the scroll view.
  std::shared_ptr<ui::Label> titleOfRow(int tag) const;
  void setTitleColour(int tag, const ui::Color& colour);
  // The warranty fields' font for their text.
  static void setWarrantyFont(ui::TextField& field, bool large);
  void scrollAbove(ui::View& view, double keyboard);
  void pickSalesPerson(int row);
  // The first refusal of the submit check, with its message; none when the car may go.
  std::optional<std::string> submitRefusal();
  // The unfilled rows' tags, in the check's order.
  std::vector<int> unfilledRows() const;
  void didReleaseCar(const std::optional<base::Error>& error);
  void showFailedAlert(const std::string& message);
  bool isNewCar() const;
  // Hides the sheet without a choice.
  void closeChooseView();
  void buildChooseView(double height);
  void buildExamplePrompt();

  std::weak_ptr<TQSaleCarEditViewDelegate> delegate_;
  bool isBuilt_ = false;
  bool isRootViewShow_ = false;
  unsigned fromPage_ = 0;
  bool isEditMode_ = false;
  bool isBusiness_ = false;
  bool isShowTestReportView_ = false;
  bool carNote_ = false;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEdit_;
  std::shared_ptr<TQCarInfoEditModel> mCarInfoEditOrigin_;
  std::vector<std::string> keys_;
  base::Json arrCarColors_;
  base::Json dicCarColors_;
  base::Json dicCarColorsVaule_;
  base::Json carPurposes_;
  std::optional<std::string> provinceStr_;
  std::optional<std::string> cityStr_;
  std::optional<std::string> carid_;
  double keyboardHeight_ = 0;

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::ScrollView> svMain_;
  std::shared_ptr<ui::View> vCarPhoto_;
  std::shared_ptr<ui::View> vCarBasic_;
  std::shared_ptr<ui::View> vCarLicense_;
  std::shared_ptr<ui::View> vCarPrice_;
  std::shared_ptr<ui::View> vCarConect_;
  std::shared_ptr<ui::View> vLicenseBottomLine_;
  TQUploadPhotosView::Ptr vUploadPhotos_;
  TQUploadPhotosView::Ptr vUploadDrivingLicense_;
  TQUploadPhotosView::Ptr vUploadTextReportPhoto_;
  std::shared_ptr<ui::ImageView> vShowColor_;
  std::shared_ptr<UISelectorView> vSelector_;
  std::shared_ptr<ui::Button> btnCloseKeyboard_;

  // ---- Price and reference price (TQSaleCarEditView+Price.cpp, +ReferencePrice.cpp) ----
  std::shared_ptr<TQPriceModel> mPrice_;
  std::shared_ptr<APIHelper> apiHelperPrice_;
  std::shared_ptr<web::WebView> wvReferencePrice_;
  std::string shownReferencePriceHTML_;
  // Opened by a stack, the band's page waits for the slide to end (see takeArguments).
  bool bandWaitsForLoad_ = false;
  // The watch on the working copy: each key with its observation.
  std::vector<std::pair<std::string, int>> priceObservations_;
  std::vector<base::ObserverToken> observations_;
  std::shared_ptr<APIHelper> apiReleaseCar_;
  std::shared_ptr<void> helperRequest_;
  bool isShowChooseView_ = false;
  bool isShowExamplePhoto_ = true;
  int clickUploadPhotosTag_ = 0;
  std::shared_ptr<ui::View> vChoosePhoto_;
  std::shared_ptr<ui::View> vChoosePhotoBtn_;
  std::shared_ptr<ui::View> vChoosePhotoPrompt_;
};
