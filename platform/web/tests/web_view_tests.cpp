/*
 * Drives a web view against pages on a loopback server and checks what its delegate is asked and
 * told, and what the view answers afterwards. The usual path is to serve a page, ask for a load,
 * run the main loop until the delegate's log or counters show the outcome, and compare the log
 * with the exact order expected. Reports come through the main loop, so a check without a wait
 * would look too early; where something must not come, the loop is drained before the check. Some
 * tests also change or read state outside the view, such as the forced network status, the display
 * handler and the page host.
 */
#include <gtest/gtest.h>

#include "platform/base/object.h"
#include "platform/net/reachability.h"
#include "platform/ui/display_changes.h"
#include "platform/web/page_host.h"
#include "platform/web/tests/web_support.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using web::NavigationType;
using webtest::kPageTimeout;
using webtest::RecordingDelegate;

// Gives each test a fresh delegate and a view that has loaded nothing. Tests that need a view made
// under other conditions, or one for each case, make their own beside it.
class WebViewTest : public webtest::WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    delegate = std::make_shared<RecordingDelegate>();
    webView = webtest::makeWebView(delegate);
  }

  // Loads `path` of the server and waits until it has finished.
  void loadPage(const std::string& path) {
    // Fit only for the first load of a test: the wait is for one end in all and the check for
    // exactly one finish. After an earlier finish the wait would return at once, so later loads
    // use `waitForLoads` with a higher count or reset `finishes` first.
    webView->loadRequest({.url = url(path)});
    ASSERT_TRUE(webtest::waitForLoads(*delegate)) << "no load end for " << path;
    // `waitForLoads` is content with a failure too, so the finish is checked apart.
    ASSERT_EQ(delegate->finishes, 1) << "the page failed to load";
  }
  std::string eval(const std::string& script) {
    return webView->stringByEvaluatingJavaScriptFromString(script);
  }

  std::shared_ptr<RecordingDelegate> delegate;
  std::shared_ptr<web::WebView> webView;
};

TEST_F(WebViewTest, LoadsAServedPageAskingFirstThenReportingStartAndFinish) {
  servePage("/hello.html", "<html><head><title>Hello</title></head><body>hi</body></html>");
  loadPage("/hello.html");

  const std::string address = url("/hello.html");
  // The question comes before the start, so a refusal can keep a load from being reported at all.
  // A load the application asks for is put to the delegate like the page's own, with the type
  // Other.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"ask " + address, "start", "finish"}));
  ASSERT_EQ(delegate->questions.size(), 1u);
  EXPECT_EQ(delegate->questions[0].request.mainDocumentUrl, address);
  EXPECT_EQ(delegate->questions[0].type, NavigationType::Other);
  ASSERT_TRUE(webView->request().has_value());
  EXPECT_EQ(webView->request()->url, address);
  EXPECT_EQ(webView->request()->mainDocumentUrl, address);
  EXPECT_EQ(eval("document.title"), "Hello");
  EXPECT_FALSE(webView->isLoading());
}

// A document counts as drawn once the engine has sent a frame since its commit, a reload that
// looks as before included.
TEST_F(WebViewTest, EachLoadedDocumentIsDrawnOnceAFrameOfItHasCome) {
  servePage("/first.html", "<html><body style='background:#0a8cf0'>first</body></html>");
  servePage("/second.html", "<html><body style='background:#ff6600'>second</body></html>");
  EXPECT_FALSE(webView->hasDrawnDocument()) << "nothing was loaded";
  // The second page comes twice: its repeat looks the same as what is already shown and must still
  // count as drawn anew.
  for (const char* path : {"/first.html", "/second.html", "/second.html"}) {
    SCOPED_TRACE(path);
    // `loadPage` expects a single finish. Left at 1 from the round before, its wait would end
    // before this page had loaded.
    delegate->finishes = 0;
    loadPage(path);
    EXPECT_EQ(webView->request()->url, url(path));
    EXPECT_TRUE(qvtest::runUntil([&] { return webView->hasDrawnDocument(); }, kPageTimeout));
  }
}

