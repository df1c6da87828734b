/*
 * Builds and fills the three kinds of car picker row. The create functions size the cell and its
 * content view through makeCell, and initWithFrame makes the subviews; the setters use those
 * subviews directly, so they need an initialised cell. Filling a row recomputes its layout from
 * the current bounds and ends with placeLine, which keeps the bottom line in place when a reused
 * cell has another height.
 */
#include "app/catalogue/TQCarPickerCells.h"

#include <limits>

#include "app/core/util/StringUtil.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/ImageUtil.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQCarPickerCell)
QV_REGISTER_CLASS(TQBrandCell)
QV_REGISTER_CLASS(TQSeriesCell)
QV_REGISTER_CLASS(TQModelCell)

namespace {

const ui::Color kLightGrey = ui::Color::fromRGB(220, 223, 228);
const ui::Color kPickerBlue = ui::Color::fromRGB(11, 149, 255);
const ui::Color kSlate = ui::Color::fromRGB(74, 87, 108);
const ui::Color kDarkGrey = ui::Color::fromRGB(51, 51, 51);
const ui::Color kPickerOrange = ui::Color::fromRGB(250, 140, 0);
constexpr double kMargin = 15;
// Height limit for measuring text, so that only the width constrains it.
constexpr double kUnlimited = std::numeric_limits<double>::max();

std::shared_ptr<ui::Label> makeLabel(double fontSize, const ui::Color& color, int lines) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(fontSize));
  label->setTextColor(color);
  label->setBackgroundColor(ui::Color::clear());
  label->setNumberOfLines(lines);
  // Has to agree with the CharWrap that TQBrandCell::setImageUrl measures with, or the computed
  // height may not fit the drawn text.
  if (lines == 0) label->setLineBreakMode(ui::LineBreakMode::CharWrap);
  return label;
}

std::shared_ptr<ui::ImageView> makeIcon(double side, double cellHeight) {
  // Centres the icon vertically: a side of 30 in a cell 50 high gives a y of 10.
  auto icon = ui::ImageView::create({kMargin, (cellHeight - side) / 2, side, side});
  icon->setBackgroundColor(ui::Color::clear());
  return icon;
}

// Makes a cell of the given size, content included.
template <class Cell, class... Args>
std::shared_ptr<Cell> makeCell(const ui::Size& size, Args&&... args) {
  auto cell = ui::makeView<Cell>({0, 0, size.width, size.height}, std::forward<Args>(args)...);
  // Sized at once because TQSeriesCell::setImageUrl takes its height from the content view, not
  // from the cell.
  cell->contentView()->setFrame({0, 0, size.width, size.height});
  return cell;
}

}  // namespace

// ---- The shared row ----

void TQCarPickerCell::initWithFrame(const ui::Rect& frame) {
  TableViewCell::initWithFrame(frame);
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  // Made with an empty frame; placeLine gives it its position.
  vLine_ = ViewUtil::initLineWithFrame<ui::View>({}, kLightGrey);
  contentView()->addSubview(vLine_);
  placeLine();
}

void TQCarPickerCell::placeLine() {
  const double width = bounds().width();
  const double pixel = ui::Screen::main().hairline();
  // Starts at the left margin and runs to the right edge: in a cell 320 wide, x is 15 and the
  // width 305. Subtracting the hairline keeps it inside the cell.
  vLine_->setFrame({kMargin, bounds().height() - pixel, width - kMargin, pixel});
}

void TQCarPickerCell::setHighlighted(bool highlighted, bool animated) {
  TableViewCell::setHighlighted(highlighted, animated);
  contentView()->setBackgroundColor(highlighted ? kLightGrey : ui::Color::white());
}

// ---- Brand ----

std::shared_ptr<TQBrandCell> TQBrandCell::create(ui::TableViewCellStyle style,
                                                 std::string reuseIdentifier,
                                                 const ui::Size& size) {
  return makeCell<TQBrandCell>(size, style, std::move(reuseIdentifier));
}

void TQBrandCell::initWithFrame(const ui::Rect& frame) {
  TQCarPickerCell::initWithFrame(frame);
  ivIcon_ = makeIcon(30, frame.height());
  contentView()->addSubview(ivIcon_);
  labTitle_ = makeLabel(15, kDarkGrey, 0);
  contentView()->addSubview(labTitle_);
}

void TQBrandCell::setImageUrl(const std::optional<std::string>& url, const std::string& title) {
  FadeImageLoading::setImageWithURL(*ivIcon_, url, ui::Image::named("screen_picture"), false,
                                    net::kImageRetryFailed);
  labTitle_->setText(title);
  const double x = ivIcon_->frame().maxX() + kMargin;
  // The icon ends at 45 and the text starts at 60; in a cell 320 wide the width is 245, so the
  // text ends at 305 and leaves 15 on the right.
  const double width = bounds().width() - ivIcon_->frame().maxX() - 30;
  // Measured with the label's own font and the width just computed, so half of the remaining
  // height centres the text.
  const double height = StringUtil::sizeWithFontEX(title, labTitle_->font(), {width, kUnlimited},
                                                   int(ui::LineBreakMode::CharWrap))
                            .height;
  labTitle_->setFrame({x, (bounds().height() - height) / 2, width, height});
  placeLine();
}

// ---- Series ----

std::shared_ptr<TQSeriesCell> TQSeriesCell::create(ui::TableViewCellStyle style,
                                                   std::string reuseIdentifier,
                                                   const ui::Size& size, unsigned type) {
  return makeCell<TQSeriesCell>(size, style, std::move(reuseIdentifier), type);
}

