// The web host process: one for every page, and what its death does to the pages it served.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/net/errors.h"
#include "platform/web/page_host.h"
#include "platform/web/tests/web_support.h"

namespace {

using webtest::kPageTimeout;
using webtest::RecordingDelegate;

// Kills the web engine's content processes (WebKit's web processes) that `host` started, as a
// crash or the system taking their memory would end them; answers how many there were.
size_t killContentProcessesOf(pid_t host) {
  size_t killed = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream file(entry.path() / "stat");
    std::string stat;
    if (!std::getline(file, stat)) continue;
    // "pid (name) state parent ...": the name may hold spaces, not the last ')'.
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size()) {
      continue;
    }
    const std::string name = stat.substr(open + 1, close - open - 1);
    const pid_t parent = std::atoi(stat.c_str() + close + 4);
    if (parent != host || !name.starts_with("WebKitWebProc")) continue;
    if (kill(std::atoi(stat.c_str()), SIGKILL) == 0) ++killed;
  }
  return killed;
}

class WebHostTest : public webtest::WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    servePage("/page.html", "<html><body>page</body></html>");
  }
  // "/held.html", answered once the test opens the gate "answer".
  void serveHeldPage() {
    auto held = qvtest::Reply::text("<html>late</html>", "text/html");
    held.gate = "answer";
    server.on("GET", "/held.html", held);
  }
  // Loads the page in `view` and waits for its end.
  void loadPage(web::WebView& view, RecordingDelegate& delegate) {
    const size_t ended = static_cast<size_t>(delegate.finishes) + delegate.errors.size();
    view.loadRequest({.url = url("/page.html")});
    ASSERT_TRUE(webtest::waitForLoads(delegate, ended + 1));
  }
};

TEST_F(WebHostTest, EveryPageIsServedByTheSameHost) {
  auto firstDelegate = std::make_shared<RecordingDelegate>();
  auto secondDelegate = std::make_shared<RecordingDelegate>();
  auto first = webtest::makeWebView(firstDelegate);
  auto second = webtest::makeWebView(secondDelegate);
  loadPage(*first, *firstDelegate);
  const auto host = web::PageHost::running();
  ASSERT_TRUE(host);
  loadPage(*second, *secondDelegate);
  EXPECT_EQ(web::PageHost::running(), host);
  EXPECT_EQ(second->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "page");
}

TEST_F(WebHostTest, APageIsLoadingFromTheLoadAskedOnItsWayToTheHostUntilItEnds) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  loadPage(*view, *delegate);
  view->loadRequest({.url = url("/page.html")});
  EXPECT_TRUE(view->isLoading());
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  EXPECT_FALSE(view->isLoading());
}

TEST_F(WebHostTest, AKilledHostEndsTheLoadUnderWayAndTheNextLoadStartsANewOne) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  loadPage(*view, *delegate);
  const pid_t killed = web::PageHost::running()->processId();

  serveHeldPage();
  view->loadRequest({.url = url("/held.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("answer") == 1; }, kPageTimeout));
  // WebKit may send the request before it reports the load's start: the kill comes once the page
  // knows the load is under way.
  ASSERT_TRUE(qvtest::runUntil(
      [&] { return std::count(delegate->log.begin(), delegate->log.end(), "start") == 2; },
      kPageTimeout));
  ASSERT_EQ(kill(killed, SIGKILL), 0);

  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  ASSERT_EQ(delegate->errors.size(), 1u);
  EXPECT_EQ(delegate->errors[0].code, net::kErrorNetworkConnectionLost);
  EXPECT_FALSE(view->isLoading());
  // Scripts answer empty until a load brings a new host.
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("1 + 1"), "");
  EXPECT_EQ(web::PageHost::running(), nullptr);

  loadPage(*view, *delegate);
  EXPECT_EQ(delegate->finishes, 2);
  ASSERT_TRUE(web::PageHost::running());
  EXPECT_NE(web::PageHost::running()->processId(), killed);
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "page");
  server.openGate("answer");
}

