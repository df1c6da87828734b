/*
 * Keeps a row of items edge to edge in a scrolling content view and tracks a single selection.
 * arrItems_ gives the order, and each item's tag repeats its position there; selection and removal
 * read the tag, so a change of the list has to renumber it, through adjustTabItems or addItem.
 * Taps and calls by index both end in selectItem, which updates the items and the stored selection
 * before telling the delegate. Items passed to create also call back when their title or badge
 * changes, and the bar then lays out again.
 */
#include "app/uikit/TQTabBar.h"

#include <algorithm>

#include "app/uikit/AMBlurView.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/screen.h"

QV_REGISTER_CLASS(TQTabBar)

std::shared_ptr<TQTabBar> TQTabBar::create(
    const std::vector<std::shared_ptr<TQTabBarItem>>& items) {
  auto bar = ui::makeView<TQTabBar>({0, 0, ui::Screen::main().bounds().width(), kEmptyHeight});
  bar->build(items);
  return bar;
}

void TQTabBar::build(const std::vector<std::shared_ptr<TQTabBarItem>>& items) {
  setBackgroundColor(ui::Color::clear());
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setUserInteractionEnabled(true);
  arrItems_ = items;
  vTabContent_ = ui::View::create();

  double x = 0;
  // An empty bar keeps the height it was made with.
  double height = items.empty() ? kEmptyHeight : items.front()->frame().height();
  // Items 75, 75 and 100 wide start at 0, 75 and 150 and leave x at 250, the content width. The
  // origins they came with are discarded.
  for (size_t i = 0; i < arrItems_.size(); ++i) {
    auto& item = *arrItems_[i];
    const ui::Size size = item.frame().size;
    item.setTag(static_cast<int>(i));
    item.setFrame({{x, 0}, size});
    vTabContent_->addSubview(arrItems_[i]);
    x += size.width;
    height = std::max(height, size.height);
    watchItem(item);
  }
  const double width = ui::Screen::main().bounds().width();
  setFrame({0, 0, width, height});
  setContentSize({x, height});
  vTabContent_->setFrame({0, 0, x, height});
  vTabContent_->setBackgroundColor(ui::Color::clear());
  // Every touch reaches the bar, whose recogniser finds the item.
  vTabContent_->setUserInteractionEnabled(false);
  addSubview(vTabContent_);

  auto tap = ui::TapGestureRecognizer::create();
  std::weak_ptr<TQTabBar> weak = weakSelf();
  tap->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
    if (auto bar = weak.lock()) bar->singleTapGesture(recognizer);
  });
  // The tap only observes: touches are not cancelled when it is recognised, nor is their start
  // held back while it decides.
  tap->setCancelsTouchesInView(false);
  tap->setDelaysTouchesBegan(false);
  tap->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
  singleTapGesture_ = tap;
  addGestureRecognizer(tap);
  previousSelectedIndex_ = kNoneSelected;
}

// The item has already set its new width when it calls back, so adjustTabItems only has to move
// items. The weak pointer keeps the items from holding the bar that holds them.
void TQTabBar::watchItem(TQTabBarItem& item) {
  std::weak_ptr<TQTabBar> weak = weakSelf();
  auto relayout = [weak](TQTabBarItem&) {
    if (auto bar = weak.lock()) bar->adjustTabItems();
  };
  item.setBlockTitleDidChange(relayout);
  item.setBlockBadgeValueDidChange(relayout);
}

void TQTabBar::singleTapGesture(ui::GestureRecognizer& recognizer) {
  if (recognizer.state() != ui::GestureRecognizerState::Ended) return;
  // The point is in the content view's coordinates, like the item frames, so scrolling needs no
  // correction: with the bar scrolled by 100, a tap 20 from its left edge is at 120.
  if (auto item = itemAtTapLocation(recognizer.locationInView(vTabContent_.get()))) {
    selectItem(item);
  }
}

std::shared_ptr<TQTabBarItem> TQTabBar::itemAtTapLocation(const ui::Point& point) const {
  for (const auto& item : arrItems_) {
    if (item->frame().contains(point)) return item;
  }
  return nullptr;
}

