/*
 * Stacks a cell's views and reports its touches. The background view is inserted at the bottom,
 * and the selected background goes just below the content view, only while the cell is selected or
 * highlighted. Both state setters end in updateSelectedBackground, which adds or removes that
 * view. Touches go to the collection view that is the cell's direct superview, and are dropped
 * when there is none.
 */
#include "platform/ui/collection_view_cell.h"

#include "platform/ui/collection_view.h"

namespace ui {

QV_REGISTER_CLASS(CollectionReusableView)
QV_REGISTER_CLASS(CollectionViewCell)

void CollectionViewCell::initWithFrame(const Rect& frame) {
  CollectionReusableView::initWithFrame(frame);
  contentView_ = View::create(bounds());
  contentView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  // The old view has to leave here, since updateSelectedBackground only knows the new one and
  // returns early on null.
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  updateSelectedBackground();
}

void CollectionViewCell::setSelected(bool selected) {
  selected_ = selected;
  updateSelectedBackground();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  updateSelectedBackground();
}

void CollectionViewCell::updateSelectedBackground() {
  if (!selectedBackgroundView_) return;
  if (selected_ || highlighted_) {
    if (selectedBackgroundView_->superview().get() != this) {
      insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    }
    // Sized on every update because layoutSubviews skips this view while it is detached, so its
    // frame may be stale.
    selectedBackgroundView_->setFrame(bounds());
  } else {
    selectedBackgroundView_->removeFromSuperview();
  }
}

// Clears only the highlight; selected_ keeps its value, so the code that reuses the cell must set
// it.
void CollectionViewCell::prepareForReuse() { setHighlighted(false); }

std::shared_ptr<CollectionView> CollectionViewCell::collectionView() const {
  return std::dynamic_pointer_cast<CollectionView>(superview());
}

// The content view needs no line here: its autoresizing mask makes it follow the bounds.
void CollectionViewCell::layoutSubviews() {
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (selectedBackgroundView_ && selectedBackgroundView_->superview().get() == this) {
    selectedBackgroundView_->setFrame(bounds());
  }
}

void CollectionViewCell::touchesBegan(const TouchSet&, const Event&) {
  if (auto view = collectionView()) view->cellTouchBegan(*this);
}

void CollectionViewCell::touchesEnded(const TouchSet& touches, const Event&) {
  auto view = collectionView();
  if (!view || touches.empty()) return;
  view->cellTouchEnded(*this, bounds().contains(touches.front()->locationInView(this)));
}

void CollectionViewCell::touchesCancelled(const TouchSet&, const Event&) {
  if (auto view = collectionView()) view->cellTouchCancelled(*this);
}

}  // namespace ui
