// The shop header: where its parts lie at 375 wide, the person it shows before and after a
// refresh, its counters, and the titles its taps send.

#include <gtest/gtest.h>

#include <array>

#include "app/core/session/UserInfoModel.h"
#include "app/core/util/OMG.h"
#include "app/shop/TQShopHeadView.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_harness.h"

namespace {

using Json = base::Json;

// Both callbacks write to the same list, with "back" standing for the back button, so one
// comparison checks the taps and their order together.
struct TitleLog : TQShopHeadViewDelegate {
  std::vector<std::string> titles;
  void headViewDidClickTitle(TQShopHeadView&, const std::string& title) override {
    titles.push_back(title);
  }
  void headViewDidClickBackBtn(TQShopHeadView&) override { titles.push_back("back"); }
};

// The record is filled through mapJson, so the tests use the JSON keys: "MemberName" ends up in
// labName and "username" in labDealer.
std::shared_ptr<UserInfoModel> member(const Json& fields) {
  auto user = std::make_shared<UserInfoModel>();
  user->mapJson(fields);
  return user;
}

// A screen with the header at its top, as the shop tab holds it.
std::shared_ptr<ui::View> page(const std::shared_ptr<TQShopHeadView>& header) {
  auto root = ui::View::create({0, 0, 375, 667});
  root->addSubview(header);
  return root;
}

TEST(TQShopHeadViewTest, LaysThePersonAndTheCountersOutForItsWidth) {
  qvtest::ScreenHarness screen;
  auto header = TQShopHeadView::create(
      {0, 0, 375, 240}, member({{"MemberName", "王建国"}, {"username", "海淀诚信二手车"}}));
  screen.show(page(header));
  EXPECT_EQ(header->backgroundColor(), ui::Color::fromRGB(11, 149, 255));
  // The third argument of create is left out here, and without it there is no back button. The tap
  // test passes true, which adds the button and also moves the store button up from 40 to 30.
  EXPECT_FALSE(header->btnBack());
  const ui::Rect store = header->btnStore()->frame();
  // 355 is the width of 375 less a right margin of 20.
  EXPECT_EQ(store.maxX(), 355);
  EXPECT_EQ(store.minY(), 40);

  EXPECT_EQ(header->vPerson()->frame(), (ui::Rect{0, 80, 375, 64}));
  EXPECT_EQ(header->ivIcon()->frame(), (ui::Rect{22, 2, 60, 60}));
  // Half of the 60 point side, which makes the photo a circle.
  EXPECT_EQ(header->ivIcon()->layer()->cornerRadius(), 30);
  const ui::Rect name = header->labName()->frame();
  // The name starts at 99 and ends 2 above the middle of the 64 point high strip, at 30. The
  // dealer label shares the left edge of 99 and starts 5 below the middle, at 37.
  EXPECT_EQ(name.minX(), 20 + 64 + 15);
  EXPECT_EQ(name.maxY(), 32 - 2);
  EXPECT_EQ(header->labDealer()->frame().origin, (ui::Point{99, 37}));
  // The mark is placed from the right edge of the name, so it has to be laid out after the name
  // label has its final width.
  EXPECT_EQ(header->ivMember()->frame().minX(), name.maxX() + 5);
  EXPECT_NEAR(header->ivMember()->center().y, name.center().y, 0.01);

  const std::shared_ptr<ui::Label> counters[] = {header->labScore(), header->labLocalCount(),
                                                 header->labRemoteCount()};
  const char* captions[] = {"店铺积分", "本地推荐", "异地推荐"};
  // Three equal columns of 375 / 3 = 125 points, with centres at 62.5, 62.5 + 125 = 187.5 and
  // 312.5.
  const double centres[] = {62.5, 187.5, 312.5};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(captions[i]);
    auto caption = screen.driver().findOne<ui::Label>(captions[i]);
    EXPECT_NEAR(caption->center().x, centres[i], 0.01);
    EXPECT_EQ(caption->frame().maxY(), 225);
    // The record carries no counters, so a new header starts at "0". The captions end at 225,
    // which is 15 above the header's bottom edge, and the numbers sit 10 above the captions.
    EXPECT_EQ(counters[i]->text(), "0");
    EXPECT_NEAR(counters[i]->center().x, centres[i], 0.01);
    EXPECT_EQ(counters[i]->frame().maxY(), caption->frame().minY() - 10);
  }
  // The separators stand on the column borders. They have no text to search by, so they are found
  // by their left edge and their width of 1, and they reach from the top of the numbers to the
  // bottom of the captions.
  for (double x : {125.0, 250.0}) {
    auto separator = screen.driver().findOne<ui::View>([x](const ui::View& view) {
      return view.frame().minX() == x && view.frame().width() == 1;
    });
    EXPECT_EQ(separator->frame().maxY(), 225);
    EXPECT_EQ(separator->frame().minY(), counters[0]->frame().minY());
  }
}

