/*
 * Supplies what creating a member adds to the shared sales form: an empty start, two fixed
 * parameters, the request and the delegate call. The base form's build comes first; send then
 * takes the finished parameters and hands them to saved() after a zero return code.
 */
#include "app/shop/TQShopAddSalesView.h"

#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQMemberModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "platform/base/value.h"

QV_REGISTER_CLASS(TQShopAddSalesView)

void TQShopAddSalesView::initWithFrame(const ui::Rect& frame) {
  TQShopSalesFormView::initWithFrame(frame);
  buildForm(nullptr, false);
}

void TQShopAddSalesView::addParams(base::Json& params) const {
  params["isac"] = 1;
  params["Photourl"] = "";
}

void TQShopAddSalesView::send(const base::Json& params) {
  AMToastView::toastView(true)->showLoading("正在提交...", [] {});
  TQMemberModel::addMember(
      params,
      [weak = weakSelf(), params](auto&, const TQResponseModel& envelope, auto&) {
        if (envelope.returncode != 0) {
          shop_screen::showRefusal(envelope.message);
          return;
        }
        if (auto form = weak.lock()) {
          form->saved(params);
        } else {
          // The member exists on the server even when the form has gone.
          AnalyticsStatistics::eventAttributes("addStaffDone", {{"code", "添加成功"}});
          shop_screen::showSuccess("添加成功");
        }
      },
      [](auto&, const base::Error& error) { shop_screen::showFailureOrHide(error); });
}

void TQShopAddSalesView::tellDelegate() {
  if (auto d = delegate()) d->shopAddSalesViewDidAddSaler(*this, sales_);
}
