// The own car lists' slots as the shell fills them: the keyword search screen over a list's
// style, and a car's share in the texts of either kind of dealer on the share package.

#include <gtest/gtest.h>

#include "app/core/session/UserInfoModel.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/inventory/OwnCarListParts.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/market/TQSearchView.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/shell/InventorySlots.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "tests/support/base/test_environment.h"

namespace {

// Fills the slots before each test and empties them after it. Inventory code reaches the search
// and share screens only through these slots, so they must be filled before a test calls one.
class InventorySlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillInventorySlots();
    device::StandIns::application().installApplication("weixin");
  }
  // The slots are reached through static accessors and outlive the fixture, so without this a
  // later test in the same program would find them filled.
  void TearDown() override {
    TQCarStatusListView::makeSearchView() = nullptr;
    TQCarStatusListView::openCarShare() = nullptr;
  }
  // Saving replaces the current user. The id 99 comes back in the shared link, and the name, when
  // there is one, in front of the texts.
  static void signIn(const std::string& username) {
    auto user = std::make_shared<UserInfoModel>();
    user->userkey = "UK-1";
    user->userid = 99;
    user->username = username;
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }
};

// Taps the panel's `platform` and gives what the package was handed for it.
device::ShareData sentTo(TQSNSHelper& helper, const std::string& platform) {
  qvtest::advance(1);  // past the tap debounce
  const auto& names = helper.arrNames();
  const auto found = std::find(names.begin(), names.end(), platform);
  EXPECT_NE(found, names.end()) << platform;
  helper.shareButtonClick(int(found - names.begin()));
  return device::StandIns::share().shares().back().data;
}

// An empty listener is enough, since the test compares only which object the search screen holds
// as its delegate.
struct SearchListener : TQSearchViewDelegate {};

// The slot returns a general type, so the cast also proves which screen was made. The list style
// Sold arrives on the search screen as the number 3.
TEST_F(InventorySlotsTest, TheSearchOpensOverTheListsStyleWithACancelButton) {
  auto listener = std::make_shared<SearchListener>();
  auto search = std::dynamic_pointer_cast<TQSearchView>(
      TQCarStatusListView::makeSearchView()(TQCarStatusListViewStyleSold, listener));
  ASSERT_TRUE(search);
  EXPECT_EQ(search->viewStyle(), 3u);
  EXPECT_TRUE(search->isShowCancelButton());
  EXPECT_EQ(search->delegate(), listener);
}

// Covers a dealer with a name and one without. The user must be signed in before shareCar, because
// the link and the texts are built from the saved user.
TEST_F(InventorySlotsTest, ACarIsSharedInTheTextsOfEitherKindOfDealer) {
  auto named = TQCarInfoEditModel::create();
  named->carid = 4711;
  named->carname = "朗逸 2016款 1.6L 自动舒适版";
  named->bookpriceText = "9.8";
  named->firstregtimeText = "2016";
  named->drivemileageText = "3.2";
  // Two pictures separated by a comma: only the first one goes into the share.
  named->imgurls = "http://img/a.jpg,http://img/b.jpg";
  signIn("王建国");
  auto helper = std::dynamic_pointer_cast<TQSNSHelper>(own_cars::shareCar(*named));
  ASSERT_TRUE(helper);
  auto chat = sentTo(*helper, "wxsession");
  const std::string link = chat.messengerChat.url;
  // The link ends in the user id and then the car id, here 99 and 4711. The start depends on the
  // configured site and is left out of the check.
  EXPECT_TRUE(link.ends_with("/dealer/99/4711.html")) << link;
  EXPECT_EQ(chat.imageKind, device::kShareImageURL);
  EXPECT_EQ(chat.imageURL, "http://img/a.jpg");
  EXPECT_EQ(helper->content(), "9.8万，朗逸 2016款 1.6L 自动舒适版 #Marlento# " + link);
  EXPECT_EQ(chat.messengerChat.title, "朗逸 2016款 1.6L 自动舒适版");
  // Built as name, mileage, registration and price: "3.2" becomes "3.2万公里", the bare year "2016"
  // gets "年", and "9.8" becomes "9.8万". The timeline title below stops after the car's name.
  EXPECT_EQ(chat.messengerChat.text,
            "王建国_优质车源：朗逸 2016款 1.6L 自动舒适版 3.2万公里 | 2016年 | 9.8万");
  EXPECT_EQ(sentTo(*helper, "wxtimeline").messengerTimeline.title,
            "王建国_优质车源：朗逸 2016款 1.6L 自动舒适版");
  // The message text is the chat text with "Marlento_" in front and the invitation and link
  // behind. The microblog carries the same text and also has the link in a field of its own.
  const std::string sms =
      "Marlento_王建国_优质车源：朗逸 2016款 1.6L 自动舒适版 3.2万公里 | 2016年 | 9.8万，欢迎选购" +
      link;
  const auto microblog = sentTo(*helper, "sina").microblog;
  EXPECT_EQ(microblog.url, link);
  EXPECT_EQ(microblog.text, sms);
  EXPECT_EQ(sentTo(*helper, "sms").textMessage.text, sms);

  // Without a user name, named by series and model version, without a picture or mileage.
  auto bare = TQCarInfoEditModel::create();
  // With no carname set, the name is the series and the product joined by a space. The mileage is
  // left unset as well and is shown as "-".
  bare->carid = 12;
  bare->seriesname = "宝马3系";
  bare->productname = "2015款 320i";
  bare->bookpriceText = "18.8";
  // This value already has its "年" and "月" and must come through unchanged, unlike the bare year
  // above.
  bare->firstregtimeText = "2015年06月";
  // An empty user name drops the whole prefix, both the dealer part and "Marlento_", while the id
  // 99 still forms the link.
  signIn("");
  helper = std::dynamic_pointer_cast<TQSNSHelper>(own_cars::shareCar(*bare));
  ASSERT_TRUE(helper);
  chat = sentTo(*helper, "wxsession");
  const std::string bareLink = chat.messengerChat.url;
  EXPECT_TRUE(bareLink.ends_with("/dealer/99/12.html")) << bareLink;
  EXPECT_EQ(chat.imageKind, device::kShareImageNone);
  EXPECT_EQ(helper->content(), "18.8万，宝马3系 2015款 320i #Marlento# " + bareLink);
  EXPECT_EQ(chat.messengerChat.title, "宝马3系 2015款 320i");
  EXPECT_EQ(chat.messengerChat.text, "宝马3系 2015款 320i -万公里 | 2015年06月 | 18.8万");
  EXPECT_EQ(sentTo(*helper, "wxtimeline").messengerTimeline.title, "宝马3系 2015款 320i");
  const std::string bareSms =
      "宝马3系 2015款 320i -万公里 | 2015年06月 | 18.8万，欢迎选购" + bareLink;
  EXPECT_EQ(sentTo(*helper, "sina").microblog.text, bareSms);
  EXPECT_EQ(sentTo(*helper, "sms").textMessage.text, bareSms);
}

}  // namespace
