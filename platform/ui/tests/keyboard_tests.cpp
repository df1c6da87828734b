/*
 * Drives the shared keyboard through taps on a two-field form and checks what it announces, where
 * it sits and what text reaches the input. A tap gives a field the input, and the keyboard posts
 * its "will" notifications within that call; the "did" ones need the clock to pass the animation's
 * duration, hence the waits. The listener turns each notification into a line of its log, which
 * tests clear between steps to look at one transition alone. Keys are tapped by their titles, so
 * those tests go through the keyboard's own views and not just its notifications.
 */
#include <gtest/gtest.h>

#include "platform/base/notification_center.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// Notes every keyboard notification as "name height" (the end frame's height).
struct KeyboardListener {
  std::vector<std::string> log;
  std::vector<base::ObserverToken> tokens;
  std::optional<KeyboardInfo> lastInfo;

  // Each callback captures this, so the listener has to stay where it was built: a copy or a moved
  // one would leave the callbacks writing to the first.
  KeyboardListener() {
    const std::pair<const char*, const char*> names[] = {
        {kKeyboardWillShowNotification, "willShow"},
        {kKeyboardDidShowNotification, "didShow"},
        {kKeyboardWillHideNotification, "willHide"},
        {kKeyboardDidHideNotification, "didHide"},
        {kKeyboardWillChangeFrameNotification, "willChangeFrame"},
        {kKeyboardDidChangeFrameNotification, "didChangeFrame"},
    };
    for (auto [name, shortName] : names) {
      // The callback runs long after this loop, so it captures a string of its own; before C++20 a
      // lambda could not capture the structured binding directly.
      std::string label = shortName;
      tokens.push_back(base::NotificationCenter::defaultCenter().observe(
          this, name, nullptr, [this, label](const base::Notification& n) {
            lastInfo = KeyboardInfo::from(n);
            log.push_back(label + " " + toString(lastInfo->endFrame.height()));
          }));
    }
  }
};

struct KeyboardForm {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<TextField> name = TextField::create({15, 100, 345, 40});
  std::shared_ptr<TextField> phone = TextField::create({15, 150, 345, 40});
  // Refers into screen, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  qvtest::ViewDriver& driver = screen.driver();
  KeyboardListener listener;

  KeyboardForm() {
    phone->setKeyboardType(KeyboardType::NumberPad);
    root->addSubview(name);
    root->addSubview(phone);
    screen.show(root);
  }
};

TEST(KeyboardTest, RisesAndFallsWithTheInputAnnouncingItsFrames) {
  KeyboardForm form;
  form.driver.tap(form.name);
  EXPECT_EQ(form.listener.log, (std::vector<std::string>{"willChangeFrame 258", "willShow 258"}));
  ASSERT_TRUE(form.listener.lastInfo);
  // The frame slides without changing size: it starts just below the 667-point screen and ends at
  // 667 − 258 = 409.
  EXPECT_EQ(form.listener.lastInfo->endFrame, Rect(0, 667 - 258, 375, 258));
  EXPECT_EQ(form.listener.lastInfo->beginFrame, Rect(0, 667, 375, 258));
  EXPECT_EQ(form.listener.lastInfo->animationDuration, Keyboard::kAnimationDuration);
  form.driver.wait(Keyboard::kAnimationDuration);
  EXPECT_EQ(form.listener.log.size(), 4u);
  EXPECT_EQ(form.listener.log[3], "didShow 258");
  EXPECT_EQ(Keyboard::shared().frame(), Rect(0, 409, 375, 258));

  // Moving to the number field keeps the keyboard up and announces the pad's frame.
  form.listener.log.clear();
  form.driver.tap(form.phone);
  form.driver.wait(Keyboard::kAnimationDuration);
  EXPECT_EQ(form.listener.log, (std::vector<std::string>{"willChangeFrame 216", "willShow 216",
                                                         "didChangeFrame 216", "didShow 216"}));

  form.listener.log.clear();
  form.phone->resignFirstResponder();
  form.driver.wait(Keyboard::kAnimationDuration);
  // The hide notices carry the height of the pad that is leaving, 216, not zero; the frame reads
  // as empty once the keyboard is down.
  EXPECT_EQ(form.listener.log, (std::vector<std::string>{"willChangeFrame 216", "willHide 216",
                                                         "didChangeFrame 216", "didHide 216"}));
  EXPECT_FALSE(Keyboard::shared().isVisible());
  EXPECT_EQ(Keyboard::shared().frame(), Rect());
}

