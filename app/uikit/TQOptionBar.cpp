/*
 * Shows a row of option buttons and tracks which one is selected. items_ and buttons_ are parallel
 * vectors, changed together, so one index serves both. layoutButtons gives each visible button its
 * cell and writes its index into its tag; a tap reads that tag back and goes to selectItemAtIndex.
 * From there the old button is deselected, the slider moves and the delegate is told. Any change
 * to the list or to visibility has to end in layoutButtons, or tags and frames go stale.
 */
#include "app/uikit/TQOptionBar.h"

#include <algorithm>
#include <cmath>

#include "app/core/util/StringUtil.h"
#include "app/uikit/ViewUtil.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layer.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"

QV_REGISTER_CLASS(TQOptionBar)

namespace {
// Visible options that share the width before the bar scrolls.
constexpr int kOptionsAcross = 5;
// Kept free at the right end when nothing scrolls.
constexpr double kRightGap = 10;

// The title's width in its font, unlimited, in whole points; 0 without a title.
double titleWidth(const TQOptionBarItem& item) {
  // Rounding up turns 41.2 into 42, so the result is not narrower than the measured text.
  if (!item.title) return 0;
  constexpr double kUnlimited = 1e6;
  return std::ceil(
      StringUtil::sizeWithFontEX(*item.title, item.titleFont, {kUnlimited, kUnlimited}).width);
}
}  // namespace

std::shared_ptr<TQOptionBar> TQOptionBar::create(const ui::Rect& frame,
                                                 std::shared_ptr<ui::View> sliderView) {
  auto bar = ui::makeView<TQOptionBar>(frame);
  bar->setIsEnableBlur(true);
  if (sliderView) {
    // Above the buttons, and no obstacle to their taps.
    sliderView->setUserInteractionEnabled(false);
    sliderView->layer()->setZPosition(100);
    // Only stored here: the first selection places it and adds it to the bar.
    bar->slider_ = std::move(sliderView);
  }
  return bar;
}

// The base class goes first so that bounds() is set. The scroll view must exist before items are
// given, as setItems and layoutButtons use it unchecked.
void TQOptionBar::initWithFrame(const ui::Rect& frame) {
  AMBlurView::initWithFrame(frame);
  scrollView_ = ui::ScrollView::create(bounds());
  scrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(scrollView_);
}

void TQOptionBar::setDelegate(std::shared_ptr<TQOptionBarDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "TQOptionBar::setDelegate");
  // Held weakly, so the caller has to keep the delegate alive; once it is gone, selections still
  // work but are not reported.
  delegate_ = delegate;
}

// The button leaves here without frame or tag; both come from layoutButtons.
std::shared_ptr<ui::Button> TQOptionBar::makeButton(const TQOptionBarItem& item) {
  auto button = ui::Button::create();
  button->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  button->addTarget(this, &TQOptionBar::onTap, ui::ControlEvent::TouchUpInside);
  if (item.title) {
    if (item.titleFont) button->titleLabel()->setFont(*item.titleFont);
    button->setTitleColor(item.titleColor, ui::ControlState::Normal);
    button->setTitleColor(item.titleColorSelected, ui::ControlState::Selected);
    button->setTitle(item.title, ui::ControlState::Normal);
    button->setTitle(item.titleSelected, ui::ControlState::Selected);
  }
  if (item.image) {
    button->setImage(item.image, ui::ControlState::Normal);
    button->setImage(item.imageSelected, ui::ControlState::Selected);
  }
  if (item.leftView) {
    item.leftView->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin);
    button->addSubview(item.leftView);
  }
  if (item.rightView) {
    item.rightView->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    button->addSubview(item.rightView);
  }
  // Set after item.image so that it wins in the normal state when an item has both.
  if (item.normalImg) button->setImage(item.normalImg, ui::ControlState::Normal);
  return button;
}

void TQOptionBar::addSeparator(ui::Button& button) {
  // One device pixel, for example 0.5 points at scale 2.
  const double pixel = 1 / ui::Screen::main().scale();
  const ui::Rect b = button.bounds();
  // Reads the button's current size, so the button must be laid out first. In one 40 high the line
  // is 28 high, 6 points clear at top and bottom.
  auto line = ViewUtil::initLineWithFrame<ui::View>({b.width() - pixel, 6, pixel, b.height() - 12},
                                                    ui::Color::fromRGB(209, 209, 209));
  line->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin |
                            ui::Autoresizing::FlexibleHeight);
  button.addSubview(line);
}