TEST_F(WebViewTest, HiddenFrameOfACustomSchemeReachesShouldStartAndRefusingKeepsThePage) {
  // The frame is added in the page's load handler, so its question and the page's finish may come
  // close together, and the test waits for both without assuming which is first.
  servePage("/bridge.html", R"(<html><head><title>Bridge</title></head><body><script>
    window.addEventListener('load', function () {
      var frame = document.createElement('iframe');
      frame.style.display = 'none';
      frame.src = 'kzjb://x';
      document.body.appendChild(frame);
    });
  </script></body></html>)");
  delegate->shouldStart = [](web::WebView&, const web::Request& request, NavigationType) {
    return request.url.rfind("kzjb:", 0) != 0;
  };
  webView->loadRequest({.url = url("/bridge.html")});

  ASSERT_TRUE(
      qvtest::runUntil([&] { return !delegate->questionsFor("kzjb://x").empty(); }, kPageTimeout));
  ASSERT_TRUE(webtest::waitForLoads(*delegate));
  // Gives a stray report of the refused frame the chance to arrive before the log is compared.
  qvtest::drainMainLoop();

  auto asked = delegate->questionsFor("kzjb://x");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].request.mainDocumentUrl, url("/bridge.html"));
  // The refused frame leaves no trace among the load events: no second start and no failure, only
  // the page's own pair.
  EXPECT_EQ(delegate->loadEvents(), (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(webView->request()->url, url("/bridge.html"));
  EXPECT_EQ(eval("document.title"), "Bridge");
}

TEST_F(WebViewTest, SynchronousEvaluationInsideShouldStartAnswersWithoutNestingOtherCalls) {
  servePage("/queue.html", R"(<html><body><script>
    window.queue = '[{"methodName":"hello"}]';
    function send() {
      var frame = document.createElement('iframe');
      frame.style.display = 'none';
      frame.src = 'kzjb://_PLENAVIA_JAVASCRIPT_BRIDGE_';
      document.body.appendChild(frame);
    }
  </script></body></html>)");
  std::vector<std::string> fetched;
  // Calls back into the view while the engine still waits for the answer to its question. The two
  // log entries around the evaluation mark its extent, so any call delivered during it would show
  // between them.
  delegate->shouldStart = [&](web::WebView& view, const web::Request& request, NavigationType) {
    if (request.url.rfind("kzjb:", 0) != 0) return true;
    delegate->log.push_back("evaluating");
    fetched.push_back(view.stringByEvaluatingJavaScriptFromString("window.queue"));
    delegate->log.push_back("evaluated");
    return false;
  };
  loadPage("/queue.html");
  // Drops the entries of the page's own load, leaving only what the two sends cause.
  delegate->log.clear();

  // Two sends at once: the second question waits until the first callback has returned.
  eval("send(); send(); 'sent'");
  ASSERT_TRUE(qvtest::runUntil([&] { return fetched.size() == 2; }, kPageTimeout));

  EXPECT_EQ(fetched, (std::vector<std::string>{R"([{"methodName":"hello"}])",
                                               R"([{"methodName":"hello"}])"}));
  const std::string trigger = "ask kzjb://_PLENAVIA_JAVASCRIPT_BRIDGE_";
  // Were the second question delivered while the first evaluation ran the loop, its "ask" would
  // stand between "evaluating" and "evaluated".
  EXPECT_EQ(delegate->log, (std::vector<std::string>{trigger, "evaluating", "evaluated", trigger,
                                                     "evaluating", "evaluated"}));
}

TEST_F(WebViewTest, EvaluationAnswersTheTextFormOfStringsNumbersAndBooleansOnly) {
  servePage("/blank.html", "<html><body></body></html>");
  loadPage("/blank.html");
  struct Case {
    const char* script;
    const char* text;
  };
  // Objects, arrays, undefined, null, a thrown error and a syntax error all answer an empty
  // string, so a caller cannot tell a failed script from one without a text value. A script of
  // several statements answers its last value, as in "set". All cases run in the same document, so
  // an error in one must not spoil the next.
  const Case cases[] = {
      {"'a' + 'b'", "ab"},
      {"1 + 1", "2"},
      {"0.5", "0.5"},
      {"1 / 0", "Infinity"},
      {"true", "true"},
      {"3 < 2", "false"},
      {"'中文'", "中文"},
      {"({a: 1})", ""},
      {"[1, 2]", ""},
      {"undefined", ""},
      {"null", ""},
      {"throw new Error('x')", ""},
      {"var x = 'set'; x", "set"},
      {"syntax error here", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.script), c.text) << c.script;
}

// An evaluation in order is answered before anything the web view tells after it was asked,
// here the frame its own script adds; one asked while answering another comes before that too.
TEST_F(WebViewTest, EvaluationsInOrderAreAnsweredBeforeTheCallsThatCameAfterThem) {
  servePage("/blank.html", "<html><body></body></html>");
  delegate->shouldStart = [](web::WebView&, const web::Request& request, NavigationType) {
    return request.url.rfind("kzjb:", 0) != 0;
  };
  loadPage("/blank.html");
  delegate->log.clear();

  // The script adds the frame first and has 'one' as its last value. The frame's question
  // therefore arises before the answer is delivered, yet must be told after it.
  const char* addFrame =
      "var frame = document.createElement('iframe'); frame.style.display = 'none';"
      "frame.src = 'kzjb://x'; document.body.appendChild(frame); 'one'";
  // The second evaluation is asked from inside the first one's answer, when the frame's question
  // may already be waiting. It still goes ahead of that question, which gives the order one,
  // Infinity, ask.
  webView->evaluateJavaScriptFromString(addFrame, [&](const std::string& one) {
    delegate->log.push_back("answer " + one);
    webView->evaluateJavaScriptFromString(
        "1 / 0", [&](const std::string& two) { delegate->log.push_back("answer " + two); });
  });
  // Without a completion it runs for its effect.
  webView->evaluateJavaScriptFromString("window.ran = 'yes'");
  // The completion is not called within `evaluateJavaScriptFromString`, even for a script this
  // short: callers can rely on their own code running on first.
  EXPECT_TRUE(delegate->log.empty()) << "answered inside the call";
  // True while answers are owed; below it is false again once the answers and the question have
  // been delivered.
  EXPECT_TRUE(webView->hasPendingReports());
  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->log.size() >= 3; }, kPageTimeout));
  qvtest::drainMainLoop();

  EXPECT_EQ(delegate->log,
            (std::vector<std::string>{"answer one", "answer Infinity", "ask kzjb://x"}));
  EXPECT_FALSE(webView->hasPendingReports());
  EXPECT_EQ(eval("window.ran"), "yes");
}

