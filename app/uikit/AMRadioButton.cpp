/*
 * Turns taps on a list of buttons into a single choice. A tap is traced to its position in the
 * list, goes through the same selection as a call from code, and only then reaches the delegate.
 */
#include "app/uikit/AMRadioButton.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/delegate_check.h"

QV_REGISTER_CLASS(AMRadioButton)

void AMRadioButton::setDelegate(std::shared_ptr<AMRadioButtonDelegate> delegate) {
  ui::checkDelegateHeld(delegate, "AMRadioButton::setDelegate");
  delegate_ = delegate;
}

void AMRadioButton::addButton(const std::shared_ptr<ui::Button>& button) {
  // The order of adding sets the index. A button added after selectAtIndex is not marked, even if
  // its index matches.
  buttons_.push_back(button);
  button->addTarget(this, &AMRadioButton::onClickRadioButton, ui::ControlEvent::TouchUpInside);
  addSubview(button);
}

void AMRadioButton::selectAtIndex(uint64_t index) {
  index_ = index;
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(i == index);
}

void AMRadioButton::onClickRadioButton(ui::Control& sender) {
  auto found = std::find_if(buttons_.begin(), buttons_.end(),
                            [&sender](const auto& button) { return button.get() == &sender; });
  if (found == buttons_.end()) return;
  selectAtIndex(uint64_t(found - buttons_.begin()));
  // index_ is already updated, so a delegate that asks the group sees the new choice.
  if (auto delegate = this->delegate()) delegate->radioButtonAtIndex(*this, index_, groupId_);
}
