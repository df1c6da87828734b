/*
 * Shows the home page of the buying section as three stacked panels: the purchase list's two
 * counters, recommended car sources drawn from the user's city and province, and three ways to
 * search. Building the page also fills the counters from the cache and requests the subscription
 * count, and two notifications later refresh those numbers without a rebuild. Row buttons carry
 * tags, and a tap turns its tag back into an index to choose the screen to open. This view is also
 * the delegate of the car picker, the filter and the search, so a pick or a confirmed filter comes
 * back here and opens a result list.
 */
#include "app/buying/TQCollectionHomeView.h"

#include <array>

#include "app/buying/BuyingViews.h"
#include "app/buying/SearchHosting.h"
#include "app/buying/TQAttentionFilterResultView.h"
#include "app/buying/TQAttentionView.h"
#include "app/buying/TQCollectionListView.h"
#include "app/buying/TQCollectionView.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/core/api/MarketEndpoints.h"
#include "app/core/network/APIHelper.h"
#include "app/core/network/BaseModel.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/core/util/ConfigValues.h"
#include "app/market/TQSearchView.h"
#include "app/records/TQFilterBaseModel.h"
#include "app/stats/AnalyticsStatistics.h"
#include "app/uikit/ShellSlots.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQCollectionHomeView)

namespace {

using namespace buying_views;
using base::Json;

constexpr double kHomeTopBarHeight = 64;
constexpr double kTabBarHeight = 49;
constexpr double kSectionHeight = 35;
constexpr double kContactHeight = 70;
constexpr double kFindRows = 3;
constexpr const char* kSubscriptionsRow = "订阅车源";

// A group of neighbouring provinces offered as one source. The user's pid is matched against
// provinces, and areaid is what the list is then asked for instead of a pid. No province stands in
// two groups, so a user gets at most one such row.
struct Region {
  std::array<const char*, 3> provinces;
  const char* name;
  const char* areaid;
};
constexpr Region kRegions[] = {{{"110000", "120000", "130000"}, "京津冀新车源", "100000"},
                               {{"310000", "320000", "330000"}, "江浙沪新车源", "200000"},
                               {{"510000", "520000", "530000"}, "云贵川新车源", "400000"}};
// Province-level cities: the city row says all there is of the province.
constexpr std::array<const char*, 4> kHomeMunicipalities = {"110000", "120000", "310000", "500000"};

// One row of the search panel. Its position in the table decides what onFindBtn opens, so the rows
// can't be reordered without changing the branches there; title is also the item recorded in the
// statistics.
struct FindRow {
  const char* title;
  const char* sub;
  const char* img;
};
constexpr FindRow kFindRowsTable[] = {{"精准找车", "品牌、车系、年代款", "buy_icon04"},
                                      {"按条件找车", "价格、年限、颜色等", "buy_icon05"},
                                      {"按名字搜", "关键字搜索", "buy_icon06"}};

void getCarClick(const std::string& item) {
  AnalyticsStatistics::eventAttributes("getCarClick", {{"item", item}});
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& colour,
                                 ui::TextAlignment alignment) {
  auto made = ui::Label::create(frame);
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(colour);
  made->setTextAlignment(alignment);
  made->setBackgroundColor(ui::Color::clear());
  return made;
}

void addLine(ui::View& parent, const ui::Rect& frame) {
  parent.addSubview(ViewUtil::initLineWithFrame<ui::View>(frame, kLine));
}

// Treats a missing profile field like an empty one, so callers need a single test for both.
std::string partText(const std::optional<std::string>& value) { return value.value_or(""); }

}  // namespace

// Stops a count request still running. The finish block holds only a weak reference, so an answer
// arriving after this finds no screen and returns.
TQCollectionHomeView::~TQCollectionHomeView() {
  if (apiAttention_) apiAttention_->cancel(false);
}

