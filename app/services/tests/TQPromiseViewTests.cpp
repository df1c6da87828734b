// The dealer programme pages: what each type shows and sends as it opens, the review-free page's
// button following the steps its page marks complete, and the apply request's outcomes.

#include <gtest/gtest.h>

#include "app/core/network/APIHelper.h"
#include "app/core/network/APIServers.h"
#include "app/core/session/UserInfoModel.h"
#include "app/services/TQPromiseView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/services/tests/StatisticsScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebViewController.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"

namespace {

using Names = std::vector<std::string>;

// The text that marks a step as complete. page() repeats it once per completed step, and the
// review-free page's button depends on how often it occurs.
const std::string kStep = "<li class=\"complete\">";

// Builds a page with the given number of marked steps, numbered from 1, followed by one item
// without the marker. page(2) holds two marked items and the waiting one; page(0) holds only the
// latter.
std::string page(int completeSteps) {
  std::string steps;
  for (int i = 0; i < completeSteps; ++i) steps += kStep + "第" + std::to_string(i + 1) + "步</li>";
  return "<html><head><meta charset='utf-8'><title>免审</title></head><body><ul>" + steps +
         "<li>待审核</li></ul></body></html>";
}

// Points both the page and the API addresses at the local test server and answers the four
// programme pages with no completed step, so a test changes only the page it is about.
class TQPromiseViewTest : public servicestest::ServicesScreenTest {
 protected:
  void SetUp() override {
    ServicesScreenTest::SetUp();
    APIServers::setAddress(APIServers::kMobilePages, server.baseUrl());
    APIServers::setAddress(APIServers::kApi, server.baseUrl());
    for (const char* path : {"/pages/wdx/promise.html", "/wdx/freetria/", "/pages/wdx/vipdesc.html",
                             "/wdx/shopexponent/"})
      servePage(path, 0);
  }
  // Serving a path again replaces its answer for later loads; the review-free test uses this to
  // change the step count while the screen stays open.
  void servePage(const std::string& path, int completeSteps) {
    server.on("GET", path, qvtest::Reply::text(page(completeSteps), "text/html; charset=utf-8"));
  }
  std::shared_ptr<TQPromiseView> openType(long long type) {
    auto screen = TQPromiseView::create(navigator->vMain()->bounds(), type);
    open(screen);
    return screen;
  }
  // The height left below the 64 points of the top bar.
  double fullHeight() const { return navigator->vMain()->bounds().height() - 64; }
};

TEST_F(TQPromiseViewTest, EachTypeOpensItsPageWithItsTitleEventCookieAndButton) {
  // Types 0 and 2 show a button as they open, while 1 and 3 have none at first and send the
  // cookie. The unknown type 9 behaves like 3.
  const struct {
    long long type;
    const char* title;
    const char* path;
    const char* event;
    bool cookie;
    std::optional<std::string> button;  // shown, with this title
  } cases[] = {
      {0, "保证金", "/pages/wdx/promise.html", "minePromise", false, "申请保证金商家"},
      {2, "付费会员", "/pages/wdx/vipdesc.html", "mineVIPView", false, "电话咨询"},
      {1, "免审商家", "/wdx/freetria/", "mineFreeView", true, std::nullopt},
      {3, "健康指数", "/wdx/shopexponent/", "mineHealthView", true, std::nullopt},
      {9, "健康指数", "/wdx/shopexponent/", "mineHealthView", true, std::nullopt},
  };
  // The cookie store outlives a screen: the types without the cookie go first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    takeAnalytics();
    // Types 3 and 9 load the same path and the server keeps earlier requests, so the wait is for
    // one more than before and not for a first one.
    const size_t before = server.requestsFor(c.path).size();
    auto screen = openType(c.type);
    EXPECT_EQ(takeAnalytics(), Names{c.event});
    EXPECT_EQ(screen->topBar()->btnTitle()->currentTitle(), c.title);
    ASSERT_TRUE(waitForRequests(c.path, before + 1));
    const auto cookie = server.requestsFor(c.path).back().header("Cookie");
    EXPECT_EQ(cookie.find("userkey=UK-1") != std::string::npos, c.cookie) << cookie;
    EXPECT_EQ(screen->vWeb()->frame().origin.y, 64);
    // A visible button takes 74 points from the page: 15 above it, its own 44 and 15 below.
    EXPECT_EQ(screen->vWeb()->frame().height(), fullHeight() - (c.button ? 74 : 0));
    EXPECT_EQ(!screen->promiseBtn()->isHidden(), c.button.has_value());
    if (c.button) {
      EXPECT_EQ(screen->promiseBtn()->currentTitle(), *c.button);
      EXPECT_EQ(screen->promiseBtn()->frame(),
                ui::Rect(15, screen->vWeb()->frame().maxY() + 15,
                         navigator->vMain()->bounds().width() - 20, 44));
    }
    closeAndCheckFreed(std::move(screen));
  }
}

