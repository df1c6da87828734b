// Pictures of the shop's views for people to look at: the tab for the three role classes with the
// car-transport tool, new marks and message badges, the routed tab, the paid and unpaid headers,
// the info bar's rows and its two preset menus, and the personal page.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/shop/TQPersonalInfoView.h"
#include "app/shop/TQShopViewController.h"
#include "app/shop/tests/ShopScreenTest.h"
#include "app/uikit/TQViewController.h"
#include "app/uikit/InfoBarView.h"
#include "platform/base/user_defaults.h"
#include "platform/ui/badge_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/gallery.h"

namespace shoptest {
namespace {

using Json = base::Json;

class ShopGalleryTest : public ShopScreenTest {
 protected:
  qvtest::Gallery gallery{"shop"};

  // The tab of a member with `roleids`, its counters answered with `unread` notices.
  void tab(const char* state, const Json& roleids, long unread, bool isRouter = false) {
    signIn(dealerRecord({{"roleids", roleids}, {"ispaydealer", unread > 40 ? 1 : 0}}));
    answer(kDealerInfoPath, 0,
           {{"roleids", roleids}, {"ispaydealer", unread > 40 ? 1 : 0},
            {"responsibleperson", {{"mobile", "13911112222"}}}});
    answer(kNumberInfoPath, 0,
           {{"availableintegral", 12}, {"remotereccount", 3}, {"unreadnoticecount", unread}});
    server.clearRequests();
    auto shop = TQShopViewController::create(navigator->vMain()->bounds(), isRouter);
    open(shop);
    ASSERT_TRUE(waitForRequests(kNumberInfoPath, 2));
    ASSERT_TRUE(networkIdle());
    settle();
    gallery.addScreen("TQShopViewController", state);
    closeAndCheckFreed(std::move(shop));
  }
};

TEST_F(ShopGalleryTest, ShopTab) {
  answer(kMemberInfoPath, 0, {{"MemberName", "王建国"}, {"contactmobile", "13800138000"}});
  base::UserDefaults::standardUserDefaults().setBool(true, TQShopViewController::kTurnOnRurUduKey);
  tab("class1-five-tools-badge7", "1", 7);
  tab("class2-badge42-paid", "5", 42);
  tab("class3-badge99-paid", "10", 150);
  base::UserDefaults::standardUserDefaults().setBool(false, TQShopViewController::kTurnOnRurUduKey);
  tab("routed-four-tools", "1", 0, true);
}

TEST_F(ShopGalleryTest, PersonalPage) {
  signIn(dealerRecord({{"contactmobile", "13800138000"}, {"contact400tel", "400-800-1234"},
                       {"ContactStyle", 10}, {"qq", "800138000"}, {"weixin", "wjg_car"}}));
  auto page = TQPersonalInfoView::create(navigator->vMain()->bounds());
  open(page);
  gallery.addScreen("TQPersonalInfoView", "filled");
  closeAndCheckFreed(std::move(page));
}

TEST_F(ShopGalleryTest, InfoBar) {
  auto rows = InfoBarView::create({0, 0, 375, 135});
  rows->creatBarButtonWithFrame({0, 0, 375, 45}, "车辆名称", "", InfoBarView::kValueStyle, 200);
  rows->getInfoBarCountLabelWithInfoBarButtonTag(200)->setText("宝马3系 2015款 320Li");
  rows->creatBarButtonWithFrame({0, 45, 375, 45}, "工具", "shop_list_tool",
                                InfoBarView::kBadgeStyle, 10018);
  std::dynamic_pointer_cast<ui::BadgeView>(rows->getInfoBarCountBubbleWithInfoBarButtonTag(10018))
      ->setBadgeText("3");
  rows->creatBarButtonWithFrame({0, 90, 375, 45}, "消息", "shop_list_notice", 0, 10009);
  rows->vChatPoint()->setHidden(false);
  gallery.add("InfoBarView", "value-badge-dot", *rows);

  auto basic = InfoBarView::initWithUserStyle(0);
  gallery.add("InfoBarView", "basic-menu", *basic);
  signIn(dealerRecord({{"buyflag", 10},
                       {"rolelist", Json::array({{{"modelremark", "销售代表"}},
                                                 {{"modelremark", "店铺管理"}},
                                                 {{"modelremark", "数据统计"}}})}}));
  auto business = InfoBarView::initWithUserStyle(InfoBarView::kUserStyleBusiness);
  gallery.add("InfoBarView", "business-menu", *business);
}

}  // namespace
}  // namespace shoptest