void TQCollectionHomeView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  auto& center = base::NotificationCenter::defaultCenter();
  // Both observers change label texts only and may fire at any time: the refresh methods cope with
  // labels that have not been built yet.
  collectionObservation_ = center.observe(this, "refreshCollectionNum", nullptr,
                                          [this](const base::Notification&) { refreshCollectionNum(); });
  attentionObservation_ = center.observe(this, TQAttentionView::kRefreshNotification, nullptr,
                                         [this](const base::Notification&) { getAttentionCount(); });
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  setClipsToBounds(true);
  // The top bar has to exist before initSubviews, which places the scroll view under its lower
  // edge.
  tbTop_ = TQTopBar::create({0, 0, frame.size.width, kHomeTopBarHeight});
  tbTop_->btnTitle()->setTitle(kTitle, ui::ControlState::Normal);
  addSubview(tbTop_);
  initSubviews();
}

void TQCollectionHomeView::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  ShellSlots::setTabBarHidden(false, false);
  const auto user = UserInfoModel::loadModel();
  // The recommended rows depend on the profile, so the page is rebuilt on each showing while there
  // is no user or the city or province name is empty. With both names present the rows already
  // built are kept.
  if (!user || partText(user->cname).empty() || partText(user->pname).empty()) initSubviews();
}

// Can be called repeatedly: the scroll view is made once, between the top bar and the tab bar's
// strip, and only its content is built anew.
void TQCollectionHomeView::initSubviews() {
  if (!mainScrollView_) {
    const double top = tbTop_->frame().maxY();
    mainScrollView_ =
        ui::ScrollView::create({0, top, bounds().width(), bounds().height() - top - kTabBarHeight});
    addSubview(mainScrollView_);
  }
  creatDetailList();
}

// Builds the rows in display order: subscriptions, city, province, region. With both names filled
// in, pid "110000" gives three rows (no province row, as it is a municipality), "330000" gives
// four, and "500000" two, being a municipality outside the regions. Without a user only the
// subscriptions row remains. The ids stored in a row are later passed on as the list's parameters.
std::vector<Json> TQCollectionHomeView::recommendRows() {
  std::vector<Json> rows = {{{"name", kSubscriptionsRow}, {"img", "buy_icon01"}}};
  const auto user = UserInfoModel::loadModel();
  if (!user) return rows;
  const std::string pid = partText(user->pid);
  const Json ids = {{"pid", partText(user->pid)}, {"cid", partText(user->cid)}};
  if (!partText(user->cname).empty()) {
    Json row = {{"name", partText(user->cname) + "新车源"}, {"img", "buy_icon02"}};
    row.update(ids);
    rows.push_back(row);
  }
  // pid is a std::string, so the search compares the text of the codes; two plain char pointers
  // would be compared by address.
  const bool municipality = std::find(kHomeMunicipalities.begin(), kHomeMunicipalities.end(),
                                      pid) != kHomeMunicipalities.end();
  if (!municipality && !partText(user->pname).empty()) {
    Json row = {{"name", partText(user->pname) + "新车源"}, {"img", "buy_icon03"}};
    // The province's row names the province alone: with the city it would list the city.
    row["pid"] = pid;
    rows.push_back(row);
  }
  for (const auto& region : kRegions) {
    // An empty or unlisted pid matches no region and adds nothing.
    if (std::find(region.provinces.begin(), region.provinces.end(), pid) == region.provinces.end())
      continue;
    rows.push_back({{"name", region.name}, {"img", "buy_icon03"}, {"areaid", region.areaid}});
  }
  return rows;
}

