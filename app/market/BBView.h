#pragma once
// A cloud of short texts as rounded bubble buttons flowing left to right in rows. A fill replaces
// every bubble and fades the new ones in one after another; taps go to the delegate, which reads
// the title in the bubble and its index in the bubble's tag. Style 0 bubbles are plain tags that
// can carry a red count badge on their top-right corner; style 1 bubbles are single-choice.
//
//   auto cloud = BBView::create({0, 41, 320, 138}, BBView::kStylePlain);
//   cloud->setDelegate(self());   // held weakly
//   cloud->fillBubbleViewWithButtons({"奥迪", "宝马"}, ui::Color::clear(), grey, 14);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/ui/color.h"
#include "platform/ui/view.h"

class BBView;

namespace ui {
class Button;
class Control;
class Label;
}  // namespace ui

class BBDelegate {
 public:
  virtual ~BBDelegate() = default;
  virtual void bbViewDidClickBubbleButton(BBView& view, ui::Button& button) = 0;
};

class BBView : public ui::View {
  QV_CLASS(BBView, ui::View)

 public:
  static constexpr uint64_t kStylePlain = 0;
  static constexpr uint64_t kStyleChoice = 1;
  static constexpr int kBadgeTagBase = 33232232;
  static constexpr float kFadeInterval = 0.034f;

  static std::shared_ptr<BBView> create(const ui::Rect& frame, uint64_t style = kStylePlain);
  explicit BBView(uint64_t style = kStylePlain) : style_(style) {}

  std::shared_ptr<BBDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<BBDelegate> delegate);
  uint64_t style() const { return style_; }
  // 0: no limit; otherwise bubbles whose bottom would lie below it are left out.
  double maxHeight() const { return maxHeight_; }
  void setMaxHeight(double height) { maxHeight_ = height; }
  // Every bubble, in title order.
  const std::vector<std::shared_ptr<ui::Button>>& arrBubbleButtons() const { return bubbles_; }
  // The bubbles still waiting to fade in.
  const std::vector<std::shared_ptr<ui::Button>>& arrButtons() const { return waiting_; }

  // Replaces every bubble (and every count badge) and fades the new ones in.
  void fillBubbleViewWithButtons(const std::vector<std::string>& titles, const ui::Color& bgColor,
                                 const ui::Color& textColor, float fontSize);
  void showBubbleButtonsWithInterval(float interval);
  // Fades out and removes every bubble, last first.
  void removeBubbleButtonsWithInterval(float interval);
  // Keyword → count: badges on the bubbles whose count is above 0 (style 0 only).
  void setSearchRecommendCount(const base::Json& counts);
  void removeRecommendCountLabel();
  // The bottom edge of the last bubble; 0 when there is none.
  double getBubbleViewMaxY() const;

  void setButtonSelectAtIndex(int index);
  void unSelectButtonsAll();
  // The first selected bubble's index; -1 when none.
  int selectedButtonIndex() const;

 private:
  double gap() const;
  std::shared_ptr<ui::Button> makeBubble(const std::string& title, int index,
                                         const ui::Color& bgColor, const ui::Color& textColor,
                                         float fontSize);
  void fadeInNext(float interval, uint64_t chain);
  void fadeOutNext(float interval, uint64_t chain);
  void onClickBubble(ui::Control& sender);

  uint64_t style_;
  double maxHeight_ = 0;
  std::weak_ptr<BBDelegate> delegate_;
  std::vector<std::shared_ptr<ui::Button>> bubbles_;
  std::vector<std::shared_ptr<ui::Button>> waiting_;
  std::vector<std::shared_ptr<ui::Label>> badges_;
  // A fill or a removal starts a new chain; the chain it replaces stops at its next step.
  uint64_t chain_ = 0;
};
