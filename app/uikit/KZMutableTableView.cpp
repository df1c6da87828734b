/*
 * Builds, slides and removes the levels of the table, and relays the questions of their tables and
 * bars to the client. showInView builds a level at once, while pushes and pops are posted to the
 * main loop and then run in push and pop. Both ways of adding a level meet in buildLevel, which
 * wires the level to the container and fills its bars. level_, nextLevel_ and childViews_ are
 * shared by these paths and have to move together, since a level's number is also its index in
 * childViews_.
 */
#include "app/uikit/KZMutableTableView.h"

#include "app/core/util/OMG.h"
#include "app/uikit/KZTopBar.h"
#include "platform/base/run_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"

QV_REGISTER_CLASS(KZMutableTableView)

void KZMutableTableView::initWithFrame(const ui::Rect& frame) {
  View::initWithFrame(frame);
  setBackgroundColor(ui::Color::clear());
}

void KZMutableTableView::setDelegate(std::shared_ptr<KZMutableTableViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "KZMutableTableView::setDelegate");
  delegate_ = delegate;
}

void KZMutableTableView::setDataSource(std::shared_ptr<KZMutableTableViewDataSource> dataSource) {
  ui::checkDelegateHeld(dataSource, "KZMutableTableView::setDataSource");
  dataSource_ = dataSource;
}

void KZMutableTableView::setChildDelegate(
    std::shared_ptr<KZMutableTableChildViewDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "KZMutableTableView::setChildDelegate");
  childDelegate_ = delegate;
}

// ---- Levels ----

std::shared_ptr<KZMutableTableChildView> KZMutableTableView::buildLevel(
    const ui::Rect& frame, uint64_t type, ui::TableViewCellSeparatorStyle style) {
  // The layout reads the level, so it is set before the parties.
  auto child = KZMutableTableChildView::create(frame, type);
  // showInView and push set level_ just before calling this, so the new level takes its number
  // from there. Both callers add the returned view to childViews_ themselves; until then
  // childViewAtLevel does not find it.
  child->setLevel(level_);
  child->setDelgate(shared());
  child->setDataSource(shared());
  // This call lays the level out from the container's answers, so the steps that work on the
  // level's table and bars (separator style, reload, setupChildView) come after it.
  child->setChildDelegate(shared());
  if (child->tableView()) child->tableView()->setSeparatorStyle(style);
  addSubview(child);
  // The number is set by now, so levelOf gives the new level for questions asked during the
  // reload, although childViews_ does not hold it yet.
  child->reloadData();
  setupChildView(*child, level_);
  return child;
}

void KZMutableTableView::setupChildView(KZMutableTableChildView& child, int64_t level) {
  auto delegate = this->delegate();
  // Any mode other than 0 turns multiple selection on: 0 gives false, 1 and 2 both give true. A
  // custom view level has no table to set it on.
  if (delegate && child.tableView()) {
    child.tableView()->setAllowsMultipleSelection(
        delegate->KZMutableTableViewSeletionMode(*this, level) != 0);
  }
  auto parts = childDelegate();
  if (!parts) return;
  auto& bar = *child.topBar();
  // The level puts the same question to the container for its layout, so for one level the client
  // has to answer alike both times.
  if (parts->KZMutableTableViewHasTopBarAtLevel(*this, level)) {
    if (auto color = parts->KZMutableTableViewTopBarColorAtLevel(*this, level)) {
      bar.setBackgroundColor(*color);
    }
    if (auto color = parts->KZMutableTableViewTopBarTitleColorAtLevel(*this, level)) {
      bar.btnTitle()->setTitleColor(*color, ui::ControlState::Normal);
    }
    if (auto title = parts->KZMutableTableViewTopBarTitleAtLevel(*this, level)) {
      bar.setTitle(*title);
    }
    if (auto title = parts->KZMutableTableViewTopBarLeftButtonTitleAtLevel(*this, level)) {
      bar.setLetfTitle(*title);
    }
    if (auto title = parts->KZMutableTableViewTopBarRightButtonTitleAtLevel(*this, level)) {
      bar.setRightTitle(*title);
    }
    // Both handlers are bound to the container, not to the level, and a click carries just the
    // button. The level they report is therefore level_ at the time of the click.
    bar.btnLeft()->addTarget(this, &KZMutableTableView::topBarLeftButtonClicked,
                             ui::ControlEvent::TouchUpInside);
    bar.btnRight()->addTarget(this, &KZMutableTableView::topBarRightButtonClicked,
                              ui::ControlEvent::TouchUpInside);
    parts->KZMutableTableViewTopBarLeftButton(*this, *bar.btnLeft(), level);
    parts->KZMutableTableViewTopBarRightButton(*this, *bar.btnRight(), level);
  }
  if (parts->KZMutableTableViewHasBottomBarAtLevel(*this, level)) {
    auto& bottom = *child.bottomBar();
    if (auto view =
            parts->KZMutableTableViewCustomBottomBarAtWidth(*this, bottom.frame().width(), level)) {
      bottom.addSubview(view);
    }
  }
}

