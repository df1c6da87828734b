/*
 * Shows one car for sale as a table row and lets the row be dragged left to uncover a panel of
 * equipment labels beneath it. initWithFrame builds the subviews once at a screen-dependent scale,
 * makeView refills them for each car, and configWithData supplies the panel and its width, which
 * is also how far the row travels. The drag recognizer is attached only while a delegate is set;
 * cellPanGes passes its touches to cellViewMoveToX while the finger moves and to cellReset when it
 * lifts. menuViewHidden_ records whether the panel should be out of sight, and the delegate hears
 * when the row reaches either end.
 */
#include "app/market/TQCarInfoCell.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "app/core/network/APIHelper.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/uikit/FadeImageLoading.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_layout.h"

QV_REGISTER_CLASS(TQCarInfoCell)

namespace {

const ui::Color kCellTitleColor = ui::Color::fromRGB(51, 51, 51);
const ui::Color kCellTitleReadColor = ui::Color::fromRGB(119, 119, 119);
const ui::Color kCellTextColor = ui::Color::fromRGB(102, 102, 102);
const ui::Color kCellTextReadColor = ui::Color::fromRGB(170, 170, 170);
const ui::Color kCellPriceColor = ui::Color::fromRGB(255, 102, 51);
const ui::Color kCellPriceReadColor = ui::Color::fromRGB(255, 136, 96);
const ui::Color kCellLineColor = ui::Color::fromRGB(220, 223, 228);
const ui::Color kCellPanelColor = ui::Color::fromRGB(236, 236, 236);
const ui::Color kCellItemOnColor = ui::Color::fromRGB(76, 217, 100);
const ui::Color kCellItemOffColor = ui::Color::fromRGB(141, 142, 144);

constexpr int kCellFavoriteButtonTag = 1;
// Matches the largest count tagTitles can return. refreshPic clears exactly this many view tags,
// so a fourth tag would leave stale pictures behind in a reused row.
constexpr size_t kCellMaxTags = 3;
constexpr int kCellItemsPerColumn = 3;

std::string trimmedOfSpaces(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool presentText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Tag images decoded once per stored picture.
std::shared_ptr<ui::Image> carTagImage(const std::string& title) {
  static std::map<std::string, std::pair<base::Bytes, std::shared_ptr<ui::Image>>> decoded;
  const auto icons = TQCacheManager::getCarListIcons();
  if (!icons) return nullptr;
  const base::Bytes* png = base::dataValue(base::member(*icons, title));
  if (!png) return nullptr;
  auto& entry = decoded[title];
  // The stored bytes are compared with those last decoded, so a replaced picture is decoded afresh
  // while an unchanged one is reused. A decode that gave no image is tried again at the next call.
  if (entry.first != *png || !entry.second) {
    entry.first = *png;
    entry.second = ui::Image::fromData(*png, ui::Screen::main().scale());
  }
  return entry.second;
}

}  // namespace

bool TQCarInfoCell::isWideScreen() { return ui::Screen::main().applicationFrame().width() >= 414; }

double TQCarInfoCell::rowHeight() { return isWideScreen() ? kRowHeight * kWideScale : kRowHeight; }

std::string TQCarInfoCell::menuItemText(long long optionId) {
  static const std::map<long long, const char*> texts = {
      {20, "倒车影像"}, {21, "座椅加热"},  {16, "GPS"},        {13, "定速巡航"},
      {10, "电动天窗"}, {6, "无钥匙启动"}, {19, "电动吸合门"}, {14, "泊车辅助"}};
  const auto found = texts.find(optionId);
  return found == texts.end() ? std::string() : found->second;
}

std::optional<std::string> TQCarInfoCell::stateBadgeText(long long state) {
  static const char* const texts[] = {"在售车", "已售车", "审核中", "未通过", "已过期"};
  // No value and an empty text differ for makeView: below 1 the badge is hidden, while above 5 it
  // is shown without text. State 2 picks texts[1].
  if (state < 1) return std::nullopt;
  return state <= 5 ? texts[state - 1] : "";
}

std::vector<std::string> TQCarInfoCell::tagTitles(const TQCarInfoModel& car) {
  const long long fromtype = base::integerValue(car.fromtype);
  const std::string seller = base::integerValue(car.sourceid) == 1 ? "个人" : "商家";
  // Built in the order the tags were earned, placed right to left from entry 0.
  std::vector<std::string> icons;
  if (fromtype == 50) {
    icons = {"Quellfar", seller};
  } else {
    icons.push_back(fromtype == 55 ? "Marlento认证" : seller);
    if (base::integerValue(car.isbailcar) >= 1) icons.push_back("保障");
    if (base::integerValue(car.creditid) >= 1) icons.push_back("认证");
    // At most one warranty tag, and only while there is room for a third; with both flags set,
    // extrepair wins.
    if (icons.size() <= 2) {
      if (base::integerValue(car.extrepair) == 1)
        icons.push_back("延保");
      else if (base::integerValue(car.haswarranty) == 1)
        icons.push_back("质保");
    }
    // The swaps decide the order on screen, where icons[0] ends up rightmost. For a private seller
    // with the bail and credit flags, 个人, 保障, 认证 becomes 认证, 保障, 个人, so the row reads 个人, 保障, 认证
    // from left to right. With fromtype 55 the first tag stays rightmost and the others read in
    // the order earned to its left.
    if (fromtype == 55 && icons.size() == 3)
      std::swap(icons[1], icons[2]);
    else if (fromtype != 55 && icons.size() == 3)
      std::swap(icons[0], icons[2]);
    else if (fromtype != 55 && icons.size() == 2)
      std::swap(icons[0], icons[1]);
  }
  return {icons.rbegin(), icons.rend()};
}

std::shared_ptr<TQCarInfoCell> TQCarInfoCell::create(ui::TableViewCellStyle style,
                                                     const std::string& reuseIdentifier, long,
                                                     double width) {
  return ui::makeView<TQCarInfoCell>({0, 0, width, rowHeight()}, style, reuseIdentifier, width);
}

TQCarInfoCell::TQCarInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                             double width)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), width_(width) {}