void TQOptionBar::setItems(std::vector<std::shared_ptr<TQOptionBarItem>> items) {
  // The scroll view holds the old buttons too, so clearing the vector alone would leave them on
  // screen.
  for (auto& button : buttons_) button->removeFromSuperview();
  buttons_.clear();
  // The selection indexes carry over, but no new button is marked selected until the next
  // selectItemAtIndex.
  items_ = std::move(items);
  for (auto& item : items_) {
    auto button = makeButton(*item);
    scrollView_->addSubview(button);
    buttons_.push_back(button);
  }
  // Has to precede the separators, which take their position from the finished button size.
  layoutButtons();
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->isShowRightSeparateLine) addSeparator(*buttons_[i]);
  }
}

void TQOptionBar::addItem(std::shared_ptr<TQOptionBarItem> item) {
  insertItem(std::move(item), items_.size());
}

void TQOptionBar::insertItem(std::shared_ptr<TQOptionBarItem> item, uint64_t index) {
  // An index equal to the count is allowed and appends, which is how addItem works.
  if (index > items_.size()) return;
  // Made before the item is moved into the vector, because the move leaves the pointer null.
  auto button = makeButton(*item);
  // Invisible at first: the other buttons make room, then the second animation fades it in.
  button->setAlpha(0);
  items_.insert(items_.begin() + std::ptrdiff_t(index), std::move(item));
  buttons_.insert(buttons_.begin() + std::ptrdiff_t(index), button);
  scrollView_->addSubview(button);
  // The weak reference lets the bar be destroyed before the block runs. layoutButtons also
  // renumbers the tags, as later buttons have moved up by one.
  ui::View::animate(kAnimationDuration, [weak = weakSelf()] {
    if (auto self = std::static_pointer_cast<TQOptionBar>(weak.lock())) self->layoutButtons();
  });
  ui::View::animate(kAnimationDuration, kAnimationDuration, 0, [button] { button->setAlpha(1); });
}

void TQOptionBar::removeItemAtIndex(uint64_t index) {
  if (index >= items_.size()) return;
  // Done while the index still names this button; after the erase it would name the next one.
  buttons_[index]->removeFromSuperview();
  items_.erase(items_.begin() + std::ptrdiff_t(index));
  buttons_.erase(buttons_.begin() + std::ptrdiff_t(index));
  ui::View::animate(kAnimationDuration, [weak = weakSelf()] {
    if (auto self = std::static_pointer_cast<TQOptionBar>(weak.lock())) self->layoutButtons();
  });
}

void TQOptionBar::removeItem(const TQOptionBarItem* item) {
  // Compares addresses, not contents, so an equal copy of an item is not found and nothing is
  // removed.
  auto found = std::find_if(items_.begin(), items_.end(),
                            [item](const auto& candidate) { return candidate.get() == item; });
  if (found != items_.end()) removeItemAtIndex(uint64_t(found - items_.begin()));
}

std::shared_ptr<TQOptionBarItem> TQOptionBar::itemAtIndex(uint64_t index) const {
  return index < items_.size() ? items_[index] : nullptr;
}

std::shared_ptr<ui::Button> TQOptionBar::itemViewAtIndex(uint64_t index) const {
  // kNotFound is past the end as well, so asking for the selected button with no selection gives
  // nullptr.
  return index < buttons_.size() ? buttons_[index] : nullptr;
}

void TQOptionBar::layoutButtons() {
  const ui::Rect area = scrollView_->bounds();
  const auto hidden = std::count_if(buttons_.begin(), buttons_.end(),
                                    [](const auto& button) { return button->isHidden(); });
  const int visible = int(buttons_.size()) - int(hidden);
  // At a width of 375, three visible options get 365 / 3, about 121.7 each, and seven get 365 / 5
  // = 73 each. The lower bound of 1 avoids a division by zero when none is visible.
  const double cell = (area.width() - kRightGap) / double(std::clamp(visible, 1, kOptionsAcross));
  double contentRight = 0;
  int k = 0;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    auto& button = *buttons_[i];
    const auto& item = *items_[i];
    // Counts hidden buttons too, so the tag stays a valid index into items_; k counts the visible
    // cells alone.
    button.setTag(int(i));
    if (button.isHidden()) {
      button.setFrame({});
      continue;
    }
    const double p = item.padding;
    // With a cell of 73 and a padding of 4, the second visible button starts at 77 and is 65 wide.
    button.setFrame({k * cell + p, p, cell - 2 * p, area.height() - 2 * p});
    ++k;
    contentRight = button.frame().maxX();
    const double title = titleWidth(item);
    if (item.title && item.image) {
      // The image above the title.
      const double imageWidth = item.image->size().width;
      // Image and title normally sit side by side. The negative side insets cancel the room each
      // takes from the other, so both centre, while 26 pushes the title down and -12 lifts the
      // image.
      button.setTitleEdgeInsets({26, -imageWidth, 0, 0});
      button.setImageEdgeInsets({-12, 0, 0, -title});
    }
    if (item.normalImg) {
      // The image right of the title.
      const double imageWidth = item.normalImg->size().width;
      // Swaps the two: with a title 30 wide and an image 12 wide, the title moves 12 left and the
      // image 30 right.
      button.setTitleEdgeInsets({0, -imageWidth, 0, imageWidth});
      button.setImageEdgeInsets({0, title, 0, -title});
    }
  }
  // Seven cells of 73 give 511, which scrolls in a width of 375; fewer options are raised to the
  // full width and do not.
  scrollView_->setContentSize({std::max(contentRight, area.width()), area.height()});
}

