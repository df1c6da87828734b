/*
 * Shows a web page about one customer and connects it to the native follow-up form through two
 * bridge methods. The page fetches the customer's fields with one and sends a chance with the
 * other, which opens the form with this screen as its delegate. A save reported by the form leads
 * back to reloadPage.
 */
#include "app/leads/TQSalesCustomerDetailWebViewController.h"

#include "app/core/api/PageAddresses.h"
#include "app/leads/TQSalesChanceModel.h"
#include "app/leads/TQTrackCustomerViewController.h"
#include "app/stats/TQLogStatistics.h"
#include "app/uikit/TQViewController.h"

QV_REGISTER_CLASS(TQSalesCustomerDetailWebViewController)

std::shared_ptr<TQSalesCustomerDetailWebViewController>
TQSalesCustomerDetailWebViewController::create(const ui::Rect& frame,
                                               std::shared_ptr<TQCustomerInfoModel> customer) {
  auto screen = ui::makeView<TQSalesCustomerDetailWebViewController>(frame);
  // An empty model stands in for a missing customer, because customerInfo and followUp dereference
  // infoModel_ unchecked; setInfoModel needs a non-null model for the same reason.
  screen->infoModel_ = customer ? std::move(customer) : std::make_shared<TQCustomerInfoModel>();
  screen->createSubViewsAndConstraints();
  screen->createSubJSMethods();
  return screen;
}

void TQSalesCustomerDetailWebViewController::createSubViewsAndConstraints() {
  reloadPage();
  setLeftTitle("返回", kTitle, "");
}

void TQSalesCustomerDetailWebViewController::reloadPage() {
  loadWebPageWithURL(api::getClueTrailUserWebURL());
}

void TQSalesCustomerDetailWebViewController::createSubJSMethods() {
  // Captured weakly so that the bound handlers do not keep the screen alive.
  std::weak_ptr<TQSalesCustomerDetailWebViewController> weak =
      std::static_pointer_cast<TQSalesCustomerDetailWebViewController>(self());
  bindSubMethod("clueCustomerInfo", [weak](const auto&, KZJavascriptBridge::Responder respond) {
    // Responds with an empty object once the screen is gone, so the page's call still gets an
    // answer.
    auto screen = weak.lock();
    respond(screen ? screen->customerInfo() : base::Json::object());
  });
  bindSubMethod("clueFollowUp", [weak](const std::optional<base::Json>& args, auto) {
    if (auto screen = weak.lock()) screen->followUp(args);
  });
}

base::Json TQSalesCustomerDetailWebViewController::customerInfo() const {
  base::Json info = base::Json::object();
  if (infoModel_->name) info["customer"] = *infoModel_->name;
  if (infoModel_->phoneNum) info["phone"] = *infoModel_->phoneNum;
  if (infoModel_->cdrID) info["cdrid"] = *infoModel_->cdrID;
  return info;
}

void TQSalesCustomerDetailWebViewController::followUp(const std::optional<base::Json>& args) {
  // Missing, non-object or empty arguments open no form and log nothing.
  if (!args || !args->is_object() || args->empty()) return;
  pushToTrackCustomerVCWithParams(*args);
  // Logs the identifier and state of the screen's own customer, not those the page sent.
  TQLogStatistics::c_app_qvn_offertrackdetailwithpagename(
      className(), infoModel_->cdrID ? base::Json(*infoModel_->cdrID) : base::absent(),
      infoModel_->state);
}

void TQSalesCustomerDetailWebViewController::pushToTrackCustomerVCWithParams(
    const base::Json& params) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // Only mapping happens here: the derivation of salesChance, hasCarDes and hasLocation that
  // pageFromResult does for list records is not run.
  auto chance =
      std::make_shared<TQSalesChanceModel>(base::modelFromJson<TQSalesChanceModel>(params));
  auto form = TQTrackCustomerViewController::create(navigator->vMain()->bounds(), chance, false,
                                                    true);
  form->setDelegate(std::static_pointer_cast<TQSalesCustomerDetailWebViewController>(self()));
  navigator->openView(form, 1, 0);
}

void TQSalesCustomerDetailWebViewController::trackCustomerSaveSuccess(
    TQTrackCustomerViewController&) {
  reloadPage();
}

// Neither save handler changes infoModel_, so the reloaded page is given the same customer fields
// as before.
void TQSalesCustomerDetailWebViewController::trackChanceSaveSuccess(TQTrackChanceViewController&) {
  reloadPage();
}