TQCarInfoCell::~TQCarInfoCell() {
  // The recognizer's callback holds a bare this, so it must not stay attached past the cell's
  // life.
  if (panGesture_) removeGestureRecognizer(panGesture_.get());
}

void TQCarInfoCell::initWithFrame(const ui::Rect& frame) {
  ui::TableViewCell::initWithFrame(frame);
  scale_ = isWideScreen() ? kWideScale : 1;
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  contentView()->setFrame({0, 0, width_, rowHeight()});
  panGesture_ = ui::PanGestureRecognizer::create([this](ui::GestureRecognizer& pan) {
    // Measured in contentView because vCellMain_ moves with the drag: its own coordinates would
    // shift under the finger and spoil the travel.
    cellPanGes(pan.state(), pan.locationInView(contentView().get()).x);
  });
  panGesture_->setCancelsTouchesInView(false);
  panGesture_->setDelaysTouchesEnded(false);
  buildSubviews();
}

// At scale 1 the photo spans 5 to 117 across and 5 to 89 down, so the text column starts at x 127,
// with the title at y 10, the subtitle at 34, the detail line at 53 and the price at 69. Subtitle
// and detail line each hang on the label above, while the price hangs on the photo's bottom edge.
void TQCarInfoCell::buildSubviews() {
  const double k = scale_;
  const double m = 5 * k, d = 10 * k, e = 7 * k;
  const ui::Size photo{112 * k, 84 * k};
  const double contentWidth = contentView()->bounds().width();
  const double pixel = ui::Screen::main().hairline();
  auto label = [k](double size, const ui::Color& colour, bool scaled = true) {
    auto made = ViewUtil::initWithClearFrame<ui::Label>({});
    made->setFont(ui::Font::systemFont(scaled ? size * k : size));
    made->setTextColor(colour);
    return made;
  };

  vCellMain_ = ui::View::create(contentView()->bounds());
  vCellMain_->setBackgroundColor(ui::Color::white());

  ivCarPhoto_ = ui::ImageView::create(ui::Rect{{m, m}, photo});
  ivCarPhoto_->setContentMode(ui::ContentMode::ScaleAspectFill);
  ivCarPhoto_->setClipsToBounds(true);
  ivCarPhoto_->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  vCellMain_->addSubview(ivCarPhoto_);

  ivSelect_ = ViewUtil::initWithClearFrame<ui::ImageView>({{0, 0}, photo});
  ivSelect_->setHidden(true);
  ivCarPhoto_->addSubview(ivSelect_);

  labSold_ = label(14, ui::Color::white(), false);
  labSold_->setFrame({{0, 0}, photo});
  labSold_->setBackgroundColor(ui::Color::fromWhite(0, 0.5));
  labSold_->setTextAlignment(ui::TextAlignment::Center);
  labSold_->setText(kSoldText);
  labSold_->setHidden(true);
  ivCarPhoto_->addSubview(labSold_);

  const double badgeWidth = 33 * k, badgeHeight = 14 * k;
  labCarStatus2_ = label(11, ui::Color::white());
  labCarStatus2_->setFrame(
      {photo.width - badgeWidth, photo.height - badgeHeight, badgeWidth, badgeHeight});
  labCarStatus2_->setBackgroundColor(ui::Color::black());
  labCarStatus2_->setTextAlignment(ui::TextAlignment::Center);
  labCarStatus2_->setHidden(true);
  ivCarPhoto_->addSubview(labCarStatus2_);

  statusLabel_ = label(8, ui::Color::white());
  statusLabel_->setFrame({m, m, 20 * k, 10 * k});
  statusLabel_->setBackgroundColor(ui::Color::fromRGB(250, 140, 0));
  statusLabel_->setTextAlignment(ui::TextAlignment::Center);
  statusLabel_->setText("NEW");
  statusLabel_->setHidden(true);
  vCellMain_->addSubview(statusLabel_);

  const double photoRight = ivCarPhoto_->frame().maxX();
  labTitle_ = label(15, kCellTitleColor);
  labTitle_->setFrame({photoRight + d, 2 * m, contentWidth - photoRight - 4 * d, 17 * k});
  labTitle_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  vCellMain_->addSubview(labTitle_);

  // Width 20 is a start value; makeView fits this label to its text and then gives the title what
  // is left.
  labTime_ = label(10, kCellTextReadColor);
  labTime_->setFrame({contentWidth - 20 - d, labTitle_->frame().minY(), 20, 10 * k});
  labTime_->setTextAlignment(ui::TextAlignment::Right);
  labTime_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  vCellMain_->addSubview(labTime_);

  labSubTitle_ = label(12, kCellTextColor);
  labSubTitle_->setFrame({labTitle_->frame().minX(), labTitle_->frame().maxY() + e,
                          contentWidth - photoRight - 2 * d, 12 * k});
  vCellMain_->addSubview(labSubTitle_);

  labText_ = label(10, kCellTextColor);
  labText_->setFrame({labSubTitle_->frame().minX(), labSubTitle_->frame().maxY() + e,
                      labSubTitle_->frame().width(), 10 * k});
  vCellMain_->addSubview(labText_);

  const double priceHeight = 15 * k;
  labPrice_ = label(18, kCellPriceColor);
  labPrice_->setFrame({labText_->frame().minX(), ivCarPhoto_->frame().maxY() - m - priceHeight,
                       100 * k, priceHeight});
  vCellMain_->addSubview(labPrice_);

  labPriceSub_ = label(12, kCellPriceColor);
  labPriceSub_->setFrame({labPrice_->frame().maxX() + m, labPrice_->frame().maxY() - priceHeight,
                          priceHeight, priceHeight});
  labPriceSub_->setText("万");
  vCellMain_->addSubview(labPriceSub_);

  vLine_ = ViewUtil::initLineWithFrame<ui::View>({0, rowHeight() - pixel, contentWidth, pixel},
                                                 kCellLineColor);
  vCellMain_->addSubview(vLine_);

  // White and full-size, it covers the panel that configWithData slips in beneath it; whatever
  // must slide with the row belongs in vCellMain_.
  contentView()->addSubview(vCellMain_);
}

