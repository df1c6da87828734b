/*
 * Runs an area picker: a panel that slides in from the right over a blurred background and leads
 * from provinces through cities to counties. Level 0 is filled before the panel shows; a tapped
 * row goes through didSelectModel, which either fills and pushes the next level or ends the
 * picker. The area being built is mNewArea_, and levelAreas_ keeps a copy per opened level, so
 * that going back or tapping again starts from the right state. finishing_ blocks taps once a
 * result is chosen, and closing_ makes the report and the slide-out happen once.
 */
#include "app/catalogue/TQSelectCityViewController.h"

#include <algorithm>
#include <cstdlib>

#include "app/catalogue/TQAreaListModel.h"
#include "app/catalogue/TQCityModel.h"
#include "app/catalogue/TQCountyModel.h"
#include "app/catalogue/TQHotAreaModel.h"
#include "app/catalogue/TQProvinceModel.h"
#include "app/core/session/TQAreaModel.h"
#include "app/core/util/OMG.h"
#include "app/uikit/KZBlurView.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/index_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/touch.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

QV_REGISTER_CLASS(TQSelectCityViewController)

namespace {

using Rows = std::vector<std::shared_ptr<base::Model>>;

// Starting titles by panel level. A picker works on its own copy, because the title of a deeper
// level depends on the row that opened it.
const std::vector<std::string> kLevelTitlesNormal = {"选择省份", "选择省份", "选择城市", "选择区县",
                                                     "",         "",         ""};
constexpr const char* kLocationIdentifier = "dentifier_location";
constexpr const char* kRecentIdentifier = "dentifier_recently";
constexpr const char* kHotIdentifier = "dentifier_hot";
constexpr const char* kLabelIdentifier = "dentifier_label";
constexpr double kHeaderHeight = 27;
constexpr double kUntitledHeaderHeight = 9;
constexpr double kSearchFieldHeight = 27;
const ui::Color kHeaderTextColor = ui::Color::fromRGB(113, 120, 134);

// Province ids that didSelectModel treats like a city: it skips the list of cities and goes on
// with the provincial capital.
bool isMunicipality(int64_t provinceId) {
  return provinceId == 110000 || provinceId == 120000 || provinceId == 500000 ||
         provinceId == 310000;
}

template <class Row>
Rows asRows(const std::vector<std::shared_ptr<Row>>& rows) {
  // Changes the element type of the pointers; the new vector shares its models with the one passed
  // in.
  return Rows(rows.begin(), rows.end());
}

}  // namespace

std::shared_ptr<TQSelectCityViewController> TQSelectCityViewController::create(
    const ui::Rect& frame, unsigned dataSourceType, bool hasSearchButton,
    std::shared_ptr<TQAreaModel> currentArea) {
  return ui::makeView<TQSelectCityViewController>(frame, dataSourceType, hasSearchButton,
                                                  std::move(currentArea));
}

// This form has no search bar and no area to tick, and its last argument has no effect.
std::shared_ptr<TQSelectCityViewController> TQSelectCityViewController::create(
    const ui::Rect& frame, unsigned dataSourceType, unsigned /*locatingSaveType*/) {
  return ui::makeView<TQSelectCityViewController>(frame, dataSourceType, false, nullptr);
}

TQSelectCityViewController::TQSelectCityViewController(unsigned dataSourceType,
                                                       bool hasSearchButton,
                                                       std::shared_ptr<TQAreaModel> currentArea)
    : dataType_(dataSourceType),
      hasSearchButton_(hasSearchButton),
      currentArea_(std::move(currentArea)),
      mNewArea_(std::make_shared<TQAreaModel>()),
      levelTitles_(kLevelTitlesNormal) {}

void TQSelectCityViewController::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  // Level 0 gets a fresh area as its snapshot, the state restoreAreaOfLevel(0) returns to. The
  // rows are loaded before the views are built, because the panel asks for them through the data
  // source.
  levelAreas_.push_back(std::make_shared<TQAreaModel>());
  loadLevel0Data();
  createSubViewsAndConstraints();
}

void TQSelectCityViewController::setDelegate(
    std::shared_ptr<TQSelectCityViewControllerDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSelectCityViewController::setDelegate");
  delegate_ = delegate;
}

void TQSelectCityViewController::viewWillShow(bool animated) {
  TQView::viewWillShow(animated);
  setIsSupportGesturesToBack(false);
}

// ---- Levels ----

TQSelectCityViewController::Level& TQSelectCityViewController::levelArray(int64_t level) {
  // Levels from 3 on share arrFour_, so a deeper panel level still finds a list, but levels 3 and
  // 4 could not show different rows.
  switch (level) {
    case 0:
      return arrOne_;
    case 1:
      return arrTwo_;
    case 2:
      return arrThree_;
    default:
      return arrFour_;
  }
}

const TQSelectCityViewController::Level& TQSelectCityViewController::levelData(
    int64_t level) const {
  return const_cast<TQSelectCityViewController*>(this)->levelArray(level);
}

