#pragma once
// A table row that slides aside under the finger to show utility buttons: the right buttons when
// swiped left, the left ones when swiped right (the phone's ready-made swipeable cell). It opens
// when released past half of its buttons' width (or flicked that way) and closes otherwise; a tap
// on the open row closes it without selecting it. A tapped button is reported with its index; the
// row stays open until the delegate closes it.
//
//   cell->setRightUtilityButtons({ui::SwipeableTableViewCell::utilityButton("删除", red)});
//   cell->setDelegate(self);

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/delegate_check.h"
#include "platform/ui/table_view_cell.h"

namespace ui {

class Button;
class PanGestureRecognizer;
class SwipeableTableViewCell;

enum class SwipeableCellState { Center, Left, Right };

// Operations are optional; the two questions answer std::nullopt when not implemented.
class SwipeableTableViewCellDelegate {
 public:
  virtual ~SwipeableTableViewCellDelegate() = default;
  virtual void swipeableTableViewCellDidTriggerLeftUtilityButtonWithIndex(SwipeableTableViewCell&,
                                                                          int /*index*/) {}
  virtual void swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(SwipeableTableViewCell&,
                                                                           int /*index*/) {}
  virtual void swipeableTableViewCellScrollingToState(SwipeableTableViewCell&, SwipeableCellState) {
  }
  // Absent: false. True: when this row starts to slide, other open rows of its table close.
  virtual std::optional<bool> swipeableTableViewCellShouldHideUtilityButtonsOnSwipe(
      SwipeableTableViewCell&) {
    return std::nullopt;
  }
  // Absent: every state may be reached.
  virtual std::optional<bool> swipeableTableViewCellCanSwipeToState(SwipeableTableViewCell&,
                                                                    SwipeableCellState) {
    return std::nullopt;
  }
};

class SwipeableTableViewCell : public TableViewCell {
  QV_CLASS(SwipeableTableViewCell, TableViewCell)

 public:
  static std::shared_ptr<SwipeableTableViewCell> create(
      TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {}) {
    return makeView<SwipeableTableViewCell>(kDefaultFrame, style, std::move(reuseIdentifier));
  }
  using TableViewCell::TableViewCell;
  void initWithFrame(const Rect& frame) override;

  // A plain button with a white title on `colour`, as utility buttons usually are.
  static std::shared_ptr<Button> utilityButton(const std::string& title, const Color& colour);

  const std::vector<std::shared_ptr<Button>>& leftUtilityButtons() const { return leftButtons_; }
  void setLeftUtilityButtons(std::vector<std::shared_ptr<Button>> buttons);
  const std::vector<std::shared_ptr<Button>>& rightUtilityButtons() const { return rightButtons_; }
  void setRightUtilityButtons(std::vector<std::shared_ptr<Button>> buttons);
  // Each button's width (90 points unless set).
  double utilityButtonWidth() const { return buttonWidth_; }
  void setUtilityButtonWidth(double width);

  // Held weakly.
  std::shared_ptr<SwipeableTableViewCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<SwipeableTableViewCellDelegate> delegate) {
    checkDelegateHeld(delegate, "SwipeableTableViewCell::setDelegate");
    delegate_ = delegate;
  }

  SwipeableCellState cellState() const { return state_; }
  bool isUtilityButtonsHidden() const { return state_ == SwipeableCellState::Center; }
  void showLeftUtilityButtons(bool animated);
  void showRightUtilityButtons(bool animated);
  void hideUtilityButtons(bool animated);
  static constexpr double kSlideDuration = 0.2;

  void prepareForReuse() override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;

 protected:
  void layoutSubviews() override;
  double contentSlide() const override { return slide_; }
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 private:
  void handlePan();
  void moveTo(SwipeableCellState state, bool animated);
  void setSlide(double slide);
  void installButtons(std::vector<std::shared_ptr<Button>>& current,
                      std::vector<std::shared_ptr<Button>> buttons,
                      const std::shared_ptr<View>& container, bool left);
  double widthOf(const std::vector<std::shared_ptr<Button>>& buttons) const;
  bool canReach(SwipeableCellState state);
  void closeOtherRows();

  std::weak_ptr<SwipeableTableViewCellDelegate> delegate_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::vector<std::shared_ptr<Button>> leftButtons_;
  std::vector<std::shared_ptr<Button>> rightButtons_;
  std::shared_ptr<View> leftContainer_;
  std::shared_ptr<View> rightContainer_;
  SwipeableCellState state_ = SwipeableCellState::Center;
  double buttonWidth_ = 90;
  // How far the content has slid: positive shows the left buttons, negative the right ones.
  double slide_ = 0;
  double slideAtPanStart_ = 0;
  // The current touch only closes the open row.
  bool touchCloses_ = false;
};

}  // namespace ui
