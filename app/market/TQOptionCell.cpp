/*
 * Draws one row of an option list: a title, an optional second line, a selection mark and a bottom
 * line. The cell type, fixed at creation, decides the mark: 1 has a check on the right, 2 a circle
 * on the left, 0 none. Subviews are built once, then laid out again whenever a title is set, since
 * table rows are reused. The title must be set before the subtitle, which takes its position from
 * the title and moves it up. The filter variant picks the cell type from the filter's item type
 * and fills the row from an option.
 */
#include "app/market/TQOptionCell.h"

#include "app/records/TQFilterItemModel.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"

namespace {

constexpr double kOptionInset = 15;
constexpr double kCheckSide = 13;
constexpr double kCircleSide = 24;
const ui::Color kOptionTitleColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kOptionChosenColor = ui::Color::fromRGB(11, 149, 255);
const ui::Color kOptionLineColor = ui::Color::fromRGB(220, 223, 228);

// Moves the view without resizing it, so its height must be final by now: a 24-point circle in a
// 44-point row gets y = 10.
void centreVertically(ui::View& view, double height) {
  ViewUtil::setMinY(view, (height - view.frame().height()) / 2);
}

}  // namespace

std::shared_ptr<TQOptionCell> TQOptionCell::create(ui::TableViewCellStyle style,
                                                   const std::string& reuseIdentifier,
                                                   const ui::Size& size, unsigned cellType) {
  return ui::makeView<TQOptionCell>({{0, 0}, size}, style, reuseIdentifier, cellType);
}

// Reads cellType_, so the constructor must have set it before this runs.
void TQOptionCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto content = contentView();
  const double width = frame.width(), height = frame.height();

  labTitle_ = ViewUtil::initWithClearFrame<ui::Label>({});
  labTitle_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  labTitle_->setTextColor(kOptionTitleColor);
  labTitle_->setFont(ui::Font::systemFont(15));
  labTitle_->setNumberOfLines(0);
  content->addSubview(labTitle_);

  labSubTitle_ = ViewUtil::initWithClearFrame<ui::Label>({});
  labSubTitle_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  labSubTitle_->setTextColor(ui::Color::fromRGB(170, 170, 170));
  labSubTitle_->setFont(ui::Font::systemFont(11));
  labSubTitle_->setNumberOfLines(0);
  content->addSubview(labSubTitle_);

  // Only the mark of this cell's type is created and the other pointer stays null, so code that
  // uses ivCheck_ or ivCircle_ must test cellType_ first.
  if (cellType_ == 1) {
    ivCheck_ = ViewUtil::initWithClearFrame<ui::ImageView>(
        {width - kOptionInset - kCheckSide, (height - kCheckSide) / 2, kCheckSide, kCheckSide});
    content->addSubview(ivCheck_);
  } else if (cellType_ == 2) {
    ivCircle_ = ViewUtil::initWithClearFrame<ui::ImageView>(
        {kOptionInset, (height - kCircleSide) / 2, kCircleSide, kCircleSide});
    content->addSubview(ivCircle_);
  }
  ivArrow_ = ui::ImageView::create(ui::Image::named("arrow"));
  ivArrow_->setFrame({width - kOptionInset - 8.5, (height - 14) / 2, 8.5, 14});
  ivArrow_->setHidden(true);
  content->addSubview(ivArrow_);

  // The line is one device pixel thick: at two pixels per point it is 0.5 high and starts at
  // height - 0.5. It begins at the inset and runs to the right edge.
  const double pixel = ui::Screen::main().hairline();
  vLine_ = ViewUtil::initLineWithFrame<ui::View>(
      {kOptionInset, height - pixel, width - kOptionInset, pixel}, kOptionLineColor);
  content->addSubview(vLine_);
  // Comes last because it colours the title and sets the mark's image, which must exist by then.
  setIsSelected(false);
}

std::shared_ptr<ui::ImageView> TQOptionCell::mark() const {
  return cellType_ == 1 ? ivCheck_ : cellType_ == 2 ? ivCircle_ : nullptr;
}

void TQOptionCell::setIsSelected(bool selected) {
  isSelected_ = selected;
  labTitle_->setTextColor(selected ? kOptionChosenColor : kOptionTitleColor);
  // A circle shows an image in both states, while a check is simply emptied when the row is not
  // selected.
  if (cellType_ == 2) {
    ivCircle_->setImage(
        ui::Image::named(selected ? "screening_mchoice_selected" : "screening_mchoice_unselected"));
  } else if (cellType_ == 1) {
    ivCheck_->setImage(selected ? ui::Image::named("screening_radio") : nullptr);
  }
}

