#pragma once
// The row of one market car: photo with its marks (selection, sold veil, sale-state badge), title
// and date, subtitle, mileage and age, price with up to three tag images. Dragged left the row
// uncovers a side panel with eight equipment items of the car's model, green where the car has
// them. Measures are the narrow screen's, times 1.2 on a wide one (application frame 414 or more).
//
//   auto cell = TQCarInfoCell::create(ui::TableViewCellStyle::Default, "TQCarInfoCell", 0, width);
//   cell->setMenuActionDelegate(list);       // attaches the drag
//   cell->makeView(car, false);
//   cell->configWithData(path, items, panelFrame, specid);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/records/TQCarInfoModel.h"
#include "platform/base/value.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/index_path.h"
#include "platform/ui/table_view_cell.h"

class TQCarInfoCell;
namespace ui {
class ImageView;
class Image;
class Label;
class PanGestureRecognizer;
}  // namespace ui

// The receiver of the side panel's events. A receiver ignores what it does not override.
class MenuActionDelegate {
 public:
  virtual ~MenuActionDelegate() = default;
  virtual void tableMenuDidShowInCell(TQCarInfoCell&) {}
  virtual void tableMenuWillShowInCell(TQCarInfoCell&) {}
  virtual void tableMenuDidHideInCell(TQCarInfoCell&) {}
  virtual void tableMenuWillHideInCell(TQCarInfoCell&) {}
  virtual void deleteCell(TQCarInfoCell&) {}
};

class TQCarInfoCell : public ui::TableViewCell {
  QV_CLASS(TQCarInfoCell, ui::TableViewCell)

 public:
  using MenuItems = std::vector<base::Json>;
  static constexpr double kRowHeight = 94;
  static constexpr double kWideScale = 1.2;
  static constexpr double kSettleThreshold = 20;
  static constexpr double kSettleDuration = 0.2;
  static constexpr int kFirstTagImage = 1000;
  static constexpr const char* kSoldText = "车辆已售";

  // The screen is wide from an application frame of 414 points.
  static bool isWideScreen();
  // 94, or 112.8 on a wide screen.
  static double rowHeight();
  // The equipment item's text; empty for an id outside the eight.
  static std::string menuItemText(long long optionId);
  // The sale state's badge text; none hides the badge.
  static std::optional<std::string> stateBadgeText(long long state);
  // The tag texts of the car, left to right as the row shows them.
  static std::vector<std::string> tagTitles(const TQCarInfoModel& car);

  // initWithStyle:reuseIdentifier:cellSelectionStyle:andWidth: (the selection style is taken and
  // not applied: rows never show the platform's selection).
  static std::shared_ptr<TQCarInfoCell> create(ui::TableViewCellStyle style,
                                               const std::string& reuseIdentifier,
                                               long selectionStyle, double width);
  ~TQCarInfoCell() override;

  void makeView(const std::shared_ptr<TQCarInfoModel>& car, bool isShowSelect,
                bool isShowArea = false);
  void setImageWithSelectedState(bool selected);
  // True dims the texts of a car the user has opened before.
  void setTextAttributeWithSelectedState(bool selected);
  // A new hidden panel with a label per item; the row does not move.
  void configWithData(ui::IndexPath path, MenuItems menuData, const ui::Rect& cellFrame,
                      const base::Json& specid);
  // Adds one label per item to the current panel, three to a column.
  void refreshMenuView(const MenuItems& items);
  // Held weakly; attaches the drag when given, takes it off when none.
  void setMenuActionDelegate(const std::shared_ptr<MenuActionDelegate>& delegate);
  std::shared_ptr<MenuActionDelegate> menuActionDelegate() const { return delegate_.lock(); }
  // Closes an open row over 0.2 s and then runs `completion`; a closed row or `hide` false does
  // nothing, the completion included.
  void setMenuHidden(bool hide, bool animated, std::function<void()> completion);
  void refreshPic();
  void setFavoritedState(bool favorited);

  // The drag's steps, as the pan recogniser reports them (x in the content view).
  void cellPanGes(ui::GestureRecognizerState state, double touchX);

  const MenuItems& menuData() const { return menuData_; }
  void setMenuData(MenuItems items) { menuData_ = std::move(items); }
  const base::Json& specid() const { return specid_; }
  double leftWidth() const { return leftWidth_; }
  bool menuViewHidden() const { return menuViewHidden_; }
  void setMenuViewHidden(bool hidden);
  ui::IndexPath indexpathNum() const { return indexpathNum_; }
  double width() const { return width_; }
  const std::shared_ptr<TQCarInfoModel>& mCarInfo() const { return mCarInfo_; }
  const std::shared_ptr<ui::View>& vCellMain() const { return vCellMain_; }
  const std::shared_ptr<ui::View>& menuView() const { return menuView_; }
  const std::shared_ptr<ui::ImageView>& ivCarPhoto() const { return ivCarPhoto_; }
  const std::shared_ptr<ui::ImageView>& ivSelect() const { return ivSelect_; }
  const std::shared_ptr<ui::Label>& labSold() const { return labSold_; }
  const std::shared_ptr<ui::Label>& labCarStatus2() const { return labCarStatus2_; }
  const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::Label>& labTime() const { return labTime_; }
  const std::shared_ptr<ui::Label>& labSubTitle() const { return labSubTitle_; }
  const std::shared_ptr<ui::Label>& labText() const { return labText_; }
  const std::shared_ptr<ui::Label>& labPrice() const { return labPrice_; }
  const std::shared_ptr<ui::Label>& labPriceSub() const { return labPriceSub_; }
  const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }
  const std::vector<std::shared_ptr<ui::Image>>& arrIcons() const { return arrIcons_; }

  void setSelected(bool selected, bool animated) override;
  void setHighlighted(bool highlighted, bool animated) override;
  // A drag begins only when it runs more across than up or down.
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

  explicit TQCarInfoCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         std::string reuseIdentifier = {}, double width = 0);
  void initWithFrame(const ui::Rect& frame) override;

 private:
  void buildSubviews();
  void cellViewMoveToX(double x);
  void updateCellFrame(double x);
  void cellReset(double travel);
  void settleAnimated(double x, bool open);
  void deselectIfSelected();

  double width_ = 0;
  double scale_ = 1;
  std::vector<std::shared_ptr<ui::Image>> arrIcons_;
  std::shared_ptr<ui::View> vCellMain_;
  std::shared_ptr<ui::ImageView> ivSelect_;
  std::shared_ptr<ui::ImageView> ivCarPhoto_;
  std::shared_ptr<ui::Label> statusLabel_;
  std::shared_ptr<ui::Label> labSold_;
  std::shared_ptr<ui::Label> labCarStatus2_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labTime_;
  std::shared_ptr<ui::Label> labSubTitle_;
  std::shared_ptr<ui::Label> labText_;
  std::shared_ptr<ui::Label> labPrice_;
  std::shared_ptr<ui::Label> labPriceSub_;
  std::shared_ptr<ui::View> vLine_;
  std::shared_ptr<TQCarInfoModel> mCarInfo_;
  std::shared_ptr<ui::View> menuView_;
  ui::IndexPath indexpathNum_{};
  std::weak_ptr<MenuActionDelegate> delegate_;
  float startX_ = 0;
  float cellX_ = 0;
  double leftWidth_ = 0;
  bool menuViewHidden_ = true;
  MenuItems menuData_;
  base::Json specid_;
  std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
};
