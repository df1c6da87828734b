/*
 * Shows the saved cars in three tabs (to contact, contacted, ignored), grouped by day or by
 * series, and carries a contact with a seller from the menu to the filed result. Each refresh
 * reads the cache, fills the groups of the current tab and covers the table with an empty view
 * when there are none. Tapping a car in the first tab makes it the current entry, which the call,
 * message and filing steps then share and cannot do without. Filing only writes to the cache and
 * leaves the reload to the cache's refresh notice. Menu and call outcome take turns in one sheet.
 */
#include "app/buying/TQCollectionListView.h"

#include <algorithm>
#include <initializer_list>

#include "app/buying/BuyingViews.h"
#include "app/buying/CallOutcomePanel.h"
#include "app/buying/ContactMenu.h"
#include "app/buying/TQCarDetailView.h"
#include "app/buying/TQCollectionListCell.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/OMG.h"
#include "app/inventory/CloseKeyboardButton.h"
#include "app/records/TQCarInfoModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/AMToastView.h"
#include "app/uikit/BUIView.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value_types.h"
#include "platform/device/message_composer.h"
#include "platform/device/services.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

QV_REGISTER_CLASS(TQCollectionListView)

namespace {

using namespace buying_views;

const ui::Color kCollectionListBackground = ui::Color::fromRGB(236, 238, 240);
constexpr int kBackTag = 1;
constexpr int kTabCount = 3;
// These arrays are indexed by the tab, and the tab number is also the state stored with a car: 0,
// 1 or 2. Their order has to stay the same in all of them.
constexpr const char* kTabTitles[] = {"待联系", "已联系", "忽略的"};
constexpr const char* kViewEvents[] = {"getCarTodoView", "getCarDoneView", "getCarIgnoreView"};
constexpr const char* kEmptyEvents[] = {"getCarTodoEmptyView", "getCarDoneEmptyView",
                                        "getCarIgnoreEmptyView"};
constexpr const char* kGroupEvents[] = {"getCarTodoGroup", "getCarDoneGroup",
                                        "getCarIgnoreItemClick"};
constexpr const char* kDialDay = "yyyy年MM月dd日";
constexpr const char* kMessageDay = "yyyy-MM-dd";

struct EmptyText {
  const char* title;
  const char* text;
  const char* exampleNote;  // none: no example card
  ui::Color noteColour;
};
const EmptyText kEmptyTexts[] = {
    {"收藏的，没联系上的都放在这里", "方便联系，省得忘\n拿不准的，先放进来，日后评估",
     "电话打不通  3日后联系", kOrange},
    {"联系过的都放在这里", "记下沟通结果和报价，省得忘", "和卖家联系好了，在中关村大厦看车",
     ui::Color::fromRGB(76, 217, 100)},
    {"不感兴趣的会显示在这里", "有兴趣了，找起来也方便\n忽略的车会有标记", nullptr, kGrey},
};

std::string today(const char* format) {
  return OMG::stringFromDateWithFormat(format, base::Date::now()).value_or("");
}

// What the statistics say of the signed-in user with a contact: city, shop and company type.
base::Json contactAttributes(const TQFavoritesModel& entry) {
  base::Json attributes = {{"from", TQCollectionListView::kEventFrom}};
  if (auto user = UserInfoModel::loadModel()) {
    if (user->cname) attributes["city"] = *user->cname;
    if (user->username) attributes["shop"] = *user->username;
    static constexpr std::pair<long long, const char*> kKinds[] = {
        {2, "4S店"}, {3, "经销商"}, {4, "个人经纪"}, {5, "中介公司"}};
    for (const auto& [kind, name] : kKinds)
      if (base::integerValue(user->kindid) == kind) attributes["cate"] = name;
  }
  attributes["time"] = today("HH");
  attributes["type"] = entry.userType.value_or("");
  return attributes;
}

std::string sellerLine(const TQFavoritesModel& entry) {
  return entry.userName.value_or("") + entry.userType.value_or("");
}

std::string phoneLine(const TQFavoritesModel& entry) {
  return entry.userPhone.value_or("") + "（" + entry.userLocation.value_or("") + "）";
}

}  // namespace

