/*
 * Lets the user pick a car in a panel that slides in from the right, going from brand to series to
 * specs. Each level has its own list of sections, which the table's callbacks read through
 * loadDataWithLevel; a tap goes to setSelectedCarModel, which updates mSelectedCar_ and then
 * either fills and pushes the next level or finishes. Finishing pops the table, reports the choice
 * to the delegate and closes. The flags finishing_ and closing_ keep each of these steps from
 * running twice.
 */
#include "app/catalogue/TQSelectCarViewController.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/core/util/StringUtil.h"
#include "app/uikit/TQBlurView.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/image.h"
#include "platform/ui/index_bar.h"
#include "platform/ui/label.h"
#include "platform/ui/touch.h"

QV_REGISTER_CLASS(TQSelectCarViewController)

namespace {

// Indexed by level, so the order must match the cases in loadDataWithLevel.
constexpr const char* kLevelTitles[] = {"选择品牌", "选择车系", "选择车型"};
constexpr double kRowHeight = 44;
// The spec rows' name is wrapped this much narrower than the panel.
constexpr double kSpecNameInset = 69;
constexpr double kSpecRowPadding = 26;
const ui::Color kHeaderGrey = ui::Color::fromRGB(238, 238, 238);
const ui::Color kHeaderText = ui::Color::fromRGB(113, 120, 134);
const ui::Color kIndexText = ui::Color::fromRGB(119, 119, 119);
const ui::Color kRowText = ui::Color::fromRGB(20, 24, 35);

// Ids are kept as optional text; absent text is read as empty text. The code below treats ids
// under 1 as rows that do not name a real item.
long long idOf(const std::optional<std::string>& text) {
  return base::integerValueOfText(text.value_or(""));
}

bool isSpecRow(const TQYearModel& row) { return idOf(row.SpecId) != 0; }
// The spec level mixes three kinds of TQYearModel: a spec has an id, a year row has a Year but no
// id, and a row with neither stands for the whole list. A spec may carry a Year too, so the id is
// tested first.
bool isYearRow(const TQYearModel& row) { return !isSpecRow(row) && !row.Year.value_or("").empty(); }

template <class Row>
std::shared_ptr<Row> as(const std::shared_ptr<base::Model>& row) {
  return std::dynamic_pointer_cast<Row>(row);
}

}  // namespace

std::shared_ptr<TQSelectCarViewController> TQSelectCarViewController::create(unsigned limitType,
                                                                             unsigned numberType) {
  return ui::makeViewController<TQSelectCarViewController>(limitType, numberType, nullptr, nullptr);
}

std::shared_ptr<TQSelectCarViewController> TQSelectCarViewController::create(
    unsigned limitType, unsigned numberType, const std::shared_ptr<TQSelectedCarModel>& selected) {
  return ui::makeViewController<TQSelectCarViewController>(limitType, numberType, selected,
                                                           nullptr);
}

std::shared_ptr<TQSelectCarViewController> TQSelectCarViewController::create(
    unsigned limitType, unsigned numberType, const std::shared_ptr<TQSelectedCarModel>& selected,
    const base::Json& sourceArray) {
  return ui::makeViewController<TQSelectCarViewController>(limitType, numberType, selected,
                                                           &sourceArray);
}

void TQSelectCarViewController::init(unsigned limitType, unsigned numberType,
                                     const std::shared_ptr<TQSelectedCarModel>& selected,
                                     const base::Json* sourceArray) {
  // The opener's screen stays visible under the blur while the panel slides in.
  setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
  setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
  limitType_ = limitType;
  numberType_ = numberType;
  // The picker works on its own object, not on the one handed in. Brand and series are filled in
  // when absent because setSelectedCarModel dereferences both unchecked.
  mSelectedCar_ = selected ? base::copyModel(*selected) : std::make_shared<TQSelectedCarModel>();
  if (!mSelectedCar_->mBrand) mSelectedCar_->mBrand = std::make_shared<TQBrandModel>();
  if (!mSelectedCar_->mSeries) mSelectedCar_->mSeries = std::make_shared<TQSeriesModel>();
  // A non-empty array supplies the brand level in place of the catalogue query; null, an empty
  // array or any other JSON value falls back to the query.
  if (sourceArray && sourceArray->is_array() && !sourceArray->empty()) {
    arrBrand_ = TQSelectedCarModel::carsArrayWithModel(nullptr, 0, 1, *sourceArray);
  } else {
    arrBrand_ = TQSelectedCarModel::carsBrandArrayWitLimitType(limitType_);
  }
  auto navigator = TQViewController::sharedNavigator();
  blurView_ = TQBlurView::create({}, navigator ? navigator->view() : nullptr);
  view()->addSubview(blurView_);
  tableView_ = KZMutableTableView::create({}, 1);
  // This controller supplies the rows, handles the taps and fills the bars, so the table has to
  // know it in all three roles before it is shown.
  tableView_->setDelegate(shared());
  tableView_->setDataSource(shared());
  tableView_->setChildDelegate(shared());
}