// The cast holds because this handler is registered for btnLeft alone, which is a ui::Button. With
// no child delegate alive the click has no effect.
void KZMutableTableView::topBarLeftButtonClicked(ui::Control& sender) {
  if (auto parts = childDelegate()) {
    parts->KZMutableTableViewTopBarLeftButtonClickedLeftButton(
        *this, static_cast<ui::Button&>(sender), level_);
  }
}

void KZMutableTableView::topBarRightButtonClicked(ui::Control& sender) {
  if (auto parts = childDelegate()) {
    parts->KZMutableTableViewTopBarRightButtonClickedRightButton(
        *this, static_cast<ui::Button&>(sender), level_);
  }
}

// Unlike a push this runs before it returns, and the level is built at its final place without a
// slide. On a new container the level gets number 0 and nextLevel_ ends at 1.
void KZMutableTableView::showInView(const std::shared_ptr<ui::View>& host, uint64_t viewType,
                                    ui::TableViewCellSeparatorStyle separatorStyle,
                                    const ShowCompletion& completed) {
  host->addSubview(shared());
  std::lock_guard lock(childViewsLock_);
  level_ = nextLevel_;
  childViews_.push_back(buildLevel(bounds(), viewType, separatorStyle));
  if (completed) completed(true, nullptr);
  nextLevel_ += 1;
}

void KZMutableTableView::pushNewViewWithDirection(int64_t direction, uint64_t childViewType,
                                                  ui::TableViewCellSeparatorStyle separatorStyle,
                                                  bool animated, PushCompletion complete) {
  // The order of the test matters: a push without animation does not consult the click check, so
  // code can push several levels in a row. A refused push ends here, so a caller must not rely on
  // complete being run.
  if (animated && !OMG::isValidClick()) return;
  // The queue holds a weak reference, so a waiting push does not keep the container alive. If the
  // container is gone by then, the push is dropped together with its completion.
  base::RunLoop::main().post([weak = weakSelf(), direction, childViewType, separatorStyle, animated,
                              complete = std::move(complete)] {
    if (auto self = std::static_pointer_cast<KZMutableTableView>(weak.lock())) {
      self->push(direction, childViewType, separatorStyle, animated, complete);
    }
  });
}

void KZMutableTableView::pushNewViewWithType(uint64_t type,
                                             ui::TableViewCellSeparatorStyle separatorStyle,
                                             bool animated, PushCompletion complete) {
  pushNewViewWithDirection(direction_, type, separatorStyle, animated, std::move(complete));
}

void KZMutableTableView::pushNewViewWithDirection(int64_t direction, uint64_t childViewType,
                                                  ui::TableViewCellSeparatorStyle separatorStyle,
                                                  PushCompletion complete) {
  pushNewViewWithDirection(direction, childViewType, separatorStyle, true, std::move(complete));
}