// Defined here because destroying the CloseKeyboardButton held by pointer needs its full type.
TQCollectionListView::~TQCollectionListView() = default;

void TQCollectionListView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  auto& center = base::NotificationCenter::defaultCenter();
  // The notice can arrive before the views are built; `built_` skips the refresh until then.
  observers_.push_back(center.observe(this, TQCacheManager::kRefreshCollectionNumNotification,
                                      nullptr, [this](const base::Notification&) {
                                        if (built_) onRefreshList();
                                      }));
  observers_.push_back(center.observe(this, ShellSlots::kCallConnectedNotification, nullptr,
                                      base::bindWeak(this, &TQCollectionListView::onTellNotification)));
  // initView takes its frames from the bounds, so with an empty frame the building waits for
  // viewdidLoad.
  if (!frame.isEmpty()) initView();
}

void TQCollectionListView::viewdidLoad() {
  TQView::viewdidLoad();
  if (!built_) initView();
}

void TQCollectionListView::initView() {
  built_ = true;
  const double w = bounds().width();
  const double h = bounds().height();
  setBackgroundColor(kCollectionListBackground);
  setClipsToBounds(true);
  tbTop_ = TQTopBar::create({0, 0, w, 64});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  tbTop_->setLetfTitle("返回");
  tbTop_->setRightTitle("分组");
  tbTop_->btnLeft()->setTag(kBackTag);
  for (const auto& button : {tbTop_->btnLeft(), tbTop_->btnRight()})
    button->addTarget(this, &TQCollectionListView::onClickTopBar, ui::ControlEvent::TouchUpInside);
  addSubview(tbTop_);

  segBar_ = ui::View::create({0, tbTop_->frame().maxY(), w, kTabBarHeight});
  segBar_->setBackgroundColor(ui::Color::white());
  for (int i = 0; i < kTabCount; ++i) {
    // At a width of 375 the tabs are 125 wide and start at 0, 125 and 250; segBtnClick turns the
    // tag back into the tab number.
    auto tab = ui::Button::create({i * w / kTabCount, 0, w / kTabCount, kTabBarHeight});
    tab->setTitle(kTabTitles[i], ui::ControlState::Normal);
    tab->titleLabel()->setFont(ui::Font::systemFont(14));
    tab->setTitleColor(kGrey, ui::ControlState::Normal);
    tab->setTitleColor(kBlue, ui::ControlState::Selected);
    tab->setTag(kFirstTabTag + i);
    tab->addTarget(this, &TQCollectionListView::segBtnClick, ui::ControlEvent::TouchUpInside);
    segBar_->addSubview(tab);
  }
  addSubview(segBar_);

  tableView_ = ui::TableView::create({0, segBar_->frame().maxY(), w, h - segBar_->frame().maxY()});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setTableFooterView(ui::View::create({0, 0, w, 20}));
  tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
  addSubview(tableView_);

  btnCloseKeyboard_ = std::make_unique<CloseKeyboardButton>(
      *this, [this](double keyboardHeight, ui::View* responder) {
        if (sheetView_)
          sheetAboveKeyboard(*sheetView_, currentSheetFrame_, keyboardHeight, responder);
      });
  onRefreshList();
}

// ---- Loading and grouping ----

