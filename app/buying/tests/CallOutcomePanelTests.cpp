// The call-outcome panel shared by the car detail and the purchase list: its price stepper, its
// tags and what it hands its owner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/buying/CallOutcomePanel.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// A step changes the last decimal written and keeps the number of decimals: "5.9" goes up to
// "6.0", "99.99" to "100.00". Going down stops at zero, so "0.00" stays. Empty or unreadable text
// becomes "1" going up, and unreadable text is left alone going down. The twenty-digit case fits
// neither a double nor a 64-bit integer exactly, so the stepping has to work on the digits
// themselves.
TEST(CallOutcomePanel, StepsThePriceExactlyKeepingItsDecimals) {
  struct Case {
    const char* text;
    bool up;
    const char* stepped;
  };
  const Case cases[] = {
      {"5", true, "6"},
      {"5.45", true, "5.46"},
      {"5.9", true, "6.0"},
      {"", true, "1"},
      {"5.45", false, "5.44"},
      {"0.00", false, "0.00"},
      {"0", false, "0"},
      {"0.5", false, "0.4"},
      {"0.0", false, "0.0"},
      {"0.1", false, "0.0"},
      {"12.5", true, "12.6"},
      {"12.5", false, "12.4"},
      {"12", true, "13"},
      {"12", false, "11"},
      {"123.45", true, "123.46"},
      {"123.45", false, "123.44"},
      {"99.99", false, "99.98"},
      {"99.99", true, "100.00"},
      {"12345.6", true, "12345.7"},
      {"1.0000001", true, "1.0000002"},
      {"98765432109876543210.99", true, "98765432109876543211.00"},
      {"abc", true, "1"},
      {"abc", false, "abc"},
      {"12.", true, "13."},
  };
  // The text and direction are added to a failure, since the loop would otherwise not tell which
  // case broke.
  for (const auto& c : cases)
    EXPECT_EQ(CallOutcomePanel::stepPrice(c.text, c.up), c.stepped)
        << c.text << (c.up ? " +" : " -");
}

// Only the tag at index 1 is checked, the one whose wording depends on the flag.
TEST(CallOutcomePanel, NamesADealerSellerATrader) {
  EXPECT_EQ(CallOutcomePanel::tagTexts(true)[1], "车主是贩子");
  EXPECT_EQ(CallOutcomePanel::tagTexts(false)[1], "不卖给同行");
}

// Builds the panel on a bare sheet and works it through real taps, recording what the two
// callbacks receive.
TEST(CallOutcomePanel, TellsItsOwnerOfTagsAndFilingsAndStepsItsField) {
  qvtest::ScreenHarness harness(qvtest::Phone::Standard);
  auto sheet = ui::View::create({0, 0, 375, 667});
  harness.show(sheet);
  std::vector<std::string> toggles;
  std::vector<int> filed;
  CallOutcomePanel::Content content{"王五（个人）", "139（广州）", false, "12.50"};
  CallOutcomePanel::Actions actions{
      [&](const std::string& tag, bool ticked) { toggles.push_back((ticked ? "+" : "-") + tag); },
      [&](ui::Control& button) { filed.push_back(button.tag()); }};
  // The returned value is the lower edge of the last button, which lets an owner size its sheet to
  // the content.
  const double bottom = CallOutcomePanel::build(*sheet, 375, content, actions);
  harness.settle();
  auto& driver = harness.driver();
  EXPECT_EQ(driver.findOne<ui::Button>(CallOutcomePanel::kNoMoreContactTitle)->frame().maxY(),
            bottom);
  // The button titles start with two spaces, but the tag handed to the owner comes without them.
  // The third tap unticks the first tag and is reported as such.
  driver.tap(driver.findOne<ui::Button>("  该车已售出"));
  driver.tap(driver.findOne<ui::Button>("  决定去看车"));
  driver.tap(driver.findOne<ui::Button>("  该车已售出"));
  EXPECT_EQ(toggles, (std::vector<std::string>{"+该车已售出", "+决定去看车", "-该车已售出"}));
  // The starting "12.50" has two decimals, so a step is 0.01: two up give "12.52", one down
  // "12.51".
  driver.tap(driver.findOne<ui::Button>("+"));
  driver.tap(driver.findOne<ui::Button>("+"));
  auto price = std::static_pointer_cast<ui::TextField>(sheet->viewWithTag(CallOutcomePanel::kPriceTag));
  EXPECT_EQ(price->text(), "12.52");
  driver.tap(driver.findOne<ui::Button>("-"));
  EXPECT_EQ(price->text(), "12.51");
  auto note = std::static_pointer_cast<ui::TextField>(sheet->viewWithTag(CallOutcomePanel::kNoteTag));
  // Text and placeholder stand clear of the rounded border, typing or not.
  for (const ui::Rect& text : {note->placeholderRectForBounds(note->bounds()),
                               note->editingRectForBounds(note->bounds())})
    EXPECT_GE(text.minX(), 8);
  // Filing hands over the button itself, and its tag tells the owner which choice was made.
  driver.tap(driver.findOne<ui::Button>(CallOutcomePanel::kToContactTitle));
  EXPECT_EQ(filed, (std::vector<int>{CallOutcomePanel::kToContactTag}));
}

}  // namespace
