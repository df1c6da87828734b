#pragma once
// A row of the follow-up form's customer states: the state, a line explaining it, and a mark the
// form sets when the state is chosen.

#include <memory>
#include <string>

#include "platform/base/json_fwd.h"
#include "platform/ui/table_view_cell.h"

namespace ui {
class Button;
struct Color;
class Font;
class Label;
}  // namespace ui

class TrackCustomerCell : public ui::TableViewCell {
  QV_CLASS(TrackCustomerCell, ui::TableViewCell)

 public:
  static constexpr const char* kReuseIdentifier = "trackCell";

  static std::shared_ptr<TrackCustomerCell> create() {
    return ui::makeView<TrackCustomerCell>(kDefaultFrame, ui::TableViewCellStyle::Subtitle,
                                           kReuseIdentifier);
  }
  using ui::TableViewCell::TableViewCell;
  void initWithFrame(const ui::Rect& frame) override;

  // From the keys "state" and "subtitle".
  void refreshUIWithDict(const base::Json& dict);
  // Shows the mark as isBtnSelected says; setting the flag alone changes nothing on screen.
  void changeSelectedStyle();
  bool isBtnSelected() const { return isBtnSelected_; }
  void setIsBtnSelected(bool selected) { isBtnSelected_ = selected; }

  const std::shared_ptr<ui::Label>& labText() const { return labText_; }
  const std::shared_ptr<ui::Label>& labSubTitle() const { return labSubTitle_; }
  const std::shared_ptr<ui::Button>& btnSelect() const { return btnSelect_; }

 private:
  std::shared_ptr<ui::Label> labText_;
  std::shared_ptr<ui::Label> labSubTitle_;
  std::shared_ptr<ui::Button> btnSelect_;
  bool isBtnSelected_ = false;
};