void KZMutableTableView::push(int64_t direction, uint64_t type,
                              ui::TableViewCellSeparatorStyle style, bool animated,
                              const PushCompletion& complete) {
  // Taps are shut out until the level has settled, so rows and buttons do not react during the
  // slide. Both paths below turn them on again after the completion has run.
  setUserInteractionEnabled(false);
  level_ = nextLevel_;
  const ui::Size size = bounds().size;
  // With a width of 320, direction 0 starts at x -320; direction 1 starts at 320 when animated and
  // directly at 0 when not. Each case settles at x 0. The argument rules the entry alone: a later
  // pop leaves by direction_.
  const double x = direction == 0 ? -size.width : (animated ? size.width : 0);
  auto child = buildLevel({x, 0, size.width, size.height}, type, style);
  ui::Rect settled{0, 0, size.width, size.height};
  if (animated) {
    // The slide holds the child strongly but the container weakly. complete is captured as a copy,
    // so it still runs if the container has gone meanwhile, and just the step that restores
    // interaction is skipped.
    ui::View::animate(
        kSlideDuration, [child, settled] { child->setFrame(settled); },
        [weak = weakSelf(), complete](bool finished) {
          if (complete) complete(finished);
          if (auto self = weak.lock()) self->setUserInteractionEnabled(true);
        });
  } else {
    child->setFrame(settled);
    if (complete) complete(true);
    setUserInteractionEnabled(true);
  }
  // The index has to match the level's number: with two levels present, level_ is 2, the child
  // lands at index 2 and nextLevel_ becomes 3.
  childViews_.push_back(child);
  nextLevel_ += 1;
}

// The stored direction decides: 1 goes right, any other value left. A width of 320 gives x 320 or
// -320, just outside the visible area.
double KZMutableTableView::outsideX() const {
  return direction_ == 1 ? bounds().width() : -bounds().width();
}

void KZMutableTableView::popView() { popViewAtLevel(level_, {}); }

void KZMutableTableView::popViewAtLevel(int64_t level, PopCompletion completed) {
  base::RunLoop::main().post([weak = weakSelf(), level, completed = std::move(completed)] {
    if (auto self = std::static_pointer_cast<KZMutableTableView>(weak.lock())) {
      self->pop(level, completed);
    }
  });
}

// The level selects one of three cases. 0 slides the whole container out, a level below the top
// takes everything from there up, and any other value, even a negative one or one past the top,
// takes the top level.
void KZMutableTableView::pop(int64_t level, const PopCompletion& completed) {
  constexpr auto kLinear = ui::AnimationOption::CurveLinear;
  // The animation callbacks hold this strong reference, so the container outlives its own removal
  // from the host and completed can still be called.
  auto self = shared();
  if (level == 0) {
    ui::Rect gone = frame();
    gone.origin = {outsideX(), 0};
    // The removal tells the delegate (close type 2), once.
    ui::View::animate(
        kSlideDuration, 0, kLinear, [self, gone] { self->setFrame(gone); },
        [self, completed](bool finished) {
          self->removeFromSuperview();
          if (completed) completed(finished, 0);
        });
    return;
  }
  if (childViews_.empty()) return;
  const int64_t count = int64_t(childViews_.size());
  auto last = childViews_.back();
  ui::Rect gone = last->frame();
  gone.origin = {outsideX(), 0};
  // Just the top level slides. With 4 levels and level 1, levels 1 and 2 are taken out at once, so
  // they are not uncovered as level 3 leaves. With level 3 the test 3 < 3 fails and the single pop
  // runs.
  const bool several = level > 0 && level < count - 1;
  if (several) {
    for (int64_t i = level; i < count - 1; ++i) childViews_[size_t(i)]->removeFromSuperview();
  }
  ui::View::animate(
      kSlideDuration, 0, kLinear, [last, gone] { last->setFrame(gone); },
      [self, last, level, several, completed](bool finished) {
        last->removeFromSuperview();
        auto& levels = self->childViews_;
        if (several) {
          // The stack may have changed during the slide, so the start is clamped to its size; an
          // iterator beyond the end would be undefined. For level 1 of 4, indexes 1 to 3 go and
          // level 0 stays.
          levels.erase(levels.begin() + std::min<int64_t>(level, int64_t(levels.size())),
                       levels.end());
        } else {
          // Erasing by pointer instead of dropping the back takes out exactly the level that slid,
          // even if another one was added after it in the meantime.
          std::erase(levels, last);
        }
        if (completed) completed(finished, level);
      });
  if (several) {
    // The counters move at once, without waiting for the slide. Popping level 1 of 4 takes level_
    // from 3 to 0 and nextLevel_ from 4 to 1.
    level_ = level - 1;
    nextLevel_ = level;
  } else {
    level_ -= 1;
    nextLevel_ -= 1;
  }
}

