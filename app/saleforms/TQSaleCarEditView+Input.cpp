// What the edit form does with input: which rows open and how, what each keystroke, pick, switch
// and state button writes into the working copy, the comment's counter, the restacking of the
// cards and the keyboard. Every accepted input is written at once; there is no save step.

#include <algorithm>
#include <array>
#include <cctype>

#include "app/core/session/UserInfoModel.h"
#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQSaleCarEditViewDelegate.h"
#include "app/saleforms/SaleCarChecks.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/SaleCarInputRules.h"
#include "app/saleforms/TQSaleCarEditView.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "platform/base/weak_bind.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/switch_control.h"

namespace rows = sale_edit_rows;
using sale_car_input::Row;

namespace {

// Turns touches and keystrokes on the edit form into changes of mCarInfoEdit_, the working copy
// handed to the delegate on cancel. wireInputs connects the controls and observers once the views
// exist. A row is first asked whether it may open, which loads the shared selector if it needs
// one; typed text is then judged before it is stored, and a wheel pick comes back through the
// selector's tag. Changes of row height end in restack, and keyboardHeight_ tells the scrolling
// code whether a keyboard is up.
constexpr double kWarrantyOpenHeight = 150;
constexpr double kReportOpenHeight = 140;
constexpr double kClosedRowHeight = 50;
// Ties a selector to its row: selector tag 7 plus 10000 gives 10007, the tag under which the field
// and its title are looked up. A new picked row has to keep this distance.
constexpr double kSelectorOffset = 10000;

// Selector tags of the picked rows of the basic data and contact cards.
constexpr int kSelectorColour = 7;
constexpr int kSelectorPurpose = 8;
constexpr int kSelectorSalesPerson = 9;

// The keystroke rule of a typed row.
Row rowOfTag(int tag, bool isBusiness) {
  static const std::array<std::pair<int, Row>, 6> kRows{{
      {TQSaleCarEditView::kTagVin, Row::Vin},
      {TQSaleCarEditView::kTagPrice, Row::Price},
      {TQSaleCarEditView::kTagWholesalePrice, Row::Price},
      {TQSaleCarEditView::kTagMileage, Row::Mileage},
      {TQSaleCarEditView::kTagWarrantyTime, Row::WarrantyMonths},
      {TQSaleCarEditView::kTagWarrantyMileage, Row::WarrantyMileage},
  }};
  // The contact rows depend on the kind of account, so they are settled here and not in the static
  // table.
  if (tag == TQSaleCarEditView::kTagContactName) return isBusiness ? Row::Free : Row::ContactName;
  if (tag == TQSaleCarEditView::kTagContactNumber) return isBusiness ? Row::Free : Row::Mobile;
  for (const auto& [rowTag, row] : kRows) {
    if (rowTag == tag) return row;
  }
  // Rows without an entry get Other, for which the keystroke handler returns the verdict and
  // stores nothing.
  return Row::Other;
}

// Used for both the wheel and the field, so the two show the same text. A missing name or phone
// counts as empty, but the space between them stays.
std::string salesRowText(const SalesPersonModel& person) {
  return person.salesname.value_or("") + " " + person.salesphone.value_or("");
}

}  // namespace

// The colour is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const ui::Color& TQSaleCarEditView::warningColour() {
  static const ui::Color colour = ui::Color::fromRGB(255, 132, 0);
  return colour;
}

