// What the full form does while it is filled in: the picker a tapped field opens and the row it
// starts on, the keystrokes each typed field takes, the focus chain from the VIN to the price, the
// wholesale check, what a pick writes, the keyboard and the pull that slides the form away.

#include <cmath>

#include "app/photos/TQCheckPhotosView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarDates.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/SaleCarInputRules.h"
#include "app/saleforms/TQSaleCarView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/screen.h"

namespace dates = sale_car_dates;
namespace rows = sale_edit_rows;
using sale_car_input::Row;

namespace {

// Ties the form's fields to the record mCarInfoEdit_, with a field's tag deciding what happens to
// it. A tap on a picker field loads the one shared vSelector_ through openSelector, and the pick
// returns to selectorViewDidSelectRow, which reads the tag to find the field to fill. Typed fields
// pass through judgeKeystroke first, and an accepted keystroke is stored at once. Leaving a field
// may move the focus on or check the wholesale price. The two keyboard callbacks share
// keyboardHeight_, where 0 means hidden.
struct DateField {
  int tag;
  int offset;
  // A pointer to member, so one piece of code can read whichever of the four dates belongs to the
  // tag.
  std::optional<std::string> TQCarInfoEditModel::*date;
};
const DateField kDateFields[] = {
    {TQSaleCarView::kTagFirstReg, 0, &TQCarInfoEditModel::firstregtime},
    {TQSaleCarView::kTagInspection, 2, &TQCarInfoEditModel::verifytime},
    {TQSaleCarView::kTagInsurance, 1, &TQCarInfoEditModel::insurancedate},
    {TQSaleCarView::kTagTax, -1, &TQCarInfoEditModel::veticaltaxtime},
};

// Null means the tag is no date field. The pointer leads into the constant table above, so the
// caller must not free it.
const DateField* dateFieldOf(int tag) {
  for (const auto& field : kDateFields) {
    if (field.tag == tag) return &field;
  }
  return nullptr;
}

// A first registration not yet picked opens six years back.
constexpr int kFirstRegYearsBack = 6;

Row rowOfTag(int tag) {
  switch (tag) {
    case TQSaleCarView::kTagVin:
      return Row::Vin;
    case TQSaleCarView::kTagMileage:
      return Row::Mileage;
    case TQSaleCarView::kTagPrice:
    // The wholesale price is judged by the same typing rule as the price.
    case TQSaleCarView::kTagWholesale:
      return Row::Price;
    case TQSaleCarView::kTagTransfers:
      return Row::Transfers;
    default:
      return Row::Other;
  }
}

// A text in whole hundredths: the prices take two decimals at most.
long long hundredths(const std::string& text) {
  // Rounded, not cut: 1.15 * 100 comes out just under 115 in floating point and would otherwise
  // become 114.
  return std::llround(base::doubleValueOfText(text) * 100);
}

// The text without its last `count` characters (a unit such as "个月").
std::string withoutUnit(const std::string& text, std::size_t count) {
  const std::size_t length = base::utf16Length(text);
  // Counts UTF-16 units: "12个月" without 2 gives "12", "1.3万公里" without 3 gives "1.3". A text no
  // longer than the unit gives an empty string.
  return length <= count ? std::string() : base::utf16Prefix(text, length - count);
}

}  // namespace

// Built on the first call and kept. Row r of the first column is r + 1 months; row r of the second
// is (10 + r) tenths, so row 3 reads "1.3万公里". The warranty tap turns stored values into rows by
// this layout, so the two must change together.
const wheel::Columns& TQSaleCarView::warrantyColumns() {
  static const wheel::Columns columns = [] {
    wheel::Columns made(2);
    for (int month = 1; month <= 24; ++month) made[0].push_back(std::to_string(month) + "个月");
    // Tenths counted as whole numbers, so every row from 1.0 to 9.9 is there exactly once.
    made[1].push_back("1万公里");
    for (int tenths = 11; tenths <= 99; ++tenths) {
      made[1].push_back(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "万公里");
    }
    return made;
  }();
  return columns;
}

void TQSaleCarView::openSelector(int tag, std::shared_ptr<wheel::Columns> columns, int row0,
                                 std::optional<int> row1) {
  // Tag and data come before the selecting, because the reported pick is handled by tag and read
  // from the columns.
  vSelector_->setTag(tag);
  vSelector_->setDataSource(std::move(columns));
  // Selecting reports the pick, so an empty row stores the value it opens on.
  vSelector_->selectRow(row0, 0, false);
  if (row1) vSelector_->selectRow(*row1, 1, false);
}

// ---- Taps ----