std::vector<TQCollectionListView::Group> TQCollectionListView::getListData() {
  // Reads the cache anew, keeps the rows whose state is the current tab and gathers them into
  // groups, then stores these for the table callbacks and returns a copy.
  const std::string state = std::to_string(collectionType_);
  const TQFavouritesList list = TQCacheManager::currentFavourites();
  // Rows of the tab, by their place in the list; records are made only for these.
  std::vector<size_t> remaining;
  // States are compared as text, so tab 1 looks for "1"; a row without a state appears in no tab.
  for (size_t row = 0; row < list.size(); ++row)
    if (list.text(row, &TQFavoritesModel::collectionType) == state) remaining.push_back(row);
  // Refilled with the shown tab's cars only; openDetail looks up its car here.
  collectionArr_.clear();
  std::vector<Group> groups;
  const auto keyField = type_ == 0 ? &TQFavoritesModel::collectionDate : &TQFavoritesModel::seriesName;
  auto keyOf = [&](size_t row) { return list.text(row, keyField).value_or(""); };
  // The first row left names a group and the rows with the same key move into it, so groups follow
  // first appearance: keys A, B, A give A with two cars, then B with one. A missing key counts as
  // empty text and forms a group too. The first row matches itself, so each pass shrinks the list
  // and the loop ends.
  while (!remaining.empty()) {
    Group group{std::string(keyOf(remaining.front())), {}};
    std::erase_if(remaining, [&](size_t row) {
      if (keyOf(row) != group.first) return false;
      group.second.push_back(list.entry(row));
      return true;
    });
    for (const auto& entry : group.second)
      collectionArr_.push_back(TQCarInfoModel::initWithFavoriteModel(*entry));
    groups.push_back(std::move(group));
  }
  // Stored before the reload, because the table's callbacks read the groups through shownGroups().
  itemsDic_[collectionType_] = groups;
  if (tableView_) tableView_->reloadData();
  return groups;
}

const std::vector<TQCollectionListView::Group>& TQCollectionListView::shownGroups() const {
  return itemsDic_[collectionType_];
}

// Drops the year from a day: in "2014年03月05日" the first 年 is at byte 4 and takes three bytes, so
// the text from byte 7, "03月05日", is left. A second 年 would end the text; a key without one, such
// as "2014-03-05", is shown whole.
std::string TQCollectionListView::headerText(const std::string& key) {
  static const std::string kYear = "年";
  const std::size_t first = key.find(kYear);
  if (first == std::string::npos) return key;
  const std::size_t start = first + kYear.size();
  const std::size_t second = key.find(kYear, start);
  return key.substr(start, second == std::string::npos ? std::string::npos : second - start);
}

// Runs at the first build, on a change of tab or grouping and on the cache's notice; each run also
// reports either a view or an empty event for the tab.
void TQCollectionListView::onRefreshList() {
  const bool any = !getListData().empty();
  if (any) {
    AnalyticsStatistics::event(kViewEvents[collectionType_]);
    // All are hidden, since the one on show may belong to the tab just left.
    for (const auto& empty : emptyViews_)
      if (empty) empty->setHidden(true);
    return;
  }
  // Built at the first need and kept per tab. It goes directly above the table rather than on top
  // of everything, so it stays beneath a contact menu that is already open.
  if (!emptyViews_[collectionType_]) {
    emptyViews_[collectionType_] = getBgView(collectionType_);
    insertSubviewAbove(emptyViews_[collectionType_], tableView_.get());
  }
  for (unsigned tab = 0; tab < emptyViews_.size(); ++tab)
    if (emptyViews_[tab]) emptyViews_[tab]->setHidden(tab != collectionType_);
  AnalyticsStatistics::event(kEmptyEvents[collectionType_]);
}

void TQCollectionListView::segBtnClick(ui::Control& control) {
  auto& button = static_cast<ui::Button&>(control);
  // Held weakly and empty before the first tap; tapping the selected tab again neither reloads nor
  // reports.
  auto previous = tempBtn_.lock();
  if (previous.get() == &button) return;
  if (previous) previous->setSelected(false);
  button.setSelected(true);
  tempBtn_ = std::static_pointer_cast<ui::Button>(button.self());
  // The clamp keeps the number within the three entries of the tab arrays: tags from kFirstTabTag
  // to kFirstTabTag + 2 give 0 to 2.
  collectionType_ = unsigned(std::clamp(button.tag() - kFirstTabTag, 0, kTabCount - 1));
  onRefreshList();
}

