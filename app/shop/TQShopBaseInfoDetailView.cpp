/*
 * Shows the dealer's stored record as an editable form, sends the edits on "完成" and copies them
 * into the stored record once the server has accepted them. initView prepares the record, the
 * market request and the wheel before createList builds the rows that use them. The market and
 * hours rows share one selector_: the begin methods load it for the row being edited, and its tag
 * tells selectorViewDidSelectRow which field to write. Request callbacks hold the page weakly and
 * do nothing to it after it has gone.
 */
#include "app/shop/TQShopBaseInfoDetailView.h"

#include <algorithm>
#include <cctype>

#include "app/core/network/TQResponseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/core/util/StringUtil.h"
#include "app/shop/ShopScreenParts.h"
#include "app/shop/TQShopMapView.h"
#include "app/shop/TQShopModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/error.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard_avoiding_scroll_view.h"
#include "platform/ui/label.h"

QV_REGISTER_CLASS(TQShopBaseInfoDetailView)

namespace {

constexpr double kBaseInfoInset = 15;
constexpr double kTallBox = 55;
constexpr double kShortBox = 43;
// The room right of the address: a 5-point gap and the 25-point map button, which so ends at the
// page's edge.
constexpr double kMapButtonRoom = 30;
const ui::Color kBaseInfoDark = ui::Color::fromRGB(51, 51, 51);
const ui::Color kBaseInfoGrey = ui::Color::fromRGB(141, 142, 144);
const ui::Color kBaseInfoLine = ui::Color::fromRGB(209, 209, 209);

std::string infoText(const std::optional<std::string>& value) { return value.value_or(""); }

// The leading whole number of a text, 0 without one, as the phone's strings read it.
int leadingNumber(const std::string& text) {
  // The casts to unsigned char are needed because the text may hold multi-byte characters: their
  // bytes are negative where char is signed, and std::isspace and std::isdigit are undefined for
  // such values.
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // Digits are taken only while the value is below 100000, so it stops at 999999 at most and fits
  // an int however long the text is. "09点" gives 9, "-5" gives -5 and "点" gives 0.
  long value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && value < 100000)
    value = value * 10 + (text[at++] - '0');
  return int(negative ? -value : value);
}

// "09" of "09点": the wheel's entry without its last character.
std::string withoutUnit(const std::string& entry) {
  // "点" and "分" have the same length in UTF-8, three bytes, so this one cut serves hour and minute
  // entries alike.
  return entry.substr(0, entry.size() - std::string("点").size());
}

// Pads to two digits, so 7 becomes "07点" and 12 becomes "12点". The hours text built from these
// entries keeps the form "09:05-18:00".
std::string numbered(int value, const char* unit) {
  return (value <= 9 ? "0" : "") + std::to_string(value) + unit;
}

// The callers here pass an empty frame, measure the label with its text and only then place it.
std::shared_ptr<ui::Label> addLabel(ui::View& panel, const std::string& title, const ui::Rect& frame,
                                    const ui::Color& color) {
  auto label = ui::Label::create(frame);
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(color);
  label->setBackgroundColor(ui::Color::clear());
  label->setText(title);
  panel.addSubview(label);
  return label;
}

}  // namespace

void TQShopBaseInfoDetailView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

// Gives four numbers: opening hour and minute, closing hour and minute. "09:30-18:00" becomes {9,
// 30, 18, 0} and "8-20" becomes {8, 0, 20, 0}; a text that does not split into two halves gives
// 0:00 to 23:00. beginHours uses the numbers as wheel rows, so the clamps keep them within the 24
// hour and 60 minute entries: an hour of 24 becomes 23.
std::vector<int> TQShopBaseInfoDetailView::hoursOf(const std::string& text) {
  const auto halves = shop_screen::components(text, '-');
  if (halves.size() != 2) return {0, 0, 23, 0};
  std::vector<int> parts;
  for (const auto& half : halves) {
    // Reading pieces[0] relies on components giving at least one piece, even for an empty half.
    const auto pieces = shop_screen::components(half, ':');
    parts.push_back(std::clamp(leadingNumber(pieces[0]), 0, 23));
    parts.push_back(std::clamp(pieces.size() > 1 ? leadingNumber(pieces[1]) : 0, 0, 59));
  }
  return parts;
}