TEST_F(TQPromiseViewTest, DepositMerchantSeesTheFullPageAndNoButton) {
  auto user = UserInfoModel::loadModel();
  // The changed user is saved before the screen opens. The same type 0 shows its button when this
  // field is not set, as the test above checks.
  user->isbailcar = 1;
  ASSERT_TRUE(UserInfoModel::saveModel(user));
  auto screen = openType(0);
  EXPECT_TRUE(screen->promiseBtn()->isHidden());
  EXPECT_EQ(screen->vWeb()->frame().height(), fullHeight());
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQPromiseViewTest, ReviewFreeButtonFollowsTheCompletedStepsAndThePageShrinksOnce) {
  servePage("/wdx/freetria/", 1);
  auto screen = openType(1);
  ASSERT_TRUE(waitForRequests("/wdx/freetria/", 1));
  harness->settle();
  EXPECT_TRUE(screen->promiseBtn()->isHidden()) << "one marker";

  servePage("/wdx/freetria/", 2);
  // The current page area is kept for comparison: reloading it with two markers must show the
  // button and put a different, shorter area in its place.
  const auto first = screen->vWeb();
  first->loadWebPage(screen->url());
  ASSERT_TRUE(qvtest::runUntil([&] { return !screen->promiseBtn()->isHidden(); }, 30));
  EXPECT_NE(screen->vWeb(), first) << "replaced by a shorter page area";
  EXPECT_FALSE(first->superview());
  EXPECT_EQ(screen->vWeb()->frame().height(), fullHeight() - 74);
  EXPECT_EQ(screen->promiseBtn()->frame().origin.y, screen->vWeb()->frame().maxY() + 15);
  // The first request came from opening, the second from the reload, and the third is made by the
  // replacement area itself.
  ASSERT_TRUE(waitForRequests("/wdx/freetria/", 3)) << "the new area loads the same page";
  const auto second = screen->vWeb();

  servePage("/wdx/freetria/", 1);
  // Back at one marker the button hides, but the area is neither replaced nor made higher again,
  // so a changing step count cannot cause repeated reloads.
  second->loadWebPage(screen->url());
  ASSERT_TRUE(qvtest::runUntil([&] { return screen->promiseBtn()->isHidden(); }, 30));
  EXPECT_EQ(screen->vWeb(), second) << "replaced at most once";
  EXPECT_EQ(screen->vWeb()->frame().height(), fullHeight() - 74) << "height kept";
  closeAndCheckFreed(std::move(screen));
}

TEST_F(TQPromiseViewTest, ApplyOutcomes) {
  // Success shows a fixed text, reports it and closes the page. A refusal with a message shows and
  // reports that message and stays open; a refusal without one gives neither toast nor event.
  const struct {
    long long type;
    const char* path;
    const char* body;
    const char* event;
    std::optional<std::string> toastText;
    bool closes;
  } cases[] = {
      {0, "/n/qvn/v1/dealerbail/applymanager.ashx", R"({"returncode":0,"message":"ok"})",
       "minePromiseApply {\"code\":\"申请成功，等待审核\"}", "申请成功，等待审核", true},
      {1, "/n/qvn/v1/dealer/freetrialapply.ashx", R"({"returncode":0})",
       "mineFreeApply {\"code\":\"申请成功，等待审核\"}", "申请成功，等待审核", true},
      {0, "/n/qvn/v1/dealerbail/applymanager.ashx", R"({"returncode":3,"message":"资料不全"})",
       "minePromiseApply {\"code\":\"资料不全\"}", "资料不全", false},
      {1, "/n/qvn/v1/dealer/freetrialapply.ashx", R"({"returncode":3})", nullptr, std::nullopt,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    answer("GET", c.path, c.body);
    const size_t before = server.requestsFor(c.path).size();
    auto screen = openType(c.type);
    // Drops the event sent on opening, so that the later comparison sees only those of the apply
    // request.
    takeAnalytics();
    // The handler is called directly because the review-free page is served with no completed step
    // here, which leaves its button hidden and out of reach of a tap.
    screen->onClickButton();
    EXPECT_EQ(toast(), "正在提交...");
    ASSERT_TRUE(waitForRequests(c.path, before + 1));
    const auto request = server.requestsFor(c.path).back();
    EXPECT_EQ(request.queryValue("userkey"), "UK-1");
    EXPECT_TRUE(request.queryValue("_sign"));
    // Waits for the request to finish, then advances the clock so that the result's toast has
    // taken the place of the submitting one.
    ASSERT_TRUE(qvtest::runUntil([] { return APIHelper::runningCount() == 0; }));
    qvtest::advance(0.5);
    harness->settle();
    EXPECT_EQ(toast(), c.toastText);
    EXPECT_EQ(takeAnalytics(), c.event ? Names{c.event} : Names{});
    EXPECT_EQ(stack().back(), c.closes ? "TQView" : "TQPromiseView");
    if (c.closes) {
      // On success the page has closed itself, so only its release is checked; in the other cases
      // it is still on the stack and has to be closed first.
      statisticstest::expectFreed(std::move(screen));
    } else {
      closeAndCheckFreed(std::move(screen));
    }
    settleToast();
  }
}

TEST_F(TQPromiseViewTest, CancellingTheSubmitToastCancelsTheRequestSilently) {
  // The answer is held back at a gate, which keeps the request running while the toast is tapped.
  answer("GET", "/n/qvn/v1/dealerbail/applymanager.ashx", R"({"returncode":0})", "held");
  auto screen = openType(0);
  takeAnalytics();
  screen->onClickButton();
  ASSERT_TRUE(waitForRequests("/n/qvn/v1/dealerbail/applymanager.ashx", 1));
  driver().tap(driver().findOne<ui::Label>("正在提交..."));
  // The answer is let go only after the cancelling. The 3 s give a late result time to show
  // itself; there must be no toast and no event, and the page must stay open.
  server.openGate("held");
  harness->settle();
  qvtest::advance(3);
  EXPECT_EQ(toast(), std::nullopt);
  EXPECT_EQ(takeAnalytics(), Names{});
  EXPECT_EQ(stack().back(), "TQPromiseView");
  closeAndCheckFreed(std::move(screen));
}

}  // namespace