void TQTabBar::selectItemAtIndex(uint64_t index) {
  // kNotFound fails this test too, so the result of a lookup can be passed straight in.
  if (index >= arrItems_.size()) return;
  selectItem(arrItems_[index]);
}

void TQTabBar::selectItem(const std::shared_ptr<TQTabBarItem>& item) {
  if (!item) return;
  // Compares positions, not pointers, so the tags must be up to date.
  if (static_cast<uint64_t>(item->tag()) == previousSelectedIndex_) return;
  item->setSelected(true);
  for (const auto& other : arrItems_) {
    if (other->tag() != item->tag()) other->setSelected(false);
  }
  // Stored before the delegate is told, so it reads the new selection and may itself select
  // another item.
  previousSelectedIndex_ = static_cast<uint64_t>(item->tag());
  selectedItem_ = item;
  didSelectItem();
}

void TQTabBar::didSelectItem() {
  auto delegate = tabBarDelegate();
  if (!delegate || !delegate->respondsToDidSelectItem() || !selectedItem_) return;
  // The delegate may drop the bar or clear the selection during the call; these two locals keep
  // both arguments valid until it returns.
  auto keep = self();
  auto item = selectedItem_;
  delegate->tabBarDidSelectItem(*this, *item);
}

void TQTabBar::unSelectItemAtIndex(uint64_t index) {
  if (index >= arrItems_.size()) return;
  arrItems_[index]->setSelected(false);
  // With no index stored, the next tap on this same item counts as a new selection and reaches the
  // delegate.
  previousSelectedIndex_ = kNoneSelected;
  if (selectedItem_ && static_cast<uint64_t>(selectedItem_->tag()) == index) {
    selectedItem_ = nullptr;
  }
}

void TQTabBar::unSelectItem(const std::shared_ptr<TQTabBarItem>& item) {
  if (item) unSelectItemAtIndex(static_cast<uint64_t>(item->tag()));
}

void TQTabBar::unSelectAllItems() {
  const auto items = arrItems_;
  for (const auto& item : items) unSelectItemAtIndex(static_cast<uint64_t>(item->tag()));
}

void TQTabBar::unSelectItemWithFilterType(int64_t filterType) {
  // An unknown type yields null, which unSelectItem ignores.
  unSelectItem(itemWithFilterType(filterType));
}

void TQTabBar::setTitle(const std::string& title, uint64_t index) {
  if (index >= arrItems_.size()) return;
  arrItems_[index]->setTitle(title);
  // Called here as well, so the layout does not depend on the item having a callback; a second
  // pass gives the same result.
  adjustTabItems();
}

void TQTabBar::setBadgeValue(const std::optional<std::string>& value, uint64_t index) {
  if (index >= arrItems_.size()) return;
  arrItems_[index]->setBadgeValue(value);
  adjustTabItems();
}

void TQTabBar::showRedPoint(bool show, uint64_t index) {
  if (index >= arrItems_.size()) return;
  // The dot takes no room of its own, so no new layout is needed.
  arrItems_[index]->showRedPoint(show);
}

std::shared_ptr<TQTabBarItem> TQTabBar::itemAtIndex(uint64_t index) const {
  return index < arrItems_.size() ? arrItems_[index] : nullptr;
}

std::shared_ptr<TQTabBarItem> TQTabBar::itemWithFilterType(int64_t filterType) const {
  const uint64_t index = getIndexWithFilterViewStyle(filterType);
  return index == kNotFound ? nullptr : arrItems_[index];
}

uint64_t TQTabBar::getIndexWithFilterViewStyle(int64_t filterType) const {
  for (size_t i = 0; i < arrItems_.size(); ++i) {
    if (arrItems_[i]->filterType() == filterType) return i;
  }
  return kNotFound;
}

uint64_t TQTabBar::getIndexWithTabBarItemTitle(const std::string& title) const {
  for (size_t i = 0; i < arrItems_.size(); ++i) {
    if (arrItems_[i]->title() == title) return i;
  }
  return kNotFound;
}