// Needs the subviews in place, because controls are found by tag at this moment. A switch that is
// not there is simply skipped.
void TQSaleCarEditView::wireInputs() {
  for (int tag : {kTagTransferFee, kTagSellDealer, kTagReportSwitch, kTagWarrantySwitch}) {
    if (auto control = std::dynamic_pointer_cast<ui::Control>(svMain_->viewWithTag(tag))) {
      control->addTarget(self(), &TQSaleCarEditView::onClickSwitch, ui::ControlEvent::ValueChanged);
    }
  }
  tbTop_->btnLeft()->addTarget(weakSelf(), &TQSaleCarEditView::onClickCancel,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(weakSelf(), &TQSaleCarEditView::onClickRelease,
                                ui::ControlEvent::TouchUpInside);
  btnCloseKeyboard_->addTarget(weakSelf(), &TQSaleCarEditView::onClickCloseKeyboard,
                               ui::ControlEvent::TouchUpInside);
  if (auto header = vCarConect_->viewWithTag(kTagCommentHeader)) {
    for (const auto& view : header->subviews()) {
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
        button->addTarget(weakSelf(), &TQSaleCarEditView::onClickOnInputBtn,
                          ui::ControlEvent::TouchUpInside);
      }
    }
  }
  auto& center = base::NotificationCenter::defaultCenter();
  // The observers hold the form weakly and lock it on each call, so a notification that comes
  // after the form has gone does nothing.
  auto weak = weakSelf();
  auto keyboard = rows::observeKeyboard(this, [weak](const base::Notification& note, bool show) {
    auto form = std::static_pointer_cast<TQSaleCarEditView>(weak.lock());
    if (!form) return;
    show ? form->keyboardWillShow(note) : form->keyboardWillHide(note);
  });
  observations_.insert(observations_.end(), std::make_move_iterator(keyboard.begin()),
                       std::make_move_iterator(keyboard.end()));
  // The VIN of a dealer and the contact name of other accounts follow every change of their text.
  const int watched = isBusiness_ ? kTagVin : kTagContactName;
  if (auto field = std::dynamic_pointer_cast<ui::TextField>(svMain_->viewWithTag(watched))) {
    std::weak_ptr<ui::TextField> weakField = field;
    observations_.push_back(
        center.observe(this, ui::kTextFieldTextDidChangeNotification, field.get(),
                       [weak, weakField](const base::Notification&) {
                         auto form = std::static_pointer_cast<TQSaleCarEditView>(weak.lock());
                         auto field = weakField.lock();
                         if (form && field) form->textFieldTextDidChange(*field);
                       }));
  }
}

// The title is either the field's left view itself or the first label inside it. Rows that are not
// text fields give null, which setTitleColour ignores.
std::shared_ptr<ui::Label> TQSaleCarEditView::titleOfRow(int tag) const {
  auto field = std::dynamic_pointer_cast<ui::TextField>(svMain_->viewWithTag(tag));
  if (!field || !field->leftView()) return nullptr;
  if (auto label = std::dynamic_pointer_cast<ui::Label>(field->leftView())) return label;
  // The VIN's title stands in a box over its hint.
  for (const auto& view : field->leftView()->subviews()) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label;
  }
  return nullptr;
}

void TQSaleCarEditView::setTitleColour(int tag, const ui::Color& colour) {
  if (auto label = titleOfRow(tag)) label->setTextColor(colour);
}

// Callers pass large when the field holds a number, giving 16 points, and false when it is empty,
// giving 11.
void TQSaleCarEditView::setWarrantyFont(ui::TextField& field, bool large) {
  field.setFont(ui::Font::systemFont(large ? 16 : 11));
}

