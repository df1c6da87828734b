// The activity page: refresh returning to the activity's own address, the refresh button's two
// faces through a load, a stop and a failure, and the share built from the entry.

#include <gtest/gtest.h>

#include "app/distribution/TQSNSHelper.h"
#include "app/records/AdlistItemModel.h"
#include "app/records/ScreenArguments.h"
#include "app/services/TQActivityView.h"
#include "app/services/tests/ServicesScreenTest.h"
#include "app/uikit/TQTopBar.h"
#include "app/web/TQWebView.h"
#include "platform/base/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "tests/support/base/test_environment.h"

namespace {

using Names = std::vector<std::string>;

using servicestest::html;

// Runs the activity page against two small pages on the test server, one linking to the other, so
// that history, reloads and failures can be followed in a real web engine.
class TQActivityViewTest : public servicestest::ServicesScreenTest {
 protected:
  void SetUp() override {
    ServicesScreenTest::SetUp();
    servePage("/activity/spring.html", "<a id='rule' href='/activity/rule.html'>活动规则</a>");
    servePage("/activity/rule.html", "满一万减五百");
  }
  // A named gate holds the reply back until the test opens it with openGate; the empty default
  // sends it at once. Serving a path again replaces its former reply.
  void servePage(const std::string& path, const std::string& body, const std::string& gate = {}) {
    auto reply = qvtest::Reply::text(html(path, body), "text/html; charset=utf-8");
    reply.gate = gate;
    server.on("GET", path, reply);
  }
  std::shared_ptr<AdlistItemModel> entry(const base::Json& json = {}) {
    base::Json data = {{"url", server.url("/activity/spring.html")},
                       {"articletitle", "春季特惠"},
                       {"content", "全场车源九折"},
                       {"shorturl", "http://t.example/a1"},
                       {"icon", "http://img.example/a1.png"}};
    // Keys given by the test replace the defaults and the others stay, so passing just a "url"
    // keeps the title, content and share address.
    for (const auto& [key, value] : json.items()) data[key] = value;
    return AdlistItemModel::initWithJson(data);
  }
  std::shared_ptr<TQActivityView> openActivity(std::shared_ptr<AdlistItemModel> activity) {
    auto page = TQActivityView::create(navigator->vMain()->bounds(), activity);
    open(page);
    // Here the test starts the load itself; a page opened by name, as in the last test, loads from
    // its arguments without this call.
    page->loadWebWithString(activity->url.value_or(""));
    return page;
  }
  static bool shows(const ui::Button& button, const char* image) {
    return button.imageForState(ui::ControlState::Normal) == ui::Image::named(image);
  }
  // Asks the engine where it is, which can differ from strUrl, the address the page itself keeps.
  static std::string address(const TQActivityView& page) {
    return page.webView()->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(
        "location.pathname");
  }
  void tapOpera(const TQActivityView& page, int tag) {
    driver().tap(page.vOperaBar()->viewWithTag(tag));
    harness->settle();
  }
};

// Walks from the activity to the rule page, back and forward again, so that refresh is pressed
// while the rule page shows. It has to lead to the activity, not reload the page on screen.
TEST_F(TQActivityViewTest, RefreshReturnsToTheActivityAfterLinksAndBackForwardWalkTheHistory) {
  auto page = openActivity(entry());
  EXPECT_EQ(page->tbTop()->btnLeft()->currentTitle(), "关闭");
  EXPECT_EQ(page->vOperaBar()->frame().height(), 45);
  EXPECT_EQ(page->vOperaBar()->frame().maxY(), page->bounds().height());
  EXPECT_TRUE(page->webView()->hiddenTopBar());
  tapOpera(*page, TQActivityView::kTagBack);  // no history: nothing
  ASSERT_TRUE(qvtest::runUntil([&] { return address(*page) == "/activity/spring.html"; }, 30));

  // The link is clicked by script inside the document, which gives the engine a history entry for
  // the back button to return through.
  page->webView()->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(
      "document.getElementById('rule').click()");
  ASSERT_TRUE(qvtest::runUntil([&] { return address(*page) == "/activity/rule.html"; }, 30));
  // The address changes before the load is over, so the button's refresh face is awaited as well
  // before the next step.
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return shows(*page->btnRefresh(), TQActivityView::kRefreshImage); }, 30));
  tapOpera(*page, TQActivityView::kTagBack);
  ASSERT_TRUE(qvtest::runUntil([&] { return address(*page) == "/activity/spring.html"; }, 30));
  tapOpera(*page, TQActivityView::kTagForward);
  ASSERT_TRUE(qvtest::runUntil([&] { return address(*page) == "/activity/rule.html"; }, 30));
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return shows(*page->btnRefresh(), TQActivityView::kRefreshImage); }, 30));

  // Refresh during a load stops it instead of reloading: the forward step's load has to be over
  // in the engine, not only on the button.
  const auto base = page->webView()->wvMain()->wvBaseMain();
  ASSERT_TRUE(qvtest::runUntil([&] { return !base->isLoading(); }, 30));
  // The back step may or may not have asked the server again, so the count is taken here and
  // compared later, instead of expecting a fixed number.
  const size_t before = server.requestsFor("/activity/spring.html").size();
  tapOpera(*page, TQActivityView::kTagRefresh);
  ASSERT_TRUE(qvtest::runUntil([&] { return address(*page) == "/activity/spring.html"; }, 30));
  // The address alone could also come from a step back in the history; a further request shows
  // that the activity was really loaded again.
  EXPECT_GT(server.requestsFor("/activity/spring.html").size(), before);
  EXPECT_EQ(page->strUrl(), server.url("/activity/spring.html"));
  closeAndCheckFreed(std::move(page));
}

