/*
 * Declares a form screen that acts as its own delegate for an action sheet, the licence agreement
 * page and the city picker, so their answers come back as overrides on this one object. The
 * registration record, the chosen company type and the consent controls are shared state held as
 * members and exposed through read-only accessors.
 */
#pragma once
// Dealer registration: shop name, company type, city, contact, mobile number and its text-message
// code, and the consent to the licence agreement. An accepted registration opens the done page
// above this screen; nobody is signed in.
//
//   navigator->openView(TQRegisterDealerView::create(navigator->vMain()->bounds()), 1, 0);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account/TQAccountFormView.h"
#include "app/account/TQProtocolView.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"

// Forward declarations are enough because these types are used here only through pointers and
// references; a member held by value would need the full header.
struct TQAreaModel;
struct TQRegisterDealerModel;
struct TQResponseModel;
namespace base {
struct Error;
}
namespace ui {
class ImageView;
}

class TQRegisterDealerView : public TQAccountFormView,
                             public ui::ActionSheetDelegate,
                             public TQProtocolsDelegate,
                             public TQSelectCityViewControllerDelegate {
  QV_CLASS(TQRegisterDealerView, TQAccountFormView)

 public:
  static constexpr int kCodeType = 5;
  static constexpr int kCompanyTypeSheetTag = 300000;
  static constexpr double kContactBarHeight = 77;
  // An unscoped enum over size_t, so its values convert to the index type that configureRow takes.
  // They run from 0 to 5 in declaration order, which makes kCityRow 2; inserting a row renumbers
  // those after it.
  enum Row : size_t { kShopRow, kCompanyRow, kCityRow, kContactRow, kMobileRow, kCodeRow };

  static std::shared_ptr<TQRegisterDealerView> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQRegisterDealerView>(frame);
  }
  // Offers the "CompanyType" list ({"Name", "Value"} entries) of the configuration's value lists
  // (ConfigValues); without them there is nothing to pick.
  void initWithFrame(const ui::Rect& frame) override;
  ~TQRegisterDealerView() override;

  // Dereferences without a null test, so mRegister_ must be set before the first call.
  const TQRegisterDealerModel& mRegister() const { return *mRegister_; }
  const std::vector<base::Json>& companyTypes() const { return companyTypes_; }
  const std::vector<std::string>& companyTypeNames() const { return companyTypeNames_; }
  const std::optional<std::string>& companyTypeName() const { return companyTypeName_; }
  const std::shared_ptr<ui::Button>& btnAgree() const { return btnAgree_; }
  const std::shared_ptr<ui::Label>& labRead() const { return labRead_; }
  const std::shared_ptr<TQProtocolView>& vProtocol() const { return vProtocol_; }

  // Tag 1 back, tag 2 submit.
  void onClickTopBar(ui::Control& sender);
  bool checkRegisterData();
  void registerDealer();
  void checkDealerInfo(long long checkType, const std::string& checkValue);
  void onClickGetIdentify() override;
  void onClickAgreeBtn();
  void onClickViewAgreementBtn();
  void didAgreeProtocol() override;
  // The city picker's report; null when it closed without a pick.
  void selectCityViewController(TQSelectCityViewController& picker,
                                std::shared_ptr<TQAreaModel> areaModel) override;

  // ui::TextFieldDelegate
  std::optional<bool> textFieldShouldBeginEditing(ui::TextField& field) override;
  // An optional<bool> can carry no answer as well as true or false. A plain test of the result
  // asks whether there is an answer, not which one.
  std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                             const std::string& text) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  // ui::ActionSheetDelegate
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

 protected:
  // Const protects only this view's own members; the field arrives by mutable reference and can
  // still be changed.
  void configureRow(size_t index, ui::TextField& field) const override;

 private:
  void initView();
  void creatUseAgreementView(double top);
  void readCompanyTypes();
  void prefillCurrentArea();
  void showCompanyTypes();
  void openCityPicker();
  void textFieldTextDidChange(ui::TextField& field);
  void didRegister(const TQResponseModel& envelope);
  void didFailToRegister(const base::Error& error);
  void reportRegistered() const;

  std::shared_ptr<TQRegisterDealerModel> mRegister_;
  std::vector<base::Json> companyTypes_;
  std::vector<std::string> companyTypeNames_;
  std::optional<std::string> companyTypeName_;
  std::shared_ptr<ui::Button> btnAgree_;
  std::shared_ptr<ui::ImageView> ivSelected_;
  std::shared_ptr<ui::Label> labRead_;
  std::shared_ptr<TQProtocolView> vProtocol_;
  // A plain int has no default value, so it needs the initialiser; the pointers, vectors and
  // optional around it start empty by themselves.
  int codeCount_ = 0;
  // Members are destroyed in reverse order of declaration, so these tokens go first, while the
  // members above still exist.
  std::vector<base::ObserverToken> textChanges_;
};
