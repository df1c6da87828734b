#pragma once
// The close-keyboard button of the inventory forms: it waits transparent just below the form's
// bottom edge and, while a field of the form is focused, rides on the keyboard with its bottom 5
// points below the keyboard's top; a tap ends all editing in the form. The owner may move its
// content along with the keyboard in the same animation. It observes the keyboard for as long as
// it lives; the form keeps it as a member.
//
//   closeKeyboard_ = std::make_unique<CloseKeyboardButton>(*this, [this](double height,
//                                                                        ui::View* responder) {
//     scrollAboveKeyboard(height, responder);
//   });

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/notification_center.h"

namespace ui {
class Button;
class View;
struct KeyboardInfo;
}  // namespace ui

class CloseKeyboardButton {
 public:
  // Inside the keyboard animation: the keyboard's height (0 once it hides) and the focused view
  // of the form (none when it hides).
  using Follow = std::function<void(double keyboardHeight, ui::View* responder)>;

  static constexpr const char* kImageName = "keboard_off_btn";
  // How far the button's bottom reaches into the keyboard.
  static constexpr double kOverlap = 5;

  explicit CloseKeyboardButton(ui::View& form, Follow follow = {});
  CloseKeyboardButton(const CloseKeyboardButton&) = delete;
  CloseKeyboardButton& operator=(const CloseKeyboardButton&) = delete;

  // The height last announced; 0 while no keyboard shows.
  double keyboardHeight() const { return keyboardHeight_; }
  const std::shared_ptr<ui::Button>& button() const { return button_; }

 private:
  void keyboardWillShow(const ui::KeyboardInfo& keyboard);
  void keyboardWillHide(const ui::KeyboardInfo& keyboard);

  std::weak_ptr<ui::View> form_;
  Follow follow_;
  double keyboardHeight_ = 0;
  std::shared_ptr<ui::Button> button_;
  std::vector<base::ObserverToken> observations_;
};
