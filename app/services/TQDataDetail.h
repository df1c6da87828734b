#pragma once
// The day-by-day detail "明细" behind a flow chart of the statistics: page views and visitors per
// day, newest first, under the first and the last day of the list as the dashboard handed it over.
// The date buttons only toggle; the range is the dashboard's to change.

#include <memory>
#include <vector>

#include "app/services/StatisticsDateBar.h"
#include "app/uikit/TQView.h"
#include "platform/base/value.h"
#include "platform/ui/screen.h"

class TQTopBar;
namespace ui {
class Control;
class TableView;
class TableViewCallbacks;
}  // namespace ui

class TQDataDetail : public TQView {
  QV_CLASS(TQDataDetail, TQView)

 public:
  static constexpr const char* kTitle = "明细";
  static constexpr double kHeaderHeight = 40;

  static std::shared_ptr<TQDataDetail> create(const ui::Rect& frame = ui::Screen::main().bounds()) {
    return ui::makeView<TQDataDetail>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Flow items ("datetimes", "pv", "uv"); an empty list changes nothing.
  void setDataSource(const std::vector<base::Json>& items);
  // Sorted by day, newest first.
  const std::vector<base::Json>& dataSource() const { return dataSource_; }

  const std::shared_ptr<TQTopBar>& topBar() const { return topBar_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const StatisticsDateBar& dateBar() const { return dateBar_; }

 private:
  void onClickBack(ui::Control& sender);
  void onClickDate(ui::Control& sender);

  std::vector<base::Json> dataSource_;
  std::shared_ptr<TQTopBar> topBar_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  StatisticsDateBar dateBar_;
};