void KZMutableTableView::tapGestureRecognized() {
  closeType_ = 0;
  popViewAtLevel(0, {});
}

void KZMutableTableView::removeFromSuperview() {
  // The view leaves its host first, so when the delegate is told, the container is already removed
  // and closeType() reads 2, whatever a tap or selection had recorded.
  View::removeFromSuperview();
  closeType_ = 2;
  if (auto delegate = this->delegate()) delegate->KZMutableTableViewDidClosed(*this, 2);
}

std::shared_ptr<KZMutableTableChildView> KZMutableTableView::childViewAtLevel(int64_t level) const {
  if (level < 0 || level >= int64_t(childViews_.size())) return nullptr;
  return childViews_[size_t(level)];
}

void KZMutableTableView::scrollChildViewToRowAtIndexPath(ui::IndexPath path, int64_t level,
                                                         ui::TableViewScrollPosition position,
                                                         bool animated) {
  auto child = childViewAtLevel(level);
  if (child && child->tableView())
    child->tableView()->scrollToRowAtIndexPath(path, position, animated);
}

std::shared_ptr<ui::TableViewCell> KZMutableTableView::cellForRowAtIndexPath(ui::IndexPath path,
                                                                             int64_t level) {
  auto child = childViewAtLevel(level);
  return child && child->tableView() ? child->tableView()->cellForRowAtIndexPath(path) : nullptr;
}

std::shared_ptr<ui::TableViewCell> KZMutableTableView::dequeueReusableCellWithIdentifier(
    const std::string& id, int64_t level) {
  auto child = childViewAtLevel(level);
  return child ? child->dequeueReusableCellWithIdentifier(id) : nullptr;
}

void KZMutableTableView::setChildViewTitle(const std::string& title, int64_t level) {
  if (auto child = childViewAtLevel(level)) child->topBar()->setTitle(title);
}

void KZMutableTableView::setChildViewLeftButtonTitle(const std::string& title, int64_t level) {
  if (auto child = childViewAtLevel(level)) child->topBar()->setLetfTitle(title);
}

void KZMutableTableView::setChildViewRightButtonTitle(const std::string& title, int64_t level) {
  if (auto child = childViewAtLevel(level)) child->topBar()->setRightTitle(title);
}

// ---- Each level's table ----

int64_t KZMutableTableView::levelOf(const ui::TableView& table) const {
  // The climb starts at the table's parent and stops at the first level view, so it does not
  // matter how deep the table is nested or whether childViews_ holds its level yet.
  for (auto view = table.superview(); view; view = view->superview()) {
    if (auto* child = dynamic_cast<KZMutableTableChildView*>(view.get())) return child->level();
  }
  // Reached when no level view lies above the table. While a level is being built, level_ is
  // already the new level's number, so the answer still fits.
  return level_;
}

int KZMutableTableView::tableViewNumberOfRowsInSection(ui::TableView& table, int section) {
  // The getter locks the weak pointer, and the local strong reference keeps the client alive from
  // the check to the end of the question. The other relays below follow the same pattern.
  auto source = dataSource();
  if (!source) return 0;
  return source->KZMutableTableViewNumberOfRowsInSection(*this, section, levelOf(table))
      .value_or(0);
}

std::shared_ptr<ui::TableViewCell> KZMutableTableView::tableViewCellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath path) {
  auto source = dataSource();
  return source ? source->KZMutableTableViewCellForRowAtIndexPath(*this, path, levelOf(table))
                : nullptr;
}

std::optional<int> KZMutableTableView::numberOfSectionsInTableView(ui::TableView& table) {
  auto source = dataSource();
  return source ? source->numberOfSectionsInTableView(*this, levelOf(table)).value_or(1) : 1;
}

