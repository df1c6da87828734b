/*
 * Shows a list of sample models as tappable thumbnails, either in one horizontal strip or in a
 * three-column grid. The inner collection is built when the first non-empty list arrives, from the
 * style and frame the view has at that moment, and later lists reuse it. The stored list feeds the
 * data source calls, which hand each entry to a reusable cell. Taps come back from the collection
 * and are passed on as a plain index to the weakly held delegate.
 */
#include "app/photos/TQPhotosCollectionView.h"

#include <algorithm>

#include "app/photos/TQPhotosCollectionViewCell.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/collection_view_flow_layout.h"
#include "platform/ui/delegate_check.h"

QV_REGISTER_CLASS(TQPhotosCollectionView)

std::shared_ptr<TQPhotosCollectionView> TQPhotosCollectionView::create(const ui::Rect& frame,
                                                                       unsigned style) {
  // The style must be in place before the first items arrive, because makeCollection reads it once
  // and does not run again.
  auto view = std::make_shared<TQPhotosCollectionView>();
  view->style_ = style;
  view->initWithFrame(frame);
  return view;
}

void TQPhotosCollectionView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
}

void TQPhotosCollectionView::setDelegate(std::shared_ptr<TQPhotosCollectionDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQPhotosCollectionView::setDelegate");
  delegate_ = delegate;
}

void TQPhotosCollectionView::setArrItem(const std::vector<TQPhotosCollectionModel::Ptr>& items) {
  // Each pointer is widened to base::Object in a new vector, whose type selects the other
  // overload.
  setArrItem(std::vector<std::shared_ptr<base::Object>>(items.begin(), items.end()));
}

void TQPhotosCollectionView::setArrItem(const std::vector<std::shared_ptr<base::Object>>& items) {
  // An empty list leaves the earlier items and the collection in place, so the reload below shows
  // the same items again.
  if (!items.empty()) {
    // This takes the collection off as well, hence the addSubview below; the member keeps it alive
    // in between.
    ViewUtil::removeAllSubviews(*this);
    arrData_ = items;
    if (!vCollection_) makeCollection();
    addSubview(vCollection_);
  }
  reloadData();
}

void TQPhotosCollectionView::reloadData() {
  if (vCollection_) vCollection_->reloadData();
}

void TQPhotosCollectionView::makeCollection() {
  const ui::Rect frame = this->frame();
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  if (style_ == kStyleStrip) {
    // The 30 is twice the 15 point section inset. A strip 100 high gets items 70 high and about
    // 93.3 wide.
    const double height = frame.height() - 30;
    itemWidth_ = height * 4 / 3;
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
    layout->setItemSize({itemWidth_, height});
  } else {
    // Three items, two 12 point gaps and two 12 point side insets fill the width exactly: at 375
    // an item is 109 wide, and 327 + 24 + 24 = 375.
    itemWidth_ = frame.width() / 3 - 16;
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    layout->setItemSize({itemWidth_, itemWidth_ * 3 / 4});
  }
  layout->setMinimumInteritemSpacing(kSpacing);
  layout->setMinimumLineSpacing(kSpacing);
  layout->setSectionInset({15, 12, 15, 12});

  vCollection_ = ui::makeView<ui::CollectionView>(bounds(), layout);
  vCollection_->setBackgroundColor(ui::Color::clear());
  vCollection_->setShowsHorizontalScrollIndicator(false);
  vCollection_->registerCellFactory(kCellIdentifier,
                                    [] { return ui::makeView<TQPhotosCollectionViewCell>({}); });
  vCollection_->setDataSource(self());
  vCollection_->setDelegate(self());
}

void TQPhotosCollectionView::setContentOffsetWithIndex(unsigned index) {
  if (!vCollection_) return;
  const long count = static_cast<long>(arrData_.size());
  // One item and the gap after it; with items 93.3 wide, index 4 scrolls to about 421.3.
  const double step = itemWidth_ + kSpacing;
  // Signed arithmetic keeps an index beyond the list negative instead of wrapping. With 15 items,
  // index 12 still animates, while 13 and 14 jump to the offset of item 12.
  if (count - static_cast<long>(index) < 3) {
    // The last three items show; a shorter list stays at its start.
    vCollection_->setContentOffset({std::max(0L, count - 3) * step, 0});
    return;
  }
  auto collection = vCollection_;
  View::animate(kScrollDuration, [collection, x = index * step] {
    collection->setContentOffset({x, 0});
  });
}

int TQPhotosCollectionView::collectionViewNumberOfItemsInSection(ui::CollectionView&, int) {
  return static_cast<int>(arrData_.size());
}

std::shared_ptr<ui::CollectionViewCell>
TQPhotosCollectionView::collectionViewCellForItemAtIndexPath(ui::CollectionView& collection,
                                                             ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<TQPhotosCollectionViewCell>(
      collection.dequeueReusableCell(kCellIdentifier, indexPath));
  const auto& entry = arrData_.at(static_cast<size_t>(indexPath.item()));
  // An entry of another type casts to null, and makeView then clears whatever the reused cell
  // showed before.
  cell->makeView(std::dynamic_pointer_cast<TQPhotosCollectionModel>(entry));
  return cell;
}

void TQPhotosCollectionView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&,
                                                                    ui::IndexPath indexPath) {
  if (auto delegate = delegate_.lock())
    delegate->collectionView(*this, static_cast<unsigned>(indexPath.item()));
}