void TQSelectCarViewController::setDelegate(
    std::shared_ptr<TQSelectCarViewControllerDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQSelectCarViewController::setDelegate");
  delegate_ = delegate;
}

// ---- Lifecycle ----

void TQSelectCarViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::clear());
  blurView_->refreshBlurImageAfterNextFrame(view());
  // Starts invisible; createSubViewsAndConstraints fades it in together with the panel.
  blurView_->setAlpha(0);
}

void TQSelectCarViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  createSubViewsAndConstraints();
}

// Puts the panel just beyond the right edge and slides it in. With a width of 320 and a share of
// 0.8, say, its left edge would move from 320 to 64.
void TQSelectCarViewController::createSubViewsAndConstraints() {
  auto host = view();
  const double width = host->bounds().width(), height = host->bounds().height();
  blurView_->setFrame(host->bounds());
  // The starting frame has to be set before showInView and outside the animation, or there would
  // be nothing to slide from.
  tableView_->setFrame({width, 0, kPanelShare * width, height});
  tableView_->showInView(host, KZMutableTableChildView::kPlainTable,
                         ui::TableViewCellSeparatorStyle::None, {});
  ui::View::animate(kSlideDuration, [&] {
    blurView_->setAlpha(1);
    tableView_->setFrame({(1 - kPanelShare) * width, 0, kPanelShare * width, height});
  });
  // The view holds the recognizer and the controller holds the view, so a strong capture would
  // keep the controller alive in a cycle.
  std::weak_ptr<TQSelectCarViewController> weak = shared();
  auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->closeSelf();
  });
  tap->setNumberOfTapsRequired(1);
  tap->setNumberOfTouchesRequired(1);
  tap->setDelegate(shared());
  host->addGestureRecognizer(tap);
}

// Climbs from the touched view through its parents, because a touch usually lands on a label or
// image inside a cell. A cell, an index bar or a button on the way refuses the touch, which leaves
// it to that control; otherwise the tap closes the picker.
std::optional<bool> TQSelectCarViewController::gestureRecognizerShouldReceiveTouch(
    ui::GestureRecognizer&, const ui::Touch& touch) {
  for (auto view = touch.view(); view; view = view->superview()) {
    if (dynamic_cast<ui::TableViewCell*>(view.get()) || dynamic_cast<ui::IndexBar*>(view.get()) ||
        dynamic_cast<ui::Button*>(view.get())) {
      return false;
    }
  }
  return true;
}

// ---- Level data ----

const std::vector<TQCarSection>* TQSelectCarViewController::loadDataWithLevel(int64_t level) const {
  switch (level) {
    case 0:
      return &arrBrand_;
    case 1:
      return &arrSeries_;
    case 2:
      return &arrModel_;
    default:
      // An unknown level has no data; callers test for null and answer as for an empty list.
      return nullptr;
  }
}

std::vector<TQCarSection>* TQSelectCarViewController::levelData(int64_t level) {
  // Removes just the const that loadDataWithLevel adds; the vectors are ordinary members and this
  // method is not const.
  return const_cast<std::vector<TQCarSection>*>(loadDataWithLevel(level));
}

// Gives null for an unknown level or a path outside the current lists, so callers can pass on
// whatever path the table reports.
std::shared_ptr<base::Model> TQSelectCarViewController::rowAt(int64_t level,
                                                              ui::IndexPath path) const {
  const auto* sections = loadDataWithLevel(level);
  if (!sections || path.section < 0 || size_t(path.section) >= sections->size()) return nullptr;
  const auto& rows = (*sections)[size_t(path.section)].SectionBodyDatas;
  if (path.row < 0 || size_t(path.row) >= rows.size()) return nullptr;
  return rows[size_t(path.row)];
}