std::optional<bool> TQSaleCarView::textFieldShouldBeginEditing(ui::TextField& field) {
  const int tag = field.tag();
  auto& car = *mCarInfoEdit_;
  // Dates are looked up in the table first; the tags in the switch below are those without an
  // entry there.
  if (const DateField* date = dateFieldOf(tag)) {
    if (tag == kTagFirstReg) setTitleGrey("首次上牌");
    const auto& stored = car.*(date->date);
    int row0 = 0;
    int row1 = 0;
    auto columns = std::make_shared<wheel::Columns>(
        dates::buildDateSource(date->offset, stored, &row0, &row1));
    // Overrides the row from buildDateSource only while no first registration is stored.
    if (tag == kTagFirstReg && (!stored || stored->empty())) row0 = kFirstRegYearsBack;
    // Columns with a single entry list have no second wheel, so no second row is selected.
    openSelector(tag, columns, row0, columns->size() > 1 ? std::optional(row1) : std::nullopt);
    return true;
  }
  switch (tag) {
    case kTagPurpose: {
      std::vector<std::string> purposes;
      // If the purposes are not an array the wheel stays empty, and the pick handler then stores
      // nothing.
      if (carPurposes_.is_array()) {
        for (const auto& purpose : carPurposes_) purposes.push_back(base::stringValue(purpose));
      }
      // The stored id counts from 1 and rows from 0: id 3 opens row 2, and an id below 1 opens row
      // 0.
      const long long purpose = base::integerValue(car.purposeid);
      openSelector(tag, std::make_shared<wheel::Columns>(wheel::Columns{purposes}),
                   purpose >= 1 ? int(purpose - 1) : 0, std::nullopt);
      return true;
    }
    case kTagWarranty: {
      // Both values are read before the selector opens, since selecting the first wheel already
      // reports a pick and a warranty pick writes both back.
      const long long months = base::integerValue(car.qualityassdate);
      const double mileage = base::doubleValue(car.qualityassmile);
      // Rounded, so a stored 1.3 opens on "1.3万公里" and not on the row below it.
      const int mileageRow = mileage >= 1 ? int(std::lround((mileage - 1) * 10)) : 0;
      const auto& columns = warrantyColumns();
      // Stored values beyond the wheels open on the last row: 36 months on "24个月", a mileage of 12
      // on "9.9万公里".
      openSelector(
          tag, std::make_shared<wheel::Columns>(columns),
          months >= 1 ? int(std::min<long long>(months - 1, long(columns[0].size()) - 1)) : 0,
          std::min(mileageRow, int(columns[1].size()) - 1));
      return true;
    }
    case kTagSales:
      onClickSalesPanel();
      // The panel takes the place of editing, so the field itself must not get the focus.
      return false;
    default:
      return true;
  }
}

// ---- Keystrokes ----

std::optional<bool> TQSaleCarView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& typed) {
  const int tag = field.tag();
  const Row row = rowOfTag(tag);
  // Fields without a typing rule take any input, and nothing is stored for them here.
  if (row == Row::Other) return true;
  if (tag == kTagVin) setTitleGrey("VIN码");
  if (tag == kTagMileage) setTitleGrey("行驶里程");
  if (tag == kTagPrice) setTitleGrey("售价");
  // The verdict's newText is the whole text as it will be after the keystroke, which lets the
  // record be written before the field changes.
  const auto verdict =
      sale_car_input::judgeKeystroke(row, field.text(), range.location, range.length, typed);
  if (!verdict.accepted) return false;
  auto& car = *mCarInfoEdit_;
  const std::string& next = verdict.newText;
  switch (tag) {
    case kTagVin: {
      const std::string vin = sale_car_input::upperAscii(next);
      car.set(&TQCarInfoEditModel::vincode, std::optional(vin));
      const std::size_t length = base::utf16Length(vin);
      vinNumLb_->setText(std::to_string(length) + "/17");
      // Until the VIN is full the field applies the keystroke itself and shows the letters as
      // typed, while the record already has capitals.
      if (length < sale_car_input::kVinLength) return true;
      // A full VIN shows in capitals and goes on to the first registration.
      field.setText(vin);
      firstTextField_->becomeFirstResponder();
      // The text was set above; returning true would apply the same keystroke a second time.
      return false;
    }
    case kTagMileage:
      car.set(&TQCarInfoEditModel::drivemileage, sale_car_input::numberOrNull(next));
      return true;
    case kTagPrice: {
      AnalyticsStatistics::event("addCarPrice");
      car.set(&TQCarInfoEditModel::bookprice, sale_car_input::numberOrNull(next));
      const bool priced = !next.empty();
      // Only the change between empty and filled moves the bar: typing "1" and then "12" adds 0.02
      // once, and clearing the field takes it off again.
      if (priced != isRecordPrice_) {
        isRecordPrice_ = priced;
        nudgeProgress(priced ? 0.02 : -0.02);
      }
      return true;
    }
    case kTagWholesale:
      AnalyticsStatistics::event("addCarWholeSale");
      car.set(&TQCarInfoEditModel::pifaprice, sale_car_input::numberOrNull(next));
      return true;
    default:
      // Only the transfer count gets here, as the other typed tags have cases and the rest
      // returned early. An empty field is stored as null, which keeps it apart from a typed 0.
      car.set(&TQCarInfoEditModel::transfercount,
              next.empty() ? base::Json() : base::Json(base::integerValueOfText(next)));
      return true;
  }
}

