#pragma once
// A row of the filter screen: a filter with a summary of its choices on the right (a count badge
// once two or more are chosen, the arrow otherwise), or a switch of the switch group. Every fill
// sets every view again, so a reused row shows nothing of its earlier node.
//
//   auto cell = TQMultiFilterCell::create(ui::TableViewCellStyle::Default, "filterCell");
//   cell->setDelegate(self);
//   cell->makeCellWithModel(node, path, style);

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/index_path.h"
#include "platform/ui/table_view_cell.h"

struct TQFilterItemModel;
class TQMultiFilterCell;
namespace ui {
class BadgeView;
class Control;
class ImageView;
class Label;
class Switch;
}  // namespace ui

class TQMultiFilterCellDelegate {
 public:
  virtual ~TQMultiFilterCellDelegate() = default;
  // A switch row was turned; the node's flag already follows the switch.
  virtual void multiFilterCell(TQMultiFilterCell& cell, std::shared_ptr<TQFilterItemModel> item,
                               bool on, const std::optional<std::string>& key) = 0;
};

class TQMultiFilterCell : public ui::TableViewCell {
  QV_CLASS(TQMultiFilterCell, ui::TableViewCell)

 public:
  static constexpr double kRowHeight = 44;
  static constexpr const char* kUnlimited = "不限";
  static constexpr const char* kNationwide = "全国";

  static std::shared_ptr<TQMultiFilterCell> create(ui::TableViewCellStyle style,
                                                   const std::string& reuseIdentifier);
  explicit TQMultiFilterCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = {})
      : ui::TableViewCell(style, std::move(reuseIdentifier)) {}
  void initWithFrame(const ui::Rect& frame) override;

  // Shows the node; `filterStyle` is the filter screen's style (style 4 keeps "dealertype" off).
  void makeCellWithModel(const std::shared_ptr<TQFilterItemModel>& item, ui::IndexPath path,
                         unsigned filterStyle);
  void switchValueChanged(ui::Control& sender);
  void setHighlighted(bool highlighted, bool animated) override;

  // The summary of a filter's choices as the row shows it: "，"-joined titles, "不限" dropped
  // before a choice, a custom range worded with its unit.
  static std::string summaryOfItem(const TQFilterItemModel& item, size_t* titleCount = nullptr);

  const std::shared_ptr<TQFilterItemModel>& mItem() const { return mItem_; }
  void setMItem(std::shared_ptr<TQFilterItemModel> item) { mItem_ = std::move(item); }
  std::shared_ptr<TQMultiFilterCellDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<TQMultiFilterCellDelegate> delegate);
  const std::optional<std::string>& key() const { return key_; }
  void setKey(std::optional<std::string> key) { key_ = std::move(key); }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::Label>& labDesc() const { return labDesc_; }
  const std::shared_ptr<ui::ImageView>& vArrowImage() const { return vArrowImage_; }
  const std::shared_ptr<ui::View>& vLine() const { return vLine_; }
  const std::shared_ptr<ui::Switch>& btnSwitch() const { return btnSwitch_; }
  const std::shared_ptr<ui::BadgeView>& vBadge() const { return vBadge_; }

 private:
  std::shared_ptr<TQFilterItemModel> mItem_;
  std::weak_ptr<TQMultiFilterCellDelegate> delegate_;
  std::optional<std::string> key_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labDesc_;
  std::shared_ptr<ui::ImageView> vArrowImage_;
  std::shared_ptr<ui::View> vLine_;
  std::shared_ptr<ui::Switch> btnSwitch_;
  std::shared_ptr<ui::BadgeView> vBadge_;
};
