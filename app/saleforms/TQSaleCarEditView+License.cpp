// The dates and documents card of the edit form: four date rows, then the three document rows of
// other accounts or the licence, inspection-report and warranty rows of a dealer. Until the car has
// a date the three later date rows are invisible and what follows moves up into their place.

#include <array>

#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/text_switch.h"

namespace rows = sale_edit_rows;

namespace {

constexpr double kLicenseRowHeight = 50;
// The three later date rows, which a car without dates does not show.
constexpr double kHiddenDatesHeight = 150;
constexpr double kLicensePhotoRowHeight = 95;
constexpr double kOpenRowHeight = 140;

bool licenseFilled(const std::optional<std::string>& text) { return text && !text->empty(); }

bool isOn(const base::Json& flag) { return !base::isAbsentOrNull(flag) && base::boolValue(flag); }

// A title and its hint under it, as the dealer rows show them.
std::shared_ptr<ui::Label> addDealerTitle(ui::View& row, const char* title, const char* hint,
                                          bool hidden = false) {
  auto label = rows::title(title, {});
  label->sizeToFit();
  // The title has to be measured first because its height goes into its place: 18 high, it gets y
  // = (50 - 18) / 2 - 8 = 8, while a hint 12 high gets 19 + 8 = 27 under it.
  label->setFrame({17, (kLicenseRowHeight - label->frame().height()) / 2 - 8,
                   label->frame().width(), label->frame().height()});
  row.addSubview(label);
  auto small = rows::title(hint, {});
  small->setFont(ui::Font::systemFont(10));
  small->sizeToFit();
  small->setFrame({17, (kLicenseRowHeight - small->frame().height()) / 2 + 8,
                   small->frame().width(), small->frame().height()});
  row.addSubview(small);
  label->setHidden(hidden);
  small->setHidden(hidden);
  return label;
}

// The "是"/"否" switch at the right of a dealer row.
void addRowSwitch(ui::View& row, int tag, bool on) {
  auto control = ui::TextSwitch::create({row.bounds().width() - 85, 9, 75, 32}, "是", "否");
  control->setTag(tag);
  control->setOn(on);
  row.addSubview(control);
}

}  // namespace

// One filled date of the four is enough to show all four rows.
bool TQSaleCarEditView::hasDates() const {
  const auto& car = *mCarInfoEdit_;
  return licenseFilled(car.firstregtime) || licenseFilled(car.verifytime) ||
         licenseFilled(car.veticaltaxtime) || licenseFilled(car.insurancedate);
}

// Stacks the rows from the top with a running y and sets the card's height last. vCarBasic_ must
// have its final frame by then, since the card is placed 15 under it.
void TQSaleCarEditView::initCarLicenseView() {
  vCarLicense_ = makeCard(vCarBasic_->frame().maxY() + 15);
  auto& card = *vCarLicense_;
  auto& car = *mCarInfoEdit_;
  const double width = card.bounds().width();
  vLicenseBottomLine_ = rows::addLine(card, {0, 0, width, rows::hairlineWidth()});
  const bool dated = hasDates();

  // The order here is the order on screen and fixes the tags: row n gets kTagLicenseRow + n, so
  // the insurance date is row 2. The submit check counts on four dates coming first, with the
  // documents at 4, 5 and 6.
  const std::array<std::pair<const char*, const std::optional<std::string>*>, 4> dates{{
      {"上牌日期", &car.firstregtime},
      {"年检到期", &car.verifytime},
      {"保险到期", &car.insurancedate},
      {"车船税到期", &car.veticaltaxtime},
  }};
  const std::size_t rowCount = dates.size() + (isBusiness_ ? 0 : rows::kDocumentRows.size());
  double y = 0;
  for (std::size_t n = 0; n < rowCount; ++n) {
    const bool isDate = n < dates.size();
    const char* title = isDate ? dates[n].first : rows::kDocumentRows[n - dates.size()].title;
    auto label = rows::title(title, {0, 14, 165, 18});
    label->sizeToFit();
    auto field =
        rows::field({17, y, width - 17, kLicenseRowHeight}, self(), kTagLicenseRow + int(n));
    field->setInputView(vSelector_);
    card.addSubview(field);
    if (isDate) {
      rows::dress(*field, label, rows::arrowView(kLicenseRowHeight));
      if (licenseFilled(*dates[n].second)) field->setText(**dates[n].second);
      auto line = rows::addLineAbove(card, field->frame().maxY());
      // The first date row stays visible, so a car without dates has a place to enter one; the
      // later rows turn transparent but keep their tags and frames.
      if (n > 0) {
        field->setAlpha(dated ? 1 : 0);
        line->setTag(kTagDateLine + int(n));
        line->setHidden(!licenseFilled(car.firstregtime));
      }
    } else {
      // y still counts the three invisible rows, so the shift takes their 150 back: the first
      // document row has y = 200 and lands at 50, right under the first date.
      if (!dated) ViewUtil::setMinY(*field, y - kHiddenDatesHeight);
      rows::dress(*field, label, documentGroup(n, field->bounds().height()));
    }
    y += kLicenseRowHeight;
  }

  if (isBusiness_) y += initDealerRows(dated);
  // With three documents and a date the card is 7 * 50 = 350 high, without a date 350 - 150 = 200.
  const double height = y - (dated ? 0 : kHiddenDatesHeight);
  ViewUtil::setHeight(card, height);
  // The line was added first and the rows added since would cover it, the dealer rows having a
  // white background.
  card.bringSubviewToFront(vLicenseBottomLine_.get());
  ViewUtil::setMinY(*vLicenseBottomLine_, height - rows::hairlineWidth());
}

