#pragma once
// The place picker: over a blurred picture of the application a panel slides in from the right
// and offers, level by level, the located city, recent cities, hot-area groups, the whole
// country, provinces, their cities and (for some data-source types) counties. It builds an area
// as the user goes down and reports it to the opener, which keeps the reported city as a recent
// one. Whatever ends it (a choice, or a tap outside the rows) first tells the delegate, then
// fades away in 0.2 s and leaves the view stack.
//
//   auto picker = TQSelectCityViewController::create(navigator->vMain()->bounds(), 0, 1);
//   picker->setDelegate(self);
//   navigator->openView(picker, 0, 0);  // the picker animates itself

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/catalogue/KZLocationHelper.h"
#include "app/catalogue/TQSelectCityCells.h"
#include "app/catalogue/TQSelectCitySearchView.h"
#include "app/uikit/KZMutableTableView.h"
#include "app/uikit/TQView.h"
#include "platform/ui/gesture_recognizer.h"

struct TQAreaModel;
struct TQCityModel;
struct TQHotAreaModel;
class KZBlurView;
class TQSelectCityViewController;

namespace base {
class Model;
}

class TQSelectCityViewControllerDelegate {
 public:
  virtual ~TQSelectCityViewControllerDelegate() = default;
  // The chosen area; on a close without a choice, the current area (an empty one when none is
  // stored), or null when the picker's return type is 1.
  virtual void selectCityViewController(TQSelectCityViewController& picker,
                                        std::shared_ptr<TQAreaModel> area) = 0;
  // A hot-area group was tapped; told before its members open.
  virtual void selectCityViewControllerDidSelectedHotCityModel(TQSelectCityViewController&,
                                                               std::shared_ptr<TQHotAreaModel>) {}
  // A recent city was tapped (type 0).
  virtual void selectCityViewControllerModuleAreaModel(TQSelectCityViewController&,
                                                       std::shared_ptr<TQAreaModel>,
                                                       unsigned /*type*/) {}
};

// One section of a level: its title (none at the deeper levels) and its row objects, the region
// rows of the level (a null object for the location, recent-city and hot-area rows).
struct TQSelectCitySection {
  std::optional<std::string> SectionTitle;
  std::vector<std::shared_ptr<base::Model>> SectionBodyData;
};