void TQSelectCityViewController::loadLevel0Data() {
  auto list = TQAreaListModel::loadModel();
  if (typeLocates()) {
    // The location, recent and hot sections hold a single null model: the row count comes from
    // SectionBodyData, so they get one row, and the kind of cell is chosen by the title.
    arrOne_.push_back({kLocationTitle, {nullptr}});
    if (!TQAreaModel::currentRecentlyAreas().empty()) arrOne_.push_back({kRecentTitle, {nullptr}});
  }
  arrOne_.push_back({kHotTitle, {nullptr}});
  // Types 1, 2, 4 and 5 get no country section.
  if (dataType_ == 0 || dataType_ == 3 || dataType_ > 5) {
    arrOne_.push_back({kCountryTitle, asRows(list->Country)});
  }
  // The provinces come by initial: each new initial opens a section.
  const size_t firstInitial = arrOne_.size();
  for (const auto& province : list->AreaLists) {
    // Initials A, A, B give a section A with two rows and a section B with one. The size test
    // makes the first province open a section of its own, whatever title the section before it
    // has. A province out of order would open a second section with the same title.
    const std::string initial = province->FL.value_or("");
    if (arrOne_.size() == firstInitial || arrOne_.back().SectionTitle != initial) {
      arrOne_.push_back({initial, {}});
    }
    arrOne_.back().SectionBodyData.push_back(province);
  }
}

Rows TQSelectCityViewController::trimmed(Rows rows) const {
  // For the data types that ask for it, the first row of a loaded list is dropped.
  // loadNextLevelDataWithModel passes its lists through here; level 0 is built without it.
  if (typeRemovesFirstRow() && !rows.empty()) rows.erase(rows.begin());
  return rows;
}

void TQSelectCityViewController::setupNextLevelTitleWithCurrentLevel(int64_t level,
                                                                     const base::Model& model) {
  // A province tapped at level 0 sets title 1 to 选择城市 in place of 选择省份; tapped at level 1, inside
  // a hot-area group, it sets title 2. A group leads to cities or provinces according to its
  // HotType. This runs before the push, so the new table finds its title ready.
  const size_t next = size_t(level + 1);
  if (next >= levelTitles_.size()) levelTitles_.resize(next + 1);
  if (auto* group = dynamic_cast<const TQHotAreaModel*>(&model)) {
    levelTitles_[next] = group->HotType != 0 ? "选择城市" : "选择省份";
  } else if (dynamic_cast<const TQProvinceModel*>(&model)) {
    levelTitles_[next] = "选择城市";
  } else if (dynamic_cast<const TQCityModel*>(&model)) {
    levelTitles_[next] = "选择区县";
  }
}

bool TQSelectCityViewController::loadNextLevelDataWithModel(
    const std::shared_ptr<base::Model>& model, int64_t level, Rows nextLevelData) {
  // The result tells whether a level was opened. It is false for a null model, a hot-area group
  // without members or a type not handled here, and recentCityCell then reports its area directly.
  // For a province or city, a non-empty nextLevelData saves loading rows the caller already has;
  // an empty one makes this method load them by id.
  if (!model) return false;
  if (auto* group = dynamic_cast<const TQHotAreaModel*>(model.get())) {
    setupNextLevelTitleWithCurrentLevel(level, *model);
    Rows members = TQHotAreaModel::loadHotItemsByHotId(group->HI);
    if (members.empty()) return false;
    openLevel(1, trimmed(std::move(members)), model);
    return true;
  }
  if (auto* province = dynamic_cast<const TQProvinceModel*>(model.get())) {
    setupNextLevelTitleWithCurrentLevel(level, *model);
    Rows rows = !nextLevelData.empty() ? std::move(nextLevelData)
                                       : asRows(TQCityModel::loadModelByProvinceId(province->PI));
    // Cities go to level 1 when the province was tapped at level 0, and to level 2 when it was
    // tapped in a deeper list, such as that of a hot-area group.
    openLevel(level == 0 ? 1 : 2, trimmed(std::move(rows)), model);
    return true;
  }
  if (auto* city = dynamic_cast<const TQCityModel*>(model.get())) {
    setupNextLevelTitleWithCurrentLevel(level, *model);
    Rows rows = !nextLevelData.empty() ? std::move(nextLevelData)
                                       : asRows(TQCountyModel::loadModelByCityId(city->CI));
    // Counties go one level below the city, from 1 to 2 or from 2 to 3; the cap keeps to the last
    // list levelArray has.
    openLevel(std::min<int64_t>(level + 1, 3), trimmed(std::move(rows)), model);
    return true;
  }
  return false;
}

