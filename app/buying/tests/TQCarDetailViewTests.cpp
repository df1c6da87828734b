// The car detail as a person uses it: loading and its failures, the page of a dealer's and of
// another user's phone, the own car's preview, sharing, the statistics it records.

#include <gtest/gtest.h>

#include "app/buying/TQCarDetailView.h"
#include "app/buying/tests/CarDetailScreenTest.h"
#include "app/core/storage/TQCacheManager.h"
#include "app/inventory/TQCarStatusListView.h"
#include "app/market/TQCarListView.h"
#include "app/records/ScreenArguments.h"
#include "app/records/TQCarDetailInfoModel.h"
#include "app/records/TQCarInfoEditModel.h"
#include "app/records/TQCarInfoModel.h"
#include "app/records/TQFavoritesModel.h"
#include "app/uikit/TQViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"
#include "tests/support/ui/screen_frames.h"

namespace buyingtest {
namespace {

using Json = base::Json;

// Adds nothing to the shared screen fixture. It exists so that these tests run under a suite name
// of their own.
class CarDetailViewTest : public CarDetailScreenTest {};

// Looks the button up by its normal-state title, line break included. Callers use the result both
// ways: a null pointer means that no such button is on screen, which several tests expect after a
// reload or a load given up.
std::shared_ptr<ui::Button> reloadButton(qvtest::ViewDriver& driver, const char* title) {
  return driver.find<ui::Button>([&](const ui::Button& button) {
    return button.titleForState(ui::ControlState::Normal) == title;
  });
}

// Each case opens a fresh screen on a different bad start, checks what is shown, and where the
// button is enabled repairs the answer and reloads. The first case has nothing to ask for, so its
// button stays disabled and the reload steps are skipped.
TEST_F(CarDetailViewTest, ShowsWhyADetailDidNotLoadAndReloadsOnATap) {
  struct Case {
    const char* name;
    Json carid;
    // Without a value the screen is expected to send no request at all. With one, the value is
    // served as the answer to the first load.
    std::optional<qvtest::Reply> reply;
    const char* shown;
    bool enabled;
    // The toast expected after the failure. No value means that no toast may show, as when the
    // refusal carries no message.
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"no car id", Json(), std::nullopt, "车源加载失败\n请稍后尝试", false, std::nullopt},
      {"no envelope", 5200046, qvtest::Reply::text("busy"), "加载车源失败\n点击屏幕重试", true,
       std::nullopt},
      {"refused", 5200046, qvtest::Reply::json(R"({"returncode":7,"message":"车源已下架"})"),
       "加载车源失败\n点击屏幕重试", true, "车源已下架"},
      {"refused silently", 5200046, qvtest::Reply::json(R"({"returncode":7})"),
       "加载车源失败\n点击屏幕重试", true, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.reply) server.on("GET", kDetailPath, *c.reply);
    // The server's log runs on through all the cases, so requests are counted from here and not
    // from zero.
    const size_t asked = server.requestsFor(kDetailPath).size();
    auto screen = openDetail(listItem(c.carid));
    EXPECT_EQ(server.requestsFor(kDetailPath).size(), asked + (c.reply ? 1 : 0)) << c.name;
    auto reload = reloadButton(driver(), c.shown);
    ASSERT_TRUE(reload) << c.name;
    EXPECT_EQ(reload->isEnabled(), c.enabled) << c.name;
    // The server's message stays its two seconds, not cut by the loading overlay's end.
    EXPECT_EQ(toast(), c.message) << c.name;
    EXPECT_FALSE(driver().find<ui::Button>("收车")) << c.name;
    if (c.enabled) {
      // The good answer has to be in place before the tap, because the reload asks the same path
      // that has just failed.
      answerDetail(detailResult());
      driver().tap(reload);
      // One request for the failed load and one for the reload make two. With 3 requests logged
      // before the case, the wait is for 5.
      EXPECT_TRUE(waitForRequests(kDetailPath, asked + 2)) << c.name;
      EXPECT_TRUE(qvtest::runUntil([&] { return screen->mCarDetailInfo() != nullptr; })) << c.name;
      settle();
      EXPECT_FALSE(reloadButton(driver(), c.shown)) << c.name;
    }
    // A toast left standing would be read as the next case's message, and would fail the cases
    // that expect none.
    settleToast();
    closeAndCheckFreed(std::move(screen));
  }
}

// A load given up from its overlay is no failure: no reload button, no message.
TEST_F(CarDetailViewTest, ALoadGivenUpShowsNothing) {
  // The answer is held at the gate and is a refusal with a message. Were it still handled after
  // the load was given up, it would leave both a toast and a reload button, so the checks below
  // can tell.
  server.on("GET", kDetailPath, qvtest::Reply{.body = R"({"returncode":7,"message":"x"})",
                                              .gate = "held"});
  auto screen = TQCarDetailView::create(navigator->vMain()->bounds(), listItem(5200046));
  navigator->openView(screen, 1, 0);
  settle();
  ASSERT_TRUE(waitForRequests(kDetailPath, 1));
  // The tap goes to the label's place on the screen, so it reaches whatever lies there, as a
  // finger would.
  ASSERT_TRUE(driver().tapAt(driver().screenPointOf(*driver().findOne<ui::Label>("加载中..."))));
  settle();
  // The answer is let go only after the load has been given up. The settling that follows gives a
  // late answer time to do its damage before the checks.
  server.openGate("held");
  settle(2);
  EXPECT_FALSE(reloadButton(driver(), "加载车源失败\n点击屏幕重试"));
  EXPECT_EQ(toast(), std::nullopt);
  EXPECT_FALSE(screen->mCarDetailInfo());
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailViewTest, LaysOutADealersPageWithTheCarsFactsAndItsMark) {
  // The car is filed in the local favourites before the screen opens, under a quoteID equal to the
  // car's id. That is the state in which the page is to carry its mark.
  TQFavoritesModel filed;
  filed.quoteID = "5200046";
  filed.collectionType = "1";
  filed.userid = 77;
  ASSERT_TRUE(TQCacheManager::saveCarToFavourite(filed));
  answerDetail(detailResult());
  auto screen = openDetail(listItem(5200046));
  ASSERT_TRUE(screen->mCarDetailInfo());

  auto photos = driver().findOne<TQThumbnailsView>([](const TQThumbnailsView&) { return true; });
  EXPECT_NEAR(photos->superview()->frame().height(), 236.72, 0.01);
  auto mark = driver().findOne<ui::ImageView>([](const ui::ImageView& view) {
    return view.image() == ui::Image::named("mark_done");
  });
  // 325 + 50 = 375, so the mark ends at x = 375, and it starts at the very top of its parent.
  EXPECT_EQ(mark->frame(), (ui::Rect{325, 0, 50, 41}));
  for (const char* text : {"宝马3系 2015款 320Li 时尚型", "2015年06月上牌", "，行驶3.50万公里",
                           "￥23.80", "（包含过户费）", "16年03月05日发布"})
    EXPECT_TRUE(driver().find<ui::Label>(text)) << text;
  auto collect = driver().findOne<ui::Button>("收车");
  auto ignore = driver().findOne<ui::Button>("没兴趣");
  // The two buttons are equally wide with a gap of ten: 10 + 147.5 = 157.5, and the second starts
  // at 167.5.
  EXPECT_EQ(collect->frame(), (ui::Rect{10, 7, 147.5, 35}));
  EXPECT_EQ(ignore->frame(), (ui::Rect{167.5, 7, 147.5, 35}));
  EXPECT_FALSE(driver().find<ui::Button>("电话"));

  // The loaded detail is kept as the last one seen; the page is the car's in its city.
  auto kept = TQCacheManager::currentCarDetailInfoModel();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->carid, 5200046);
  auto page = driver().findOne<TQWebViewController>([](const TQWebViewController&) { return true; });
  // Only the end of the address is compared, which leaves the host out of the test.
  EXPECT_TRUE(page->url().ends_with("/carinfo/5200046.html?cid=440100")) << page->url();

