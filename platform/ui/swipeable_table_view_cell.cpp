/*
 * Slides a table row sideways to uncover utility buttons at either end. One signed distance,
 * slide_, drives the layout: positive uncovers the left buttons, negative the right ones. A drag
 * changes slide_ alone, within the range the delegate allows; the release picks a resting state
 * and hands it to moveTo, which the show and hide calls use too. moveTo records the state, tells
 * the delegate and sets the final slide, and layoutSubviews turns the slide into frames.
 */
#include "platform/ui/swipeable_table_view_cell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/table_view.h"

namespace ui {
namespace {

// A release faster than this (points per second) opens or closes whatever the distance.
constexpr double kFlickSpeed = 300;

}  // namespace

QV_REGISTER_CLASS(SwipeableTableViewCell)

void SwipeableTableViewCell::initWithFrame(const Rect& frame) {
  TableViewCell::initWithFrame(frame);
  leftContainer_ = View::create();
  rightContainer_ = View::create();
  for (auto& container : {leftContainer_, rightContainer_}) {
    // Clipping is what hides the covered part: the buttons keep their full width while the
    // container is only as wide as the slide.
    container->setClipsToBounds(true);
    container->setBackgroundColor(std::nullopt);
    insertSubviewBelow(container, contentView().get());
  }
  // The cell owns this recogniser, so a strong capture would be a cycle.
  pan_ = PanGestureRecognizer::create([weak = weakSelf()](GestureRecognizer&) {
    if (auto self = weak.lock()) self->handlePan();
  });
  addGestureRecognizer(pan_);
}

std::shared_ptr<Button> SwipeableTableViewCell::utilityButton(const std::string& title,
                                                              const Color& colour) {
  auto button = Button::create();
  button->setBackgroundColor(colour);
  button->setTitle(title, ControlState::Normal);
  button->setTitleColor(Color::white(), ControlState::Normal);
  return button;
}

// Replaces one side's buttons. Each action captures its button's position in the vector, and
// layout places index 0 leftmost on both sides, so the delegate's index counts from the left
// either way.
void SwipeableTableViewCell::installButtons(std::vector<std::shared_ptr<Button>>& current,
                                            std::vector<std::shared_ptr<Button>> buttons,
                                            const std::shared_ptr<View>& container, bool left) {
  for (auto& button : current) button->removeFromSuperview();
  current = std::move(buttons);
  auto weak = weakSelf();
  for (size_t i = 0; i < current.size(); ++i) {
    auto& button = current[i];
    container->addSubview(button);
    // A button that was installed before would otherwise report each tap twice, perhaps with an
    // outdated index.
    button->removeTarget(this, ControlEvent::AllEvents);
    button->addTarget(
        this,
        [weak, i, left](Control&, const Event*) {
          auto self = weak.lock();
          if (!self) return;
          auto d = self->delegate();
          if (!d) return;
          if (left) {
            d->swipeableTableViewCellDidTriggerLeftUtilityButtonWithIndex(*self, int(i));
          } else {
            d->swipeableTableViewCellDidTriggerRightUtilityButtonWithIndex(*self, int(i));
          }
        },
        ControlEvent::TouchUpInside);
  }
  setNeedsLayout();
}

void SwipeableTableViewCell::setLeftUtilityButtons(std::vector<std::shared_ptr<Button>> buttons) {
  installButtons(leftButtons_, std::move(buttons), leftContainer_, true);
}

void SwipeableTableViewCell::setRightUtilityButtons(std::vector<std::shared_ptr<Button>> buttons) {
  installButtons(rightButtons_, std::move(buttons), rightContainer_, false);
}

void SwipeableTableViewCell::setUtilityButtonWidth(double width) {
  buttonWidth_ = width;
  setNeedsLayout();
}

double SwipeableTableViewCell::widthOf(const std::vector<std::shared_ptr<Button>>& buttons) const {
  return buttonWidth_ * double(buttons.size());
}

// A side without buttons is out of reach whatever the delegate says; with no delegate, or no
// answer from it, the side is allowed.
bool SwipeableTableViewCell::canReach(SwipeableCellState state) {
  if (state == SwipeableCellState::Left && leftButtons_.empty()) return false;
  if (state == SwipeableCellState::Right && rightButtons_.empty()) return false;
  auto d = delegate();
  return !d || d->swipeableTableViewCellCanSwipeToState(*this, state).value_or(true);
}

bool SwipeableTableViewCell::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
  if (&recognizer != pan_.get()) return TableViewCell::gestureRecognizerShouldBegin(recognizer);
  // Only sideways drags slide the row; up and down belong to the table.
  Point t = pan_->translationInView(this);
  // A tie goes to the table: a drag of (10, 10) does not begin, (11, 10) does.
  if (std::fabs(t.x) <= std::fabs(t.y)) return false;
  // An open row may be dragged without asking the delegate, so that it can be closed again.
  if (state_ != SwipeableCellState::Center) return true;
  return canReach(t.x < 0 ? SwipeableCellState::Right : SwipeableCellState::Left);
}

void SwipeableTableViewCell::closeOtherRows() {
  auto table = tableView();
  if (!table) return;
  for (auto& cell : table->visibleCells()) {
    auto other = std::dynamic_pointer_cast<SwipeableTableViewCell>(cell);
    if (other && other.get() != this && !other->isUtilityButtonsHidden()) {
      other->hideUtilityButtons(true);
    }
  }
}

