#pragma once
// A row of the dealer-circle list: a check button and the target's name. Only the check button
// ticks; it tells the row's block the row and its new state.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/index_path.h"
#include "platform/ui/table_view_cell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class TQBusinessCell : public ui::TableViewCell {
  QV_CLASS(TQBusinessCell, ui::TableViewCell)

 public:
  static std::shared_ptr<TQBusinessCell> create(const std::string& reuseIdentifier) {
    return ui::makeView<TQBusinessCell>(kDefaultFrame, ui::TableViewCellStyle::Default,
                                        reuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  const std::shared_ptr<ui::Label>& nameLbl() const { return nameLbl_; }
  const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
  const std::shared_ptr<ui::Button>& checkButton() const { return checkButton_; }
  ui::IndexPath indexPath() const { return indexPath_; }
  void setIndexPath(ui::IndexPath indexPath) { indexPath_ = indexPath; }
  std::function<void(ui::IndexPath, bool)> block;

  void selectedBusiness();

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> nameLbl_;
  std::shared_ptr<ui::View> bottomLine_;
  std::shared_ptr<ui::Button> checkButton_;
  ui::IndexPath indexPath_;
};