// Answers false for rows that take no input here. For picked rows it loads the selector with
// columns, tag and current row before editing starts, since the tag decides where the pick is
// written.
std::optional<bool> TQSaleCarEditView::textFieldShouldBeginEditing(ui::TextField& field) {
  const int tag = field.tag();
  auto& car = *mCarInfoEdit_;
  auto openList = [&](int selectorTag, const base::Json& names, const base::Json& id) {
    vSelector_->setTag(selectorTag);
    std::vector<std::string> column;
    if (names.is_array()) {
      for (const auto& name : names) column.push_back(base::stringValue(name));
    }
    vSelector_->setDataSource(std::make_shared<wheel::Columns>(wheel::Columns{column}));
    // Stored ids count from 1 and wheel rows from 0: id 3 selects row 2. An id below 1 or past the
    // end of the list falls back to row 0.
    const long long value = base::integerValue(id);
    vSelector_->selectRow(value >= 1 && value <= (long long)column.size() ? int(value - 1) : 0, 0,
                          false);
  };
  if (tag == kTagCar || tag == kTagTransferFee || tag == kTagSellDealer) return false;
  if (tag == kTagColour) {
    openList(kSelectorColour, arrCarColors_, car.colorid);
  } else if (tag == kTagPurpose) {
    openList(kSelectorPurpose, carPurposes_, car.purposeid);
  } else if (tag == kTagWarrantyTime || tag == kTagWarrantyMileage) {
    // An empty warranty mileage starts at 0.3. The car is set by hand as well, because setting a
    // field's text posts no change that would store it.
    if (tag == kTagWarrantyMileage && field.text().empty()) {
      car.set(&TQCarInfoEditModel::qualityassmile, base::Json(0.3));
      field.setText("0.3");
    }
    // Comes after the default, so a freshly filled 0.3 already counts as text. An empty months row
    // stays small and keeps its title colour.
    setWarrantyFont(field, !field.text().empty());
    if (!field.text().empty()) setTitleColour(tag, rows::kTitleColour);
  } else if (tag >= kTagLicenseRow && tag <= kTagLicenseRow + 3) {
    openDateRow(tag);
  } else if (tag > kTagLicenseRow + 3) {
    return false;
  } else if (tag == kTagContactName && isBusiness_) {
    auto user = UserInfoModel::loadModel();
    // The list is copied, and decltype only names its type, so a missing user gives an empty list
    // without being dereferenced.
    const auto list = user ? user->salespersonlist : decltype(user->salespersonlist){};
    if (list.empty()) {
      // Empties the wheel so that the columns of the row opened before do not stay in it.
      vSelector_->setDataSource(std::make_shared<wheel::Columns>(wheel::Columns{{}}));
      AMToastView::toastView()->showMessage("暂无销售代表",
                                            ui::Image::named(AMToastView::kErrorIconName), 2);
      return false;
    }
    vSelector_->setTag(kSelectorSalesPerson);
    std::vector<std::string> column;
    int selected = 0;
    const auto& current = car.salesPerson;
    for (std::size_t row = 0; row < list.size(); ++row) {
      column.push_back(salesRowText(*list[row]));
      // People are matched by id, not by name. A current person without an id matches nobody and
      // leaves row 0 selected; if ids repeat, the last match wins.
      if (current && !base::isAbsentOrNull(current->salesid) &&
          base::integerValue(list[row]->salesid) == base::integerValue(current->salesid)) {
        selected = int(row);
      }
    }
    vSelector_->setDataSource(std::make_shared<wheel::Columns>(wheel::Columns{column}));
    vSelector_->selectRow(selected, 0, false);
  } else if (tag == kTagContactNumber && isBusiness_) {
    return false;
  }
  // Matters when the keyboard is already up and the user moves between rows; its first appearance
  // is handled by keyboardWillShow.
  adjustFirstResponder(field);
  return true;
}

