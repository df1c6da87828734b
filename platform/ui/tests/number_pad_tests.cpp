#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/number_pad.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// The identity-number screen: its extra key types the character it shows.
class IdentityScreen : public NumberPadDelegate, public TextFieldDelegate {
 public:
  void numberPadFunctionButtonAction(NumberPad&, Button& key, TextInput& input) override {
    input.insertText(key.currentTitle().value_or(""));
  }
  std::optional<bool> textFieldShouldChangeCharactersInRange(TextField& field, Range range,
                                                             const std::string& s) override {
    return utf16Length(field.text()) - range.length + utf16Length(s) <= 18;
  }
};

TEST(NumberPadTest, DigitsDeleteAndTheFunctionKeyTypeIntoTheFieldThroughItsDelegate) {
  qvtest::ScreenHarness harness;
  auto screen = std::make_shared<IdentityScreen>();
  auto root = View::create();
  auto field = TextField::create({15, 100, 345, 40});
  field->setDelegate(screen);
  auto pad = NumberPad::create(screen);
  pad->leftFunctionButton()->setTitle("*", ControlState::Normal);
  field->setInputView(pad);
  root->addSubview(field);
  harness.show(root);
  auto& driver = harness.driver();
  driver.tap(field);
  driver.settle();
  for (const char* key : {"4", "1", "0", "9", "⌫", "0"}) {
    ASSERT_TRUE(driver.tap(driver.findByText(key))) << key;
  }
  driver.tap(pad->leftFunctionButton());
  EXPECT_EQ(field->text(), "4100*");
  field->setText("12345678901234567");
  driver.tap(pad->leftFunctionButton());
  driver.tap(driver.findByText("1"));
  EXPECT_EQ(field->text(), "12345678901234567*");  // the delegate's limit of 18 holds
}

}  // namespace
}  // namespace ui
