#pragma once
// The market filter bar and the car list under it, as the keyword search result and the routed
// car-source screens share them: the bar shows area, brand and sort, then price, mileage and every
// further filter with a choice; each item opens its picker or panel, the answer updates the
// screen's filter tree and reloads the list. The screens differ only where the hooks below say.
//
//   class TQSearchResultView : public TQMarketFilterScreen { ... };   // one of the family

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/TQSelectCarViewController.h"
#include "app/catalogue/TQSelectCityViewController.h"
#include "app/market/TQCarListView.h"
#include "app/market/TQFilterOptionView.h"
#include "app/market/TQMultiFilterView.h"
#include "app/market/TQOptionSideView.h"
#include "app/uikit/TQTabBar.h"
#include "app/uikit/TQView.h"
#include "platform/base/value.h"

class TQTabBarItem;
class TQTopBar;
struct TQAreaModel;
struct TQFilterItemModel;
struct TQSelectedCarModel;

class TQMarketFilterScreen : public TQView,
                             public TQTabBarDelegate,
                             public TQCarListViewDelegate,
                             public TQSelectCityViewControllerDelegate,
                             public TQSelectCarViewControllerDelegate,
                             public TQOptionSideViewDelegate,
                             public TQFilterOptionTableViewDelegate,
                             public TQMultiFilterViewDelegate {
  QV_CLASS(TQMarketFilterScreen, TQView)

 public:
  using FilterItems = std::vector<std::shared_ptr<TQFilterItemModel>>;
  using Items = std::vector<std::shared_ptr<TQTabBarItem>>;

  static constexpr double kBarHeight = 44;
  static constexpr double kAreaTitleLength = 5;
  static constexpr double kClickInterval = 0.4;
  static constexpr int kBackTag = 1;
  static constexpr int kFilterTag = 2;
  static constexpr const char* kResultTitle = "查找结果";
  static constexpr const char* kAreaTitle = "地区";
  static constexpr const char* kBrandTitle = "品牌";

  // ---- The family's operations
  // Once: the default tree (stored as the current search filter), the area, the bar's filters
  // and the sort option.
  void configFilterData();
  std::shared_ptr<TQTabBar> creatFilterView(const ui::Rect& frame);
  Items filterBarItemArrayFromFilter(const FilterItems& filters);
  void updateFilterBar(const FilterItems& filters);
  // Hands area, tree and car choice to the list and loads page 1.
  void refreshCarList();
  std::shared_ptr<TQTopBar> creatTopBarView(const ui::Rect& frame, bool showRight);
  // A top bar titled `title` whose back button (tag kBackTag, 130 wide, its title cut at the
  // tail) the caller gives its action.
  static std::shared_ptr<TQTopBar> backTopBar(const ui::Rect& frame, const std::string& title);
  std::shared_ptr<TQCarListView> creatCarListView(const ui::Rect& frame);
  void onClickTopBar(int tag);
  void setIsRecommend(bool recommend);

  // ---- State
  const FilterItems& arrFilter() const { return arrFilter_; }
  const FilterItems& arrBar() const { return arrBar_; }
  const std::shared_ptr<TQAreaModel>& mArea() const { return mArea_; }
  const std::shared_ptr<TQSelectedCarModel>& mSelectedCar() const { return mSelectedCar_; }
  const base::Json& dictCarParams() const { return dictCarParams_; }
  const std::shared_ptr<TQFilterItemModel>& mOrder() const { return mOrder_; }
  const std::shared_ptr<TQTabBar>& obFilter() const { return obFilter_; }
  const std::shared_ptr<TQCarListView>& vCarList() const { return vCarList_; }
  const std::shared_ptr<TQTopBar>& tbTop() const { return tbTop_; }

  // ---- Answers
  void tabBarDidSelectItem(TQTabBar& bar, TQTabBarItem& item) override;
  void selectCityViewController(TQSelectCityViewController&,
                                std::shared_ptr<TQAreaModel> area) override;
  void selectCarViewController(TQSelectCarViewController&,
                               std::shared_ptr<TQSelectedCarModel> selection) override;
  bool respondsToDidSelectItem() const override { return true; }
  void optionSideView(TQOptionSideView&, long long index,
                      std::shared_ptr<TQFilterItemModel> item) override;
  void filterOptionViewDidFinishSelection(TQFilterOptionView&,
                                          std::shared_ptr<TQFilterItemModel>) override;
  bool respondsToDidChangedFilter() const override { return true; }
  void multiFilterViewDidChangedFilter(TQMultiFilterView&, const FilterItems& groups,
                                       std::shared_ptr<TQSelectedCarModel> car,
                                       std::shared_ptr<TQAreaModel>) override;
  bool respondsToCarInfoModel() const override { return true; }

 protected:
  // The first name of the area that counts for the area item after a city choice: the result
  // screen takes a name that is set even when empty, the car-source screen a non-empty one.
  virtual bool takesEmptyAreaNames() const = 0;
  // The analytics event, if any, before the multi-filter screen opens.
  virtual void willOpenMultiFilter() = 0;
  // What a screen adds to the list's conditions before each reload.
  virtual void willReloadList() {}
  // Before a tapped bar item (its tag) opens its picker or panel.
  virtual void willOpenBarItem(int) {}
  // The car the brand picker starts from.
  virtual std::shared_ptr<TQSelectedCarModel> brandPickerStart() const { return mSelectedCar_; }
  // The top bar's tap debounce.
  virtual double topBarClickInterval() const { return kClickInterval; }
  // The bar's title of an area: city, else province, else area name, else "地区".
  std::string areaTitle(const TQAreaModel* area, bool takeEmpty) const;
  // The brand item's title and badge from the car choice.
  void applyBrandItem(TQTabBarItem& item) const;
  void setAreaFromCurrent(bool copy);
  // Builds the bar, its line and the list between `barY` and the bottom, adds them.
  void buildBarAndList(double barY);
  // arrBar from the stored tree, read back as a copy: the bar shares no node with arrFilter.
  void rebuildBarFromStoredTree();

  FilterItems arrFilter_;
  FilterItems arrBar_;
  std::shared_ptr<TQAreaModel> mArea_;
  std::shared_ptr<TQSelectedCarModel> mSelectedCar_;
  base::Json dictCarParams_ = base::absent();
  std::shared_ptr<TQFilterItemModel> mOrder_;
  std::shared_ptr<TQTabBar> obFilter_;
  std::shared_ptr<TQCarListView> vCarList_;
  std::shared_ptr<TQTopBar> tbTop_;

 private:
  std::shared_ptr<TQTabBarItem> makeItem(const std::string& title, double width) const;
};