void TQCollectionListView::onClickTopBar(ui::Control& button) {
  if (!OMG::isValidClick(1)) return;
  if (button.tag() == kBackTag) {
    if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
    return;
  }
  auto sheet = ui::ActionSheet::create(std::nullopt, nullptr, "取消", std::nullopt,
                                       {kGroupTitles[0], kGroupTitles[1]});
  // The index is the grouping itself, 0 or 1 in the order of the titles; another index changes
  // nothing, and so does an answer that comes after the screen is gone.
  BUIView::showInView(*sheet, self(), [weak = weakSelf()](long index) {
    auto screen = weak.lock();
    if (screen && index >= 0 && index < 2) screen->chooseGrouping(unsigned(index));
  });
}

void TQCollectionListView::chooseGrouping(unsigned grouping) {
  if (grouping == type_) return;
  AnalyticsStatistics::eventAttributes(kGroupEvents[collectionType_],
                                       {{"item", kGroupTitles[grouping]}});
  type_ = grouping;
  onRefreshList();
}

// ---- Empty views ----

std::shared_ptr<ui::View> TQCollectionListView::getBgView(unsigned tab) {
  // Stacks the text and, where a note exists, a sample card, each placed from the lower edge of
  // the last, then centres the whole.
  const EmptyText& texts = kEmptyTexts[tab];
  const double w = bounds().width();
  const double inner = w - 70;
  ui::TextAttributes small;
  small.font = ui::Font::systemFont(15);
  small.foregroundColor = kGrey;
  const std::string title = texts.title;
  ui::AttributedString attributed(title + "\n\n" + texts.text, small);
  ui::TextAttributes big;
  big.font = ui::Font::systemFont(20);
  // The range counts UTF-16 units, not bytes: "联系过的都放在这里" is 9 units but 27 bytes, and only the
  // title turns to size 20.
  attributed.addAttributes(big, {0, ui::utf16Length(title)});
  auto text = ui::Label::create();
  text->setNumberOfLines(0);
  text->setBackgroundColor(ui::Color::clear());
  text->setTextAlignment(ui::TextAlignment::Left);
  text->setAttributedText(attributed);
  const ui::Size fitted = text->sizeThatFits({inner, 10000});
  auto container = ui::View::create();
  // Touches pass through to the table beneath.
  container->setUserInteractionEnabled(false);
  container->addSubview(text);
  double bottom = 0;
  if (!texts.exampleNote) {
    text->setFrame({(inner - fitted.width) / 2, 0, fitted.width, fitted.height});
    bottom = text->frame().maxY();
  } else {
    text->setFrame({0, 0, tab == 1 ? inner : fitted.width, fitted.height});
    auto example = sizedLabel("例如：", 13, kGrey, {0, text->frame().maxY() + 15});
    auto card = ui::View::create({0, example->frame().maxY() + 10, inner, 0});
    card->setBackgroundColor(ui::Color::white());
    auto name = sizedLabel("标志508 2012款 2.0L 自动豪华版", 15, kDark, {10, 10});
    auto facts = sizedLabel("4.31万公里/2011年    个人车", 13, kGrey,
                            {10, name->frame().maxY() + 10});
    auto price = sizedLabel("￥ 5.45万", 15, kOrange);
    // The right edge falls at w - 80, which is 10 inside the card of width w - 70 and matches the
    // 10 on the left: at 375 the card is 305 wide and the price ends at 295.
    price->setCenter({w - 80 - price->frame().width() / 2, facts->center().y});
    auto line = ViewUtil::initLineWithFrame<ui::View>(
        {0, facts->frame().maxY() + 8, inner, hairline()}, kLine);
    auto note = sizedLabel(texts.exampleNote, 15, texts.noteColour,
                           {10, line->frame().maxY() + 10});
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{name, facts, price,
                                                                             line, note})
      card->addSubview(part);
    card->setFrame({card->frame().origin, {inner, note->frame().maxY() + 10}});
    container->addSubview(example);
    container->addSubview(card);
    bottom = card->frame().maxY();
  }
  container->setFrame({0, 0, inner, bottom});
  container->setCenter(bounds().center());
  return container;
}

