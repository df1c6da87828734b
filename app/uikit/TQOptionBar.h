#pragma once
// A horizontal bar of options, one button each, one of them selected, on a blurred background.
// Up to five visible options share the width; more make the bar scroll. An optional slider (an
// underline the owner makes, already at its height and colour) moves under each new selection.
//
//   auto bar = TQOptionBar::create({0, 64, 375, 40}, underline);
//   bar->setDelegate(self);
//   bar->setItems({item("全部"), item("在售"), item("已售")});
//   bar->selectItemAtIndex(0);

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uikit/AMBlurView.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"

class TQOptionBar;

namespace ui {
class Button;
class Control;
class Image;
class ScrollView;
}  // namespace ui

// One option: what its button shows. Fields the bar does not read are kept for the owner.
struct TQOptionBarItem {
  std::optional<ui::Font> titleFont;
  // Without a title the button gets no title, font or title colours.
  std::optional<std::string> title;
  std::optional<std::string> titleSelected;
  std::optional<std::string> titleHighlighted;
  std::shared_ptr<ui::Image> image;
  std::shared_ptr<ui::Image> imageSelected;
  std::shared_ptr<ui::Image> imageHighlighted;
  // Drawn right of the title in the normal state, in place of `image`.
  std::shared_ptr<ui::Image> normalImg;
  std::optional<ui::Color> titleColor;
  std::optional<ui::Color> titleColorSelected;
  // Kept at the button's left (right) edge as it resizes.
  std::shared_ptr<ui::View> leftView;
  std::shared_ptr<ui::View> rightView;
  bool isSelected = false;
  std::weak_ptr<void> tag;
  // Inset of the button in its cell on all four sides.
  double padding = 0;
  // A hairline at the button's right edge (items given through setItems only).
  bool isShowRightSeparateLine = false;
  int64_t filterType = 0;
};

class TQOptionBarDelegate {
 public:
  virtual ~TQOptionBarDelegate() = default;
  virtual void optionBarDidSelectAtIndex(TQOptionBar& bar, uint64_t index) = 0;
};

class TQOptionBar : public AMBlurView {
  QV_CLASS(TQOptionBar, AMBlurView)

 public:
  static constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());
  static constexpr int kBadgeTag = 48059;
  static constexpr double kAnimationDuration = 0.2;

  static std::shared_ptr<TQOptionBar> create(const ui::Rect& frame,
                                             std::shared_ptr<ui::View> sliderView = nullptr);
  void initWithFrame(const ui::Rect& frame) override;

  const std::vector<std::shared_ptr<TQOptionBarItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<TQOptionBarItem>> items);
  void addItem(std::shared_ptr<TQOptionBarItem> item);
  // At an index from 0 to the count, animated; other indexes are ignored.
  void insertItem(std::shared_ptr<TQOptionBarItem> item, uint64_t index);
  void removeItemAtIndex(uint64_t index);
  void removeItem(const TQOptionBarItem* item);
  std::shared_ptr<TQOptionBarItem> itemAtIndex(uint64_t index) const;
  std::shared_ptr<ui::Button> itemViewAtIndex(uint64_t index) const;

  // Selects as a tap would, telling the delegate. Indexes at or past the count are ignored.
  void selectItemAtIndex(uint64_t index) { selectItemAtIndex(index, true); }
  void selectItemAtIndex(uint64_t index, bool isPerform);
  void selectItem(const TQOptionBarItem* item);
  // Clears the selection and takes the slider off the bar.
  void cancelSelected();
  void hiddenWithIndex(uint64_t index, bool isHidden);
  void enabledWithIndex(uint64_t index, bool isEnabled);
  void enabledAll(bool isEnabled);
  // 0 removes the badge; above 99 it reads "99+".
  void setBadgeAtIndex(uint64_t index, int64_t badgeValue);

  uint64_t selectedItemIndex() const { return selectedItemIndex_; }
  uint64_t lastSelectedItemIndex() const { return lastSelectedItemIndex_; }
  bool isAutoAdjustSlider() const { return isAutoAdjustSlider_; }
  void setIsAutoAdjustSlider(bool adjust) { isAutoAdjustSlider_ = adjust; }
  std::shared_ptr<TQOptionBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQOptionBarDelegate> delegate);
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::View>& sliderView() const { return slider_; }

 private:
  std::shared_ptr<ui::Button> makeButton(const TQOptionBarItem& item);
  void addSeparator(ui::Button& button);
  void layoutButtons();
  void onTap(ui::Control& sender);
  void moveSlider(ui::Button& button, const TQOptionBarItem& item);

  std::vector<std::shared_ptr<TQOptionBarItem>> items_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> slider_;
  uint64_t selectedItemIndex_ = kNotFound;
  uint64_t lastSelectedItemIndex_ = kNotFound;
  bool isAutoAdjustSlider_ = false;
  std::weak_ptr<TQOptionBarDelegate> delegate_;
};