void TQCarInfoCell::makeView(const std::shared_ptr<TQCarInfoModel>& car, bool isShowSelect,
                             bool isShowArea) {
  mCarInfo_ = car;
  ivSelect_->setHidden(!isShowSelect);
  // Without a car the labels and pictures keep their last contents; only the select overlay and
  // mCarInfo_ have changed.
  if (!car) return;
  const double k = scale_;
  const double m = 5 * k, d = 10 * k;
  const double contentWidth = contentView()->bounds().width();

  if (presentText(car->image))
    FadeImageLoading::setImageWithURL(*ivCarPhoto_, car->image, ui::Image::named("display_load"),
                                      true);
  else
    ivCarPhoto_->setImage(ui::Image::named("display_unupload"));

  std::string title, subtitle;
  if (presentText(car->SeriesName) && presentText(car->SpecName)) {
    title = *car->SeriesName;
    subtitle = *car->SpecName;
  } else if (presentText(car->carname)) {
    std::string word;
    bool first = true;
    // Split at single spaces: two spaces in a row make an empty piece, kept as its space.
    const std::string name = trimmedOfSpaces(*car->carname);
    size_t start = 0;
    // The first word becomes the title and the others the subtitle, each followed by a space: "A B
    // C" gives "A" and "B C ". The last pass sets start to size + 1, which ends the loop, and a
    // name of spaces alone yields one empty title.
    while (start <= name.size()) {
      const size_t end = std::min(name.find(' ', start), name.size());
      word = name.substr(start, end - start);
      if (first)
        title = word;
      else
        subtitle += word + " ";
      first = false;
      start = end + 1;
    }
  }
  labTitle_->setText(title);
  labSubTitle_->setText(subtitle);

  std::optional<std::string> date = car->pdate;
  // The place replaces the date when asked for: cname first, then pname, and the date stays if
  // both are blank.
  if (isShowArea) {
    if (presentText(car->cname))
      date = car->cname;
    else if (presentText(car->pname))
      date = car->pname;
  }
  const std::string dateText = date.value_or("");
  labTime_->setText(dateText);
  // The time label is sized first because the title takes the room up to it. With content 320 wide
  // at scale 1 and a text 50 wide, the label starts at 260 and the title, from 127, gets 128.
  const double dateWidth = dateText.empty() ? 0 : ui::sizeOfText(dateText, labTime_->font()).width;
  auto timeFrame = labTime_->frame();
  labTime_->setFrame(
      {contentWidth - dateWidth - d, timeFrame.minY(), dateWidth, timeFrame.height()});
  auto titleFrame = labTitle_->frame();
  labTitle_->setFrame({titleFrame.minX(), titleFrame.minY(),
                       labTime_->frame().minX() - 5 - titleFrame.minX(), titleFrame.height()});

  // A missing registration year leaves the mileage alone rather than a "(null)年".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f万公里", base::doubleValue(car->mileage));
  labText_->setText(presentText(car->registrationdate)
                        ? std::string(buffer) + "/" + *car->registrationdate + "年"
                        : std::string(buffer));

  const double price = base::doubleValue(car->price);
  // Above 1000 the decimals go: 1234.56 prints as 1235, while 1000 itself still prints as 1000.00.
  std::snprintf(buffer, sizeof buffer, price > 1000 ? "%.f" : "%.2f", price);
  const std::string priceText = buffer;
  labPrice_->setText(priceText);
  const double priceWidth = ui::sizeOfText(priceText, labPrice_->font()).width;
  const double priceHeight = 15 * k, unitHeight = 11 * k;
  labPrice_->setFrame({labText_->frame().minX(), ivCarPhoto_->frame().maxY() - m - priceHeight,
                       priceWidth, priceHeight});
  labPriceSub_->setFrame({labPrice_->frame().maxX() + m, labPrice_->frame().maxY() - unitHeight,
                          labPriceSub_->frame().width(), unitHeight});

  labSold_->setHidden(base::integerValue(car->dealertype) != 5);
  const auto badge = stateBadgeText(base::integerValue(car->state));
  labCarStatus2_->setHidden(!badge);
  labCarStatus2_->setText(badge.value_or(""));

  refreshPic();
}

