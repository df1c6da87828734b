/*
 * Types on a number pad and measures how its keys are laid out. A tap on the field brings up the
 * pad as its input view; the function key acts through the pad's delegate, and the field's own
 * delegate can refuse what either kind of key types. The layout test repeats on three phones, and
 * a gallery picture records the pad with a titled function key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/ui/button.h"
#include "platform/ui/number_pad.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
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
    // The length after the edit, in the UTF-16 units that the range counts in: 17 - 0 + 1 = 18 is
    // accepted, 18 - 0 + 1 = 19 is refused.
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
  // 4109 loses its 9 to the delete key, then 0 and the function key make it 4100*.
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

// Keys drawn over parts of pixels leave grey blots where four corners meet, so the keys lie on
// whole pixels, one pixel apart, evenly wide, and together fill the pad.
TEST(NumberPadTest, KeysLieOnWholePixelsOnePixelApartAndFillThePad) {
  for (auto phone : {qvtest::Phone::Small, qvtest::Phone::Standard, qvtest::Phone::Large}) {
    qvtest::ScreenHarness harness(phone);
    const double scale = Screen::main().scale(), pixel = 1 / scale;
    SCOPED_TRACE(Screen::main().bounds().width());
    auto pad = NumberPad::create();
    pad->setNeedsLayout();
    pad->layoutIfNeeded();
    // Edges are stored as whole pixel numbers, so the keys of one column or row fall together and
    // twelve keys leave 3 columns and 4 rows.
    std::set<double> lefts, rights, tops, bottoms;
    double narrowest = 1e9, widest = 0;
    ASSERT_EQ(pad->subviews().size(), 12u);
    for (const auto& key : pad->subviews()) {
      const Rect f = key->frame();
      for (double edge : {f.minX(), f.maxX(), f.minY(), f.maxY()})
        EXPECT_NEAR(edge * scale, std::round(edge * scale), 1e-9) << edge;
      lefts.insert(std::round(f.minX() * scale)), rights.insert(std::round(f.maxX() * scale));
      tops.insert(std::round(f.minY() * scale)), bottoms.insert(std::round(f.maxY() * scale));
      narrowest = std::min(narrowest, f.width()), widest = std::max(widest, f.width());
    }
    // Whole pixels cannot always be shared out evenly: 750 pixels less two gaps leave 748 for
    // three keys, so 249, 249 and 250.
    EXPECT_LE(widest - narrowest, pixel + 1e-9);
    auto expectTiled = [&](const std::set<double>& starts, const std::set<double>& ends,
                           size_t count, double length) {
      // The sizes must match first, or the paired walk below could run past the end of one set.
      ASSERT_EQ(starts.size(), count);
      ASSERT_EQ(ends.size(), count);
      EXPECT_EQ(*starts.begin(), 0);
      EXPECT_EQ(*ends.rbegin(), std::round(length * scale));
      // Pairs the second start with the first end, and so on; the last end has no partner and is
      // checked against the pad's length above.
      for (auto start = std::next(starts.begin()), end = ends.begin(); start != starts.end();
           ++start, ++end)
        EXPECT_EQ(*start - *end, 1) << "one pixel between neighbours";
    };
    expectTiled(lefts, rights, 3, pad->bounds().width());
    expectTiled(tops, bottoms, 4, pad->bounds().height());
  }
}

TEST(NumberPadGallery, WithAFunctionKey) {
  qvtest::ScreenHarness harness;
  // Stops before a picture is recorded at a scale other than the gallery's.
  ASSERT_EQ(Screen::main().scale(), qvtest::Gallery::kScale);
  auto pad = NumberPad::create();
  pad->leftFunctionButton()->setTitle("X", ControlState::Normal);
  qvtest::Gallery("ui").add("NumberPad", "function-key", *pad);
}

}  // namespace
}  // namespace ui