  // The views are asked on every show, by the car's id.
  ASSERT_TRUE(waitForRequests(kViewsPath, 1));
  EXPECT_EQ(server.requestsFor(kViewsPath).front().queryValue("id"), "5200046");
  // A request seen by the server has not yet been answered on screen, so the count is waited for
  // and not read at once.
  EXPECT_TRUE(qvtest::runUntil([&] { return screen->carPVCount() == 42; }));
  // A second showing is played by calling the hook directly. The request total must rise from one
  // to two, which a count kept from the first showing would not do.
  screen->viewDidShow(true);
  EXPECT_TRUE(waitForRequests(kViewsPath, 2));
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailViewTest, ShowsOtherUsersTheSellerWithCallAndMessage) {
  // The user is changed before the screen is opened, so the page is built for that user from the
  // start.
  signIn(2);
  answerDetail(detailResult({{"phone400", "400-800-1234"}, {"username", "好车行"}}));
  // The second argument is the source of the car. Here it is 1, which the page words as （个人）.
  auto screen = openDetail(listItem(5200046, 1));
  EXPECT_TRUE(driver().find<ui::Label>("（个人）"));
  EXPECT_TRUE(driver().find<ui::Label>("400-800-1234（广州）"));
  EXPECT_TRUE(driver().find<ui::Button>("电话"));
  EXPECT_TRUE(driver().find<ui::Button>("信息"));
  EXPECT_FALSE(driver().find<ui::Button>("收车"));
  EXPECT_FALSE(screen->sheetView());
  closeAndCheckFreed(std::move(screen));
}