// Runs before the field changes. Returning true lets the field apply the keystroke itself, while
// the car already receives the text that will result; returning false leaves the field as this
// method set it.
std::optional<bool> TQSaleCarEditView::textFieldShouldChangeCharactersInRange(
    ui::TextField& field, ui::Range range, const std::string& typed) {
  const int tag = field.tag();
  const Row row = rowOfTag(tag, isBusiness_);
  const std::string text = field.text();
  const auto verdict =
      sale_car_input::judgeKeystroke(row, text, range.location, range.length, typed);
  auto& car = *mCarInfoEdit_;
  // The rule can answer with a finished text instead of a yes or no. It is put in directly and the
  // keystroke refused, or the typed characters would be added again. The name is stored here
  // because setText posts no change.
  if (verdict.cutText) {
    field.setText(*verdict.cutText);
    if (car.salesPerson) car.salesPerson->salesname = *verdict.cutText;
    return false;
  }
  if (!verdict.accepted || row == Row::Other) return verdict.accepted;
  const std::string& next = verdict.newText;
  // Judged from the text before the keystroke: deleting the only character of "5" gives false and
  // the small font, while deleting one from "12" keeps the large one. textFieldDidEndEditing sets
  // the small font if the field ends up empty.
  const bool warrantyLarge = base::utf16Length(text) >= 2 || !typed.empty();
  switch (tag) {
    case kTagVin:
      AnalyticsStatistics::event("addCarVIN");
      // The car gets capitals at once, although the field still applies the characters as typed;
      // for a dealer, textFieldTextDidChange then rewrites the field too.
      car.set(&TQCarInfoEditModel::vincode, std::optional(sale_car_input::upperAscii(next)));
      break;
    case kTagContactNumber:
      if (!isBusiness_ && car.salesPerson) {
        // An emptied number is stored as absent, not as an empty string.
        car.salesPerson->salesphone =
            next.empty() ? std::nullopt : std::optional<std::string>(next);
      }
      break;
    case kTagPrice:
      AnalyticsStatistics::event("addCarPrice");
      car.set(&TQCarInfoEditModel::bookprice, sale_car_input::numberOrNull(next));
      break;
    case kTagMileage:
      AnalyticsStatistics::event("addCarMile");
      car.set(&TQCarInfoEditModel::drivemileage, sale_car_input::numberOrNull(next));
      break;
    case kTagWholesalePrice:
      AnalyticsStatistics::event("addCarWholeSale");
      car.set(&TQCarInfoEditModel::pifaprice, sale_car_input::numberOrNull(next));
      break;
    case kTagWarrantyTime:
      setWarrantyFont(field, warrantyLarge);
      AnalyticsStatistics::event("addCarWarrantyDate");
      car.set(&TQCarInfoEditModel::qualityassdate, base::Json(base::integerValueOfText(next)));
      break;
    case kTagWarrantyMileage:
      setWarrantyFont(field, warrantyLarge);
      AnalyticsStatistics::event("addCarWarrantyMile");
      // Stored as a number at each accepted keystroke, even halfway through typing; a value that
      // is still 0 when editing ends becomes null in textFieldDidEndEditing.
      car.set(&TQCarInfoEditModel::qualityassmile, base::Json(base::doubleValueOfText(next)));
      break;
    default:
      break;
  }
  // Any accepted keystroke in a row with a rule puts the title back to its normal colour,
  // including one that empties the field.
  setTitleColour(tag, rows::kTitleColour);
  return true;
}

void TQSaleCarEditView::textFieldDidEndEditing(ui::TextField& field) {
  const int tag = field.tag();
  if (tag != kTagWarrantyTime && tag != kTagWarrantyMileage) return;
  // A mileage of 0, such as "0.0", counts as not given: the field is emptied and the car gets
  // null, so the next opening offers 0.3 again. Months are not treated this way.
  if (tag == kTagWarrantyMileage && base::doubleValueOfText(field.text()) == 0) {
    field.setText("");
    mCarInfoEdit_->set(&TQCarInfoEditModel::qualityassmile, base::Json());
  }
  // Stands after the block above so that a mileage just emptied also gets the small font.
  if (field.text().empty()) setWarrantyFont(field, false);
}

// Sees the text after it has changed, whatever changed it, and so stores the final content where
// the keystroke handler could only predict it.
void TQSaleCarEditView::textFieldTextDidChange(ui::TextField& field) {
  auto& car = *mCarInfoEdit_;
  if (field.tag() == kTagContactName && !isBusiness_) {
    if (car.salesPerson) car.salesPerson->salesname = field.text();
  } else if (field.tag() == kTagVin) {
    std::string vin = sale_car_input::upperAscii(field.text());
    // The limit is counted in UTF-16 units. The shortened text goes to the car first and then back
    // into the field if the two differ.
    if (base::utf16Length(vin) > sale_car_input::kVinLength) {
      vin = base::utf16Prefix(vin, sale_car_input::kVinLength);
    }
    car.set(&TQCarInfoEditModel::vincode, std::optional(vin));
    // Setting the text posts no change, so this does not come back here.
    if (field.text() != vin) field.setText(vin);
  }
}

std::optional<bool> TQSaleCarEditView::textViewShouldBeginEditing(ui::TextView& view) {
  if (view.tag() == kTagComment) adjustFirstResponder(view);
  return true;
}

