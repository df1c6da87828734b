/*
 * Declares a view that is data source and delegate of its own table, and the interface through
 * which it reports a choice. The options are handed over in create and have no setter, so the row
 * count and the index used for a tapped row rest on the same unchanged vector.
 */
#pragma once
// A drop-down of the customer filters: a table of option texts, 44 high each, under the filter
// bar. Its own height decides how many options show: the opener opens and closes it by setting
// the height (0.1 closed).

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/table_view.h"

class TQSalesFilterSelectView;

class TQSalesFilterSelectViewDelegate {
 public:
  virtual ~TQSalesFilterSelectViewDelegate() = default;
  // Has an empty body, so a delegate that does not override it compiles and ignores the choice.
  virtual void salesFilterSelectViewDidChooseOptionTitle(TQSalesFilterSelectView&,
                                                         const std::string& /*title*/) {}
};

class TQSalesFilterSelectView : public ui::View,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
  QV_CLASS(TQSalesFilterSelectView, ui::View)

 public:
  // The row height the table is given, and so the unit for an opened height: three options need 3
  // * 44 = 132.
  static constexpr double kRowHeight = 44;
  static constexpr double kClosedHeight = 0.1;

  static std::shared_ptr<TQSalesFilterSelectView> create(const ui::Rect& frame,
                                                         std::vector<std::string> options);

  std::shared_ptr<TQSalesFilterSelectViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSalesFilterSelectViewDelegate>& d) { delegate_ = d; }
  const std::vector<std::string>& options() const { return options_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return int(options_.size()); }
  std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                    ui::IndexPath path) override;
  std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return kRowHeight;
  }
  void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

 private:
  std::vector<std::string> options_;
  // Weak, so an owner that holds this view and is also its delegate forms no cycle. Once the
  // delegate is gone, a tap just deselects the row.
  std::weak_ptr<TQSalesFilterSelectViewDelegate> delegate_;
  std::shared_ptr<ui::TableView> tableView_;
};