void TQOptionBar::onTap(ui::Control& sender) { selectItemAtIndex(uint64_t(sender.tag())); }

// Selecting the current option again still tells the delegate, though the slider stays put. With
// isPerform false the delegate is not called.
void TQOptionBar::selectItemAtIndex(uint64_t index, bool isPerform) {
  if (index >= buttons_.size()) return;
  // Before the new button is selected, so that choosing the same option again leaves it selected.
  if (auto previous = itemViewAtIndex(selectedItemIndex_)) previous->setSelected(false);
  auto& button = *buttons_[index];
  selectedItemIndex_ = uint64_t(button.tag());
  button.setSelected(true);
  if (slider_ && lastSelectedItemIndex_ != selectedItemIndex_) moveSlider(button, *items_[index]);
  // The delegate may still read where the user came from.
  if (isPerform) {
    if (auto delegate = this->delegate()) delegate->optionBarDidSelectAtIndex(*this, index);
  }
  // Going from option 0 to 2, the delegate sees 0 as the last index and 2 as the selected one;
  // afterwards both are 2.
  lastSelectedItemIndex_ = selectedItemIndex_;
}

void TQOptionBar::moveSlider(ui::Button& button, const TQOptionBarItem& item) {
  ui::Rect frame = slider_->frame();
  if (isAutoAdjustSlider_) frame.size.width = titleWidth(item);
  const ui::Rect cell = button.frame();
  // Centres the slider and keeps its y and height: one 33 wide under a cell from 146 to 219 starts
  // at 166.
  frame.origin.x = cell.minX() + (cell.width() - frame.width()) / 2;
  if (slider_->superview().get() == this) {
    ui::View::animate(kAnimationDuration, [slider = slider_, frame] { slider->setFrame(frame); });
  } else {
    // Not yet on the bar: placed at once, so it does not slide in from wherever its owner had it.
    slider_->setFrame(frame);
    addSubview(slider_);
  }
}

void TQOptionBar::selectItem(const TQOptionBarItem* item) {
  auto found = std::find_if(items_.begin(), items_.end(),
                            [item](const auto& candidate) { return candidate.get() == item; });
  if (found != items_.end()) selectItemAtIndex(uint64_t(found - items_.begin()));
}

void TQOptionBar::cancelSelected() {
  auto selected = itemViewAtIndex(selectedItemIndex_);
  if (selectedItemIndex_ == kNotFound) return;
  if (selected) selected->setSelected(false);
  // Both are reset so that choosing the same option next counts as a change and moveSlider puts
  // the slider back.
  selectedItemIndex_ = lastSelectedItemIndex_ = kNotFound;
  if (slider_) slider_->removeFromSuperview();
}

// The remaining buttons close the gap but keep their indexes: with option 1 of three hidden,
// option 2 fills the second cell and still reports 2.
void TQOptionBar::hiddenWithIndex(uint64_t index, bool isHidden) {
  if (index >= buttons_.size()) return;
  buttons_[index]->setHidden(isHidden);
  layoutButtons();
}

void TQOptionBar::enabledWithIndex(uint64_t index, bool isEnabled) {
  if (index < buttons_.size()) buttons_[index]->setEnabled(isEnabled);
}

void TQOptionBar::enabledAll(bool isEnabled) {
  for (auto& button : buttons_) button->setEnabled(isEnabled);
}

void TQOptionBar::setBadgeAtIndex(uint64_t index, int64_t badgeValue) {
  if (index >= buttons_.size()) return;
  auto& button = buttons_[index];
  // Removed first so that badges don't pile up. The comparison with the button itself guards
  // against a button whose own tag equals kBadgeTag.
  if (auto old = button->viewWithTag(kBadgeTag); old && old != button) old->removeFromSuperview();
  if (badgeValue <= 0) return;
  auto badge = ui::BadgeView::create(button, ui::BadgeAlignment::TopRight);
  badge->setBadgeTextFont(ui::Font::systemFont(11));
  badge->setBadgePositionAdjustment({-10, 10});
  // 99 is still shown as a number; 100 becomes "99+".
  badge->setBadgeText(badgeValue > 99 ? "99+" : std::to_string(badgeValue));
  badge->setTag(kBadgeTag);
}
