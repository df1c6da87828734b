/*
 * Shows the options of one filter item as a sliding table and turns taps into marks in that item's
 * tree. The filter's type decides the ending: types 1 and 5 close on a tap, types 2 and 4 collect
 * taps until the confirm button. An option of type 6 opens the range picker instead, whose result
 * comes back through filterOptionCustomView. These ways of finishing meet in closeSelfToRefresh,
 * which hands the whole item to the delegate and slides the panel out.
 */
#include "app/market/TQFilterOptionView.h"

#include "app/market/TQFilterItemModelUtil.h"
#include "app/market/TQOptionCell.h"
#include "app/records/TQFilterItemModel.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/label.h"

namespace {

// Compared with the type of a single option, while closesOnTap and confirms take the type of the
// whole filter.
constexpr long long kCustomRangeType = 6;
const ui::Color kHeaderColor = ui::Color::fromRGB(238, 238, 238);

bool closesOnTap(long long filterType) { return filterType == 1 || filterType == 5; }
bool confirms(long long filterType) { return filterType == 2 || filterType == 4; }

}  // namespace

std::shared_ptr<TQFilterOptionView> TQFilterOptionView::create(
    const ui::Rect& frame, std::shared_ptr<TQFilterItemModel> filter) {
  return ui::makeView<TQFilterOptionView>(frame, std::move(filter));
}

// arrItems_ is read from mItem_ after the null fallback, which works because members are
// initialised in the order of their declaration; mItem_ has to stay declared first.
TQFilterOptionView::TQFilterOptionView(std::shared_ptr<TQFilterItemModel> filter)
    : mItem_(filter ? std::move(filter) : std::make_shared<TQFilterItemModel>()),
      arrItems_(mItem_->items) {}

void TQFilterOptionView::initWithFrame(const ui::Rect& frame) {
  TQSlidePanelView::initWithFrame(frame);
  buildPanel(mItem_->title.value_or(""), true, ui::Color::clear());
  // Just the types that collect several taps get the confirm button; for types 1 and 5 the tap
  // itself confirms.
  if (confirms(mItem_->itemType())) {
    tbTop()->setRightTitle("确定");
    tbTop()->btnRight()->setTitleColor(ui::Color::fromRGB(11, 149, 255), ui::ControlState::Normal);
    tbTop()->btnRight()->addTarget(this, &TQFilterOptionView::closeSelfToRefresh,
                                   ui::ControlEvent::TouchUpInside);
  }
  tvOption_ = buildOptionTable();
  tvOption_->setDataSource(self());
  tvOption_->setDelegate(self());
  slideIn();
}

void TQFilterOptionView::setDelegate(std::shared_ptr<TQFilterOptionTableViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQFilterOptionView::setDelegate");
  // A weak reference: if the delegate is gone by the time the panel closes, the marks remain in
  // the item but nobody is told.
  delegate_ = delegate;
}

void TQFilterOptionView::closeSelfToRefresh() {
  // Comes first so that a repeated tap on the button or a row during the slide does not report the
  // selection twice.
  if (!beginClosing()) return;
  if (auto listener = delegate()) listener->filterOptionViewDidFinishSelection(*this, mItem_);
  slideOut();
}

void TQFilterOptionView::filterOptionCustomView(TQFilterOptionCustomView&,
                                                std::shared_ptr<TQFilterItemModel> option) {
  // The picker calls this before it closes itself, and this panel may already be on its way out; a
  // late range is then not applied here.
  if (!option || isClosing()) return;
  // A confirmed range ends chosen whatever the filter's type: a multiple-choice tap toggles, and
  // the picker has already marked the option.
  if (confirms(mItem_->itemType())) option->selected = 0;
  TQFilterItemModelUtil::selectOptionItem(*option, *mItem_, mItem_->itemType());
  // A confirmed range closes the panel even for types 2 and 4, without a tap on this panel's own
  // button.
  closeSelfToRefresh();
}

void TQFilterOptionView::openCustomRange(const std::shared_ptr<TQFilterItemModel>& option) {
  auto navigator = TQViewController::sharedNavigator();
  // Without ranges for the option's key there is nothing to pick from.
  if (!navigator || !TQFilterOptionCustomView::rangeOfKey(option->key.value_or(""))) return;
  // The picker gets the very node of the tree, so a confirmed range is in the option before
  // filterOptionCustomView is called.
  auto picker = TQFilterOptionCustomView::create(navigator->vMain()->bounds(), option);
  picker->setDelegate(self());
  navigator->openView(picker, 0, 0);
}