void TQSelectCityViewController::openLevel(int64_t dataLevel, Rows rows,
                                           const std::shared_ptr<base::Model>& model) {
  // The rows have to be in place before setSelectedAreaModel pushes the table that reads them. The
  // section has no title, so didSelectModel gets an empty one for these rows and goes by the type
  // of the model.
  Level& target = levelArray(dataLevel);
  target.clear();
  target.push_back({std::nullopt, std::move(rows)});
  setSelectedAreaModel(model, false);
  const size_t shown = size_t(tableView_->nextLevel());
  if (levelAreas_.size() <= shown) levelAreas_.resize(shown + 1);
  // A copy is stored and not the pointer, because mNewArea_ goes on being edited in place. Slots
  // the resize added in between stay null, and restoreAreaOfLevel skips them.
  levelAreas_[shown] = std::make_shared<TQAreaModel>();
  levelAreas_[shown]->setEqualToArea(*mNewArea_);
}

void TQSelectCityViewController::restoreAreaOfLevel(int64_t level) {
  // Without a snapshot the area stays as it is. With one, the contents are copied over, so later
  // choices leave the snapshot untouched and it can be restored again.
  if (level < 0 || size_t(level) >= levelAreas_.size() || !levelAreas_[size_t(level)]) return;
  mNewArea_->setEqualToArea(*levelAreas_[size_t(level)]);
}

// ---- Choices ----

void TQSelectCityViewController::didSelectModel(const std::shared_ptr<base::Model>& model,
                                                const std::string& sectionTitle, ui::IndexPath,
                                                int64_t level) {
  // A result is already on its way to the delegate, and a tap during the closing animation must
  // not change the area.
  if (finishing_) return;
  // The recent-city and hot-area rows answer through their buttons only: a tap beside the
  // buttons would otherwise report a half-built area.
  if (sectionTitle == kRecentTitle || sectionTitle == kHotTitle) return;
  // A level whose push the tap debounce dropped must not leave its area behind.
  restoreAreaOfLevel(level);
  if (sectionTitle == kLocationTitle) {
    // A located city is reported as the choice. While locating still runs, or after it failed, a
    // tap starts it again.
    if (mCurrentCity_) {
      setSelectedAreaModel(mCurrentCity_, true);
    } else {
      startLocation();
    }
    return;
  }
  // A null model matches no branch of setSelectedAreaModel, so what gets reported is the fresh
  // area just restored from level 0.
  if (sectionTitle == kCountryTitle) return setSelectedAreaModel(nullptr, true);
  if (auto group = std::dynamic_pointer_cast<TQHotAreaModel>(model)) {
    // A group does not end the picker: the listener is told, and then the group's members open as
    // the next level.
    if (auto listener = delegate()) {
      listener->selectCityViewControllerDidSelectedHotCityModel(*this, group);
    }
    loadNextLevelDataWithModel(model, level, {});
    return;
  }
  if (auto province = std::dynamic_pointer_cast<TQProvinceModel>(model)) {
    // An id below 1 is not looked up. setSelectedAreaModel leaves the area unchanged and reports
    // what the levels above chose, for example a hot-area group.
    if (province->PI < 1) return setSelectedAreaModel(model, true);
    // With counties on offer, province 110000 tapped at level 0 opens its capital's counties at
    // level 1. The capital is passed as the model, so that city and province are both filled in
    // and the title asks for a county. Without a capital the province is the result, and without
    // counties the capital is.
    if (isMunicipality(province->PI)) {
      auto capital = TQCityModel::loadProvincialCapitalModelByProvinceId(province->PI);
      if (!capital) return setSelectedAreaModel(model, true);
      if (typeOffersCounties()) {
        Rows counties = asRows(TQCountyModel::loadModelByCityId(capital->CI));
        if (!counties.empty()) {
          loadNextLevelDataWithModel(capital, level, std::move(counties));
          return;
        }
      }
      return setSelectedAreaModel(capital, true);
    }
    // Loaded here to learn whether there is a level to open, then handed on so that the cities are
    // not loaded twice. A province without cities is itself the result.
    Rows cities = asRows(TQCityModel::loadModelByProvinceId(province->PI));
    if (cities.empty()) return setSelectedAreaModel(model, true);
    loadNextLevelDataWithModel(model, level, std::move(cities));
    return;
  }
  if (auto city = std::dynamic_pointer_cast<TQCityModel>(model)) {
    // A city ends the choice unless the data type offers counties and the city has some. A city
    // row with an id below 1 skips the lookup, and the area restored for its level is reported,
    // for example the province alone.
    if (city->CI >= 1 && typeOffersCounties()) {
      Rows counties = asRows(TQCountyModel::loadModelByCityId(city->CI));
      if (!counties.empty()) {
        loadNextLevelDataWithModel(model, level, std::move(counties));
        return;
      }
    }
    return setSelectedAreaModel(model, true);
  }
  // Counties end here, as does a model of a type not handled above.
  setSelectedAreaModel(model, true);
}