// ---- Table ----

std::optional<int> TQCollectionListView::numberOfSectionsInTableView(ui::TableView&) {
  return int(shownGroups().size());
}

int TQCollectionListView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  const auto& groups = shownGroups();
  // A section beyond the current groups has no rows, which avoids reading past the end.
  return section < int(groups.size()) ? int(groups[section].second.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> TQCollectionListView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<TQCollectionListCell>(table.dequeueReusableCell("cell"));
  // A cell keeps the width it is made with, while the row heights are computed from the screen's
  // width; the two agree because initView makes the table as wide as the screen.
  if (!cell) cell = TQCollectionListCell::create("cell", table.bounds().width());
  cell->setFavoriteModel(shownGroups()[path.section].second[path.row], path.row);
  return cell;
}

std::optional<double> TQCollectionListView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                             ui::IndexPath path) {
  return TQCollectionListCell::GetCollectionListCell(
      *shownGroups()[path.section].second[path.row], path.row, bounds().width());
}

std::optional<double> TQCollectionListView::tableViewHeightForHeaderInSection(ui::TableView&, int) {
  return kHeaderHeight;
}

std::shared_ptr<ui::View> TQCollectionListView::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                                int section) {
  const double w = table.bounds().width();
  auto header = ui::View::create({0, 0, w, kHeaderHeight});
  header->setBackgroundColor(kCollectionListBackground);
  auto label = sizedLabel(headerText(shownGroups()[section].first), 13, kGrey);
  label->setFrame({15, 0, w - 30, kHeaderHeight});
  header->addSubview(label);
  header->addSubview(
      ViewUtil::initLineWithFrame<ui::View>({0, kHeaderHeight - hairline(), w, hairline()}, kLine));
  return header;
}

void TQCollectionListView::tableViewDidSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
  const auto& entry = shownGroups()[path.section].second[path.row];
  // A tap in the ignored tab does nothing.
  if (collectionType_ == 0) onClickItem(entry);
  if (collectionType_ == 1) openDetail(*entry);
}

// ---- The contact menu ----

void TQCollectionListView::openSheet() {
  // Makes the dimmed backdrop and the sheet once, then empties the sheet and parks it below the
  // screen. It has to run before the sheet is filled and before showSheet, which uses both views
  // unchecked.
  const double w = bounds().width();
  const double h = bounds().height();
  if (!backGroundView_) {
    backGroundView_ = ui::View::create(bounds());
    backGroundView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth |
                                         ui::Autoresizing::FlexibleHeight);
    auto dim = ui::View::create(backGroundView_->bounds());
    dim->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // A see-through colour rather than a see-through view: the same picture without drawing the
    // whole screen through a group of its own.
    dim->setBackgroundColor(kGrey.withAlpha(0.6));
    backGroundView_->addSubview(dim);
    // The sheet is added later and lies over the backdrop, so taps beside it close the menu.
    backGroundView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        [weak = weakSelf()](ui::GestureRecognizer&) {
          if (auto self = weak.lock()) self->onTap();
        }));
    addSubview(backGroundView_);
  }
  if (!sheetView_) {
    sheetView_ = ui::View::create();
    sheetView_->setBackgroundColor(ui::Color::white());
    addSubview(sheetView_);
  }
  // Goes through a copy, as removing a view changes the list being walked.
  for (auto view : std::vector(sheetView_->subviews())) view->removeFromSuperview();
  sheetView_->setFrame({0, h, w, kSheetHeight});
  if (btnCloseKeyboard_) bringSubviewToFront(btnCloseKeyboard_->button().get());
}