// The ring lies over the photo: only its rim may cover it.
TEST(TQShopHeadViewTest, TheMembersPhotoShowsThroughItsRing) {
  auto header = TQShopHeadView::create({0, 0, 375, 240}, member(Json::object()));
  // This header is never put on a screen, so its layout has to be forced before the icon's
  // position is read and the picture is taken.
  header->layoutIfNeeded();
  const ui::Color photo = ui::Color::fromRGB(0, 200, 0);
  header->ivIcon()->setImage(OMG::imageWithColor(photo, {60, 60}));
  // At scale 1 a point is one pixel, so the coordinates below can index the bitmap directly.
  auto picture = ui::snapshotView(*header, 1);
  ASSERT_TRUE(picture);
  // The icon's centre (52, 32) is relative to vPerson, which starts at y 80, so in the header it
  // is (52, 112). The second point, (32, 132), lies about 28.3 from the centre: still inside the
  // radius of 30 but close to the rim, where a ring filled too far inwards would cover the photo.
  const ui::Point centre = header->vPerson()->convertPointToView(header->ivIcon()->center(), header.get());
  for (const ui::Point& at : {centre, ui::Point{centre.x - 20, centre.y + 20}}) {
    const ui::Rgba pixel = picture->bitmap().rgba(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_EQ((std::array<int, 3>{pixel.r, pixel.g, pixel.b}), (std::array<int, 3>{0, 200, 0}))
        << at.x << ", " << at.y;
  }
}

TEST(TQShopHeadViewTest, ShowsTheRecordAndItsCountersAsTheyCome) {
  // The number 1 and the text "1" both give the member mark. Other values, 2 and null included,
  // fall back to the plain one.
  struct Case {
    Json ispaydealer;
    const char* mark;
  } marks[] = {{1, "shop_member"}, {"1", "shop_member"}, {0, "shop_unmember"},
               {2, "shop_unmember"}, {Json(), "shop_unmember"}};
  for (const auto& c : marks) {
    SCOPED_TRACE(c.ispaydealer.dump());
    auto header = TQShopHeadView::create({0, 0, 375, 240}, member({{"ispaydealer", c.ispaydealer}}));
    EXPECT_EQ(header->ivMember()->image(), ui::Image::named(c.mark));
    // The mark is set both at creation and on a refresh, so the same value is sent through both
    // ways.
    header->refreshUIWithUserInfoModel(member({{"ispaydealer", c.ispaydealer}}));
    EXPECT_EQ(header->ivMember()->image(), ui::Image::named(c.mark));
  }

  auto header = TQShopHeadView::create({0, 0, 375, 240}, member(Json::object()));
  EXPECT_EQ(header->labName()->text(), " ") << "a blank name at creation";
  header->refreshUIWithUserInfoModel(member(Json::object()));
  EXPECT_EQ(header->labName()->text(), "") << "an empty one after a refresh";
  header->refreshUIWithUserInfoModel(member({{"MemberName", "李四"}, {"username", "诚信车行"}}));
  EXPECT_EQ(header->labName()->text(), "李四");
  EXPECT_EQ(header->labDealer()->text(), "诚信车行");

  // The keys decide the label: "availableintegral" fills the score and "remotereccount" the remote
  // count. The local counter has no key here, and its text becomes a blank instead of keeping what
  // it showed before.
  header->refreshNumWithDict({{"availableintegral", 12}, {"remotereccount", 3}});
  EXPECT_EQ(header->labScore()->text(), "12");
  EXPECT_EQ(header->labLocalCount()->text(), " ") << "a missing counter shows a blank";
  EXPECT_EQ(header->labRemoteCount()->text(), "3");
}

TEST(TQShopHeadViewTest, TapsSendTheirTitlesToTheDelegate) {
  qvtest::ScreenHarness screen;
  auto header = TQShopHeadView::create({0, 0, 375, 240}, member(Json::object()), true);
  auto log = std::make_shared<TitleLog>();
  header->setDelegate(log);
  screen.show(page(header));
  auto& driver = screen.driver();
  EXPECT_EQ(header->btnBack()->frame().origin, (ui::Point{20, 30}));
  EXPECT_EQ(header->btnStore()->frame().minY(), 30);
  driver.tap(header->btnBack());
  driver.tap(header->btnStore());
  // The photo, the captions and the number are touched by screen position, so the touch goes to
  // whatever view lies on top there, as a finger's would.
  driver.tapAt(driver.screenPointOf(*header->ivIcon()));
  for (const char* caption : {"店铺积分", "本地推荐", "异地推荐"})
    driver.tapAt(driver.screenPointOf(*driver.findOne<ui::Label>(caption)));
  // The number belongs to the same tap area as its caption, so "店铺积分" is logged a second time as
  // the seventh title.
  driver.tapAt(driver.screenPointOf(*header->labScore()));
  EXPECT_EQ(log->titles, (std::vector<std::string>{"back", "查看店铺", "个人信息", "店铺积分",
                                                   "本地推荐", "异地推荐", "店铺积分"}));

  // A delegate that answers neither operation: taps do nothing.
  struct Silent : TQShopHeadViewDelegate {};
  auto silent = std::make_shared<Silent>();
  // Replacing the delegate must also cut off the old one: the log staying at seven titles shows
  // that neither tap still reaches it.
  header->setDelegate(silent);
  driver.tap(header->btnStore());
  driver.tap(header->btnBack());
  EXPECT_EQ(log->titles.size(), 7u);
}

}  // namespace
