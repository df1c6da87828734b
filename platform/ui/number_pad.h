#pragma once
// A number keypad to use as a text input's input view (the phone's ready-made kind): digits, a
// delete key, and one extra function key at the bottom left whose title the application sets and
// whose tap its delegate handles (typically by typing the key's character). The keys type into the
// input the keyboard serves, so the input's delegate is asked as with any typing.
//
//   auto pad = ui::NumberPad::create(self);
//   pad->leftFunctionButton()->setTitle("*", ui::ControlState::Normal);
//   idField->setInputView(pad);

#include <memory>

#include "platform/ui/delegate_check.h"
#include "platform/ui/text_input.h"
#include "platform/ui/view.h"

namespace ui {

class Button;
class NumberPad;

class NumberPadDelegate {
 public:
  virtual ~NumberPadDelegate() = default;
  // The function key was tapped while `input` is being edited.
  virtual void numberPadFunctionButtonAction(NumberPad&, Button& /*functionButton*/,
                                             TextInput& /*input*/) {}
};

class NumberPad : public View {
  QV_CLASS(NumberPad, View)

 public:
  // Held weakly.
  static std::shared_ptr<NumberPad> create(const std::shared_ptr<NumberPadDelegate>& delegate = {});
  static constexpr double kHeight = 216;
  void initWithFrame(const Rect& frame) override;

  std::shared_ptr<NumberPadDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::shared_ptr<NumberPadDelegate> delegate) {
    checkDelegateHeld(delegate, "NumberPad::setDelegate");
    delegate_ = delegate;
  }
  // The extra key; without a title it does nothing.
  const std::shared_ptr<Button>& leftFunctionButton() const { return functionButton_; }

 protected:
  void layoutSubviews() override;

 private:
  void functionTapped();
  std::weak_ptr<NumberPadDelegate> delegate_;
  std::vector<std::shared_ptr<Button>> keys_;
  std::shared_ptr<Button> functionButton_;
};

}  // namespace ui