void TQCarInfoCell::refreshPic() {
  arrIcons_.clear();
  for (int tag = kFirstTagImage; tag < kFirstTagImage + int(kCellMaxTags); ++tag) {
    if (auto old = vCellMain_->viewWithTag(tag)) old->removeFromSuperview();
  }
  if (!mCarInfo_) return;
  const auto titles = tagTitles(*mCarInfo_);
  // Entry 0 sits rightmost, 5 points from the edge.
  std::vector<std::shared_ptr<ui::Image>> images;
  for (auto title = titles.rbegin(); title != titles.rend(); ++title) {
    // A title with no picture is passed over, and the pictures after it close the gap because
    // places are counted in images.
    if (auto image = carTagImage(*title)) images.push_back(std::move(image));
  }
  arrIcons_ = images;
  if (images.empty()) return;
  const double contentWidth = contentView()->bounds().width();
  const double firstWidth = images.front()->size().width;
  for (size_t i = 0; i < images.size(); ++i) {
    const auto size = images[i]->size();
    auto view = ui::ImageView::create(images[i]);
    view->setTag(kFirstTagImage + int(i));
    // Pictures 30 wide in a content width of 320 land at 285, 250 and 215. The step uses the
    // picture's own width, so even gaps of 5 rely on all being equally wide.
    view->setFrame({contentWidth - firstWidth - 5 - double(i) * (size.width + 5),
                    labPrice_->frame().minY(), size.width, size.height});
    vCellMain_->addSubview(view);
  }
}