std::optional<std::string> KZMutableTableView::tableViewTitleForHeaderInSection(
    ui::TableView& table, int section) {
  auto source = dataSource();
  return source ? source->KZMutableTableViewTitleForHeaderInSection(*this, section, levelOf(table))
                : std::nullopt;
}

std::optional<std::string> KZMutableTableView::tableViewTitleForFooterInSection(
    ui::TableView& table, int section) {
  auto source = dataSource();
  return source ? source->KZMutableTableViewTitleForFooterInSection(*this, section, levelOf(table))
                : std::nullopt;
}

std::optional<bool> KZMutableTableView::tableViewCanEditRowAtIndexPath(ui::TableView& table,
                                                                       ui::IndexPath path) {
  auto source = dataSource();
  if (!source) return false;
  return source->KZMutableTableViewCanEditRowAtIndexPath(*this, path, levelOf(table))
      .value_or(false);
}

bool KZMutableTableView::respondsToCommitEditingStyle() const {
  auto source = dataSource();
  return source && source->respondsToCommitEditingStyle();
}

void KZMutableTableView::tableViewCommitEditingStyle(ui::TableView& table,
                                                     ui::TableViewCellEditingStyle style,
                                                     ui::IndexPath path) {
  if (auto source = dataSource()) {
    source->KZMutableTableViewCommitEditingStyle(*this, style, path, levelOf(table));
  }
}

std::optional<double> KZMutableTableView::tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                                           ui::IndexPath path) {
  auto delegate = this->delegate();
  // 44 is returned both when no delegate is alive and when it gives no height, so the table gets a
  // definite height in either case.
  if (!delegate) return 44;
  return delegate->KZMutableTableViewHeightForRowAtIndexPath(*this, path, levelOf(table))
      .value_or(44);
}

std::optional<double> KZMutableTableView::tableViewHeightForHeaderInSection(ui::TableView& table,
                                                                            int section) {
  auto delegate = this->delegate();
  if (!delegate) return 0;
  return delegate->KZMutableTableViewHeightForHeaderInSection(*this, section, levelOf(table))
      .value_or(0);
}

std::optional<double> KZMutableTableView::tableViewHeightForFooterInSection(ui::TableView& table,
                                                                            int section) {
  auto delegate = this->delegate();
  if (!delegate) return 0;
  return delegate->KZMutableTableViewHeightForFooterInSection(*this, section, levelOf(table))
      .value_or(0);
}

std::shared_ptr<ui::View> KZMutableTableView::tableViewViewForHeaderInSection(ui::TableView& table,
                                                                              int section) {
  auto delegate = this->delegate();
  return delegate
             ? delegate->KZMutableTableViewViewForHeaderInSection(*this, section, levelOf(table))
             : nullptr;
}

std::shared_ptr<ui::View> KZMutableTableView::tableViewViewForFooterInSection(ui::TableView& table,
                                                                              int section) {
  auto delegate = this->delegate();
  return delegate
             ? delegate->KZMutableTableViewViewForFooterInSection(*this, section, levelOf(table))
             : nullptr;
}

void KZMutableTableView::tableViewAccessoryButtonTappedForRowWithIndexPath(ui::TableView& table,
                                                                           ui::IndexPath path) {
  if (auto delegate = this->delegate()) {
    delegate->KZMutableTableViewAccessoryButtonTappedForRowWithIndexPath(*this, path,
                                                                         levelOf(table));
  }
}

void KZMutableTableView::tableViewDidSelectRowAtIndexPath(ui::TableView& table,
                                                          ui::IndexPath path) {
  table.deselectRowAtIndexPath(path, true);
  if (auto delegate = this->delegate()) {
    // Set before the delegate is called, so its handler reads closeType() as 1 and may change it
    // through setCloseType.
    closeType_ = 1;
    delegate->KZMutableTableViewDidSelectRowAtIndexPath(*this, path, levelOf(table));
  }
}

void KZMutableTableView::tableViewDidDeselectRowAtIndexPath(ui::TableView& table,
                                                            ui::IndexPath path) {
  if (auto delegate = this->delegate()) {
    delegate->KZMutableTableViewDidDeselectRowAtIndexPath(*this, path, levelOf(table));
  }
}