// What the application reads at a load's end without asking the page: the document's title as
// its scripts left it, and its ready state; a failed load leaves the shown document's.
TEST_F(WebViewTest, ALoadsEndBringsTheDocumentsTitleAndReadyState) {
  // The spaces around and inside the title are there on purpose: " Titled  page " must come out as
  // "Titled page", as `document.title` gives it.
  servePage("/titled.html", "<html><head><title> Titled  page </title></head></html>");
  servePage("/scripted.html", "<html><body><script>document.title = '脚本';</script></body></html>");
  servePage("/loaded.html",
            "<html><head><title>Before</title></head><body><script>"
            "onload = function () { document.title = 'After load'; };</script></body></html>");
  std::string closedPort;
  {
    // The server lives just long enough to be given an address. Once it is gone nothing listens
    // there, and a load of the address is refused.
    qvtest::TestServer gone;
    closedPort = gone.url("/");
  }
  std::vector<std::string> seen;
  class AtEnd : public RecordingDelegate {
   public:
    // Reads title and ready state inside the end calls themselves, the moment at which the
    // application reads them. It keeps a reference, so the vector must outlive the calls to this
    // delegate. The base class is called first to keep the counts that `waitForLoads` reads.
    explicit AtEnd(std::vector<std::string>& seen) : seen_(seen) {}
    void webViewDidFinishLoad(web::WebView& view) override {
      RecordingDelegate::webViewDidFinishLoad(view);
      seen_.push_back(view.title() + "|" + view.readyState());
    }
    void webViewDidFailLoadWithError(web::WebView& view, const base::Error& error) override {
      RecordingDelegate::webViewDidFailLoadWithError(view, error);
      seen_.push_back(view.title() + "|" + view.readyState());
    }

   private:
    std::vector<std::string>& seen_;
  };
  auto atEnd = std::make_shared<AtEnd>(seen);
  webView->setDelegate(atEnd);
  EXPECT_EQ(webView->title(), "");
  EXPECT_EQ(webView->readyState(), "");

  struct Case {
    std::string address;
    std::string seen;
  };
  // The order matters, since one view runs through them all: the refused load comes last and must
  // still show "After load", the title of the page before it.
  const Case cases[] = {
      {url("/titled.html"), "Titled page|complete"},
      {url("/scripted.html"), "脚本|complete"},
      {url("/loaded.html"), "After load|complete"},
      {closedPort, "After load|complete"},
  };
  size_t ends = 0;
  for (const auto& c : cases) {
    webView->loadRequest({.url = c.address});
    // Ends are counted, not finishes, as the last case ends in a failure: the counts waited for
    // are 1, 2, 3 and 4.
    ASSERT_TRUE(webtest::waitForLoads(*atEnd, ++ends)) << c.address;
    EXPECT_EQ(seen.back(), c.seen) << c.address;
    // Asks the document itself for the same pair, so the values brought with the end are held
    // against the page's real state.
    EXPECT_EQ(eval("document.title + '|' + document.readyState"), c.seen) << c.address;
  }
}