void TQCollectionHomeView::creatDetailList() {
  // Walks a copy of the subviews, because removing a view changes the list being walked.
  for (const auto& view : std::vector(mainScrollView_->subviews())) view->removeFromSuperview();
  const double w = bounds().width();
  const double pixel = hairline();
  auto& page = *mainScrollView_;
  double y = 0;
  // Draws a heading at y and moves y below it. The panel helper leaves y alone, so y has to be set
  // to a panel's lower edge before the next heading.
  auto section = [&](const char* title) {
    auto made = label({12, y, w - 12, kSectionHeight}, 12, kDark, ui::TextAlignment::Left);
    made->setText(title);
    page.addSubview(made);
    y += kSectionHeight;
  };
  auto panel = [&](double height) {
    auto made = ui::View::create({0, y, w, height});
    made->setBackgroundColor(ui::Color::white());
    page.addSubview(made);
    return made;
  };

  section("收车单");
  auto contacts = panel(kContactHeight);
  addLine(*contacts, {0, 0, w, pixel});
  addLine(*contacts, {0, kContactHeight - pixel, w, pixel});
  addLine(*contacts, {w / 2, 15, pixel, 40});
  const char* captions[] = {"待联系", "已联系"};
  for (int half = 0; half < 2; ++half) {
    const double x = half * w / 2;
    auto count = label({x, 10, w / 2, 25}, 20, kBlue, ui::TextAlignment::Center);
    // The new labels replace the members that pointed into the removed content, so
    // refreshCollectionNum writes to what is now on screen.
    contacts->addSubview(count);
    (half == 0 ? contactNumLb_ : contactedNumLb_) = count;
    auto caption = label({x, 35, w / 2, 25}, 15, kDark, ui::TextAlignment::Center);
    caption->setText(captions[half]);
    contacts->addSubview(caption);
    // Added last in its half, the clear button lies over both labels and takes the touch for the
    // whole area.
    auto button = ui::Button::create({x, 0, w / 2, kContactHeight});
    button->setTag(kContactTag + half);
    button->addTarget(
        this, [this, half](ui::Control&, const ui::Event*) { onContactBtn(kContactTag + half); },
        ui::ControlEvent::TouchUpInside);
    contacts->addSubview(button);
  }
  refreshCollectionNum();
  y = contacts->frame().maxY();

  // A row of the two lower panels: icon, text, arrow, a hairline under all but the third, and a
  // right-hand text ending 10 points left of the arrow.
  auto row = [&](ui::View& holder, size_t index, const std::string& title, const std::string& img,
                 int tag, bool recommended) {
    const double top = double(index) * kRowHeight;
    auto icon = ui::ImageView::create({15, top + (kRowHeight - 24) / 2, 24, 24});
    icon->setImage(ui::Image::named(img));
    holder.addSubview(icon);
    auto name = label({54, top, w - 54 - 33, kRowHeight}, 15, kDark, ui::TextAlignment::Left);
    name->setText(title);
    holder.addSubview(name);
    auto arrow = ui::ImageView::create({w - 33, top + 13, 18, 18});
    arrow->setImage(ui::Image::named("set_arrow_right"));
    holder.addSubview(arrow);
    // A count fits in 90 points; a hint takes what the title leaves.
    const double rightWidth = recommended ? 90 : w / 2 - 33;
    auto right = label({w - 33 - 10 - rightWidth, top, rightWidth, kRowHeight}, 12, kGrey,
                       ui::TextAlignment::Right);
    holder.addSubview(right);
    auto button = ui::Button::create({0, top, w, kRowHeight});
    button->setTag(tag);
    button->addTarget(
        this,
        [this, tag, recommended](ui::Control&, const ui::Event*) {
          recommended ? onRecommendBtn(tag) : onFindBtn(tag);
        },
        ui::ControlEvent::TouchUpInside);
    holder.addSubview(button);
    // The third row needs no inset line, since the panel's full-width line is drawn at that same
    // height.
    if (index != 2) addLine(holder, {15, top + kRowHeight - pixel, w - 15, pixel});
    return right;
  };

  section("推荐车源");
  // Kept as a member because the buttons made below carry an index into it; rows and buttons must
  // be rebuilt together.
  recommendArr_ = recommendRows();
  auto recommended = panel(kRowHeight * double(recommendArr_.size()));
  addLine(*recommended, {0, 0, w, pixel});
  // The lower line stays where three rows end, whatever the number of rows.
  addLine(*recommended, {0, kFindRows * kRowHeight - pixel, w, pixel});
  for (size_t index = 0; index < recommendArr_.size(); ++index) {
    const Json& entry = recommendArr_[index];
    auto right = row(*recommended, index, base::stringValue(base::member(entry, "name")),
                     base::stringValue(base::member(entry, "img")), kRecommendTag + int(index),
                     true);
    // Only the subscriptions row, always first, shows a number; the right-hand label of the other
    // recommended rows stays empty.
    if (index == 0) attentionLb_ = right;
  }
  y = recommended->frame().maxY();

  section("自助找车");
  auto find = panel(kFindRows * kRowHeight);
  addLine(*find, {0, 0, w, pixel});
  addLine(*find, {0, find->frame().height() - pixel, w, pixel});
  for (size_t index = 0; index < std::size(kFindRowsTable); ++index) {
    const auto& entry = kFindRowsTable[index];
    row(*find, index, entry.title, entry.img, kFindTag + int(index), false)->setText(entry.sub);
  }
  page.setContentSize({w, find->frame().maxY() + 10});
  // Called after the rows exist, so that a fresh subscriptions label, which starts empty, gets its
  // number.
  getAttentionCount();
}