void TQShopBaseInfoDetailView::initView() {
  auto head = shop_screen::addHead(*this, "基本信息", "返回", "完成");
  AnalyticsStatistics::event("mineManageBasicView");
  vStatusBar_ = head.vStatusBar;
  vHead_ = head.vHead;
  tbTop_ = head.tbTop;
  tbTop_->btnLeft()->addTarget(this, &TQShopBaseInfoDetailView::onClickBackBtn,
                               ui::ControlEvent::TouchUpInside);
  tbTop_->btnRight()->addTarget(this, &TQShopBaseInfoDetailView::onClickSureBtn,
                                ui::ControlEvent::TouchUpInside);
  // Loaded before getMarketList, which reads the province and city ids from it. The empty record
  // standing in for a missing one lets the rest of the page use user_ without null checks.
  user_ = UserInfoModel::loadModel();
  if (!user_) user_ = std::make_shared<UserInfoModel>();
  getMarketList();
  for (int hour = 0; hour < 24; ++hour) timeArr_.push_back(numbered(hour, "点"));
  for (int minute = 0; minute < 60; ++minute) minuteArr_.push_back(numbered(minute, "分"));
  // The closing hours run downwards from "23点", so a closing hour sits at row 23 minus the hour.
  // beginHours has to apply the same reversal.
  auto reversedHours = timeArr_;
  std::reverse(reversedHours.begin(), reversedHours.end());
  // Column order matches the four numbers of hoursOf. The set is built once and given to the
  // selector again each time the hours row is edited.
  hoursColumns_ = std::make_shared<wheel::Columns>(
      wheel::Columns{timeArr_, minuteArr_, reversedHours, minuteArr_});
  // Has to exist before createList, which installs it as the input view of both picked rows.
  selector_ = UISelectorView::create({0, 0, bounds().width(), kSelectorHeight});
  selector_->setDelegate(self());
  selector_->setBackgroundColor(ui::Color::fromRGB(236, 236, 236));
  selector_->setColorSelector(ui::Color::fromRGB(11, 149, 255));
  selector_->setColorStateNormal(kBaseInfoGrey);
  createList();
}

std::shared_ptr<ui::TextField> TQShopBaseInfoDetailView::addField(ui::View& panel, double x,
                                                                  double y, double height) {
  auto field = ui::TextField::create({x, y, bounds().width() - kBaseInfoInset - x, height});
  field->setFont(ui::Font::systemFont(15));
  field->setTextColor(kBaseInfoDark);
  field->setTextAlignment(ui::TextAlignment::Right);
  // The delegate link matters for the picked rows: textFieldShouldBeginEditing is where the shared
  // selector gets their data.
  field->setDelegate(self());
  panel.addSubview(field);
  return field;
}

