#pragma once
// One tile of the shop tab's tool grid: an icon, its title under it, a red "(新功能)" mark under
// the title for a new tool, and a red count badge on the icon's upper right corner.

#include <cstdint>
#include <memory>

#include "platform/base/json_fwd.h"
#include "platform/ui/collection_view_cell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class TQShopModuleViewCell : public ui::CollectionViewCell {
  QV_CLASS(TQShopModuleViewCell, ui::CollectionViewCell)

 public:
  static constexpr const char* kNewMark = "(新功能)";
  static constexpr double kDefaultTopPanding = 19;

  static std::shared_ptr<TQShopModuleViewCell> create(const ui::Rect& frame = {}) {
    return ui::makeView<TQShopModuleViewCell>(frame);
  }
  void initWithFrame(const ui::Rect& frame) override;

  // Shows the entry's "icon", "title" and, for a true "isNew", the new mark; hides the badge.
  void refreshDataWithDict(const base::Json& entry);
  // Hides the badge for 0; shows n below 100, else "+99"; a circle up to 9, wider above.
  void refreshBadgeNum(std::int64_t count);

  double topPanding() const { return topPanding_; }
  void setTopPanding(double panding);
  std::int64_t badgeNum() const { return badgeNum_; }
  const std::shared_ptr<ui::ImageView>& ivIcon() const { return ivIcon_; }
  const std::shared_ptr<ui::Label>& labName() const { return labName_; }
  const std::shared_ptr<ui::Label>& labBadge() const { return labBadge_; }
  const std::shared_ptr<ui::Label>& labNew() const { return labNew_; }

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> ivIcon_;
  std::shared_ptr<ui::Label> labName_;
  std::shared_ptr<ui::Label> labBadge_;
  std::shared_ptr<ui::Label> labNew_;
  std::int64_t badgeNum_ = 0;
  double topPanding_ = kDefaultTopPanding;
};
