/*
 * Shows day-grouped records in a table and turns the user's gestures into delegate calls. A pull
 * goes out through refreshData and the display of the very last row through
 * tableViewWillDisplayCell; neither changes the records. The owner answers a pull with
 * refreshUIWithDataArray or refreshFailure, and a load-more with loadMoreWithDataArray or
 * loadMoreFailure. The footer view in place is itself the loading state, so a load-more must be
 * answered before the next one can start.
 */
#include "app/leads/TQSalesChanceListView.h"

#include "app/leads/LeadsListParts.h"
#include "app/leads/LeadsLook.h"
#include "app/uikit/LoadMoreFooter.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/label.h"
#include "platform/ui/pull_refresh_control.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQSalesChanceListView)

void TQSalesChanceListView::initWithFrame(const ui::Rect& frame) {
  ui::View::initWithFrame(frame);
  vFooter_ = ui::View::create({0, 0, 1, 20});
  tableView_ = ui::TableView::create({0, 0, frame.width(), frame.height()});
  tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  tableView_->setBackgroundColor(ui::Color::clear());
  tableView_->setDataSource(self());
  tableView_->setDelegate(self());
  tableView_->setAllowsSelection(false);
  addSubview(tableView_);

  pullRefresh_ = leadslist::pullRefresh(tableView_);
  pullRefresh_->addTarget(this, &TQSalesChanceListView::refreshData,
                          ui::ControlEvent::ValueChanged);
  vLoadMore_ = uikit::makeLoadMoreFooter(tableView_->frame().width());
  tableView_->setTableFooterView(vFooter_);
}

void TQSalesChanceListView::refreshUIWithDataArray(const TQSalesChanceModel::Sections* sections) {
  pullRefresh_->endRefreshing();
  // Copies the vectors but shares the records, as the sections hold shared pointers.
  dataArray_ = sections ? *sections : TQSalesChanceModel::Sections{};
  tableView_->reloadData();
}

void TQSalesChanceListView::loadMoreWithDataArray(const TQSalesChanceModel::Sections& sections) {
  dataArray_.insert(dataArray_.end(), sections.begin(), sections.end());
  tableView_->reloadData();
  // Until this line runs isLoadingMore() holds, so a row displayed during the reload above cannot
  // ask for a further page.
  tableView_->setTableFooterView(vFooter_);
}

void TQSalesChanceListView::refreshFailure() { pullRefresh_->endRefreshing(); }

void TQSalesChanceListView::loadMoreFailure() { tableView_->setTableFooterView(vFooter_); }

// No separate flag is kept: a page is awaited exactly while the loading footer is installed, so
// whoever swaps the footer also changes this answer.
bool TQSalesChanceListView::isLoadingMore() const {
  return tableView_->tableFooterView() == vLoadMore_;
}

void TQSalesChanceListView::refreshData() {
  if (auto delegate = delegate_.lock()) delegate->salesChanceListViewDidRefresh(*this);
}

std::optional<int> TQSalesChanceListView::numberOfSectionsInTableView(ui::TableView&) {
  return int(dataArray_.size());
}

int TQSalesChanceListView::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
  return section < int(dataArray_.size()) ? int(dataArray_[section].size()) : 0;
}

// The section must exist, since it is not checked here. In a section of 3 rows, row 2 is the last.
bool TQSalesChanceListView::isLastOfSection(ui::IndexPath path) const {
  return path.row + 1 == int(dataArray_[path.section].size());
}

std::shared_ptr<ui::TableViewCell> TQSalesChanceListView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<TQSalesChanceAnswerCell>(
      table.dequeueReusableCell(TQSalesChanceAnswerCell::kReuseIdentifier));
  if (!cell) cell = TQSalesChanceAnswerCell::create();
  // Set on every call, because a reused cell may still carry the state of the row it showed
  // before.
  cell->setIsLast(isLastOfSection(path));
  cell->setChanceModel(dataArray_[path.section][path.row]);
  cell->setDelegate(self());
  return cell;
}

std::optional<double> TQSalesChanceListView::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                              ui::IndexPath path) {
  // Takes the same record and last-row flag as the cell gets, so that the height fits what the
  // cell lays out.
  return TQSalesChanceAnswerCell::heightFor(*dataArray_[path.section][path.row],
                                            isLastOfSection(path));
}

std::shared_ptr<ui::View> TQSalesChanceListView::tableViewViewForHeaderInSection(ui::TableView&,
                                                                                 int section) {
  auto header = ui::View::create({0, 0, leadslook::screenWidth(), kHeaderViewHeight});
  header->setBackgroundColor(ui::Color::fromRGB(238, 238, 238));
  header->setAlpha(0.9);
  auto label = ViewUtil::initWithClearFrame<ui::Label>({15, 10, 0, 0});
  label->setFont(ui::Font::systemFont(12));
  label->setTextColor(leadslook::ink());
  // The first record speaks for its section, which pageFromResult fills with records of one day; a
  // record without a readable time leaves the header blank.
  if (!dataArray_[section].empty())
    label->setText(dataArray_[section].front()->monthDay().value_or(""));
  // The label starts with zero size, so it is fitted only after its font and text are set.
  label->sizeToFit();
  header->addSubview(label);
  return header;
}

void TQSalesChanceListView::tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&,
                                                     ui::IndexPath path) {
  const bool lastSection = path.section + 1 == int(dataArray_.size());
  // With sections of 5 and 3 rows only section 1, row 2 gets past this test. The isLoadingMore()
  // check keeps that row from asking again when it is scrolled out and back in during a load.
  if (!lastSection || !isLastOfSection(path) || !canLoadMore_ || isLoadingMore()) return;
  ViewUtil::setHeight(*vLoadMore_, uikit::kLoadMoreHeight);
  // Installed before the delegate is told: a delegate that answers at once puts the plain footer
  // back, and in the reverse order the loading footer would then stay and block further pages.
  tableView_->setTableFooterView(vLoadMore_);
  if (auto delegate = delegate_.lock()) delegate->salesChanceListViewDidLoadMore(*this);
}

void TQSalesChanceListView::salesChanceAnswerCellDidClickTrackBtn(
    TQSalesChanceAnswerCell&, const std::shared_ptr<TQSalesChanceModel>& record) {
  if (auto delegate = delegate_.lock())
    delegate->salesChanceListViewDidClickTrackBtn(*this, record);
}
