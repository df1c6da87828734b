// The view extension: its frame setters, positions on the screen through scroll views, the
// background view and the tree dump.

#include <gtest/gtest.h>

#include <functional>

#include "app/uikit/ViewUtil.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/view_driver.h"

namespace {

// Applies ViewUtil's helpers to small hand-built view trees and compares frames, positions, view
// pointers and dump text with values worked out by hand. The setters run from a table, each on a
// new view, so that no case builds on another. The lookups are asked from several starting views,
// since what they find depends on where they begin.
TEST(ViewUtilTest, SettersChangeOnlyWhatTheyName) {
  struct Case {
    const char* setter;
    std::function<void(ui::View&)> set;
    ui::Rect expected;
  };
  // Every case starts from (10, 20, 100, 40): centre (60, 40).
  const Case cases[] = {
      {"minX", [](auto& v) { ViewUtil::setMinX(v, 5); }, {5, 20, 100, 40}},
      {"minY", [](auto& v) { ViewUtil::setMinY(v, 7); }, {10, 7, 100, 40}},
      {"maxX", [](auto& v) { ViewUtil::setMaxX(v, 300); }, {200, 20, 100, 40}},
      {"maxY", [](auto& v) { ViewUtil::setMaxY(v, 100); }, {10, 60, 100, 40}},
      {"width", [](auto& v) { ViewUtil::setWidth(v, 50); }, {10, 20, 50, 40}},
      {"height", [](auto& v) { ViewUtil::setHeight(v, 10); }, {10, 20, 100, 10}},
      {"centerX", [](auto& v) { ViewUtil::setKz_centerX(v, 100); }, {50, 20, 100, 40}},
      {"centerY", [](auto& v) { ViewUtil::setKz_centerY(v, 100); }, {10, 80, 100, 40}},
      {"origin",
       [](auto& v) {
         ViewUtil::setOrigin(v, {1, 2});
       },
       {1, 2, 100, 40}},
      {"size",
       [](auto& v) {
         ViewUtil::setSize(v, {3, 4});
       },
       {10, 20, 3, 4}},
  };
  // The edge setters move the view and keep its size: maxX 300 with a width of 100 gives x = 200,
  // and maxY 100 with a height of 40 gives y = 60. Width, height and size keep the origin instead.
  // A centre is set by moving too: centerX 100 gives x = 100 - 50 = 50.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setter);
    auto view = ui::View::create({10, 20, 100, 40});
    c.set(*view);
    EXPECT_EQ(view->frame(), c.expected);
  }
  auto view = ui::View::create({10, 20, 100, 40});
  EXPECT_EQ(ViewUtil::maxX(*view), 110);
  EXPECT_EQ(ViewUtil::maxY(*view), 60);
  // In the view's own coordinates, so half of 100 × 40 and without the origin (10, 20).
  EXPECT_EQ(ViewUtil::centerBounds(*view), (ui::Point{50, 20}));
}

TEST(ViewUtilTest, ScreenPositionsLessTheScrollOffsetsOnTheWay) {
  auto root = ui::View::create({0, 64, 375, 603});
  auto scroll = ui::ScrollView::create({0, 10, 375, 300});
  scroll->setContentSize({375, 1000});
  auto row = ui::View::create({15, 200, 100, 44});
  root->addSubview(scroll);
  scroll->addSubview(row);
  scroll->setContentOffset({0, 50});

  // ttScreenY adds up the origins on the way to the root and leaves scrolling out: 274 here.
  EXPECT_EQ(ViewUtil::ttScreenY(*row), 64 + 10 + 200);
  // screenViewY takes the scroll offset off as well: 274 - 50 = 224, the same y that screenFrame
  // gives below.
  EXPECT_EQ(ViewUtil::screenViewY(*row), ViewUtil::ttScreenY(*row) - 50);
  EXPECT_EQ(ViewUtil::screenViewX(*row), 15);
  // The scroll view's own offset counts when it is asked itself.
  EXPECT_EQ(ViewUtil::screenViewY(*scroll), 64 + 10 - 50);
  EXPECT_EQ(ViewUtil::screenFrame(*row), (ui::Rect{15, 224, 100, 44}));
}