std::optional<int> TQSelectCarViewController::numberOfSectionsInTableView(KZMutableTableView&,
                                                                          int64_t level) {
  const auto* sections = loadDataWithLevel(level);
  return sections ? int(sections->size()) : 0;
}

std::optional<int> TQSelectCarViewController::KZMutableTableViewNumberOfRowsInSection(
    KZMutableTableView&, int section, int64_t level) {
  const auto* sections = loadDataWithLevel(level);
  if (!sections || section < 0 || size_t(section) >= sections->size()) return 0;
  return int((*sections)[size_t(section)].SectionBodyDatas.size());
}

std::optional<double> TQSelectCarViewController::KZMutableTableViewHeightForHeaderInSection(
    KZMutableTableView&, int section, int64_t level) {
  const auto* sections = loadDataWithLevel(level);
  if (!sections || section < 0 || size_t(section) >= sections->size()) return 0;
  // A section without a title keeps a thin band as a separator instead of a full header.
  return (*sections)[size_t(section)].SectionTitle.empty() ? 9 : 27;
}

std::shared_ptr<ui::View> TQSelectCarViewController::KZMutableTableViewViewForHeaderInSection(
    KZMutableTableView& table, int section, int64_t level) {
  const auto* sections = loadDataWithLevel(level);
  if (!sections || section < 0 || size_t(section) >= sections->size()) return nullptr;
  // The optional can be dereferenced because the height method returns a value on each of its
  // paths.
  const double height = *KZMutableTableViewHeightForHeaderInSection(table, section, level);
  auto band = ui::View::create({0, 0, tableView_->frame().width(), height});
  band->setBackgroundColor(kHeaderGrey);
  auto label = ui::Label::create();
  label->setText((*sections)[size_t(section)].SectionTitle);
  label->setFont(ui::Font::systemFont(12));
  label->setTextColor(kHeaderText);
  label->setBackgroundColor(ui::Color::clear());
  label->sizeToFit();
  label->setFrame({15, (height - label->frame().height()) / 2, label->frame().width(),
                   label->frame().height()});
  band->addSubview(label);
  return band;
}

std::optional<double> TQSelectCarViewController::KZMutableTableViewHeightForRowAtIndexPath(
    KZMutableTableView&, ui::IndexPath path, int64_t level) {
  // Names wrap at the spec level alone, so brand and series rows, and paths without a row, get the
  // fixed height. On a panel 300 wide a name wraps at 231, and a text 36 high makes a row of 62.
  auto spec = as<TQYearModel>(rowAt(level, path));
  if (!spec) return kRowHeight;
  const double width = tableView_->frame().width() - kSpecNameInset;
  const ui::Size bounds{width, std::numeric_limits<double>::max()};
  return StringUtil::sizeWithFontEX(spec->Name.value_or(""), ui::Font::systemFont(15), bounds,
                                    int(ui::LineBreakMode::CharWrap))
             .height +
         kSpecRowPadding;
}