void TQCarInfoCell::setImageWithSelectedState(bool selected) {
  ivSelect_->setImage(selected ? ui::Image::named("cariList_selected") : nullptr);
}

void TQCarInfoCell::setTextAttributeWithSelectedState(bool selected) {
  // labTime_ is left out: it is built in the paler read colour and keeps it.
  labTitle_->setTextColor(selected ? kCellTitleReadColor : kCellTitleColor);
  labSubTitle_->setTextColor(selected ? kCellTextReadColor : kCellTextColor);
  labText_->setTextColor(selected ? kCellTextReadColor : kCellTextColor);
  labPrice_->setTextColor(selected ? kCellPriceReadColor : kCellPriceColor);
  labPriceSub_->setTextColor(selected ? kCellPriceReadColor : kCellPriceColor);
}

// ---- Side panel ----

void TQCarInfoCell::configWithData(ui::IndexPath path, MenuItems menuData,
                                   const ui::Rect& cellFrame, const base::Json& specid) {
  leftWidth_ = cellFrame.width();
  menuData_ = std::move(menuData);
  specid_ = specid;
  indexpathNum_ = path;
  // A fresh panel each time, because refreshMenuView only adds labels and would stack them on the
  // old ones.
  if (menuView_) menuView_->removeFromSuperview();
  menuView_ = ui::View::create(cellFrame);
  menuView_->setBackgroundColor(kCellPanelColor);
  contentView()->insertSubviewBelow(menuView_, vCellMain_.get());
  setMenuViewHidden(true);
  refreshMenuView(menuData_);
}