void TQOptionCell::setTitle(const std::string& title) {
  title_ = title;
  labTitle_->setText(title);
  // Positions are worked out again from the current bounds, because the row may now have another
  // height than at creation.
  auto content = contentView();
  const double height = content->bounds().height();
  const double available = content->bounds().width() - 2 * kOptionInset;
  double x = kOptionInset, width = available;
  if (cellType_ == 2) {
    centreVertically(*ivCircle_, height);
    // In a row 320 wide, 290 is available. A circle leaves 290 - 39 = 251 for the title, starting
    // at x = 54; a check leaves 290 - 13 - 15 = 262, ending 15 before the check.
    width = available - (ivCircle_->frame().width() + kOptionInset);
    x = ivCircle_->frame().maxX() + kOptionInset;
  } else if (cellType_ == 1) {
    centreVertically(*ivCheck_, height);
    width = available - ivCheck_->frame().width() - kOptionInset;
  }
  // The width is fixed and the height zero, so sizeToFit() wraps the text and finds the height,
  // which the centring below needs.
  labTitle_->setFrame({x, 0, width, 0});
  labTitle_->sizeToFit();
  centreVertically(*labTitle_, height);

  const bool custom = title == kCustomTitle;
  ViewUtil::setMaxX(*ivArrow_, content->bounds().width() - kOptionInset);
  centreVertically(*ivArrow_, height);
  ivArrow_->setHidden(!custom);
  // The custom entry shows the arrow in place of a mark. Both are set each time, so a reused row
  // gets its mark back.
  if (auto shown = mark()) shown->setHidden(custom);
  ViewUtil::setMaxY(*vLine_, height);
}

void TQOptionCell::setSubTitle(const std::string& subTitle) {
  subTitle_ = subTitle;
  // A reused row must not keep the second line of its earlier option.
  labSubTitle_->setText(subTitle);
  labSubTitle_->setHidden(subTitle.empty());
  // Without a subtitle the title stays centred, as setTitle() left it.
  if (subTitle.empty()) return;
  const double x = labTitle_->frame().minX();
  labSubTitle_->setFrame({x, 0, contentView()->bounds().width() - x - kOptionInset, 0});
  labSubTitle_->sizeToFit();
  // With two lines the title leaves the centre for a fixed top of 11; a title 18 high puts the
  // subtitle at 11 + 18 + 4 = 33.
  ViewUtil::setMinY(*labTitle_, 11);
  ViewUtil::setMinY(*labSubTitle_, labTitle_->frame().maxY() + 4);
}

// The selection style is None, so the pressed look is this background change.
void TQOptionCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  if (contentView())
    contentView()->setBackgroundColor(highlighted ? kOptionLineColor : ui::Color::white());
}

std::shared_ptr<TQFilterOptionCell> TQFilterOptionCell::create(ui::TableViewCellStyle style,
                                                               const std::string& reuseIdentifier,
                                                               const ui::Size& size,
                                                               unsigned cellType) {
  return ui::makeView<TQFilterOptionCell>({{0, 0}, size}, style, reuseIdentifier, cellType);
}

// The type comes from the filter, not from the option, so the options of one filter share the same
// kind of mark.
unsigned TQFilterOptionCell::cellTypeOf(const TQFilterItemModel& filter) {
  switch (filter.itemType()) {
    case 1:
    case 5:
      return 1;
    case 2:
    case 4:
      return 2;
    default:
      return 0;
  }
}

// The title goes first because setSubTitle() builds on its frame. The selection is read from the
// option itself; the path and the flag are not used.
void TQFilterOptionCell::makeCellWithModel(const TQFilterItemModel& option, ui::IndexPath, bool) {
  setTitle(option.title.value_or(""));
  setIsSelected(option.selected != 0);
  setSubTitle(option.subtitle.value_or(""));
}

std::shared_ptr<TQFilterOptionCell> TQFilterOptionCell::cellOfOption(
    ui::TableView& table, ui::IndexPath path, const TQFilterItemModel& filter,
    const TQFilterItemModel* option, double height, bool lastRow) {
  constexpr const char* kIdentifier = "optionCell";
  // A reused cell keeps the type and size it was created with; the filter and the height count
  // only when a new one is made.
  auto cell = std::dynamic_pointer_cast<TQFilterOptionCell>(table.dequeueReusableCell(kIdentifier));
  if (!cell) {
    cell = create(ui::TableViewCellStyle::Default, kIdentifier, {table.bounds().width(), height},
                  cellTypeOf(filter));
  }
  if (option) cell->makeCellWithModel(*option, path, option->selected != 0);
  // Set for each row, since a reused cell may have been the last row before.
  cell->vLine()->setHidden(lastRow);
  return cell;
}