// The engine stops loading before it tells the load's end, and the end waits for the document's
// state, which a busy page answers late: the web view is loading until its delegate hears the end,
// so that nobody waiting on it sees the page idle with its finish still to come.
TEST_F(WebViewTest, APageIsLoadingUntilItsDelegateHearsTheEnd) {
  // The zero timeout set in the load handler starts a loop of 700 ms just after the load event. A
  // request for the document's state that meets it has to wait, which widens the gap between the
  // engine's end and the delegate's.
  servePage("/busy.html",
            "<html><body><script>onload = function () { setTimeout(function () {"
            "var end = Date.now() + 700; while (Date.now() < end) {} }, 0); };</script>"
            "</body></html>");
  webView->loadRequest({.url = url("/busy.html")});
  bool sawIdleBeforeTheEnd = false;
  ASSERT_TRUE(qvtest::runUntil(
      [&] {
        // Once the finish is heard an idle view is right, so this comes before the check.
        if (delegate->finishes > 0) return true;
        // Looks only after the first log entry, so a view that has not begun yet isn't taken for
        // one gone idle too soon.
        if (!delegate->log.empty() && !webView->isLoading()) sawIdleBeforeTheEnd = true;
        return false;
      },
      kPageTimeout));
  EXPECT_FALSE(sawIdleBeforeTheEnd);
  EXPECT_FALSE(webView->isLoading());
}

TEST_F(WebViewTest, FrameNavigationsCarryThePageAsMainDocumentTopLevelOnesTheirOwnAddress) {
  servePage("/framed.html", R"(<html><body>
    <iframe src="/inner.html"></iframe>
    <a id="next" href="/next.html">next</a></body></html>)");
  servePage("/inner.html", "<html><body>inner</body></html>");
  servePage("/next.html", "<html><body>next</body></html>");
  loadPage("/framed.html");

  auto inner = delegate->questionsFor(url("/inner.html"));
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].request.mainDocumentUrl, url("/framed.html"));

  eval("document.getElementById('next').click(); 1");
  // Two finishes in all: the framed page brought the first in `loadPage`, so the second is that of
  // the page behind the link.
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  auto next = delegate->questionsFor(url("/next.html"));
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].request.mainDocumentUrl, url("/next.html"));
  EXPECT_EQ(next[0].type, NavigationType::LinkClicked);
  EXPECT_EQ(webView->request()->url, url("/next.html"));
}