// Takes one page through a load that hangs, a stop by the user and a load that fails, and reads
// the button's image after each.
TEST_F(TQActivityViewTest, RefreshButtonFacesThroughLoadStopAndFailure) {
  // The gate keeps this load unfinished for as long as the test needs to see the stop face and the
  // loading toast.
  servePage("/activity/slow.html", "慢", "held");
  auto page = openActivity(entry({{"url", server.url("/activity/slow.html")}}));
  ASSERT_TRUE(
      qvtest::runUntil([&] { return shows(*page->btnRefresh(), TQActivityView::kStopImage); }, 30));
  harness->settle();
  EXPECT_EQ(toast(), "正在加载中...");

  // The same button stops the load while its stop face shows, and the face turns back at once.
  tapOpera(*page, TQActivityView::kTagRefresh);
  EXPECT_TRUE(shows(*page->btnRefresh(), TQActivityView::kRefreshImage)) << "stopped";
  settleToast();
  EXPECT_EQ(toast(), std::nullopt);
  // Checked again after the toast's time has passed, since a reload started by the same tap would
  // have brought the stop face back.
  EXPECT_TRUE(shows(*page->btnRefresh(), TQActivityView::kRefreshImage)) << "no reload started";
  // The held reply is released, and the engine has to be idle before the next tap, which would
  // otherwise count as a stop and not as a reload.
  server.openGate("held");
  const auto base = page->webView()->wvMain()->wvBaseMain();
  ASSERT_TRUE(qvtest::runUntil([&] { return !base->isLoading(); }, 30));

  // The server now drops the connection without answering, so the reload ends in the engine's
  // failure path and not in an error page.
  qvtest::Reply dropped;
  dropped.drop = qvtest::Reply::Drop::WithoutAnswer;
  server.on("GET", "/activity/slow.html", dropped);
  tapOpera(*page, TQActivityView::kTagRefresh);
  ASSERT_TRUE(qvtest::runUntil([&] { return toast() == TQActivityView::kFailedText; }, 30));
  EXPECT_TRUE(shows(*page->btnRefresh(), TQActivityView::kRefreshImage));
  settleToast();
  closeAndCheckFreed(std::move(page));
}

