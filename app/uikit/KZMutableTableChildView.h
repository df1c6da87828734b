#pragma once
// One level of the multi-level sliding table: its top bar, its table (or custom view, or tool bar
// above a table), its bottom bar and, when asked for, an index bar over the table. The level asks
// its container (KZMutableTableChildDelegate) for its parts, always with its own level.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TopBarHeight.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/index_bar.h"
#include "platform/ui/index_path.h"
#include "platform/ui/view.h"

class KZTopBar;
class KZMutableTableChildView;

namespace ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class TableViewCell;
}  // namespace ui

// What a level asks of its container; every answer is for the level passed.
class KZMutableTableChildDelegate {
 public:
  virtual ~KZMutableTableChildDelegate() = default;
  virtual bool KZMutableTableChildViewHasTopBarAtLevel(KZMutableTableChildView&, int64_t) = 0;
  virtual bool KZMutableTableChildViewHasBottomBarAtLevel(KZMutableTableChildView&, int64_t) = 0;
  virtual double KZMutableTableChildViewCustomToolBarViewFrameAtLevel(KZMutableTableChildView&,
                                                                      int64_t level) = 0;
  virtual std::shared_ptr<ui::View> KZMutableTableChildViewCustomToolBarViewFrame(
      KZMutableTableChildView&, const ui::Rect& frame, int64_t level) = 0;
  virtual std::shared_ptr<ui::View> KZMutableTableChildViewCustomViewFrame(KZMutableTableChildView&,
                                                                           const ui::Rect& frame,
                                                                           int64_t level) = 0;
  virtual bool KZMutableTableChildViewHasIndexBarAtLevel(KZMutableTableChildView&, int64_t) = 0;
  virtual std::vector<std::string> KZMutableTableChildViewIndexBarDataSourceAtLevel(
      KZMutableTableChildView&, int64_t level) = 0;
  virtual ui::Color KZMutableTableChildViewIndexBarFontColorAtLevel(KZMutableTableChildView&,
                                                                    int64_t level) = 0;
  virtual ui::Font KZMutableTableChildViewIndexBarFontAtLevel(KZMutableTableChildView&,
                                                              int64_t level) = 0;
  virtual void KZMutableTableChildViewIndexBarSectionForSectionVelkIndexTitle(
      KZMutableTableChildView&, const std::string& title, int index, int64_t level) = 0;
};

class KZMutableTableChildView : public ui::View, public ui::IndexBarDataSource {
  QV_CLASS(KZMutableTableChildView, ui::View)

 public:
  // Level types: plain table, grouped table, custom view under the top bar, custom view without
  // top bar, tool bar above a plain table. Other values: top and bottom bar only.
  enum ChildType : uint64_t {
    kPlainTable = 0,
    kGroupedTable = 1,
    kCustomView = 2,
    kCustomViewNoTopBar = 3,
    kToolBarAndTable = 4,
  };
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kBottomBarHeight = 44;

  static std::shared_ptr<KZMutableTableChildView> create(const ui::Rect& frame,
                                                         uint64_t childType = kPlainTable) {
    return ui::makeView<KZMutableTableChildView>(frame, childType);
  }
  explicit KZMutableTableChildView(uint64_t childType = kPlainTable) : childType_(childType) {}
  void initWithFrame(const ui::Rect& frame) override;

  uint64_t childType() const { return childType_; }
  int64_t level() const { return level_; }
  void setLevel(int64_t level) { level_ = level; }
  const std::shared_ptr<KZTopBar>& topBar() const { return topBar_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& customView() const { return customView_; }
  const std::shared_ptr<ui::View>& customToolBarView() const { return customToolBarView_; }
  const std::shared_ptr<ui::View>& bottomBar() const { return bottomBar_; }
  const std::shared_ptr<ui::IndexBar>& indexBar() const { return indexBar_; }

  // Handed on to the table.
  void setDelgate(std::shared_ptr<ui::TableViewDelegate> delegate);
  void setDataSource(std::shared_ptr<ui::TableViewDataSource> dataSource);
  std::shared_ptr<KZMutableTableChildDelegate> childDelegate() const {
    return childDelegate_.lock();
  }
  // Stores the container and lays the level out from its answers.
  void setChildDelegate(std::shared_ptr<KZMutableTableChildDelegate> delegate);

  // Kept for the client; the level never reads it.
  const std::optional<ui::IndexPath>& selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(std::optional<ui::IndexPath> path) { selectedIndex_ = path; }

  void reloadData();
  std::shared_ptr<ui::TableViewCell> dequeueReusableCellWithIdentifier(const std::string& id);
  std::vector<std::string> indexData();
  void reloadBar() {}

  // ---- The index bar's data source ----
  std::vector<std::string> indexBarTitles(ui::IndexBar&) override { return indexData(); }
  void indexBarDidTouchTitle(ui::IndexBar&, const std::string& title, int index) override;

 private:
  void layoutLevel();

  uint64_t childType_;
  int64_t level_ = 0;
  std::shared_ptr<KZTopBar> topBar_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> customView_;
  std::shared_ptr<ui::View> customToolBarView_;
  std::shared_ptr<ui::View> bottomBar_;
  std::shared_ptr<ui::IndexBar> indexBar_;
  std::weak_ptr<KZMutableTableChildDelegate> childDelegate_;
  std::optional<ui::IndexPath> selectedIndex_;
};