// Group 0 of the cached favourites is the left counter and group 1 the right one, matching the
// order of the captions.
void TQCollectionHomeView::refreshCollectionNum() {
  if (contactNumLb_) contactNumLb_->setText(std::to_string(TQCacheManager::favouritesCount(0)));
  if (contactedNumLb_) contactedNumLb_->setText(std::to_string(TQCacheManager::favouritesCount(1)));
}

// Uses one helper for all requests and cancels the earlier one first, so repeated notifications
// don't leave several counts under way. On an error, an empty answer or a non-zero return code the
// label keeps its last text.
void TQCollectionHomeView::getAttentionCount() {
  if (apiAttention_)
    apiAttention_->cancel();
  else
    apiAttention_ = APIHelper::create();
  apiAttention_->setFinishBlock(
      [weak = weakSelf()](const APIHelper::Ptr& helper, const std::optional<base::Error>& error) {
        auto screen = std::static_pointer_cast<TQCollectionHomeView>(weak.lock());
        // The label is read from the screen when the answer arrives, not captured at the start, so
        // a page rebuilt in between still gets the number in its current label.
        if (!screen || error || helper->data().empty() || !screen->attentionLb_) return;
        const BaseModel envelope = BaseModel::initWithData(helper->data());
        if (envelope.returncode != 0) return;
        const long long count = base::integerValue(base::member(envelope.result, "allcount"));
        // Zero is shown as no text at all, which also clears an earlier number.
        screen->attentionLb_->setText(count != 0 ? std::to_string(count) : "");
      });
  api::getAttentionCount(*apiAttention_);
}

// ---- Rows ----

void TQCollectionHomeView::onContactBtn(int tag) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // The left half carries kContactTag itself; the right half, one higher, stands for the contacted
  // cars.
  const bool contacted = tag != kContactTag;
  getCarClick(contacted ? "已联系" : "待联系");
  auto list = TQCollectionListView::create(navigator->vMain()->bounds());
  // Selects the tab by calling its click handler before the list is opened, so that it appears on
  // the half that was tapped.
  if (auto tab = std::dynamic_pointer_cast<ui::Control>(
          list->segBar()->viewWithTag(TQCollectionListView::kFirstTabTag + (contacted ? 1 : 0))))
    list->segBtnClick(*tab);
  navigator->openView(list, 1, 0);
}

