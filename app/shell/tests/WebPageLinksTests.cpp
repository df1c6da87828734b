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
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

// Fills the slots before each test, so that calls through WebPageSlots reach what the shell
// installs. The frame is handed to the screens as their own.
class WebPageLinksTest : public ::testing::Test {
 protected:
  void SetUp() override { fillWebPageSlots(); }
  const ui::Rect frame{0, 0, 375, 667};
};

TEST_F(WebPageLinksTest, LinksOpenTheSubsystemsScreensWithTheirArguments) {
  // A slot returns a general type; the cast proves which screen was really built, and the getters
  // show that no argument was lost or swapped.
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
  // An argument left out stays nullopt and does not turn into empty text.
  EXPECT_EQ(similar->series(), std::nullopt);
  EXPECT_EQ(similar->level(), "3");

  EXPECT_TRUE(std::dynamic_pointer_cast<TQAttentionView>(WebPageSlots::attentionScreen()(frame)));

  // Checked before the shop screen is made, because that one is a web view; without a display the
  // test stops here with a clear message.
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "web views need a display: run under xvfb-run";
  auto shop = std::dynamic_pointer_cast<TQShopDetailViewController>(
      WebPageSlots::shopDetailScreen()(frame, "55"));
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->dealerId(), "55");
  EXPECT_TRUE(shop->isKindOfClass("TQWebViewController"));
}

TEST_F(WebPageLinksTest, ThePagesShareDataReachesThePlatformChosen) {
  device::StandIns::application().installApplication("weixin");
  const base::Json share = {
      {"default",
       {{"title", "好车"},
        {"content", "低价"},
        {"url", "http://s/1"},
        {"imageurl", "http://i/1.jpg"}}},
      {"weichattimeline", {{"title", "朋友圈"}}},
      {"showsharebutton", 1},
  };
  auto helper = std::dynamic_pointer_cast<TQSNSHelper>(WebPageSlots::openShareView()(share));
  ASSERT_TRUE(helper);
  // The two are "default" and "weichattimeline"; the "showsharebutton" number is no share content
  // and is not counted.
  EXPECT_EQ(helper->dicMain().size(), 2u);
  const auto shareTo = [&](int tag) {
    qvtest::advance(1);  // past the tap debounce
    helper->shareButtonClick(tag);
    return device::StandIns::share().shares().back().data;
  };
  // Tag 0 has no entry of its own in the data, so all its values come from "default".
  const auto chat = shareTo(0);
  EXPECT_EQ(chat.messengerChat.url, "http://s/1");
  EXPECT_EQ(chat.imageURL, "http://i/1.jpg");
  EXPECT_EQ(chat.messengerChat.title, "好车");
  EXPECT_EQ(chat.messengerChat.text, "低价");
  // Tag 1 has an entry with a title alone: the title is its own, the address falls back to
  // "default".
  const auto timeline = shareTo(1);
  EXPECT_EQ(timeline.messengerTimeline.title, "朋友圈");
  EXPECT_EQ(timeline.messengerTimeline.url, "http://s/1");

  // Data without content still gives a helper, with an empty title and no entries.
  auto empty = TQSNSHelper::initWithJson(base::Json::object());
  EXPECT_EQ(empty->title(), "");
  EXPECT_TRUE(empty->dicMain().empty());
}

}  // namespace