// The row is counted over the whole card, so 4 is the first document; a lower number would index
// before the table.
std::shared_ptr<AMRadioButton> TQSaleCarEditView::documentGroup(std::size_t row, double height) {
  const rows::DocumentRow& document = rows::kDocumentRows[row - 4];
  auto group = AMRadioButton::create({0, 0, 220, height}, document.title);
  group->setTag(int(row) + 1000);
  group->setDelegate(self());
  const double buttonWidth = group->bounds().width() / 3.31;
  double x = 13;
  for (const rows::DocumentState& state : rows::kDocumentStates) {
    auto button = ui::Button::create(ui::ButtonType::Custom, {x, 0, buttonWidth, height});
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->setTitle(state.title, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(10));
    button->setTitleColor(rows::kTitleColour, ui::ControlState::Normal);
    button->setImage(ui::Image::named("individual_publish_circle"), ui::ControlState::Normal);
    button->setImage(ui::Image::named("individual_publish_circle_h"), ui::ControlState::Selected);
    button->setTitleEdgeInsets({0, 5, 0, 0});
    group->addButton(button);
    x += buttonWidth;
  }
  base::Json& code = mCarInfoEdit_.get()->*document.code;
  const long long value = base::integerValue(code);
  // The default goes into the car as well as on screen, so the submitted car carries the state the
  // user sees. Selecting index 0 for it relies on the first entry of kDocumentStates having code
  // 1.
  if (base::isAbsentOrNull(code) || value < 1) {
    // A paper without a state counts as present.
    mCarInfoEdit_->set(document.code, base::Json(1));
    group->selectAtIndex(0);
    return group;
  }
  // A code that matches no state leaves the group without a selection and the car unchanged.
  for (std::size_t index = 0; index < rows::kDocumentStates.size(); ++index) {
    if (rows::kDocumentStates[index].code == value) group->selectAtIndex(index);
  }
  return group;
}