void TQSelectCityViewController::setSelectedAreaModel(const std::shared_ptr<base::Model>& model,
                                                      bool triggerDelegate) {
  // The area is edited by the type of the model, and the group, province and city branches touch
  // just their own fields. A province picked inside a hot-area group therefore keeps the group's
  // areaid and areaName.
  TQAreaModel& area = *mNewArea_;
  if (auto* other = dynamic_cast<const TQAreaModel*>(model.get())) {
    area.setEqualToArea(*other);
  } else if (auto* group = dynamic_cast<const TQHotAreaModel*>(model.get())) {
    area.areaid = std::to_string(group->HI);
    area.areaName = group->HN;
  } else if (auto* province = dynamic_cast<const TQProvinceModel*>(model.get());
             province && province->PI >= 1) {
    auto found = TQAreaModel::areaModelWithModel(province);
    area.pid = found->pid;
    area.pName = found->pName;
    area.pLat = found->pLat;
    area.pLng = found->pLng;
  } else if (auto* city = dynamic_cast<const TQCityModel*>(model.get()); city && city->CI >= 1) {
    // The province is filled in along with the city, because a city from the search results or the
    // recent row comes without a province having been tapped. If the lookup finds nothing, the
    // area is left as it was.
    if (auto found = TQAreaModel::areaModelWithModel(city)) {
      area.cid = found->cid;
      area.cName = found->cName;
      area.cLat = found->cLat;
      area.cLng = found->cLng;
      area.pid = found->pid;
      area.pName = found->pName;
      area.pLat = found->pLat;
      area.pLng = found->pLng;
    }
  } else if (auto* county = dynamic_cast<const TQCountyModel*>(model.get())) {
    // A county row with an id below 1 empties the county fields and keeps the city. Another county
    // replaces the area with the one looked up for it, if there is one.
    if (county->countyid < 1) {
      area.countyName.reset();
      area.countyid.reset();
    } else if (auto found = TQAreaModel::areaModelWithModel(county)) {
      area.setEqualToArea(*found);
    }
  }
  // True starts the closing that reports the area; false pushes the next table, whose rows
  // openLevel has already stored.
  if (triggerDelegate) {
    didSelectedAreaModelWithCloseType(1);
  } else {
    tableView_->pushNewViewWithType(KZMutableTableChildView::kPlainTable,
                                    ui::TableViewCellSeparatorStyle::None);
  }
}

void TQSelectCityViewController::setSelectedCountry() {
  if (finishing_) return;
  mNewArea_->setNull();
  didSelectedAreaModelWithCloseType(1);
}

void TQSelectCityViewController::recentCityCell(TQRecentCityCell&,
                                                std::shared_ptr<TQAreaModel> area) {
  if (finishing_ || !area) return;
  restoreAreaOfLevel(0);
  bool opened = false;
  if (typeOffersCounties()) {
    // Rebuilds a city model from the stored texts, so that a recent city can open its counties
    // like a tapped row. A missing id, latitude or longitude becomes 0.
    auto city = std::make_shared<TQCityModel>();
    city->CN = area->cName;
    city->CI = area->cid ? base::integerValueOfText(*area->cid) : 0;
    city->lat = area->cLat ? std::atof(area->cLat->c_str()) : 0;
    city->lng = area->cLng ? std::atof(area->cLng->c_str()) : 0;
    Rows counties = asRows(TQCountyModel::loadModelByCityId(city->CI));
    if (!counties.empty()) opened = loadNextLevelDataWithModel(city, 0, std::move(counties));
  }
  // With no county level opened, the recent area itself is the result. The listener call that
  // follows is made in both cases, even when a county is still to be picked.
  if (!opened) setSelectedAreaModel(area, true);
  if (auto listener = delegate()) listener->selectCityViewControllerModuleAreaModel(*this, area, 0);
}

void TQSelectCityViewController::TQHotAreaCellDidSelectedHotArea(
    TQHotAreaCell&, std::shared_ptr<TQHotAreaModel> hotArea) {
  if (finishing_ || !hotArea) return;
  // The button belongs to level 0, so what a deeper, abandoned choice left in the area is undone
  // first. The rest matches a group row in didSelectModel: the listener, then the members.
  restoreAreaOfLevel(0);
  if (auto listener = delegate()) {
    listener->selectCityViewControllerDidSelectedHotCityModel(*this, hotArea);
  }
  loadNextLevelDataWithModel(hotArea, 0, {});
}

// ---- Locating ----

void TQSelectCityViewController::showLocationTitle(const std::string& title) {
  // The title is stored as well as shown, because the cell method reads locationTitle_ when the
  // row is built or reused. The lookup of section 0, row 0 relies on loadLevel0Data putting the
  // location section first.
  locationTitle_ = title;
  // The row may not be built yet; it takes the title when it is.
  if (auto cell =
          std::dynamic_pointer_cast<TQLocationCell>(tableView_->cellForRowAtIndexPath({0, 0}, 0))) {
    cell->setTitle(title);
  }
}

void TQSelectCityViewController::startLocation() {
  // Cleared first, so that a tap while locating runs cannot report an earlier city. A city already
  // known is used without asking the helper. Otherwise the title shows at once whether the
  // location service is on, and the request goes out in either case.
  mCurrentCity_ = nullptr;
  if (auto located = TQCityModel::currentLocationCity()) {
    mCurrentCity_ = located;
    showLocationTitle(located->CN.value_or(""));
    return;
  }
  showLocationTitle(OMG::isOPenLocationService() ? kLocating : kLocatingFailed);
  auto helper = KZLocationHelper::shareLocationHelper();
  // The shared helper is given a weak pointer, so a pending request does not keep a closed picker
  // alive.
  helper->setDelegate(std::weak_ptr<KZLocationHelperDelegate>(shared()));
  helper->getLocationWithSaveType(KZLocationHelper::kSaveLocatedCity);
}

