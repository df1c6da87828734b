/*
 * Builds a page of a top bar, a middle part and a bottom bar, where the child type decides whether
 * the middle is a table, a custom view or a tool bar above a table. Creation only makes the parts;
 * setting the child delegate places them, by asking it which bars and contents the current level
 * has. The view also stands between the index bar and that delegate, passing titles one way and
 * touches the other.
 */
#include "app/uikit/KZMutableTableChildView.h"

#include "app/uikit/KZTopBar.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"

QV_REGISTER_CLASS(KZMutableTableChildView)

void KZMutableTableChildView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
  topBar_ = KZTopBar::create({});
  addSubview(topBar_);
  const ui::Color grey = ui::Color::fromWhite(238.0 / 255);
  // The type must be settled before this runs, because the parts are chosen here while layoutLevel
  // reads the type again. A later switch to a custom type, for example, would make it use a
  // customView_ that was never created.
  switch (childType_) {
    case kPlainTable:
    case kGroupedTable:
      tableView_ =
          ui::TableView::create(bounds(), childType_ == kPlainTable ? ui::TableViewStyle::Plain
                                                                    : ui::TableViewStyle::Grouped);
      break;
    case kCustomView:
    case kCustomViewNoTopBar:
      customView_ = ViewUtil::initWithClearFrame<ui::View>({});
      addSubview(customView_);
      break;
    case kToolBarAndTable:
      customToolBarView_ = ui::View::create({});
      customToolBarView_->setBackgroundColor(ui::Color::white());
      addSubview(customToolBarView_);
      tableView_ = ui::TableView::create(bounds());
      break;
    // Other types get no middle part, which is why later code checks tableView_ before using it.
    default:
      break;
  }
  if (tableView_) {
    tableView_->setBackgroundColor(grey);
    addSubview(tableView_);
  }
  bottomBar_ = ui::View::create({});
  addSubview(bottomBar_);
}

void KZMutableTableChildView::setDelgate(std::shared_ptr<ui::TableViewDelegate> delegate) {
  // Types without a table ignore the call, so callers need not know the type.
  if (tableView_) tableView_->setDelegate(std::move(delegate));
}

void KZMutableTableChildView::setDataSource(std::shared_ptr<ui::TableViewDataSource> dataSource) {
  if (tableView_) tableView_->setDataSource(std::move(dataSource));
}

void KZMutableTableChildView::setChildDelegate(
    std::shared_ptr<KZMutableTableChildDelegate> delegate) {
  childDelegate_ = delegate;
  // Layout happens at once, so the level and the bounds must already be right when the delegate is
  // set.
  layoutLevel();
}

void KZMutableTableChildView::layoutLevel() {
  auto delegate = childDelegate();
  if (!delegate) return;
  const double width = bounds().width(), height = bounds().height();
  // A bar the delegate declines keeps the empty frame it was created with, so it adds nothing to
  // the sums below and the middle part takes its space.
  if (delegate->KZMutableTableChildViewHasTopBarAtLevel(*this, level_)) {
    topBar_->setFrame({0, 0, width, kTopBarHeight});
    // One device pixel in points: at scale 2 the line is 0.5 high and sits on the bar's bottom
    // edge.
    const double pixel = 1 / ui::Screen::main().scale();
    topBar_->addSubview(ViewUtil::initLineWithFrame<ui::View>(
        {0, kTopBarHeight - pixel, width, pixel}, ui::Color::fromWhite(209.0 / 255)));
  }
  if (delegate->KZMutableTableChildViewHasBottomBarAtLevel(*this, level_)) {
    bottomBar_->setFrame({0, height - kBottomBarHeight, width, kBottomBarHeight});
  }
  const double bottomHeight = bottomBar_->frame().height();
  if (childType_ == kCustomView || childType_ == kCustomViewNoTopBar) {
    if (childType_ == kCustomViewNoTopBar) topBar_->setHidden(true);
    // A hidden bar still has its frame, so its height has to be left out explicitly for the custom
    // view to start at the top.
    const double y = topBar_->isHidden() ? 0 : topBar_->frame().maxY();
    const double top = topBar_->isHidden() ? 0 : topBar_->frame().height();
    customView_->setFrame({0, y, width, height - top - bottomHeight});
    // Asked after the frame is set, so the delegate receives the final size. A null answer leaves
    // the custom view as it is.
    if (auto view = delegate->KZMutableTableChildViewCustomViewFrame(*this, customView_->bounds(),
                                                                     level_)) {
      customView_->addSubview(view);
    }
  } else if (tableView_) {
    const double top = topBar_->frame().maxY();
    // For the tool bar type this frame is provisional and is replaced in the next block.
    tableView_->setFrame({0, top, width, height - top - bottomHeight});
  }
  if (childType_ == kToolBarAndTable) {
    const double toolHeight =
        delegate->KZMutableTableChildViewCustomToolBarViewFrameAtLevel(*this, level_);
    customToolBarView_->setFrame({0, topBar_->frame().maxY(), width, toolHeight});
    const double top = customToolBarView_->frame().maxY();
    // With a height of 600, a top bar of 40, a tool bar of 30 and a bottom bar of 50, the table
    // starts at 70 and is 600 - 70 - 50 = 480 high.
    tableView_->setFrame({0, top, width, height - top - bottomHeight});
    if (auto view = delegate->KZMutableTableChildViewCustomToolBarViewFrame(
            *this, {0, 0, width, toolHeight}, level_)) {
      customToolBarView_->addSubview(view);
    }
  }
  if (tableView_ && delegate->KZMutableTableChildViewHasIndexBarAtLevel(*this, level_)) {
    // Takes over the table's frame, so this must follow every step that moves the table.
    indexBar_ = ui::IndexBar::create(tableView_->frame());
    indexBar_->setFontColor(
        delegate->KZMutableTableChildViewIndexBarFontColorAtLevel(*this, level_));
    indexBar_->setFont(delegate->KZMutableTableChildViewIndexBarFontAtLevel(*this, level_));
    // Needs this view to be owned by a shared_ptr already, so layoutLevel cannot run from a
    // constructor.
    indexBar_->setDataSource(std::static_pointer_cast<KZMutableTableChildView>(sharedFromThis()));
    indexBar_->reloadData();
    addSubview(indexBar_);
  }
}

void KZMutableTableChildView::reloadData() {
  if (tableView_) tableView_->reloadData();
}

std::shared_ptr<ui::TableViewCell> KZMutableTableChildView::dequeueReusableCellWithIdentifier(
    const std::string& id) {
  // Without a table the result is nullptr, which callers must handle.
  return tableView_ ? tableView_->dequeueReusableCell(id) : nullptr;
}

std::vector<std::string> KZMutableTableChildView::indexData() {
  auto delegate = childDelegate();
  // Once the delegate is gone the index bar gets an empty list of titles.
  return delegate ? delegate->KZMutableTableChildViewIndexBarDataSourceAtLevel(*this, level_)
                  : std::vector<std::string>{};
}

void KZMutableTableChildView::indexBarDidTouchTitle(ui::IndexBar&, const std::string& title,
                                                    int index) {
  if (auto delegate = childDelegate()) {
    delegate->KZMutableTableChildViewIndexBarSectionForSectionVelkIndexTitle(*this, title, index,
                                                                             level_);
  }
}
