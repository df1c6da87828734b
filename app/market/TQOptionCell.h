#pragma once
// An option row of the market's panels: a title with an optional second line, and the choice mark
// of its type: none (0), a check mark at the right for single choice (1), a circle at the left for
// multiple choice (2). The custom-range row ("自定义") shows the arrow instead of a mark.
// TQFilterOptionCell fills one from an option node.
//
//   auto cell = TQFilterOptionCell::create(ui::TableViewCellStyle::Default, "optionCell",
//                                          {width, 44}, TQFilterOptionCell::cellTypeOf(*filter));
//   cell->makeCellWithModel(option, path, option->selected != 0);

#include <memory>
#include <string>

#include "platform/ui/index_path.h"
#include "platform/ui/table_view_cell.h"

struct TQFilterItemModel;
namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class TQOptionCell : public ui::TableViewCell {
  QV_CLASS(TQOptionCell, ui::TableViewCell)

 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kSubtitledRowHeight = 57;
  static constexpr const char* kCustomTitle = "自定义";

  static std::shared_ptr<TQOptionCell> create(ui::TableViewCellStyle style,
                                              const std::string& reuseIdentifier,
                                              const ui::Size& size, unsigned cellType);
  TQOptionCell(ui::TableViewCellStyle style, std::string reuseIdentifier, unsigned cellType)
      : ui::TableViewCell(style, std::move(reuseIdentifier)), cellType_(cellType) {}
  void initWithFrame(const ui::Rect& frame) override;

  void setTitle(const std::string& title);
  void setSubTitle(const std::string& subTitle);
  void setIsSelected(bool selected);
  void setHighlighted(bool highlighted, bool animated) override;

  unsigned cellType() const { return cellType_; }
  bool isSelected() const { return isSelected_; }
  const std::string& title() const { return title_; }
  const std::string& subTitle() const { return subTitle_; }
  const std::shared_ptr<ui::Label>& labTitle() const { return labTitle_; }
  const std::shared_ptr<ui::Label>& labSubTitle() const { return labSubTitle_; }
  const std::shared_ptr<ui::ImageView>& ivCheck() const { return ivCheck_; }
  const std::shared_ptr<ui::ImageView>& ivCircle() const { return ivCircle_; }
  const std::shared_ptr<ui::ImageView>& ivArrow() const { return ivArrow_; }
  const std::shared_ptr<ui::View>& vLine() const { return vLine_; }

 private:
  // The mark of the type (check or circle), or null for plain rows.
  std::shared_ptr<ui::ImageView> mark() const;

  unsigned cellType_ = 0;
  bool isSelected_ = false;
  std::string title_;
  std::string subTitle_;
  std::shared_ptr<ui::Label> labTitle_;
  std::shared_ptr<ui::Label> labSubTitle_;
  std::shared_ptr<ui::ImageView> ivCheck_;
  std::shared_ptr<ui::ImageView> ivCircle_;
  std::shared_ptr<ui::ImageView> ivArrow_;
  std::shared_ptr<ui::View> vLine_;
};

class TQFilterOptionCell : public TQOptionCell {
  QV_CLASS(TQFilterOptionCell, TQOptionCell)

 public:
  static std::shared_ptr<TQFilterOptionCell> create(ui::TableViewCellStyle style,
                                                    const std::string& reuseIdentifier,
                                                    const ui::Size& size, unsigned cellType);
  using TQOptionCell::TQOptionCell;

  // The row's type for a filter: single choice for filter types 1 and 5, multiple for 2 and 4.
  static unsigned cellTypeOf(const TQFilterItemModel& filter);
  void makeCellWithModel(const TQFilterItemModel& option, ui::IndexPath path, bool isSelected);
  // The panels' row of `option` of `filter` ("optionCell", reused or made at the row's height),
  // filled, with no line under the last row of a section.
  static std::shared_ptr<TQFilterOptionCell> cellOfOption(ui::TableView& table, ui::IndexPath path,
                                                          const TQFilterItemModel& filter,
                                                          const TQFilterItemModel* option,
                                                          double height, bool lastRow);
};
