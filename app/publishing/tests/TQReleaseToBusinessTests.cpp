/*
 * Tests the screen for choosing whom to publish to, mainly that ticks belong to row numbers and
 * not to names or to the cells that happen to show them. CirclePhone opens the screen and ticks
 * rows through their check buttons. The tests then read the selection back from the screen and,
 * after scrolling, from the cells. Leaving is checked through the screen stack and the calls that
 * reach comBlock.
 */
#include <gtest/gtest.h>

#include "app/publishing/TQBusinessCell.h"
#include "app/publishing/TQReleaseToBusiness.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"

namespace publishingtest {
namespace {

using Names = std::vector<std::string>;

struct CirclePhone : PublishingPhone {
  std::shared_ptr<TQReleaseToBusiness> circle = TQReleaseToBusiness::create(bounds());
  CirclePhone() { open(circle, 1, 0); }
  std::shared_ptr<TQBusinessCell> cell(int row) {
    return std::dynamic_pointer_cast<TQBusinessCell>(
        circle->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
  }
  // A failed ASSERT leaves this helper alone and not the test that called it, so the selection
  // checks after it still run.
  void tick(int row) { ASSERT_TRUE(driver().tap(cell(row)->checkButton())); }
};

TEST(TQReleaseToBusinessTest, SixPlaceholderRowsTheFifthWithoutSeparator) {
  CirclePhone phone;
  EXPECT_NE(phone.driver().findByText("选择发布对象"), nullptr);
  EXPECT_NE(phone.driver().findByText("发布到商家圈"), nullptr);
  ASSERT_EQ(phone.circle->tableView()->numberOfRowsInSection(0), 6);
  for (int row = 0; row < 6; ++row) {
    auto cell = phone.cell(row);
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->nameLbl()->text(), "123");
    EXPECT_EQ(cell->bottomLine()->isHidden(), row == 4) << row;
  }
}

TEST(TQReleaseToBusinessTest, TicksAreKeptByRowEvenForEqualNames) {
  CirclePhone phone;
  phone.tick(1);
  phone.tick(3);
  EXPECT_EQ(phone.circle->selectedRows(), (std::set<int>{1, 3}));
  // Unticking one "123" leaves the other.
  phone.tick(3);
  EXPECT_EQ(phone.circle->selectedRows(), std::set<int>{1});
  EXPECT_EQ(phone.circle->selectedTargets(), Names{"123"});
  // Ticking twice leaves the selection as it was.
  phone.tick(5);
  phone.tick(5);
  EXPECT_EQ(phone.circle->selectedRows(), std::set<int>{1});
  // The name does not tick.
  phone.driver().tapAt(phone.driver().screenPointOf(*phone.cell(0)->nameLbl()));
  EXPECT_EQ(phone.circle->selectedRows(), std::set<int>{1});
}

TEST(TQReleaseToBusinessTest, AReusedRowShowsItsOwnTick) {
  CirclePhone phone;
  std::vector<std::string> targets;
  for (int i = 0; i < 40; ++i) targets.push_back("商家" + std::to_string(i));
  phone.circle->setDataSource(targets);
  phone.harness.settle();
  phone.tick(0);
  auto& table = *phone.circle->tableView();
  // The offset is content height less visible height, the furthest scroll position, which brings
  // the last of the 40 rows into view. The layout call after it has to come before visibleCells is
  // read, so that the cells match the new offset.
  table.setContentOffset({0, table.contentSize().height - table.bounds().height()}, false);
  table.layoutIfNeeded();
  for (const auto& visible : table.visibleCells()) {
    auto cell = std::static_pointer_cast<TQBusinessCell>(visible);
    EXPECT_FALSE(cell->checkButton()->isSelected()) << cell->nameLbl()->text().value_or("");
  }
  table.setContentOffset({0, 0}, false);
  table.layoutIfNeeded();
  EXPECT_TRUE(phone.cell(0)->checkButton()->isSelected());
  EXPECT_FALSE(phone.cell(1)->checkButton()->isSelected());
  // A new list starts with nothing ticked.
  phone.circle->setDataSource({"甲", "乙"});
  EXPECT_TRUE(phone.circle->selectedRows().empty());
}

TEST(TQReleaseToBusinessTest, DoneClosesAndTellsTheBlockOnceBackOnlyCloses) {
  struct Case {
    const char* button;
    bool withBlock;
    // A list instead of a flag, so that a repeated call would show: {true, true} differs from the
    // expected {true}, and back must leave it empty.
    std::vector<bool> calls;
  };
  for (const Case& c :
       {Case{"完成", true, {true}}, Case{"返回", true, {}}, Case{"完成", false, {}}}) {
    SCOPED_TRACE(std::string(c.button) + (c.withBlock ? " with block" : ""));
    CirclePhone phone;
    std::vector<bool> calls;
    if (c.withBlock) phone.circle->comBlock = [&](bool done) { calls.push_back(done); };
    ASSERT_TRUE(phone.driver().tap(phone.driver().findOne<ui::Button>(c.button)));
    phone.settle();
    EXPECT_EQ(phone.stack(), Names{"TQView"});
    EXPECT_EQ(calls, c.calls);
    phone.circle.reset();
  }
}

}  // namespace
}  // namespace publishingtest