std::shared_ptr<ui::TableViewCell>
TQSelectCarViewController::KZMutableTableViewCellForRowAtIndexPath(KZMutableTableView& table,
                                                                   ui::IndexPath path,
                                                                   int64_t level) {
  using Style = ui::TableViewCellStyle;
  // The row's type and id choose the cell, not the level. Each kind has its own reuse identifier,
  // and the casts after dequeuing treat a cell of another class as none.
  const auto row = rowAt(level, path);
  const double width = tableView_->frame().width();
  auto brand = as<TQBrandModel>(row);
  auto series = as<TQSeriesModel>(row);
  if (brand && idOf(brand->BrandId) != 0) {
    auto cell = std::dynamic_pointer_cast<TQBrandCell>(
        table.dequeueReusableCellWithIdentifier("dentifier_brand", level));
    if (!cell) cell = TQBrandCell::create(Style::Subtitle, "dentifier_brand", {width, kRowHeight});
    cell->setImageUrl(brand->LogoUrl, brand->Name.value_or(""));
    return cell;
  }
  if (series && idOf(series->SeriesId) != 0) {
    auto cell = std::dynamic_pointer_cast<TQSeriesCell>(
        table.dequeueReusableCellWithIdentifier("dentifier_series", level));
    if (!cell) {
      // Decided when the cell is created; a reused cell keeps it. In both of these cases the cell
      // gets style 1 instead of 0.
      const bool withoutMore = numberType_ == kNumberSingleSpec || limitType_ == kLimitWithoutMore;
      cell = TQSeriesCell::create(Style::Subtitle, "dentifier_series", {width, kRowHeight},
                                  withoutMore ? 1 : 0);
      cell->setDelegate(shared());
    }
    // seriesCellDelegate finds the row again from these two values, so they must be renewed on
    // each reuse or the button would act on the row the cell showed before.
    cell->setIndexPath(path);
    cell->setLevel(level);
    cell->setImageUrl(std::nullopt, series->Name.value_or(""), std::nullopt);
    return cell;
  }
  // Brand and series rows without a real id have no logo or extra button and use a plain cell.
  if (brand || series) {
    auto cell = table.dequeueReusableCellWithIdentifier("dentifier_normal", level);
    if (!cell) {
      cell = ui::TableViewCell::create(Style::Subtitle, "dentifier_normal");
      cell->textLabel()->setTextColor(kRowText);
      cell->textLabel()->setFont(ui::Font::systemFont(15));
      cell->textLabel()->setBackgroundColor(ui::Color::clear());
      cell->setBackgroundColor(ui::Color::white());
      cell->contentView()->setBackgroundColor(ui::Color::white());
    }
    cell->textLabel()->setText(brand ? brand->Name : series->Name);
    return cell;
  }
  if (auto spec = as<TQYearModel>(row)) {
    const double height = *KZMutableTableViewHeightForRowAtIndexPath(table, path, level);
    auto cell = std::dynamic_pointer_cast<TQModelCell>(
        table.dequeueReusableCellWithIdentifier("dentifier_model", level));
    if (!cell) {
      cell = TQModelCell::create(Style::Subtitle, "dentifier_model", {width, height},
                                 numberType_ != 0 ? 1 : 0);
    }
    // A reused cell may have been sized for a name with a different number of lines.
    ViewUtil::setSize(*cell, {width, height});
    cell->setTitle(spec->Name.value_or(""));
    cell->setIsSelectedCell(isTicked(*spec, level, path.section));
    return cell;
  }
  return ui::TableViewCell::create();
}

// ---- Ticks ----

bool TQSelectCarViewController::isTicked(const TQYearModel& row, int64_t level, int section) const {
  // A spec is ticked when it is among the chosen ones; the other two kinds of row have no state of
  // their own and derive it from the specs they cover.
  if (isSpecRow(row)) return isSelectedWithModelid(idOf(row.SpecId));
  const auto* sections = loadDataWithLevel(level);
  if (!sections) return false;
  if (isYearRow(row)) {
    if (section < 0 || size_t(section) >= sections->size()) return false;
    const auto& rows = (*sections)[size_t(section)].SectionBodyDatas;
    return std::all_of(rows.begin(), rows.end(), [&](const std::shared_ptr<base::Model>& other) {
      auto spec = as<TQYearModel>(other);
      // Rows without an id, the year row itself among them, are passed over so that they cannot
      // block the tick.
      return !spec || idOf(spec->SpecId) < 1 || isSelectedWithModelid(idOf(spec->SpecId));
    });
  }
  size_t rows = 0;
  for (const auto& s : *sections) rows += s.SectionBodyDatas.size();
  // Relies on each section holding exactly one row that is not a spec. Sections of 1 row (whole
  // list), 3 rows (a year and two specs) and 2 rows (a year and one spec) give 6 - 3 = 3 specs, so
  // three chosen specs tick this row.
  return mSelectedCar_->models.size() == rows - sections->size();
}

// Compares ids and not pointers, since a chosen spec may be a copy of the table's row.
bool TQSelectCarViewController::isSelectedWithModelid(long long id) const {
  const auto& specs = mSelectedCar_->models;
  return std::any_of(specs.begin(), specs.end(), [id](const std::shared_ptr<TQYearModel>& spec) {
    return spec && idOf(spec->SpecId) == id;
  });
}