void TQSelectCityViewController::onKZLocationFinishedLoading(bool success,
                                                             std::shared_ptr<TQCityModel> city,
                                                             const std::optional<base::Error>&) {
  // City and title change together, because didSelectModel decides by mCurrentCity_ whether a tap
  // reports a city or tries again. Success without a city counts as a failure.
  if (success && city) {
    mCurrentCity_ = city;
    showLocationTitle(city->CN.value_or(""));
  } else {
    mCurrentCity_ = nullptr;
    showLocationTitle(kLocatingFailed);
  }
}

// ---- Showing and closing ----

void TQSelectCityViewController::createSubViewsAndConstraints() {
  const double width = bounds().width();
  const double height = bounds().height();
  blurView_ = KZBlurView::create(bounds(), ViewUtil::applicationView());
  blurView_->refreshBlurImageAfterNextFrame(self());
  blurView_->setAlpha(0);
  addSubview(blurView_);

  // The panel is created just beyond the right edge and slides in. If kPanelShare were 0.8 and the
  // view 400 wide, it would move from x = 400 to x = 80 and stay 320 wide.
  tableView_ = KZMutableTableView::create({width, 0, kPanelShare * width, height}, 1);
  auto self = shared();
  // The delegates and the data source are set before showInView, since the first level takes its
  // contents from them. Locating waits for the completion block, which holds the picker weakly in
  // case it has gone by then.
  tableView_->setChildDelegate(self);
  tableView_->setDelegate(self);
  tableView_->setDataSource(self);
  tableView_->showInView(self,
                         hasSearchButton_ ? KZMutableTableChildView::kToolBarAndTable
                                          : KZMutableTableChildView::kPlainTable,
                         ui::TableViewCellSeparatorStyle::SingleLine,
                         [weak = weakSelf(), locates = typeLocates()](bool, std::shared_ptr<void>) {
                           auto picker =
                               std::static_pointer_cast<TQSelectCityViewController>(weak.lock());
                           if (picker && locates) picker->startLocation();
                         });

  ui::View::animate(kSlideDuration, [&] {
    blurView_->setAlpha(1);
    tableView_->setFrame({(1 - kPanelShare) * width, 0, kPanelShare * width, height});
  });

  // A tap that gestureRecognizerShouldReceiveTouch lets through closes the picker without a
  // choice.
  auto tap = ui::TapGestureRecognizer::create([weak = weakSelf()](ui::GestureRecognizer&) {
    if (auto picker = std::static_pointer_cast<TQSelectCityViewController>(weak.lock())) {
      picker->closeSelf();
    }
  });
  tap->setNumberOfTapsRequired(1);
  tap->setNumberOfTouchesRequired(1);
  tap->setDelegate(self);
  tap_ = tap;
  addGestureRecognizer(tap_);
}

std::optional<bool> TQSelectCityViewController::gestureRecognizerShouldReceiveTouch(
    ui::GestureRecognizer&, const ui::Touch& touch) {
  auto view = touch.view();
  if (!view) return true;
  // Touches on the index bar or on a cell's content view are left to the panel; taken here, they
  // would close the picker instead of scrolling or selecting. The test matches the content view
  // itself, not the views inside it.
  if (dynamic_cast<ui::IndexBar*>(view.get())) return false;
  auto* cell = dynamic_cast<ui::TableViewCell*>(view->superview().get());
  return !(cell && cell->contentView() == view);
}

void TQSelectCityViewController::didSelectedAreaModelWithCloseType(uint64_t closeType) {
  // Type 0 closes right away, as when the panel reports that it has closed. Other types first pop
  // the panel to level 0 and close when that is done; finishing_ is set before the pop, so taps
  // during it are ignored.
  if (closeType == 0) return closeSelfWithNewSelection(true);
  if (finishing_) return;
  finishing_ = true;
  setUserInteractionEnabled(false);
  tableView_->popViewAtLevel(0, [weak = weakSelf()](bool, int64_t) {
    if (auto picker = std::static_pointer_cast<TQSelectCityViewController>(weak.lock())) {
      picker->closeSelfWithNewSelection(true);
    }
  });
}

void TQSelectCityViewController::KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t type) {
  // A panel closed with type 0 ends the picker with the area as built so far. If the picker is
  // already closing, closing_ ends the call early.
  if (type == 0) didSelectedAreaModelWithCloseType(0);
}

void TQSelectCityViewController::closeSelf() {
  // Giving up must not override a choice whose pop is still running.
  if (finishing_) return;
  closeSelfWithNewSelection(false);
}

