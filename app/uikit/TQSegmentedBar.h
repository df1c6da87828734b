#pragma once
// A bar of equal text segments with a marker under the chosen one and an optional "NEW" mark after
// the last segment's caption. Look 0: grey captions, the chosen one blue and larger, a thin blue
// underline as wide as its caption. Look 1: a background picture, yellow captions, a yellow pill
// behind the chosen segment, its caption red. A tap tells the delegate; the owner restyles with
// selectItemAtIndex.
//
//   auto bar = TQSegmentedBar::create({0, 64, 375, 44});
//   bar->setItems({"全部", "在售", "已售"});
//   bar->setDelegate(self());

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class TQSegmentedBar;

class TQSegmentedBarDelegate {
 public:
  virtual ~TQSegmentedBarDelegate() = default;
  // Optional: answers whether the delegate takes segmentedBar:didSelectAtIndex:.
  virtual bool respondsToDidSelectAtIndex() const { return true; }
  virtual void segmentedBarDidSelectAtIndex(TQSegmentedBar& bar, int64_t index) = 0;
};

class TQSegmentedBar : public ui::View {
  QV_CLASS(TQSegmentedBar, ui::View)

 public:
  static constexpr int kSegmentTagBase = 300;
  static constexpr double kMoveDuration = 0.25;

  // Look 0 with a hairline along the bottom edge.
  static std::shared_ptr<TQSegmentedBar> create(const ui::Rect& frame);
  // The given look, without a hairline; look 1 puts its background picture behind.
  static std::shared_ptr<TQSegmentedBar> create(const ui::Rect& frame, uint64_t stype);

  uint64_t stype() const { return stype_; }
  int64_t currentIndex() const { return currentIndex_; }
  void setCurrentIndex(int64_t index) { currentIndex_ = index; }
  const std::vector<std::string>& arrItems() const { return arrItems_; }
  const std::shared_ptr<ui::View>& vSlider() const { return vSlider_; }
  const std::shared_ptr<ui::ImageView>& ivIcon() const { return ivIcon_; }
  std::shared_ptr<TQSegmentedBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TQSegmentedBarDelegate>& delegate) {
    delegate_ = delegate;
  }

  // Builds the marker and the segments; an empty list builds neither (nor the "NEW" mark).
  void setItems(const std::vector<std::string>& items);
  // Restyles for the index, then handles it as a tap on that segment.
  void selectItemAtIndex(uint64_t index);
  void isShowIcon(bool show);

  void onClickOptionBar(ui::Button& segment);
  std::shared_ptr<ui::ImageView> createIcon(ui::Button& segment);

 private:
  void createHorizontalLine();
  void createBg();
  void createSliderView();
  void createButton();
  void updateSegmentedItemAtIndex(uint64_t index);
  static double captionWidth(ui::Button& segment);

  uint64_t stype_ = 0;
  int64_t currentIndex_ = 0;
  std::vector<std::string> arrItems_;
  std::shared_ptr<ui::View> vSlider_;
  std::shared_ptr<ui::ImageView> ivIcon_;
  std::weak_ptr<TQSegmentedBarDelegate> delegate_;
};
