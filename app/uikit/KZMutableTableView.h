/*
 * Defines three client interfaces and the container that consults them. Most client methods have a
 * default meaning no answer, which the container turns into a concrete value, so a client
 * overrides just what it needs. The container in turn implements the platform's table interfaces
 * and the one its levels use. A question thus travels from a table or level through the container
 * to the client, and comes back with any gap filled. Clients belong in place before showInView,
 * because a level's parts are asked for while it is being built.
 */
#pragma once
// The multi-level sliding table of the catalogue and region pickers: a container showing a stack
// of levels (KZMutableTableChildView), each new level sliding in over the last from one side.
// The container is the data source and delegate of every level's table and hands each question
// on to its client with the level of the table that asks. Its three parties are held weakly.
//
//   auto panel = KZMutableTableView::create(frame, 1);  // levels enter from the right
//   panel->setDataSource(self); panel->setDelegate(self); panel->setChildDelegate(self);
//   panel->showInView(host, KZMutableTableChildView::kPlainTable,
//                     ui::TableViewCellSeparatorStyle::None, {});
//   panel->pushNewViewWithType(KZMutableTableChildView::kPlainTable, separatorNone);

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/KZMutableTableChildView.h"
#include "platform/ui/table_view.h"

class KZMutableTableView;

namespace ui {
// Declared ahead because references to these types are enough here; the cast from Control to
// Button in the .cpp needs their full definitions.
class Button;
class Control;
}  // namespace ui

// Rows and cells. Absent answers: no rows, no cell, one section, no titles, no editing.
class KZMutableTableViewDataSource {
 public:
  virtual ~KZMutableTableViewDataSource() = default;
  // The level is that of the table asking, which need not be the current one, since lower levels
  // keep their tables. One client can serve the whole stack by switching on it.
  virtual std::optional<int> KZMutableTableViewNumberOfRowsInSection(KZMutableTableView&,
                                                                     int /*section*/,
                                                                     int64_t /*level*/) {
    return std::nullopt;
  }
  virtual std::shared_ptr<ui::TableViewCell> KZMutableTableViewCellForRowAtIndexPath(
      KZMutableTableView&, ui::IndexPath, int64_t /*level*/) {
    return nullptr;
  }
  virtual std::optional<int> numberOfSectionsInTableView(KZMutableTableView&, int64_t /*level*/) {
    return std::nullopt;
  }
  virtual std::optional<std::string> KZMutableTableViewTitleForHeaderInSection(KZMutableTableView&,
                                                                               int /*section*/,
                                                                               int64_t /*level*/) {
    return std::nullopt;
  }
  virtual std::optional<std::string> KZMutableTableViewTitleForFooterInSection(KZMutableTableView&,
                                                                               int /*section*/,
                                                                               int64_t /*level*/) {
    return std::nullopt;
  }
  virtual std::optional<bool> KZMutableTableViewCanEditRowAtIndexPath(KZMutableTableView&,
                                                                      ui::IndexPath, int64_t) {
    return std::nullopt;
  }
  // Asked apart from the commit call: that method has an empty default body, so calling it could
  // not show whether the client handles edits. A client that overrides the commit should return
  // true here.
  virtual bool respondsToCommitEditingStyle() const { return false; }
  virtual void KZMutableTableViewCommitEditingStyle(KZMutableTableView&,
                                                    ui::TableViewCellEditingStyle, ui::IndexPath,
                                                    int64_t /*level*/) {}
};