// Stacks the rows from top to bottom with `y` as the running edge. A row's height may depend on
// its text, so the panel starts with height 0 and gets its real height, and the scroll view its
// content size, after the last row.
void TQShopBaseInfoDetailView::createList() {
  const double width = bounds().width();
  const double top = shop_screen::kHeadHeight;
  scrollView_ = ui::KeyboardAvoidingScrollView::create({0, top, width, bounds().height() - top});
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(scrollView_);
  auto panel = ui::View::create({0, 15, width, 0});
  panel->setBackgroundColor(ui::Color::white());
  scrollView_->addSubview(panel);
  panel->addSubview(ViewUtil::initLineWithFrame<ui::View>({0, 0, width, 0.5}, kBaseInfoLine));

  // The kind decides which view a row gets: a label for kReadOnly, a text view with a map button
  // for kAddress and a text field for the other three. kNumberField changes the keyboard, kPicked
  // replaces it with the selector.
  enum Input { kReadOnly, kField, kNumberField, kAddress, kPicked };
  struct Row {
    const char* title;
    std::string value;
    Input input;
    double box;
    bool required;
  };
  const Row rows[] = {
      {"公司名称", infoText(user_->username), kReadOnly, kShortBox, false},
      {"联系人", infoText(user_->linkman), kField, kTallBox, true},
      {"手机", infoText(user_->phone), kNumberField, kTallBox, true},
      {"座机", infoText(user_->mobile), kNumberField, kShortBox, false},
      {"所属地区", infoText(user_->cname), kReadOnly, kShortBox, false},
      {"公司地址", infoText(user_->address), kAddress, kTallBox, true},
      {"交易市场", infoText(user_->market), kPicked, kShortBox, false},
      {"营业时间", infoText(user_->businesshours), kPicked, kShortBox, false},
  };
  // Runs parallel to `rows`: entry i is the member that receives row i's text field, null where
  // the row has none. A row added, removed or moved above needs the same change here, because the
  // text field branch dereferences its entry without a check.
  std::shared_ptr<ui::TextField>* fields[] = {nullptr, &userTextField_, &phoneTextField_,
                                              &callTextField_, nullptr, nullptr,
                                              &marketTextField_, &timeTextField_};
  // Starts below the panel's top line. If the company name needs no extra height, its row covers
  // 0.5 to 43.5, the line below takes another 0.5 and the next row starts at 44.
  double y = 0.5;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const bool readOnly = row.input == kReadOnly;
    auto title = addLabel(*panel, row.title, {}, readOnly ? kBaseInfoGrey : kBaseInfoDark);
    title->sizeToFit();
    const ui::Size titleSize = title->frame().size;
    const double x = kBaseInfoInset + titleSize.width + 10;
    const double boxWidth = width - (row.input == kAddress ? kMapButtonRoom : kBaseInfoInset) - x;
    double height = row.box;
    if (readOnly) {
      auto value = addLabel(*panel, row.value, {}, kBaseInfoGrey);
      value->setTextAlignment(ui::TextAlignment::Right);
      value->setNumberOfLines(0);
      // A long value wraps and makes its row taller, with 20 points of air in all: a text 40 high
      // gives a row of 60, one 18 high stays at the minimum of 43. The 10000 merely leaves the
      // height unbounded for measuring.
      height = std::max(row.box, value->sizeThatFits({boxWidth, 10000}).height + 20);
      value->setFrame({x, y, boxWidth, height});
    } else if (row.input == kAddress) {
      addressTextView_ = ui::TextView::create({x, y, boxWidth, height});
      addressTextView_->setFont(ui::Font::systemFont(15));
      addressTextView_->setTextColor(kBaseInfoDark);
      addressTextView_->setTextAlignment(ui::TextAlignment::Right);
      addressTextView_->setText(row.value);
      addressTextView_->setDelegate(self());
      panel->addSubview(addressTextView_);
      // The text can change its laid-out height after this method has run, so it is centred again
      // at each such change. The callback holds a bare `this` and must not outlive the page.
      addressSizeObservation_ = addressTextView_->observeScrollEvents(
          [this](ui::ScrollView&, ui::ScrollEvent event) {
            if (event == ui::ScrollEvent::ContentSizeChanged) centreAddress();
          });
      addressButton_ = ui::Button::create(ui::ButtonType::Custom,
                                          {x + boxWidth + 5, y + (height - 54) / 2, 25, 54});
      addressButton_->setImage(ui::Image::named("shop_admin_place"), ui::ControlState::Normal);
      addressButton_->setImageEdgeInsets({15, 0, 15, 8});
      addressButton_->setHidden(row.value.empty());
      addressButton_->addTarget(this, &TQShopBaseInfoDetailView::showMapView,
                                ui::ControlEvent::TouchUpInside);
      panel->addSubview(addressButton_);
    } else {
      // A reference to the member pointer, so the assignment stores the new field in the page
      // itself for validation and saving.
      auto& field = *fields[i];
      field = addField(*panel, x, y, height);
      field->setText(row.value);
      if (row.input == kNumberField) field->setKeyboardType(ui::KeyboardType::DecimalPad);
      if (row.input == kPicked) field->setInputView(selector_);
    }
    // A required row's title stands over its "必填" mark, the pair centred on the row.
    double titleTop = y + (height - titleSize.height) / 2;
    if (row.required) {
      auto mark = addLabel(*panel, "必填", {}, kBaseInfoGrey);
      mark->setFont(ui::Font::systemFont(12));
      mark->sizeToFit();
      // With a row of 55, a title 18 high and a mark 14 high, 23 points are free: the title starts
      // 11.5 below the row's top and the mark 29.5 below it.
      titleTop = y + (height - titleSize.height - mark->frame().height()) / 2;
      mark->setFrame({{kBaseInfoInset, titleTop + titleSize.height}, mark->frame().size});
    }
    title->setFrame({{kBaseInfoInset, titleTop}, titleSize});
    y += height;
    const bool last = i + 1 == std::size(rows);
    // Lines between rows are indented to the titles; the last one closes the panel over the full
    // width.
    const double lineX = last ? 0 : kBaseInfoInset;
    panel->addSubview(ViewUtil::initLineWithFrame<ui::View>({lineX, y, width - lineX, 0.5}, kBaseInfoLine));
    y += 0.5;
  }
  ViewUtil::setHeight(*panel, y);
  // The extra 15 is the panel's own offset from the top, so the content ends at the panel's lower
  // edge.
  scrollView_->setContentSize({width, panel->frame().height() + 15});
  centreAddress();
}