void TQSaleCarEditView::textViewDidChange(ui::TextView& view) {
  if (view.tag() != kTagComment) return;
  // The text that limitComment returns, and not the raw content of the view, is what gets stored
  // and counted below.
  const std::string text = sale_car_check::limitComment(view);
  // The flag makes the statistic count the first non-empty comment instead of each keystroke.
  if (!carNote_ && !text.empty()) {
    carNote_ = true;
    AnalyticsStatistics::event("addCarNote");
  }
  mCarInfoEdit_->set(&TQCarInfoEditModel::usercomment, std::optional(text));
  if (auto count =
          std::dynamic_pointer_cast<ui::Label>(vCarConect_->viewWithTag(kTagCommentCount))) {
    count->setText(sale_car_check::commentCharactersLeft(text));
    // The counter takes the warning colour as soon as there is any text, not only near the limit.
    count->setTextColor(text.empty() ? rows::kTitleColour : warningColour());
  }
}

void TQSaleCarEditView::textViewDidEndEditing(ui::TextView& view) {
  if (view.tag() != kTagComment) return;
  // Replaces the text stored during typing with the trimmed one; if trimming gives nothing, the
  // car holds an empty string rather than an absent comment.
  mCarInfoEdit_->set(&TQCarInfoEditModel::usercomment,
                     std::optional(sale_car_check::trimComment(view).value_or("")));
}

// The selector is shared by all picked rows, so its tag alone tells which row was picked for. The
// title's colour is reset before the pick is checked.
void TQSaleCarEditView::selectorViewDidSelectRow(UISelectorView& selector, int row, int) {
  const int tag = selector.tag();
  setTitleColour(tag + int(kSelectorOffset), rows::kTitleColour);
  auto& car = *mCarInfoEdit_;
  const auto field =
      std::dynamic_pointer_cast<ui::TextField>(svMain_->viewWithTag(tag + int(kSelectorOffset)));
  // These four tags belong to the date rows. pickDate reads the wheel itself, so the row argument
  // is not passed on.
  if (tag >= kTagLicenseRow - int(kSelectorOffset) &&
      tag <= kTagLicenseRow - int(kSelectorOffset) + 3) {
    pickDate(tag);
    return;
  }
  if (tag == kSelectorSalesPerson) {
    pickSalesPerson(row);
  } else if (tag == kSelectorPurpose) {
    // The list is checked again here, since the row number comes from the wheel and must not index
    // past the names.
    if (!carPurposes_.is_array() || row >= (int)carPurposes_.size()) return;
    const std::string name = base::stringValue(carPurposes_[row]);
    if (field) field->setText(name);
    AnalyticsStatistics::eventAttributes("addCarUse", base::Json{{"use", name}});
    // Ids count from 1, so row 2 is stored as 3; openList does the reverse when the row is opened
    // again.
    car.set(&TQCarInfoEditModel::purposeid, base::Json(row + 1));
  } else if (tag == kSelectorColour) {
    if (!arrCarColors_.is_array() || row >= (int)arrCarColors_.size()) return;
    const std::string name = base::stringValue(arrCarColors_[row]);
    if (field) {
      field->setText(name);
      // The second argument marks the last colour of the list, and the third is the same 1-based
      // id that is stored in the car.
      paintColour(name, row + 1 == (int)arrCarColors_.size(), row + 1);
      // A picked two-character name leaves the swatch more room.
      ViewUtil::setMinX(*vShowColor_, base::utf16Length(name) == 2 ? 214 : 200);
    }
    AnalyticsStatistics::eventAttributes("addCarColor", base::Json{{"color", name}});
    car.set(&TQCarInfoEditModel::colorid, base::Json(row + 1));
  }
}

