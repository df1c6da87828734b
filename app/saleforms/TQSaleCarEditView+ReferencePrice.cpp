// The reference-price query of the edit form: which changes of the car ask again, when the car is
// complete enough to ask, one query at a time, and the band that shows the answer.

#include "app/core/api/CarSourceEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQPriceModel.h"
#include "app/records/TQReferencePriceModel.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "platform/base/value.h"
#include "platform/web/web_view.h"

namespace {

constexpr const char* kBandPageStart = "<body style=\"background-color:#fff;overflow:hidden;\">";
constexpr const char* kNoPriceHTML = "<span style=\"color:#909aab;\">暂无数据</span>";

// Server text is data, never markup.
std::string escapedForHTML(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// One price in 万元: a non-empty text, or a number in its decimal text; anything else is none.
std::string bandPriceHTML(const base::Json& price) {
  std::string text;
  if (price.is_string() || price.is_number()) text = base::stringValue(price);
  if (text.empty()) return kNoPriceHTML;
  return "<span style=\"color:#fa8c00;\">" + escapedForHTML(text) + "</span>万元";
}

}  // namespace

void TQSaleCarEditView::setKVOPrice(bool isOpen, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (!isOpen) {
      std::erase_if(priceObservations_, [&](const auto& watch) {
        if (watch.first != key) return false;
        mCarInfoEdit_->removeObserver(watch.second);
        return true;
      });
      continue;
    }
    priceObservations_.emplace_back(
        key, mCarInfoEdit_->addObserver(
                 key, [weak = weakSelf()](base::Model& object, const base::Model::Change& change) {
                   if (auto self = std::static_pointer_cast<TQSaleCarEditView>(weak.lock())) {
                     self->observeValueForKeyPath(change.key, object, change.oldValue,
                                                  change.newValue);
                   }
                 }));
  }
}

void TQSaleCarEditView::observeValueForKeyPath(std::string_view, base::Model&, const base::Json&,
                                               const base::Json&) {
  getReferencePrice();
}

void TQSaleCarEditView::getReferencePrice() {
  const TQCarInfoEditModel& car = *mCarInfoEdit_;
  const bool complete =
      base::integerValue(car.productid) > 0 && base::integerValue(car.provinceid) >= 1 &&
      base::integerValue(car.drivemileage) != 0 && !car.firstregtime.value_or("").empty();
  if (!complete) {
    // An answer for data the car no longer has must not replace the no-data display.
    if (apiHelperPrice_) apiHelperPrice_->cancel();
    loadReferencePrice(nullptr);
    return;
  }
  mPrice_->specid = car.productid;
  mPrice_->pid = car.provinceid;
  mPrice_->cid = car.cityid;
  mPrice_->mileage = car.drivemileage;
  mPrice_->firstregtime = car.firstregtime;
  getReferencePrice(mPrice_);
}

void TQSaleCarEditView::getReferencePrice(const std::shared_ptr<TQPriceModel>& price) {
  if (apiHelperPrice_) {
    // A running query ends here with the cancel error, which shows the no-data display.
    apiHelperPrice_->cancel();
  } else {
    apiHelperPrice_ = APIHelper::create();
  }
  apiHelperPrice_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        auto self = std::static_pointer_cast<TQSaleCarEditView>(weak.lock());
        if (!self) return;
        if (error) return self->loadReferencePrice(nullptr);
        if (helper->data().empty()) return;
        const BaseModel envelope = BaseModel::initWithData(helper->data());
        if (envelope.returncode != 0 || base::isAbsentOrNull(envelope.result)) {
          return self->loadReferencePrice(nullptr);
        }
        auto answer = std::make_shared<TQReferencePriceModel>();
        answer->mapJson(envelope.result);
        self->loadReferencePrice(answer);
      });
  api::getCarSalePriceWithPriceModel(*apiHelperPrice_, *price);
}

std::string TQSaleCarEditView::referencePriceHTML(const TQReferencePriceModel* price) {
  return "<span style=\"font-size:10px;color:#909aab;font-family:Helvetica;\">发车参考价:" +
         bandPriceHTML(price ? price->referenceprice : base::absent()) +
         "<br>新车4S店最低价:" + bandPriceHTML(price ? price->newcarprice : base::absent()) +
         "</span>";
}

void TQSaleCarEditView::loadReferencePrice(const std::shared_ptr<TQReferencePriceModel>& price) {
  // A hand-entered car clears the prices while the basic data is built, before the band is; the
  // band starts with no prices anyway.
  if (!wvReferencePrice_) return;
  std::string html = referencePriceHTML(price.get());
  // The same text again would only reload the page.
  if (html == shownReferencePriceHTML_) return;
  shownReferencePriceHTML_ = std::move(html);
  if (!bandWaitsForLoad_) showReferencePriceBand();
}

void TQSaleCarEditView::showReferencePriceBand() {
  if (!wvReferencePrice_) return;
  // The engine keeps what a transparent page painted under what the next one paints, so the
  // band paints the card's white itself; it never scrolls, so it shows no scroll bar either.
  wvReferencePrice_->loadHTMLString(kBandPageStart + shownReferencePriceHTML_);
}
