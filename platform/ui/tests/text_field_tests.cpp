/*
 * Drives a text field the way a user would, by taps, typed characters, composed text and long
 * presses, and checks its text, its delegate's log and its change notifications. A fresh form puts
 * one field on a harness screen, with a scriptable delegate and a counter of text-change
 * notifications. Input goes through the driver to the field, which asks the delegate before it
 * edits; text set by code goes straight in. The keyboard, pasteboard, edit menu and edit policy
 * are reached through shared access points, not through the form, so tests set up the state they
 * depend on.
 */
#include <gtest/gtest.h>

#include "platform/base/notification_center.h"
#include "platform/base/text.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/menu_controller.h"
#include "platform/ui/pasteboard.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_field_edit_policy.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/keyboard_driver.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// A delegate that takes what `accepts` allows and notes what it was asked.
class Gatekeeper : public TextFieldDelegate {
 public:
  // Left empty, the delegate answers nullopt, which is no opinion rather than a refusal.
  std::function<bool(const std::string&)> accepts;
  // Three states each: true, false, or unset for no answer. Tests call reset() to go back from a
  // refusal to no answer.
  std::optional<bool> beginAnswer, returnAnswer, clearAnswer;
  // The should-begin and should-clear questions are not recorded, so a test comparing the whole
  // log must not expect them.
  std::vector<std::string> log;

  std::optional<bool> textFieldShouldBeginEditing(TextField&) override { return beginAnswer; }
  void textFieldDidBeginEditing(TextField&) override { log.push_back("didBegin"); }
  void textFieldDidEndEditing(TextField&) override { log.push_back("didEnd"); }
  std::optional<bool> textFieldShouldChangeCharactersInRange(TextField&, Range range,
                                                             const std::string& s) override {
    // Logged before the answer is worked out, so refused changes appear too. Replacing two units
    // from index 1 with nothing reads: change 1+2 "".
    log.push_back("change " + std::to_string(range.location) + "+" + std::to_string(range.length) +
                  " \"" + s + "\"");
    if (!accepts) return std::nullopt;
    return accepts(s);
  }
  std::optional<bool> textFieldShouldReturn(TextField&) override {
    log.push_back("return");
    return returnAnswer;
  }
  std::optional<bool> textFieldShouldClear(TextField&) override { return clearAnswer; }
};

struct Form {
  qvtest::ScreenHarness screen;  // first: closes after the members below let go
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<TextField> field = TextField::create({15, 100, 345, 40});
  std::shared_ptr<Gatekeeper> gate = std::make_shared<Gatekeeper>();
  // Refers into `screen`, so it has to be declared after it: members are initialised in the order
  // of declaration.
  qvtest::ViewDriver& driver = screen.driver();
  int changes = 0;
  base::ObserverToken token;

  Form() {
    field->setDelegate(gate);
    field->setPlaceholder("请输入手机号");
    root->addSubview(field);
    screen.show(root);
    // Filtered to this one field, so edits in other fields a test adds are not counted. The
    // handler captures `this`, so a form must stay where it was constructed.
    token = base::NotificationCenter::defaultCenter().observe(
        this, kTextFieldTextDidChangeNotification, field.get(),
        [this](const base::Notification&) { ++changes; });
  }
};

TEST(TextFieldTest, TypingThroughTheKeyboardAsksTheDelegateAboutEveryCharacter) {
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> accepts;
    const char* typed;
    const char* expected;
  };
  // Characters are put to the delegate one at a time: "a1b2" asks four times and keeps "12". The
  // digit rule lets the empty string through because a deletion arrives as an empty replacement.
  const Case cases[] = {
      {"no opinion", nullptr, "139 车源", "139 车源"},
      {"digits only", [](const std::string& s) { return s.empty() || isdigit(s[0]); }, "a1b2",
       "12"},
      {"refuses all", [](const std::string&) { return false; }, "139", ""},
  };
  for (const auto& c : cases) {
    Form form;
    form.gate->accepts = c.accepts;
    ASSERT_TRUE(form.driver.tap(form.field)) << c.name;
    ASSERT_TRUE(Keyboard::shared().isVisible()) << c.name;
    EXPECT_TRUE(form.driver.typeText(c.typed));
    EXPECT_EQ(form.field->text(), c.expected) << c.name;
    // One notification for each accepted character, none for a refused one. Counting UTF-16 units
    // works because these characters take one unit each: "139 车源" gives 6.
    EXPECT_EQ(form.changes, int(base::utf16Length(c.expected))) << c.name;
  }
}

