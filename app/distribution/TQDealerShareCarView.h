#pragma once
// The precise car share ("车源精准分享"): the dealer's cars on sale, thirty a page, each with how
// often it was shared. In batch mode the dealer ticks cars and shares them together through a car
// share record; after a reported share the list reloads silently with the new counts. Outside
// batch mode a car opens its detail.

#include <memory>
#include <string>
#include <vector>

#include "app/distribution/ShareScreenParts.h"
#include "app/distribution/TQSNSHelperDelegate.h"
#include "app/uikit/TQView.h"
#include "platform/base/value.h"

class APIHelper;
class TQSNSHelper;
class TQTopBar;
struct TQCarInfoModel;
namespace base {
struct Error;
}
namespace ui {
class Button;
class Label;
class PullRefreshControl;
class TableView;
class TableViewCallbacks;
class TableViewCell;
}  // namespace ui

class TQDealerShareCarView : public TQView, public TQSNSHelperDelegate {
  QV_CLASS(TQDealerShareCarView, TQView)

 public:
  static constexpr int kPageSize = 30;
  static constexpr double kBarHeight = 44;
  static constexpr double kSlide = 0.3;

  // Builds the screen and asks for page 1.
  static std::shared_ptr<TQDealerShareCarView> create(const ui::Rect& frame);
  ~TQDealerShareCarView() override;
  void initWithFrame(const ui::Rect& frame) override;

  void onClickBackBtn();
  // Batch mode on or off.
  void onClickRightBtn();
  void onClickedShareBtn();
  // Page 1 in place of the rows, with the loading toast; silently after a reported share.
  void refreshTableList();
  void refreshTableListUpdateCount();
  void setToolbarHidden(bool hidden);
  void shareDealerCar();
  void TQSNSHelperShareSuccessWithChannelType(TQSNSHelper& helper, unsigned channelType) override;

  const std::vector<base::Json>& arrTable() const { return arrTable_; }
  const std::vector<std::shared_ptr<TQCarInfoModel>>& arrSelected() const { return arrSelected_; }
  const std::vector<base::Json>& arrCarIDs() const { return arrCarIDs_; }
  int pageIndex() const { return pageIndex_; }
  long long totalCount() const { return totalCount_; }
  bool selecting() const { return selecting_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }
  const std::shared_ptr<ui::TableView>& vTable() const { return vTable_; }
  const std::shared_ptr<ui::View>& vShareBar() const { return vShareBar_; }
  const std::shared_ptr<ui::Button>& btnBarShare() const { return btnBarShare_; }
  const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
  const std::shared_ptr<ui::View>& vFooter() const { return vFooter_; }
  const std::shared_ptr<ui::View>& vLoadMore() const { return vLoadMore_; }
  const std::shared_ptr<TQSNSHelper>& snsHelper() const { return snsHelper_; }
  const share_parts::DealerShareRecord& record() const { return record_; }

 private:
  void initView();
  void getDealerOnSaleCarsRefreshing(bool refreshing, bool updateCount);
  void didLoadCars(const std::optional<base::Error>& error, bool refreshing, bool silent);
  void willDisplayRow(int row, ui::TableViewCell& cell);
  void didSelectRow(int row);
  void getDealerCarShareURL();
  void openShareView();
  void updateDealerShareCarInfo();
  std::shared_ptr<TQCarInfoModel> carAt(int row) const;
  bool isSelected(const base::Json& carid) const;

  std::vector<base::Json> arrTable_;
  int pageIndex_ = 1;
  long long totalCount_ = 0;
  bool selecting_ = false;
  std::vector<std::shared_ptr<TQCarInfoModel>> arrSelected_;
  std::vector<base::Json> arrCarIDs_;
  std::string title_;
  std::string content_;
  unsigned channelType_ = 0;
  std::shared_ptr<APIHelper> apiCars_;
  share_parts::DealerShareRecord record_;
  std::shared_ptr<TQSNSHelper> snsHelper_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<ui::TableView> vTable_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
  std::shared_ptr<ui::View> vShareBar_;
  std::shared_ptr<ui::Button> btnBarShare_;
  std::shared_ptr<ui::Label> hintLabel_;
  std::shared_ptr<ui::PullRefreshControl> pullRefresh_;
  std::shared_ptr<ui::View> vFooter_;
  std::shared_ptr<ui::View> vLoadMore_;
};
