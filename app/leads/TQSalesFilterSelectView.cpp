/*
 * Builds the option table and turns a tapped row into a call to the delegate with that row's text.
 * The view does not close itself: the delegate has to do that.
 */
#include "app/leads/TQSalesFilterSelectView.h"

#include "app/leads/TQSalesFilterCell.h"

QV_REGISTER_CLASS(TQSalesFilterSelectView)

std::shared_ptr<TQSalesFilterSelectView> TQSalesFilterSelectView::create(
    const ui::Rect& frame, std::vector<std::string> options) {
  auto view = ui::makeView<TQSalesFilterSelectView>(frame);
  view->options_ = std::move(options);
  view->tableView_ = ui::TableView::create({0, 0, frame.width(), frame.height()});
  view->tableView_->setDataSource(view);
  view->tableView_->setDelegate(view);
  view->addSubview(view->tableView_);
  // Rows below the view's current height are cut off, which is what lets the height alone open and
  // close the list.
  view->setClipsToBounds(true);
  return view;
}

std::shared_ptr<ui::TableViewCell> TQSalesFilterSelectView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<TQSalesFilterCell>(
      table.dequeueReusableCell(TQSalesFilterCell::kReuseIdentifier));
  if (!cell) cell = TQSalesFilterCell::create();
  // The cell may come from another row, so its title is set on both paths.
  cell->setTitle(options_[std::size_t(path.row)]);
  return cell;
}

void TQSalesFilterSelectView::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                               ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  if (auto delegate = delegate_.lock())
    delegate->salesFilterSelectViewDidChooseOptionTitle(*this, options_[std::size_t(path.row)]);
}