// Heights, section views, selection and closing. Absent heights: rows 44, headers and footers 0.
class KZMutableTableViewDelegate {
 public:
  // The two pure methods below have to be implemented even by a client content with every default;
  // the rest may be left out.
  virtual ~KZMutableTableViewDelegate() = default;
  // Close types: 0 tap to close, 1 after a row selection, 2 removed from its host view.
  virtual void KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t type) = 0;
  // Non-zero: the level's table allows several selected rows.
  virtual int64_t KZMutableTableViewSeletionMode(KZMutableTableView&, int64_t level) = 0;
  virtual std::optional<double> KZMutableTableViewHeightForRowAtIndexPath(KZMutableTableView&,
                                                                          ui::IndexPath,
                                                                          int64_t /*level*/) {
    return std::nullopt;
  }
  virtual std::optional<double> KZMutableTableViewHeightForHeaderInSection(KZMutableTableView&, int,
                                                                           int64_t) {
    return std::nullopt;
  }
  virtual std::optional<double> KZMutableTableViewHeightForFooterInSection(KZMutableTableView&, int,
                                                                           int64_t) {
    return std::nullopt;
  }
  // A header height defaults to 0, so a client that returns a view here should answer the height
  // question too, or the view gets no room. The same goes for footers.
  virtual std::shared_ptr<ui::View> KZMutableTableViewViewForHeaderInSection(KZMutableTableView&,
                                                                             int, int64_t) {
    return nullptr;
  }
  virtual std::shared_ptr<ui::View> KZMutableTableViewViewForFooterInSection(KZMutableTableView&,
                                                                             int, int64_t) {
    return nullptr;
  }
  virtual void KZMutableTableViewAccessoryButtonTappedForRowWithIndexPath(KZMutableTableView&,
                                                                          ui::IndexPath, int64_t) {}
  // The row has already been told to deselect when this runs, so the client has to keep the choice
  // itself if it needs it later.
  virtual void KZMutableTableViewDidSelectRowAtIndexPath(KZMutableTableView&, ui::IndexPath,
                                                         int64_t /*level*/) {}
  virtual void KZMutableTableViewDidDeselectRowAtIndexPath(KZMutableTableView&, ui::IndexPath,
                                                           int64_t) {}
  virtual std::optional<ui::TableViewCellEditingStyle> KZMutableTableViewEditingStyleForRow(
      KZMutableTableView&, ui::IndexPath, int64_t) {
    return std::nullopt;
  }
};

// The parts of each level. Absent answers: no bars, no tool bar (height 0), no custom views, no
// index bar; an index bar's font is bold system 10 and its colour black.
class KZMutableTableChildViewDelegate {
 public:
  virtual ~KZMutableTableChildViewDelegate() = default;
  // Both bar questions are asked more than once for a level, for its layout and again in
  // setupChildView, so the answer for a given level must not change in between.
  virtual bool KZMutableTableViewHasTopBarAtLevel(KZMutableTableView&, int64_t) { return false; }
  virtual bool KZMutableTableViewHasBottomBarAtLevel(KZMutableTableView&, int64_t) { return false; }
  // This and the title questions are put once, as the level is built, and just when it has a top
  // bar. No answer leaves the bar's own value in place, while an empty string counts as an answer
  // and is set.
  virtual std::optional<ui::Color> KZMutableTableViewTopBarColorAtLevel(KZMutableTableView&,
                                                                        int64_t) {
    return std::nullopt;
  }
  virtual std::optional<ui::Color> KZMutableTableViewTopBarTitleColorAtLevel(KZMutableTableView&,
                                                                             int64_t) {
    return std::nullopt;
  }
  virtual std::optional<std::string> KZMutableTableViewTopBarTitleAtLevel(KZMutableTableView&,
                                                                          int64_t) {
    return std::nullopt;
  }
  virtual std::optional<std::string> KZMutableTableViewTopBarLeftButtonTitleAtLevel(
      KZMutableTableView&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<std::string> KZMutableTableViewTopBarRightButtonTitleAtLevel(
      KZMutableTableView&, int64_t) {
    return std::nullopt;
  }
  // The width is that of the bottom bar after layout. The returned view becomes a subview of the
  // bar; null adds nothing.
  virtual std::shared_ptr<ui::View> KZMutableTableViewCustomBottomBarAtWidth(KZMutableTableView&,
                                                                             double /*width*/,
                                                                             int64_t) {
    return nullptr;
  }
  // The level here is the container's current one, not one looked up from the button.
  virtual void KZMutableTableViewTopBarLeftButtonClickedLeftButton(KZMutableTableView&, ui::Button&,
                                                                   int64_t) {}
  virtual void KZMutableTableViewTopBarRightButtonClickedRightButton(KZMutableTableView&,
                                                                     ui::Button&, int64_t) {}
  // The buttons handed over for styling.
  virtual void KZMutableTableViewTopBarLeftButton(KZMutableTableView&, ui::Button&, int64_t) {}
  // Called last in the top bar's setup, after colours, titles and click targets, so styling done
  // here is not overwritten by it.
  virtual void KZMutableTableViewTopBarRightButton(KZMutableTableView&, ui::Button&, int64_t) {}
  // This answer is a single height; the view itself is requested by the next method, which
  // receives a whole frame.
  virtual std::optional<double> KZMutableTableViewCustomToolBarViewFrameAtLevel(KZMutableTableView&,
                                                                                int64_t) {
    return std::nullopt;
  }
  virtual std::shared_ptr<ui::View> KZMutableTableViewCustomToolBarViewFrame(KZMutableTableView&,
                                                                             const ui::Rect&,
                                                                             int64_t) {
    return nullptr;
  }
  virtual std::shared_ptr<ui::View> KZMutableTableViewCustomViewFrame(KZMutableTableView&,
                                                                      const ui::Rect&, int64_t) {
    return nullptr;
  }
  virtual std::optional<bool> KZMutableTableViewHasIndexBarAtLevel(KZMutableTableView&, int64_t) {
    return std::nullopt;
  }
  // No answer and an empty list reach the level as the same empty list.
  virtual std::optional<std::vector<std::string>> KZMutableTableViewIndexBarDataSourceAtLevel(
      KZMutableTableView&, int64_t) {
    return std::nullopt;
  }
  virtual std::optional<ui::Color> KZMutableTableViewIndexBarFontColorAtLevel(KZMutableTableView&,
                                                                              int64_t) {
    return std::nullopt;
  }
  virtual std::optional<ui::Font> KZMutableTableViewIndexBarFontAtLevel(KZMutableTableView&,
                                                                        int64_t) {
    return std::nullopt;
  }
  // The touched index title and its index.
  virtual void KZMutableTableViewIndexBarSectionForSectionVelkIndexTitle(KZMutableTableView&,
                                                                         const std::string&,
                                                                         int /*index*/, int64_t) {}
};

// Levels are numbered from 0 and kept in childViews_ in that order. Between operations level_ is
// the top level and nextLevel_ the number the next one gets: after showInView and two pushes they
// are 2 and 3, with three views in the stack.
class KZMutableTableView : public ui::View,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public KZMutableTableChildDelegate {
  QV_CLASS(KZMutableTableView, ui::View)

