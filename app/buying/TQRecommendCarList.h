#pragma once
// Similar cars ("类似车源"): market cars of the same price, level or series as a reference car,
// in three tabs, each a market list searching the current area with that one condition. A tab's
// list is made on its first selection and kept: going back to it shows what it showed.
//
// A page link ("similarview") opens it with the page's price, series and level; a car detail
// can open it with its model.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/market/TQCarListView.h"
#include "app/uikit/TQOptionBar.h"
#include "app/uikit/TQView.h"
#include "platform/ui/screen.h"

class TQTopBar;
struct TQCarDetailInfoModel;
struct TQFilterModel;

class TQRecommendCarList : public TQView,
                           public TQOptionBarDelegate,
                           public TQCarListViewDelegate {
  QV_CLASS(TQRecommendCarList, TQView)

 public:
  static constexpr const char* kTitle = "类似车源";
  static constexpr const char* kTabTitles[] = {"同价位", "同级别", "同车系"};
  static constexpr int kFirstListTag = 100;
  static constexpr double kTabBarHeight = 35;

  // initWithFrame:price:series:level:
  static std::shared_ptr<TQRecommendCarList> create(
      const ui::Rect& frame = ui::Screen::main().bounds(),
      std::optional<std::string> price = std::nullopt,
      std::optional<std::string> series = std::nullopt,
      std::optional<std::string> level = std::nullopt);
  // initWithFrame:mCarDetailInfo: the reference values are the car's book price, series and level.
  static std::shared_ptr<TQRecommendCarList> create(const ui::Rect& frame,
                                                    std::shared_ptr<TQCarDetailInfoModel> car);
  ~TQRecommendCarList() override;

  const std::optional<std::string>& price() const { return price_; }
  const std::optional<std::string>& series() const { return series_; }
  const std::optional<std::string>& level() const { return level_; }
  const std::shared_ptr<TQCarDetailInfoModel>& mCarDetailInfo() const { return mCarDetailInfo_; }
  const std::shared_ptr<TQOptionBar>& obTab() const { return obTab_; }
  // The tab's list; none before the tab was first chosen.
  std::shared_ptr<TQCarListView> carList(std::size_t tab) const { return lists_.at(tab); }

  void viewWillShow(bool animated) override;
  void optionBarDidSelectAtIndex(TQOptionBar& bar, uint64_t index) override;
  void onClickBackBtn();

 private:
  void initView();

  std::shared_ptr<TQCarDetailInfoModel> mCarDetailInfo_;
  std::optional<std::string> price_;
  std::optional<std::string> series_;
  std::optional<std::string> level_;
  std::array<std::shared_ptr<TQFilterModel>, 3> filters_;
  std::array<std::shared_ptr<TQCarListView>, 3> lists_;
  std::shared_ptr<TQTopBar> tbTop_;
  std::shared_ptr<TQOptionBar> obTab_;
  std::shared_ptr<ui::View> vCarListSuper_;
};
