// The share marketing screen: its rows and QR code (from the saved dealer, or after the shop's
// data came), the store share from the record to the channel report, a refused record, the rows'
// debounce, and the ways on and back.

#include <gtest/gtest.h>

#include "app/core/api/PageAddresses.h"
#include "app/core/session/UserInfoModel.h"
#include "app/distribution/TQDealerShareCarView.h"
#include "app/distribution/TQDealerShareHistory.h"
#include "app/distribution/TQDealerShareMainView.h"
#include "app/distribution/TQSNSHelper.h"
#include "app/distribution/tests/ShareScreenTest.h"
#include "app/records/ScreenArguments.h"
#include "app/shop/TQShopDetailViewController.h"
#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/qr_code.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/base/test_environment.h"

namespace sharetest {
namespace {

constexpr const char* kDealerInfoPath = "/wdx/v14/dealer/getdealerinfo.ashx";

// The tests start with a saved user whose dealer id is 88 but whose logo is not known. That is why
// opening needs no request while the first store share does.
class ShareMainViewTest : public ShareScreenTest {
 protected:
  void SetUp() override {
    ShareScreenTest::SetUp();
    // The link and id 501 reappear later: the link in what is shared, the id in the channel
    // report.
    answer("POST", kAddSharePath,
           {{"returncode", 0},
            {"result", {{"shareurl", "http://m.example/dealershare/s/501"}, {"shareid", 501}}}});
    answer("POST", kUpdateSharePath, {{"returncode", 0}, {"result", base::Json::object()}});
    // The dealer id equals the saved one, so the QR code is the same whether it comes from the
    // saved user or from this answer.
    answer("GET", kDealerInfoPath,
           {{"returncode", 0},
            {"result", {{"dealerid", 88}, {"logo", "http://img.example/logo.jpg"}}}});
  }
  std::shared_ptr<TQDealerShareMainView> openMain() {
    auto main = TQDealerShareMainView::create(navigator->vMain()->bounds());
    open(main);
    return main;
  }
  std::shared_ptr<ui::Button> row(const std::string& title) {
    return driver().findOne<ui::Button>(title);
  }
  // Waits after the tap so that the requests it started are answered on return. The debounce check
  // taps through the driver instead, because this wait would separate the two taps.
  void tapRow(const std::string& title) {
    driver().tap(row(title));
    idle();
  }
  // Clears only the dealer id and saves the user again, leaving fields such as the user key in
  // place. Call it before openMain(), since the screen reads the saved dealer when it opens.
  static void forgetDealer() {
    auto user = UserInfoModel::loadModel();
    user->dealerid = base::Json();
    ASSERT_TRUE(UserInfoModel::saveModel(user));
  }
};

TEST_F(ShareMainViewTest, TheRowsLieUnderTheQRCodeOfTheShopsSharePage) {
  auto main = openMain();
  EXPECT_EQ(takeAnalytics(), std::vector<std::string>{"mineShareView"});
  EXPECT_TRUE(server.requestsFor(kDealerInfoPath).empty()) << "the saved dealer id suffices";
  const double hairline = 0.5;
  const char* titles[] = {"店铺分享", "车源分享", "分享记录"};
  for (int i = 0; i < 3; ++i) {
    auto button = row(titles[i]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tag(), i);
    // The rows share one container that starts at 263, and their own frames below are relative to
    // it.
    EXPECT_EQ(button->superview()->frame().minY(), 263);
    // Row i lies below i rows and i + 1 hairlines. Row 2 therefore starts at 2 * 46 + 3 * 0.5 =
    // 93.5.
    EXPECT_EQ(button->frame(), (ui::Rect{0, 46 * i + (i + 1) * hairline, 375, 46}));
  }
  const auto& qr = main->ivQRcode();
  EXPECT_EQ(qr->frame(), (ui::Rect{110, 40, 155, 155}));
  ASSERT_TRUE(qr->image());
  // The expected code is drawn from the share address plus the dealer id at the view's side of
  // 155, so comparing bitmaps checks both the content and the size without decoding anything.
  const auto expected = ui::drawQRCode(*ui::encodeQRCode(api::getShareDealerStore() + "88"), 155);
  EXPECT_EQ(qr->image()->bitmap(), expected->bitmap());
  // The scrolled content ends with the last hairline: 263 + 138 + 2 = 403.
  EXPECT_EQ(main->vScroll()->contentSize().height, 263 + 3 * 46 + 4 * hairline);
  closeAndCheckFreed(std::move(main));
}

TEST_F(ShareMainViewTest, WithoutADealerIdTheShopsDataComesFirstAndJoinsTheSavedUser) {
  forgetDealer();
  auto main = openMain();
  ASSERT_EQ(server.requestsFor(kDealerInfoPath).size(), 1u);
  EXPECT_EQ(main->dealerID(), 88);
  const auto expected = ui::drawQRCode(*ui::encodeQRCode(api::getShareDealerStore() + "88"), 155);
  ASSERT_TRUE(main->ivQRcode()->image());
  EXPECT_EQ(main->ivQRcode()->image()->bitmap(), expected->bitmap());
  // The user is loaded again from storage, which shows that the fetched data was saved and not
  // just kept by the screen.
  auto saved = UserInfoModel::loadModel();
  EXPECT_EQ(saved->dealerid, 88);
  EXPECT_EQ(saved->logo, "http://img.example/logo.jpg");
  EXPECT_EQ(saved->userkey, "UK-1") << "the session survives the shop's data";
  closeAndCheckFreed(std::move(main));

  // A failed fetch leaves the placeholder and says so.
  forgetDealer();
  // The first half stored dealer 88 again, so the id has to be forgotten a second time or the new
  // screen would not fetch at all. The failing answer must be set before opening, as the fetch
  // starts there.
  server.on("GET", kDealerInfoPath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  main = openMain();
  EXPECT_EQ(toast(), "网络连接失败，请稍后重试");
  EXPECT_EQ(main->ivQRcode()->image(), ui::Image::named("failedtoload"));
  // A failed fetch writes no dealer id, so the saved user is still without one.
  EXPECT_TRUE(base::isAbsentOrNull(UserInfoModel::loadModel()->dealerid));
  closeAndCheckFreed(std::move(main));
}

TEST_F(ShareMainViewTest, AStoreShareMakesARecordSharesItsPageAndReportsTheChannel) {
  auto main = openMain();
  takeAnalytics();
  tapRow("店铺分享");
  EXPECT_EQ(takeAnalytics(), std::vector<std::string>{R"(mineShareClick {"text":"店铺分享"})"});
  const auto records = server.requestsFor(kAddSharePath);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].formValue("type"), "10");
  EXPECT_EQ(records[0].formValue("title"), "粤A车行");
  // The content ends with a space after the tag. The microblog text further down is this same
  // string with the link appended, and the space keeps the two apart.
  EXPECT_EQ(records[0].formValue("content"), "粤A车行，Marlento推荐商家 #Marlento# ");
  EXPECT_FALSE(records[0].formValue("carids"));
  // Without a known logo the shop's data is fetched, and its logo is the share's picture.
  EXPECT_EQ(server.requestsFor(kDealerInfoPath).size(), 1u);
  // The helper exists only once the record was accepted; the test of refused records finds none.
  auto helper = main->snsHelper();
  ASSERT_TRUE(helper && helper->isShareViewOpen());
  const auto chat = shareTo(*helper, "wxsession");
  EXPECT_EQ(chat.messengerChat.title, "粤A车行");
  // The chat gets a text of its own and not the content stored with the record.
  EXPECT_EQ(chat.messengerChat.text, "粤A车行，欢迎随时到店了解优质车源信息");
  EXPECT_EQ(chat.messengerChat.url, "http://m.example/dealershare/s/501");
  EXPECT_EQ(chat.imageURL, "http://img.example/logo.jpg");
  EXPECT_EQ(toast(), "分享成功");
  auto reports = server.requestsFor(kUpdateSharePath);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].formValue("shareid"), "501");
  // Channel 4 belongs to "wxsession", the platform tapped above.
  EXPECT_EQ(reports[0].formValue("channeltype"), "4");
  settleToast();

  // A second share makes a new record; the logo is known now; a failed share reports nothing.
  device::StandIns::share().answerShare(device::kShareResponseRepeated);
  tapRow("店铺分享");
  // The counts cover both shares: two records by now, but still one fetch of the shop's data,
  // because the first share made the logo known.
  EXPECT_EQ(server.requestsFor(kAddSharePath).size(), 2u);
  EXPECT_EQ(server.requestsFor(kDealerInfoPath).size(), 1u);
  // The helper taken after the first share serves the second one too, so its panel is the one
  // tapped here.
  const auto microblog = shareTo(*helper, "sina");
  EXPECT_EQ(microblog.microblog.text,
            "粤A车行，Marlento推荐商家 #Marlento# http://m.example/dealershare/s/501");
  EXPECT_EQ(toast(), "分享内容重复");
  EXPECT_EQ(server.requestsFor(kUpdateSharePath).size(), 1u);
  settleToast();
  closeAndCheckFreed(std::move(main));
}