TEST_F(WebViewTest, NavigationTypesSayWhatStartedEachNavigation) {
  servePage("/one.html", R"(<html><body>
    <a id="link" href="/two.html">two</a>
    <form id="form" action="/two.html" method="get"><input name="q" value="1"></form>
    </body></html>)");
  servePage("/two.html", "<html><body>two</body></html>");
  loadPage("/one.html");

  struct Case {
    const char* name;
    std::function<void()> navigate;
    std::string address;
    NavigationType type;
  };
  // Each case starts from the page the one before it left, so they cannot be reordered: the link
  // leads from one to two, back returns to one, the form goes to two with "?q=1", the reload stays
  // there and the script goes to one. A form submitted by script still counts as FormSubmitted,
  // while setting `location.href` is Other.
  const Case cases[] = {
      {"link", [&] { eval("document.getElementById('link').click(); 1"); }, url("/two.html"),
       NavigationType::LinkClicked},
      {"back", [&] { webView->goBack(); }, url("/one.html"), NavigationType::BackForward},
      {"form", [&] { eval("document.getElementById('form').submit(); 1"); }, url("/two.html?q=1"),
       NavigationType::FormSubmitted},
      {"reload", [&] { webView->reload(); }, url("/two.html?q=1"), NavigationType::Reload},
      {"script", [&] { eval("location.href = '/one.html'; 1"); }, url("/one.html"),
       NavigationType::Other},
  };
  for (const auto& c : cases) {
    // Cleared so that the single question checked below belongs to this step; back and reload must
    // ask one as well.
    delegate->questions.clear();
    const int finishesBefore = delegate->finishes;
    c.navigate();
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->finishes > finishesBefore; }, kPageTimeout))
        << c.name;
    ASSERT_EQ(delegate->questions.size(), 1u) << c.name;
    EXPECT_EQ(delegate->questions[0].request.url, c.address) << c.name;
    EXPECT_EQ(delegate->questions[0].type, c.type) << c.name;
  }
}

TEST_F(WebViewTest, ALinkForANewWindowLoadsInPlaceAfterOneQuestion) {
  servePage("/opener.html", R"(<html><body>
    <a id="out" href="/opened.html" target="_blank">out</a></body></html>)");
  servePage("/opened.html", "<html><head><title>Opened</title></head></html>");
  loadPage("/opener.html");

  eval("document.getElementById('out').click(); 1");
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  auto asked = delegate->questionsFor(url("/opened.html"));
  // One question only: the step from new window to this view must not ask the delegate a second
  // time. The type stays LinkClicked.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].type, NavigationType::LinkClicked);
  EXPECT_EQ(webView->request()->url, url("/opened.html"));
  EXPECT_EQ(eval("document.title"), "Opened");
}

TEST_F(WebViewTest, RefusingATopLevelNavigationLeavesThePageAsItWas) {
  servePage("/stay.html", R"(<html><head><title>Stay</title></head><body>
    <a id="away" href="/away.html">away</a></body></html>)");
  delegate->shouldStart = [&](web::WebView&, const web::Request& request, NavigationType) {
    return request.url != url("/away.html");
  };
  loadPage("/stay.html");

  eval("document.getElementById('away').click(); 1");
  // Waits for the question itself, since a refused navigation brings no finish or failure to wait
  // for.
  ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->questionsFor(url("/away.html")).empty(); },
                               kPageTimeout));
  qvtest::drainMainLoop();

  EXPECT_EQ(delegate->loadEvents(), (std::vector<std::string>{"start", "finish"}));
  // The refusal takes effect before anything is sent, so the server has not seen the address.
  EXPECT_TRUE(server.requestsFor("/away.html").empty());
  EXPECT_EQ(webView->request()->url, url("/stay.html"));
  EXPECT_EQ(eval("document.title"), "Stay");
}

