#pragma once
// The cars of one car share ("分享车源列表"), listed by the market's car list in its share style.

#include <memory>

#include "app/uikit/TQView.h"

class TQCarListView;
class TQTopBar;
struct TQShareHistoryModel;

class TQShareCarListView : public TQView {
  QV_CLASS(TQShareCarListView, TQView)

 public:
  static constexpr long kShareStyle = 2;
  static constexpr long kPageSize = 30;

  // The share is held weakly: the history below keeps it.
  static std::shared_ptr<TQShareCarListView> create(
      const ui::Rect& frame, const std::shared_ptr<TQShareHistoryModel>& share);

  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<TQCarListView>& vCarList() const { return vCarList_; }
  std::shared_ptr<TQShareHistoryModel> mShareCar() const { return mShareCar_.lock(); }

 private:
  void build(const TQShareHistoryModel& share);
  void onClickTopBar();

  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQCarListView> vCarList_;
  std::weak_ptr<TQShareHistoryModel> mShareCar_;
};