// With -5 the request still goes out, but without an id parameter. The test therefore waits for
// the request first and then looks for the missing value.
TEST_F(CarDetailViewTest, AViewsRequestSendsOnlyACarIdAboveZero) {
  answerDetail(detailResult());
  auto screen = openDetail(listItem(-5));
  ASSERT_TRUE(waitForRequests(kViewsPath, 1));
  EXPECT_FALSE(server.requestsFor(kViewsPath).front().queryValue("id"));
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailViewTest, SharesTheCarWithTheShopsNameAndWaitsForADetail) {
  std::vector<TQCarStatusListView::CarShare> shares;
  // The hook that would open the share sheet is swapped for one that keeps each share it is
  // handed, so the texts can be compared as the screen composed them.
  auto saved = std::exchange(TQCarStatusListView::openCarShare(),
                             [&](const TQCarStatusListView::CarShare& share) {
                               shares.push_back(share);
                               return std::shared_ptr<base::Object>();
                             });
  struct Case {
    const char* name;
    // Fields laid over the standard detail, so a case names only what differs from it.
    Json changes;
    long long sourceid;
    const char* weChat;
    const char* sms;
  };
  const Case cases[] = {
      {"private seller, no shop", Json::object(), 1,
       "宝马3系 2015款 320Li 时尚型 3.50万公里 | 2015-06年 | 23.80万",
       "宝马3系 2015款 320Li 时尚型 3.50万公里 | 2015-06年 | 23.80万，欢迎选购"},
      {"a shop's car without registration", {{"firstregtime", ""}, {"dealer", {{"username", "好车行"}}}},
       2, "好车行_优质车源：宝马3系 2015款 320Li 时尚型 3.50万公里 | -年 | 23.80万",
       "Marlento_好车行_优质车源：宝马3系 2015款 320Li 时尚型 3.50万公里 | -年 | 23.80万，欢迎选购"},
  };
  for (const auto& c : cases) {
    // A share asked for while no detail is there waits for one.
    server.on("GET", kDetailPath, qvtest::Reply::text("busy"));
    // This first load fails on purpose: the plain text is no envelope, so the screen stands there
    // without a detail when sharing is tapped.
    auto screen = openDetail(listItem(5200046, c.sourceid));
    driver().tap(driver().findOne<ui::Button>("分享"));
    EXPECT_TRUE(shares.empty()) << c.name << ": nothing to share before the detail";
    Json result = detailResult();
    result.update(c.changes);
    // Set after the case's changes are merged, so the detail carries the same source as the list
    // item the screen was opened with.
    result["sourceid"] = c.sourceid;
    answerDetail(result);
    // Sharing is not tapped again. The share that arrives must come from the earlier tap, kept
    // until the reload brought the detail.
    driver().tap(reloadButton(driver(), "加载车源失败\n点击屏幕重试"));
    ASSERT_TRUE(qvtest::runUntil([&] { return !shares.empty(); })) << c.name;
    EXPECT_EQ(shares.back().contentWeChat, c.weChat) << c.name;
    // The message text runs on after the part given in the case, so only its beginning is
    // compared. In the second case the missing registration time leaves "-年" where the first has
    // "2015-06年".
    EXPECT_TRUE(shares.back().contentSms.starts_with(c.sms)) << c.name;
    // The source picks the path: 1 leads to the personal page, 2 to the dealer's page with the
    // dealer's number 8801 in it.
    EXPECT_TRUE(shares.back().shareURL.ends_with(c.sourceid == 1 ? "/personal/5200046.html"
                                                                 : "/dealer/8801/5200046.html"))
        << shares.back().shareURL;
    EXPECT_EQ(shares.back().imageURL, "http://photos.test/1.jpg");
    // Emptied for the next case, whose wait for a share would otherwise end at once on this one.
    shares.clear();
    settleToast();
    closeAndCheckFreed(std::move(screen));
  }
  TQCarStatusListView::openCarShare() = std::move(saved);
}