void TQSelectCarViewController::changeSelectedModels(const std::shared_ptr<TQYearModel>& spec) {
  if (isSelectedWithModelid(idOf(spec->SpecId))) {
    onlyDeleteSelectedModel(*spec);
  } else {
    onlyAddSelectedModel(spec);
  }
}

void TQSelectCarViewController::onlyAddSelectedModel(const std::shared_ptr<TQYearModel>& spec) {
  const long long id = idOf(spec->SpecId);
  // Refusing duplicates and rows without an id keeps the number of chosen specs equal to the
  // number of distinct ones, which the whole-list tick counts on.
  if (id >= 1 && !isSelectedWithModelid(id)) mSelectedCar_->models.push_back(spec);
}

void TQSelectCarViewController::onlyDeleteSelectedModel(const TQYearModel& spec) {
  auto& specs = mSelectedCar_->models;
  const long long id = idOf(spec.SpecId);
  auto found = std::find_if(specs.begin(), specs.end(),
                            [id](const auto& s) { return s && idOf(s->SpecId) == id; });
  // Erasing one match is enough, as onlyAddSelectedModel does not let an id in twice.
  if (found != specs.end()) specs.erase(found);
}

void TQSelectCarViewController::reloadLevel(int64_t level) {
  // A level that is not on screen has no child view and needs no reload.
  if (auto child = tableView_->childViewAtLevel(level)) child->reloadData();
}

// ---- Taps ----

void TQSelectCarViewController::KZMutableTableViewDidSelectRowAtIndexPath(KZMutableTableView&,
                                                                          ui::IndexPath path,
                                                                          int64_t level) {
  if (auto row = rowAt(level, path)) setSelectedCarModel(row, level, path, false);
}

void TQSelectCarViewController::seriesCellDelegate(TQSeriesCell& cell, ui::Button&) {
  if (!cell.indexPath()) return;
  if (auto row = rowAt(cell.level(), *cell.indexPath())) {
    // No path is passed because just the spec level needs one; the last argument asks for the
    // specs even where a tap on the row itself would finish.
    setSelectedCarModel(row, cell.level(), std::nullopt, true);
  }
}

// Loads the level below the row and shows it. When there is nothing below, it returns false and
// leaves both the old list and the table as they were.
bool TQSelectCarViewController::pushLevelUnder(const std::shared_ptr<base::Model>& row,
                                               std::vector<TQCarSection>& into) {
  auto sections = TQSelectedCarModel::carsArrayWithModel(row, limitType_, numberType_);
  if (sections.empty()) return false;
  // Must come before the push, because the new table level reads its rows from this list.
  into = std::move(sections);
  tableView_->pushNewViewWithType(KZMutableTableChildView::kPlainTable,
                                  ui::TableViewCellSeparatorStyle::None);
  return true;
}

// Records the tapped row and decides whether to go deeper or to finish. A choice at one level
// discards those below it, so the specs collected later belong to the brand and series recorded
// here.
void TQSelectCarViewController::setSelectedCarModel(const std::shared_ptr<base::Model>& row,
                                                    int64_t level,
                                                    std::optional<ui::IndexPath> path,
                                                    bool isSelectedMore) {
  auto& car = *mSelectedCar_;
  if (auto brand = as<TQBrandModel>(row)) {
    const bool real = idOf(brand->BrandId) >= 1;
    // The row without a real id means no particular brand: it is stored as absent values and ends
    // the picker at once.
    car.mBrand->BrandId = real ? brand->BrandId : std::nullopt;
    car.mBrand->Name = real ? brand->Name : std::nullopt;
    car.mSeries->SeriesId = std::nullopt;
    car.mSeries->Name = std::nullopt;
    car.models.clear();
    if (real) {
      pushLevelUnder(row, arrSeries_);
    } else {
      didSelectedCarModelWithCloseType(1);
    }
    return;
  }
  if (auto series = as<TQSeriesModel>(row)) {
    const bool real = idOf(series->SeriesId) >= 1;
    car.mSeries->SeriesId = real ? series->SeriesId : std::nullopt;
    car.mSeries->Name = real ? series->Name : std::nullopt;
    car.models.clear();
    // A plain tap on a series finishes with the series as a whole. The specs are opened by the
    // cell's extra button, or by any tap on a real series when a single spec is wanted.
    if (real && (isSelectedMore || numberType_ == kNumberSingleSpec)) {
      pushLevelUnder(row, arrModel_);
    } else {
      didSelectedCarModelWithCloseType(1);
    }
    return;
  }
  // Without a path the section of a year row would be unknown, so nothing happens.
  if (auto spec = as<TQYearModel>(row); spec && path) selectSpecLevelRow(*spec, level, *path);
}

