// Blocks per control event: dispatch by the platform's event table, replacement, removal, and
// the blocks going with their control.

#include <gtest/gtest.h>

#include "app/uikit/BUIControl.h"
#include "platform/ui/button.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// A button in a shown root, with a log of the handlers that ran. The handlers made by note()
// capture this object's address, so it must stay in place and outlive every tap.
struct ControlScreen {
  qvtest::ScreenHarness harness;
  std::shared_ptr<ui::View> root = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<ui::Button> button =
      ui::Button::create(ui::ButtonType::Custom, {20, 100, 120, 44});
  std::vector<std::string> taps;
  ControlScreen() {
    button->setTitle("提交", ui::ControlState::Normal);
    root->addSubview(button);
    harness.show(root);
  }
  BUIControl::Handler note(std::string what) {
    return [this, what](ui::Control&) { taps.push_back(what); };
  }
  void tap() { harness.driver().tap(button); }
};

TEST(BUIControlTest, ASecondHandlerForAnEventReplacesTheFirstAndRemovingItLeavesNothing) {
  ControlScreen screen;
  BUIControl::handleControlEvent(*screen.button, ui::ControlEvent::TouchUpInside,
                                 screen.note("first"));
  BUIControl::handleControlEvent(*screen.button, ui::ControlEvent::TouchUpInside,
                                 screen.note("second"));
  BUIControl::handleControlEvent(*screen.button, ui::ControlEvent::TouchDown, screen.note("down"));
  screen.tap();
  // A tap sends touch down before up inside, hence the order. "first" is missing because an event
  // holds one handler, not a list.
  EXPECT_EQ(screen.taps, (std::vector<std::string>{"down", "second"}));

  screen.taps.clear();
  BUIControl::removeHandlerForEvent(*screen.button, ui::ControlEvent::TouchUpInside);
  screen.tap();
  // Removal concerns one event only: the touch-down handler still runs.
  EXPECT_EQ(screen.taps, (std::vector<std::string>{"down"}));
}

TEST(BUIControlTest, OnlyEventsOfTheTableReachABlock) {
  ControlScreen screen;
  // Up inside together with up outside is no event of the table: kept, never run.
  BUIControl::handleControlEvent(*screen.button,
                                 ui::ControlEvent::TouchUpInside | ui::ControlEvent::TouchUpOutside,
                                 screen.note("combined"));
  BUIControl::handleControlEvent(*screen.button, ui::ControlEvent::AllTouchEvents,
                                 screen.note("all touches"));
  screen.tap();
  // One tap sends two events, touch down and up inside, and the all-touches mask covers both, so
  // its handler runs twice. "combined" is absent although its mask contains up inside.
  EXPECT_EQ(screen.taps, (std::vector<std::string>{"all touches", "all touches"}));
}

TEST(BUIControlTest, NamesAndValuesFollowThePlatformsTable) {
  struct Case {
    ui::ControlEvents value;
    const char* name;
  };
  // Single events and whole masks stand side by side, and each pair is checked in both directions,
  // from value to name and back.
  const Case cases[] = {
      {1, "UIControlEventTouchDown"},
      {64, "UIControlEventTouchUpInside"},
      {0xFFF, "UIControlEventAllTouchEvents"},
      {0x1000, "UIControlEventValueChanged"},
      {0x80000, "UIControlEventEditingDidEndOnExit"},
      {0xF0000, "UIControlEventAllEditingEvents"},
      {0xF000000, "UIControlEventApplicationReserved"},
      {0xF0000000, "UIControlEventSystemReserved"},
      {0xFFFFFFFF, "UIControlEventAllEvents"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BUIControl::eventName(c.value), c.name);
    EXPECT_EQ(BUIControl::eventWithName(c.name), c.value) << c.name;
  }
  // 65 is 1 + 64, touch down together with up inside; a combination without a name of its own
  // yields the fallback text "description".
  EXPECT_EQ(BUIControl::eventName(65), "description");
  // An unknown name yields the value of all events, not zero, so a misspelt name cannot be told
  // from "UIControlEventAllEvents" by its result.
  EXPECT_EQ(BUIControl::eventWithName("UIControlEventTouchUp"), 0xFFFFFFFFu);
}

TEST(BUIControlTest, TheBlocksGoWithTheirControl) {
  // The counter doubles as a lifetime probe: the handler's captured copy is to become its only
  // owner, with `watch` looking on.
  auto kept = std::make_shared<int>(0);
  std::weak_ptr<int> watch = kept;
  {
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 10, 10});
    BUIControl::handleControlEvent(*button, ui::ControlEvent::TouchUpInside,
                                   [kept](ui::Control&) { ++*kept; });
    // From here on only the stored handler keeps the counter alive.
    kept.reset();
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // A count of 1 shows that the handler ran and that the control still holds it.
    EXPECT_EQ(*watch.lock(), 1);
  }
  // The button is gone, so its handler and the captured counter must be gone too; a table
  // outliving the control would fail here.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