void TQCollectionListView::showSheet(double top, double height) {
  backGroundView_->setHidden(false);
  sheetView_->setHidden(false);
  const double w = bounds().width();
  ui::View::animate(kSheetSlide, [&] { sheetView_->setFrame({0, top, w, height}); });
}

void TQCollectionListView::onClickItem(const std::shared_ptr<TQFavoritesModel>& entry) {
  AnalyticsStatistics::event("contactMenuView");
  // Shared ownership keeps the entry alive through later reloads, so a call's result can still be
  // filed.
  currentModel_ = entry;
  // Tags ticked for an earlier car must not be filed with this one.
  tipsArr_.clear();
  openSheet();
  auto weak = weakSelf();
  // The actions serve buttons inside this screen's own sheet; weak pointers keep them from holding
  // the screen alive in a circle.
  ContactMenu::Actions actions;
  actions.call = [weak] {
    if (auto self = weak.lock()) self->onTellBtn();
  };
  actions.message = [weak](ui::Control&) {
    if (auto self = weak.lock()) self->onMsgBtn();
  };
  actions.file = [weak](ui::Control& button) {
    if (auto self = weak.lock()) self->onContactBtn(&button);
  };
  actions.detail = [weak] {
    if (auto self = weak.lock()) self->onDetailBtn();
  };
  ContactMenu::build(*sheetView_, bounds().width(),
                     {sellerLine(*entry), phoneLine(*entry), "忽略该车源", "移出收车单"},
                     std::move(actions));
  showSheet(bounds().height() - kSheetHeight, kSheetHeight);
}

// Closes the menu but leaves the current entry set: onDetailBtn reads it right after, and a call
// placed from the menu still needs it when its result arrives.
void TQCollectionListView::onTap() {
  endEditing(true);
  if (backGroundView_) backGroundView_->setHidden(true);
  if (!sheetView_) return;
  const ui::Rect below{0, bounds().height(), bounds().width(), kSheetHeight};
  ui::View::animate(
      kSheetSlide, [&] { sheetView_->setFrame(below); },
      [weak = weakSelf()](bool) {
        // A menu opened again meanwhile stays.
        auto self = weak.lock();
        if (self && (!self->backGroundView_ || self->backGroundView_->isHidden()))
          self->sheetView_->setHidden(true);
      });
}

void TQCollectionListView::onDetailBtn() {
  AnalyticsStatistics::event("contactMenuViewDetail");
  onTap();
  if (currentModel_) openDetail(*currentModel_);
}

void TQCollectionListView::openDetail(const TQFavoritesModel& entry) {
  // The entry's text id is turned into a number to match the record, so "1234" finds carid 1234.
  // Only the shown tab's cars are searched; without a match or a navigator nothing opens.
  const long long carid = base::integerValueOfText(entry.quoteID.value_or(""));
  auto car = std::find_if(collectionArr_.begin(), collectionArr_.end(), [&](const auto& item) {
    return base::integerValue(item->carid) == carid;
  });
  auto navigator = TQViewController::sharedNavigator();
  if (car == collectionArr_.end() || !navigator) return;
  auto detail = TQCarDetailView::create(navigator->vMain()->bounds(), *car);
  detail->setPreTitle(std::string(kTitle));
  navigator->openView(detail, 1, 0);
}

// ---- Calls and text messages ----

void TQCollectionListView::onTellBtn() {
  if (!currentModel_) return;
  const auto phone = currentModel_->userPhone;
  // The watch is set up before dialling, so the token is known by the time a result can arrive.
  callToken_ = ShellSlots::monitorCall(phone.value_or(""));
  OMG::callPhone(phone, std::string(kCallFrom), std::string(kCallFrom));
}

