/*
 * Plays a user on a simulated phone to check the page shown after a publication: what it lays out
 * with and without a car, and which screens are left once it closes. SucceedPhone stacks an opener
 * and a form over the bottom screen, and openPage puts the page on top with the opener as its
 * preView. The tests tap, let the phone settle, then compare the class names on the screen stack
 * and the recorded event names. The last test creates the page by class name, so its inputs travel
 * as screen arguments set before it opens.
 */
#include <gtest/gtest.h>

#include "app/publishing/TQReleaseSucceedView.h"
#include "app/publishing/tests/PublishingPhone.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/uikit/TQTopBar.h"
#include "platform/ui/button.h"

namespace publishingtest {
namespace {

using Names = std::vector<std::string>;

// A phone with two screens over the bottom one: the form's opener (the page's `preView`) and
// the form itself, as the edit form leaves them when it publishes.
struct SucceedPhone : PublishingPhone {
  std::shared_ptr<TQView> opener = TQView::create(bounds());
  std::shared_ptr<TQView> form = TQView::create(bounds());
  SucceedPhone() {
    open(opener, 1, 0);
    open(form, 1, 0);
  }
  std::shared_ptr<TQReleaseSucceedView> openPage(bool withCar) {
    auto page = TQReleaseSucceedView::create(
        bounds(), true, withCar ? std::make_shared<TQCarInfoEditModel>() : nullptr);
    page->setPreView(opener);
    open(page, 1, 0);
    return page;
  }
};

TEST(TQReleaseSucceedViewTest, BlockSitsMidPageAndTheInvitationShowsOnlyWithACar) {
  for (bool withCar : {true, false}) {
    SCOPED_TRACE(withCar);
    SucceedPhone phone;
    auto page = phone.openPage(withCar);
    EXPECT_EQ(page->frame(), ui::Rect(0, 0, 375, 667));
    auto& content = *page->content();
    EXPECT_EQ(content.frame(), ui::Rect(0, 64, 375, 603));
    auto title = phone.driver().findOne<ui::View>("发布成功");
    ASSERT_NE(title, nullptr);
    EXPECT_DOUBLE_EQ(title->superview()->frame().origin.y, 169);
    EXPECT_NE(phone.driver().findByText("客服会尽快完成审核"), nullptr);
    EXPECT_NE(phone.driver().findByText("发车成功"), nullptr);
    auto button = phone.driver().findByText("现在去开通");
    auto line = phone.driver().findByText("发车助手可以帮你一键发全网");
    if (!withCar) {
      EXPECT_EQ(button, nullptr);
      EXPECT_EQ(line, nullptr);
      continue;
    }
    ASSERT_NE(button, nullptr);
    ASSERT_NE(line, nullptr);
    // The margins follow from the content's 375 by 603: 15 + 345 + 15 spans the width, and 549 +
    // 44 = 593 leaves 10 below the button. The line above ends 10 before it and is centred on 375
    // / 2 = 187.5.
    EXPECT_EQ(button->frame(), ui::Rect(15, 549, 345, 44));
    EXPECT_EQ(button->superview().get(), &content);
    EXPECT_DOUBLE_EQ(line->frame().maxY(), 549 - 10);
    EXPECT_DOUBLE_EQ(line->frame().midX(), 187.5);
  }
}

TEST(TQReleaseSucceedViewTest, BackReturnsBelowPreViewAndSwipingDoesNotLeave) {
  SucceedPhone phone;
  auto page = phone.openPage(true);
  EXPECT_EQ(PublishingPhone::events(), Names{"addCarDoneView"});
  EXPECT_FALSE(page->isSupportGesturesToBack());
  // Starts 2 points from the left edge and crosses nearly the whole width, so a page that allowed
  // the back swipe would leave the stack here.
  phone.driver().drag({{2, 300}, {250, 300}, {370, 300}}, 0.3);
  phone.settle();
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView", "TQView", "TQReleaseSucceedView"}));
  EXPECT_TRUE(phone.driver().tap(page->tbTop()->btnLeft()));
  phone.settle();
  // preView is the opener, second in the stack. Closing it takes the form and the page along, so
  // one screen of four remains.
  EXPECT_EQ(phone.stack(), Names{"TQView"});
  EXPECT_EQ(PublishingPhone::events(), (Names{"addCarDoneView", "addCarDoneBack"}));
}

TEST(TQReleaseSucceedViewTest, BackWithoutPreViewClosesThePageItself) {
  SucceedPhone phone;
  auto page = TQReleaseSucceedView::create(phone.bounds());
  phone.open(page, 1, 0);
  EXPECT_TRUE(phone.driver().tap(page->tbTop()->btnLeft()));
  phone.settle();
  // With no preView set, just the page goes: the opener and the form stay above the bottom screen.
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView", "TQView"}));
}

TEST(TQReleaseSucceedViewTest, InvitationOpensTheAssistantInPlaceOfThePageWithTheSamePreView) {
  SucceedPhone phone;
  phone.openPage(true);
  EXPECT_TRUE(phone.driver().tap(phone.driver().findByText("现在去开通")));
  phone.settle();
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView", "TQView", "TQSaleCarHelperView"}));
  // The sync page counts its own showing.
  EXPECT_EQ(PublishingPhone::events(),
            (Names{"addCarDoneView", "addCarDoneGuide", "syncCarMngView"}));
  // The assistant's back closes what the page's back would have: its opener and all above it.
  EXPECT_TRUE(phone.driver().tap(phone.driver().findByText("返回")));
  phone.settle();
  EXPECT_EQ(phone.stack(), Names{"TQView"});
  // The bottom screen and the opener are both plain TQViews, so the name list can't tell which one
  // survived; comparing the object does.
  EXPECT_NE(phone.navigator->vMain()->subviews().back(), phone.opener);
}

TEST(TQReleaseSucceedViewTest, OpenedByNameTakesTheOpenersCarAndPreView) {
  SucceedPhone phone;
  auto page =
      std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create("TQReleaseSucceedView"));
  ASSERT_NE(page, nullptr);
  page->setFrame(phone.bounds());
  screen_arguments::set(*page, {{"isBusiness", true}});
  screen_arguments::setObject(*page, "mCarInfoEdit", std::make_shared<TQCarInfoEditModel>());
  screen_arguments::setDelegate(*page, "preView", phone.form);
  phone.open(page, 1, 1);
  auto succeed = std::dynamic_pointer_cast<TQReleaseSucceedView>(page);
  EXPECT_TRUE(succeed->isBusiness());
  EXPECT_EQ(succeed->preView(), phone.form);
  auto button = phone.driver().findByText("现在去开通");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->frame(), ui::Rect(15, 549, 345, 44));
  EXPECT_TRUE(phone.driver().tap(succeed->tbTop()->btnLeft()));
  phone.settle();
  // Here preView is the form rather than the opener, so back removes the form and the page, and
  // two screens stay.
  EXPECT_EQ(phone.stack(), (Names{"TQView", "TQView"}));
}

}  // namespace
}  // namespace publishingtest
