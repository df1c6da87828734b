/*
 * Tests an action sheet on a harness screen, from its button order to its slide. SheetScreen, the
 * sheet's delegate, writes its callbacks into a log as text, so a test can compare both their
 * order and the button index. Waiting through the driver moves the sheet along its slide, and the
 * layer's presentation values then tell where it shows while its frame already gives the resting
 * place.
 */
#include <gtest/gtest.h>

#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"
#include "tests/support/ui/view_driver.h"

namespace ui {
namespace {

class SheetScreen : public ActionSheetDelegate {
 public:
  std::vector<std::string> log;
  void actionSheetClickedButtonAtIndex(ActionSheet&, int i) override {
    log.push_back("clicked " + std::to_string(i));
  }
  void actionSheetWillDismissWithButtonIndex(ActionSheet&, int i) override {
    log.push_back("willDismiss " + std::to_string(i));
  }
  void actionSheetDidDismissWithButtonIndex(ActionSheet&, int i) override {
    log.push_back("didDismiss " + std::to_string(i));
  }
};

TEST(ActionSheetTest, IndicesRunDestructiveOthersCancelAndTheBackdropCancels) {
  qvtest::ScreenHarness harness;
  auto root = View::create();
  harness.show(root);
  auto screen = std::make_shared<SheetScreen>();
  auto& driver = harness.driver();
  // The destructive button takes index 0, the two others 1 and 2, and cancel the last place, 3.
  auto sheet = ActionSheet::create("操作", screen, "取消", "删除车源", {"编辑", "分享"});
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  EXPECT_EQ(sheet->buttonTitleAtIndex(2), "分享");
  sheet->showInView(root);
  driver.wait(ActionSheet::kSlideDuration);
  // The cancel button sits apart at the bottom of the screen.
  EXPECT_GT(sheet->buttons()[3]->convertRectToView(sheet->buttons()[3]->bounds(), nullptr).maxY(),
            600);
  EXPECT_TRUE(driver.tap(driver.findByText("分享")));
  driver.wait(ActionSheet::kSlideDuration);
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(screen->log, (std::vector<std::string>{"clicked 2", "willDismiss 2", "didDismiss 2"}));

  // The same sheet goes up a second time; with the log emptied, its first entry must come from the
  // backdrop, reported under the cancel button's index.
  screen->log.clear();
  sheet->showInView(root);
  driver.wait(ActionSheet::kSlideDuration);
  driver.tapAt({187, 100});  // the backdrop
  driver.wait(ActionSheet::kSlideDuration);
  EXPECT_EQ(screen->log.front(), "clicked 3");
  EXPECT_EQ(driver.findByText("编辑"), nullptr);
}

// Half-way through its rise the sheet shows half-way up, and half-way down as it goes; taps and
// the tree read where it rests.
TEST(ActionSheetTest, TheSheetShowsOnItsWayUpAndDown) {
  qvtest::ScreenHarness harness;
  auto root = View::create();
  harness.show(root);
  auto screen = std::make_shared<SheetScreen>();
  auto& driver = harness.driver();
  auto sheet = ActionSheet::create("操作", screen, "取消", std::nullopt, {"编辑"});
  sheet->showInView(root);
  const Rect rest = sheet->frame();
  // The position is the sheet's centre, and the slide covers one sheet height: a sheet 200 high
  // shows 200 below its rest at first and 100 below it half-way.
  auto shownY = [&] { return std::get<Point>(*sheet->layer()->presentationValue("position")).y; };
  EXPECT_NEAR(shownY(), rest.center().y + rest.height(), 1e-6) << "starts below the screen";
  driver.wait(ActionSheet::kSlideDuration / 2);
  EXPECT_NEAR(shownY(), rest.center().y + rest.height() / 2, 0.01);
  // The extra 0.01 carries the clock past the end, where the shown position must equal the resting
  // one exactly.
  driver.wait(ActionSheet::kSlideDuration / 2 + 0.01);
  EXPECT_EQ(shownY(), rest.center().y);
  sheet->dismissWithClickedButtonIndex(1, true);
  driver.wait(ActionSheet::kSlideDuration / 2);
  EXPECT_NEAR(shownY(), rest.center().y + rest.height() / 2, 0.01);
  driver.wait(ActionSheet::kSlideDuration / 2 + 0.01);
  EXPECT_FALSE(sheet->isVisible());
}

}  // namespace
}  // namespace ui