TEST_F(CarDetailViewTest, PreviewsAnOwnCarWithAnEditButtonAndNoBar) {
  auto car = TQCarInfoEditModel::create();
  car->carid = 5200046;
  answerDetail(detailResult());
  auto screen = TQCarDetailView::createWithCarEdit(navigator->vMain()->bounds(), car);
  navigator->openView(screen, 1, 0);
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->mCarDetailInfo() != nullptr; }));
  settle();
  EXPECT_FALSE(driver().find<ui::Button>("分享"));
  EXPECT_FALSE(driver().find<ui::Button>("收车"));
  EXPECT_FALSE(driver().find<ui::Button>("电话"));
  driver().tap(driver().findOne<ui::Button>("编辑"));
  settle();
  // The screen opened last is the last subview, so this is the form the edit button has just
  // opened.
  auto form = navigator->vMain()->subviews().back();
  ASSERT_STREQ(form->className(), "TQSaleCarEditView");
  // Compares pointers: the form is handed the very object the preview was made with, not a copy of
  // it.
  EXPECT_EQ(screen_arguments::object<TQCarInfoEditModel>(*form, "mCarInfoEdit"), car);
  EXPECT_EQ(screen_arguments::of(*form).value("fromPage", 0), 1);
  EXPECT_EQ(screen_arguments::of(*form).value("isRootViewShow", false), true);
  // The saved car replaces the previewed one without a reload.
  const size_t asked = server.requestsFor(kDetailPath).size();
  auto saved = TQCarInfoEditModel::create();
  // Stands in for the form's report that the car was saved. The preview must take the new object
  // over while the request count stays where it was.
  screen->releaseCarFinish(saved);
  EXPECT_EQ(screen->mCarEdit(), saved);
  EXPECT_EQ(server.requestsFor(kDetailPath).size(), asked);
  navigator->closeView(std::static_pointer_cast<ui::View>(form), 1);
  // The local pointer would keep the form alive after it is closed, so it is dropped before the
  // preview is checked for being freed.
  form.reset();
  settle();
  closeAndCheckFreed(std::move(screen));
}

TEST_F(CarDetailViewTest, OpenedByNameItLoadsAsItSlidesInAndRecordsItsOrigin) {
  answerDetail(detailResult());
  // Taking the events also clears them, so what is read later belongs to this opening.
  takeAnalytics();
  auto host = std::make_unique<qvtest::DrawingHost>();
  ui::noteFrameShown();  // the list the car is tapped in
  // The two texts end up in different places: "列表" becomes the screen's own origin, while "收车单" is
  // the origin written to the recorded event.
  TQCarListView::openCarDetail(listItem(5200046, 1), std::string("列表"), std::string("收车单"));
  // Built from its arguments as it opens, as the initialiser builds it: the car is asked for
  // at once, and comes while the screen slides in, but not before the tap's frame is on screen.
  auto screen = std::dynamic_pointer_cast<TQCarDetailView>(navigator->vMain()->subviews().back());
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->mCarInfo());
  EXPECT_EQ(base::stringValue(screen->mCarInfo()->carid), "5200046");
  EXPECT_TRUE(waitForRequests(kDetailPath, 1));
  // All pending work is finished and the detail is still not there. So it is held back for the
  // frame, and not merely slow.
  EXPECT_TRUE(qvtest::finishWork());
  EXPECT_FALSE(screen->mCarDetailInfo());
  // Its page alone is fetched meanwhile, and only once.
  EXPECT_TRUE(waitForRequests(kPagePath, 1));
  ui::noteFrameShown();
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->mCarDetailInfo() != nullptr; }));
  // The slide is still running when the detail arrives, which shows that loading does not wait for
  // the animation to end.
  EXPECT_TRUE(ui::View::animationsInFlight());
  host.reset();
  settle();
  EXPECT_EQ(server.requestsFor(kPagePath).size(), 1u);
  auto page =
      driver().findOne<TQWebViewController>([](const TQWebViewController&) { return true; });
  EXPECT_TRUE(page->url().ends_with("/carinfo/5200046.html?cid=440100")) << page->url();
  EXPECT_EQ(screen->from(), "列表");
  EXPECT_EQ(screen->type(), "个人车源");
  const auto events = takeAnalytics();
  EXPECT_NE(std::find(events.begin(), events.end(),
                      R"(carDetailView {"from":"收车单","type":"个人车源"})"),
            events.end());
  // Setting the title records a view event at once. Without a title the event carries no fields,
  // not even the type.
  screen->setPreTitle(std::nullopt);
  EXPECT_EQ(takeAnalytics(), (std::vector<std::string>{"carDetailView {}"}));
  closeAndCheckFreed(std::move(screen));
}

}  // namespace
}  // namespace buyingtest