void TQSelectCityViewController::closeSelfWithNewSelection(bool selected) {
  // The test is on closing_ and not on finishing_, because didSelectedAreaModelWithCloseType has
  // already set finishing_ when its pop leads here.
  if (closing_) return;
  closing_ = true;
  finishing_ = true;
  setUserInteractionEnabled(false);
  if (auto listener = delegate()) {
    std::shared_ptr<TQAreaModel> reported;
    // After a choice the listener gets the built area, the object itself and not a copy;
    // finishing_ keeps later taps from editing it. Without a choice it gets null when returnType_
    // is 1, otherwise the current area, or a fresh one if there is none.
    if (selected) {
      TQAreaModel::setRecentlyArea(mNewArea_);
      reported = mNewArea_;
    } else if (returnType_ != 1) {
      reported = TQAreaModel::currentArea();
      if (!reported) reported = std::make_shared<TQAreaModel>();
    }
    listener->selectCityViewController(*this, std::move(reported));
  }
  // The listener has been told by now. The navigator closes the view in the completion block, so
  // the slide-out can be seen to its end.
  const double width = bounds().width();
  ui::View::animate(
      kSlideDuration,
      [&] {
        blurView_->setAlpha(0);
        ui::Rect gone = tableView_->frame();
        gone.origin.x = width;
        tableView_->setFrame(gone);
      },
      [weak = weakSelf()](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self, 0);
      });
}

// ---- The panel's rows ----

std::optional<int> TQSelectCityViewController::numberOfSectionsInTableView(KZMutableTableView&,
                                                                           int64_t level) {
  return int(levelArray(level).size());
}

std::optional<int> TQSelectCityViewController::KZMutableTableViewNumberOfRowsInSection(
    KZMutableTableView&, int section, int64_t level) {
  const Level& sections = levelArray(level);
  if (section < 0 || size_t(section) >= sections.size()) return 0;
  return int(sections[size_t(section)].SectionBodyData.size());
}