void TQShopBaseInfoDetailView::centreAddress() {
  // Half the free height becomes a negative offset, which pushes the text down: a box of 55 with
  // 31 of content has 24 free and gets -12. Content taller than the box gives 0, so its beginning
  // shows.
  const double free = addressTextView_->bounds().height() - addressTextView_->contentSize().height;
  addressTextView_->setContentOffset({0, -std::max(0.0, free) / 2});
}

// ---- Pickers ----

std::optional<bool> TQShopBaseInfoDetailView::textFieldShouldBeginEditing(ui::TextField& field) {
  // Fields are told apart by address. The two picked ones share a selector that may still hold the
  // other's columns, so it is loaded anew each time editing starts.
  if (&field == timeTextField_.get()) beginHours();
  if (&field == marketTextField_.get()) beginMarket();
  return true;
}

void TQShopBaseInfoDetailView::beginHours() {
  const auto rows = hoursOf(timeTextField_->text());
  selector_->setTag(kHoursSelectorTag);
  // The columns go in before the rows are selected, since the row numbers refer to them.
  selector_->setDataSource(hoursColumns_);
  selector_->selectRow(rows[0], 0, false);
  selector_->selectRow(rows[1], 1, false);
  // Closing hour 18 is row 5 of the reversed column.
  selector_->selectRow(23 - rows[2], 2, false);
  selector_->selectRow(rows[3], 3, false);
}

void TQShopBaseInfoDetailView::beginMarket() {
  if (marketArr_.empty()) {
    getMarketList();
    return;
  }
  selector_->setTag(kMarketSelectorTag);
  selector_->setDataSource(std::make_shared<wheel::Columns>(wheel::Columns{marketNameArr_}));
  // Looks for the exact name, taking the first of equal ones. A name that is not in the list puts
  // the wheel on its first entry.
  const auto found =
      std::find(marketNameArr_.begin(), marketNameArr_.end(), marketTextField_->text());
  selector_->selectRow(found == marketNameArr_.end() ? 0 : int(found - marketNameArr_.begin()), 0,
                       false);
}

void TQShopBaseInfoDetailView::selectorViewDidSelectRow(UISelectorView& selector, int, int) {
  const auto& columns = *selector.dataSource();
  const auto& selected = selector.selectedIndexPaths();
  // Reads a column's entry at its selected row. A turn of one wheel rebuilds the whole text from
  // all four columns: "09点", "30分", "18点" and "00分" give "09:30-18:00", which hoursOf can read
  // back.
  const auto entry = [&](size_t column) { return columns[column][selected[column].row]; };
  if (selector.tag() == kHoursSelectorTag) {
    timeTextField_->setText(withoutUnit(entry(0)) + ":" + withoutUnit(entry(1)) + "-" +
                            withoutUnit(entry(2)) + ":" + withoutUnit(entry(3)));
  } else if (selector.tag() == kMarketSelectorTag) {
    const auto row = size_t(selected[0].row);
    // The wheel shows names copied when editing began, while a later answer may refill the lists,
    // so the row is checked before it is used as an index. A negative row turns into a huge size_t
    // and is turned away as well.
    if (row >= marketArr_.size()) return;
    marketTextField_->setText(marketNameArr_[row]);
    markerId_ = marketArr_[row];
  }
}

void TQShopBaseInfoDetailView::textViewDidEndEditing(ui::TextView& view) {
  addressButton_->setHidden(view.text().empty());
}

void TQShopBaseInfoDetailView::textViewDidChange(ui::TextView& view) {
  // Only while the text is shorter than its box: beyond that centreAddress would put the offset
  // back to the top during typing.
  if (view.contentSize().height < view.bounds().height()) centreAddress();
}

// ---- Requests ----

void TQShopBaseInfoDetailView::getMarketList() {
  shop_screen::showWorking(nullptr);
  TQShopModel::getCarMarketInfo(
      infoText(user_->pid), infoText(user_->cid),
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto self = weak.lock()) self->didLoadMarkets(envelope);
      },
      [weak = weakSelf()](const auto&, const base::Error& error) {
        if (weak.lock()) shop_screen::showFailure(error);
      });
}

void TQShopBaseInfoDetailView::didLoadMarkets(const TQResponseModel& envelope) {
  // An answer that is not a list counts as a failure even with return code 0. Leaving here keeps
  // the markets loaded earlier.
  if (envelope.returncode != 0 || !envelope.result.is_array()) {
    shop_screen::showError(shop_screen::returnCodeMessage(envelope.returncode));
    return;
  }
  // Both lists are cleared and filled together, so the same index gives a market's id in one and
  // its name in the other. The picker finds its row by name and takes the id from that row, which
  // works only while they stay in step.
  marketArr_.clear();
  marketNameArr_.clear();
  for (const auto& market : envelope.result) {
    marketArr_.push_back(base::stringValue(base::member(market, "marketid")));
    marketNameArr_.push_back(base::stringValue(base::member(market, "marketname")));
  }
  AMToastView::toastView()->hide();
}