// Expects a level and path that rowAt has just accepted: the list and the section are used here
// without further checks.
void TQSelectCarViewController::selectSpecLevelRow(const TQYearModel& row, int64_t level,
                                                   ui::IndexPath path) {
  auto& car = *mSelectedCar_;
  const auto& sections = *levelData(level);
  auto specsOf = [](const TQCarSection& section) {
    std::vector<std::shared_ptr<TQYearModel>> specs;
    for (const auto& other : section.SectionBodyDatas) {
      if (auto spec = as<TQYearModel>(other)) specs.push_back(spec);
    }
    return specs;
  };
  if (isYearRow(row)) {
    const auto specs = specsOf(sections[size_t(path.section)]);
    // Settled before the loop, which changes the very selection it is computed from. With one of
    // two specs ticked, the first tap adds the other and a second tap removes both.
    const bool all = std::all_of(specs.begin(), specs.end(), [&](const auto& spec) {
      return idOf(spec->SpecId) < 1 || isSelectedWithModelid(idOf(spec->SpecId));
    });
    for (const auto& spec : specs) {
      if (all) {
        onlyDeleteSelectedModel(*spec);
      } else {
        onlyAddSelectedModel(spec);
      }
    }
    reloadLevel(level);
    return;
  }
  if (!isSpecRow(row)) {
    // When one spec is wanted and limitType_ is 0, this row stands for no particular spec: the
    // choice ends with an empty list instead of ticking everything.
    if (limitType_ == 0 && numberType_ == kNumberSingleSpec) {
      car.models.clear();
      reloadLevel(level);
      didSelectedCarModelWithCloseType(1);
      return;
    }
    size_t rows = 0;
    for (const auto& section : sections) rows += section.SectionBodyDatas.size();
    // The same count as in isTicked, so the tap acts on the state the user sees. It has to be
    // taken before the list is cleared.
    const bool allTicked = car.models.size() == rows - sections.size();
    car.models.clear();
    // Starting from an empty list, the specs are added again unless they were all ticked; a partly
    // ticked list therefore becomes fully ticked.
    if (!allTicked) {
      for (const auto& section : sections) {
        for (const auto& spec : specsOf(section)) onlyAddSelectedModel(spec);
      }
    }
    reloadLevel(level);
    return;
  }
  // A tapped spec enters the selection as a fresh object with these four fields, whereas the year
  // and whole-list rows add the table's own records.
  auto tapped = std::make_shared<TQYearModel>();
  tapped->SpecId = row.SpecId;
  tapped->Name = row.Name;
  tapped->Year = row.Year;
  tapped->FatherId = row.FatherId;
  changeSelectedModels(tapped);
  reloadLevel(level);
  // With a single spec wanted there is no confirm button, so the tap itself finishes.
  if (numberType_ == kNumberSingleSpec) didSelectedCarModelWithCloseType(1);
}

// ---- Bars ----

std::optional<std::string> TQSelectCarViewController::KZMutableTableViewTopBarTitleAtLevel(
    KZMutableTableView&, int64_t level) {
  // Guards the index into kLevelTitles, which has three entries.
  if (level < 0 || level > 2) return std::nullopt;
  return kLevelTitles[level];
}

void TQSelectCarViewController::KZMutableTableViewTopBarLeftButton(KZMutableTableView&,
                                                                   ui::Button& button,
                                                                   int64_t level) {
  // The brand level has nothing to go back to and keeps its left button without this image.
  if (level == 1 || level == 2) {
    button.setImage(ui::Image::named("nvbar_return"), ui::ControlState::Normal);
  }
}

std::optional<std::string>
TQSelectCarViewController::KZMutableTableViewTopBarRightButtonTitleAtLevel(KZMutableTableView&,
                                                                           int64_t level) {
  if (level == 2 && numberType_ != kNumberSingleSpec) return "确定";
  return std::nullopt;
}

