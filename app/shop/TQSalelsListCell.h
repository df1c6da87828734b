#pragma once
// A row of the staff list: portrait, name with the member's roles after it, the number the member
// shows customers and, for an account not yet activated, "（未激活）". It holds the list's own member
// object, so an edit made in place shows at the next redraw.

#include <memory>
#include <string>

#include "platform/ui/table_view_cell.h"

struct TQMemberModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class TQSalelsListCell : public ui::TableViewCell {
  QV_CLASS(TQSalelsListCell, ui::TableViewCell)

 public:
  static constexpr double kHeight = 65;
  static constexpr const char* kNotActivated = "（未激活）";

  static std::shared_ptr<TQSalelsListCell> create(const std::string& reuseIdentifier,
                                                  double width) {
    return ui::makeView<TQSalelsListCell>({0, 0, width, kHeight}, ui::TableViewCellStyle::Default,
                                          reuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  // "（销售代表、信息员）" for roles [10, 5]; empty when no role has a text.
  static std::string rolesText(const TQMemberModel& member);
  // The number of the member's contact style; empty for an unknown style.
  static std::string contactNumber(const TQMemberModel& member);

  const std::shared_ptr<TQMemberModel>& salesModel() const { return salesModel_; }
  void setSalesModel(const std::shared_ptr<TQMemberModel>& member);

  const std::shared_ptr<ui::ImageView>& imgPortrait() const { return imgPortrait_; }
  const std::shared_ptr<ui::Label>& labName() const { return labName_; }
  const std::shared_ptr<ui::Label>& labContact() const { return labContact_; }
  const std::shared_ptr<ui::View>& line() const { return line_; }

 private:
  double width_ = 0;
  std::shared_ptr<TQMemberModel> salesModel_;
  std::shared_ptr<ui::ImageView> imgPortrait_;
  std::shared_ptr<ui::Label> labName_;
  std::shared_ptr<ui::Label> labContact_;
  std::shared_ptr<ui::View> line_;
};
