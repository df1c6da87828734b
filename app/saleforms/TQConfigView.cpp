/*
 * Shows a list of options and writes each tap straight into the JSON array it shares with its
 * owner. initWithFrame has to run first, because setConfigArr fills the title and reloads the list
 * that initView creates. Row count, title and outside label all derive from counts, so they agree
 * after a change. A tap updates the array, then the title, the rows and, if it still exists, the
 * label.
 */
#include "app/saleforms/TQConfigView.h"

#include <string>

#include "app/saleforms/SaleCarEditRows.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"

QV_REGISTER_CLASS(TQConfigView)

namespace {

constexpr const char* kConfigCellIdentifier = "TQConfigCell";
constexpr double kTickSize = 22;
constexpr double kTickX = 15;
constexpr double kNameX = 53;
constexpr double kConfigLineX = 15;
constexpr int kTickTag = 1;
constexpr int kNameTag = 2;
constexpr int kLineTag = 3;

// A text "1" counts as present just as the number does, everywhere the options are counted.
bool isPresent(const base::Json& option) {
  return base::integerValue(base::member(option, "isexist")) != 0;
}

}  // namespace

// Options with isexist 1, "1" and 0 give {2, 3}; anything that is not an array gives {0, 0}.
std::pair<size_t, size_t> TQConfigView::counts(const base::Json& options) {
  if (!options.is_array()) return {0, 0};
  size_t present = 0;
  for (const auto& option : options) present += isPresent(option) ? 1 : 0;
  return {present, options.size()};
}

std::string TQConfigView::countText(const base::Json& options) {
  const auto [present, all] = counts(options);
  return std::to_string(present) + "/" + std::to_string(all);
}

// The base class sets the frame first, since initView lays out the bar and the list from bounds().
void TQConfigView::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  initView();
}

void TQConfigView::initView() {
  setBackgroundColor(sale_edit_rows::kPageColour);
  topBar_ = createTopBarView({0, 0, bounds().width(), kTopBarHeight});
  addSubview(topBar_);
  listView_ = ui::TableView::create(
      {0, topBar_->frame().maxY(), bounds().width(), bounds().height() - topBar_->frame().maxY()});
  // The table's own separators are off because each cell draws its line itself and the last row
  // hides it.
  listView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  listView_->setBackgroundColor(sale_edit_rows::kPageColour);
  listView_->setDataSource(self());
  listView_->setDelegate(self());
  addSubview(listView_);
}

std::shared_ptr<TQTopBar> TQConfigView::createTopBarView(const ui::Rect& frame) {
  auto bar = TQTopBar::create(frame);
  bar->setLetfTitle("返回");
  bar->btnLeft()->addTarget(self(), &TQConfigView::onClickTopBar, ui::ControlEvent::TouchUpInside);
  bar->btnTitle()->setTitle("配置", ui::ControlState::Normal);
  return bar;
}

// Keeps the pointer rather than a copy of the list; a copy would cut the owner off from the ticks.
// A null pointer is allowed and shows as "0/0" with no rows.
void TQConfigView::setConfigArr(std::shared_ptr<base::Json> configArr) {
  configArr_ = std::move(configArr);
  showCountInTitle();
  listView_->reloadData();
}

std::pair<size_t, size_t> TQConfigView::counts() const {
  return configArr_ ? counts(*configArr_) : std::pair<size_t, size_t>{0, 0};
}

std::string TQConfigView::countText() const {
  return configArr_ ? countText(*configArr_) : countText(base::Json());
}

void TQConfigView::showCountInTitle() {
  topBar_->btnTitle()->setTitle("配置（" + countText() + "）", ui::ControlState::Normal);
}

void TQConfigView::onClickTopBar(ui::Control&) {
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(self(), 1);
}

// ---- Table ----

int TQConfigView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  // A null or non-array list yields no rows, so the cell code below can dereference configArr_
  // without a check of its own.
  return int(counts().second);
}

std::shared_ptr<ui::TableViewCell> TQConfigView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell(kConfigCellIdentifier);
  const double width = table.bounds().width();
  // The subviews are built once per cell and found again by tag when it is reused. Whatever
  // depends on the option must therefore be set below this block, for new and reused cells alike.
  if (!cell) {
    cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kConfigCellIdentifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clear());
    // Centred in the row: (44 - 22) / 2 puts the tick 11 from the top.
    auto tick = ui::ImageView::create({kTickX, (kRowHeight - kTickSize) / 2, kTickSize, kTickSize});
    tick->setTag(kTickTag);
    cell->contentView()->addSubview(tick);
    auto name = ui::Label::create({kNameX, 0, width - kNameX, kRowHeight});
    name->setTag(kNameTag);
    name->setFont(ui::Font::systemFont(15));
    name->setTextColor(sale_edit_rows::kValueColour);
    name->setBackgroundColor(ui::Color::clear());
    cell->contentView()->addSubview(name);
    const double pixel = sale_edit_rows::hairlineWidth();
    sale_edit_rows::addLine(*cell->contentView(),
                            {kConfigLineX, kRowHeight - pixel, width - kConfigLineX, pixel})
        ->setTag(kLineTag);
  }
  const auto& option = configArr_->at(size_t(indexPath.row));
  auto& content = *cell->contentView();
  std::static_pointer_cast<ui::ImageView>(content.viewWithTag(kTickTag))
      ->setImage(ui::Image::named(isPresent(option) ? "multiplechoice_checked_h"
                                                    : "multiplechoice_checked"));
  std::static_pointer_cast<ui::Label>(content.viewWithTag(kNameTag))
      ->setText(base::stringValue(base::member(option, "optionname")));
  // Set on every pass, both ways, because a reused cell may have been the last row before. With 3
  // options, row 2 hides its line.
  content.viewWithTag(kLineTag)->setHidden(size_t(indexPath.row) + 1 == counts().second);
  return cell;
}

std::optional<double> TQConfigView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                     ui::IndexPath) {
  // Must stay the height the cell's subviews were laid out with, or the tick and the bottom line
  // would be misplaced.
  return kRowHeight;
}

void TQConfigView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // Holds on to the view while the handler runs.
  auto keep = self();
  // A null list counts as 0 options, so this check also covers the dereference below.
  if (indexPath.row < 0 || size_t(indexPath.row) >= counts().second) return;
  // The dealer's tick replaces the option as a whole, in the form's own list.
  base::Json option = (*configArr_)[size_t(indexPath.row)];
  // An entry of another type becomes an empty object, so that a member can be set on it.
  if (!option.is_object()) option = base::Json::object();
  // Stores a number whatever was there: "1" turns into 0, and 0 into 1. The option's other members
  // stay as they were.
  option["isexist"] = isPresent(option) ? 0 : 1;
  (*configArr_)[size_t(indexPath.row)] = std::move(option);
  showCountInTitle();
  table.reloadData();
  if (auto form = label()) form->setText(countText());
}
