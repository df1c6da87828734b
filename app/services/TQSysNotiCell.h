#pragma once
// A row of the system notices, 100 points high: the category as title, the body without its
// markup on at most two lines, and the time it was sent at the right. Unread notices are black,
// read ones grey.

#include <memory>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/ui/table_view_cell.h"

namespace ui {
class Label;
}

class TQSysNotiCell : public ui::TableViewCell {
  QV_CLASS(TQSysNotiCell, ui::TableViewCell)

 public:
  static std::shared_ptr<TQSysNotiCell> create(ui::TableViewCellStyle style,
                                               const std::string& reuseIdentifier, double width) {
    return ui::makeView<TQSysNotiCell>({0, 0, width, cellHeight()}, style, reuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  static double cellHeight() { return 100; }
  // Fills the row from a notice record ("categoryname", "sysmessages", "sentdate", "state").
  void setNotice(const base::Json& notice);

  const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
  const std::shared_ptr<ui::Label>& contentLbl() const { return contentLbl_; }
  const std::shared_ptr<ui::Label>& dateLbl() const { return dateLbl_; }

 private:
  double width_ = 0;
  std::shared_ptr<ui::Label> titleLbl_;
  std::shared_ptr<ui::Label> contentLbl_;
  std::shared_ptr<ui::Label> dateLbl_;
};
