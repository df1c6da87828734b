#pragma once
// The browse page of the buying tab: market cars under a header of top bar and filter bar that
// slides away while the dealer reads toward the end (a white strip then covers the status bar)
// and comes back when he reads back by more than its height or reaches the top; the main tab bar
// follows the header. Opened for a region ({"areaid"}, {"pid", "cid"}) or a picked car; a
// "keyword" opens the search at once, and its cancel closes the page.
//
//   auto page = TQCollectionView::create(bounds, "北京新车源", {{"pid", "110000"}, {"cid", "110100"}});
//   navigator->openView(page, 1, 0);

#include <memory>
#include <optional>
#include <string>

#include "app/market/TQMarketFilterScreen.h"
#include "app/records/TQSearchViewDelegate.h"
#include "app/uikit/TopBarHeight.h"
#include "platform/base/notification_center.h"
#include "platform/ui/scroll_view.h"

class AMBlurView;
struct TQFilterModel;

class TQCollectionView : public TQMarketFilterScreen,
                         public TQSearchViewDelegate,
                         public ui::ScrollViewDelegate {
  QV_CLASS(TQCollectionView, TQMarketFilterScreen)

 public:
  static constexpr double kHeaderHeight = 108;
  static constexpr double kTopBarHeight = uikit::kTopBarHeight;
  static constexpr double kTabBarHeight = 49;
  static constexpr double kStatusBarHeight = 20;
  static constexpr double kSlide = 0.3;
  static constexpr int kListTag = 100;
  static constexpr int kSearchTag = 4;
  static constexpr const char* kFrom = "收车";

  // initWithFrame:andTitle:withParas: (no parameters: the current area, no conditions).
  static std::shared_ptr<TQCollectionView> create(const ui::Rect& frame,
                                                  std::optional<std::string> title,
                                                  std::optional<base::Json> paras);

  void showAboutSearch();
  void hideAboutSearch();
  void viewDidShow(bool animated) override;
  // The location changed: the list reloads with the current area; the area item keeps its title.
  void refreshLocation();

  const std::shared_ptr<ui::View>& vHead() const { return vHead_; }
  const std::shared_ptr<ui::View>& vStatusBar() const { return vStatusBar_; }
  const std::shared_ptr<AMBlurView>& bvToolBar() const { return bvToolBar_; }
  const std::shared_ptr<TQFilterModel>& mFilter() const { return mFilter_; }
  long refreshCount() const { return refreshCount_; }

  // ---- Answers
  bool respondsToCarInfoModel() const override { return false; }
  void carListViewLoadData(TQCarListView& list) override;
  bool respondsToWillScrollTotop() const override { return true; }
  void carListViewWillScrollTotop(TQCarListView& list) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
  void scrollViewDidScroll(ui::ScrollView& scroll) override { adjustHeadView(scroll); }
  void scrollViewDidEndDragging(ui::ScrollView& scroll, bool) override { adjustHeadView(scroll); }
  std::optional<bool> searchViewTextFieldShouldBeginEditing(TQSearchView&, ui::TextField&) override;
  void searchViewDidClickCancelButton(TQSearchView&, ui::Button&) override;

 protected:
  bool takesEmptyAreaNames() const override { return true; }
  void willOpenMultiFilter() override;
  void willOpenBarItem(int tag) override;
  std::shared_ptr<TQSelectedCarModel> brandPickerStart() const override { return nullptr; }
  double topBarClickInterval() const override { return 1.0; }

 private:
  void initView();
  void creatTopBarView(const ui::Rect& frame);
  void onClickSearch();
  // "carListFirstClick" for the page's first tracked tap, then "carListClick", with `item`.
  void trackClick(const char* item);
  void adjustHeadView(ui::ScrollView& scroll);
  void showHeader();
  void hideHeader();

  std::optional<std::string> titleStr_;
  base::Json paras_ = base::absent();
  std::shared_ptr<TQFilterModel> mFilter_;
  std::shared_ptr<ui::View> vHead_;
  std::shared_ptr<ui::View> vStatusBar_;
  std::shared_ptr<AMBlurView> bvToolBar_;
  bool firstClick_ = true;
  // Opened for a keyword: the search comes up over the page once the page shows.
  bool searchPending_ = false;
  long refreshCount_ = 0;
  double tvCLContentOffsetY_ = 0;
  double lastScrollOffsetY_ = 0;
  double nodeScrollOffsetY_ = 0;
  // 0 none, 1 toward the top, 2 toward the end.
  int scrollDirection_ = 0;
  base::ObserverToken locationObservation_;
  base::ObserverToken cityObservation_;
};
