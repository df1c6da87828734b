// The gallery of the city search level: its results for "bei" and its empty-result page, on the
// picker's panel over a dimmed screen, with the keyboard as a person sees it. Written to
// <build>/gallery/catalogue/TQSelectCitySearchView-<state>.png; the test checks only that every
// picture was written.

#include <gtest/gtest.h>

#include "app/catalogue/TQSelectCitySearchView.h"
#include "platform/ui/color.h"
#include "platform/ui/screen.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

TEST(CitySearchGalleryTest, ResultsAndEmptyPage) {
  struct Case {
    const char* state;
    const char* typed;
  };
  const Case cases[] = {{"bei", "bei"}, {"none", "zzz"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    qvtest::ScreenHarness harness(qvtest::Phone::Standard);
    auto backdrop = ui::View::create();
    backdrop->setBackgroundColor(ui::Color::fromRGB(120, 120, 120));
    harness.show(backdrop);
    const auto screen = ui::Screen::main().bounds();
    auto panel =
        ui::View::create({0.18 * screen.width(), 0, 0.82 * screen.width(), screen.height()});
    panel->setBackgroundColor(ui::Color::white());
    panel->addSubview(TQSelectCitySearchView::create(panel->bounds(), 1));
    backdrop->addSubview(panel);
    harness.settle();
    ASSERT_TRUE(harness.driver().typeText(c.typed));
    harness.driver().wait(TQSelectCitySearchView::kSearchDelay);
    EXPECT_FALSE(qvtest::Gallery("catalogue").addScreen("TQSelectCitySearchView", c.state).empty());
  }
}

}  // namespace