TEST(TextFieldTest, DeletingAsksForTheWholeCharacterAndProgrammaticTextTellsNobody) {
  Form form;
  form.field->setText("车😀");
  EXPECT_EQ(form.changes, 0);
  form.driver.tap(form.field);
  form.driver.deleteBackward();
  EXPECT_EQ(form.field->text(), "车");
  // 车 is unit 0 and the emoji units 1 and 2, so one backspace asks for location 1, length 2.
  EXPECT_EQ(form.gate->log.back(), "change 1+2 \"\"");  // both halves of the pair
  form.gate->accepts = [](const std::string&) { return false; };
  form.driver.deleteBackward();
  EXPECT_EQ(form.field->text(), "车");
  // Only the accepted deletion counts; neither setText nor the refused deletion posted anything.
  EXPECT_EQ(form.changes, 1);
}

TEST(TextFieldTest, BeginningAndEndingFollowTheDelegateAndTheKeyboardFollowsTheField) {
  Form form;
  form.gate->beginAnswer = false;
  form.driver.tap(form.field);
  EXPECT_FALSE(form.field->isFirstResponder());
  EXPECT_FALSE(Keyboard::shared().isVisible());
  EXPECT_FALSE(form.driver.canType());

  // With no answer from the delegate, the field goes ahead and begins editing.
  form.gate->beginAnswer.reset();
  form.driver.tap(form.field);
  EXPECT_TRUE(form.field->isEditing());
  EXPECT_TRUE(form.root->endEditing(true));
  EXPECT_FALSE(form.field->isEditing());
  // The tap refused earlier left no entry, so the whole log is one matched pair.
  EXPECT_EQ(form.gate->log, (std::vector<std::string>{"didBegin", "didEnd"}));
  // Dismissal is animated, so visibility is checked only after the animation's duration has
  // passed.
  form.driver.wait(Keyboard::kAnimationDuration);
  EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST(TextFieldTest, ReturnKeyAsksTheDelegateAndEndsOnExitWhenSomeoneListens) {
  Form form;
  form.driver.tap(form.field);
  form.driver.typeText("12");
  form.gate->returnAnswer = false;
  qvtest::pressReturn(form.driver);
  EXPECT_EQ(form.field->text(), "12");  // never a line break
  int exits = 0;
  form.field->addTarget(
      nullptr, [&](Control&, const Event*) { ++exits; }, ControlEvent::EditingDidEndOnExit);
  // The delegate still answers false here, so having a listener is not enough to end editing; the
  // exit event needs the true answer given below.
  qvtest::pressReturn(form.driver);
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(form.field->isFirstResponder());
  form.gate->returnAnswer = true;
  qvtest::pressReturn(form.driver);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(form.field->isFirstResponder());
}

TEST(TextFieldTest, CompositionIsMarkedUntilChosenAndALengthLimitLeavesItWhole) {
  Form form;
  // The application's rule, as its screens write it: at most four characters, cut only when no
  // composition is in progress.
  auto limit = base::NotificationCenter::defaultCenter().observe(
      &form, kTextFieldTextDidChangeNotification, form.field.get(), [&](const base::Notification&) {
        // Cutting now would destroy unfinished pinyin; the rule gets its turn when the chosen
        // candidate posts the next change.
        if (form.field->markedTextRange()) return;
        if (base::utf16Length(form.field->text()) > 4) {
          // Setting text from code posts no change notification, so this does not call the
          // observer again.
          form.field->setText(base::utf16Prefix(form.field->text(), 4));
        }
      });
  form.driver.tap(form.field);
  form.driver.typeText("车源");
  // The empty last argument chooses no candidate, so "zhang" stays in the field as marked text.
  qvtest::composeText(form.driver, {"z", "zh", "zhang"}, "");
  EXPECT_EQ(form.field->text(), "车源zhang");  // longer than four, but marked: left alone
  // The marked range starts after the two committed characters and covers the five letters.
  EXPECT_EQ(form.field->markedTextRange(), (Range{2, 5}));
  form.driver.deleteBackward();
  EXPECT_EQ(form.field->text(), "车源zhan");
  // The candidate replaces the marked "zhan", making "车源张三丰", five units; with nothing marked any
  // more, the observer cuts it to four.
  qvtest::composeText(form.driver, {}, "张三丰");
  EXPECT_EQ(form.field->markedTextRange(), std::nullopt);
  EXPECT_EQ(form.field->text(), "车源张三");  // the chosen candidate, then the limit
  // Choosing a candidate is not put to the delegate; the pinyin was.
  EXPECT_EQ(form.gate->log.back(), "change 2+5 \"zhan\"");
}

TEST(TextFieldTest, RefusedCompositionLeavesTheTextUnchanged) {
  Form form;
  form.gate->accepts = [](const std::string& s) { return s.empty() || isdigit(s[0]); };
  form.driver.tap(form.field);
  form.driver.typeText("13");
  // The pinyin starts with a letter, so the digit rule refuses it. No marked text ever forms, and
  // the candidate does not get in either.
  qvtest::composeText(form.driver, {"zh", "zhang"}, "张");
  EXPECT_EQ(form.field->text(), "13");
  EXPECT_EQ(form.field->markedTextRange(), std::nullopt);
}

TEST(TextFieldTest, ClearButtonShowsByItsModeAndClearsWhenTheDelegateAgrees) {
  Form form;
  form.field->setClearButtonMode(TextFieldViewMode::WhileEditing);
  form.field->setText("139");
  form.driver.settle();
  EXPECT_EQ(form.field->clearButton(), nullptr);  // not editing
  form.driver.tap(form.field);
  form.driver.settle();
  ASSERT_NE(form.field->clearButton(), nullptr);
  form.gate->clearAnswer = false;
  form.driver.tap(form.field->clearButton());
  EXPECT_EQ(form.field->text(), "139");
  // An unset answer counts as consent, so the same tap now clears the field.
  form.gate->clearAnswer.reset();
  form.driver.tap(form.field->clearButton());
  EXPECT_EQ(form.field->text(), "");
  // The one change is the clearing tap; setText and the refused tap add none.
  EXPECT_EQ(form.changes, 1);
  form.driver.settle();
  EXPECT_EQ(form.field->clearButton(), nullptr);  // nothing left to clear
}

TEST(TextFieldTest, OverlayViewsAndBorderShapeTheTextRect) {
  Form form;
  form.field->setBorderStyle(TextBorderStyle::RoundedRect);
  form.field->setLeftView(View::create({0, 0, 30, 20}));
  form.field->setLeftViewMode(TextFieldViewMode::Always);
  form.field->setRightView(View::create({0, 0, 40, 40}));
  form.field->setRightViewMode(TextFieldViewMode::UnlessEditing);
  Rect b = form.field->bounds();
  // The left view takes 30 and the right view 40, leaving 275 of the 345 points.
  EXPECT_EQ(form.field->textRectForBounds(b), Rect(30, 0, 345 - 30 - 40, 40));
  // The left view is 20 high in a field 40 high, so it is centred at y = 10.
  EXPECT_EQ(form.field->leftViewRectForBounds(b), Rect(0, 10, 30, 20));
  form.driver.tap(form.field);
  // Editing takes the right view out of the sum at once, leaving 7 points free at that edge: 308
  // wide. The view itself is checked as hidden only after settling.
  EXPECT_EQ(form.field->textRectForBounds(b), Rect(30, 0, 345 - 30 - 7, 40));
  form.driver.settle();
  EXPECT_TRUE(form.field->rightView()->isHidden());
}

TEST(TextFieldTest, SecureEntryShowsDotsAndOffersNoCopy) {
  Form form;
  form.field->setSecureTextEntry(true);
  form.driver.tap(form.field);
  form.driver.typeText("pa密");
  // One dot per character, not per byte: 密 takes three bytes in UTF-8 but shows as one dot.
  EXPECT_EQ(form.field->displayedText(), "•••");
  // With a selection in place, Copy is refused because of secure entry, not for want of something
  // to copy.
  form.field->setSelectedRange({0, 3});
  EXPECT_FALSE(form.field->canPerformAction(EditAction::Copy));
  EXPECT_FALSE(form.field->canPerformAction(EditAction::SelectAll));  // all selected already
}

TEST(TextFieldTest, EditMenuOffersWhatAppliesAndPastesThroughTheDelegate) {
  Form form;
  Pasteboard::general().setString("13912345678");
  form.driver.tap(form.field);
  ASSERT_TRUE(form.driver.longPress(form.field, 0.6));
  ASSERT_TRUE(MenuController::shared().isMenuVisible());
  std::vector<std::string> titles;
  for (auto& item : MenuController::shared().menuItems()) titles.push_back(item.title);
  // The field is empty, so there is nothing to select, cut or copy, and paste is the only command
  // that applies.
  EXPECT_EQ(titles, (std::vector<std::string>{"粘贴"}));
  EXPECT_TRUE(form.driver.tap(form.driver.findByText("粘贴")));
  EXPECT_EQ(form.field->text(), "13912345678");
  EXPECT_FALSE(MenuController::shared().isMenuVisible());
  // A paste is put to the delegate as one insertion of the whole string, unlike typing, which asks
  // character by character.
  EXPECT_EQ(form.gate->log.back(), "change 0+0 \"13912345678\"");

  form.field->performAction(EditAction::SelectAll);
  form.field->performAction(EditAction::Cut);
  EXPECT_EQ(form.field->text(), "");
  EXPECT_EQ(Pasteboard::general().string(), "13912345678");
}

// An application's field that wants no edit menu.
class NoMenuField : public TextField {
  QV_CLASS(NoMenuField, TextField)

 public:
  static std::shared_ptr<NoMenuField> create(const Rect& frame) {
    return makeView<NoMenuField>(frame);
  }
  // Refusing each action leaves the menu with nothing to offer, while the long press still makes
  // the field first responder.
  bool canPerformAction(EditAction) const override { return false; }
};

TEST(TextFieldTest, ApplicationCanSwitchTheEditMenuOff) {
  Form form;
  auto field = NoMenuField::create({15, 200, 345, 40});
  form.root->addSubview(field);
  // Gives paste something to offer, so the missing menu is due to the override and not to an empty
  // pasteboard.
  Pasteboard::general().setString("x");
  form.driver.longPress(field, 0.6);
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_FALSE(MenuController::shared().isMenuVisible());
}

TEST(TextFieldTest, AnInstalledPolicyAnswersForEveryFieldAndEmptyRestoresThePlatformRules) {
  Form form;
  auto other = TextField::create({15, 200, 345, 40});
  form.root->addSubview(other);
  Pasteboard::general().setString("x");
  // The policy applies to all fields, and this one captures a local by reference, so it must be
  // removed before the test returns.
  setTextFieldEditActionPolicy(
      [&](const TextField& field, EditAction) { return &field == other.get(); });
  // Even commands the platform would refuse (nothing selected to copy) follow the policy.
  EXPECT_TRUE(other->canPerformAction(EditAction::Copy));
  // The pasteboard holds text, so the platform rules would allow this; the policy overrides them
  // in both directions.
  EXPECT_FALSE(form.field->canPerformAction(EditAction::Paste));
  form.driver.longPress(form.field, 0.6);
  EXPECT_FALSE(MenuController::shared().isMenuVisible());

  setTextFieldEditActionPolicy({});
  EXPECT_TRUE(form.field->canPerformAction(EditAction::Paste));
  EXPECT_FALSE(other->canPerformAction(EditAction::Copy));
}

TEST(TextFieldTest, PlaceholderShowsOnlyWhileEmpty) {
  Form form;
  form.driver.settle();
  EXPECT_NE(form.driver.findByText("请输入手机号"), nullptr);
  form.field->setText("1");
  EXPECT_EQ(form.driver.findByText("请输入手机号"), nullptr);
  // Set while the field holds "1", so it shows only once the text is emptied below.
  form.field->setAttributedPlaceholder(
      AttributedString("搜索", {.foregroundColor = Color::fromRGB(255, 0, 0)}));
  form.field->setText("");
  // Cast to a label to reach the attributed text, which shows that the placeholder's own colour
  // was kept.
  auto shown = std::dynamic_pointer_cast<Label>(form.driver.findByText("搜索"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->attributedText()->runs().front().attributes.foregroundColor,
            Color::fromRGB(255, 0, 0));
}

}  // namespace
}  // namespace ui
