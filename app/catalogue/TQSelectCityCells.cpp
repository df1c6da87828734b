/*
 * Builds the rows of a city picker: a location line, buttons for recent cities, a three-column
 * grid of hot groups, and text rows with a tick. The cells lay themselves out in initWithFrame
 * from the size passed to create, starting with the shared base setup. The two button cells load
 * their own areas while being built and tag each button with its index in areas_, so a tap can be
 * turned back into the area reported to the delegate. Text rows are filled afterwards through
 * makeView, which picks the text and the tick from the dynamic type of the model.
 */
#include "app/catalogue/TQSelectCityCells.h"

#include <cmath>

#include "app/catalogue/TQAreaListModel.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQCountyModel.h"
#include "app/catalogue/TQHotAreaModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/core/session/TQAreaModel.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSelectCityCell)
QV_REGISTER_CLASS(TQLocationCell)
QV_REGISTER_CLASS(TQRecentCityCell)
QV_REGISTER_CLASS(TQHotAreaCell)
QV_REGISTER_CLASS(TQTextCell)

namespace {

constexpr double kButtonWidth = 70;
constexpr double kCityButtonHeight = 27;
// One grid line is the 27-point button plus a 10-point gap, so a change to kCityButtonHeight has
// to be weighed against this value.
constexpr double kHotLineHeight = 37;
constexpr double kHotTop = 10;
constexpr double kTextRowHeight = 44;

// A missing id becomes 0, so callers that must tell "no id" from a real match need their own check
// for 0 or for empty text.
long long cityIdOf(const std::optional<std::string>& text) {
  return text ? base::integerValueOfText(*text) : 0;
}

}  // namespace

// ---- Shared ----

void TQSelectCityCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  // The system selection look is turned off; the location and text rows colour their content view
  // themselves in setHighlighted.
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// Scales a 15-point margin with the screen width, not the cell width: 15 on a 320-point screen,
// about 17.6 on a 375-point one.
double TQSelectCityCell::buttonInset() { return 15 * (ui::Screen::main().bounds().width() / 320); }

std::shared_ptr<ui::Button> TQSelectCityCell::cityButton(const ui::Point& origin,
                                                         const std::string& title, int tag) {
  auto button = ui::Button::create(ui::ButtonType::Custom,
                                   {origin.x, origin.y, kButtonWidth, kCityButtonHeight});
  // The tag carries the index into the calling cell's areas_, which the click handlers read back.
  button->setTag(tag);
  button->setTitle(title, ui::ControlState::Normal);
  button->setTitleColor(kTextColor, ui::ControlState::Normal);
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  button->setBackgroundColor(ui::Color::clear());
  button->layer()->setBorderWidth(0.3);
  button->layer()->setBorderColor(ui::Color::gray());
  button->layer()->setCornerRadius(5);
  contentView()->addSubview(button);
  return button;
}

// ---- Location ----

std::shared_ptr<TQLocationCell> TQLocationCell::create(ui::TableViewCellStyle style,
                                                       const std::string& reuseIdentifier,
                                                       const ui::Size& size) {
  return ui::makeView<TQLocationCell>({0, 0, size.width, size.height}, style, reuseIdentifier);
}

void TQLocationCell::initWithFrame(const ui::Rect& frame) {
  TQSelectCityCell::initWithFrame(frame);
  auto icon = ui::ImageView::create(ui::Image::named("screening_coordinate"));
  const ui::Size iconSize = icon->frame().size;
  icon->setFrame({15, (frame.height() - iconSize.height) / 2, iconSize.width, iconSize.height});
  icon->setUserInteractionEnabled(false);
  contentView()->addSubview(icon);

  const double iconRight = icon->frame().maxX();
  // The label starts 10 points after the icon and ends 20 before the right edge. With the icon
  // ending at 30 in a 320-point cell, it starts at 40 and is 260 wide.
  labAddress_ =
      ui::Label::create({iconRight + 10, 0, frame.width() - iconRight - 30, frame.height()});
  labAddress_->setFont(ui::Font::systemFont(15));
  labAddress_->setTextColor(kTextColor);
  // A long address shrinks to as little as half the font size before it is cut off.
  labAddress_->setAdjustsFontSizeToFitWidth(true);
  labAddress_->setMinimumScaleFactor(0.5);
  // Placeholder shown until setTitle replaces it.
  labAddress_->setText("正在定位...");
  contentView()->addSubview(labAddress_);
}

