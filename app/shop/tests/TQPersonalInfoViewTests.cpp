// The personal page: the signed-in member's values in disabled fields, the default contact's text,
// the rows' layout, and the way back.

#include <gtest/gtest.h>

#include "app/shop/TQMemberModel.h"
#include "app/shop/TQPersonalInfoView.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/TQTopBar.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_field.h"
#include "tests/support/base/test_environment.h"

namespace shoptest {
namespace {

using Json = base::Json;

// Signs in with different member records and checks what the personal page makes of them. The six
// value fields are found by tag and compared in row order, then a second test measures rows, lines
// and block and leaves by the back button. The record must be signed in before the page is
// created, as the values are read right after opening.
class PersonalPageTest : public ShopScreenTest {
 protected:
  std::vector<std::string> values(TQPersonalInfoView& page) {
    std::vector<std::string> shown;
    // The fields carry the tags 1000 to 1005 from top to bottom. A missing field gives "(none)",
    // which keeps it apart from one that is empty.
    for (int i = 0; i < 6; ++i) {
      auto field = std::dynamic_pointer_cast<ui::TextField>(page.viewWithTag(1000 + i));
      shown.push_back(field ? field->text() : "(none)");
    }
    return shown;
  }
};

TEST_F(PersonalPageTest, ShowsTheMembersContactDataAsTheLastRefreshStoredIt) {
  // Contact style 0 reads 外显手机号 and 10 reads 400电话, while the text "5" is shown as it came.
  // Missing values leave their fields empty.
  struct Case {
    Json fields;
    std::vector<std::string> values;
  } cases[] = {
      {{{"MemberName", "王建国"}, {"contactmobile", "13800138000"}, {"contact400tel", "400-800-1234"},
        {"ContactStyle", 0}, {"qq", "800138000"}, {"weixin", "wjg_car"}},
       {"王建国", "13800138000", "400-800-1234", "外显手机号", "800138000", "wjg_car"}},
      {{{"MemberName", "李四"}, {"ContactStyle", 10}}, {"李四", "", "", "400电话", "", ""}},
      {{{"ContactStyle", "5"}}, {"", "", "", "5", "", ""}},
      {Json(), {"", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    // A null record is signed in as it is, without even a user key; the others are merged into a
    // record that has one.
    if (c.fields.is_null()) {
      signIn(Json());
    } else {
      Json record = {{"userkey", "UK-shop"}};
      record.update(c.fields);
      signIn(record);
    }
    // Cleared for each case, so the single event expected below belongs to this opening.
    device::StandIns::analytics().clear();
    auto page = TQPersonalInfoView::create(navigator->vMain()->bounds());
    open(page);
    EXPECT_EQ(values(*page), c.values);
    ASSERT_EQ(device::StandIns::analytics().events().size(), 1u);
    EXPECT_EQ(device::StandIns::analytics().events()[0].id, "mineInfoView");
    closeAndCheckFreed(std::move(page));
  }
}

TEST_F(PersonalPageTest, SixRowsOf44InAWhiteBlockWithTheLastLineFullWidth) {
  auto page = TQPersonalInfoView::create(navigator->vMain()->bounds());
  open(page);
  EXPECT_EQ(page->tbTop()->btnTitle()->currentTitle(), "个人信息");
  EXPECT_EQ(page->mainView()->frame(), (ui::Rect{0, 64 + 15, 375, 667 - 79}));
  // Six rows of 44 make 264; the scrolled content adds 10 below them and comes to 274.
  EXPECT_EQ(page->aView()->frame(), (ui::Rect{0, 0, 375, 264}));
  EXPECT_EQ(page->mainView()->contentSize().height, 274);
  const char* titles[] = {"姓名", "手机号", "400电话", "默认联系", "QQ号", "微信号"};
  const double pixel = ui::Screen::main().hairline();
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(titles[i]);
    auto title = driver().findOne<ui::Label>(titles[i]);
    EXPECT_EQ(title->frame().minX(), 15);
    EXPECT_EQ(title->frame().minY(), 44 * i);
    EXPECT_EQ(title->frame().height(), 44);
    auto field = std::dynamic_pointer_cast<ui::TextField>(page->viewWithTag(1000 + i));
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->isEnabled());
    // The field starts 10 after its title and ends 10 before the right edge. A title ending at 85
    // would give x = 95 and a width of 375 - 85 - 20 = 270.
    EXPECT_EQ(field->frame(), (ui::Rect{title->frame().maxX() + 10, 44.0 * i,
                                        375 - title->frame().maxX() - 20, 44}));
    // Lines start at 15 and are 360 wide, except the last, which starts at 0 and is 375 wide. Each
    // lies inside the bottom edge of its row, one hairline high.
    const double lineX = i == 5 ? 0 : 15;
    auto line = driver().findOne<ui::View>([&](const ui::View& view) {
      return view.frame() == ui::Rect{lineX, 44 * (i + 1) - pixel, 375 - lineX, pixel};
    });
    EXPECT_EQ(line->backgroundColor(), ui::Color::fromRGB(209, 209, 209));
  }
  qvtest::advance(0.5);
  driver().tap(page->tbTop()->btnLeft());
  settle();
  EXPECT_EQ(stack(), (std::vector<std::string>{"TQView"}));
  std::weak_ptr<TQPersonalInfoView> weak = page;
  // Drops the test's last reference, so the weak pointer expires only if nothing else still holds
  // the page.
  page.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace shoptest
