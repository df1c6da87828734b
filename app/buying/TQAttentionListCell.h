#pragma once
// A row of the subscription list: the area, the brand or series, the other conditions in one
// line, and a red dot while the subscription has new cars the dealer has not opened. Every row is
// 84 points high.
//
//   auto cell = TQAttentionListCell::create("cell", table.bounds().width());
//   cell->setModel(subscription, row);

#include <memory>
#include <string>

#include "platform/ui/swipeable_table_view_cell.h"

struct TQCarAttenModel;
namespace ui {
class Label;
}

class TQAttentionListCell : public ui::SwipeableTableViewCell {
  QV_CLASS(TQAttentionListCell, ui::SwipeableTableViewCell)

 public:
  static constexpr double kHeight = 84;

  // initWithStyle:reuseIdentifier:width:
  static std::shared_ptr<TQAttentionListCell> create(const std::string& reuseIdentifier,
                                                     double width);
  TQAttentionListCell(std::string reuseIdentifier, double width);
  void initWithFrame(const ui::Rect& frame) override;

  // Fills the three lines and shows the dot by the stored mark; `index` changes nothing.
  void setModel(const TQCarAttenModel& model, long index);
  static std::string assembleAreaStringWithModel(const TQCarAttenModel& model);
  static std::string assembleBrandStringWithModel(const TQCarAttenModel& model);
  static std::string assembleRecordStringWithModel(const TQCarAttenModel& model);
  static double GetHeightWithAttenModel(const TQCarAttenModel&, double) { return kHeight; }

  const std::shared_ptr<ui::Label>& areaLab() const { return areaLab_; }
  const std::shared_ptr<ui::Label>& brandLab() const { return brandLab_; }
  const std::shared_ptr<ui::Label>& recordLab() const { return recordLab_; }
  const std::shared_ptr<ui::View>& markView() const { return markView_; }
  const std::shared_ptr<ui::View>& line() const { return line_; }

 private:
  double width_;
  std::shared_ptr<ui::Label> areaLab_;
  std::shared_ptr<ui::Label> brandLab_;
  std::shared_ptr<ui::Label> recordLab_;
  std::shared_ptr<ui::View> markView_;
  std::shared_ptr<ui::View> line_;
};