class TQSelectCityViewController : public TQView,
                                   public KZMutableTableViewDelegate,
                                   public KZMutableTableViewDataSource,
                                   public KZMutableTableChildViewDelegate,
                                   public TQRecentCityCellDelegate,
                                   public TQHotAreaCellDelegate,
                                   public KZLocationHelperDelegate,
                                   public TQSelectCitySearchViewDelegate,
                                   public ui::GestureRecognizerDelegate {
  QV_CLASS(TQSelectCityViewController, TQView)

 public:
  using Level = std::vector<TQSelectCitySection>;

  static constexpr double kSlideDuration = 0.2;
  static constexpr double kPanelShare = 0.82;
  static constexpr double kRowHeight = 44;
  static constexpr double kSearchBarHeight = 45;
  static constexpr const char* kLocationTitle = "当前位置";
  static constexpr const char* kRecentTitle = "最近浏览";
  static constexpr const char* kHotTitle = "热门地区";
  static constexpr const char* kCountryTitle = "*";
  static constexpr const char* kLocating = "正在定位...";
  static constexpr const char* kLocatingFailed = "定位失败，请检查网络或定位权限";

  // initWithFrame:dataSourceType:hasSearchButton:currentArea:
  static std::shared_ptr<TQSelectCityViewController> create(
      const ui::Rect& frame, unsigned dataSourceType, bool hasSearchButton,
      std::shared_ptr<TQAreaModel> currentArea);
  // initWithFrame:dataSourceType:locatingSaveType: (the saving type is accepted, not kept: the
  // located city is always stored).
  static std::shared_ptr<TQSelectCityViewController> create(const ui::Rect& frame = {},
                                                            unsigned dataSourceType = 0,
                                                            unsigned locatingSaveType = 1);
  TQSelectCityViewController(unsigned dataSourceType, bool hasSearchButton,
                             std::shared_ptr<TQAreaModel> currentArea);
  void initWithFrame(const ui::Rect& frame) override;

  std::shared_ptr<TQSelectCityViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQSelectCityViewControllerDelegate> delegate);
  unsigned dataType() const { return dataType_; }
  unsigned returnType() const { return returnType_; }
  void setReturnType(unsigned type) { returnType_ = type; }
  bool hasSearchButton() const { return hasSearchButton_; }
  const std::shared_ptr<TQAreaModel>& currentArea() const { return currentArea_; }
  const std::shared_ptr<TQAreaModel>& mNewArea() const { return mNewArea_; }
  const std::shared_ptr<TQCityModel>& mCurrentCity() const { return mCurrentCity_; }
  const std::vector<std::string>& levelTitles() const { return levelTitles_; }
  // The sections of a level (level 3 and deeper share one array).
  const Level& levelData(int64_t level) const;
  const std::shared_ptr<KZBlurView>& blurView() const { return blurView_; }
  const std::shared_ptr<KZMutableTableView>& tableView() const { return tableView_; }

  void viewWillShow(bool animated) override;

  // ---- Steps ----
  // Shows the located city, or starts locating.
  void startLocation();
  // A row of level `level` with its section's title (empty for rows of the search overlay).
  // The search overlay hands its chosen province or city here.
  void didSelectModel(const std::shared_ptr<base::Model>& model, const std::string& sectionTitle,
                      ui::IndexPath path, int64_t level);
  // Reports the whole country.
  void setSelectedCountry();
  // Opens the search overlay as a level of its own above level 0.
  void onClickBtnSearch();
  // A close without a choice.
  void closeSelf();
  // Reports (a choice: the new area, kept as a recent city), fades away and leaves the stack.
  void closeSelfWithNewSelection(bool selected);

  // ---- The panel's questions ----
  std::optional<int> numberOfSectionsInTableView(KZMutableTableView&, int64_t level) override;
  std::optional<int> KZMutableTableViewNumberOfRowsInSection(KZMutableTableView&, int section,
                                                             int64_t level) override;
  std::shared_ptr<ui::TableViewCell> KZMutableTableViewCellForRowAtIndexPath(
      KZMutableTableView& panel, ui::IndexPath path, int64_t level) override;
  void KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t type) override;
  int64_t KZMutableTableViewSeletionMode(KZMutableTableView&, int64_t) override { return 1; }
  std::optional<double> KZMutableTableViewHeightForRowAtIndexPath(KZMutableTableView&,
                                                                  ui::IndexPath path,
                                                                  int64_t level) override;
  std::optional<double> KZMutableTableViewHeightForHeaderInSection(KZMutableTableView&,
                                                                   int section,
                                                                   int64_t level) override;
  std::shared_ptr<ui::View> KZMutableTableViewViewForHeaderInSection(KZMutableTableView& panel,
                                                                     int section,
                                                                     int64_t level) override;
  void KZMutableTableViewDidSelectRowAtIndexPath(KZMutableTableView&, ui::IndexPath path,
                                                 int64_t level) override;
  bool KZMutableTableViewHasTopBarAtLevel(KZMutableTableView&, int64_t) override { return true; }
  std::optional<ui::Color> KZMutableTableViewTopBarColorAtLevel(KZMutableTableView&,
                                                                int64_t) override;
  std::optional<ui::Color> KZMutableTableViewTopBarTitleColorAtLevel(KZMutableTableView&,
                                                                     int64_t) override;
  std::optional<std::string> KZMutableTableViewTopBarTitleAtLevel(KZMutableTableView&,
                                                                  int64_t level) override;
  void KZMutableTableViewTopBarLeftButton(KZMutableTableView&, ui::Button& button,
                                          int64_t level) override;
  void KZMutableTableViewTopBarLeftButtonClickedLeftButton(KZMutableTableView& panel, ui::Button&,
                                                           int64_t level) override;
  std::optional<double> KZMutableTableViewCustomToolBarViewFrameAtLevel(KZMutableTableView&,
                                                                        int64_t level) override;
  std::shared_ptr<ui::View> KZMutableTableViewCustomToolBarViewFrame(KZMutableTableView&,
                                                                     const ui::Rect& frame,
                                                                     int64_t) override;
  // TQSelectCitySearchViewDelegate: a found row is chosen like a tapped one; cancel leaves the level.
  void selectCitySearchViewOnClickCloseBtn(TQSelectCitySearchView& view,
                                           ui::Button& closeButton) override;
  void selectCitySearchViewDidSelectRowAtModel(TQSelectCitySearchView& view,
                                               std::shared_ptr<base::Model> model,
                                               ui::IndexPath indexPath, int64_t level) override;

  std::shared_ptr<ui::View> KZMutableTableViewCustomViewFrame(KZMutableTableView&,
                                                              const ui::Rect& frame,
                                                              int64_t level) override;
  std::optional<bool> KZMutableTableViewHasIndexBarAtLevel(KZMutableTableView&,
                                                           int64_t level) override;
  std::optional<std::vector<std::string>> KZMutableTableViewIndexBarDataSourceAtLevel(
      KZMutableTableView&, int64_t level) override;
  std::optional<ui::Color> KZMutableTableViewIndexBarFontColorAtLevel(KZMutableTableView&,
                                                                      int64_t) override;
  std::optional<ui::Font> KZMutableTableViewIndexBarFontAtLevel(KZMutableTableView&,
                                                                int64_t) override;
  void KZMutableTableViewIndexBarSectionForSectionVelkIndexTitle(KZMutableTableView& panel,
                                                                 const std::string&, int index,
                                                                 int64_t level) override;

  // ---- The rows' buttons, the location helper and the tap outside the rows ----
  void recentCityCell(TQRecentCityCell&, std::shared_ptr<TQAreaModel> area) override;
  void TQHotAreaCellDidSelectedHotArea(TQHotAreaCell&,
                                       std::shared_ptr<TQHotAreaModel> hotArea) override;
  void onKZLocationFinishedLoading(bool success, std::shared_ptr<TQCityModel> city,
                                   const std::optional<base::Error>& error) override;
  std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                          const ui::Touch& touch) override;

 private:
  std::shared_ptr<TQSelectCityViewController> shared() {
    return std::static_pointer_cast<TQSelectCityViewController>(sharedFromThis());
  }
  Level& levelArray(int64_t level);
  void loadLevel0Data();
  void createSubViewsAndConstraints();
  std::shared_ptr<ui::View> createSearchViewWithFrame(const ui::Rect& frame);
  // The list a deeper level shows, less its first row where the data-source type says so.
  std::vector<std::shared_ptr<base::Model>> trimmed(
      std::vector<std::shared_ptr<base::Model>> rows) const;
  // Fills the level the model opens into and pushes it; false when there was nothing to show.
  bool loadNextLevelDataWithModel(const std::shared_ptr<base::Model>& model, int64_t level,
                                  std::vector<std::shared_ptr<base::Model>> nextLevelData);
  void setupNextLevelTitleWithCurrentLevel(int64_t level, const base::Model& model);
  void openLevel(int64_t dataLevel, std::vector<std::shared_ptr<base::Model>> rows,
                 const std::shared_ptr<base::Model>& model);
  void setSelectedAreaModel(const std::shared_ptr<base::Model>& model, bool triggerDelegate);
  void didSelectedAreaModelWithCloseType(uint64_t closeType);
  // Sets the area back to what it was while `level` showed, when that is known.
  void restoreAreaOfLevel(int64_t level);
  void showLocationTitle(const std::string& title);
  bool typeOffersCounties() const { return dataType_ > 2; }
  bool typeLocates() const { return dataType_ != 2 && dataType_ != 5; }
  bool typeRemovesFirstRow() const {
    return dataType_ == 1 || dataType_ == 2 || dataType_ == 4 || dataType_ == 5;
  }

  unsigned dataType_;
  unsigned returnType_ = 0;
  bool hasSearchButton_;
  // Set once the picker is on its way out: further taps change nothing.
  bool finishing_ = false;
  bool closing_ = false;
  std::shared_ptr<TQAreaModel> currentArea_;
  std::shared_ptr<TQAreaModel> mNewArea_;
  std::shared_ptr<TQCityModel> mCurrentCity_;
  // The area as it stood while each level showed, by level.
  std::vector<std::shared_ptr<TQAreaModel>> levelAreas_;
  std::string locationTitle_ = kLocating;
  std::vector<std::string> levelTitles_;
  Level arrOne_, arrTwo_, arrThree_, arrFour_;
  std::weak_ptr<TQSelectCityViewControllerDelegate> delegate_;
  std::shared_ptr<KZBlurView> blurView_;
  std::shared_ptr<KZMutableTableView> tableView_;
  std::shared_ptr<ui::GestureRecognizer> tap_;
};
