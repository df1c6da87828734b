#pragma once
// The province-and-city picker as the screens that open it use it: a panel sliding in from the
// right over a dimmed backdrop, listing a few cities. Whatever closes it (a pick, or a tap on the
// backdrop) first tells the delegate, then slides the panel away in 0.2 s and leaves the stack.
// The sliding levels, location, hot areas, recent cities and search are not here yet.

#include <memory>
#include <vector>

#include "app/uikit/TQView.h"

struct TQAreaModel;
class TQSelectCityViewController;

namespace ui {
class TableView;
class TableViewCallbacks;
}  // namespace ui

class TQSelectCityViewControllerDelegate {
 public:
  virtual ~TQSelectCityViewControllerDelegate() = default;
  // The picked area; on a close without a pick, the current area (an empty one when none is
  // stored), or null when the picker's return type is 1.
  virtual void selectCityViewController(TQSelectCityViewController& picker,
                                        std::shared_ptr<TQAreaModel> area) = 0;
};

class TQSelectCityViewController : public TQView {
  QV_CLASS(TQSelectCityViewController, TQView)

 public:
  static constexpr double kSlideDuration = 0.2;
  static constexpr double kPanelShare = 0.82;

  // initWithFrame:dataSourceType:hasSearchButton:currentArea:
  static std::shared_ptr<TQSelectCityViewController> create(
      const ui::Rect& frame, unsigned dataSourceType, bool hasSearchButton,
      std::shared_ptr<TQAreaModel> currentArea);
  // initWithFrame:dataSourceType:locatingSaveType: (the saving type is accepted, not kept).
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
  // The cities offered, in order.
  const std::vector<std::shared_ptr<TQAreaModel>>& cities() const { return cities_; }

  void viewWillShow(bool animated) override;
  // A close without a pick.
  void closeSelf();
  // Reports (a pick: the new area, kept as a recent city), slides away and leaves the stack.
  void closeSelfWithNewSelection(bool selected);

 private:
  void pickCity(size_t index);

  unsigned dataType_;
  unsigned returnType_ = 0;
  bool hasSearchButton_;
  bool closing_ = false;
  std::shared_ptr<TQAreaModel> currentArea_;
  std::shared_ptr<TQAreaModel> mNewArea_;
  std::vector<std::shared_ptr<TQAreaModel>> cities_;
  std::weak_ptr<TQSelectCityViewControllerDelegate> delegate_;
  std::shared_ptr<ui::View> backdrop_;
  std::shared_ptr<ui::View> panel_;
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ui::TableViewCallbacks> rows_;
};