void TQLocationCell::setTitle(const std::string& title) { labAddress_->setText(title); }

void TQLocationCell::setHighlighted(bool highlighted, bool animated) {
  TQSelectCityCell::setHighlighted(highlighted, animated);
  if (contentView())
    contentView()->setBackgroundColor(highlighted ? kLineColor : ui::Color::white());
}

// ---- Recent cities ----

std::shared_ptr<TQRecentCityCell> TQRecentCityCell::create(ui::TableViewCellStyle style,
                                                           const std::string& reuseIdentifier,
                                                           const ui::Size& size) {
  return ui::makeView<TQRecentCityCell>({0, 0, size.width, size.height}, style, reuseIdentifier);
}

void TQRecentCityCell::initWithFrame(const ui::Rect& frame) {
  TQSelectCityCell::initWithFrame(frame);
  // The list is read once, here, and the buttons are made from it, so a cell built earlier does
  // not pick up areas that become recent later.
  areas_ = TQAreaModel::currentRecentlyAreas();
  // A third of the width inside two 15-point margins. The recent buttons stay on one line: at 320
  // points they start at 15, about 111.7 and about 208.3.
  const double step = (frame.width() - 30) / 3;
  for (size_t i = 0; i < areas_.size(); ++i) {
    auto button =
        cityButton({buttonInset() + double(i) * step, (frame.height() - kCityButtonHeight) / 2},
                   areas_[i]->cName.value_or(""), int(i));
    button->addTarget(this, &TQRecentCityCell::onClickCityBtn, ui::ControlEvent::TouchUpInside);
  }
}

void TQRecentCityCell::setDelegate(std::shared_ptr<TQRecentCityCellDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQRecentCityCell::setDelegate");
  delegate_ = delegate;
}

void TQRecentCityCell::onClickCityBtn(ui::Control& sender) {
  const size_t index = size_t(sender.tag());
  // A negative tag turns into a huge size_t, so this one test rejects indexes off either end.
  if (index >= areas_.size()) return;
  if (auto listener = delegate()) listener->recentCityCell(*this, areas_[index]);
}

// ---- Hot-area groups ----

double TQHotAreaCell::heightForCount(size_t groups) {
  // Rounds up to whole lines of three and adds the top margin: 7 groups need 3 lines, 37 * 3 + 10
  // = 121 points. No groups still gives 10.
  return kHotLineHeight * std::ceil(double(groups) / 3) + kHotTop;
}

std::shared_ptr<TQHotAreaCell> TQHotAreaCell::create(ui::TableViewCellStyle style,
                                                     const std::string& reuseIdentifier,
                                                     const ui::Size& size) {
  return ui::makeView<TQHotAreaCell>({0, 0, size.width, size.height}, style, reuseIdentifier);
}

void TQHotAreaCell::initWithFrame(const ui::Rect& frame) {
  // Must come before the base setup, because the number of groups decides the frame height passed
  // to it. The height given to create is not used.
  areas_ = TQAreaListModel::loadModel()->HotAera;
  TQSelectCityCell::initWithFrame({frame.origin, {frame.width(), heightForCount(areas_.size())}});
  const double step = (frame.width() - 30) / 3;
  for (size_t i = 0; i < areas_.size(); ++i) {
    const ui::Point origin{buttonInset() + double(i % 3) * step,
                           kHotLineHeight * double(i / 3) + kHotTop};
    auto button = cityButton(origin, areas_[i]->HN.value_or(""), int(i));
    button->addTarget(this, &TQHotAreaCell::onClickCityBtn, ui::ControlEvent::TouchUpInside);
  }
}

void TQHotAreaCell::setDelegate(std::shared_ptr<TQHotAreaCellDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQHotAreaCell::setDelegate");
  delegate_ = delegate;
}

void TQHotAreaCell::onClickCityBtn(ui::Control& sender) {
  const size_t index = size_t(sender.tag());
  if (index >= areas_.size()) return;
  if (auto listener = delegate()) listener->TQHotAreaCellDidSelectedHotArea(*this, areas_[index]);
}

// ---- Text rows ----