 public:
  using ShowCompletion = std::function<void(bool, std::shared_ptr<void>)>;
  using PushCompletion = std::function<void(bool finished)>;
  using PopCompletion = std::function<void(bool finished, int64_t level)>;
  // Shared by the push and both kinds of pop, so a level enters and leaves at the same pace.
  static constexpr double kSlideDuration = 0.2;

  // Direction 0: levels enter and leave on the left; 1: on the right.
  static std::shared_ptr<KZMutableTableView> create(const ui::Rect& frame, int64_t direction) {
    auto view = ui::makeView<KZMutableTableView>(frame);
    // makeView is given just the frame, so the direction is set afterwards, before anyone else
    // holds the container.
    view->direction_ = direction;
    return view;
  }
  void initWithFrame(const ui::Rect& frame) override;

  int64_t direction() const { return direction_; }
  // Takes effect for later calls of pushNewViewWithType and for the side on which views leave,
  // including levels that are already showing.
  void setDirection(int64_t direction) { direction_ = direction; }
  int64_t level() const { return level_; }
  // Changes the number alone; no view moves. popView aims at it and the button handlers report it,
  // and the next push replaces it with nextLevel_.
  void setLevel(int64_t level) { level_ = level; }
  int64_t nextLevel() const { return nextLevel_; }
  // Must equal the size of childViews_ for the next level to be found again, because
  // childViewAtLevel uses the number as an index.
  void setNextLevel(int64_t level) { nextLevel_ = level; }
  // A reference to the live stack: pushes append to it and pops erase from it, so copy it before a
  // loop that may lead to either.
  const std::vector<std::shared_ptr<KZMutableTableChildView>>& childViews() const {
    return childViews_;
  }
  // Holds the latest recorded cause rather than a state: a tap writes 0, a selection 1 and removal
  // 2, each over the one before.
  uint64_t closeType() const { return closeType_; }
  void setCloseType(uint64_t type) { closeType_ = type; }
  // Null once the client is gone. The container then falls back to its default answers instead of
  // failing.
  std::shared_ptr<KZMutableTableViewDelegate> delegate() const { return delegate_.lock(); }
  // Kept weakly, so the caller has to own the client. The selection mode is read once while a
  // level is built; heights and selections consult whichever delegate is set at that moment.
  void setDelegate(std::shared_ptr<KZMutableTableViewDelegate> delegate);
  std::shared_ptr<KZMutableTableViewDataSource> dataSource() const { return dataSource_.lock(); }
  // Replacing the source does not reload the levels already built; call reloadData on them if
  // their rows should change.
  void setDataSource(std::shared_ptr<KZMutableTableViewDataSource> dataSource);
  std::shared_ptr<KZMutableTableChildViewDelegate> childDelegate() const {
    return childDelegate_.lock();
  }
  // Has no effect on levels that already stand, since their bars were filled during the build. Set
  // it before showInView.
  void setChildDelegate(std::shared_ptr<KZMutableTableChildViewDelegate> delegate);