// Loads the list afresh instead of relying on what the wheel was filled with, hence the range
// check. A row that no longer fits turns the title to the warning colour and leaves the car's
// person alone.
void TQSaleCarEditView::pickSalesPerson(int row) {
  auto user = UserInfoModel::loadModel();
  const auto list = user ? user->salespersonlist : decltype(user->salespersonlist){};
  if (list.empty() || row < 0 || row >= (int)list.size()) {
    setTitleColour(kTagContactName, warningColour());
    return;
  }
  const auto& person = list[row];
  auto name = std::dynamic_pointer_cast<ui::TextField>(svMain_->viewWithTag(kTagContactName));
  if (name) name->setText(salesRowText(*person));
  AnalyticsStatistics::event("addCarSaler");
  if (isBusiness_ && name) {
    auto qqField =
        std::dynamic_pointer_cast<ui::TextField>(vCarConect_->viewWithTag(kTagContactNumber));
    // For a dealer the contact number row shows the person's QQ. Without one, the comment header
    // moves up to the bottom of the name row and takes that row's place.
    const bool hasQQ = person->salesqq && !person->salesqq->empty();
    if (hasQQ && qqField) qqField->setText(*person->salesqq);
    auto header = vCarConect_->viewWithTag(kTagCommentHeader);
    auto comment = vCarConect_->viewWithTag(kTagComment);
    std::weak_ptr<ui::TextField> weakQQ = qqField;
    ui::View::animate(
        0.3,
        [&] {
          if (header && qqField) {
            ViewUtil::setMinY(*header, hasQQ ? qqField->frame().maxY() : name->frame().maxY());
          }
          // Each step reads the frame set just before it: header, comment, card height, then
          // scroll content. The comment overlaps the header by 10 points.
          if (header && comment) ViewUtil::setMinY(*comment, header->frame().maxY() - 10);
          if (comment) ViewUtil::setHeight(*vCarConect_, comment->frame().maxY() + 15);
          svMain_->setContentSize({svMain_->bounds().width(), vCarConect_->frame().maxY() + 15});
        },
        [weakQQ, hasQQ](bool) {
          // The old number is cleared only when the animation has ended, so it does not vanish
          // while the header is still sliding over it. The weak pointer allows for the field
          // having gone by then.
          if (auto qq = weakQQ.lock(); qq && !hasQQ) qq->setText("");
        });
  }
  // The car points at the list's own person object and not at a copy, so later writes to the name
  // or phone through the car change that object.
  mCarInfoEdit_->salesPerson = person;
}

void TQSaleCarEditView::onClickSwitch(ui::Control& sender) {
  auto* toggle = dynamic_cast<ui::Switch*>(&sender);
  if (!toggle) return;
  const bool on = toggle->isOn();
  auto& car = *mCarInfoEdit_;
  switch (sender.tag()) {
    case kTagTransferFee:
      AnalyticsStatistics::event("addCarFee");
      car.set(&TQCarInfoEditModel::isincludetransferfee, base::Json(on));
      break;
    case kTagSellDealer:
      AnalyticsStatistics::event("addCarChange");
      car.set(&TQCarInfoEditModel::isSellDealer, base::Json(on));
      break;
    case kTagReportSwitch: {
      // While the report row is not shown, its switch changes nothing in the car.
      if (!isShowTestReportView_) return;
      car.set(&TQCarInfoEditModel::isTextReport, base::Json(on));
      std::optional<std::string> urls;
      // Image addresses are collected only when the switch is on and the photo strip exists. An
      // empty result is stored as absent, so switching off also clears the car's addresses.
      if (on && vUploadTextReportPhoto_) urls = vUploadTextReportPhoto_->stringImageUrls();
      if (urls && urls->empty()) urls.reset();
      car.set(&TQCarInfoEditModel::dctionimg, urls);
      car.set(&TQCarInfoEditModel::certificatetype, base::Json(on ? 10 : 0));
      ui::View::animate(0.3, [&] {
        auto report = vCarLicense_->viewWithTag(kTagReportRow);
        auto warranty = vCarLicense_->viewWithTag(kTagWarrantyRow);
        if (!report || !warranty) return;
        // Opening the report takes it from 50 to 140, so the warranty row moves down by 90. The
        // order is fixed: the row's new height gives the warranty's position, and that gives the
        // card's height for restack.
        ViewUtil::setHeight(*report, on ? kReportOpenHeight : kClosedRowHeight);
        ViewUtil::setMinY(*warranty, report->frame().maxY());
        ViewUtil::setHeight(*vCarLicense_, warranty->frame().maxY());
        restack();
      });
      break;
    }
    case kTagWarrantySwitch: {
      if (auto optional = vCarLicense_->viewWithTag(kTagOptionalMark)) optional->setHidden(on);
      AnalyticsStatistics::event("addCarWarranty");
      car.set(&TQCarInfoEditModel::isExtendedrepair, base::Json(on));
      auto months =
          std::dynamic_pointer_cast<ui::TextField>(svMain_->viewWithTag(kTagWarrantyTime));
      auto mileage =
          std::dynamic_pointer_cast<ui::TextField>(svMain_->viewWithTag(kTagWarrantyMileage));
      if (on) {
        car.set(&TQCarInfoEditModel::extendedrepair, base::Json(1));
        // Switching off clears the car's values but not the fields, so switching on again takes
        // the months and mileage back from the texts still standing there.
        if (months && !months->text().empty()) {
          car.set(&TQCarInfoEditModel::qualityassdate,
                  base::Json(base::integerValueOfText(months->text())));
        }
        if (mileage && !mileage->text().empty()) {
          car.set(&TQCarInfoEditModel::qualityassmile,
                  base::Json(base::doubleValueOfText(mileage->text())));
        }
      } else {
        car.set(&TQCarInfoEditModel::qualityassdate, base::Json());
        car.set(&TQCarInfoEditModel::qualityassmile, base::Json());
        car.set(&TQCarInfoEditModel::extendedrepair, base::Json(0));
        // Ends editing because the row that holds the warranty fields is about to fold to its
        // closed height.
        endEditing(true);
        setTitleColour(kTagWarrantyTime, rows::kTitleColour);
        setTitleColour(kTagWarrantyMileage, rows::kTitleColour);
      }
      ui::View::animate(0.3, [&] {
        auto warranty = vCarLicense_->viewWithTag(kTagWarrantyRow);
        if (!warranty) return;
        ViewUtil::setHeight(*warranty, on ? kWarrantyOpenHeight : kClosedRowHeight);
        ViewUtil::setHeight(*vCarLicense_, warranty->frame().maxY());
        restack();
        // Raised again so that the warranty row, which reaches the card's lower edge, does not
        // cover the line.
        vCarLicense_->bringSubviewToFront(vLicenseBottomLine_.get());
      });
      break;
    }
    default:
      break;
  }
}