void TQSeriesCell::initWithFrame(const ui::Rect& frame) {
  TQCarPickerCell::initWithFrame(frame);
  const double width = frame.width(), height = frame.height();
  ivIcon_ = makeIcon(45, height);
  contentView()->addSubview(ivIcon_);
  labTitle_ = makeLabel(15, kDarkGrey, 1);
  contentView()->addSubview(labTitle_);
  labPrice_ = makeLabel(12, kPickerOrange, 1);
  contentView()->addSubview(labPrice_);
  // For other types btnMore_ stays null, so users of btnMore() must allow for that.
  if (type_ != 0) return;
  btnMore_ = ui::Button::create({width - kMoreButtonWidth, 0, kMoreButtonWidth, height});
  btnMore_->setBackgroundColor(ui::Color::white());
  // The background colour is not tied to a control state, so the pressed look comes from a plain
  // grey image of the button's size.
  btnMore_->setBackgroundImage(ImageUtil::imageWithColor(kLightGrey, btnMore_->bounds().size),
                               ui::ControlState::Highlighted);
  btnMore_->setImage(ui::Image::named("screening_car_more"), ui::ControlState::Normal);
  btnMore_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
      {0, (height - 22) / 2, ui::Screen::main().hairline(), 22}, kLightGrey));
  btnMore_->addTarget(this, &TQSeriesCell::onClickMoreBtn, ui::ControlEvent::TouchUpInside);
  contentView()->addSubview(btnMore_);
}

void TQSeriesCell::setDelegate(std::shared_ptr<TQSeriesCellDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSeriesCell::setDelegate");
  // Kept weakly: the cell does not prolong its listener's life, and once that is gone a tap on the
  // button does nothing.
  delegate_ = delegate;
}

void TQSeriesCell::onClickMoreBtn(ui::Control& sender) {
  if (auto listener = delegate()) {
    // The cast holds because btnMore_ is the only control registered with this handler.
    listener->seriesCellDelegate(*this, static_cast<ui::Button&>(sender));
  }
}

void TQSeriesCell::setImageUrl(const std::optional<std::string>& url, const std::string& title,
                               const std::optional<std::string>& price) {
  labTitle_->setText(title);
  labPrice_->setText(price);
  const bool hasImage = url && !url->empty();
  // Set on every fill, in both directions, as a reused row may have had the opposite state.
  ivIcon_->setHidden(!hasImage);
  const double x = hasImage ? ivIcon_->frame().maxX() + kMargin : kMargin;
  // In a cell 320 wide without an image, x is 15 and the width 245, ending at 260, 13 before the
  // button at 273. With an image x is 75 and the width 185, with the same end. The button's width
  // is left free for every type.
  labTitle_->setFrame({x, (contentView()->bounds().height() - 20) / 2,
                       bounds().width() - x - 13 - kMoreButtonWidth, 20});
  placeLine();
}

void TQSeriesCell::setHighlighted(bool highlighted, bool animated) {
  TQCarPickerCell::setHighlighted(highlighted, animated);
  // The base repaints only the content's background, so the label colours are switched here.
  labTitle_->setTextColor(highlighted ? kPickerBlue : kSlate);
  labPrice_->setTextColor(highlighted ? kPickerBlue : kPickerOrange);
}

// ---- Spec level ----

std::shared_ptr<TQModelCell> TQModelCell::create(ui::TableViewCellStyle style,
                                                 std::string reuseIdentifier, const ui::Size& size,
                                                 unsigned numberType) {
  return makeCell<TQModelCell>(size, style, std::move(reuseIdentifier), numberType);
}

void TQModelCell::initWithFrame(const ui::Rect& frame) {
  TQCarPickerCell::initWithFrame(frame);
  // From here on the presence of ivIcon_, not numberType_, tells showTick and setTitle whether the
  // row has a tick.
  if (numberType_ == 0) {
    ivIcon_ = makeIcon(24, frame.height());
    contentView()->addSubview(ivIcon_);
  }
  labTitle_ = makeLabel(15, kDarkGrey, 0);
  contentView()->addSubview(labTitle_);
}

void TQModelCell::showTick() {
  if (!ivIcon_) return;
  ivIcon_->setImage(ui::Image::named(isSelectedCell_ ? "screening_mchoice_selected"
                                                     : "screening_mchoice_unselected"));
}

// The colour changes in both modes, while showTick does nothing in a row without an icon.
void TQModelCell::setIsSelectedCell(bool selected) {
  isSelectedCell_ = selected;
  showTick();
  labTitle_->setTextColor(selected ? kPickerBlue : kSlate);
}

void TQModelCell::setTitle(const std::string& title) {
  const double height = bounds().height();
  double x0 = 0;
  if (ivIcon_) {
    showTick();
    // Centred again for the current height; the 24 must match the side given to makeIcon.
    ViewUtil::setMinY(*ivIcon_, (height - 24) / 2);
    x0 = ivIcon_->frame().maxX();
  }
  labTitle_->setText(title);
  // The width is set first because sizeToFit wraps within it, and the position last because
  // sizeToFit changes the size. In a cell 320 wide with an icon, x0 is 39, the width 251 and the
  // start 54; without one they are 0, 290 and 15. Both reach 305 at most.
  ViewUtil::setWidth(*labTitle_, bounds().width() - x0 - 30);
  labTitle_->sizeToFit();
  ViewUtil::setMinX(*labTitle_, x0 + kMargin);
  ViewUtil::setKz_centerY(*labTitle_, height / 2);
  placeLine();
}