  // Adds the container to `host` and builds level 0 at once.
  void showInView(const std::shared_ptr<ui::View>& host, uint64_t viewType,
                  ui::TableViewCellSeparatorStyle separatorStyle, const ShowCompletion& completed);
  // Every push ends here. An animated push the tap debounce refuses is dropped, completion and
  // all; the rest runs on the next turn of the main loop.
  void pushNewViewWithDirection(int64_t direction, uint64_t childViewType,
                                ui::TableViewCellSeparatorStyle separatorStyle, bool animated,
                                PushCompletion complete);
  // Reads direction_ at the time of the call, so a setDirection made afterwards does not turn a
  // push already queued.
  void pushNewViewWithType(uint64_t type, ui::TableViewCellSeparatorStyle separatorStyle,
                           bool animated = true, PushCompletion complete = {});
  void pushNewViewWithDirection(int64_t direction, uint64_t childViewType,
                                ui::TableViewCellSeparatorStyle separatorStyle,
                                PushCompletion complete);
  // Pops the current level; at level 0 this closes the whole table.
  void popView();
  // Level 0 closes; a level inside the stack pops it and everything above; any other level pops
  // the top one. Runs on the next turn of the main loop.
  void popViewAtLevel(int64_t level, PopCompletion completed);

  // Null for a negative number or one past the stack. A level sliding out is still returned until
  // its slide ends, since the stack is trimmed in the completion.
  std::shared_ptr<KZMutableTableChildView> childViewAtLevel(int64_t level) const;
  void scrollChildViewToRowAtIndexPath(ui::IndexPath path, int64_t level,
                                       ui::TableViewScrollPosition position, bool animated);
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::IndexPath path, int64_t level);
  std::shared_ptr<ui::TableViewCell> dequeueReusableCellWithIdentifier(const std::string& id,
                                                                       int64_t level);
  // The title setters write straight to the level's top bar, so the level needs to have one. A
  // number outside the stack is ignored.
  void setChildViewTitle(const std::string& title, int64_t level);
  void setChildViewLeftButtonTitle(const std::string& title, int64_t level);
  void setChildViewRightButtonTitle(const std::string& title, int64_t level);
  // Closes the whole table as a tap outside it would; the table attaches no recogniser itself.
  void tapGestureRecognized();
  // Also records close type 2 and tells the delegate.
  void removeFromSuperview() override;

