/*
 * Shows the child options of one item in a table and reports a single choice. The constructor
 * copies the options, initWithFrame() builds the table with this view as its data source and
 * delegate, and slideIn() starts the animation. A row tap and a cancel both end the same way: the
 * delegate hears first, then closeSelf() slides the panel out.
 */
#include "app/market/TQOptionSideView.h"

#include "app/market/TQOptionCell.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/ui/delegate_check.h"

std::shared_ptr<TQOptionSideView> TQOptionSideView::create(
    const ui::Rect& frame, std::shared_ptr<TQFilterItemModel> item) {
  return ui::makeView<TQOptionSideView>(frame, std::move(item));
}

// A null item becomes an empty model, so later reads through mItem_ hold and the table has no
// rows. arrOption_ reads mItem_, so mItem_ must stay declared before it.
TQOptionSideView::TQOptionSideView(std::shared_ptr<TQFilterItemModel> item)
    : mItem_(item ? std::move(item) : std::make_shared<TQFilterItemModel>()),
      arrOption_(mItem_->items) {}

void TQOptionSideView::initWithFrame(const ui::Rect& frame) {
  TQSlidePanelView::initWithFrame(frame);
  buildPanel(mItem_->title.value_or(""), true, ui::Color::clear());
  tvOption_ = buildOptionTable();
  tvOption_->setDataSource(self());
  tvOption_->setDelegate(self());
  slideIn();
}

void TQOptionSideView::setDelegate(std::shared_ptr<TQOptionSideViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQOptionSideView::setDelegate");
  delegate_ = delegate;
}

void TQOptionSideView::cancelled() {
  if (isClosing()) return;
  if (auto listener = delegate(); listener && listener->respondsToCancelled())
    listener->optionSideViewCancelled(*this);
  closeSelf();
}

void TQOptionSideView::closeSelf() {
  // The slide-out starts only when beginClosing() returns true.
  if (beginClosing()) slideOut();
}

int TQOptionSideView::tableViewNumberOfRowsInSection(ui::TableView&, int) {
  return int(arrOption_.size());
}

std::shared_ptr<ui::TableViewCell> TQOptionSideView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  const size_t row = size_t(path.row);
  // With three options, row 2 is the last (2 + 1 == 3); a row past the end passes a null option.
  return TQFilterOptionCell::cellOfOption(table, path, *mItem_,
                                          row < arrOption_.size() ? arrOption_[row].get() : nullptr,
                                          TQOptionCell::kRowHeight, row + 1 == arrOption_.size());
}

void TQOptionSideView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  const size_t row = size_t(path.row);
  if (isClosing() || row >= arrOption_.size()) return;
  if (auto listener = delegate(); listener && listener->respondsToDidSelectItem())
    listener->optionSideView(*this, path.row, arrOption_[row]);
  closeSelf();
}