void TQCarInfoCell::refreshMenuView(const MenuItems& items) {
  if (!menuView_) return;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(12));
    label->setTextAlignment(ui::TextAlignment::Center);
    const bool exists = base::integerValue(base::member(item, "isexist")) == 1;
    label->setBackgroundColor(exists ? kCellItemOnColor : ui::Color::clear());
    label->setTextColor(exists ? ui::Color::white() : kCellItemOffColor);
    label->setText(menuItemText(base::integerValue(base::member(item, "optionid"))));
    label->sizeToFit();
    const double h = label->frame().height();
    // Filled downwards, three to a column: item 4 goes to column 1, row 1. With a panel 240 wide
    // and text 15 high that is x 85, y 35 and width 70.
    const int column = int(i) / kCellItemsPerColumn, row = int(i) % kCellItemsPerColumn;
    label->setFrame({column * leftWidth_ / 3 + 5, row * (h + 10) + 10, leftWidth_ / 3 - 10, h});
    menuView_->addSubview(label);
  }
}

void TQCarInfoCell::setMenuViewHidden(bool hidden) {
  menuViewHidden_ = hidden;
  if (menuView_) menuView_->setHidden(hidden);
}

void TQCarInfoCell::setFavoritedState(bool favorited) {
  if (!menuView_) return;
  if (auto button =
          std::dynamic_pointer_cast<ui::Button>(menuView_->viewWithTag(kCellFavoriteButtonTag)))
    button->setSelected(favorited);
}

void TQCarInfoCell::setMenuActionDelegate(const std::shared_ptr<MenuActionDelegate>& delegate) {
  delegate_ = delegate;
  // Removed first so that a second delegate does not attach the recognizer twice; with no delegate
  // the row cannot be dragged.
  removeGestureRecognizer(panGesture_.get());
  if (delegate) addGestureRecognizer(panGesture_);
}

// ---- Sliding ----

void TQCarInfoCell::deselectIfSelected() {
  if (isSelected()) setSelected(false, false);
}

void TQCarInfoCell::updateCellFrame(double x) {
  auto box = vCellMain_->frame();
  vCellMain_->setFrame({x, box.minY(), box.width(), box.height()});
}

// Keeps the row between -leftWidth_ and 0 and tells the delegate at either end. With a width of
// 240, -300 becomes -240 and 12 becomes 0, while -100 is kept and reported to nobody. Further
// moves at an end report again each time, so receivers must accept repeats.
void TQCarInfoCell::cellViewMoveToX(double target) {
  double x = target;
  if (target <= -leftWidth_) {
    x = -leftWidth_;
    setMenuViewHidden(false);
    if (auto receiver = delegate_.lock()) receiver->tableMenuDidShowInCell(*this);
  } else if (target >= 0) {
    x = 0;
    setMenuViewHidden(true);
    if (auto receiver = delegate_.lock()) receiver->tableMenuDidHideInCell(*this);
  }
  vCellMain_->setFrame({x, 0, width_, rowHeight()});
}

void TQCarInfoCell::cellPanGes(ui::GestureRecognizerState state, double touchX) {
  // Without a network the panel's items could not load: the row stays put.
  if (!APIHelper::isNetworkAvailable()) return;
  deselectIfSelected();
  using State = ui::GestureRecognizerState;
  switch (state) {
    case State::Began:
      if (menuView_ && mCarInfo_) {
        setFavoritedState(
            TQCacheManager::existInFavourites(base::stringValue(mCarInfo_->carid)).has_value());
      }
      setMenuViewHidden(false);
      // Touch and row positions at the start form the base of the whole drag. From a closed row, a
      // touch moving from 200 to 150 puts the row at -50; from one open at -240, moving from 60 to
      // 100 puts it at -200.
      startX_ = float(touchX);
      cellX_ = float(vCellMain_->frame().minX());
      cellViewMoveToX(touchX + cellX_ - startX_);
      break;
    case State::Changed:
      setMenuViewHidden(false);
      if (auto receiver = delegate_.lock()) receiver->tableMenuWillShowInCell(*this);
      cellViewMoveToX(touchX + cellX_ - startX_);
      break;
    case State::Ended:
    case State::Cancelled:
      cellReset(touchX - startX_);
      break;
    default:
      cellViewMoveToX(touchX + cellX_ - startX_);
      break;
  }
}

