// The salesperson section of the full form: the row with the chosen salesperson and, for a user
// with two or more, an inline picker panel that the row and its "完成" button open and close.

#include "app/records/SalesPersonModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/saleforms/SaleCarEditRows.h"
#include "app/saleforms/TQSaleCarView.h"
#include "app/uikit/ImageViewExpand.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace rows = sale_edit_rows;

namespace {

constexpr double kSalesRowHeight = 45;

// Shared by the row and the picker, so both show a person alike. A missing name or phone becomes
// empty text and the space between them stays.
std::string salesPersonText(const SalesPersonModel& person) {
  return person.salesname.value_or("") + " " + person.salesphone.value_or("");
}

}  // namespace

std::shared_ptr<ui::View> TQSaleCarView::createSalesView(const ui::View& above) {
  const bool choosing = salesPersonList_.size() >= 2;
  // With two or more people the panel starts open; onClickSalesPanel then closes it on the first
  // tap. Otherwise its height is 0 and the section is just the 45-point row.
  const double panel = choosing ? kSalesPanelHeight : 0;
  salesView_ = makeSection(above.frame().maxY() + kSectionGap, kSalesRowHeight + panel);
  auto& section = *salesView_;
  // The picker and its button keep their full size when the panel closes, so the clipping here and
  // on salesPicker_ is what hides them.
  section.setClipsToBounds(true);
  const double width = section.bounds().width();
  auto title = addTitle(section, "销售代表", 0, kSalesRowHeight, "销售代表");
  if (choosing) addArrow(section, title->center().y, width - 15);
  const double fieldX = title->frame().maxX() + 10;
  salesTextField_ =
      addValueField(section, {fieldX, 0, width - 33 - fieldX, kSalesRowHeight}, kTagSales, false);

  salesPicker_ = ui::View::create({0, kSalesRowHeight, width, panel});
  salesPicker_->setClipsToBounds(true);
  section.addSubview(salesPicker_);
  auto done = ui::Button::create(ui::ButtonType::Custom, {width - 60, 2.5, 50, 25});
  done->setTitle("完成", ui::ControlState::Normal);
  done->titleLabel()->setFont(ui::Font::systemFont(13));
  done->setTitleColor(rows::kValueColour, ui::ControlState::Normal);
  done->setBackgroundImage(ui::Image::named("butten_corner"), ui::ControlState::Normal);
  done->setBackgroundImage(ui::Image::named("butten_corner_blue_h"), ui::ControlState::Highlighted);
  done->addTarget(weakSelf(), &TQSaleCarView::onClickSalesPanel, ui::ControlEvent::TouchUpInside);
  salesPicker_->addSubview(done);
  // Placed below the 30-point strip that holds the "完成" button.
  salesPickerView_ = ui::PickerView::create({0, 30, width, 150});
  salesPickerView_->setTag(kTagSalesPicker);
  salesPickerView_->setDataSource(std::static_pointer_cast<TQSaleCarView>(self()));
  salesPickerView_->setDelegate(std::static_pointer_cast<TQSaleCarView>(self()));
  salesPicker_->addSubview(salesPickerView_);
  auto dotted = ui::ImageView::create({0, 0, width, rows::hairlineWidth()});
  dotted->setImage(ImageViewExpand::createDottedLineView(*dotted));
  salesPicker_->addSubview(dotted);
  return salesView_;
}

// Opens or closes the panel, judging by its present height rather than a flag. On opening, it also
// turns the picker to the person in the record.
void TQSaleCarView::onClickSalesPanel() {
  if (salesPersonList_.size() < 2) return;
  const bool opening = salesPicker_->frame().height() == 0;
  ViewUtil::setHeight(*salesPicker_, opening ? kSalesPanelHeight : 0);
  // Read after the panel's height has changed: closed, the section is 45 points high again, and
  // restack then moves the sections to fit.
  ViewUtil::setHeight(*salesView_, salesPicker_->frame().maxY());
  restack();
  if (!opening) return;
  // Stays 0 when no person is recorded or the recorded one is not in the list, so the picker then
  // shows the first person. The record itself is not changed by this method.
  int row = 0;
  const auto& current = mCarInfoEdit_->salesPerson;
  // Ids compare by value: the server sends them as numbers or as text.
  const bool known = current && !base::isAbsentOrNull(current->salesid);
  // The known flag in the condition keeps the loop from touching a missing person, and an absent
  // id from being compared as a number.
  for (std::size_t n = 0; known && n < salesPersonList_.size(); ++n) {
    if (base::integerValue(salesPersonList_[n]->salesid) == base::integerValue(current->salesid)) {
      row = int(n);
      break;
    }
  }
  salesPickerView_->selectRow(row, 0, false);
}

int TQSaleCarView::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

int TQSaleCarView::pickerViewNumberOfRowsInComponent(ui::PickerView&, int) {
  return int(salesPersonList_.size());
}

std::optional<std::string> TQSaleCarView::pickerViewTitleForRow(ui::PickerView&, int row, int) {
  // The sign is tested before the cast, because a negative row would turn into a huge unsigned
  // number.
  if (row < 0 || std::size_t(row) >= salesPersonList_.size()) return std::nullopt;
  return salesPersonText(*salesPersonList_[std::size_t(row)]);
}

void TQSaleCarView::pickerViewDidSelectRow(ui::PickerView&, int row, int) { pickSalesPerson(row); }

// Writes the person to the record and the row's text together. A row outside the list, as an empty
// list would give, leaves both alone.
void TQSaleCarView::pickSalesPerson(int row) {
  if (row < 0 || std::size_t(row) >= salesPersonList_.size()) return;
  const auto& person = salesPersonList_[std::size_t(row)];
  mCarInfoEdit_->set(&TQCarInfoEditModel::salesPerson, person);
  salesTextField_->setText(salesPersonText(*person));
}