void TQCollectionListView::onTellNotification(const base::Notification& notice) {
  const base::Json& outcome = notice.userInfo();
  // Only the call this screen placed: a call from another screen is that screen's.
  const long long token = base::integerValue(base::member(outcome, ShellSlots::kCallTokenKey));
  // Zero means no call is awaited. After a match the token goes back to zero, so a second notice
  // for the same call is ignored.
  if (callToken_ == 0 || token != callToken_ || !currentModel_) return;
  callToken_ = 0;
  const std::string status = base::stringValue(base::member(outcome, "status"));
  base::Json attributes = contactAttributes(*currentModel_);
  attributes["status"] = status;
  attributes["duration"] = base::stringValue(base::member(outcome, "duration"));
  if (auto user = UserInfoModel::loadModel(); user && user->username)
    attributes["name"] = *user->username;
  AnalyticsStatistics::eventAttributes("dialAction", attributes);
  // A connected call files nothing yet: the panel asks for the outcome first. Any other status is
  // filed as a contact straight away.
  if (status == ShellSlots::kCallConnectedText) {
    AnalyticsStatistics::event("contactDoneMenuView");
    onCallConnected();
    return;
  }
  onContactBtn(nullptr);
}

void TQCollectionListView::onCallConnected() {
  tipsArr_.clear();
  if (!sheetView_ || !currentModel_) return;
  for (auto view : std::vector(sheetView_->subviews())) view->removeFromSuperview();
  const TQFavoritesModel& entry = *currentModel_;
  CallOutcomePanel::Content content{sellerLine(entry), phoneLine(entry),
                                    entry.userType == "（商家）", entry.bookPrice.value_or("")};
  auto weak = weakSelf();
  CallOutcomePanel::Actions actions;
  actions.tagToggled = [weak](const std::string& tag, bool ticked) {
    auto self = weak.lock();
    if (!self) return;
    // Removed first, so a tag is held at most once and ticking it again moves it to the end: A, B,
    // then A off and on gives B, A.
    std::erase(self->tipsArr_, tag);
    if (ticked) self->tipsArr_.push_back(tag);
  };
  actions.file = [weak](ui::Control& button) {
    if (auto self = weak.lock()) self->onContactBtn(&button);
  };
  const double bottom =
      CallOutcomePanel::build(*sheetView_, bounds().width(), content, std::move(actions));
  const double h = bounds().height();
  const double w = bounds().width();
  // The panel returns its lower edge and 10 is added beneath it: with 390 on a screen 667 high,
  // the sheet is 400 high and starts at 267.
  ui::View::animate(kSheetSlide,
                    [&] { sheetView_->setFrame({0, h - bottom - 10, w, bottom + 10}); });
}

void TQCollectionListView::onMsgBtn() {
  AnalyticsStatistics::eventAttributes("contactMenuClick", {{"item", "发送短信"}});
  if (!currentModel_) return;
  auto error = [](const char* text) {
    AMToastView::toastView()->showMessage(text, ui::Image::named(AMToastView::kErrorIconName), 2);
  };
  auto composer = device::Services::messageComposer();
  // The checks end at the first that fails, with its toast. Nothing is filed here; that waits for
  // messageFinished to learn that the text was sent.
  if (!composer || !composer->isAvailable()) return error("系统版本过低");
  if (!composer->canSendText()) return error("您的设备不支持发送短信");
  const std::string phone = currentModel_->userPhone.value_or("");
  if (phone.empty()) return error("用户信息异常,不能发送短信");
  const TQFavoritesModel& entry = *currentModel_;
  const std::string body = "您好，我在Marlento看到您发的【" + entry.name.value_or("") +
                           "】, 行驶【" + entry.mileage.value_or("") + "万公里】, 售价【" +
                           entry.price.value_or("") + "万元】很感兴趣，我想了解一下车的情况。";
  composer->present({phone}, body, [weak = weakSelf()](device::MessageComposeResult result) {
    if (auto self = weak.lock()) self->messageFinished(result);
  });
}