void TQCollectionHomeView::onRecommendBtn(int tag) {
  auto navigator = TQViewController::sharedNavigator();
  // A tag below the base wraps round to a huge unsigned index, so the single upper bound check
  // rejects it too.
  const size_t index = size_t(tag - kRecommendTag);
  if (!navigator || index >= recommendArr_.size()) return;
  const Json& entry = recommendArr_[index];
  const std::string name = base::stringValue(base::member(entry, "name"));
  // Leaves before getCarClick, so opening the subscriptions is not recorded as a source click.
  if (name == kSubscriptionsRow) {
    navigator->openView(TQAttentionView::create(navigator->view()->bounds()), 1, 0);
    return;
  }
  const auto user = UserInfoModel::loadModel();
  // Tells the kind of row from its title. The test for empty is needed because an empty string is
  // found in every title, which would make each row count as the city's.
  const auto named = [&](const std::optional<std::string>& part) {
    return !partText(part).empty() && name.find(*part) != std::string::npos;
  };
  // The city is tried first, so a row whose title contains both names, as when city and province
  // are called the same, counts as the city's. A title with neither name is recorded as a region.
  getCarClick(user && named(user->cname)   ? "本市车源"
              : user && named(user->pname) ? "本省车源"
                                           : "本大区车源");
  // Copies only the ids the row has: pid and cid for a city, pid for a province, areaid for a
  // region. The title and icon name stay out of the query.
  Json paras = Json::object();
  for (const char* key : {"areaid", "pid", "cid"}) {
    if (entry.contains(key)) paras[key] = entry[key];
  }
  navigator->openView(TQCollectionView::create(navigator->view()->bounds(), name, paras), 1, 0);
}

void TQCollectionHomeView::onFindBtn(int tag) {
  auto navigator = TQViewController::sharedNavigator();
  const size_t index = size_t(tag - kFindTag);
  if (!navigator || index >= std::size(kFindRowsTable)) return;
  getCarClick(kFindRowsTable[index].title);
  // The same object serves as delegate for all three screens, each through its own interface.
  auto home = std::static_pointer_cast<TQCollectionHomeView>(self());
  if (index == 0) {
    auto picker = TQSelectCarViewController::create(0, 0);
    picker->setDelegate(std::static_pointer_cast<TQSelectCarViewControllerDelegate>(home));
    navigator->presentViewController(picker, false);
  } else if (index == 1) {
    // Without a stored filter definition the screen opens with an empty set of filter items.
    auto definition = ConfigValues::separateFilterDefinition();
    auto screen = TQMultiFilterView::create(navigator->vMain()->bounds(), 6,
                                            definition ? definition->filter : FilterItems{}, 0);
    screen->setDelegate(std::static_pointer_cast<TQMultiFilterViewDelegate>(home));
    navigator->openView(screen, 0, 0);
  } else {
    auto search = TQSearchView::create(navigator->vMain()->bounds(), true);
    search->setDelegate(std::static_pointer_cast<TQSearchViewDelegate>(home));
    navigator->openView(search, 0, 0);
  }
}

// ---- Answers ----

void TQCollectionHomeView::selectCarViewController(TQSelectCarViewController&,
                                                   std::shared_ptr<TQSelectedCarModel> selection) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  // A missing selection becomes an empty object, so the list opens with no car parameters.
  const Json paras = selection ? TQSelectedCarModel::selectedCarParamsFromModel(*selection)
                               : Json::object();
  navigator->openView(TQCollectionView::create(navigator->view()->bounds(), "车源", paras), 0, 0);
}

void TQCollectionHomeView::multiFilterViewDidClickSureBtn(TQMultiFilterView&,
                                                          const FilterItems& groups,
                                                          std::shared_ptr<TQSelectedCarModel> car,
                                                          std::shared_ptr<TQAreaModel>) {
  auto navigator = TQViewController::sharedNavigator();
  if (!navigator) return;
  navigator->openView(
      TQAttentionFilterResultView::create(navigator->view()->bounds(), groups, std::move(car)), 1,
      0);
}

std::optional<bool> TQCollectionHomeView::searchViewTextFieldShouldBeginEditing(TQSearchView&,
                                                                                ui::TextField&) {
  // Editing changes the state of this page's top bar through search_hosting; the cancel handler
  // below makes the matching call on the same bar. Returning true lets the editing begin.
  search_hosting::searchBegins(*tbTop_);
  return true;
}

void TQCollectionHomeView::searchViewDidClickCancelButton(TQSearchView&, ui::Button&) {
  search_hosting::searchCancelled(*tbTop_);
}