std::optional<ui::TableViewCellEditingStyle>
KZMutableTableView::tableViewEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath path) {
  auto delegate = this->delegate();
  auto style = delegate
                   ? delegate->KZMutableTableViewEditingStyleForRow(*this, path, levelOf(table))
                   : std::nullopt;
  return style.value_or(ui::TableViewCellEditingStyle::None);
}

// ---- What a level asks ----

bool KZMutableTableView::KZMutableTableChildViewHasTopBarAtLevel(KZMutableTableChildView&,
                                                                 int64_t level) {
  // The level view passed in is not used: the client knows levels by number and gets the container
  // as the sender. The answers below work alike, each with a default for an absent client.
  auto parts = childDelegate();
  return parts && parts->KZMutableTableViewHasTopBarAtLevel(*this, level);
}

bool KZMutableTableView::KZMutableTableChildViewHasBottomBarAtLevel(KZMutableTableChildView&,
                                                                    int64_t level) {
  auto parts = childDelegate();
  return parts && parts->KZMutableTableViewHasBottomBarAtLevel(*this, level);
}

double KZMutableTableView::KZMutableTableChildViewCustomToolBarViewFrameAtLevel(
    KZMutableTableChildView&, int64_t level) {
  auto parts = childDelegate();
  return parts ? parts->KZMutableTableViewCustomToolBarViewFrameAtLevel(*this, level).value_or(0)
               : 0;
}

std::shared_ptr<ui::View> KZMutableTableView::KZMutableTableChildViewCustomToolBarViewFrame(
    KZMutableTableChildView&, const ui::Rect& frame, int64_t level) {
  auto parts = childDelegate();
  return parts ? parts->KZMutableTableViewCustomToolBarViewFrame(*this, frame, level) : nullptr;
}

std::shared_ptr<ui::View> KZMutableTableView::KZMutableTableChildViewCustomViewFrame(
    KZMutableTableChildView&, const ui::Rect& frame, int64_t level) {
  auto parts = childDelegate();
  return parts ? parts->KZMutableTableViewCustomViewFrame(*this, frame, level) : nullptr;
}

bool KZMutableTableView::KZMutableTableChildViewHasIndexBarAtLevel(KZMutableTableChildView&,
                                                                   int64_t level) {
  auto parts = childDelegate();
  return parts && parts->KZMutableTableViewHasIndexBarAtLevel(*this, level).value_or(false);
}

std::vector<std::string> KZMutableTableView::KZMutableTableChildViewIndexBarDataSourceAtLevel(
    KZMutableTableChildView&, int64_t level) {
  auto parts = childDelegate();
  if (!parts) return {};
  return parts->KZMutableTableViewIndexBarDataSourceAtLevel(*this, level)
      .value_or(std::vector<std::string>{});
}

ui::Color KZMutableTableView::KZMutableTableChildViewIndexBarFontColorAtLevel(
    KZMutableTableChildView&, int64_t level) {
  auto parts = childDelegate();
  auto color =
      parts ? parts->KZMutableTableViewIndexBarFontColorAtLevel(*this, level) : std::nullopt;
  return color.value_or(ui::Color::black());
}

ui::Font KZMutableTableView::KZMutableTableChildViewIndexBarFontAtLevel(KZMutableTableChildView&,
                                                                        int64_t level) {
  auto parts = childDelegate();
  auto font = parts ? parts->KZMutableTableViewIndexBarFontAtLevel(*this, level) : std::nullopt;
  return font.value_or(ui::Font::boldSystemFont(10));
}

void KZMutableTableView::KZMutableTableChildViewIndexBarSectionForSectionVelkIndexTitle(
    KZMutableTableChildView&, const std::string& title, int index, int64_t level) {
  // The touch is passed on and nothing is scrolled here. A client that wants the rows to follow
  // has to call scrollChildViewToRowAtIndexPath itself with the level it is given.
  if (auto parts = childDelegate()) {
    parts->KZMutableTableViewIndexBarSectionForSectionVelkIndexTitle(*this, title, index, level);
  }
}