TEST_F(ShareMainViewTest, WithoutTheShopsDataThePanelOpensWithThePlaceholderPicture) {
  auto main = openMain();
  // Replaced after opening on purpose: with a saved dealer id the screen asks for nothing until a
  // store share needs the logo.
  server.on("GET", kDealerInfoPath, qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer});
  tapRow("店铺分享");
  auto helper = main->snsHelper();
  ASSERT_TRUE(helper && helper->isShareViewOpen());
  // With no address to load, the picture is handed over as an image object, here the placeholder.
  EXPECT_EQ(helper->imageURL(), "");
  EXPECT_EQ(helper->imageShareIcon(), ui::Image::named("failedtoload"));
  // No platform was chosen, so the panel is still open and is put away before the screen closes.
  helper->handleTap();
  settleToast();
  closeAndCheckFreed(std::move(main));
}

TEST_F(ShareMainViewTest, ARefusedOrFailedRecordOpensNoPanel) {
  struct Case {
    qvtest::Reply reply;
    std::optional<std::string> toast;
  };
  // A refusal shows the server's own message. Without a message it stays silent, which nullopt
  // stands for, and a dropped connection shows the general network text.
  const Case cases[] = {
      {qvtest::Reply::json(R"({"returncode": 7, "message": "分享次数已达上限"})"),
       "分享次数已达上限"},
      {qvtest::Reply::json(R"({"returncode": 7})"), std::nullopt},
      {qvtest::Reply{.drop = qvtest::Reply::Drop::WithoutAnswer}, "网络连接失败，请稍后重试"},
  };
  auto main = openMain();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toast.value_or("none"));
    // Takes the place of the accepting answer from SetUp for this round.
    server.on("POST", kAddSharePath, c.reply);
    tapRow("店铺分享");
    EXPECT_EQ(toast(), c.toast);
    EXPECT_FALSE(main->snsHelper());
    // The second case expects no toast, so one left over from the first would make it fail.
    settleToast();
  }
  closeAndCheckFreed(std::move(main));
}

