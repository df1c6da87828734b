/*
 * Builds a table row of centred text columns with a thin line along its lower edge. The two
 * factories pass a flag that fixes the column count and font size for the cell's life;
 * initWithFrame creates the labels from it, and layoutSubviews places them again at each layout,
 * so the columns follow the row's width.
 */
#include "app/services/TQDataDetailCell.h"

#include "platform/ui/font.h"
#include "platform/ui/label.h"

namespace {

const ui::Color kCellTextColor = ui::Color::fromRGB(60, 60, 60);
const ui::Color kCellLineColor = ui::Color::fromRGB(236, 236, 236);
constexpr double kCellLineHeight = 1;
constexpr double kCustomInset = 10;

}  // namespace

std::shared_ptr<TQDataDetailCell> TQDataDetailCell::initWithStyle(
    const std::string& reuseIdentifier, double width) {
  return ui::makeView<TQDataDetailCell>({0, 0, width, kRowHeight}, reuseIdentifier, false);
}

std::shared_ptr<TQDataDetailCell> TQDataDetailCell::initWithCustomStyle(
    const std::string& reuseIdentifier, double width) {
  return ui::makeView<TQDataDetailCell>({0, 0, width, kRowHeight}, reuseIdentifier, true);
}

TQDataDetailCell::TQDataDetailCell(const std::string& reuseIdentifier, bool custom)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier), custom_(custom) {}

void TQDataDetailCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  const ui::Font font = ui::Font::systemFont(custom_ ? 13 : 15);
  // Creation order is column order, and the header's accessors read labels_ by these positions.
  for (int i = 0; i < (custom_ ? 4 : 3); ++i) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(kCellTextColor);
    label->setTextAlignment(ui::TextAlignment::Center);
    contentView()->addSubview(label);
    labels_.push_back(label);
  }
  line_ = ui::View::create();
  line_->setBackgroundColor(kCellLineColor);
  contentView()->addSubview(line_);
  layoutSubviews();
}

void TQDataDetailCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = bounds().width();
  const double height = bounds().height();
  if (custom_) {
    // The inset comes off both sides, then widens the first column: at 320 points a column is 75,
    // the first runs from 10 to 95 and the last ends at 320.
    const double column = (width - 2 * kCustomInset) / 4;
    labels_[0]->setFrame({kCustomInset, 0, column + kCustomInset, height});
    for (std::size_t i = 1; i < labels_.size(); ++i)
      labels_[i]->setFrame({labels_[i - 1]->frame().maxX(), 0, column, height});
  } else {
    const double column = width / 3;
    for (std::size_t i = 0; i < labels_.size(); ++i)
      labels_[i]->setFrame({double(i) * column, 0, column, height});
  }
  line_->setFrame({0, height - kCellLineHeight, width, kCellLineHeight});
}
