#pragma once
// A row of the filter history: the search's brands (the first, with a badge counting them), its
// conditions on one or two lines, and at the right the subscribe area ("订阅" or "已订阅"). Swiped
// left it shows its owner's utility buttons.
//
//   auto cell = TQMultiFilterHistoryCell::create("filterHistoryCell", width);
//   cell->makeView(entry, subscribed);

#include <functional>
#include <memory>
#include <string>

#include "app/market/TQMultiFilterHistory.h"
#include "platform/ui/swipeable_table_view_cell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TQMultiFilterHistoryCell : public ui::SwipeableTableViewCell {
  QV_CLASS(TQMultiFilterHistoryCell, ui::SwipeableTableViewCell)

 public:
  static constexpr const char* kSubscribeText = "订阅";
  static constexpr const char* kSubscribedText = "已订阅";
  static constexpr const char* kAllBrands = "全部品牌";
  static constexpr double kAttentionWidth = 60;

  static std::shared_ptr<TQMultiFilterHistoryCell> create(const std::string& reuseIdentifier,
                                                          double width);
  TQMultiFilterHistoryCell(std::string reuseIdentifier, double width);
  void initWithFrame(const ui::Rect& frame) override;

  // 55 without conditions, 70 with, 95 when the further conditions are several.
  static double rowHeight(const TQMultiFilterHistory::Conditions& entry);
  // Fills the row from `entry`, showing it subscribed or not.
  void makeView(const TQMultiFilterHistory::Conditions& entry, bool subscribed);
  // True asks to unsubscribe, false to subscribe.
  void setBlockAttention(std::function<void(bool unsubscribe)> block) {
    blockAttention_ = std::move(block);
  }
  void onClickBtnAttention();
  void setHighlighted(bool highlighted, bool animated) override;

 private:
  double width_;
  std::shared_ptr<ui::Label> labBrand_;
  std::shared_ptr<ui::Label> labBrandCount_;
  std::shared_ptr<ui::Label> labFilter_;
  std::shared_ptr<ui::Label> labFilterOther_;
  std::shared_ptr<ui::ImageView> viAttention_;
  std::shared_ptr<ui::Label> labAttention_;
  std::shared_ptr<ui::Button> btnAttention_;
  std::shared_ptr<ui::View> attentionLine_;
  std::shared_ptr<ui::View> vLine_;
  std::function<void(bool)> blockAttention_;
};