  // ---- Each level's table: answered for that table's own level ----
  int tableViewNumberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  // The result always holds a value, as do those for editing and heights, so the table is not left
  // to choose for itself. Titles may stay absent.
  std::optional<int> numberOfSectionsInTableView(ui::TableView& table) override;
  std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView& table,
                                                              int section) override;
  std::optional<std::string> tableViewTitleForFooterInSection(ui::TableView& table,
                                                              int section) override;
  std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView& table,
                                                     ui::IndexPath path) override;
  bool respondsToCommitEditingStyle() const override;
  void tableViewCommitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                   ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& table,
                                                         ui::IndexPath path) override;
  std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& table,
                                                          int section) override;
  std::optional<double> tableViewHeightForFooterInSection(ui::TableView& table,
                                                          int section) override;
  std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table,
                                                            int section) override;
  std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& table,
                                                            int section) override;
  void tableViewAccessoryButtonTappedForRowWithIndexPath(ui::TableView& table,
                                                         ui::IndexPath path) override;
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  void tableViewDidDeselectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
  std::optional<ui::TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(
      ui::TableView& table, ui::IndexPath path) override;

  // ---- What a level asks of its container ----
  bool KZMutableTableChildViewHasTopBarAtLevel(KZMutableTableChildView&, int64_t) override;
  bool KZMutableTableChildViewHasBottomBarAtLevel(KZMutableTableChildView&, int64_t) override;
  double KZMutableTableChildViewCustomToolBarViewFrameAtLevel(KZMutableTableChildView&,
                                                              int64_t level) override;
  std::shared_ptr<ui::View> KZMutableTableChildViewCustomToolBarViewFrame(KZMutableTableChildView&,
                                                                          const ui::Rect& frame,
                                                                          int64_t level) override;
  std::shared_ptr<ui::View> KZMutableTableChildViewCustomViewFrame(KZMutableTableChildView&,
                                                                   const ui::Rect& frame,
                                                                   int64_t level) override;
  bool KZMutableTableChildViewHasIndexBarAtLevel(KZMutableTableChildView&, int64_t) override;
  std::vector<std::string> KZMutableTableChildViewIndexBarDataSourceAtLevel(
      KZMutableTableChildView&, int64_t level) override;
  ui::Color KZMutableTableChildViewIndexBarFontColorAtLevel(KZMutableTableChildView&,
                                                            int64_t level) override;
  ui::Font KZMutableTableChildViewIndexBarFontAtLevel(KZMutableTableChildView&,
                                                      int64_t level) override;
  void KZMutableTableChildViewIndexBarSectionForSectionVelkIndexTitle(KZMutableTableChildView&,
                                                                      const std::string& title,
                                                                      int index,
                                                                      int64_t level) override;

 private:
  // Works just while a shared_ptr owns the container, as after create, so it must not be called
  // from a constructor.
  std::shared_ptr<KZMutableTableView> shared() {
    return std::static_pointer_cast<KZMutableTableView>(sharedFromThis());
  }
  // The level of the table that asks: the level view it lies in.
  int64_t levelOf(const ui::TableView& table) const;
  // Expects level_ to be set already. It wires, adds, loads and fills the level, but leaves it to
  // the caller to store it in childViews_.
  std::shared_ptr<KZMutableTableChildView> buildLevel(const ui::Rect& frame, uint64_t type,
                                                      ui::TableViewCellSeparatorStyle style);
  void setupChildView(KZMutableTableChildView& child, int64_t level);
  void topBarLeftButtonClicked(ui::Control& sender);
  void topBarRightButtonClicked(ui::Control& sender);
  void push(int64_t direction, uint64_t type, ui::TableViewCellSeparatorStyle style, bool animated,
            const PushCompletion& complete);
  // Updates the two counters at once and trims the stack when the slide ends; completed runs last
  // and gets the requested level.
  void pop(int64_t level, const PopCompletion& completed);
  // Where a leaving view (a level, or the container in its host) goes.
  double outsideX() const;

  // Should be 0 or 1. push tests for 0 and outsideX for 1, so any other value would bring levels
  // in from the right and send them off to the left.
  int64_t direction_ = 0;
  int64_t level_ = 0;
  int64_t nextLevel_ = 0;
  // Owns the level views, bottom level first. This reference keeps a level alive after it has left
  // the view tree and until the pop's completion erases it.
  std::vector<std::shared_ptr<KZMutableTableChildView>> childViews_;
  // Held by showInView while client code runs in buildLevel and in the completion. Being
  // recursive, it lets that code call showInView again on the same thread without a deadlock.
  std::recursive_mutex childViewsLock_;
  uint64_t closeType_ = 1;
  // The three clients are weak because they often own the container, as in the example above;
  // strong references would then form a cycle and neither side would be freed.
  std::weak_ptr<KZMutableTableViewDelegate> delegate_;
  std::weak_ptr<KZMutableTableViewDataSource> dataSource_;
  std::weak_ptr<KZMutableTableChildViewDelegate> childDelegate_;
};
