#pragma once
// One customer of the dealer's own list, 142 high: a grey band on top, name, phone and state,
// then the creation day, the follow-up count and who follows the customer up.

#include <memory>

#include "app/leads/TQCustomerInfoModel.h"
#include "platform/ui/table_view_cell.h"

namespace ui {
struct Color;
class Label;
}  // namespace ui

class TQCustomerInfoCell : public ui::TableViewCell {
  QV_CLASS(TQCustomerInfoCell, ui::TableViewCell)

 public:
  static constexpr const char* kReuseIdentifier = "customerInfoCell";
  static constexpr double kHeight = 142;

  static std::shared_ptr<TQCustomerInfoCell> create() {
    return ui::makeView<TQCustomerInfoCell>(kDefaultFrame, ui::TableViewCellStyle::Default,
                                            kReuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  void setModel(std::shared_ptr<TQCustomerInfoModel> model);
  const std::shared_ptr<TQCustomerInfoModel>& model() const { return model_; }

  const std::shared_ptr<ui::Label>& labName() const { return labName_; }
  const std::shared_ptr<ui::Label>& labPhone() const { return labPhone_; }
  const std::shared_ptr<ui::Label>& labState() const { return labState_; }
  const std::shared_ptr<ui::Label>& labCreate() const { return labCreate_; }
  const std::shared_ptr<ui::Label>& labTrack() const { return labTrack_; }
  const std::shared_ptr<ui::Label>& labSalerFollow() const { return labSalerFollow_; }

 private:
  static std::shared_ptr<ui::Label> labelWithtextColor(const ui::Color& color);

  std::shared_ptr<TQCustomerInfoModel> model_;
  // The height of the creation line with a day in it.
  double createLineHeight_ = 0;
  std::shared_ptr<ui::Label> labName_;
  std::shared_ptr<ui::Label> labPhone_;
  std::shared_ptr<ui::Label> labState_;
  std::shared_ptr<ui::Label> labCreate_;
  std::shared_ptr<ui::Label> labTrack_;
  std::shared_ptr<ui::Label> labSalerFollow_;
};
