#pragma once
// "发布到商家圈": the dealer ticks the targets a car goes to, one row each, and confirms with
// "完成", which closes the screen and tells the completion block. The ticks are kept by row, so a
// list with equal names (the placeholder list is six "123") and a reused row tick correctly.
//
//   auto circle = TQReleaseToBusiness::create(navigator->vMain()->bounds());
//   circle->comBlock = [](bool done) { ... };
//   navigator->openView(circle, 1, 0);

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/uikit/TQView.h"
#include "platform/ui/table_view_callbacks.h"

class TQTopBar;
class TQBusinessCell;

namespace ui {
class Control;
class TableView;
}  // namespace ui

class TQReleaseToBusiness : public TQView {
  QV_CLASS(TQReleaseToBusiness, TQView)

 public:
  static std::shared_ptr<TQReleaseToBusiness> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQReleaseToBusiness>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  const std::vector<std::string>& dataSource() const { return dataSource_; }
  // A new list starts with nothing ticked.
  void setDataSource(std::vector<std::string> targets);
  std::function<void(bool)> comBlock;
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  // The ticked rows, in row order, and their targets.
  const std::set<int>& selectedRows() const { return selectedRows_; }
  std::vector<std::string> selectedTargets() const;

  // Back (tag 1) closes; "完成" (tag 2) closes and tells the completion block.
  void onClickTopBar(ui::Control& button);

 private:
  void initView();
  std::shared_ptr<TQTopBar> creatTopBarView(const ui::Rect& frame);
  std::shared_ptr<ui::TableView> createTableView(const ui::Rect& frame);
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath);

  std::vector<std::string> dataSource_;
  std::set<int> selectedRows_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
};