// The group's id is the document's title, and that is how the car member to write is found; an id
// that matches no title stores nothing.
void TQSaleCarEditView::radioButtonAtIndex(AMRadioButton& group, uint64_t index,
                                           const std::string& groupId) {
  endEditing(true);
  setTitleColour(group.tag() + int(kSelectorOffset), rows::kTitleColour);
  if (index >= rows::kDocumentStates.size()) return;
  for (const rows::DocumentRow& document : rows::kDocumentRows) {
    if (groupId == document.title) {
      // Stores the state's own code from the table, not the index of the button.
      mCarInfoEdit_->set(document.code, base::Json(rows::kDocumentStates[index].code));
    }
  }
}

// Works downwards from the licence card, whose height the caller must set first. The line sits one
// physical pixel above the card's edge: at scale 2, a card 300 high puts it at 299.5.
void TQSaleCarEditView::restack() {
  ViewUtil::setMinY(*vLicenseBottomLine_,
                    vCarLicense_->bounds().height() - 1 / ui::Screen::main().scale());
  ViewUtil::setMinY(*vCarPrice_, vCarLicense_->frame().maxY() + 15);
  ViewUtil::setMinY(*vCarConect_, vCarPrice_->frame().maxY() + 15);
  svMain_->setContentSize({svMain_->bounds().width(), vCarConect_->frame().maxY() + 15});
}

void TQSaleCarEditView::scrollAbove(ui::View& view, double keyboard) {
  // The rectangle is in the scroll view's content coordinates, so the offset is subtracted below
  // to get its place on screen.
  const ui::Rect rect = view.convertRectToView(view.bounds(), svMain_.get());
  const double offset = svMain_->contentOffset().y;
  const int tag = view.tag();
  const double margin = tag == kTagComment ? 15 : tag == kTagLicenseRow ? 192 : 88;
  ui::EdgeInsets insets = svMain_->contentInset();
  // The larger bottom inset lets the last rows scroll clear of the keyboard.
  insets.bottom = keyboard;
  svMain_->setContentInset(insets);
  svMain_->setScrollIndicatorInsets(insets);
  const double visible = svMain_->bounds().height() - keyboard;
  const double needed = rect.minY() - offset + margin + rect.height();
  // Scrolls only when the view's bottom plus margin is hidden. With 600 of height, a keyboard of
  // 250, offset 100 and a 50-high row at 400, visible is 350 and needed is 300 + 88 + 50 = 438, so
  // the offset becomes 188.
  if (needed > visible) svMain_->setContentOffset({0, offset + needed - visible});
}

