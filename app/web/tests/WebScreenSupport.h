/*
 * Lets a test open a web page screen and check, as log lines in order, which delegate calls it
 * made. SetUp shows the navigator and makes it the shared one; openPage then hands a screen the
 * fixture's one delegate, opens it and empties the log, so the test's own steps start from an
 * empty record. The delegate writes to the harness's log and counts finished loads, which
 * waitForFinishes polls. That delegate lasts as long as the fixture, so its count runs on from
 * screen to screen.
 */
#pragma once
// A web page screen on a navigator shown in a phone's window, the way the application opens it,
// with a delegate that writes what it hears to the harness's event log.

#include <memory>
#include <string>

#include "app/uikit/TQTopBar.h"
#include "app/uikit/TQViewController.h"
#include "app/web/KZJBWebViewKind.h"
#include "app/web/TQWebView.h"
#include "app/web/TQWebViewController.h"
#include "app/web/tests/WebTestSupport.h"
#include "platform/ui/button.h"
#include "tests/support/ui/screen_harness.h"

namespace webtest {

// Writes "page: <call>" lines; answers the load question with `answer` when set.
class PageDelegateLog : public TQWebViewControllerDelegate {
 public:
  explicit PageDelegateLog(qvtest::EventLog& log) : log_(log) {}

  std::optional<bool> webViewControllerShouldStartLoadWithRequest(TQWebViewController&,
                                                                  const web::Request& request,
                                                                  web::NavigationType) override {
    // Logged before the verdict is returned, so a refused request still leaves its line.
    log_.add("page", "shouldStart " + request.url);
    return answer;
  }
  void webViewControllerDidFinishLoad(TQWebViewController&) override {
    log_.add("page", "finish");
    // Raised after the line is written: once waitForFinishes sees the count, "finish" has already
    // been logged.
    ++finishes;
  }
  void webViewControllerDidFailLoadWithError(TQWebViewController&,
                                             const base::Error& error) override {
    log_.add("page", "fail " + std::to_string(error.code));
  }
  void webViewControllerDidRefreshUrl(TQWebViewController&, const std::string& url) override {
    log_.add("page", "refresh " + url);
  }
  void webViewControllerDidSelectType(TQWebViewController&, int tag) override {
    log_.add("page", "selectType " + std::to_string(tag));
  }
  void webViewControllerDidSelectTypeStatistics(TQWebViewController&, int tag) override {
    log_.add("page", "statistics " + std::to_string(tag));
  }
  void webViewControllerDidSetShareDataURL(TQWebViewController&, const std::string& url) override {
    log_.add("page", "shareDataURL " + url);
  }
  void webViewControllerDidReceivedShareData(TQWebViewController&,
                                             const base::Json& data) override {
    log_.add("page", "shareData " + data.dump());
  }
  void webViewControllerDidUpdateTitle(TQWebViewController&, const std::string& title) override {
    log_.add("page", "title " + title);
  }
  void webViewControllerDidClosed(TQWebViewController&) override { log_.add("page", "closed"); }

  // Unset goes back as nullopt, which is no verdict at all and differs from false.
  std::optional<bool> answer;
  int finishes = 0;

 private:
  qvtest::EventLog& log_;
};

class WebScreenTest : public WebPageTest {
 protected:
  void SetUp() override {
    WebPageTest::SetUp();
    KZJBResetWebViewKind();
    harness.show(navigator->view());
    TQViewController::setSharedNavigator(navigator);
  }
  void TearDown() override {
    KZJBResetWebViewKind();
    WebPageTest::TearDown();
  }

  // A new web page screen opened without movement on the navigator, its delegate the log.
  std::shared_ptr<TQWebViewController> openPage(std::shared_ptr<TQWebViewController> screen = {}) {
    if (!screen) screen = TQWebViewController::create(navigator->view()->bounds());
    // Set before openView so that calls made during the opening reach the delegate; their lines
    // are cleared below, but a finish among them still counts.
    screen->setDelegate(pageLog);
    navigator->openView(screen, 0, 0);
    qvtest::advance(TQViewController::kLongDuration);
    harness.log().clear();
    return screen;
  }
  bool waitForFinishes(int count) {
    // The count is a total, not a number of new loads: after one finished load, waiting for the
    // next takes waitForFinishes(2).
    return qvtest::runUntil([&] { return pageLog->finishes >= count; }, kPageTimeout);
  }
  std::string title(const TQWebViewController& screen) const {
    return screen.tbTop()->btnTitle()->currentTitle().value_or("");
  }
  qvtest::EventLog::Lines takeLog() { return harness.log().take(); }

  qvtest::ScreenHarness harness;
  std::shared_ptr<TQViewController> navigator = TQViewController::create();
  // Must stay declared after harness: members are initialised in order, and this one takes a
  // reference to harness.log().
  std::shared_ptr<PageDelegateLog> pageLog = std::make_shared<PageDelegateLog>(harness.log());
};

}  // namespace webtest
