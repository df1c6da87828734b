/*
 * Declares a table cell that keeps a string and shows it in one label; setTitle writes both, so
 * title() and the label agree after a reuse.
 */
#pragma once
// One option of a drop-down of the customer filters: its text centred across the screen.

#include <memory>
#include <string>

#include "platform/ui/table_view_cell.h"

namespace ui {
class Label;
}

class TQSalesFilterCell : public ui::TableViewCell {
  QV_CLASS(TQSalesFilterCell, ui::TableViewCell)

 public:
  // create gives the cell this identifier and TQSalesFilterSelectView dequeues by it; with two
  // different strings no cell would be found for reuse.
  static constexpr const char* kReuseIdentifier = "salesFilterCell";

  static std::shared_ptr<TQSalesFilterCell> create() {
    return ui::makeView<TQSalesFilterCell>(kDefaultFrame, ui::TableViewCellStyle::Value1,
                                           kReuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  void setTitle(const std::string& title);
  const std::string& title() const { return title_; }
  const std::shared_ptr<ui::Label>& labOption() const { return labOption_; }

 private:
  std::string title_;
  std::shared_ptr<ui::Label> labOption_;
};