TEST_F(ShareMainViewTest, RowsOpenTheCarShareAndHistoryOnceAndBackCloses) {
  auto main = openMain();
  takeAnalytics();
  // A second tap within 0.3 s starts nothing.
  driver().tap(row("车源分享"));
  // No wait lies between the two taps, so the second falls within the debounce.
  driver().tap(row("车源分享"));
  idle();
  // All views are searched and not just the topmost one, since a second car share screen would lie
  // on top of the first.
  auto screens = navigator->vMain()->subviews();
  ASSERT_EQ(std::count_if(screens.begin(), screens.end(),
                          [](const auto& s) { return s->isKindOfClass("TQDealerShareCarView"); }),
            1);
  auto carShare = std::dynamic_pointer_cast<TQView>(screens.back());
  // The copied list holds a reference to every view in it. Without clearing it the car share could
  // not be freed, and the check that follows would fail.
  screens.clear();
  closeAndCheckFreed(std::move(carShare));
  tapRow("分享记录");
  auto history = std::dynamic_pointer_cast<TQDealerShareHistory>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(history);
  // Leaves by the back button and not through closeAndCheckFreed(), because the
  // "mineShareHistoryBack" event is expected below.
  driver().tap(history->tbTop()->btnLeft());
  history.reset();
  idle(1);
  EXPECT_EQ(navigator->vMain()->subviews().back(), main);
  // Two taps on the car share row left a single click event, so the debounce also keeps the second
  // tap out of the analytics.
  EXPECT_EQ(takeAnalytics(),
            (std::vector<std::string>{R"(mineShareClick {"text":"车源分享"})",
                                      R"(mineShareClick {"text":"分享记录"})",
                                      "mineShareHistoryView", "mineShareHistoryBack"}));
  std::weak_ptr<TQView> weak = main;
  driver().tap(main->tbTop()->btnLeft());
  main.reset();
  settle(3);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(takeAnalytics(), std::vector<std::string>{"mineShareBack"});
}