std::shared_ptr<TQTextCell> TQTextCell::create(ui::TableViewCellStyle style,
                                               const std::string& reuseIdentifier,
                                               const ui::Size& size) {
  return ui::makeView<TQTextCell>({0, 0, size.width, size.height}, style, reuseIdentifier);
}

void TQTextCell::initWithFrame(const ui::Rect& frame) {
  TQSelectCityCell::initWithFrame(frame);
  cellSize_ = frame.size;
  labText_ = ui::Label::create({15, 0, 150, kTextRowHeight});
  labText_->setFont(ui::Font::systemFont(15));
  labText_->setTextColor(kTextColor);
  labText_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(labText_);

  // The tick is centred on the height passed in, while the label and the separator use the fixed
  // 44 points, so the parts line up only in rows 44 high.
  ivSelect_ = ui::ImageView::create({cellSize_.width - 40, (cellSize_.height - 13) / 2, 13, 13});
  ivSelect_->setImage(ui::Image::named("screening_radio"));
  ivSelect_->setHidden(true);
  contentView()->addSubview(ivSelect_);

  const double hairline = ui::Screen::main().hairline();
  // Sits inside the bottom edge of the row, one hairline thick, and runs from the label's left
  // edge to the right end of the cell.
  auto line = ui::View::create({15, kTextRowHeight - hairline, cellSize_.width - 15, hairline});
  line->setBackgroundColor(kLineColor);
  line->setUserInteractionEnabled(false);  // a touch on it is a touch on the row
  contentView()->addSubview(line);
}

void TQTextCell::isSelectedItem(bool selected) {
  ivSelect_->setHidden(!selected);
  labText_->setTextColor(selected ? kMarkedColor : kTextColor);
}

// The tick's visibility is the only record of the marked state, so it has to be changed through
// isSelectedItem to keep the text colour in step.
bool TQTextCell::isMarked() const { return !ivSelect_->isHidden(); }

void TQTextCell::makeView(const std::string& identifier, const std::string& labelIdentifier,
                          const std::shared_ptr<base::Model>& model,
                          const std::shared_ptr<TQAreaModel>& newArea,
                          const std::shared_ptr<TQAreaModel>& currentArea) {
  // A row whose identifiers differ is left exactly as it was, tick included.
  if (identifier != labelIdentifier) return;
  // Clears the tick of a reused row before the null check, so a row without a model does not keep
  // the previous one.
  isSelectedItem(false);
  if (!model) return;
  bool marked = false;
  if (auto* group = dynamic_cast<const TQHotAreaModel*>(model.get())) {
    // Hot groups get only their text here and stay unticked.
    labText_->setText(group->HN.value_or(""));
  } else if (auto* province = dynamic_cast<const TQProvinceModel*>(model.get())) {
    labText_->setText(province->PN.value_or(""));
    if (currentArea) {
      // The empty-pid test keeps a missing id, which reads as 0, from matching a province whose PI
      // is 0. The country row is excluded by name, leaving it to the second test.
      const bool sameProvince = currentArea->pid && !currentArea->pid->empty() &&
                                cityIdOf(currentArea->pid) == province->PI &&
                                province->PN != "全国";
      // The whole country is what an empty area stands for.
      const bool wholeCountry =
          province->PI == 0 && currentArea->isNull() && (!newArea || newArea->isNull());
      // A newArea that holds something unticks the country row but has no effect on the other
      // provinces. Without a currentArea no province is ticked.
      marked = sameProvince || wholeCountry;
    }
  } else if (auto* city = dynamic_cast<const TQCityModel*>(model.get())) {
    labText_->setText(city->CN.value_or(""));
    // An area without a cid reads as 0, so the test on CI stops it from ticking a city numbered 0.
    marked = currentArea && city->CI != 0 && cityIdOf(currentArea->cid) == city->CI;
  } else if (auto* county = dynamic_cast<const TQCountyModel*>(model.get())) {
    labText_->setText(county->countyName.value_or(""));
    // Here 0 does count as a match: a row with countyid 0 is ticked when the current area names no
    // county.
    marked = currentArea && cityIdOf(currentArea->countyid) == county->countyid;
  }
  isSelectedItem(marked);
}

void TQTextCell::setHighlighted(bool highlighted, bool animated) {
  TQSelectCityCell::setHighlighted(highlighted, animated);
  if (contentView())
    contentView()->setBackgroundColor(highlighted ? kLineColor : ui::Color::white());
}
