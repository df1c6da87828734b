#pragma once
// The car picker: over a blurred copy of the screen, a panel slides in from the right (82 % of the
// width) with one level per step: brands, the series of the chosen brand, the specs of the chosen
// series. The opener presents it without animation from the navigator; the picker animates
// itself, reports once to its delegate (null for an empty choice) and dismisses itself. A tap
// outside the rows and buttons closes it without a report.
//
// The picker edits its own copy of the opener's selection and hands the copy over with the
// report, so a picker closed without a report leaves the opener's selection as it was.
//
//   auto picker = TQSelectCarViewController::create(0, 0, filter.selectedCar);
//   picker->setDelegate(self);
//   TQViewController::sharedNavigator()->presentViewController(picker, false);

#include <cstdint>
#include <memory>
#include <vector>

#include "app/catalogue/TQCarPickerCells.h"
#include "app/catalogue/TQSelectedCarModel.h"
#include "app/uikit/KZMutableTableView.h"
#include "platform/base/json_fwd.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/view_controller.h"

class TQBlurView;
class TQSelectCarViewController;

class TQSelectCarViewControllerDelegate {
 public:
  virtual ~TQSelectCarViewControllerDelegate() = default;
  // The chosen car, or null when nothing is chosen.
  virtual void selectCarViewController(TQSelectCarViewController& picker,
                                       std::shared_ptr<TQSelectedCarModel> selection) = 0;
};

