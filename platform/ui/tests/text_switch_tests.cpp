/*
 * Drives a switch that spells out its state, checking the word it displays, the room it leaves for
 * the thumb and the ValueChanged events it sends. Words are read from the labels among its
 * subviews, so the tests see what is shown and not just the stored state. Animated changes run on
 * the test clock, which has to be advanced before the words are read.
 */
#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/text_switch.h"
#include "platform/ui/window.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

// The words a person sees on the switch: its labels that are not hidden.
std::string visibleWords(const TextSwitch& toggle) {
  std::string words;
  for (const auto& view : toggle.subviews()) {
    // Subviews that are not labels cast to null and are skipped. The bar after each word exposes a
    // second visible label: with both showing the result would be "是|否|", which no expectation
    // matches.
    const auto label = std::dynamic_pointer_cast<Label>(view);
    if (label && !label->isHidden()) words += label->text().value_or("") + "|";
  }
  return words;
}

TEST(TextSwitchTest, ShowsTheWordOfItsStateOnTheSideAwayFromTheThumb) {
  struct Case {
    const char* on;
    const char* off;
  };
  for (const Case& c : {Case{"是", "否"}, Case{"包含", "不含"}}) {
    SCOPED_TRACE(c.on);
    auto toggle = TextSwitch::create({10, 20, 51, 31}, c.on, c.off);
    toggle->layoutIfNeeded();
    EXPECT_EQ(toggle->frame(), Rect(10, 20, 75, 32)) << "always its own size";
    EXPECT_EQ(visibleWords(*toggle), std::string(c.off) + "|");
    toggle->setOn(true);
    EXPECT_EQ(visibleWords(*toggle), std::string(c.on) + "|");
    EXPECT_EQ(toggle->shownText(), c.on);
    // While on the thumb is at the right, so the word stands left of it, and the other way round.
    const auto on = toggle->subviews()[0]->frame();
    const auto off = toggle->subviews()[1]->frame();
    EXPECT_EQ(on.minX(), 0);
    EXPECT_EQ(off.maxX(), 75);
    EXPECT_LE(on.maxX(), 75 - 30) << "clear of the thumb at the right";
    EXPECT_GE(off.minX(), 30) << "clear of the thumb at the left";
    toggle->setOn(false, true);
    qvtest::advance(0.3);
    EXPECT_EQ(visibleWords(*toggle), std::string(c.off) + "|");
  }
}

TEST(TextSwitchTest, ATapTogglesAndSaysSoWhileASetInCodeStaysQuiet) {
  auto root = View::create();
  auto toggle = TextSwitch::create({20, 100, 0, 0}, "包含", "不含");
  root->addSubview(toggle);
  auto window = qvtest::showInWindow(root);
  std::vector<bool> heard;
  toggle->addTarget(
      nullptr,
      [&](Control& control, const Event*) {
        heard.push_back(static_cast<Switch&>(control).isOn());
      },
      ControlEvent::ValueChanged);

  qvtest::ViewDriver driver;
  EXPECT_TRUE(driver.tap(toggle)) << "a tap on a word reaches the switch";
  qvtest::advance(0.3);
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(visibleWords(*toggle), "包含|");
  driver.wait(0.5);
  // The switch is on, so its word is at the left: x is 10 points in from the left edge at 20, and
  // 116 is halfway down a height of 32 that starts at 100.
  driver.tapAt({20 + 10, 116});  // on the word "包含"
  qvtest::advance(0.3);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(visibleWords(*toggle), "不含|");

  // Three changes in a row, the last two animated with no time between them, settle on the last
  // value asked for.
  toggle->setOn(true);
  toggle->setOn(false, true);
  toggle->setOn(true, true);
  qvtest::advance(0.3);
  EXPECT_EQ(heard.size(), 2u) << "set in code: nothing sent";
  EXPECT_EQ(visibleWords(*toggle), "包含|");
}

}  // namespace
}  // namespace ui
