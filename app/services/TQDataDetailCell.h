#pragma once
// A row of the statistics lists: the day and its figures in centred columns over a 1-point line.
// Three equal columns for the day-by-day flow detail; four for the recommendation usage, the day
// ten points in and ten points wider than the others.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/table_view_cell.h"

namespace ui {
class Label;
}

class TQDataDetailCell : public ui::TableViewCell {
  QV_CLASS(TQDataDetailCell, ui::TableViewCell)

 public:
  static constexpr double kRowHeight = 40;

  // Three columns, 15-point labels: dateLbl, lookCountLbl, customerCountLbl.
  static std::shared_ptr<TQDataDetailCell> initWithStyle(const std::string& reuseIdentifier,
                                                         double width);
  // Four columns, 13-point labels: the three above and tuijianLbl.
  static std::shared_ptr<TQDataDetailCell> initWithCustomStyle(const std::string& reuseIdentifier,
                                                               double width);
  TQDataDetailCell(const std::string& reuseIdentifier, bool custom);
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Label>& dateLbl() const { return labels_[0]; }
  const std::shared_ptr<ui::Label>& lookCountLbl() const { return labels_[1]; }
  const std::shared_ptr<ui::Label>& customerCountLbl() const { return labels_[2]; }
  // None in the three-column style.
  std::shared_ptr<ui::Label> tuijianLbl() const { return labels_.size() > 3 ? labels_[3] : nullptr; }

 protected:
  void layoutSubviews() override;

 private:
  const bool custom_;
  std::vector<std::shared_ptr<ui::Label>> labels_;
  std::shared_ptr<ui::View> line_;
};