// The shop tab's "店铺分享" opens the storefront, whose bar leads on to the share marketing.
TEST_F(ShareMainViewTest, TheShopShareTileLeadsThroughTheStorefrontToTheShareMarketing) {
  auto [shop, opened] = openShopShare();
  auto storefront = std::dynamic_pointer_cast<TQShopDetailViewController>(opened);
  // Both pointers refer to the same screen, and the spare one would keep the storefront alive past
  // its freed check at the end.
  opened.reset();
  ASSERT_TRUE(storefront);
  EXPECT_EQ(storefront->dealerId(), "88");
  auto opener = driver().findOne<ui::Button>("分享营销");
  ASSERT_TRUE(opener);
  EXPECT_EQ(opener, storefront->tbTop()->btnRight());
  takeAnalytics();
  ASSERT_TRUE(driver().tap(opener));
  idle();
  auto main =
      std::dynamic_pointer_cast<TQDealerShareMainView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(main);
  EXPECT_EQ(main->frame(), navigator->vMain()->bounds());
  EXPECT_TRUE(row("分享记录"));
  EXPECT_EQ(takeAnalytics(), std::vector<std::string>{"mineShareView"});
  // The screens are closed from the top down, in the reverse of the order in which they opened.
  closeAndCheckFreed(std::move(main));
  closeAndCheckFreed(std::move(storefront));
  closeAndCheckFreed(std::move(shop));
}

// Made by name, as links and scripts open them, the share screens fill the screen and ask for
// their first page.
TEST_F(ShareMainViewTest, ShareScreensMadeByNameFillTheScreenAndLoad) {
  const ui::Rect bounds = navigator->vMain()->bounds();
  struct Case {
    const char* name;
    const char* firstPage;  // nullptr: the saved dealer suffices
  } cases[] = {
      {"TQDealerShareMainView", nullptr},
      {"TQDealerShareCarView", "/wdx/v1/car/getcarinfolist_new.ashx"},
      {"TQDealerShareHistory", "/wdx/v1/dealer/getsharehistory.ashx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The registry knows only the class name and takes no frame, so the frame and an empty set of
    // arguments are supplied before the screen opens.
    auto screen = std::dynamic_pointer_cast<TQView>(base::ClassRegistry::create(c.name));
    ASSERT_TRUE(screen);
    screen->setFrame(bounds);
    screen_arguments::set(*screen, base::Json::object());
    open(screen);
    ui::Rect content;
    // Joins the subviews' frames into one bounding box, which must cover the whole screen. A view
    // laid out for an empty frame would leave it too small.
    for (const auto& view : screen->subviews()) content = content.unionWith(view->frame());
    EXPECT_TRUE(content.contains(bounds)) << content.width() << " x " << content.height();
    // Each case looks at its own path, so requests left by earlier cases do not disturb the count
    // of one.
    if (c.firstPage) {
      EXPECT_EQ(server.requestsFor(c.firstPage).size(), 1u);
    }
    closeAndCheckFreed(std::move(screen));
  }
}

}  // namespace
}  // namespace sharetest
