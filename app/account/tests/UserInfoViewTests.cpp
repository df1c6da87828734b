// The profile header for each kind of user: heights, the name line with its roles, the badges, and
// where its taps lead.

#include <gtest/gtest.h>

#include "app/account/UserInfoView.h"
#include "app/account/tests/AccountScreenTest.h"
#include "app/core/session/UserInfoModel.h"
#include "app/records/ScreenArguments.h"
#include "app/uikit/TQView.h"
#include "app/uikit/TQViewController.h"
#include "platform/base/value.h"
#include "platform/ui/action_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "tests/support/base/test_environment.h"

namespace accounttest {
namespace {

// Fills a new user from an object of keys and values, so a test names just the fields it cares
// about. An empty object gives a user with nothing set.
std::shared_ptr<UserInfoModel> dealer(const base::Json& fields) {
  auto user = std::make_shared<UserInfoModel>();
  user->setValuesForKeys(fields);
  return user;
}

// Keeps the tags of the buttons passed on, in order, so that a tap held back shows as a missing
// tag.
class Listener : public UserInfoViewDelegate {
 public:
  void UserInfoView_onClickLoginBtn(UserInfoView&, ui::Button& button) override {
    tags.push_back(button.tag());
  }
  std::vector<int> tags;
};

// Keeps one header at a time on the home view: show replaces the one before, so a table of users
// can run in one test.
class ProfileHeaderTest : public AccountScreenTest {
 protected:
  void SetUp() override {
    AccountScreenTest::SetUp();
    openPhone(qvtest::Phone::Standard);
  }
  void TearDown() override {
    if (header) header->removeFromSuperview();
    header.reset();
    AccountScreenTest::TearDown();
  }
  void show(long long style, std::shared_ptr<UserInfoModel> user) {
    if (header) header->removeFromSuperview();
    // Made empty, then built for the user, as a profile page does once it knows the user.
    header = UserInfoView::create(2);
    header->creatUserStyleViewWithUserStyle(style, std::move(user));
    home->addSubview(header);
    harness->settle();
  }
  std::shared_ptr<UserInfoView> header;
};

// The style chooses between a visitor, 0, and a signed-in user, 1, whose fields then set the
// height. The trial dealer and the broker share kindid 4, yet trystatus 15 gives 240 instead of
// 158, so the trial outweighs the kind.
TEST_F(ProfileHeaderTest, HeightsFollowTheKindOfUser) {
  struct Case {
    const char* name;
    long long style;
    base::Json fields;
    double height;
    bool badges;
  };
  const Case cases[] = {
      {"visitor", 0, base::Json::object(), 114, false},
      {"trial dealer", 1, {{"trystatus", 15}, {"kindid", 4}, {"tryday", 7}}, 240, false},
      {"broker", 1, {{"kindid", 4}}, 158, false},
      {"dealer", 1, {{"kindid", 3}, {"isbailcar", 1}}, 180, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.style, dealer(c.fields));
    EXPECT_EQ(header->frame(), (ui::Rect{0, 0, ui::Screen::main().bounds().size.width, c.height}));
    EXPECT_EQ(header->viewWithTag(111) != nullptr, c.badges);
  }
  // Style 2 builds nothing, even for a user who is a dealer.
  show(2, dealer({{"kindid", 3}}));
  EXPECT_TRUE(header->subviews().empty());
}

TEST_F(ProfileHeaderTest, TheNameLineListsTheKnownRoles) {
  struct Case {
    const char* roleids;
    const char* roles;
  };
  // Ids without a name are left out and the rest joined with 、, so 15,99 gives 评估师 alone and 1
  // gives an empty text.
  const Case cases[] = {{"5,10", "信息员、销售代表"}, {"1", ""}, {"15,99", "评估师"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roleids);
    EXPECT_EQ(UserInfoView::roleNames(*dealer({{"roleids", c.roleids}})), c.roles);
  }
  show(1, dealer({{"kindid", 3},
                  {"MemberName", "张三"},
                  {"roleids", "5,10"},
                  {"ContactStyle", 5},
                  {"contacttel", "010-1"}}));
  EXPECT_TRUE(driver().findByText("张三（信息员、销售代表）"));
  EXPECT_TRUE(driver().findByText("010-1"));
}

TEST_F(ProfileHeaderTest, TapsReachTheDelegateThePromisePagesAndTheMenu) {
  auto listener = std::make_shared<Listener>();
  show(0, nullptr);
  header->setDelegate(listener);
  // Three seconds exceed the 2.5 s pause between taps, so the first tap counts.
  qvtest::advance(3);
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("申请账号")));
  // A second tap within 2.5 s is not passed on.
  ASSERT_TRUE(driver().tap(header->viewWithTag(UserInfoView::kLoginTag)));
  // Just the apply tag arrives although the second tap went to the login button, so the two
  // buttons share the pause.
  EXPECT_EQ(listener->tags, (std::vector<int>{UserInfoView::kApplyTag}));

  show(1, dealer({{"kindid", 3}, {"ispaydealer", 1}}));
  qvtest::advance(3);
  ASSERT_TRUE(driver().tap(header->viewWithTag(113)));
  qvtest::advance(TQViewController::kShortDuration);
  auto promise = navigator->vTop();
  EXPECT_STREQ(promise->className(), "TQPromiseView");
  // The default -1 keeps a missing argument from passing as the expected 2.
  EXPECT_EQ(screen_arguments::of(*promise).value("promiseType", -1), 2);
  // The promise page has to be gone before the band of the header can be tapped.
  navigator->closeView(promise, 0);
  qvtest::advance(0.5);

  // The band opens the menu; its second item the password change.
  ASSERT_TRUE(driver().tap(header->subviews().front()));
  driver().wait(ui::ActionSheet::kSlideDuration);
  ASSERT_TRUE(driver().tap(driver().findOne<ui::Button>("修改密码")));
  // The wait covers both the sheet's slide and the opening of the screen.
  driver().wait(ui::ActionSheet::kSlideDuration + TQViewController::kShortDuration);
  EXPECT_STREQ(navigator->vTop()->className(), "TQUpdatePassword");
}

}  // namespace
}  // namespace accounttest
