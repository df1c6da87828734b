#include "tests/support/ui/view_driver.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"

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
    if (!text.empty()) text.pop_back();
  }
  std::optional<std::string> displayedText() const override { return text; }
  std::string text;

 protected:
  void touchesEnded(const TouchSet&, const Event&) override { becomeFirstResponder(); }
};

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
  qvtest::ViewDriver scoped(form.field);
  EXPECT_EQ(scoped.findByClass("Button"), nullptr);
}

TEST(ViewDriverTest, TapsTypesAndDumps) {
  Form form;
  qvtest::ViewDriver driver;
  EXPECT_FALSE(driver.typeText("x"));  // nobody is first responder yet
  EXPECT_TRUE(driver.tap(form.field));
  EXPECT_TRUE(driver.typeText("139 车"));
  EXPECT_TRUE(driver.deleteBackward(2));
  EXPECT_EQ(form.field->text, "139");
  EXPECT_TRUE(driver.tap(driver.findByText("保存")));
  EXPECT_EQ(form.saves, 1);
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
    window = form.window;
    weakForm = form.root;
    weakButton = form.save;
    qvtest::ViewDriver driver;
    driver.tap(form.save);
    driver.tap(form.field);  // a first responder does not keep it either
  }
  ASSERT_FALSE(weakForm.expired());
  window->setRootView(nullptr);  // the screen closes
  qvtest::drainMainLoop();
  EXPECT_TRUE(weakForm.expired());
  EXPECT_TRUE(weakButton.expired());
}

}  // namespace
}  // namespace ui