TEST_F(WebViewTest, FailedLoadsReportThePhonesNetworkCodes) {
  std::string closedPort;
  {
    // Takes an address from a server that is destroyed at the end of this block, so that
    // connections to it are refused.
    qvtest::TestServer gone;
    closedPort = gone.url("/");
  }
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string address;
    long code;
  };
  // Offline stands last because the forced status is not lifted between cases: the two before it
  // need a network that counts as reachable. The top-level name "invalid" is reserved, so the
  // lookup of that host fails.
  const Case cases[] = {
      {"refused", [] {}, closedPort, -1004},
      {"unknown host", [] {}, "http://host.invalid/", -1003},
      {"offline", [] { net::Reachability::forceStatus(net::NetworkStatus::NotReachable); },
       url("/never.html"), -1009},
  };
  for (const auto& c : cases) {
    // A delegate and a view for each case, so each log holds one load only.
    auto recorder = std::make_shared<RecordingDelegate>();
    auto view = webtest::makeWebView(recorder);
    c.prepare();
    view->loadRequest({.url = c.address});
    ASSERT_TRUE(webtest::waitForLoads(*recorder)) << c.name;
    // A load that fails before any answer still reports its start, so starts and ends stay in
    // pairs.
    EXPECT_EQ(recorder->loadEvents(),
              (std::vector<std::string>{"start", "fail " + std::to_string(c.code)}))
        << c.name;
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].domain, "NSURLErrorDomain") << c.name;
    EXPECT_FALSE(recorder->errors[0].description.empty()) << c.name;
  }
  // The page was never served either. No request for it arrived, so the offline failure comes
  // without asking the server.
  EXPECT_TRUE(server.requestsFor("/never.html").empty());
}

TEST_F(WebViewTest, ANewerLoadEndsTheOneUnderWayWithTheCancelledCode) {
  server.on(
      "GET", "/slow.html",
      qvtest::Reply{
          .body = "<html><body>slow</body></html>", .contentType = "text/html", .gate = "slow"});
  servePage("/fast.html", "<html><body>fast</body></html>");
  webView->loadRequest({.url = url("/slow.html")});
  // Only when the request waits at the gate is the first load surely under way; a newer load asked
  // sooner might replace one that had not started.
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("slow") == 1; }, kPageTimeout));

  webView->loadRequest({.url = url("/fast.html")});
  // Waits for a finish rather than for any end, since the first end heard is the failure of the
  // slow load.
  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->finishes == 1; }, kPageTimeout));
  // Lets the slow answer out after the fact, so that a late report of the cancelled load would
  // show in the log.
  server.openGate("slow");
  qvtest::drainMainLoop();

  // The old load's failure comes before the new one's start: the delegate doesn't hear two loads
  // overlap.
  EXPECT_EQ(delegate->loadEvents(),
            (std::vector<std::string>{"start", "fail -999", "start", "finish"}));
  EXPECT_EQ(webView->request()->url, url("/fast.html"));
}

TEST_F(WebViewTest, StopLoadingEndsTheLoadWithTheCancelledCode) {
  server.on("GET", "/held.html",
            qvtest::Reply{.body = "<html></html>", .contentType = "text/html", .gate = "held"});
  webView->loadRequest({.url = url("/held.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return server.waitingAt("held") == 1; }, kPageTimeout));

  webView->stopLoading();
  ASSERT_TRUE(webtest::waitForLoads(*delegate));
  // Opened only once the failure has been heard, which proves that `stopLoading` ended the load
  // and not the server's answer.
  server.openGate("held");
  qvtest::drainMainLoop();

  EXPECT_EQ(delegate->loadEvents(), (std::vector<std::string>{"start", "fail -999"}));
  EXPECT_FALSE(webView->isLoading());
}

TEST_F(WebViewTest, HTMLTextAndDataLoadAgainstTheirBaseAddress) {
  server.on("GET", "/base/data.txt", qvtest::Reply::text("relative"));
  // The request inside the page is synchronous (the `false`), so the title is set before the load
  // ends. "data.txt" resolves against the base "/base/page.html" to "/base/data.txt", the one
  // address served here; the page itself is not fetched.
  webView->loadHTMLString(R"(<html><head><title>Text</title></head><body><script>
      var xhr = new XMLHttpRequest();
      xhr.open('GET', 'data.txt', false);
      xhr.send();
      document.title = xhr.responseText;
    </script></body></html>)",
                          url("/base/page.html"));
  ASSERT_TRUE(webtest::waitForLoads(*delegate));
  EXPECT_EQ(eval("document.title"), "relative");
  EXPECT_EQ(webView->request()->url, url("/base/page.html"));
  ASSERT_EQ(delegate->questions.size(), 1u);
  // Text handed over directly is put to the delegate too, under its base address.
  EXPECT_EQ(delegate->questions[0].request.url, url("/base/page.html"));

  webView->loadData("plain <b>text</b>", "text/plain", "utf-8", url("/base/data"));
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  // As text/plain the tags are characters to show, so they come back in the text unparsed.
  EXPECT_EQ(eval("document.body.textContent"), "plain <b>text</b>");

  webView->loadHTMLString("<p>no base</p>");
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 3));
  EXPECT_EQ(webView->request()->url, "about:blank");
}