std::shared_ptr<ui::TableViewCell>
TQSelectCityViewController::KZMutableTableViewCellForRowAtIndexPath(KZMutableTableView& panel,
                                                                    ui::IndexPath path,
                                                                    int64_t level) {
  const Level& sections = levelArray(level);
  if (path.section < 0 || size_t(path.section) >= sections.size()) return nullptr;
  const TQSelectCitySection& section = sections[size_t(path.section)];
  // Titles choose the special cells at level 0; deeper levels use the plain text row.
  const std::string title = level == 0 ? section.SectionTitle.value_or("") : "";
  const ui::Size size{panel.bounds().width(), kRowHeight};
  constexpr auto kStyle = ui::TableViewCellStyle::Subtitle;
  if (title == kLocationTitle) {
    auto cell = std::dynamic_pointer_cast<TQLocationCell>(
        panel.dequeueReusableCellWithIdentifier(kLocationIdentifier, level));
    if (!cell) cell = TQLocationCell::create(kStyle, kLocationIdentifier, size);
    // Set on new and reused cells alike, since the title may have changed while there was no
    // location row to show it.
    cell->setTitle(locationTitle_);
    return cell;
  }
  if (title == kRecentTitle) {
    auto cell = std::dynamic_pointer_cast<TQRecentCityCell>(
        panel.dequeueReusableCellWithIdentifier(kRecentIdentifier, level));
    // The buttons are built when the cell is created, so a reused cell is returned as it is, with
    // its cities and its delegate.
    if (!cell) {
      cell = TQRecentCityCell::create(kStyle, kRecentIdentifier, size);
      cell->setDelegate(shared());
    }
    return cell;
  }
  if (title == kHotTitle) {
    auto cell = std::dynamic_pointer_cast<TQHotAreaCell>(
        panel.dequeueReusableCellWithIdentifier(kHotIdentifier, level));
    if (!cell) {
      cell = TQHotAreaCell::create(kStyle, kHotIdentifier, size);
      cell->setDelegate(shared());
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<TQTextCell>(
      panel.dequeueReusableCellWithIdentifier(kLabelIdentifier, level));
  if (!cell) cell = TQTextCell::create(kStyle, kLabelIdentifier, size);
  const auto& rows = section.SectionBodyData;
  // A row outside the list gives a null model instead of a read past the end; a negative row
  // counts as outside too, because the cast turns it into a huge number.
  const auto model = size_t(path.row) < rows.size() ? rows[size_t(path.row)] : nullptr;
  cell->makeView(kLabelIdentifier, kLabelIdentifier, model, mNewArea_, currentArea_);
  return cell;
}

std::optional<double> TQSelectCityViewController::KZMutableTableViewHeightForRowAtIndexPath(
    KZMutableTableView&, ui::IndexPath path, int64_t level) {
  const Level& sections = levelArray(level);
  if (level == 0 && size_t(path.section) < sections.size() &&
      sections[size_t(path.section)].SectionTitle == kHotTitle) {
    // The height follows the number of hot-area groups. By the rule in the header, seven groups
    // take three lines, 3 × 37 + 10 = 121 points.
    return TQHotAreaCell::heightForCount(TQAreaListModel::loadModel()->HotAera.size());
  }
  return kRowHeight;
}

std::optional<double> TQSelectCityViewController::KZMutableTableViewHeightForHeaderInSection(
    KZMutableTableView&, int section, int64_t level) {
  const Level& sections = levelArray(level);
  // A missing title and an empty one count the same. Sections below level 0 have none, so they get
  // a 9-point gap, and no header view is made for them.
  const bool titled = section >= 0 && size_t(section) < sections.size() &&
                      !sections[size_t(section)].SectionTitle.value_or("").empty();
  return titled ? kHeaderHeight : kUntitledHeaderHeight;
}

std::shared_ptr<ui::View> TQSelectCityViewController::KZMutableTableViewViewForHeaderInSection(
    KZMutableTableView& panel, int section, int64_t level) {
  const Level& sections = levelArray(level);
  if (level != 0 || section < 0 || size_t(section) >= sections.size()) return nullptr;
  const double width = panel.bounds().width();
  auto header = ui::View::create({0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  auto label = ui::Label::create({15, 0, width - 15, kHeaderHeight});
  label->setFont(ui::Font::systemFont(12));
  label->setTextColor(kHeaderTextColor);
  label->setText(sections[size_t(section)].SectionTitle.value_or(""));
  header->addSubview(label);
  return header;
}

void TQSelectCityViewController::KZMutableTableViewDidSelectRowAtIndexPath(KZMutableTableView&,
                                                                           ui::IndexPath path,
                                                                           int64_t level) {
  const Level& sections = levelArray(level);
  if (path.section < 0 || size_t(path.section) >= sections.size()) return;
  const TQSelectCitySection& section = sections[size_t(path.section)];
  if (path.row < 0 || size_t(path.row) >= section.SectionBodyData.size()) return;
  // The title goes along because the location and country rows are recognised by it and not by
  // their model.
  didSelectModel(section.SectionBodyData[size_t(path.row)], section.SectionTitle.value_or(""), path,
                 level);
}

// ---- The panel's parts ----

std::optional<ui::Color> TQSelectCityViewController::KZMutableTableViewTopBarColorAtLevel(
    KZMutableTableView&, int64_t) {
  return ui::Color::fromRGB(248, 248, 248);
}

std::optional<ui::Color> TQSelectCityViewController::KZMutableTableViewTopBarTitleColorAtLevel(
    KZMutableTableView&, int64_t) {
  return TQSelectCityCell::kTextColor;
}

std::optional<std::string> TQSelectCityViewController::KZMutableTableViewTopBarTitleAtLevel(
    KZMutableTableView&, int64_t level) {
  if (level < 0 || size_t(level) >= levelTitles_.size()) return std::string();
  return levelTitles_[size_t(level)];
}

void TQSelectCityViewController::KZMutableTableViewTopBarLeftButton(KZMutableTableView&,
                                                                    ui::Button& button,
                                                                    int64_t level) {
  // Level 0 has nothing to go back to, so its button gets no image here and the click handler
  // ignores it.
  if (level >= 1) button.setImage(ui::Image::named("topbar_backbtn_tq"), ui::ControlState::Normal);
}

void TQSelectCityViewController::KZMutableTableViewTopBarLeftButtonClickedLeftButton(
    KZMutableTableView& panel, ui::Button&, int64_t level) {
  if (level < 1 || finishing_) return;
  // Back to the area as it stood while the level below showed.
  restoreAreaOfLevel(level - 1);
  // Leaving level 2 keeps snapshots 0 and 1. The one of the level being left is dropped, so it
  // cannot be restored when another row opens that level.
  levelAreas_.resize(size_t(level));
  panel.popView();
}

std::optional<double> TQSelectCityViewController::KZMutableTableViewCustomToolBarViewFrameAtLevel(
    KZMutableTableView&, int64_t level) {
  return level == 0 && hasSearchButton_ ? kSearchBarHeight : 0;
}

std::shared_ptr<ui::View> TQSelectCityViewController::KZMutableTableViewCustomToolBarViewFrame(
    KZMutableTableView&, const ui::Rect& frame, int64_t) {
  return createSearchViewWithFrame(frame);
}

std::shared_ptr<ui::View> TQSelectCityViewController::KZMutableTableViewCustomViewFrame(
    KZMutableTableView&, const ui::Rect& frame, int64_t level) {
  // The search overlay of the level onClickBtnSearch opens.
  auto search = TQSelectCitySearchView::create(frame, level);
  // The search view hands its level back with a picked row, which lets didSelectModel restore the
  // matching snapshot and open the next list one level further.
  search->setDelegate(std::static_pointer_cast<TQSelectCityViewController>(self()));
  return search;
}

void TQSelectCityViewController::selectCitySearchViewOnClickCloseBtn(TQSelectCitySearchView&,
                                                                     ui::Button&) {
  // The area needs no restoring, since the overlay began with a copy of level 0's area and
  // cancelling chooses nothing.
  tableView_->popView();
}

void TQSelectCityViewController::selectCitySearchViewDidSelectRowAtModel(
    TQSelectCitySearchView&, std::shared_ptr<base::Model> model, ui::IndexPath indexPath,
    int64_t level) {
  // The empty title keeps a result out of the location, recent, hot and country branches, so it is
  // handled by its model type like a row of the lists.
  didSelectModel(model, "", indexPath, level);
}

std::optional<bool> TQSelectCityViewController::KZMutableTableViewHasIndexBarAtLevel(
    KZMutableTableView&, int64_t level) {
  return level == 0;
}

std::optional<std::vector<std::string>>
TQSelectCityViewController::KZMutableTableViewIndexBarDataSourceAtLevel(KZMutableTableView&,
                                                                        int64_t level) {
  std::vector<std::string> entries;
  // One entry is made per section, untitled ones included and in the same order, because the
  // position in the index bar serves as the section number when scrolling. Skipping a section
  // would send the entries after it to the wrong place.
  for (const auto& section : levelArray(level)) {
    const std::string title = section.SectionTitle.value_or("");
    if (title == kLocationTitle) {
      entries.push_back("定");
    } else if (title == kHotTitle) {
      entries.push_back("热");
    } else if (title == kRecentTitle) {
      entries.push_back("近");
    } else {
      entries.push_back(title);
    }
  }
  return entries;
}

std::optional<ui::Color> TQSelectCityViewController::KZMutableTableViewIndexBarFontColorAtLevel(
    KZMutableTableView&, int64_t) {
  return kHeaderTextColor;
}

std::optional<ui::Font> TQSelectCityViewController::KZMutableTableViewIndexBarFontAtLevel(
    KZMutableTableView&, int64_t) {
  return ui::Font::systemFont(12);
}

void TQSelectCityViewController::KZMutableTableViewIndexBarSectionForSectionVelkIndexTitle(
    KZMutableTableView& panel, const std::string&, int index, int64_t level) {
  panel.scrollChildViewToRowAtIndexPath({index, 0}, level, ui::TableViewScrollPosition::Top, true);
}

std::shared_ptr<ui::View> TQSelectCityViewController::createSearchViewWithFrame(
    const ui::Rect& frame) {
  auto bar = ui::View::create(frame);
  // A button that looks like a text field: a tap opens the search overlay, whose own field takes
  // the typing.
  auto field = ui::Button::create(
      ui::ButtonType::Custom,
      {15, (frame.height() - kSearchFieldHeight) / 2, frame.width() - 30, kSearchFieldHeight});
  field->setBackgroundColor(ui::Color::fromRGB(248, 248, 248));
  field->layer()->setCornerRadius(5);
  field->layer()->setBorderWidth(0.5);
  field->layer()->setBorderColor(TQSelectCityCell::kLineColor);
  field->addTarget(this, &TQSelectCityViewController::onClickBtnSearch,
                   ui::ControlEvent::TouchUpInside);
  bar->addSubview(field);

  auto icon = ui::ImageView::create(ui::Image::named("home_search"));
  icon->setUserInteractionEnabled(false);
  auto hint = ui::Label::create();
  hint->setFont(ui::Font::systemFont(14));
  hint->setTextColor(ui::Color::fromRGB(192, 199, 209));
  hint->setText("中文/拼音/首字母");
  hint->sizeToFit();
  // The icon and the hint are centred together.
  const ui::Size iconSize = icon->frame().size;
  const ui::Size hintSize = hint->frame().size;
  // Half of what the icon, the 10-point gap and the hint leave free goes to the left. With a field
  // 300 wide, an icon of 15 and a hint of 115, left is 80: the icon covers 80 to 95, the hint 105
  // to 220, and 80 remain on the right. The hint is sized to its text before its width is read.
  const double left = (field->bounds().width() - iconSize.width - 10 - hintSize.width) / 2;
  const double middle = field->bounds().height() / 2;
  icon->setFrame({left, middle - iconSize.height / 2, iconSize.width, iconSize.height});
  hint->setFrame(
      {left + iconSize.width + 10, middle - hintSize.height / 2, hintSize.width, hintSize.height});
  field->addSubview(icon);
  field->addSubview(hint);
  return bar;
}

void TQSelectCityViewController::onClickBtnSearch() {
  if (finishing_) return;
  restoreAreaOfLevel(0);
  // The overlay needs a snapshot of its own, because didSelectModel restores the area by the
  // overlay's level when a result is tapped. It is a copy of level 0's area, restored just above,
  // so nothing from an abandoned choice is carried into the search.
  const size_t overlay = size_t(tableView_->nextLevel());
  if (levelAreas_.size() <= overlay) levelAreas_.resize(overlay + 1);
  levelAreas_[overlay] = std::make_shared<TQAreaModel>();
  levelAreas_[overlay]->setEqualToArea(*mNewArea_);
  tableView_->pushNewViewWithType(KZMutableTableChildView::kCustomViewNoTopBar,
                                  ui::TableViewCellSeparatorStyle::None);
}