TEST(ViewUtilTest, ASecondBackgroundViewReplacesTheFirst) {
  auto view = ui::View::create({0, 0, 100, 100});
  view->setBackgroundColor(ui::Color::white());
  // An ordinary child, which has to survive both calls and stay in front of the background.
  view->addSubview(ui::View::create({0, 0, 10, 10}));
  auto first = ui::View::create(view->bounds());
  auto second = ui::View::create(view->bounds());
  ViewUtil::setBackgroundView(*view, first);
  ViewUtil::setBackgroundView(*view, second);

  ASSERT_EQ(view->subviews().size(), 2u);
  // The first subview is drawn first, so the background lies beneath the child.
  EXPECT_EQ(view->subviews().front(), second);
  EXPECT_EQ(second->tag(), 108290706);
  EXPECT_EQ(first->superview(), nullptr);
  // Setting a background view also clears the white colour given above.
  EXPECT_EQ(view->backgroundColor(), ui::Color::clear());
  EXPECT_EQ(second->autoresizingMask(),
            ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
}

TEST(ViewUtilTest, FindsTheFirstResponderDepthFirst) {
  auto root = ui::View::create({0, 0, 375, 667});
  auto form = ui::View::create({0, 0, 375, 300});
  auto first = ui::TextField::create({0, 0, 100, 30});
  auto second = ui::TextField::create({0, 40, 100, 30});
  form->addSubview(first);
  root->addSubview(form);
  root->addSubview(second);
  // The fields are put in a window before one of them is asked to take the focus.
  auto window = qvtest::showInWindow(root);
  EXPECT_EQ(ViewUtil::subviewWithFirstResponder(*root), nullptr);
  second->becomeFirstResponder();
  EXPECT_EQ(ViewUtil::subviewWithFirstResponder(*root), second);
  // The search stays within the view it is given: the focused field is outside form.
  EXPECT_EQ(ViewUtil::subviewWithFirstResponder(*form), nullptr);
  // Both fields match, but first is inside form, which comes before second in root, so going
  // depth-first reaches it earlier.
  EXPECT_EQ(ViewUtil::subviewWithClass(*root, "TextField"), first);
  // The search upwards starts with the view itself, not with its parent.
  EXPECT_EQ(ViewUtil::superviewWithClass(*first, "TextField"), first);
  EXPECT_EQ(ViewUtil::superviewWithClass(*first, "ScrollView"), nullptr);
  // Gives the focus back, so that it does not outlast the test.
  second->resignFirstResponder();
}

TEST(ViewUtilTest, DumpsOneLinePerViewIndentedByLevel) {
  auto root = ui::View::create({0, 0, 10, 10});
  auto child = ui::View::create({1, 2, 3, 4});
  child->addSubview(ui::View::create({0, 0, 1, 1}));
  root->addSubview(child);
  const std::string dump = ViewUtil::stringViewStruct(*root);
  EXPECT_NE(dump.find("[0] View "), std::string::npos);
  // The line breaks at both ends pin the whole line: two dashes for one level, and nothing after
  // the frame. The grandchild below gets four dashes.
  EXPECT_NE(dump.find("\n--[1] View " + ui::toString(child->frame()) + "\n"), std::string::npos);
  EXPECT_NE(dump.find("\n----[2] View "), std::string::npos);
  EXPECT_EQ(ViewUtil::imageViewStruct(*root).size(), 3u);

  ViewUtil::removeAllSubviews(*root);
  EXPECT_TRUE(root->subviews().empty());
  // The local pointer keeps child alive after its removal, so its missing parent can still be
  // checked.
  EXPECT_EQ(child->superview(), nullptr);
}

}  // namespace
