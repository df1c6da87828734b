/*
 * Edits an existing staff record and adds a portrait strip whose kind follows the selected jobs.
 * Each job change keeps, replaces or removes the strip, and the strip's state then decides what is
 * sent as the portrait. Sending is refused while a picture is still uploading; otherwise one
 * request runs at a time, and its answer leads to saved() or failed(). The delegate hears of both
 * outcomes through one callback with a success flag.
 */
#include "app/shop/TQShopEditSalesView.h"

#include <algorithm>

#include "app/core/api/ShopEndpoints.h"
#include "app/core/network/BaseModel.h"
#include "app/core/network/RequestFailure.h"
#include "app/shop/PhotoSourcePanel.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQMemberModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/color.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQShopEditSalesView)

void TQShopEditSalesView::initWithFrame(const ui::Rect& frame) {
  TQShopSalesFormView::initWithFrame(frame);
  panel_ = PhotoSourcePanel::create(*this, {});
  // Without a record the form opens on a blank model, so the fields have something to read from.
  buildForm(opened_ ? opened_ : std::make_shared<TQMemberModel>(), true);
}

TQShopEditSalesView::~TQShopEditSalesView() {
  // The helper exists only once something has been sent. The answer handlers hold the form weakly,
  // so an answer that slipped through would do nothing.
  if (apiHelper_) apiHelper_->cancel(false);
}

std::optional<unsigned> TQShopEditSalesView::stripKind(const std::vector<long long>& jobs) {
  // The order of the tests decides when both roles are held: {15, 10} gives the sales strip,
  // whichever was picked first.
  if (std::ranges::count(jobs, TQMemberModel::kRoleSales)) return TQUploadPhotosViewStyleSalesAvatar;
  if (std::ranges::count(jobs, TQMemberModel::kRoleAppraiser))
    return TQUploadPhotosViewStyleAppraiserAvatar;
  return std::nullopt;
}

void TQShopEditSalesView::jobsChanged() {
  // With a strip, createPhotoView sets the content's bottom itself and the base version is
  // skipped. Without one, the base version runs after the strip has gone.
  if (auto kind = stripKind(jobsArr_)) {
    createPhotoView(*kind);
    return;
  }
  if (photoView_) photoView_->removeFromSuperview();
  // A null strip is what addParams, send and savedPortrait take as "no portrait", so it must not
  // outlive its removal from the screen.
  photoView_.reset();
  TQShopSalesFormView::jobsChanged();
}

void TQShopEditSalesView::createPhotoView(unsigned kind) {
  // A strip of the same kind is kept with whatever was picked in it. A change of kind, say 11 to
  // 12, builds a new one that starts from the record's stored picture again.
  if (!photoView_ || photoView_->viewStyle() != kind) {
    if (photoView_) photoView_->removeFromSuperview();
    const double width = bounds().width();
    photoView_ = TQUploadPhotosView::create({0, aView()->frame().maxY() + 15, width, kStripHeight},
                                            kind, std::nullopt, sales_->photourl);
    photoView_->setTag(1);
    photoView_->setDelegate(self());
    photoView_->setBackgroundColor(ui::Color::white());
    const double hairline = ui::Screen::main().hairline();
    const ui::Color line = ui::Color::fromRGB(209, 209, 209);
    photoView_->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, width, hairline}, line));
    photoView_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
        {0, kStripHeight - hairline, width, hairline}, line));
    photoView_->setSellerImgUrl(sales_->photoshorturl.value_or(""));
    mainView()->addSubview(photoView_);
  }
  // Set on every call, also when the strip was kept, because the base version that jobsChanged
  // skips does not run for this case.
  setContentBottom(photoView_->frame().maxY());
}

void TQShopEditSalesView::onClickChoosePhotoButton(TQUploadPhotosView& strip) {
  panel_->setShowChoosePhotoView(strip.self());
}

void TQShopEditSalesView::addParams(base::Json& params) const {
  // A stored style the form cannot show ("5") is kept while the field stays untouched.
  if (params["Contactstyle"] == "" && field(kDefaultContactRow)->text().empty() &&
      sales_->contactstyle) {
    params["Contactstyle"] = *sales_->contactstyle;
  }
  if (sales_->isactivation) params["isac"] = *sales_->isactivation;
  // Three cases: a picture with an uploaded name sends that name, a picture without one leaves
  // Photourl as the base set it, and no strip or an empty one sends "" for no portrait.
  if (photoView_ && !photoView_->imgUrls().empty()) {
    if (!photoView_->sellerImgUrl().empty()) params["Photourl"] = photoView_->sellerImgUrl();
  } else {
    params["Photourl"] = "";
  }
  if (sales_->memberid) params["Memberid"] = *sales_->memberid;
  // Still the number from before this edit, since the record changes only after the server has
  // accepted.
  if (sales_->mmobile) params["Oldmobile"] = *sales_->mmobile;
}

void TQShopEditSalesView::send(const base::Json& params) {
  // A portrait still on its way would be sent under its local name. An empty strip has nothing
  // on its way, though it counts itself as not uploaded.
  if (photoView_ && photoView_->totalImageNum() > 0 && photoView_->notUploadNum() > 0) {
    AnalyticsStatistics::eventAttributes("editStaffDone", {{"code", kPortraitUploading}});
    shop_screen::showError(kPortraitUploading);
    return;
  }
  if (!apiHelper_) apiHelper_ = APIHelper::create();
  // A second send drops the request before it, so two answers cannot both reach the form.
  apiHelper_->cancel(false);
  shop_screen::showLoadingCancelling("正在提交...", apiHelper_);
  auto weak = weakSelf();
  // The handlers are set before the request starts. params is captured by value, so saved() gets
  // exactly the values of this request even if the fields change meanwhile.
  apiHelper_->setFinishBlock(shop_screen::answerEnvelope(
      [weak, params] {
        if (auto form = weak.lock()) form->saved(params);
      },
      [weak] {
        if (auto form = weak.lock()) form->failed();
      }));
  // The call works on its own copy, so nothing it does to it can reach the params kept for
  // saved().
  base::Json sent = params;
  api::updateMember(*apiHelper_, sent);
}

std::pair<std::string, std::string> TQShopEditSalesView::savedPortrait() const {
  // Mirrors addParams: where that sends an empty Photourl, both the full and the short address are
  // empty here.
  if (!photoView_ || photoView_->imgUrls().empty()) return {"", ""};
  return {photoView_->imgUrls().front(), photoView_->sellerImgUrl()};
}

void TQShopEditSalesView::failed() {
  if (auto d = delegate()) d->shopEditSalesViewDidEditSalerSuccess(*this, false);
}

void TQShopEditSalesView::tellDelegate() {
  if (auto d = delegate()) d->shopEditSalesViewDidEditSalerSuccess(*this, true);
}
