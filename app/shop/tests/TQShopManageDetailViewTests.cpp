// The shop management menu: its four rows and their lines, and each tap opening a new form of its
// row from the right over the menu, with the statistics of the visit.

#include <gtest/gtest.h>

#include "app/shop/TQShopManageDetailView.h"
#include "app/shop/TQShopModel.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/ui/table_view_cell.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

// The car market path gets an empty array as its answer before a test body runs, so the menu and
// the forms opened from it work against a known reply.
class ManageMenuTest : public ShopScreenTest {
 protected:
  void SetUp() override {
    ShopScreenTest::SetUp();
    answer(TQShopModel::kCarMarketPath, 0, Json::array());
  }
};

// Compares the laid-out cells with fixed numbers for a 375 by 667 screen. The view tags are part
// of the contract: 101 finds a row's title and 100 its line, so renumbering them in the cell
// breaks this test.
TEST_F(ManageMenuTest, FourTitledRowsWithArrowsAndOnlyTheLastLineFromTheEdge) {
  auto menu = TQShopManageDetailView::create(navigator->vMain()->bounds());
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManageView"}));
  open(menu);
  EXPECT_EQ(menu->tbTop()->btnTitle()->currentTitle(), "店铺管理");
  EXPECT_EQ(menu->listView()->frame(), (ui::Rect{0, 64, 375, 667 - 64}));
  const char* titles[] = {"基本信息", "特色服务", "公司证件", "公司图片"};
  ASSERT_EQ(menu->listView()->numberOfRowsInSection(0), 4);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(titles[row]);
    auto cell = menu->listView()->cellForRowAtIndexPath({0, row});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().height(), 44);
    // Rows stack without gaps below the header: row 0 starts at 15, row 3 at 15 + 44 * 3 = 147.
    EXPECT_EQ(cell->frame().minY(), 15 + 44 * row) << "under a 15-point header";
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
    auto title = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), titles[row]);
    EXPECT_EQ(title->frame(), (ui::Rect{15, 0, 90, 44}));
    auto line = cell->viewWithTag(100);
    // Rows 0 to 2 have a line from 15 that is 360 wide, and row 3 one from 0 that is 375 wide. At
    // 43.5 with a height of 0.5, it ends exactly on the cell's bottom edge at 44.
    const double x = row == 3 ? 0 : 15;
    EXPECT_EQ(line->frame(), (ui::Rect{x, 43.5, 375 - x, 0.5}));
    EXPECT_EQ(line->backgroundColor(), ui::Color::fromRGB(199, 199, 199).withAlpha(0.8));
  }
  closeAndCheckFreed(std::move(menu));
}

// Goes through the rows twice, closing the opened form after each tap, so the second round shows
// that a row can be opened again after its form is gone.
TEST_F(ManageMenuTest, EachTapOpensANewFormOfItsRowOverTheMenu) {
  auto menu = TQShopManageDetailView::create(navigator->vMain()->bounds());
  open(menu);
  const char* forms[] = {"TQShopBaseInfoDetailView", "TQShopServiceDetailView",
                         "TQShopCredentialsDetailView", "TQShopImgDetailView"};
  // Held weakly so that the test itself doesn't keep the first round's form alive.
  std::weak_ptr<ui::View> previous;
  for (int round = 0; round < 2; ++round) {
    for (int row = 0; row < 4; ++row) {
      SCOPED_TRACE(forms[row]);
      // Emptied before the tap so that front() below is the click itself. The opened form may add
      // events of its own after it, which is why the first event is compared and not the whole
      // list.
      device::StandIns::analytics().clear();
      qvtest::advance(1);
      driver().tap(menu->listView()->cellForRowAtIndexPath({0, row}));
      settle();
      ASSERT_EQ(stack(), (std::vector<std::string>{"TQView", "TQShopManageDetailView", forms[row]}));
      EXPECT_EQ(events().front(), std::string("mineManageClick ") + menu->listDataArr()[row]);
      auto form = std::static_pointer_cast<TQView>(navigator->vMain()->subviews().back());
      EXPECT_EQ(form->frame(), navigator->vMain()->bounds());
      // Must run before the assignment below: in round 1 the pointer still refers to the form of
      // round 0, which has to be gone by now.
      if (row == 0 && round == 1) {
        EXPECT_TRUE(previous.expired()) << "a new instance each time";
      }
      if (row == 0) previous = form;
      ASSERT_TRUE(networkIdle());
      closeAndCheckFreed(std::move(form));
    }
  }
  device::StandIns::analytics().clear();
  qvtest::advance(1);
  driver().tap(menu->tbTop()->btnLeft());
  settle();
  EXPECT_EQ(events(), (std::vector<std::string>{"mineManageBack"}));
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  // After the back tap the stack no longer holds the menu, so the test's pointer should be the
  // last owner. If anything else still held the menu, the weak pointer would survive the reset.
  std::weak_ptr<TQShopManageDetailView> weak = menu;
  menu.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace shoptest