void TQSaleCarView::nudgeProgress(double delta) {
  auto page = checkPage();
  // Without a page or its bar there is nothing to move, and the record is not affected.
  if (!page || !page->mInfoProgress()) return;
  auto& bar = *page->mInfoProgress();
  bar.setProgress(float(bar.progress() + delta));
  // The label reads the bar's own single-precision value, as the page's recompute does.
  if (page->mPercentageLabel()) {
    page->mPercentageLabel()->setText(std::to_string(int(bar.progress() * 100)) + "%");
  }
}

// ---- Leaving a field ----

void TQSaleCarView::textFieldDidEndEditing(ui::TextField& field) {
  // While this flag is set, leaving a field neither moves the focus nor checks the wholesale
  // price.
  if (isCloseSaleList_) return;
  switch (field.tag()) {
    case kTagFirstReg:
      // The chain runs from first registration to mileage to price and stops there, as the price
      // has no case. The step from the VIN is made by its last keystroke instead.
      mileageTextField_->becomeFirstResponder();
      break;
    case kTagMileage:
      priceTextField_->becomeFirstResponder();
      break;
    case kTagWholesale:
      checkWholesale();
      break;
    default:
      break;
  }
}

void TQSaleCarView::checkWholesale() {
  const std::string wholesale = tradeTagTextField_->text();
  const std::string price = priceTextField_->text();
  // The comparison needs both prices; with either one missing the wholesale price stands as typed.
  if (wholesale.empty() || price.empty()) return;
  // In whole hundredths, so exactly 30 % of the price is not too low.
  const long long w = hundredths(wholesale);
  const long long p = hundredths(price);
  const char* message = nullptr;
  // The same as w / p < 0.3 without a division. For a price of 10, p is 1000: wholesale 3 gives
  // 3000 < 3000 and passes, 2.99 gives 2990 < 3000 and is refused.
  if (10 * w < 3 * p) {
    message = "批发价过低，请重新填写";
  } else if (w > p) {
    message = "批发价必须小于售价";
  } else {
    return;
  }
  tradeTagTextField_->setText("");
  // The keystrokes have already stored the refused price, so the record must be emptied together
  // with the field.
  mCarInfoEdit_->set(&TQCarInfoEditModel::pifaprice, base::Json());
  AMToastView::toastView()->showMessage(message, ui::Image::named(AMToastView::kErrorIconName), 2);
}

// ---- Picks ----

void TQSaleCarView::selectorViewDidSelectRow(UISelectorView& selector, int row, int) {
  auto& car = *mCarInfoEdit_;
  const int tag = selector.tag();
  const std::string first = rows::selectedText(selector, 0);
  const std::string second = rows::selectedText(selector, 1);
  // The record gets the date as given while the field shows it formatted; a missing date, or one
  // that does not format, leaves the field empty.
  auto showDate = [&](std::optional<std::string> TQCarInfoEditModel::*date, ui::TextField& field,
                      const std::optional<std::string>& text) {
    car.set(date, text);
    field.setText(dates::carLicenseDateFormat(text).value_or(""));
  };
  switch (tag) {
    case kTagFirstReg: {
      const std::string picked = first + "-" + second;
      car.set(&TQCarInfoEditModel::firstregtime, std::optional(picked));
      openDateStrip();
      firstTextField_->setText(picked);
      const int year = int(base::integerValueOfText(first));
      const int month = int(base::integerValueOfText(second));
      // The three dates that follow are worked out from the new year and month and replace
      // whatever was stored, including dates picked by hand.
      showDate(&TQCarInfoEditModel::verifytime, *inspectionTextField_,
               dates::dateCheckForTag(dates::kInspection, year, month));
      showDate(&TQCarInfoEditModel::insurancedate, *compulsoryTextField_,
               dates::dateCheckForTag(dates::kInsurance, year, month));
      showDate(&TQCarInfoEditModel::veticaltaxtime, *travelTextField_,
               dates::dateCheckForTag(dates::kTax, year, month));
      break;
    }
    case kTagInspection:
      showDate(&TQCarInfoEditModel::verifytime, *inspectionTextField_, first + "-" + second);
      break;
    case kTagInsurance:
      showDate(&TQCarInfoEditModel::insurancedate, *compulsoryTextField_, first + "-" + second);
      break;
    case kTagTax:
      // Only the first wheel counts here, so the value has no "-" part as the other dates do.
      showDate(&TQCarInfoEditModel::veticaltaxtime, *travelTextField_, first);
      break;
    case kTagPurpose:
      if (carPurposes_.is_array() && row >= 0 && std::size_t(row) < carPurposes_.size()) {
        useTextField_->setText(base::stringValue(carPurposes_[std::size_t(row)]));
        // Stored counting from 1, the counterpart of the purpose - 1 used when the wheel opens.
        car.set(&TQCarInfoEditModel::purposeid, base::Json(row + 1));
      }
      break;
    case kTagWarranty:
      // The units are cut off before storing: "12个月" and "1.3万公里" become 12 and 1.3, while the
      // field shows both texts joined by a slash.
      car.set(&TQCarInfoEditModel::qualityassdate,
              base::Json(base::integerValueOfText(withoutUnit(first, 2))));
      car.set(&TQCarInfoEditModel::qualityassmile,
              base::Json(base::doubleValueOfText(withoutUnit(second, 3))));
      qualityTextField_->setText(first + "/" + second);
      break;
    case kTagHistory:
      pickHistory(row);
      break;
    default:
      break;
  }
  // Comes after the switch so that the record already holds the pick.
  resetModelProress();
}

