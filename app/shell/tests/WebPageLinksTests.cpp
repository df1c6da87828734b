// The slots through which web page screens reach the subsystems, as the shell fills them: each
// opens the real screen with what the link carried, and the share panel gets the page's content.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/buying/TQAttentionView.h"
#include "app/buying/TQRecommendCarList.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/market/TQCarSourceView.h"
#include "app/shell/WebPageLinks.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/web/WebPageSlots.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/stand_ins.h"

namespace {

class WebPageLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { fillWebPageSlots(); }
  const ui::Rect frame{0, 0, 375, 667};
};

TEST_F(WebPageLinksTest, LinksOpenTheSubsystemsScreensWithTheirArguments) {
  auto list = std::dynamic_pointer_cast<TQCarSourceView>(
      WebPageSlots::carSourceScreen()(frame, {{"brand", "3"}}, "收车车源", "首页"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->paras(), (base::Json{{"brand", "3"}}));
  EXPECT_EQ(list->fromType(), "收车车源");
  EXPECT_EQ(list->preTitle(), "首页");
  EXPECT_EQ(list->frame(), frame);

  auto similar = std::dynamic_pointer_cast<TQRecommendCarList>(
      WebPageSlots::recommendCarListScreen()(frame, "5-8", std::nullopt, "3"));
  ASSERT_TRUE(similar);
  EXPECT_EQ(similar->price(), "5-8");
  EXPECT_EQ(similar->series(), std::nullopt);
  EXPECT_EQ(similar->level(), "3");

  EXPECT_TRUE(std::dynamic_pointer_cast<TQAttentionView>(WebPageSlots::attentionScreen()(frame)));

  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web views need a display: run under xvfb-run";
  auto shop = std::dynamic_pointer_cast<TQShopDetailViewController>(
      WebPageSlots::shopDetailScreen()(frame, "55"));
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->dealerId(), "55");
  EXPECT_TRUE(shop->isKindOfClass("TQWebViewController"));
}

TEST_F(WebPageLinksTest, TheSharePanelOpensWithThePagesDefaultContent) {
  const base::Json share = {
      {"default",
       {{"title", "好车"},
        {"content", "低价"},
        {"url", "http://s/1"},
        {"imageurl", "http://i/1.jpg"}}},
      {"wxtimeline", {{"title", "朋友圈"}}},
      {"showsharebutton", 1},
  };
  auto helper = std::dynamic_pointer_cast<TQSNSHelper>(WebPageSlots::openShareView()(share));
  ASSERT_TRUE(helper);
  EXPECT_TRUE(helper->isShareViewOpen());
  EXPECT_EQ(helper->platformContents().size(), 1u);
  EXPECT_EQ(helper->platformContents().at("wxtimeline").title, "朋友圈");
  const auto& data = device::StandIns::share().shareData();
  EXPECT_EQ(data.link, "http://s/1");
  EXPECT_EQ(data.imageURL, "http://i/1.jpg");
  EXPECT_EQ(data.messengerChat.title, "好车");
  EXPECT_EQ(data.messengerChat.text, "低价");

  auto empty = TQSNSHelper::initWithJson(base::Json::object());
  EXPECT_EQ(empty->defaultContent().title, "");
  EXPECT_TRUE(empty->platformContents().empty());
}

}  // namespace