TEST_F(WebViewTest, GoesBackToThePreviousPage) {
  servePage("/first.html", "<html><head><title>First</title></head></html>");
  servePage("/second.html", "<html><head><title>Second</title></head></html>");
  EXPECT_FALSE(webView->canGoBack());
  loadPage("/first.html");
  // The first page has nothing behind it: going back needs a second entry in the history.
  EXPECT_FALSE(webView->canGoBack());
  webView->loadRequest({.url = url("/second.html")});
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 2));
  EXPECT_TRUE(webView->canGoBack());

  webView->goBack();
  ASSERT_TRUE(webtest::waitForLoads(*delegate, 3));
  EXPECT_EQ(eval("document.title"), "First");
  EXPECT_EQ(webView->request()->url, url("/first.html"));
  EXPECT_TRUE(webView->canGoForward());

  // An entry of the page's own history comes with no load.
  eval("history.pushState({}, '', '#photos')");
  // `pushState` drops the entries ahead of the current one, here the second page. The delegate
  // hears no load for it, so the view's own answer is polled instead.
  EXPECT_TRUE(qvtest::runUntil([&] { return !webView->canGoForward(); }, kPageTimeout));
  EXPECT_TRUE(webView->canGoBack());
}

TEST_F(WebViewTest, RequestHeaderFieldsGoWithTheLoad) {
  servePage("/headers.html", "<html></html>");
  webView->loadRequest({.url = url("/headers.html"), .headers = {{"X-Token", "abc"}}});
  ASSERT_TRUE(webtest::waitForLoads(*delegate));
  EXPECT_EQ(server.lastRequest().header("X-Token"), "abc");
}

// Lets go of the web view (the last reference) when it tells the delegate of `releaseAt`.
class ReleasingDelegate : public RecordingDelegate {
 public:
  std::optional<bool> webViewShouldStartLoadWithRequest(web::WebView& view,
                                                        const web::Request& request,
                                                        NavigationType type) override {
    // Logs the call before any release, so the event that triggers it is the last entry a quiet
    // view leaves. The base class's answer is not used; the scheme decides below.
    RecordingDelegate::webViewShouldStartLoadWithRequest(view, request, type);
    // `view` may be gone after this, so nothing below touches it.
    if (releaseAt == "ask " + request.url) release();
    return request.url.rfind("kzjb:", 0) != 0;
  }
  void webViewDidStartLoad(web::WebView& view) override {
    RecordingDelegate::webViewDidStartLoad(view);
    if (releaseAt == "start") release();
  }
  void webViewDidFinishLoad(web::WebView& view) override {
    RecordingDelegate::webViewDidFinishLoad(view);
    if (releaseAt == "finish") release();
  }
  void release() {
    // Dropping this reference can destroy the view while one of its own calls is still on the
    // stack. The flag is the delegate's, which the test keeps alive.
    holder.reset();
    released = true;
  }

  std::string releaseAt;
  std::shared_ptr<web::WebView> holder;
  bool released = false;
};

