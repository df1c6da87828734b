// The radio-button group: taps select one button and tell the delegate, selection by code, and a
// form that is the group's delegate freed with the group.

#include <gtest/gtest.h>

#include <string>

#include "app/uikit/AMRadioButton.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// A form row with one group of three choices; the form is the group's delegate.
class DocumentForm : public ui::View, public AMRadioButtonDelegate {
  QV_CLASS(DocumentForm, ui::View)

 public:
  static std::shared_ptr<DocumentForm> create(qvtest::EventLog& log) {
    auto form = ui::makeView<DocumentForm>(ui::Rect{0, 0, 320, 100});
    form->log_ = &log;
    // The second argument is the group id that comes back in every delegate call and so begins
    // each logged line.
    form->group = AMRadioButton::create({0, 20, 320, 44}, "登记证");
    int i = 0;
    for (const char* title : {"有", "丢失", "补办中"}) {
      // The left edges are 15, 115 and 215; `i` advances once per button.
      auto button = ui::Button::create({15 + 100.0 * i++, 0, 90, 44});
      button->setTitle(title, ui::ControlState::Normal);
      form->group->addButton(button);
    }
    // The form owns the group and is also its delegate, so a strong delegate reference would form
    // a cycle; the last test watches for that.
    form->group->setDelegate(form);
    form->addSubview(form->group);
    return form;
  }
  void radioButtonAtIndex(AMRadioButton&, uint64_t index, const std::string& groupId) override {
    // Tapping the second button logs "登记证 1", since indices count from 0.
    log_->add("form", groupId + " " + std::to_string(index));
  }
  std::shared_ptr<AMRadioButton> group;

 private:
  // Not owned: the log has to outlive the form.
  qvtest::EventLog* log_ = nullptr;
};

// Reads each button's own state rather than the group's index, so the tests can compare the two.
std::vector<bool> selection(const AMRadioButton& group) {
  std::vector<bool> out;
  for (auto& button : group.buttons()) out.push_back(button->isSelected());
  return out;
}

TEST(AMRadioButtonTest, ATapSelectsOnlyThatButtonAndTellsTheDelegateEachTime) {
  qvtest::ScreenHarness screen;
  auto& form = screen.show(DocumentForm::create(screen.log()));
  // Before any choice the index is kNotFound, not 0, which would mean the first button.
  EXPECT_EQ(form.group->index(), AMRadioButton::kNotFound);
  EXPECT_EQ(selection(*form.group), (std::vector<bool>{false, false, false}));

  EXPECT_TRUE(screen.driver().tap(screen.driver().findOne<ui::Button>("丢失")));
  EXPECT_EQ(selection(*form.group), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(form.group->index(), 1u);
  // Tapping the selected button again tells the delegate again.
  screen.driver().tap(screen.driver().findOne<ui::Button>("丢失"));
  screen.driver().tap(screen.driver().findOne<ui::Button>("补办中"));
  // Three taps give three lines: the repeated tap on index 1 is not swallowed, and the last one
  // moves the selection to 2.
  EXPECT_EQ(screen.log().take(),
            (qvtest::EventLog::Lines{"form: 登记证 1", "form: 登记证 1", "form: 登记证 2"}));
  EXPECT_EQ(selection(*form.group), (std::vector<bool>{false, false, true}));
}

TEST(AMRadioButtonTest, SelectionByCodeTellsNobodyAndAnIndexPastTheButtonsClearsAll) {
  qvtest::ScreenHarness screen;
  auto& form = screen.show(DocumentForm::create(screen.log()));
  form.group->selectAtIndex(0);
  EXPECT_EQ(selection(*form.group), (std::vector<bool>{true, false, false}));
  form.group->selectAtIndex(5);
  // The index is kept as given even though there are only three buttons, so it must be checked
  // before it is used to subscript buttons().
  EXPECT_EQ(form.group->index(), 5u);
  EXPECT_EQ(selection(*form.group), (std::vector<bool>{false, false, false}));
  // Neither call reached the delegate; only taps report.
  EXPECT_TRUE(screen.log().take().empty());
}

TEST(AMRadioButtonTest, ReleasingTheFormFreesTheGroupItDelegatesTo) {
  qvtest::EventLog log;
  std::weak_ptr<AMRadioButton> group;
  std::weak_ptr<DocumentForm> weakForm;
  {
    // No harness or window here, so this local pointer is the form's only owner and the end of the
    // block must destroy it.
    auto form = DocumentForm::create(log);
    group = form->group;
    weakForm = form;
  }
  // A group that held its delegate strongly would keep both objects alive, and both checks would
  // fail.
  EXPECT_TRUE(weakForm.expired());
  EXPECT_TRUE(group.expired());
}

}  // namespace