class TQSelectCarViewController : public ui::ViewController,
                                  public KZMutableTableViewDataSource,
                                  public KZMutableTableViewDelegate,
                                  public KZMutableTableChildViewDelegate,
                                  public TQSeriesCellDelegate,
                                  public ui::GestureRecognizerDelegate {
  QV_CLASS(TQSelectCarViewController, ui::ViewController)

 public:
  static constexpr double kSlideDuration = 0.2;
  static constexpr double kPanelShare = 0.82;
  // Limit types 0 and 1 start every level with an unlimited row; 1 also takes the "more" button
  // off the series rows.
  static constexpr unsigned kLimitWithoutMore = 1;
  // Number type 0: a series row finishes with the series and its "more" button opens the specs,
  // where several are ticked and confirmed; 1: a series row opens its specs and a spec finishes.
  static constexpr unsigned kNumberSingleSpec = 1;

  static std::shared_ptr<TQSelectCarViewController> create(unsigned limitType, unsigned numberType);
  static std::shared_ptr<TQSelectCarViewController> create(
      unsigned limitType, unsigned numberType, const std::shared_ptr<TQSelectedCarModel>& selected);
  // A non-empty source list ({"brandid", "Serieslist": …} per brand) restricts the brand level
  // to its brands, with the unlimited row whatever the limit type.
  static std::shared_ptr<TQSelectCarViewController> create(
      unsigned limitType, unsigned numberType, const std::shared_ptr<TQSelectedCarModel>& selected,
      const base::Json& sourceArray);
  void init(unsigned limitType, unsigned numberType,
            const std::shared_ptr<TQSelectedCarModel>& selected, const base::Json* sourceArray);

  std::shared_ptr<TQSelectCarViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQSelectCarViewControllerDelegate> delegate);
  unsigned limitType() const { return limitType_; }
  unsigned numberType() const { return numberType_; }
  // The picker's own selection, reported when it finishes.
  const std::shared_ptr<TQSelectedCarModel>& mSelectedCar() const { return mSelectedCar_; }
  const std::shared_ptr<TQBlurView>& blurView() const { return blurView_; }
  const std::shared_ptr<KZMutableTableView>& tableView() const { return tableView_; }

  // The sections of a level (0 brands, 1 series, 2 specs); null for any other level.
  const std::vector<TQCarSection>* loadDataWithLevel(int64_t level) const;

  // Closes without a report: the backdrop fades and the panel slides out in 0.2 s, then the
  // picker dismisses itself.
  void closeSelf();

  // ---- The panel's data source ----
  std::optional<int> numberOfSectionsInTableView(KZMutableTableView&, int64_t level) override;
  std::optional<int> KZMutableTableViewNumberOfRowsInSection(KZMutableTableView&, int section,
                                                             int64_t level) override;
  std::shared_ptr<ui::TableViewCell> KZMutableTableViewCellForRowAtIndexPath(
      KZMutableTableView& table, ui::IndexPath path, int64_t level) override;

  // ---- The panel's delegate ----
  void KZMutableTableViewDidClosed(KZMutableTableView&, uint64_t type) override;
  int64_t KZMutableTableViewSeletionMode(KZMutableTableView&, int64_t) override { return 1; }
  std::optional<double> KZMutableTableViewHeightForRowAtIndexPath(KZMutableTableView&,
                                                                  ui::IndexPath path,
                                                                  int64_t level) override;
  std::optional<double> KZMutableTableViewHeightForHeaderInSection(KZMutableTableView&, int section,
                                                                   int64_t level) override;
  std::shared_ptr<ui::View> KZMutableTableViewViewForHeaderInSection(KZMutableTableView&,
                                                                     int section,
                                                                     int64_t level) override;
  void KZMutableTableViewDidSelectRowAtIndexPath(KZMutableTableView&, ui::IndexPath path,
                                                 int64_t level) override;

  // ---- The parts of each level ----
  bool KZMutableTableViewHasTopBarAtLevel(KZMutableTableView&, int64_t) override { return true; }
  std::optional<std::string> KZMutableTableViewTopBarTitleAtLevel(KZMutableTableView&,
                                                                  int64_t level) override;
  void KZMutableTableViewTopBarLeftButton(KZMutableTableView&, ui::Button& button,
                                          int64_t level) override;
  std::optional<std::string> KZMutableTableViewTopBarRightButtonTitleAtLevel(
      KZMutableTableView&, int64_t level) override;
  void KZMutableTableViewTopBarLeftButtonClickedLeftButton(KZMutableTableView& table, ui::Button&,
                                                           int64_t level) override;
  void KZMutableTableViewTopBarRightButtonClickedRightButton(KZMutableTableView&, ui::Button&,
                                                             int64_t level) override;
  std::optional<bool> KZMutableTableViewHasIndexBarAtLevel(KZMutableTableView&,
                                                           int64_t level) override;
  std::optional<std::vector<std::string>> KZMutableTableViewIndexBarDataSourceAtLevel(
      KZMutableTableView&, int64_t level) override;
  std::optional<ui::Color> KZMutableTableViewIndexBarFontColorAtLevel(KZMutableTableView&,
                                                                      int64_t) override;
  std::optional<ui::Font> KZMutableTableViewIndexBarFontAtLevel(KZMutableTableView&,
                                                                int64_t) override;
  void KZMutableTableViewIndexBarSectionForSectionVelkIndexTitle(KZMutableTableView& table,
                                                                 const std::string& title,
                                                                 int index, int64_t level) override;

  // ---- The series rows' "more" button ----
  void seriesCellDelegate(TQSeriesCell& cell, ui::Button& moreButton) override;

  // ---- The closing tap: not on rows, the index bar or buttons ----
  std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                          const ui::Touch& touch) override;

 protected:
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

 private:
  std::shared_ptr<TQSelectCarViewController> shared() {
    return std::static_pointer_cast<TQSelectCarViewController>(self());
  }
  std::vector<TQCarSection>* levelData(int64_t level);
  // The row at the path of the level, or null when out of range.
  std::shared_ptr<base::Model> rowAt(int64_t level, ui::IndexPath path) const;
  void createSubViewsAndConstraints();
  // What a tap on a row does; `table` and `path` are absent for the "more" button.
  void setSelectedCarModel(const std::shared_ptr<base::Model>& row, int64_t level,
                           std::optional<ui::IndexPath> path, bool isSelectedMore);
  void selectSpecLevelRow(const TQYearModel& row, int64_t level, ui::IndexPath path);
  // Pushes the level under `row` when it has rows; answers whether it did.
  bool pushLevelUnder(const std::shared_ptr<base::Model>& row, std::vector<TQCarSection>& into);
  // A spec row by its id; a year row when every spec of its section is ticked; the unlimited row
  // when as many specs are ticked as the level has rows beyond one per section.
  bool isTicked(const TQYearModel& row, int64_t level, int section) const;
  void reloadLevel(int64_t level);
  // Close type 0 reports at once; any other slides the panel out first and reports only when
  // that finished.
  void didSelectedCarModelWithCloseType(uint64_t closeType);
  void closeSelfWithReturn();

  // ---- The selected specs, matched by the integer value of their id ----
  bool isSelectedWithModelid(long long id) const;
  void changeSelectedModels(const std::shared_ptr<TQYearModel>& spec);
  void onlyAddSelectedModel(const std::shared_ptr<TQYearModel>& spec);
  void onlyDeleteSelectedModel(const TQYearModel& spec);

  unsigned limitType_ = 0;
  unsigned numberType_ = 0;
  std::shared_ptr<TQSelectedCarModel> mSelectedCar_;
  std::vector<TQCarSection> arrBrand_;
  std::vector<TQCarSection> arrSeries_;
  std::vector<TQCarSection> arrModel_;
  std::shared_ptr<TQBlurView> blurView_;
  std::shared_ptr<KZMutableTableView> tableView_;
  std::weak_ptr<TQSelectCarViewControllerDelegate> delegate_;
  bool finishing_ = false;
  bool closing_ = false;
};
