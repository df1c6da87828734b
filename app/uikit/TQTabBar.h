#pragma once
// The horizontal, scrolling bar of TQTabBarItems: the five tabs of the main screen and the filter
// headings above the car lists. It lays the items out edge to edge, keeps at most one selected,
// turns taps into selections and tells its delegate, and lays itself out again when an item
// changes width. Nothing selected is the index 19881.
//
//   auto bar = TQTabBar::create(items);
//   bar->setTabBarDelegate(self());
//   bar->selectItemAtIndex(0);

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/TQTabBarItem.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/scroll_view.h"

class TQTabBar;

class TQTabBarDelegate {
 public:
  virtual ~TQTabBarDelegate() = default;
  // Optional: answers whether the delegate takes tabBar:didSelectItem:.
  virtual bool respondsToDidSelectItem() const { return true; }
  virtual void tabBarDidSelectItem(TQTabBar& bar, TQTabBarItem& item) = 0;
};

class TQTabBar : public ui::ScrollView, public ui::GestureRecognizerDelegate {
  QV_CLASS(TQTabBar, ui::ScrollView)

 public:
  static constexpr uint64_t kNoneSelected = 19881;
  static constexpr uint64_t kNotFound = std::numeric_limits<int64_t>::max();
  static constexpr int kBlurViewTag = 2003;
  static constexpr double kEmptyHeight = 44;

  // The screen's width, as high as the tallest item; with no items 44 high, empty.
  static std::shared_ptr<TQTabBar> create(const std::vector<std::shared_ptr<TQTabBarItem>>& items);

  uint64_t selectedIndex() const { return previousSelectedIndex_; }
  size_t itemCount() const { return arrItems_.size(); }
  const std::vector<std::shared_ptr<TQTabBarItem>>& arrItems() const { return arrItems_; }
  const std::shared_ptr<TQTabBarItem>& selectedItem() const { return selectedItem_; }

  // Selecting the selected item again does nothing and tells nobody.
  void selectItemAtIndex(uint64_t index);
  void selectItem(const std::shared_ptr<TQTabBarItem>& item);
  void setSelectedItem(const std::shared_ptr<TQTabBarItem>& item) { selectItem(item); }
  // Marks the item unselected and the bar as having no selection; the delegate hears nothing.
  void unSelectItemAtIndex(uint64_t index);
  void unSelectItem(const std::shared_ptr<TQTabBarItem>& item);
  void unSelectAllItems();
  void unSelectItemWithFilterType(int64_t filterType);

  void setTitle(const std::string& title, uint64_t index);
  void setBadgeValue(const std::optional<std::string>& value, uint64_t index);
  void showRedPoint(bool show, uint64_t index);

  std::shared_ptr<TQTabBarItem> itemAtIndex(uint64_t index) const;
  std::shared_ptr<TQTabBarItem> itemWithFilterType(int64_t filterType) const;
  // kNotFound when no item matches.
  uint64_t getIndexWithFilterViewStyle(int64_t filterType) const;
  uint64_t getIndexWithTabBarItemTitle(const std::string& title) const;

  void addItem(const std::shared_ptr<TQTabBarItem>& item);
  void addItems(const std::vector<std::shared_ptr<TQTabBarItem>>& items);
  void insertItem(const std::shared_ptr<TQTabBarItem>& item, uint64_t index);
  void removeItem(const std::shared_ptr<TQTabBarItem>& item);
  void removeItemAtIndex(uint64_t index);
  void removeAllItems();
  // Replaces all items; an empty list leaves the bar as it is.
  void updateItems(const std::vector<std::shared_ptr<TQTabBarItem>>& items);
  // Re-tags the items, places them edge to edge and hides the last one's dividing line.
  void adjustTabItems();

  bool showDividingLine() const { return showDividingLine_; }
  void setShowDividingLine(bool show);
  bool enableBlurStyle() const { return enableBlurStyle_; }
  void setEnableBlurStyle(bool enable);

  std::shared_ptr<TQTabBarDelegate> tabBarDelegate() const { return tabBarDelegate_.lock(); }
  void setTabBarDelegate(const std::shared_ptr<TQTabBarDelegate>& delegate) {
    tabBarDelegate_ = delegate;
  }

  // The first item whose frame holds the point (content coordinates).
  std::shared_ptr<TQTabBarItem> itemAtTapLocation(const ui::Point& point) const;

  std::optional<bool> gestureRecognizerShouldRecognizeSimultaneously(
      ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

 private:
  void build(const std::vector<std::shared_ptr<TQTabBarItem>>& items);
  void singleTapGesture(ui::GestureRecognizer& recognizer);
  void didSelectItem();
  void watchItem(TQTabBarItem& item);

  std::shared_ptr<ui::GestureRecognizer> singleTapGesture_;
  std::shared_ptr<ui::View> vTabContent_;
  uint64_t previousSelectedIndex_ = kNoneSelected;
  std::vector<std::shared_ptr<TQTabBarItem>> arrItems_;
  std::weak_ptr<TQTabBarDelegate> tabBarDelegate_;
  bool showDividingLine_ = false;
  bool enableBlurStyle_ = false;
  std::shared_ptr<TQTabBarItem> selectedItem_;
};