TEST_F(WebViewTest, AViewReleasedInsideItsOwnDelegateCallsGoesQuietly) {
  servePage("/framed.html", R"(<html><body><iframe src="kzjb://x"></iframe></body></html>)");
  // Three moments at which the view may go: while a question awaits its answer, at the start, and
  // at the finish. The refused frame in the page supplies the question.
  for (const char* event : {"ask kzjb://x", "start", "finish"}) {
    auto releasing = std::make_shared<ReleasingDelegate>();
    releasing->releaseAt = event;
    releasing->holder = webtest::makeWebView(releasing);
    releasing->holder->loadRequest({.url = url("/framed.html")});
    ASSERT_TRUE(qvtest::runUntil([&] { return releasing->released; }, kPageTimeout)) << event;
    qvtest::drainMainLoop();
    // Anything told after the release would follow the event in the log. With "start", for
    // example, neither the frame's question nor the finish may appear.
    EXPECT_EQ(releasing->log.back(), event);
  }
}

TEST_F(WebViewTest, PagesMadeBeforeTheHostsFirstFrameLoadAfterItButRunScriptsAtOnce) {
  servePage("/first.html", "<html><head><title>First</title></head><body>hi</body></html>");
  // With a display handler set, the view's loads are expected to wait for the first frame, as in
  // an application whose window is not up yet.
  ui::setDisplayChangedHandler([] {});
  // Takes the handler away however the test ends, also when an ASSERT returns early, so that it
  // doesn't reach later tests.
  struct NoHost {
    ~NoHost() { ui::setDisplayChangedHandler({}); }
  } noHost;
  auto waiting = std::make_shared<RecordingDelegate>();
  auto early = webtest::makeWebView(waiting);
  early->loadRequest({.url = url("/first.html")});
  // A second view, so that the script runs while the load asked of the first is still held back.
  auto scripted = webtest::makeWebView(std::make_shared<RecordingDelegate>());
  // The script runs the main loop until the other page's engine has answered.
  EXPECT_EQ(scripted->stringByEvaluatingJavaScriptFromString("6 * 7"), "42");
  EXPECT_TRUE(waiting->log.empty()) << "the load started before the first frame";
  // A load held back for the first frame doesn't count as loading, although it was already asked
  // for.
  EXPECT_FALSE(early->isLoading());

  // Reports the first frame, which lets the waiting load go; it isn't asked for again.
  ui::noteFrameShown();
  ASSERT_TRUE(webtest::waitForLoads(*waiting));
  EXPECT_EQ(waiting->loadEvents(), (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(early->stringByEvaluatingJavaScriptFromString("document.title"), "First");
}

// A screen makes its web views as it slides in; the engine's work on them waits for their first
// load, and the host runs already.
TEST_F(WebViewTest, AWebViewMadeAfterTheFirstFrameOpensInTheEngineAtItsFirstLoad) {
  servePage("/later.html", "<html><head><title>Later</title></head><body>hi</body></html>");
  auto host = web::PageHost::running();
  ASSERT_NE(host, nullptr);
  // Taken as a base to compare with, since the host may already have pages open, such as that of
  // the fixture's view.
  const size_t open = host->openPages();
  auto later = std::make_shared<RecordingDelegate>();
  auto view = webtest::makeWebView(later);
  EXPECT_EQ(host->openPages(), open) << "opened before anything asked for it";
  EXPECT_FALSE(view->isLoading());

  view->loadRequest({.url = url("/later.html")});
  // Checked before the main loop runs again: the page opens within `loadRequest` and not at some
  // later turn.
  EXPECT_EQ(host->openPages(), open + 1);
  ASSERT_TRUE(webtest::waitForLoads(*later));
  EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "Later");
}

// Uses no fixture, as it loads nothing and needs neither server nor delegate. The class answers to
// the phone's name and not its C++ one, so code that makes or compares classes by name must use
// "UIWebView".
TEST(WebViewClass, AnswersThePhonesClassNameAndIsMadeByName) {
  auto view = web::WebView::create({0, 0, 100, 100});
  EXPECT_STREQ(view->className(), "UIWebView");
  EXPECT_TRUE(view->isKindOfClass(ui::View::kClassName));
  auto made = base::ClassRegistry::create("UIWebView");
  ASSERT_NE(made, nullptr);
  // The registry answers a pointer to a base type, so the cast proves that the object made is a
  // real web view and not just something under that name.
  EXPECT_NE(std::dynamic_pointer_cast<web::WebView>(made), nullptr);
  EXPECT_EQ(base::ClassRegistry::superclassName("UIWebView"), ui::View::kClassName);
}

}  // namespace