void TQCollectionListView::messageFinished(device::MessageComposeResult result) {
  if (result == device::MessageComposeResult::Failed) {
    ui::AlertView::create("短信发送失败", std::nullopt, nullptr, "确定", {})->show();
    return;
  }
  // A cancelled message leaves the menu open and the car where it was.
  if (result != device::MessageComposeResult::Sent || !currentModel_) return;
  base::Json attributes = contactAttributes(*currentModel_);
  if (auto user = UserInfoModel::loadModel(); user && user->MemberName)
    attributes["name"] = *user->MemberName;
  AnalyticsStatistics::eventAttributes("msgAction", attributes);
  fileCurrent(1, today(kMessageDay), std::nullopt, std::nullopt);
  onTap();
}

// ---- Filing ----

void TQCollectionListView::onContactBtn(ui::Control* sender) {
  if (!currentModel_) return;
  const std::string carid = currentModel_->quoteID.value_or("");
  // Moves the car to the ignored tab, state 2, handing over neither day, tags nor quote.
  if (sender && sender->tag() == ContactMenu::kFileTag) {
    TQCacheManager::updateCarFromFavourite(carid, 2);
    onTap();
    return;
  }
  // Only these two buttons of the outcome panel bring notes to save. A null sender, from a call
  // that did not connect, fails the test before its tag is read.
  const bool outcome = sender && (sender->tag() == CallOutcomePanel::kToContactTag ||
                                  sender->tag() == CallOutcomePanel::kNoMoreContactTag);
  if (!outcome) {
    // A call that did not connect: the contact is recorded, what the last outcome noted stays.
    fileCurrent(1, today(kDialDay), std::nullopt, std::nullopt);
    onTap();
    return;
  }
  auto note = std::dynamic_pointer_cast<ui::TextField>(sheetView_->viewWithTag(CallOutcomePanel::kNoteTag));
  auto price = std::dynamic_pointer_cast<ui::TextField>(sheetView_->viewWithTag(CallOutcomePanel::kPriceTag));
  const std::string noteText = note ? note->text() : std::string();
  std::string ticked;
  for (const auto& tag : tipsArr_) ticked += "," + tag;
  auto& button = static_cast<ui::Button&>(*sender);
  AnalyticsStatistics::eventAttributes(
      "contactDoneMenuClick",
      {{"item", button.titleForState(ui::ControlState::Normal).value_or("")},
       {"note", noteText},
       {"tag", ticked}});
  // The note joins the tags only after the event, which reports the two apart; with A and B ticked
  // and the note C, the saved text is "A,B,C".
  if (!noteText.empty()) tipsArr_.push_back(noteText);
  std::string tips;
  for (const auto& tag : tipsArr_) tips += (tips.empty() ? "" : ",") + tag;
  // 0 returns the car to the first tab, 1 files it as contacted.
  const long state = sender->tag() == CallOutcomePanel::kToContactTag ? 0 : 1;
  // An empty price is still a value and is written as the quote, unlike std::nullopt, which keeps
  // the stored one.
  fileCurrent(state, today(kDialDay), tips, price ? price->text() : std::string());
  onTap();
}

// Callers make sure that an entry is current. A missing argument means keep: with neither given
// for a car stored with tags "A" and quote "5.2", both are read back and written again beside the
// new state and day.
void TQCollectionListView::fileCurrent(long state, const std::string& day,
                                       std::optional<std::string> tips,
                                       std::optional<std::string> quote) {
  const std::string carid = currentModel_->quoteID.value_or("");
  if (!tips || !quote) {
    const auto row = TQCacheManager::existInFavourites(carid);
    // A car no longer in the list has nothing to keep, and nothing is written.
    if (!row) return;
    if (!tips) tips = base::stringValue(base::member(*row, "Tips"));
    if (!quote) quote = base::stringValue(base::member(*row, "BookPrice"));
  }
  TQCacheManager::updateCarFromFavourite(carid, day, *tips, state, *quote);
}