void TQSaleCarEditView::keyboardWillShow(const base::Notification& notification) {
  const auto info = ui::KeyboardInfo::from(notification);
  if (!info) return;
  const double height = info->endFrame.height();
  // Repeated notifications with the same height are ignored. The height is stored before the
  // search for the active view, so adjustFirstResponder can use it even if none is found.
  if (height == keyboardHeight_) return;
  keyboardHeight_ = height;
  auto view = ViewUtil::subviewWithFirstResponder(*this);
  if (!view) return;
  ui::View::animate(info->animationDuration, [&] {
    // Puts the button's bottom edge 5 points below the keyboard's top: with bounds 600, keyboard
    // 250 and a button 40 high, its top is at 315.
    ViewUtil::setMinY(*btnCloseKeyboard_,
                      bounds().height() - height + 5 - btnCloseKeyboard_->frame().height());
    btnCloseKeyboard_->setAlpha(1);
    scrollAbove(*view, height);
  });
}

void TQSaleCarEditView::keyboardWillHide(const base::Notification& notification) {
  // A height of 0 stands for no keyboard, so a second hide notification does nothing.
  if (keyboardHeight_ == 0) return;
  keyboardHeight_ = 0;
  const auto info = ui::KeyboardInfo::from(notification);
  ui::View::animate(info ? info->animationDuration : ui::Keyboard::kAnimationDuration, [&] {
    ViewUtil::setMinY(*btnCloseKeyboard_, bounds().height() - btnCloseKeyboard_->frame().height());
    btnCloseKeyboard_->setAlpha(0);
    ui::EdgeInsets insets = svMain_->contentInset();
    // Only the inset is taken back; the content offset is not set here.
    insets.bottom = 0;
    svMain_->setContentInset(insets);
    svMain_->setScrollIndicatorInsets(insets);
  });
}

void TQSaleCarEditView::adjustFirstResponder(ui::View& view) {
  // Without a keyboard there is nothing to scroll clear of, and scrollAbove would set the insets
  // for nothing.
  if (keyboardHeight_ <= 0) return;
  ui::View::animate(0.2, [&] { scrollAbove(view, keyboardHeight_); });
}

void TQSaleCarEditView::onClickCloseKeyboard() { endEditing(true); }

void TQSaleCarEditView::onClickOnInputBtn() {
  auto comment = vCarConect_->viewWithTag(kTagComment);
  if (comment && !comment->isFirstResponder()) comment->becomeFirstResponder();
}

void TQSaleCarEditView::stopPhotoUploads() {
  for (const auto& strip : {vUploadPhotos_, vUploadDrivingLicense_, vUploadTextReportPhoto_}) {
    // A strip that the form did not build is null and is skipped.
    if (strip) strip->stopCarPhotoRequest();
  }
}

void TQSaleCarEditView::doCancel() {
  endEditing(true);
  stopPhotoUploads();
  // The delegate receives the working copy before the form is closed. Edits are already in it, so
  // cancelling does not undo them.
  if (auto delegate = delegate_.lock()) delegate->releaseCarClose(mCarInfoEdit_);
  auto navigator = TQViewController::sharedNavigator();
  // Holds the form alive to the end of the method, since closing or removing it may drop the last
  // other reference.
  auto keep = self();
  if (isEditMode_) {
    AnalyticsStatistics::event("changeDateBack");
    if (navigator) navigator->closeView(keep, 1);
    // In edit mode the form also takes itself out of its superview, and does so even when there is
    // no navigator.
    removeFromSuperview();
  } else if (navigator) {
    navigator->closeView(keep, 1);
  }
}

void TQSaleCarEditView::didSelectedReleaseAgain() {
  // Starts a separate form of the same size outside edit mode and gives it the same delegate; this
  // form is not closed here.
  auto form = create(bounds(), nullptr, false);
  form->setDelegate(delegate_.lock());
  if (auto navigator = TQViewController::sharedNavigator()) navigator->openView(form, 4, 1);
}