void TQSelectCarViewController::KZMutableTableViewTopBarLeftButtonClickedLeftButton(
    KZMutableTableView& table, ui::Button&, int64_t level) {
  if (level != 1 && level != 2) return;
  // Ticks belong to the level being left, so they are dropped before it is popped.
  mSelectedCar_->models.clear();
  table.popView();
}

void TQSelectCarViewController::KZMutableTableViewTopBarRightButtonClickedRightButton(
    KZMutableTableView&, ui::Button&, int64_t level) {
  if (level == 2) didSelectedCarModelWithCloseType(1);
}

std::optional<bool> TQSelectCarViewController::KZMutableTableViewHasIndexBarAtLevel(
    KZMutableTableView&, int64_t level) {
  // Just the brand level is given an index bar.
  return level == 0;
}

std::optional<std::vector<std::string>>
TQSelectCarViewController::KZMutableTableViewIndexBarDataSourceAtLevel(KZMutableTableView&,
                                                                       int64_t level) {
  std::vector<std::string> titles;
  if (const auto* sections = loadDataWithLevel(level)) {
    // One title per section, in section order, so a position in the bar is also a section number;
    // the jump to a tapped title depends on this.
    for (const auto& section : *sections) titles.push_back(section.SectionTitle);
  }
  return titles;
}

std::optional<ui::Color> TQSelectCarViewController::KZMutableTableViewIndexBarFontColorAtLevel(
    KZMutableTableView&, int64_t) {
  return kIndexText;
}

std::optional<ui::Font> TQSelectCarViewController::KZMutableTableViewIndexBarFontAtLevel(
    KZMutableTableView&, int64_t) {
  return ui::Font::systemFont(12);
}

void TQSelectCarViewController::KZMutableTableViewIndexBarSectionForSectionVelkIndexTitle(
    KZMutableTableView& table, const std::string&, int index, int64_t level) {
  // The index is used as the section and the title is ignored, which also works when two sections
  // share a title.
  table.scrollChildViewToRowAtIndexPath(ui::IndexPath::forRow(0, index), level,
                                        ui::TableViewScrollPosition::Top, true);
}

// ---- Finishing and closing ----

void TQSelectCarViewController::KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t type) {
  // Type 0 is passed on as a close that needs no further popping; other types are ignored here.
  if (type == 0) didSelectedCarModelWithCloseType(0);
}

void TQSelectCarViewController::didSelectedCarModelWithCloseType(uint64_t closeType) {
  // A picker already closing or finishing reports nothing more.
  if (finishing_ || closing_) return;
  // Set before the table is popped, so that a close reported while popping does not start a second
  // finish.
  finishing_ = true;
  if (closeType == 0) {
    closeSelfWithReturn();
    return;
  }
  std::weak_ptr<TQSelectCarViewController> weak = shared();
  // Brings the table down first and reports in the callback, by which time the controller may be
  // gone, hence the weak pointer.
  tableView_->popViewAtLevel(0, [weak](bool finished, int64_t) {
    auto self = weak.lock();
    if (self && finished) self->closeSelfWithReturn();
  });
}

void TQSelectCarViewController::closeSelfWithReturn() {
  if (auto listener = delegate()) {
    // The listener hears of the choice before the picker closes; null tells it that nothing was
    // chosen.
    listener->selectCarViewController(*this, mSelectedCar_->isNull() ? nullptr : mSelectedCar_);
  }
  closeSelf();
}

// Slides the panel out, fades the blur and then dismisses. The tap outside the panel comes
// straight here, so in that case the delegate is not told anything.
void TQSelectCarViewController::closeSelf() {
  if (closing_) return;
  closing_ = true;
  const double width = view()->bounds().width();
  auto panel = tableView_;
  auto blur = blurView_;
  std::weak_ptr<TQSelectCarViewController> weak = shared();
  ui::View::animate(
      kSlideDuration,
      [&] {
        blur->setAlpha(0);
        auto frame = panel->frame();
        panel->setFrame({width, frame.minY(), frame.width(), frame.height()});
      },
      [weak, panel, blur](bool) {
        blur->removeFromSuperview();
        panel->removeFromSuperview();
        // Dismissed without animation, as the slide has already taken the content off the screen.
        if (auto self = weak.lock()) self->dismissViewController(false);
      });
}