void SwipeableTableViewCell::handlePan() {
  double dx = pan_->translationInView(this).x;
  switch (pan_->state()) {
    case GestureRecognizerState::Began: {
      // Drags are added to this, so an open row does not jump: from -160, a drag of 50 to the
      // right gives -110.
      slideAtPanStart_ = slide_;
      auto d = delegate();
      if (d && d->swipeableTableViewCellShouldHideUtilityButtonsOnSwipe(*this).value_or(false)) {
        closeOtherRows();
      }
      [[fallthrough]];
    }
    case GestureRecognizerState::Changed: {
      // A side that cannot be reached gets 0 as its limit. Since lo is never above 0 nor hi below
      // it, the range given to clamp is in order.
      double lo = canReach(SwipeableCellState::Right) ? -widthOf(rightButtons_) : 0;
      double hi = canReach(SwipeableCellState::Left) ? widthOf(leftButtons_) : 0;
      setSlide(std::clamp(slideAtPanStart_ + dx, lo, hi));
      break;
    }
    case GestureRecognizerState::Ended:
    case GestureRecognizerState::Cancelled: {
      // A cancelled drag counts as having no speed, so distance alone decides where it rests.
      double speed =
          pan_->state() == GestureRecognizerState::Ended ? pan_->velocityInView(this).x : 0;
      auto target = SwipeableCellState::Center;
      // The sign of the slide picks the side, so a flick back closes the row rather than opening
      // the opposite side. With 160 points of right buttons, -90 at rest opens (past 80), -30 at
      // -400 opens by speed, and -150 at 400 closes despite the distance.
      if (slide_ < 0 && speed <= kFlickSpeed &&
          (-slide_ > widthOf(rightButtons_) / 2 || speed < -kFlickSpeed)) {
        target = SwipeableCellState::Right;
      } else if (slide_ > 0 && speed >= -kFlickSpeed &&
                 (slide_ > widthOf(leftButtons_) / 2 || speed > kFlickSpeed)) {
        target = SwipeableCellState::Left;
      }
      moveTo(target, true);
      break;
    }
    default:
      break;
  }
}

void SwipeableTableViewCell::moveTo(SwipeableCellState state, bool animated) {
  double target = state == SwipeableCellState::Left    ? widthOf(leftButtons_)
                  : state == SwipeableCellState::Right ? -widthOf(rightButtons_)
                                                       : 0;
  bool changed = state != state_;
  // Set before the delegate is told, so that it finds the new state if it asks. The slide below
  // runs even when the state is unchanged, because a short drag may have left the row off its
  // resting place.
  state_ = state;
  if (changed) {
    if (auto d = delegate()) d->swipeableTableViewCellScrollingToState(*this, state);
  }
  if (!animated) return setSlide(target);
  View::animate(kSlideDuration, [this, target] { setSlide(target); });
}

void SwipeableTableViewCell::setSlide(double slide) {
  slide_ = slide;
  setNeedsLayout();
  // Laying out at once puts the frame changes inside the animation block when moveTo animates;
  // left to a later pass, they would fall outside it.
  layoutIfNeeded();
}

void SwipeableTableViewCell::showLeftUtilityButtons(bool animated) {
  // Opening from code checks only that there are buttons; the delegate's say on swiping is not
  // asked.
  if (!leftButtons_.empty()) moveTo(SwipeableCellState::Left, animated);
}

void SwipeableTableViewCell::showRightUtilityButtons(bool animated) {
  if (!rightButtons_.empty()) moveTo(SwipeableCellState::Right, animated);
}

void SwipeableTableViewCell::hideUtilityButtons(bool animated) {
  moveTo(SwipeableCellState::Center, animated);
}

void SwipeableTableViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // Set directly rather than through moveTo, so a recycled row closes without animation and
  // without a call to the delegate.
  state_ = SwipeableCellState::Center;
  setSlide(0);
}

void SwipeableTableViewCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  Rect b = bounds();
  double height = contentView()->frame().height();
  // The buttons stay where they are; their containers show as much of them as the content
  // has uncovered.
  double left = std::max(0.0, slide_), right = std::max(0.0, -slide_);
  leftContainer_->setFrame({0, 0, left, height});
  rightContainer_->setFrame({b.maxX() - right, 0, right, height});
  leftContainer_->setHidden(left <= 0);
  rightContainer_->setHidden(right <= 0);
  for (size_t i = 0; i < leftButtons_.size(); ++i) {
    leftButtons_[i]->setFrame({buttonWidth_ * double(i), 0, buttonWidth_, height});
  }
  double total = widthOf(rightButtons_);
  for (size_t i = 0; i < rightButtons_.size(); ++i) {
    // Offsets the container's moving left edge. In a row 375 wide with two 80-point buttons and a
    // slide of -100, the container starts at 275 and the buttons at -60 and 20 inside it, which is
    // 215 and 295 in the row, the same as at any other slide to that side.
    rightButtons_[i]->setFrame({right - total + buttonWidth_ * double(i), 0, buttonWidth_, height});
  }
}

// ---- Touches: a tap on an open row closes it ----

void SwipeableTableViewCell::touchesBegan(const TouchSet& touches, const Event& event) {
  // Decided once as the touch lands and kept until it ends, so the base class hears both the
  // beginning and the end of a touch or neither, even if the state changes in between.
  touchCloses_ = state_ != SwipeableCellState::Center;
  if (!touchCloses_) TableViewCell::touchesBegan(touches, event);
}

void SwipeableTableViewCell::touchesEnded(const TouchSet& touches, const Event& event) {
  if (!touchCloses_) return TableViewCell::touchesEnded(touches, event);
  touchCloses_ = false;
  hideUtilityButtons(true);
}

void SwipeableTableViewCell::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (!touchCloses_) return TableViewCell::touchesCancelled(touches, event);
  // A cancelled touch was no tap, so the row stays as it is.
  touchCloses_ = false;
}

}  // namespace ui
