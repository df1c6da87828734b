#pragma once
// The share history ("分享历史记录"): the dealer's shares on a time line, thirty a page, a card per
// share in the server's order. A car share opens the list of its cars.

#include <memory>
#include <optional>
#include <vector>

#include "app/uikit/TQView.h"

class APIHelper;
class TQTopBar;
struct TQShareHistoryModel;
namespace base {
struct Error;
}
namespace ui {
class Label;
class PullRefreshControl;
class TableView;
class TableViewCallbacks;
}  // namespace ui

class TQDealerShareHistory : public TQView {
  QV_CLASS(TQDealerShareHistory, TQView)

 public:
  static constexpr int kPageSize = 30;
  static constexpr double kFooterHeight = 20;

  // Builds the screen and asks for page 1.
  static std::shared_ptr<TQDealerShareHistory> create(const ui::Rect& frame);
  ~TQDealerShareHistory() override;
  void initWithFrame(const ui::Rect& frame) override;

  // Page 1 again (also the pull's action).
  void refreshCarList();
  void onClickTopBar();

  const std::vector<std::shared_ptr<TQShareHistoryModel>>& mShareHistories() const {
    return mShareHistories_;
  }
  int pageIndex() const { return pageIndex_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TableView>& tvHistory() const { return tvHistory_; }
  const std::shared_ptr<ui::View>& vTimeLine() const { return vTimeLine_; }
  const std::shared_ptr<ui::View>& vFooter() const { return vFooter_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }
  const std::shared_ptr<ui::Label>& labNoData() const { return labNoData_; }

 private:
  void initView();
  void request();
  void didFinish(const std::optional<base::Error>& error, int page);
  void willDisplayRow(int row);
  void didSelectRow(int row);

  std::vector<std::shared_ptr<TQShareHistoryModel>> mShareHistories_;
  int pageIndex_ = 1;
  // The last page came short: there is nothing after it.
  bool complete_ = false;
  std::shared_ptr<APIHelper> apiShareHistories_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> tvHistory_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<ui::View> vTimeLine_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vLoadMore_;
  std::shared_ptr<ui::View> vFooter_;
  std::shared_ptr<ui::Label> labNoData_;
};
