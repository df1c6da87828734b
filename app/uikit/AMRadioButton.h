#pragma once
// A single-choice group over buttons the caller dresses itself: the group keeps exactly one of
// them selected and tells its delegate (held weakly) which one the user picked, with the group's
// id so that one delegate can serve several groups.
//
//   auto group = AMRadioButton::create(frame, "drivingLicence");
//   group->setDelegate(self);
//   group->addButton(yes); group->addButton(lost);
//   group->selectAtIndex(0);

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"

class AMRadioButton;

namespace ui {
class Button;
class Control;
}  // namespace ui

class AMRadioButtonDelegate {
 public:
  virtual ~AMRadioButtonDelegate() = default;
  virtual void radioButtonAtIndex(AMRadioButton& group, uint64_t index,
                                  const std::string& groupId) = 0;
};

class AMRadioButton : public ui::View {
  QV_CLASS(AMRadioButton, ui::View)

 public:
  // The index while nothing is selected.
  static constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());

  static std::shared_ptr<AMRadioButton> create(const ui::Rect& frame, std::string groupId) {
    auto group = ui::makeView<AMRadioButton>(frame);
    group->groupId_ = std::move(groupId);
    return group;
  }

  const std::string& groupId() const { return groupId_; }
  void setGroupId(std::string groupId) { groupId_ = std::move(groupId); }
  const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
  uint64_t index() const { return index_; }
  std::shared_ptr<AMRadioButtonDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<AMRadioButtonDelegate> delegate);

  // Appends the button (already framed by the caller) and takes its taps.
  void addButton(const std::shared_ptr<ui::Button>& button);
  // Selects the button at the index and no other, without telling the delegate; an index past
  // the buttons leaves all unselected.
  void selectAtIndex(uint64_t index);

 private:
  void onClickRadioButton(ui::Control& sender);

  std::string groupId_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  uint64_t index_ = kNotFound;
  std::weak_ptr<AMRadioButtonDelegate> delegate_;
};
