#pragma once
// A row of the keyword search's suggestion list: a brand's name, or a suggested keyword with the
// approximate number of its results at the right.
//
//   auto cell = TQSearchCell::create({0, 0, width, 50}, ui::TableViewCellStyle::Default,
//   "carCell"); cell->makeView(base::Json{{"keyword", "奥迪A6"}, {"numfound", 120}}, false);

#include <memory>
#include <string>
#include <variant>

#include "platform/base/value.h"
#include "platform/ui/table_view_cell.h"

struct TQBrandModel;

namespace ui {
class Label;
}

class TQSearchCell : public ui::TableViewCell {
  QV_CLASS(TQSearchCell, ui::TableViewCell)

 public:
  // A brand record, or {"keyword", "numfound"} (a tapped row reads {"keyword", "seriesId"}).
  using Entry = std::variant<std::shared_ptr<TQBrandModel>, base::Json>;

  static std::shared_ptr<TQSearchCell> create(const ui::Rect& frame, ui::TableViewCellStyle style,
                                              const std::string& reuseIdentifier);
  explicit TQSearchCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                        std::string reuseIdentifier = {})
      : ui::TableViewCell(style, std::move(reuseIdentifier)) {}
  void initWithFrame(const ui::Rect& frame) override;

  const ui::Rect& cellFrame() const { return cellFrame_; }
  const std::shared_ptr<ui::Label>& labName() const { return labName_; }
  const std::shared_ptr<ui::Label>& labCount() const { return labCount_; }

  // `isShowSelect` changes nothing; other kinds of entry leave the row as it is.
  void makeView(const Entry& entry, bool isShowSelect);

  void setHighlighted(bool highlighted, bool animated) override;

 private:
  ui::Rect cellFrame_;
  std::shared_ptr<ui::Label> labName_;
  std::shared_ptr<ui::Label> labCount_;
};
