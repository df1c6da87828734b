#pragma once
// A row of a single-choice list: its title from x 22, a 2-point bar along the left edge and a
// hairline at the bottom; the chosen row shows title and bar in blue, a pressed row a grey
// background.

#include <memory>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/table_view_cell.h"

namespace ui {
class Label;
}

class HomeOptListCell : public ui::TableViewCell {
  QV_CLASS(HomeOptListCell, ui::TableViewCell)

 public:
  static constexpr double kHeight = 50;
  static inline const ui::Color kTitleColor = ui::Color::fromRGB(51, 51, 51);
  static inline const ui::Color kSelectedColor = ui::Color::fromRGB(11, 149, 255);

  static std::shared_ptr<HomeOptListCell> create(ui::TableViewCellStyle style,
                                                 const std::string& reuseIdentifier, double width) {
    return ui::makeView<HomeOptListCell>({0, 0, width, kHeight}, style, reuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  void setSelected(bool selected, bool animated) override;
  void setHighlighted(bool highlighted, bool animated) override;

  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::View>& vLeftSelectBar() const { return vLeftSelectBar_; }
  const std::shared_ptr<ui::View>& vHighlight() const { return vHighlight_; }

 private:
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::View> vLeftSelectBar_;
  std::shared_ptr<ui::View> vHighlight_;
};
