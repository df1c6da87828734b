/*
 * Checks the view driver against small view trees shown in a window: its lookups, the failures of
 * actions with nothing to act on, typing, dumps and two-finger taps. Form builds a label, a text
 * field and a button and shows them, and the tests work on that window through a driver. Expected
 * failures are caught and matched by part of their message. One test checks that touches and focus
 * do not keep a closed screen alive.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// A minimal text input: becomes first responder on touch, takes typed text.
class Field : public View, public KeyInput {
  QV_CLASS(Field, View)

 public:
  static std::shared_ptr<Field> create(const Rect& frame) { return makeView<Field>(frame); }
  bool canBecomeFirstResponder() const override { return true; }
  bool hasText() const override { return !text.empty(); }
  void insertText(const std::string& more) override { text += more; }
  void deleteBackward() override {
    // Drops the last character (UTF-8 continuation bytes with it).
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
      text.pop_back();
    }
    // What is left is a lead byte or a plain ASCII character. For 车, bytes E8 BD A6, the loop
    // takes A6 and BD and this takes E8; empty text stays empty.
    if (!text.empty()) text.pop_back();
  }
  std::optional<std::string> displayedText() const override { return text; }
  std::string text;

 protected:
  // A tap on the field makes it the first responder, which is where the driver types while the
  // keyboard has no current input.
  void touchesEnded(const TouchSet&, const Event&) override { becomeFirstResponder(); }
};

// A screen with one of each view the lookups need. The button's action captures `this`, so the
// button must not be tapped once the Form is gone, even if the window still shows the root.
struct Form {
  std::shared_ptr<View> root = View::create();
  std::shared_ptr<Label> title = Label::create({15, 30, 200, 20});
  std::shared_ptr<Field> field = Field::create({15, 60, 300, 44});
  std::shared_ptr<Button> save = Button::create({15, 120, 100, 44});
  std::shared_ptr<Window> window;
  int saves = 0;

  Form() {
    title->setText("车主电话");
    field->setAccessibilityLabel("phone");
    save->setTitle("保存", ControlState::Normal);
    save->setTag(7);
    save->addTarget(
        this, [this](Control&, const Event*) { ++saves; }, ControlEvent::TouchUpInside);
    root->addSubview(title);
    root->addSubview(field);
    root->addSubview(save);
    window = qvtest::showInWindow(root);
  }
};

TEST(ViewDriverTest, FindsViewsByTagClassTextAndAccessibilityLabel) {
  Form form;
  qvtest::ViewDriver driver;
  EXPECT_EQ(driver.findByTag(7), form.save);
  EXPECT_EQ(driver.findByClass("Button"), form.save);
  EXPECT_EQ(driver.findByClass("Control"), form.save);  // subclasses count
  EXPECT_EQ(driver.findByText("保存"), form.save);      // the button before its own label
  EXPECT_EQ(driver.findByText("车主电话"), form.title);
  EXPECT_EQ(driver.findByAccessibilityLabel("phone"), form.field);
  form.title->setHidden(true);
  EXPECT_EQ(driver.findByText("车主电话"), nullptr);
  EXPECT_EQ(driver.findByText("车主电话", true), form.title);
  // The button is a sibling of the field, outside the tree searched here.
  qvtest::ViewDriver scoped(form.field);
  EXPECT_EQ(scoped.findByClass("Button"), nullptr);
}

TEST(ViewDriverTest, FindsByTypeAndIdentifierAndFindOneAnswersTheOnlyMatch) {
  Form form;
  form.save->setAccessibilityIdentifier("form.save");
  qvtest::ViewDriver driver;
  EXPECT_EQ(driver.findByAccessibilityIdentifier("form.save"), form.save);
  EXPECT_EQ(driver.find<Button>("保存"), form.save);
  EXPECT_EQ(driver.find<Label>("保存"), form.save->titleLabel());  // the button's own label
  EXPECT_EQ(driver.find<Control>("保存"), form.save);              // subclasses count
  EXPECT_EQ(driver.find<Button>("车主电话"), nullptr);             // shown, but by a label
  EXPECT_EQ(driver.findOne<Label>("车主电话"), form.title);
  EXPECT_EQ(driver.findOne<Field>([](const Field& f) { return f.text.empty(); }), form.field);
}

TEST(ViewDriverTest, ActionsThatFindNothingToActOnFailTheTest) {
  Form form;
  qvtest::ViewDriver driver;
  // Never added to a window, so that no touch can be sent to it.
  auto loose = Button::create({0, 0, 100, 44});
  struct Case {
    std::function<void()> act;
    std::string message;
  };
  const Case cases[] = {
      {[&] { driver.tap(driver.findByText("不存在")); },
       "tap: no view to act on; findByText(\"不存在\") found nothing"},
      {[&] { driver.tap(driver.find<Button>("车主电话")); },
       "find<Button>(\"车主电话\") found nothing"},
      {[&] { driver.longPress(loose, 1); }, "longPress: Button {{0, 0}, {100, 44}}"},
      {[&] {
         driver.tapAt({-5, 300});
       },
       "tapAt: no visible window at {-5, 300}"},
      {[&] {
         // Only the first point counts: x = 400 lies beyond the 375 point wide window, though the
         // path ends inside it.
         driver.drag({{400, 300}, {100, 300}}, 0.2);
       },
       "drag: no visible window at"},
      {[&] { driver.typeText("x"); }, "typeText(\"x\"): no input to type into"},
      {[&] { driver.deleteBackward(); }, "deleteBackward: no input to type into"},
      {[&] { driver.findOne<Label>([](const Label&) { return true; }); },
       "findOne<Label>(predicate) found 2 views, not one:\n  Label"},
      {[&] { driver.findOne<Button>("取消"); }, "findOne<Button>(\"取消\") found 0 views"},
  };
  // No trace here: its text would join the failure's and always contain the expected message.
  for (const auto& c : cases) EXPECT_NONFATAL_FAILURE(c.act(), c.message);
  EXPECT_EQ(form.saves, 0);
}

TEST(ViewDriverTest, TapsTypesAndDumps) {
  Form form;
  qvtest::ViewDriver driver;
  EXPECT_FALSE(driver.canType());  // nobody is first responder yet
  EXPECT_TRUE(driver.tap(form.field));
  EXPECT_TRUE(driver.typeText("139 车"));
  // The five characters less 车 and the space before it leave 139.
  EXPECT_TRUE(driver.deleteBackward(2));
  EXPECT_EQ(form.field->text, "139");
  EXPECT_TRUE(driver.tap(driver.findByText("保存")));
  EXPECT_EQ(form.saves, 1);
  // Starting from the form's root leaves the window out of the dump. The title label is centred in
  // the button: (100 - 30) / 2 = 35 and (44 - 22) / 2 = 11.
  EXPECT_EQ(qvtest::ViewDriver(form.root).dump(),
            "View {{0, 0}, {375, 667}}\n"
            "  Label {{15, 30}, {200, 20}} text=\"车主电话\"\n"
            "  Field {{15, 60}, {300, 44}} text=\"139\"\n"
            "  Button {{15, 120}, {100, 44}} text=\"保存\" tag=7\n"
            "    Label {{35, 11}, {30, 22}} text=\"保存\"\n");
}

TEST(ViewDriverTest, ClosingAScreenInAWindowFreesIt) {
  std::weak_ptr<View> weakForm, weakButton;
  std::shared_ptr<Window> window;
  {
    Form form;
    // The test keeps the window itself, so that it outlives the Form and only the screen is at
    // stake.
    window = form.window;
    weakForm = form.root;
    weakButton = form.save;
    qvtest::ViewDriver driver;
    driver.tap(form.save);
    driver.tap(form.field);  // a first responder does not keep it either
  }
  // The window still holds the root here; without this check the later ones would also pass for a
  // screen that was gone too early.
  ASSERT_FALSE(weakForm.expired());
  window->setRootView(nullptr);  // the screen closes
  // Queued work may still hold the views until it has run.
  qvtest::drainMainLoop();
  EXPECT_TRUE(weakForm.expired());
  EXPECT_TRUE(weakButton.expired());
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Notes, for each touch that begins, how many touches its event holds.
class TouchCounter : public View {
  QV_CLASS(TouchCounter, View)

 public:
  static std::shared_ptr<TouchCounter> create(const Rect& frame) {
    return makeView<TouchCounter>(frame);
  }
  std::vector<size_t> began;
  int ended = 0;

 protected:
  void touchesBegan(const TouchSet&, const Event& event) override {
    // The size is taken from the event, not from the set passed to this view, so it also counts a
    // finger that landed on another view.
    began.push_back(event.allTouches().size());
  }
  void touchesEnded(const TouchSet&, const Event&) override { ++ended; }
};

TEST(ViewDriverTest, TwoFingersLandInOneEventAndBothLift) {
  auto root = View::create();
  // Side by side, so the fingers at x = 50 and x = 150 land on one view each.
  auto left = TouchCounter::create({0, 0, 100, 100});
  auto right = TouchCounter::create({100, 0, 100, 100});
  root->addSubview(left);
  root->addSubview(right);
  auto window = qvtest::showInWindow(root);
  qvtest::ViewDriver driver;

  auto touched = driver.twoFingerTapAt({50, 50}, {150, 50});
  EXPECT_EQ(touched, (std::vector<std::shared_ptr<View>>{left, right}));
  // One entry of 2, not two entries: a single call whose event held both fingers.
  EXPECT_EQ(left->began, std::vector<size_t>{2});
  EXPECT_EQ(right->began, std::vector<size_t>{2});
  EXPECT_EQ(left->ended + right->ended, 2);
  // A single tap afterwards is a one-touch event again: nothing stayed down.
  driver.tapAt({50, 50});
  EXPECT_EQ(left->began, (std::vector<size_t>{2, 1}));
}

}  // namespace
}  // namespace ui