TEST(KeyboardTest, KeysTypedByFingerReachTheInput) {
  KeyboardForm form;
  form.driver.tap(form.phone);
  form.driver.wait(Keyboard::kAnimationDuration);
  // The delete key takes back the 9: "139" becomes "13", and the 8 makes it "138".
  for (const char* key : {"1", "3", "9", "⌫", "8"}) EXPECT_TRUE(qvtest::tapKey(form.driver, key));
  EXPECT_EQ(form.phone->text(), "138");
  form.driver.tap(form.name);
  form.name->setReturnKeyType(ReturnKeyType::Search);
  // The field already has the input when its return key type changes, so the keyboard is told to
  // reload before the key's title is looked for.
  Keyboard::shared().reloadInputViews();
  form.driver.wait(Keyboard::kAnimationDuration);
  for (const char* key : {"c", "a", "r", "空格"}) EXPECT_TRUE(qvtest::tapKey(form.driver, key));
  EXPECT_EQ(form.name->text(), "car ");
  // The keys live in the keyboard's own window, which the form's driver does not stand for, so a
  // second driver searches there.
  EXPECT_NE(qvtest::ViewDriver(Keyboard::shared().window()).findByText("搜索"), nullptr);
}

TEST(KeyboardTest, InputViewAndAccessoryTakeTheKeysPlace) {
  KeyboardForm form;
  auto picker = View::create({0, 0, 375, 216});
  auto toolbar = View::create({0, 0, 375, 44});
  // Both views are set before the tap, so the first rise already uses them: 44 + 216 = 260 points,
  // with the toolbar at the top and the picker starting at 44.
  form.name->setInputView(picker);
  form.name->setInputAccessoryView(toolbar);
  form.driver.tap(form.name);
  EXPECT_EQ(Keyboard::shared().frame(), Rect(0, 667 - 260, 375, 260));
  EXPECT_EQ(form.listener.log.back(), "willShow 260");
  EXPECT_EQ(picker->superview(), Keyboard::shared().window());
  EXPECT_EQ(picker->frame(), Rect(0, 44, 375, 216));
  EXPECT_EQ(toolbar->frame(), Rect(0, 0, 375, 44));
}

TEST(KeyboardTest, TextViewTakesLineBreaksFromTheReturnKey) {
  KeyboardForm form;
  auto notes = TextView::create({15, 250, 345, 100});
  form.root->addSubview(notes);
  form.driver.tap(notes);
  ASSERT_TRUE(Keyboard::shared().isVisible());
  form.driver.typeText("第一行");
  // In a text view the return key adds a line break to the text and the input stays, so typing
  // goes on in the second line.
  qvtest::pressReturn(form.driver);
  form.driver.typeText("二");
  EXPECT_EQ(notes->text(), "第一行\n二");
}

TEST(KeyboardTest, AnAutomaticReturnKeyDoesNothingWhileTheFieldIsEmpty) {
  struct Returns : TextFieldDelegate {
    int asked = 0;
    std::optional<bool> textFieldShouldReturn(TextField&) override {
      ++asked;
      return true;
    }
  };
  KeyboardForm form;
  auto returns = std::make_shared<Returns>();
  form.name->setDelegate(returns);
  form.driver.tap(form.name);
  EXPECT_TRUE(qvtest::pressReturn(form.driver));
  // pressReturn answers true even when the key has no effect, as the second press below shows, so
  // the count of questions to the delegate is what tells the cases apart.
  EXPECT_EQ(returns->asked, 1);

  form.name->setEnablesReturnKeyAutomatically(true);
  Keyboard::shared().reloadInputViews();
  EXPECT_TRUE(qvtest::pressReturn(form.driver));
  EXPECT_EQ(returns->asked, 1);
  // One character is enough to make the key work again, with no further reload.
  form.driver.typeText("a");
  EXPECT_TRUE(qvtest::pressReturn(form.driver));
  EXPECT_EQ(returns->asked, 2);
}

TEST(KeyboardTest, ReadsNoFramesFromOtherNotifications) {
  base::Notification other{"Other", nullptr, nullptr};
  EXPECT_FALSE(KeyboardInfo::from(other));
}

}  // namespace
}  // namespace ui
