// The gallery of the web page screen: a loaded page with its share button, the page after going
// back (close shown), the failed view, a page's dialog and the maintenance-record page's bar,
// written to <build>/gallery/web/<Class>-<state>.png for people to look at. The test checks only
// that every picture was written.

#include <gtest/gtest.h>

#include "app/web/TQMaintenanceRecordViewController.h"
#include "app/web/tests/WebScreenSupport.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "tests/support/ui/gallery.h"

namespace {

class WebGalleryTest : public webtest::WebScreenTest {
 protected:
  qvtest::Gallery gallery{"web"};
};

TEST_F(WebGalleryTest, WebPageScreens) {
  servePage(
      "/car.html",
      "<html><head><title>车源详情</title><meta name='viewport' content='width=device-width'>"
      "</head><body style='font: 16px sans-serif; margin: 16px'><h2>2016款 朗逸 1.6L</h2>"
      "<p>上牌 2017-03 · 4.2万公里 · 北京</p><p style='color:#ff5a00;font-size:24px'>8.68万</p>"
      "<a id='more' href='/more.html'>查看检测报告</a></body></html>");
  servePage("/more.html", "<html><head><title>检测报告</title></head><body>报告</body></html>");
  auto page = openPage();
  page->loadWebPage(server.url("/car.html"));
  ASSERT_TRUE(waitForFinishes(1));
  page->showTopBarButton(TQWebViewController::kTagShare);
  gallery.add("TQWebViewController", "loaded", *page);

  page->wvMain()->wvBaseMain()->stringByEvaluatingJavaScriptFromString(
      "document.getElementById('more').click()");
  ASSERT_TRUE(waitForFinishes(2));
  page->onClickBtn(*page->btnBack());
  ASSERT_TRUE(waitForFinishes(3));
  gallery.add("TQWebViewController", "after-back", *page);

  page->showDialogViewWithArgs({{"title", "提示"},
                                {"message", "确定拨打商家电话吗?"},
                                {"cancel", "取消"},
                                {"action", {"拨打"}}});
  qvtest::advance(ui::AlertView::kFadeDuration);
  gallery.addScreen("TQWebViewController", "dialog");
  ui::AlertView::shownAlerts().back()->dismissWithClickedButtonIndex(0, false);
  qvtest::advance(ui::AlertView::kFadeDuration);

  net::Reachability::forceStatus(net::NetworkStatus::NotReachable);
  page->loadWebPage(server.url("/car.html"));
  qvtest::advance(KZWebView::kOfflineFailureDelay);
  gallery.add("TQWebViewController", "failed", *page);

  auto record = TQMaintenanceRecordViewController::create(navigator->view()->bounds());
  qvtest::advance(KZWebView::kOfflineFailureDelay);
  gallery.add("TQMaintenanceRecordViewController", "offline", *record);
}

}  // namespace
