/*
 * Opens the option checklist over a navigator, as the form would, and checks what a tap changes.
 * The option list is one shared JSON array held by both the fixture and the checklist, so a tap is
 * visible in the title, in the form's count label and in the array itself. The fixture builds the
 * array, shows the navigator, opens the checklist above a plain view and then lets the animations
 * finish. Rows are read back through their cells, which ties the helpers to the order of a cell's
 * subviews: tick, name, separator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/saleforms/TQConfigView.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"
#include "tests/support/ui/screen_harness.h"

namespace {

// The form's side of the checklist: its option list and count label, on a navigator whose top
// screen stands for the form. The checklist opens as the form's configuration row opens it.
struct Checklist {
  qvtest::ScreenHarness harness;  // first: closes after the members below
  std::shared_ptr<TQViewController> navigator = TQViewController::create();
  std::shared_ptr<base::Json> configArr = std::make_shared<base::Json>(base::Json::array());
  std::shared_ptr<ui::Label> configLb = ui::Label::create();
  // Weak, so the fixture never keeps a closed checklist alive and a test can see that it was
  // freed.
  std::weak_ptr<TQConfigView> view;

  // One option per value given as its `isexist` (null: none), named after the sandbox's options.
  explicit Checklist(const std::vector<base::Json>& isexist) {
    const char* names[] = {"倒车雷达", "真皮座椅", "电动天窗", "定速巡航", "GPS导航"};
    for (size_t i = 0; i < isexist.size(); ++i) {
      // Ids start at 20, so the fifth option, index 4, has the id 24.
      base::Json option = {{"optionid", int(i) + 20}, {"optionname", names[i % 5]}};
      // A null leaves the key out altogether, which is a different input from a stored 0.
      if (!isexist[i].is_null()) option["isexist"] = isexist[i];
      configArr->push_back(option);
    }
    TQViewController::setSharedNavigator(navigator);
    harness.show(navigator->view());
    navigator->openView(TQView::create(navigator->vMain()->bounds()), 0, 0);
    open();
  }
  // The shared navigator is cleared before the fixture lets go of its own, and the harness closes
  // last.
  ~Checklist() {
    TQViewController::setSharedNavigator(nullptr);
    navigator.reset();
    harness.close();
  }
  // The list and the label are set before the view is opened. The local pointer ends with this
  // method, so afterwards the checklist lives only as long as others hold it.
  void open() {
    auto config = TQConfigView::create(navigator->vMain()->bounds());
    config->setConfigArr(configArr);
    config->setLabel(configLb);
    navigator->openView(config, 1, 0);
    view = config;
    settle();
  }
  // Two rounds of 0.4 seconds let an opening or closing run to its end, with layout settled
  // before, between and after them.
  void settle() {
    for (int step = 0; step < 2; ++step) {
      harness.settle();
      qvtest::advance(0.4);
    }
    harness.settle();
  }
  // Valid only while the checklist is open: after Back the weak pointer locks to null until open()
  // is called again.
  TQConfigView& screen() { return *view.lock(); }
  std::string title() {
    return screen().topBar()->btnTitle()->titleForState(ui::ControlState::Normal).value_or("");
  }
  std::shared_ptr<ui::TableViewCell> row(int index) {
    return screen().listView()->cellForRowAtIndexPath({0, index});
  }
  // Reads the first subview of the cell and compares its picture with the ticked one; any other
  // picture counts as unticked.
  bool ticked(int index) {
    auto tick = std::static_pointer_cast<ui::ImageView>(row(index)->contentView()->subviews()[0]);
    return tick->image() == ui::Image::named("multiplechoice_checked_h");
  }
  // A failed assertion here leaves only this helper, and the test that called it goes on.
  void tap(int index) {
    ASSERT_TRUE(harness.driver().tap(row(index)));
    harness.settle();
  }
};

TEST(TQConfigView, TickingARowCountsInTheTitleTheFormsLabelAndTheFormsOwnList) {
  Checklist list({1, 0, "1", 0, nullptr});
  EXPECT_EQ(list.title(), "配置（2/5）") << "a text \"1\" is present as the number is";
  // The list fills the 375 by 667 screen below the 64-point top bar, so it is 603 high.
  EXPECT_EQ(list.screen().listView()->frame(), ui::Rect(0, 64, 375, 667 - 64));
  EXPECT_TRUE(list.ticked(0));
  EXPECT_TRUE(list.ticked(2));
  EXPECT_FALSE(list.ticked(4)) << "no isexist is not present";
  auto name = std::static_pointer_cast<ui::Label>(list.row(3)->contentView()->subviews()[1]);
  EXPECT_EQ(name->text(), "定速巡航");

  list.tap(4);
  EXPECT_EQ(list.title(), "配置（3/5）");
  EXPECT_EQ(list.configLb->text(), "3/5");
  EXPECT_TRUE(list.ticked(4));
  EXPECT_EQ((*list.configArr)[4]["isexist"], 1) << "the form's list itself, not a copy";
  EXPECT_EQ((*list.configArr)[4]["optionid"], 24);

  list.tap(4);
  EXPECT_EQ(list.title(), "配置（2/5）");
  EXPECT_EQ(list.configLb->text(), "2/5");
  EXPECT_FALSE(list.ticked(4));
  EXPECT_EQ((*list.configArr)[4]["isexist"], 0);

  // Options 0 and 2 are present at this point, so unticking 2 leaves one of five.
  list.tap(2);
  EXPECT_EQ((*list.configArr)[2]["isexist"], 0) << "the text \"1\" untick to the number 0";
  EXPECT_EQ(list.configLb->text(), "1/5");
}

TEST(TQConfigView, OnlyTheLastRowGoesWithoutItsSeparator) {
  Checklist list({0, 1, 0});
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE(index);
    // The separator is the third subview, after the tick and the name.
    auto line = list.row(index)->contentView()->subviews()[2];
    EXPECT_EQ(line->isHidden(), index == 2);
    EXPECT_EQ(line->frame().minX(), 15);
    EXPECT_EQ(line->frame().maxY(), TQConfigView::kRowHeight);
  }
}

TEST(TQConfigView, BackClosesItAndOpeningAgainShowsTheTicksMade) {
  Checklist list({0, 0, 0, 0, 0});
  list.tap(1);
  list.tap(3);
  ASSERT_TRUE(list.harness.driver().tap(list.screen().topBar()->btnLeft()));
  list.settle();
  EXPECT_TRUE(list.view.expired()) << "the closed checklist is freed";
  EXPECT_EQ(list.configLb->text(), "2/5");

  // A new checklist is built on the same array, so its ticks can only come from what the first one
  // wrote there.
  list.open();
  EXPECT_EQ(list.title(), "配置（2/5）");
  EXPECT_TRUE(list.ticked(1));
  EXPECT_TRUE(list.ticked(3));
  EXPECT_FALSE(list.ticked(0));
}

TEST(TQConfigView, NoOptionsShowNoneOfNone) {
  Checklist list({});
  EXPECT_EQ(list.title(), "配置（0/0）");
  EXPECT_EQ(list.screen().listView()->numberOfRowsInSection(0), 0);
  // A null list must be accepted on an open checklist and read as an empty one.
  list.screen().setConfigArr(nullptr);
  EXPECT_EQ(list.title(), "配置（0/0）") << "a request that never answered leaves no list";
}

// For people to look at: the checklist with two of five ticked, in the sale-car forms' gallery.
TEST(TQConfigView, GalleryPicture) {
  Checklist list({1, 0, 1, 0, 0});
  EXPECT_FALSE(qvtest::Gallery("saleforms").add("TQConfigView", "ticked", list.screen()).empty());
}

}  // namespace
