/*
 * Lays out one suggestion row from either kind of entry. initWithFrame() creates both labels once,
 * and makeView() then fills them and divides the row's width between them: a brand name gets the
 * full width, while a keyword gives way to its result count.
 */
#include "app/market/TQSearchCell.h"

#include "app/catalogue/TQBrandModel.h"
#include "app/core/util/StringUtil.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQSearchCell)

namespace {

constexpr double kSearchCellInset = 15;

}  // namespace

std::shared_ptr<TQSearchCell> TQSearchCell::create(const ui::Rect& frame,
                                                   ui::TableViewCellStyle style,
                                                   const std::string& reuseIdentifier) {
  return ui::makeView<TQSearchCell>(frame, style, reuseIdentifier);
}

void TQSearchCell::initWithFrame(const ui::Rect& frame) {
  // Kept because makeView() later works out the full name width from this original frame.
  cellFrame_ = frame;
  ui::TableViewCell::initWithFrame(frame);
  const double w = frame.width();
  const double h = frame.height();
  contentView()->setFrame({0, 0, w, h});
  contentView()->setBackgroundColor(ui::Color::white());
  // The built-in selection look is off; setHighlighted() paints the pressed state itself.
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);

  labName_ = ui::Label::create({kSearchCellInset, 10, w - 2 * kSearchCellInset, h - 20});
  labName_->setFont(ui::Font::systemFont(15));
  labName_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(labName_);

  labCount_ = ui::Label::create({bounds().width() - 60, 10, 45, 30});
  labCount_->setFont(ui::Font::systemFont(14));
  labCount_->setTextColor(ui::Color::fromRGB(170, 170, 170));
  labCount_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(labCount_);
}

void TQSearchCell::makeView(const Entry& entry, bool) {
  if (const auto* brand = std::get_if<std::shared_ptr<TQBrandModel>>(&entry)) {
    if (!*brand) return;
    labName_->setText((*brand)->Name.value_or(""));
    ui::Rect name = labName_->frame();
    // A keyword shown earlier in this cell may have narrowed the label, so the full width is
    // restored.
    name.size.width = cellFrame_.width() - 2 * kSearchCellInset;
    labName_->setFrame(name);
    return;
  }
  const auto& dictionary = std::get<base::Json>(entry);
  if (!dictionary.is_object()) return;
  labName_->setText(base::stringValue(base::member(dictionary, "keyword")));
  const std::string count =
      "约" + base::stringValue(base::member(dictionary, "numfound")) + "个结果";
  labCount_->setText(count);
  ui::Rect countFrame = labCount_->frame();
  // The count is measured first, because its left edge limits the name. In a row 320 wide with a
  // count 80 wide, the count starts at 320 - 15 - 80 = 225; the name is 225 - 20 = 205 wide and,
  // starting at 15, ends at 220, five points before the count.
  countFrame.size.width = StringUtil::sizeWithFontEX(count, labCount_->font()).width;
  countFrame.origin.x = contentView()->bounds().width() - kSearchCellInset - countFrame.width();
  labCount_->setFrame(countFrame);
  ui::Rect name = labName_->frame();
  name.size.width = countFrame.minX() - 20;
  labName_->setFrame(name);
}

void TQSearchCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  contentView()->setBackgroundColor(highlighted ? ui::Color::fromRGB(240, 240, 240)
                                                : ui::Color::white());
}
