/*
 * Shows a list of targets with a tick box in each row and reports when the dealer has confirmed.
 * The table asks back through rows_, whose callbacks read dataSource_ and build cells in
 * cellForRow. A cell's block writes ticks into selectedRows_, which cellForRow reads again when a
 * row is redrawn and selectedTargets turns into names. Both top bar buttons end in onClickTopBar.
 */
#include "app/publishing/TQReleaseToBusiness.h"

#include "app/publishing/TQBusinessCell.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"

QV_REGISTER_CLASS(TQReleaseToBusiness)

namespace {
constexpr const char* kBusinessCellIdentifier = "cell";
// The row drawn without a separator.
constexpr int kRowWithoutLine = 4;
}  // namespace

void TQReleaseToBusiness::initWithFrame(const ui::Rect& frame) {
  TQView::initWithFrame(frame);
  setBackgroundColor(ui::Color::fromRGB(236, 238, 240));
  // Filled before initView, whose table takes its row count from this list.
  dataSource_.assign(6, "123");
  initView();
}

void TQReleaseToBusiness::initView() {
  // The frames are worked out here and not again in this class, so the view needs its final bounds
  // when it is built.
  const double width = bounds().width();
  addSubview(creatTopBarView({0, 0, width, 64}));
  tableView_ = createTableView({0, 64, width, bounds().height() - 64});
  addSubview(tableView_);
}

std::shared_ptr<TQTopBar> TQReleaseToBusiness::creatTopBarView(const ui::Rect& frame) {
  auto bar = TQTopBar::create(frame);
  bar->setLetfTitle("返回");
  bar->btnTitle()->setTitle("发布到商家圈", ui::ControlState::Normal);
  bar->setRightTitle("完成");
  // One handler serves both buttons and tells them apart by tag.
  for (const auto& button : {bar->btnLeft(), bar->btnRight()}) {
    button->addTarget(this, &TQReleaseToBusiness::onClickTopBar, ui::ControlEvent::TouchUpInside);
  }
  return bar;
}

std::shared_ptr<ui::TableView> TQReleaseToBusiness::createTableView(const ui::Rect& frame) {
  auto table = ui::TableView::create(frame);
  table->setBackgroundColor(ui::Color::clear());
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  auto header = ui::View::create({0, 0, frame.width(), 40});
  header->setBackgroundColor(ui::Color::fromRGB(240, 240, 240));
  auto title = ui::Label::create({15, 15, 200, 17});
  title->setText("选择发布对象");
  title->setFont(ui::Font::systemFont(12));
  title->setTextColor(ui::Color::fromRGB(141, 142, 144));
  header->addSubview(title);
  const double line = ui::Screen::main().hairline();
  // Placed so that the line's lower edge meets the header's: a hairline of 0.5 starts at 39.5 and
  // ends at 40.
  auto bottom = ui::View::create({0, 40 - line, frame.width(), line});
  bottom->setBackgroundColor(ui::Color::fromRGB(209, 209, 209));
  header->addSubview(bottom);
  table->setTableHeaderView(header);
  // The member keeps the callbacks alive as long as the screen lives. They capture plain this,
  // since a shared pointer to the screen would form a cycle through rows_.
  rows_ = std::make_shared<ui::TableViewCallbacks>();
  rows_->numberOfRowsInSection = [this](ui::TableView&, int) { return int(dataSource_.size()); };
  rows_->cellForRow = [this](ui::TableView& t, ui::IndexPath path) { return cellForRow(t, path); };
  table->setDataSource(rows_);
  table->setDelegate(rows_);
  return table;
}

std::shared_ptr<ui::TableViewCell> TQReleaseToBusiness::cellForRow(ui::TableView& table,
                                                                   ui::IndexPath indexPath) {
  auto cell =
      std::dynamic_pointer_cast<TQBusinessCell>(table.dequeueReusableCell(kBusinessCellIdentifier));
  // The cast gives null when there is no cell to reuse. A new cell carries the same identifier, so
  // it can be found here later.
  if (!cell) cell = TQBusinessCell::create(kBusinessCellIdentifier);
  const int row = indexPath.row;
  cell->bottomLine()->setHidden(row == kRowWithoutLine);
  cell->nameLbl()->setText(size_t(row) < dataSource_.size() ? dataSource_[size_t(row)] : "");
  cell->setIndexPath(indexPath);
  // A reused row shows this row's tick, not the one it had.
  cell->checkButton()->setSelected(selectedRows_.contains(row));
  // Set anew for a reused cell as well. The weak reference avoids a cycle, as the screen holds the
  // table and the table its cells.
  cell->block = [weak = weakSelf()](ui::IndexPath path, bool selected) {
    auto self = weak.lock();
    if (!self) return;
    if (selected) {
      self->selectedRows_.insert(path.row);
    } else {
      self->selectedRows_.erase(path.row);
    }
  };
  return cell;
}

void TQReleaseToBusiness::setDataSource(std::vector<std::string> targets) {
  dataSource_ = std::move(targets);
  // Ticks are row numbers, so an old tick on row 2 would land on whatever name is there now. They
  // go before the reload, which reads them.
  selectedRows_.clear();
  tableView_->reloadData();
}

std::vector<std::string> TQReleaseToBusiness::selectedTargets() const {
  std::vector<std::string> targets;
  // The set is sorted: ticking row 3 and then row 1 gives the names of rows 1 and 3. Equal names
  // are not merged, so two ticked rows give two entries.
  for (int row : selectedRows_) {
    if (size_t(row) < dataSource_.size()) targets.push_back(dataSource_[size_t(row)]);
  }
  return targets;
}

void TQReleaseToBusiness::onClickTopBar(ui::Control& button) {
  // Closing may drop the last other reference to the screen, and comBlock is still read
  // afterwards.
  auto keep = self();
  if (auto navigator = TQViewController::sharedNavigator()) navigator->closeView(keep, 1);
  // The block gets no targets, so its owner has to ask selectedTargets for them.
  if (button.tag() == 2 && comBlock) comBlock(true);
}