// ---- Table ----

const TQFilterItemModel* TQFilterOptionView::section(int index) const {
  // The sign is tested before the cast, as -1 would become a huge size_t; an index outside the
  // sections gives null, which the callers check.
  return index >= 0 && size_t(index) < arrItems_.size() ? arrItems_[size_t(index)].get() : nullptr;
}

std::shared_ptr<TQFilterItemModel> TQFilterOptionView::option(ui::IndexPath path) const {
  return TQFilterItemModelUtil::filterOptionItemModelFromArray(arrItems_, size_t(path.section),
                                                               size_t(path.row));
}

std::optional<int> TQFilterOptionView::numberOfSectionsInTableView(ui::TableView&) {
  return int(arrItems_.size());
}

int TQFilterOptionView::tableViewNumberOfRowsInSection(ui::TableView&, int index) {
  auto* node = section(index);
  return node ? int(node->items.size()) : 0;
}

// Cells are built with the height from here as well, so the table's row and the cell's layout
// agree.
std::optional<double> TQFilterOptionView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                           ui::IndexPath path) {
  auto node = option(path);
  const bool subtitled = node && !node->subtitle.value_or("").empty();
  return subtitled ? TQOptionCell::kSubtitledRowHeight : TQOptionCell::kRowHeight;
}

std::optional<double> TQFilterOptionView::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                            int index) {
  // The first section gets no header height even when it has a title; later ones get the titled
  // height or just a gap.
  if (index == 0) return 0.0;
  auto* node = section(index);
  return node && !node->title.value_or("").empty() ? kTitledHeaderHeight : kGap;
}

std::shared_ptr<ui::View> TQFilterOptionView::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                              int index) {
  auto* node = section(index);
  const std::string title = node ? node->title.value_or("") : "";
  const double width = table.bounds().width();
  // Must follow the same rule as the header heights: an untitled section, or none at all, is a
  // clear strip of kGap.
  if (title.empty()) return ViewUtil::initWithClearFrame<ui::View>({0, 0, width, kGap});
  auto header = ui::View::create({0, 0, width, kTitledHeaderHeight});
  header->setBackgroundColor(kHeaderColor);
  auto label = ViewUtil::initWithClearFrame<ui::Label>({15, 0, 0, 0});
  label->setFont(ui::Font::systemFont(11));
  label->setTextColor(ui::Color::fromRGB(74, 87, 108));
  label->setText(title);
  label->sizeToFit();
  // Centring needs the label's real height, so it comes after sizeToFit; the subtitle is then
  // placed 5 to the right of the title's end.
  ViewUtil::setMinY(*label, (kTitledHeaderHeight - label->frame().height()) / 2);
  header->addSubview(label);
  // node cannot be null here, because a missing section has an empty title and has returned above.
  const std::string subtitle = node->subtitle.value_or("");
  if (!subtitle.empty()) {
    auto second = ViewUtil::initWithClearFrame<ui::Label>(
        {label->frame().maxX() + 5, label->frame().minY() + 1, 0, 0});
    second->setFont(ui::Font::systemFont(10));
    second->setTextColor(ui::Color::fromRGB(144, 154, 171));
    second->setText("（" + subtitle + "）");
    second->sizeToFit();
    header->addSubview(second);
  }
  return header;
}

std::shared_ptr<ui::TableViewCell> TQFilterOptionView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  // The height always holds a number, so it can be dereferenced. The last argument marks the
  // section's final row: row 2 of 3.
  return TQFilterOptionCell::cellOfOption(
      table, path, *mItem_, option(path).get(), *tableViewHeightForRowAtIndexPath(table, path),
      path.row == tableViewNumberOfRowsInSection(table, path.section) - 1);
}

void TQFilterOptionView::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                          ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  auto node = option(path);
  // Rows can still be tapped while the panel slides out; such taps must not change the marks
  // already reported.
  if (!node || isClosing()) return;
  // Returns before anything is marked, so leaving the picker with "返回" keeps the earlier
  // selection.
  if (node->itemType() == kCustomRangeType) return openCustomRange(node);
  TQFilterItemModelUtil::selectOptionItem(*node, *mItem_, mItem_->itemType());
  // Redraws the whole table, as the cells take their marks from the tree and the choice is applied
  // to the filter as a whole, not to one row.
  table.reloadData();
  if (closesOnTap(mItem_->itemType())) closeSelfToRefresh();
}
