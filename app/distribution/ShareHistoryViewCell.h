#pragma once
// A card of the share history: a dot on the time line, the share's time with the badge of its
// kind, and a white box that the store and car cards fill.

#include <memory>
#include <string>

#include "platform/ui/table_view_cell.h"

struct TQShareHistoryModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class ShareHistoryViewCell : public ui::TableViewCell {
  QV_CLASS(ShareHistoryViewCell, ui::TableViewCell)

 public:
  static constexpr double kRowHeight = 105;
  static constexpr double kBoxHeight = 54;
  static constexpr double kThumbSide = 44;

  ShareHistoryViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier, double width,
                       std::string badge, ui::Color badgeColour);
  void initWithFrame(const ui::Rect& frame) override;
  virtual void makeViewWithModel(const TQShareHistoryModel& share);

  const std::shared_ptr<ui::Label>& labTime() const { return labTime_; }
  const std::shared_ptr<ui::Label>& labBadge() const { return labBadge_; }
  const std::shared_ptr<ui::View>& vBox() const { return vBox_; }

 protected:
  // A picture of the box, side 44, at `x` and centred in the box's height, content fitted.
  std::shared_ptr<ui::ImageView> addThumbnail(double x);
  static void loadThumbnail(ui::ImageView& view, const std::string& url);
  double width() const { return width_; }

 private:
  double width_;
  std::string badge_;
  ui::Color badgeColour_;
  std::shared_ptr<ui::Label> labTime_;
  std::shared_ptr<ui::Label> labBadge_;
  std::shared_ptr<ui::View> vBox_;
};