// ---- Keyboard and pull-down ----

void TQSaleCarView::keyboardWillShow(const base::Notification& notification) {
  const auto info = ui::KeyboardInfo::from(notification);
  if (!info) return;
  const double height = info->endFrame.height();
  // A repeated notification for a keyboard of the same height would only run the same animation
  // again.
  if (height == keyboardHeight_) return;
  keyboardHeight_ = height;
  auto responder = ViewUtil::subviewWithFirstResponder(*this);
  if (!responder || !svMain_) return;
  // Converted into the scroll view's coordinates, which count from the top of the content; taking
  // off the content offset gives the place on screen within the view.
  const ui::Rect rect = responder->convertRectToView(responder->bounds(), svMain_.get());
  const double top = rect.minY() - svMain_->contentOffset().y + 88;
  const double bottom = top + rect.height();
  // The block uses local variables by reference, so it relies on animate running it before this
  // method returns.
  ui::View::animate(info->animationDuration, [&] {
    ViewUtil::setMaxY(*btnCloseKeyboard_, bounds().height() - height + 5);
    btnCloseKeyboard_->setAlpha(1);
    // Starts from the present insets so that only the bottom changes; the added space lets the
    // last rows scroll clear of the keyboard.
    ui::EdgeInsets insets = svMain_->contentInset();
    insets.bottom = height;
    svMain_->setContentInset(insets);
    svMain_->setScrollIndicatorInsets(insets);
    // Negative room is how far the field reaches below the keyboard's top edge. With a height of
    // 600, a keyboard of 300 and bottom at 350 it is -50, so the content moves up by 50.
    const double room = svMain_->bounds().height() - height - bottom;
    if (room < 0) {
      const ui::Point offset = svMain_->contentOffset();
      svMain_->setContentOffset({offset.x, offset.y - room});
    }
  });
}

void TQSaleCarView::keyboardWillHide(const base::Notification& notification) {
  if (keyboardHeight_ == 0) return;
  // Back to 0, so that the next keyboard of the same height is not taken for a repeat.
  keyboardHeight_ = 0;
  if (!svMain_) return;
  const auto info = ui::KeyboardInfo::from(notification);
  // A notification without keyboard details still closes the gap, using the default duration.
  ui::View::animate(info ? info->animationDuration : ui::Keyboard::kAnimationDuration, [&] {
    ViewUtil::setMaxY(*btnCloseKeyboard_, bounds().height());
    btnCloseKeyboard_->setAlpha(0);
    ui::EdgeInsets insets = svMain_->contentInset();
    insets.bottom = 0;
    svMain_->setContentInset(insets);
    svMain_->setScrollIndicatorInsets(insets);
  });
}

void TQSaleCarView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
  // The offset is negative when the content is pulled down past its top; letting go at -10 or less
  // of a pull leaves the form where it is.
  if (scrollView.contentOffset().y >= -10) return;
  endEditing(true);
  const double screenHeight = ui::Screen::main().bounds().height();
  ui::View::animate(0.2, [this, screenHeight] {
    endEditing(true);
    // Puts the form's top edge at the screen's height. The view is only moved here, not removed
    // from its parent.
    ViewUtil::setMinY(*this, screenHeight);
  });
}