// Checks where the share button sits, then what a tap on it hands to the share helper.
TEST_F(TQActivityViewTest, ShareFillsOneHelperFromTheEntry) {
  auto page = openActivity(entry());
  // In the bar's right slot, level with "关闭", not up in the status-bar strip.
  const auto& bar = page->tbTop();
  // Both buttons are measured in the bar's coordinates, because frames taken from different
  // parents can't be compared.
  const ui::Rect share = page->btnShare()->convertRectToView(page->btnShare()->bounds(), bar.get());
  const ui::Rect close = bar->btnLeft()->convertRectToView(bar->btnLeft()->bounds(), bar.get());
  EXPECT_EQ(share.origin.y, close.origin.y);
  EXPECT_EQ(share.height(), close.height());
  // The second pass expects exactly the same values, so a further tap must not append to the texts
  // left by the first.
  for (int share = 0; share < 2; ++share) {
    driver().tap(page->btnShare());
    harness->settle();
    const auto helper = page->snsHelper();
    ASSERT_TRUE(helper);
    if (share == 1) {
      EXPECT_EQ(helper, page->snsHelper());
    }
    EXPECT_EQ(helper->shareURL(), "http://t.example/a1");
    EXPECT_EQ(helper->title(), "春季特惠");
    EXPECT_EQ(helper->titleWeChat(), "春季特惠");
    // The short address closes the text, after the content and the tag; the page's own address is
    // not used for sharing.
    EXPECT_EQ(helper->content(), "全场车源九折 #Marlento# http://t.example/a1");
    EXPECT_EQ(helper->contentWeChat(), helper->content());
    EXPECT_EQ(helper->imageURL(), "http://img.example/a1.png");
  }
  closeAndCheckFreed(std::move(page));
}

// A missing part counts as empty while the tag and the spaces round it stay, so the text begins
// with a space without content and ends with one without a short address. The entries are built
// directly, because entry() would fill the gaps with its defaults.
TEST_F(TQActivityViewTest, ShareTextWithMissingParts) {
  const struct {
    base::Json json;
    const char* text;
  } cases[] = {
      {{{"content", "九折"}, {"shorturl", "http://t.example/x"}},
       "九折 #Marlento# http://t.example/x"},
      {{{"shorturl", "http://t.example/x"}}, " #Marlento# http://t.example/x"},
      {{{"content", "九折"}}, "九折 #Marlento# "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TQActivityView::shareText(*AdlistItemModel::initWithJson(c.json)), c.text);
}

// Covers both forms of arguments: a finished entry object under "mActivity" with the url beside
// it, or a plain dictionary under "activity" from which the page has to build its entry.
TEST_F(TQActivityViewTest, OpenedByNameReadsTheEntryOrTheActivityDictionary) {
  for (bool byObject : {true, false}) {
    SCOPED_TRACE(byObject);
    auto page =
        std::dynamic_pointer_cast<TQActivityView>(base::ClassRegistry::create("TQActivityView"));
    ASSERT_TRUE(page);
    // A page made by its class name gets no bounds at creation, unlike one from create(), so the
    // frame is set here. The arguments too go in before the page is opened.
    page->setFrame(navigator->vMain()->bounds());
    if (byObject) {
      auto activity = entry();
      screen_arguments::setObject(*page, "mActivity", activity);
      screen_arguments::set(*page, {{"url", *activity->url}});
    } else {
      screen_arguments::set(
          *page, {{"activity",
                   {{"url", server.url("/activity/spring.html")}, {"articletitle", "春季特惠"}}}});
    }
    open(page);
    ASSERT_TRUE(page->mAdlistModel());
    EXPECT_EQ(page->mAdlistModel()->articletitle, "春季特惠");
    EXPECT_EQ(page->strUrl(), server.url("/activity/spring.html"));
    // Reaching this address shows that opening alone started the load.
    ASSERT_TRUE(qvtest::runUntil([&] { return address(*page) == "/activity/spring.html"; }, 30));
    closeAndCheckFreed(std::move(page));
  }
}

}  // namespace
