// The price card and the reference-price query of the edit form.

#include "app/records/TQPriceModel.h"
#include "app/saleforms/TQSaleCarEditView.h"

void TQSaleCarEditView::initCarPriceView() {
  vCarPrice_ =
      ui::View::create({0, vCarLicense_->frame().maxY() + 15, svMain()->bounds().width(), 255});
  vCarPrice_->setBackgroundColor(ui::Color::white());
  svMain()->addSubview(vCarPrice_);
}

void TQSaleCarEditView::setKVOPrice(bool, const std::vector<std::string>&) {}

void TQSaleCarEditView::observeValueForKeyPath(std::string_view, base::Model&, const base::Json&,
                                               const base::Json&) {}

void TQSaleCarEditView::getReferencePrice() {}

void TQSaleCarEditView::getReferencePrice(const std::shared_ptr<TQPriceModel>&) {}

void TQSaleCarEditView::loadReferencePrice(const std::shared_ptr<TQReferencePriceModel>&) {}
