// The four date rows of the edit form: their wheel columns, and the first registration that fills
// the three due dates and brings their rows into view.

#include <array>

#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarDates.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"

namespace dates = sale_car_dates;

namespace {

// Opens the wheel for one of four date rows and turns the pick into car data. openDateRow tags the
// shared selector with the row's index, and selectorViewDidSelectRow hands that tag back to
// pickDate, which writes car and field together. A first registration also overwrites the other
// three dates and lays out the rows beneath them. kTagLicenseRow less the input code's
// kSelectorOffset must equal kSelectorFirst, or picks never arrive here.
constexpr int kSelectorFirst = 1000;

// The offset is passed to buildDateSource; the member pointer lets one routine read and write
// whichever date the row stands for.
struct DateRow {
  int offset;
  std::optional<std::string> TQCarInfoEditModel::*field;
};
// By row: first registration, inspection, insurance, tax.
const std::array<DateRow, 4> kDateRows{{
    {0, &TQCarInfoEditModel::firstregtime},
    {2, &TQCarInfoEditModel::verifytime},
    {1, &TQCarInfoEditModel::insurancedate},
    {-1, &TQCarInfoEditModel::veticaltaxtime},
}};

}  // namespace

// The tag must lie from kTagLicenseRow to kTagLicenseRow + 3, because it indexes kDateRows
// unchecked; textFieldShouldBeginEditing tests that range first.
void TQSaleCarEditView::openDateRow(int tag) {
  const std::size_t index = std::size_t(tag - kTagLicenseRow);
  const DateRow& row = kDateRows[index];
  if (index == 0) {
    for (int line = 1; line <= 3; ++line) {
      if (auto view = vCarLicense_->viewWithTag(kTagDateLine + line)) view->setHidden(false);
    }
  }
  int row0 = 0;
  int row1 = 0;
  // buildDateSource also fills row0 and row1 with the starting rows, so it has to run before the
  // selectRow calls.
  auto columns = std::make_shared<wheel::Columns>(
      dates::buildDateSource(row.offset, mCarInfoEdit_.get()->*row.field, &row0, &row1));
  vSelector_->setTag(kSelectorFirst + int(index));
  vSelector_->setDataSource(columns);
  vSelector_->selectRow(row0, 0, false);
  if (columns->size() > 1) vSelector_->selectRow(row1, 1, false);
}

void TQSaleCarEditView::pickDate(int selectorTag) {
  const std::size_t index = std::size_t(selectorTag - kSelectorFirst);
  auto& car = *mCarInfoEdit_;
  auto fieldOf = [&](std::size_t n) {
    return std::dynamic_pointer_cast<ui::TextField>(
        vCarLicense_->viewWithTag(kTagLicenseRow + int(n)));
  };
  // The car keeps the raw text while the field shows it formatted; a date that is absent empties
  // the field.
  auto show = [&](std::size_t n, const std::optional<std::string>& text) {
    car.set(kDateRows[n].field, text);
    if (auto field = fieldOf(n)) field->setText(dates::carLicenseDateFormat(text).value_or(""));
  };
  const std::string first = sale_edit_rows::selectedText(*vSelector_, 0);
  // The tax date is a single value, so it returns before column 1 is read.
  if (index == 3) {
    show(3, first);
    return;
  }
  const std::string month = sale_edit_rows::selectedText(*vSelector_, 1);
  show(index, first + "-" + month);
  if (index != 0) return;

  AnalyticsStatistics::event("addCarDate");
  const int year = int(base::integerValueOfText(first));
  const int monthNumber = int(base::integerValueOfText(month));
  show(1, dates::dateCheckForTag(dates::kInspection, year, monthNumber));
  show(2, dates::dateCheckForTag(dates::kInsurance, year, monthNumber));
  show(3, dates::dateCheckForTag(dates::kTax, year, monthNumber));
  for (int n = 1; n <= 3; ++n) setTitleColour(kTagLicenseRow + n, sale_edit_rows::kTitleColour);

  ui::View::animate(0.2, [&] {
    for (std::size_t n : {1, 3, 2}) {
      if (auto field = fieldOf(n)) field->setAlpha(1);
    }
    // Runs as the lower edge of the stack: if the tax row ends at 200, rows 50 high land at 200,
    // 250 and 300.
    double bottom = fieldOf(3) ? fieldOf(3)->frame().maxY() : 0;
    if (!isBusiness_) {
      for (int n = 4; n <= 6; ++n) {
        if (auto field = fieldOf(std::size_t(n))) {
          ViewUtil::setMinY(*field, bottom);
          bottom = field->frame().maxY();
        }
      }
    } else {
      for (int tag : {kTagLicensePhotoRow, kTagReportRow, kTagWarrantyRow}) {
        // A hidden report row is passed over so that it leaves no gap.
        if (tag == kTagReportRow && !isShowTestReportView_) continue;
        if (auto row = vCarLicense_->viewWithTag(tag)) {
          ViewUtil::setMinY(*row, bottom);
          bottom = row->frame().maxY();
        }
      }
    }
    // The height comes first, since restack places the lower cards by this card's frame.
    ViewUtil::setHeight(*vCarLicense_, bottom);
    restack();
  });
}