void TQTabBar::addItem(const std::shared_ptr<TQTabBarItem>& item) {
  if (!item) return;
  double x = 0;
  if (!arrItems_.empty()) {
    // The former last item now has a neighbour, so its line appears, while the new last one's is
    // hidden below.
    arrItems_.back()->setShowDividingLine(true);
    x = arrItems_.back()->frame().maxX();
  }
  item->setTag(static_cast<int>(arrItems_.size()));
  item->setFrame({{x, 0}, item->frame().size});
  arrItems_.push_back(item);
  vTabContent_->addSubview(item);
  item->setShowDividingLine(false);
  // An item 75 wide added after one ending at 250 starts there and makes the content 325 wide; the
  // height stays the bar's.
  setContentSize({item->frame().maxX(), frame().height()});
}

void TQTabBar::addItems(const std::vector<std::shared_ptr<TQTabBarItem>>& items) {
  for (const auto& item : items) addItem(item);
}

void TQTabBar::insertItem(const std::shared_ptr<TQTabBarItem>& item, uint64_t index) {
  // An index equal to the count is allowed and appends.
  if (!item || index > arrItems_.size()) return;
  arrItems_.insert(arrItems_.begin() + static_cast<std::ptrdiff_t>(index), item);
  vTabContent_->addSubview(item);
  adjustTabItems();
}

void TQTabBar::removeItem(const std::shared_ptr<TQTabBarItem>& item) {
  // The tag alone picks what is removed, so the item must be one of this bar's.
  if (item) removeItemAtIndex(static_cast<uint64_t>(item->tag()));
}

void TQTabBar::removeItemAtIndex(uint64_t index) {
  if (index >= arrItems_.size()) return;
  arrItems_[index]->removeFromSuperview();
  arrItems_.erase(arrItems_.begin() + static_cast<std::ptrdiff_t>(index));
  // Closes the gap and renumbers: after item 1 of three is removed, the former item 2 has tag 1.
  adjustTabItems();
}

void TQTabBar::removeAllItems() {
  if (arrItems_.empty()) return;
  for (const auto& item : arrItems_) item->removeFromSuperview();
  arrItems_.clear();
  adjustTabItems();
}

void TQTabBar::updateItems(const std::vector<std::shared_ptr<TQTabBarItem>>& items) {
  if (items.empty()) return;
  // Removal comes first because addItem numbers and places each item after those already there.
  removeAllItems();
  addItems(items);
}

void TQTabBar::adjustTabItems() {
  double x = 0;
  for (size_t i = 0; i < arrItems_.size(); ++i) {
    auto& item = *arrItems_[i];
    item.setTag(static_cast<int>(i));
    item.setFrame({{x, 0}, item.frame().size});
    x += item.frame().width();
  }
  if (!arrItems_.empty()) arrItems_.back()->setShowDividingLine(false);
  setContentSize({x, frame().height()});
}

void TQTabBar::setShowDividingLine(bool show) {
  showDividingLine_ = show;
  for (size_t i = 0; i < arrItems_.size(); ++i) {
    // With four items the flag applies to 0, 1 and 2, while 3 has its line hidden either way.
    arrItems_[i]->setShowDividingLine(show && i + 1 < arrItems_.size());
  }
}

void TQTabBar::setEnableBlurStyle(bool enable) {
  enableBlurStyle_ = enable;
  if (enable) {
    if (viewWithTag(kBlurViewTag)) return;  // one blur behind the items
    auto blur = AMBlurView::create({frame().origin, contentSize()});
    blur->setIsEnableBlur(true);
    blur->setUserInteractionEnabled(false);
    blur->setTag(kBlurViewTag);
    addSubview(blur);
    // Sent behind the items so that it does not cover them; with interaction off it takes no taps
    // either.
    sendSubviewToBack(blur.get());
  } else if (auto blur = viewWithTag(kBlurViewTag)) {
    blur->removeFromSuperview();
  }
}

std::optional<bool> TQTabBar::gestureRecognizerShouldRecognizeSimultaneously(
    ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) {
  // Matches by address the scroll view's pan and the bar's tap. One of them in the pair is enough,
  // so both also work alongside recognisers of other views.
  auto isOurs = [this](const ui::GestureRecognizer& r) {
    return &r == panGestureRecognizer().get() || &r == singleTapGesture_.get();
  };
  return isOurs(recognizer) || isOurs(other);
}