// Returns the height of the rows it adds, which the caller adds to its own y. The first date row
// must already be in the card, as the start is found through its tag.
double TQSaleCarEditView::initDealerRows(bool dated) {
  auto& card = *vCarLicense_;
  auto& car = *mCarInfoEdit_;
  const double width = card.bounds().width();
  // The first date row ends at 50, so the dealer rows start at 200 under four visible dates and at
  // 50 otherwise.
  const double top =
      card.viewWithTag(kTagLicenseRow)->frame().maxY() + (dated ? kHiddenDatesHeight : 0);
  double y = top;
  // y is captured by reference, so the order of the calls is the order on screen: with dates the
  // licence row starts at 200 and the next at 295.
  auto addRow = [&](int tag, double height) {
    auto row = ui::View::create({0, y, width, height});
    row->setBackgroundColor(ui::Color::white());
    // Clipping is what closes a row: its content is built in full, and at a height of 50 the parts
    // from 50 down are cut off.
    row->setClipsToBounds(true);
    row->setTag(tag);
    card.addSubview(row);
    y += height;
    return row;
  };

  auto licence = addRow(kTagLicensePhotoRow, kLicensePhotoRowHeight);
  // The licence photo speaks for itself.
  addDealerTitle(*licence, "上传行驶证", "请上传真实行驶证件并确保证件内容清晰可见", true);
  vUploadDrivingLicense_ = TQUploadPhotosView::initDrivingLicenseViewWithFrame(
      {0, 7, width, 80}, car.driverlicenseimage);
  vUploadDrivingLicense_->setTag(kTagLicensePhotos);
  vUploadDrivingLicense_->setDelegate(self());
  licence->addSubview(vUploadDrivingLicense_);
  rows::addLineAbove(*licence, kLicensePhotoRowHeight);

  // Without this row y does not move, so the warranty row follows the licence row directly.
  if (isShowTestReportView_) {
    const long long type = base::integerValue(car.certificatetype);
    // submitRefusal stores type 10 when the report switch is on, so such a car opens here with its
    // report even if isTextReport is off.
    const bool open = isOn(car.isTextReport) || type == 10 || type == 30;
    auto report = addRow(kTagReportRow, open ? kOpenRowHeight : kLicenseRowHeight);
    addDealerTitle(*report, "上传检测报告", "1-3张车辆状况图片，可获得真实车况图标");
    addRowSwitch(*report, kTagReportSwitch, open);
    vUploadTextReportPhoto_ = TQUploadPhotosView::create({0, 56, width, 80}, car.dctionimg);
    vUploadTextReportPhoto_->setTag(kTagReportPhotos);
    vUploadTextReportPhoto_->setDelegate(self());
    report->addSubview(vUploadTextReportPhoto_);
    rows::addLine(*report, {17, 50, width - 34, rows::hairlineWidth()});
  }

  const bool warrantyOpen = isOn(car.isExtendedrepair) || isOn(car.extendedrepair);
  auto warranty = addRow(kTagWarrantyRow, warrantyOpen ? kOpenRowHeight : kLicenseRowHeight);
  auto title = addDealerTitle(*warranty, "延长质保", "一定时间范围的质量保证，可获得延保服务图标");
  auto optional = rows::title("（非必填）", {});
  optional->setTag(kTagOptionalMark);
  optional->setFont(ui::Font::systemFont(11));
  optional->sizeToFit();
  ViewUtil::setOrigin(*optional, {title->frame().maxX() + 2, title->frame().minY() + 4});
  warranty->addSubview(optional);
  addRowSwitch(*warranty, kTagWarrantySwitch, warrantyOpen);

  const long long months = base::integerValue(car.qualityassdate);
  addWarrantyField(
      *warranty, 50, kTagWarrantyTime, "延长时间", "月", 15, "最多输入24个月",
      months >= 1 ? std::optional(base::stringValue(car.qualityassdate)) : std::nullopt)
      ->setKeyboardType(ui::KeyboardType::NumberPad);
  // The mileage may have decimals, so anything above 0 is shown and the number pad is left to the
  // months. Without a value the field shows its placeholder instead of 0.
  addWarrantyField(*warranty, 100, kTagWarrantyMileage, "延长里程", "万公里", 43,
                   "最多输入9.9万公里",
                   base::doubleValue(car.qualityassmile) > 0
                       ? std::optional(base::stringValue(car.qualityassmile))
                       : std::nullopt);
  return y - top;
}

std::shared_ptr<ui::TextField> TQSaleCarEditView::addWarrantyField(
    ui::View& row, double y, int tag, const char* title, const char* unit, double unitWidth,
    const char* placeholder, const std::optional<std::string>& text) {
  auto field = rows::field({17, y, row.bounds().width() - 20, kLicenseRowHeight}, self(), tag);
  field->setPlaceholder(placeholder);
  // An empty field's placeholder is small.
  field->setFont(ui::Font::systemFont(text ? 14 : 10));
  if (text) field->setText(*text);
  const double height = field->bounds().height();
  // sizeToFit is called for the height alone; the width is set back to unitWidth so that the text
  // aligns right at a fixed edge. A unit 15 wide ends at 23 and its pencil starts at 32.
  auto unitLabel = rows::title(unit, {8, 0, unitWidth, 0});
  unitLabel->setTextAlignment(ui::TextAlignment::Right);
  unitLabel->sizeToFit();
  unitLabel->setFrame(
      {8, (height - unitLabel->frame().height()) / 2, unitWidth, unitLabel->frame().height()});
  auto pencil = rows::pencil(unitLabel->frame().maxX() + 9, height);
  auto right = ui::View::create({0, 0, pencil->frame().maxX() + 8, height});
  right->addSubview(unitLabel);
  right->addSubview(pencil);
  rows::dress(*field, rows::title(title, {0, 0, 95, 18}), right);
  rows::addLine(row, {field->frame().minX(), y, row.bounds().width() - field->frame().minX(),
                      rows::hairlineWidth()});
  row.addSubview(field);
  return field;
}