base::Json TQShopBaseInfoDetailView::saveParams() const {
  base::Json params = base::Json::object();
  // An absent value leaves its key out, while an empty text is still sent, so a field the dealer
  // has cleared reaches the server as "".
  const auto put = [&](const char* key, const std::optional<std::string>& value) {
    if (value) params[key] = *value;
  };
  put("linkman", userTextField_->text());
  put("phone", callTextField_->text());
  put("mobile", phoneTextField_->text());
  put("marketid", markerId_);
  put("address", addressTextView_->text());
  put("businesshours", timeTextField_->text());
  put("latitude", latitude_);
  put("longtitude", longtitude_);
  return params;
}

void TQShopBaseInfoDetailView::onClickSureBtn() {
  // Each failing check overwrites the one before: the last one is what the dealer reads.
  std::string message;
  // With both the contact and the address empty, the address message is the one shown. Nothing is
  // sent while a message is set.
  if (userTextField_->text().empty()) message = "请输入联系人";
  if (!OMG::isValidateMobile(StringUtil::trim(phoneTextField_->text())))
    message = "请输入正确的手机号";
  if (addressTextView_->text().empty()) message = "请输入公司地址";
  if (!message.empty()) {
    AnalyticsStatistics::eventAttributes("mineManageBasicDone", {{"code", message}});
    shop_screen::showError(message);
    return;
  }
  shop_screen::showWorking(nullptr);
  UserInfoModel::updateDealerInfo(
      saveParams(),
      [weak = weakSelf()](const auto&, const TQResponseModel& envelope, const auto&) {
        if (auto self = weak.lock()) self->didSave(envelope);
      },
      [weak = weakSelf()](const auto&, const base::Error& error) {
        if (weak.lock()) shop_screen::showFailure(error);
      });
}

void TQShopBaseInfoDetailView::didSave(const TQResponseModel& envelope) {
  // A refusal leaves the page open with the dealer's entries and the stored record untouched.
  if (envelope.returncode != 0) {
    const std::string message = shop_screen::returnCodeMessage(envelope.returncode);
    AnalyticsStatistics::eventAttributes("mineManageBasicDone", {{"code", message}});
    shop_screen::showError(message);
    return;
  }
  AnalyticsStatistics::eventAttributes("mineManageBasicDone", {{"code", "成功"}});
  // Collected inside the update and reported after it, so the events go out once the record has
  // been changed.
  std::vector<const char*> changed;
  shop_screen::updateUser([&](UserInfoModel& user) {
    struct Change {
      // A reference into the record, so assigning to it in the loop below writes the record
      // itself.
      std::optional<std::string>& field;
      std::string value;
      const char* event;
    };
    Change changes[] = {
        {user.linkman, userTextField_->text(), "mineManageContact"},
        {user.phone, phoneTextField_->text(), "mineManagePhone"},
        {user.mobile, callTextField_->text(), "mineManageTel"},
        {user.address, addressTextView_->text(), "mineManageAddress"},
        {user.market, marketTextField_->text(), "mineManageMarket"},
        {user.businesshours, timeTextField_->text(), "mineManageOpentime"},
    };
    for (auto& change : changes) {
      // Compared before the assignment; the other way round, no field would ever count as changed.
      if (change.field != change.value) changed.push_back(change.event);
      change.field = change.value;
    }
  });
  for (const char* event : changed) AnalyticsStatistics::event(event);
  // Saving leaves by the same way as the back button, so its event is recorded here too.
  onClickBackBtn();
  AMToastView::toastView()->hide();
}

void TQShopBaseInfoDetailView::showMapView() {
  AnalyticsStatistics::event("mineManagePosition");
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // The map gets the address as it now stands in the text view, saved or not, but the region from
  // the stored record.
  auto map = TQShopMapView::create(navigator->vMain()->bounds(), infoText(user_->cname),
                                   addressTextView_->text());
  // The page is handed over before the map opens, so the map has it from the start.
  map->setInfoView(self());
  navigator->openView(map, 4, 0);
}

void TQShopBaseInfoDetailView::onClickBackBtn() {
  AnalyticsStatistics::event("mineManageBasicBack");
  // Without a navigator the tap is still recorded, but the page stays.
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}
