#pragma once
// One customer of the dealer's own list as the platform's page "客户资料" shows it. The page asks
// which customer to show ("clueCustomerInfo") and opens the follow-up form ("clueFollowUp");
// after a saved follow-up the page loads again to show the new state.
//
//   navigator->openView(TQSalesCustomerDetailWebViewController::create(bounds, customer), 1, 0);

#include <memory>

#include "app/leads/TQCustomerInfoModel.h"
#include "app/leads/TQTrackChanceSaveSuccessDelegate.h"
#include "app/leads/TQTrackCustomerViewControllerDelegate.h"
#include "app/web/TQWebViewController.h"

class TQSalesCustomerDetailWebViewController : public TQWebViewController,
                                               public TQTrackCustomerViewControllerDelegate,
                                               public TQTrackChanceSaveSuccessDelegate {
  QV_CLASS(TQSalesCustomerDetailWebViewController, TQWebViewController)

 public:
  static constexpr const char* kTitle = "客户资料";

  static std::shared_ptr<TQSalesCustomerDetailWebViewController> create(
      const ui::Rect& frame, std::shared_ptr<TQCustomerInfoModel> customer);

  const std::shared_ptr<TQCustomerInfoModel>& infoModel() const { return infoModel_; }
  void setInfoModel(std::shared_ptr<TQCustomerInfoModel> model) { infoModel_ = std::move(model); }

  // The page's answer about the customer: the fields that have a value.
  base::Json customerInfo() const;
  // Opens the follow-up form for the chance the page sent.
  void pushToTrackCustomerVCWithParams(const base::Json& params);

  void trackCustomerSaveSuccess(TQTrackCustomerViewController& form) override;
  void trackChanceSaveSuccess(TQTrackChanceViewController& form) override;

 private:
  void createSubViewsAndConstraints();
  void createSubJSMethods();
  void followUp(const std::optional<base::Json>& args);
  void reloadPage();

  std::shared_ptr<TQCustomerInfoModel> infoModel_;
};