void TQCarInfoCell::settleAnimated(double x, bool open) {
  // The panel is hidden and the delegate told only after the slide, as the panel is in view until
  // the row covers it. The weak pointer allows for a cell destroyed meanwhile.
  auto weak = std::weak_ptr<TQCarInfoCell>(self());
  ui::View::animate(
      kSettleDuration, [this, x] { updateCellFrame(x); },
      [weak, open](bool) {
        auto cell = weak.lock();
        if (!cell) return;
        cell->setMenuViewHidden(!open);
        if (auto receiver = cell->delegate_.lock()) {
          if (open)
            receiver->tableMenuDidShowInCell(*cell);
          else
            receiver->tableMenuDidHideInCell(*cell);
        }
      });
}

void TQCarInfoCell::cellReset(double travel) {
  // cellX_ still holds the row's position from the start of the drag, so this tells how the row
  // was, not where it is now.
  const bool wasOpen = cellX_ <= -leftWidth_;
  if (!wasOpen) {
    // A rightward drag of a closed row was already held at 0 by cellViewMoveToX.
    if (travel >= 0) return;
    // Strictly more than kSettleThreshold to the left opens the row; a shorter pull slides it
    // back.
    settleAnimated(travel < -kSettleThreshold ? -leftWidth_ : 0, travel < -kSettleThreshold);
    return;
  }
  // An open row needs more than the threshold to the right to close, and it jumps without
  // animation; cellViewMoveToX does the reporting.
  cellViewMoveToX(travel <= kSettleThreshold ? -leftWidth_ : 0);
}

void TQCarInfoCell::setMenuHidden(bool hide, bool, std::function<void()> completion) {
  deselectIfSelected();
  // completion runs only after an actual slide: with hide false, or a row already at 0, the method
  // returns without calling it, and a cell destroyed in the meantime skips it too. The second
  // argument is ignored, so closing is animated either way.
  if (!hide || vCellMain_->frame().minX() == 0) return;
  auto weak = std::weak_ptr<TQCarInfoCell>(self());
  ui::View::animate(
      kSettleDuration, [this] { updateCellFrame(0); },
      [weak, completion = std::move(completion)](bool) {
        auto cell = weak.lock();
        if (!cell) return;
        cell->setMenuViewHidden(true);
        if (auto receiver = cell->delegate_.lock()) receiver->tableMenuDidHideInCell(*cell);
        if (completion) completion();
      });
}

// ---- Platform hooks ----

void TQCarInfoCell::setSelected(bool selected, bool animated) {
  ui::TableViewCell::setSelected(selected, animated);
  // Reapplied after the base class has handled the change, so that a panel meant to be hidden
  // stays hidden; an open one is left as it is.
  if (menuViewHidden_ && menuView_) menuView_->setHidden(true);
}

void TQCarInfoCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  if (menuViewHidden_ && menuView_) menuView_->setHidden(true);
  vCellMain_->setBackgroundColor(highlighted ? kCellLineColor : ui::Color::white());
}

bool TQCarInfoCell::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
  // Only the row's own drag is judged here: the table's scrolling pan passes through the rows.
  if (&recognizer != panGesture_.get())
    return ui::TableViewCell::gestureRecognizerShouldBegin(recognizer);
  const auto move = panGesture_->translationInView(this);
  // Only mainly sideways moves start the drag: (8, 3) does, while (3, 8) and the tie (5, 5) do
  // not.
  return std::fabs(move.x) > std::fabs(move.y);
}
