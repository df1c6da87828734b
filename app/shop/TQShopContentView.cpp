/*
 * Shows tool tiles in a collection view whose list and measurements come from a weakly held
 * delegate, asked afresh each time. The host sets the delegate and calls reloadUIWithArray, which
 * turns the tile count into a height, reports it and reloads the cells; the data source methods
 * then fetch the list again through tiles(). The passed array therefore fixes only the height and
 * the divider, and has to match what the delegate returns. With no delegate the grid has no tiles.
 */
#include "app/shop/TQShopContentView.h"

#include "app/shop/TQShopModuleViewCell.h"
#include "platform/base/value.h"
#include "platform/ui/collection_view_flow_layout.h"
#include "platform/ui/delegate_check.h"

QV_REGISTER_CLASS(TQShopContentView)

namespace {
constexpr double kDividerInset = 10;
}  // namespace

std::shared_ptr<TQShopContentView> TQShopContentView::create(const ui::Rect& frame) {
  auto grid = ui::makeView<TQShopContentView>(frame);
  // Only the finished grid can be its collection view's data source and delegate.
  grid->collectionView_->setDataSource(grid);
  grid->collectionView_->setDelegate(grid);
  return grid;
}

void TQShopContentView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  layout->setMinimumLineSpacing(0);
  layout->setMinimumInteritemSpacing(0);
  layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
  collectionView_ = ui::CollectionView::create(bounds(), layout);
  collectionView_->setBackgroundColor(ui::Color::white());
  collectionView_->registerCellFactory(kCellIdentifier, [] { return TQShopModuleViewCell::create(); });
  addSubview(collectionView_);
}

void TQShopContentView::setDelegate(std::shared_ptr<TQShopContentViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQShopContentView::setDelegate");
  delegate_ = delegate;
}

void TQShopContentView::layoutSubviews() {
  View::layoutSubviews();
  // The line exists only once a reload has brought enough tiles. In a grid 320 wide it runs from x
  // 10 to x 310.
  if (vLine_)
    vLine_->setFrame({kDividerInset, kDividerY, bounds().width() - 2 * kDividerInset, 1});
}

// Asks the delegate on each call and turns any answer but an array into an empty array, so callers
// can use size() and an index without checking the type.
base::Json TQShopContentView::tiles() {
  auto owner = delegate_.lock();
  base::Json list = owner ? owner->dataSourceForShopContentView(*this) : base::Json();
  return list.is_array() ? list : base::Json::array();
}

void TQShopContentView::reloadUIWithArray(const base::Json& tiles) {
  const long count = tiles.is_array() ? long(tiles.size()) : 0;
  auto owner = delegate_.lock();
  const long perRow = owner ? owner->rowCountForShopContentView(*this).value_or(0) : 0;
  const double rowHeight = owner ? owner->heightForItemInShopContentView(*this).value_or(0) : 0;
  // Rounds up to whole rows: with 4 per row, 8 tiles give 7 / 4 + 1 = 2 and 9 give 8 / 4 + 1 = 3.
  // With no tiles, -1 / 4 truncates to 0 and one row's height remains. A per-row count of 0, or no
  // answer, counts as one row and keeps the division from being by zero.
  const long rows = perRow != 0 ? (count - 1) / perRow + 1 : 1;
  setFrame({frame().origin, {frame().width(), rowHeight * double(rows)}});
  collectionView_->setFrame({collectionView_->frame().origin, {frame().width(), frame().height()}});
  if (owner) owner->shopContentViewFininshLayout(*this);
  if (size_t(count) >= kDividerFromCount && !vLine_) {
    vLine_ = ui::View::create();
    vLine_->setBackgroundColor(ui::Color::fromRGB(211, 211, 211));
    addSubview(vLine_);
    setNeedsLayout();
  }
  collectionView_->reloadData();
  // The cells of the new list, at once: a badge set right after the reload finds its tile.
  collectionView_->layoutIfNeeded();
}

// The count goes straight to the cell and is not stored here, so a tile without a cell drops it
// and the host has to set it again.
void TQShopContentView::refreshItemBadge(std::int64_t count, ui::IndexPath indexPath) {
  if (auto cell =
          std::dynamic_pointer_cast<TQShopModuleViewCell>(collectionView_->cellForItemAtIndexPath(indexPath)))
    cell->refreshBadgeNum(count);
}

int TQShopContentView::collectionViewNumberOfItemsInSection(ui::CollectionView&, int) {
  return int(tiles().size());
}

std::shared_ptr<ui::CollectionViewCell> TQShopContentView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& collection, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<TQShopModuleViewCell>(
      collection.dequeueReusableCell(kCellIdentifier, indexPath));
  auto owner = delegate_.lock();
  if (owner) cell->setTopPanding(owner->topPanndingOfLabelInCellOfShopContentView(*this));
  const base::Json list = tiles();
  const size_t item = size_t(indexPath.item());
  // The list is fetched anew for each cell and may have shrunk since the items were counted; an
  // index past its end gives the cell a null value.
  cell->refreshDataWithDict(item < list.size() ? list[item] : base::Json());
  return cell;
}

std::optional<ui::Size> TQShopContentView::collectionViewSizeForItemAtIndexPath(
    ui::CollectionView&, ui::IndexPath) {
  auto owner = delegate_.lock();
  if (!owner) return std::nullopt;
  return owner->sizeForItemInShopContentView(*this);
}

void TQShopContentView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collection,
                                                               ui::IndexPath indexPath) {
  collection.deselectItemAtIndexPath(indexPath, true);
  if (auto owner = delegate_.lock()) owner->shopContentViewDidSelectItemOfIndexPath(*this, indexPath);
}