// An evaluation in order still out when the host dies is answered empty, and the page's later
// calls, which waited for it, reach the delegate.
TEST_F(WebHostTest, AKilledHostAnswersTheEvaluationInOrderItOwedAndCallsGoOn) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  loadPage(*view, *delegate);
  const pid_t killed = web::PageHost::running()->processId();

  std::optional<std::string> answer;
  // Busy for a while, not for ever: the engine's own process may outlive its host.
  view->evaluateJavaScriptFromString("var end = Date.now() + 3000; while (Date.now() < end) {} 'late'",
                                     [&](const std::string& text) { answer = text; });
  ASSERT_EQ(kill(killed, SIGKILL), 0);
  ASSERT_TRUE(qvtest::runUntil([&] { return answer.has_value(); }, kPageTimeout));
  EXPECT_EQ(*answer, "");

  loadPage(*view, *delegate);
  EXPECT_EQ(delegate->finishes, 2);
  EXPECT_EQ(delegate->loadEvents(), (std::vector<std::string>{"start", "finish", "start", "finish"}));
}

// Its content process ended, a page shows nothing and WebKit says nothing more of the load under
// way: the page fetches its document again once in a new content process.
TEST_F(WebHostTest, APageWhoseContentProcessEndsFetchesItsDocumentAgain) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  loadPage(*view, *delegate);
  ASSERT_GT(killContentProcessesOf(web::PageHost::running()->processId()), 0u);

  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  EXPECT_EQ(delegate->loadEvents(),
            (std::vector<std::string>{"start", "finish", "start", "finish"}));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "page");
  // In its place: going back would show the same page again.
  EXPECT_FALSE(view->canGoBack());
}

// The request may be on its way before WebKit reports the load's start, or not yet: either way
// the document comes.
TEST_F(WebHostTest, ALoadWhoseContentProcessEndsIsAskedAgain) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  loadPage(*view, *delegate);
  serveHeldPage();
  view->loadRequest({.url = url("/held.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("answer") == 1; }, kPageTimeout));
  ASSERT_GT(killContentProcessesOf(web::PageHost::running()->processId()), 0u);
  server.openGate("answer");

  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->finishes == 2; }, kPageTimeout));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.body.textContent"), "late");
  EXPECT_TRUE(view->canGoBack());
}

TEST_F(WebHostTest, ALoadWhoseContentProcessEndsTwiceFails) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  loadPage(*view, *delegate);
  const pid_t host = web::PageHost::running()->processId();
  serveHeldPage();
  const auto starts = [&] {
    return std::count(delegate->log.begin(), delegate->log.end(), "start");
  };

  view->loadRequest({.url = url("/held.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return starts() == 2; }, kPageTimeout));
  ASSERT_GT(killContentProcessesOf(host), 0u);
  // Asked again in a new content process: a newer load of the same document.
  ASSERT_TRUE(qvtest::runUntil([&] { return starts() == 3; }, kPageTimeout));
  EXPECT_TRUE(view->isLoading());
  ASSERT_GT(killContentProcessesOf(host), 0u);

  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->errors.size() == 2; }, kPageTimeout));
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(delegate->loadEvents(),
            (std::vector<std::string>{"start", "finish", "start", "fail -999", "start",
                                      "fail " + std::to_string(net::kErrorNetworkConnectionLost)}));
  server.openGate("answer");
}

TEST_F(WebHostTest, AHostHoldsNoDescriptorOfTheApplicationButItsSocket) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);  // inheritable
  const auto nameOf = [](const std::filesystem::path& link) {
    std::error_code error;
    return std::filesystem::read_symlink(link, error).string();
  };
  const std::string inherited = nameOf("/proc/self/fd/" + std::to_string(ends[0]));
  if (auto old = web::PageHost::running()) {
    ASSERT_EQ(kill(old->processId(), SIGKILL), 0);
    ASSERT_TRUE(qvtest::runUntil([] { return !web::PageHost::running(); }, kPageTimeout));
  }
  auto delegate = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(delegate);
  loadPage(*view, *delegate);
  ASSERT_TRUE(web::PageHost::running());

  const auto fds = "/proc/" + std::to_string(web::PageHost::running()->processId()) + "/fd";
  std::vector<std::string> held;
  for (const auto& entry : std::filesystem::directory_iterator(fds)) held.push_back(nameOf(entry));
  EXPECT_FALSE(held.empty());
  EXPECT_EQ(std::count(held.begin(), held.end(), inherited), 0);
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
