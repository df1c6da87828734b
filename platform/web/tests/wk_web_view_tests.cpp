/*
 * Drives a real web view against the test server and checks what its navigation delegate is asked
 * and told, and what script evaluation answers. The recording delegate turns each callback into a
 * line of its log and counts the navigations that ended, while the fixture runs the main loop
 * until that count or some other condition is reached. Tests set the delegate's switches before
 * loading, since the decisions are taken from within the callbacks. Expected logs name navigations
 * by number, and each test starts with a new view, so its first navigation is number 1.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/web/tests/web_support.h"
#include "platform/web/wk_web_view.h"
#include "tests/support/base/test_environment.h"

namespace {

using web::NavigationActionPolicy;
using web::NavigationResponsePolicy;
using webtest::kPageTimeout;

// Logs the navigation steps ("start 1", "commit 1", "finish 1", "fail-provisional 1 102") and
// keeps the decision handlers, so a test can answer them later.
class RecordingNavigationDelegate : public web::NavigationDelegate {
 public:
  void webViewDecidePolicyForNavigationAction(
      web::WKWebView&, const web::NavigationAction& action,
      web::DecisionHandler<NavigationActionPolicy> decide) override {
    actions.push_back(action);
    log.push_back("action " + action.request.url);
    if (holdActions) {
      // The unanswered handler lives as long as its entry here: a test can call it later, or clear
      // the list to drop it without an answer.
      heldActions.push_back(std::move(decide));
    } else {
      decide(NavigationActionPolicy::Allow);
    }
  }
  void webViewDecidePolicyForNavigationResponse(
      web::WKWebView&, const web::NavigationResponse& response,
      web::DecisionHandler<NavigationResponsePolicy> decide) override {
    responses.push_back(response);
    log.push_back("response " + std::to_string(response.response.statusCode));
    decide(refuseResponses ? NavigationResponsePolicy::Cancel : NavigationResponsePolicy::Allow);
  }
  void webViewDidStartProvisionalNavigation(web::WKWebView&, const web::Navigation& n) override {
    log.push_back("start " + std::to_string(n.identifier));
  }
  void webViewDidReceiveServerRedirectForProvisionalNavigation(web::WKWebView&,
                                                               const web::Navigation& n) override {
    log.push_back("redirect " + std::to_string(n.identifier));
  }
  void webViewDidFailProvisionalNavigation(web::WKWebView&, const web::Navigation& n,
                                           const base::Error& error) override {
    // The error's domain stands between the number and the code, as in "fail-provisional 1
    // WebKitErrorDomain 102".
    log.push_back("fail-provisional " + std::to_string(n.identifier) + " " + error.domain + " " +
                  std::to_string(error.code));
    ++ends;
  }
  void webViewDidCommitNavigation(web::WKWebView&, const web::Navigation& n) override {
    log.push_back("commit " + std::to_string(n.identifier));
  }
  void webViewDidFinishNavigation(web::WKWebView&, const web::Navigation& n) override {
    log.push_back("finish " + std::to_string(n.identifier));
    ++ends;
  }
  void webViewDidFailNavigation(web::WKWebView&, const web::Navigation& n,
                                const base::Error& error) override {
    log.push_back("fail " + std::to_string(n.identifier) + " " + std::to_string(error.code));
    ++ends;
  }

  bool holdActions = false;
  bool refuseResponses = false;
  std::vector<web::DecisionHandler<NavigationActionPolicy>> heldActions;
  std::vector<web::NavigationAction> actions;
  std::vector<web::NavigationResponse> responses;
  std::vector<std::string> log;
  // Navigations that finished or failed, provisionally or after the commit. One refused at its
  // action decision reports no end and is not counted.
  int ends = 0;
};

class WKWebViewTest : public webtest::WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    delegate = std::make_shared<RecordingNavigationDelegate>();
    webView = web::WKWebView::create({0, 0, 375, 667});
    webView->setNavigationDelegate(delegate);
  }
  // The count runs from the start of the test and is not reset, so waiting for a second navigation
  // takes waitForEnds(2).
  bool waitForEnds(int count) {
    return qvtest::runUntil([&] { return delegate->ends >= count; }, kPageTimeout);
  }
  // Evaluates `script` and waits for the completion.
  std::pair<base::Json, std::optional<base::Error>> evaluate(const std::string& script) {
    bool done = false;
    std::pair<base::Json, std::optional<base::Error>> answer;
    webView->evaluateJavaScript(script, [&](const base::Json& result, const auto& error) {
      answer = {result, error};
      done = true;
    });
    // The main loop has not run since the call, so a completion seen here would have come from
    // inside evaluateJavaScript, where callers do not expect it.
    EXPECT_FALSE(done) << "the completion ran inside the call";
    // On a timeout this check fails, and the caller gets the untouched pair, which holds no error.
    EXPECT_TRUE(qvtest::runUntil([&] { return done; }, kPageTimeout)) << script;
    return answer;
  }

  std::shared_ptr<RecordingNavigationDelegate> delegate;
  std::shared_ptr<web::WKWebView> webView;
};

TEST_F(WKWebViewTest, ReportsEachStepOfANavigationAfterItsDecisions) {
  servePage("/page.html", "<html><head><title>Steps</title></head></html>");
  server.on("GET", "/moved", qvtest::Reply::redirect("/page.html"));
  webView->loadRequest({.url = url("/moved")});
  ASSERT_TRUE(waitForEnds(1));

  // The redirect keeps number 1 and asks for a second action decision, for the new address, before
  // it is reported. The response is decided before the commit.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"action " + url("/moved"), "start 1",
                                                     "action " + url("/page.html"), "redirect 1",
                                                     "response 200", "commit 1", "finish 1"}));
  // Two addresses were requested but one response was put to the delegate: the redirect's own
  // answer is followed without asking.
  ASSERT_EQ(delegate->responses.size(), 1u);
  EXPECT_TRUE(delegate->responses[0].isForMainFrame);
  EXPECT_TRUE(delegate->responses[0].canShowMIMEType);
  EXPECT_EQ(delegate->responses[0].response.url, url("/page.html"));
  EXPECT_EQ(delegate->responses[0].response.mimeType(), "text/html");
  EXPECT_EQ(webView->url(), url("/page.html"));
  // The title arrives from the page on its own, not bound to the load's steps.
  EXPECT_TRUE(qvtest::runUntil([&] { return webView->title() == "Steps"; }, kPageTimeout));
  // So does a title the page's script sets later.
  webView->evaluateJavaScript("document.title = 'Later'", nullptr);
  // The script was run without a completion, so the changed title is the only sign that it worked.
  EXPECT_TRUE(qvtest::runUntil([&] { return webView->title() == "Later"; }, kPageTimeout));
}

TEST_F(WKWebViewTest, ADecisionAnsweredLaterHoldsTheNavigationUntilThen) {
  servePage("/later.html", "<html></html>");
  delegate->holdActions = true;
  webView->loadRequest({.url = url("/later.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->heldActions.size() == 1; }, kPageTimeout));
  // Lets a request that wrongly went out ahead of the decision happen now, so that the check below
  // would catch it.
  qvtest::drainMainLoop();
  EXPECT_TRUE(server.requestsFor("/later.html").empty());

  // Calling a held handler does not remove it from the list, which is why the same entry can be
  // answered again on the next line.
  delegate->heldActions[0](NavigationActionPolicy::Allow);
  delegate->heldActions[0](NavigationActionPolicy::Cancel);  // a second answer changes nothing
  ASSERT_TRUE(waitForEnds(1));
  EXPECT_EQ(delegate->log.back(), "finish 1");
  EXPECT_EQ(server.requestsFor("/later.html").size(), 1u);
}

TEST_F(WKWebViewTest, ADroppedOrCancellingDecisionRefusesTheNavigation) {
  servePage("/never.html", "<html></html>");
  delegate->holdActions = true;
  webView->loadRequest({.url = url("/never.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->heldActions.size() == 1; }, kPageTimeout));
  delegate->heldActions.clear();  // dropped without an answer
  qvtest::drainMainLoop();

  // The same address once more: the dropped decision must not leave the view stuck. The list was
  // cleared, so the wait below again looks for one entry.
  webView->loadRequest({.url = url("/never.html")});
  ASSERT_TRUE(qvtest::runUntil([&] { return delegate->heldActions.size() == 1; }, kPageTimeout));
  delegate->heldActions[0](NavigationActionPolicy::Cancel);
  qvtest::drainMainLoop();

  EXPECT_FALSE(webView->isLoading());
  EXPECT_TRUE(server.requestsFor("/never.html").empty());
  // Neither refusal gives a start or a failure, only the question itself. Nothing would raise the
  // count of ends, so this test drains the loop instead of calling waitForEnds.
  EXPECT_EQ(delegate->log, (std::vector<std::string>{"action " + url("/never.html"),
                                                     "action " + url("/never.html")}));
}

TEST_F(WKWebViewTest, ARefusedResponseFailsTheProvisionalNavigationWithFrameLoadInterrupted) {
  servePage("/refused.html", "<html></html>");
  delegate->refuseResponses = true;
  webView->loadRequest({.url = url("/refused.html")});
  ASSERT_TRUE(waitForEnds(1));
  // The response is decided before the commit, so refusing it counts as a provisional failure.
  EXPECT_EQ(delegate->log.back(), "fail-provisional 1 WebKitErrorDomain 102");
  // Nothing was committed in this view, so it has no current request.
  EXPECT_FALSE(webView->request().has_value());
}

TEST_F(WKWebViewTest, FrameNavigationsAreDecidedButNotReportedAsSteps) {
  servePage("/outer.html", R"(<html><body><iframe src="/frame.html"></iframe></body></html>)");
  servePage("/frame.html", "<html><body>frame</body></html>");
  webView->loadRequest({.url = url("/outer.html")});
  ASSERT_TRUE(waitForEnds(1));

  ASSERT_EQ(delegate->actions.size(), 2u);
  EXPECT_TRUE(delegate->actions[0].targetsMainFrame);
  EXPECT_FALSE(delegate->actions[1].targetsMainFrame);
  EXPECT_EQ(delegate->actions[1].request.url, url("/frame.html"));
  // The frame's request names the outer page as its main document, not its own address.
  EXPECT_EQ(delegate->actions[1].request.mainDocumentUrl, url("/outer.html"));
  ASSERT_EQ(delegate->responses.size(), 2u);
  EXPECT_FALSE(delegate->responses[1].isForMainFrame);
  // The frame took part in the decisions above, yet the log holds a single start, and the page's
  // finish is still its last entry, after the frame's response.
  EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "start 1"), 1);
  EXPECT_EQ(delegate->log.back(), "finish 1");
}

TEST_F(WKWebViewTest, EvaluationCompletesWithJSONOrTheErrorOfItsKind) {
  servePage("/values.html", "<html><body><script>window.answer = 42;</script></body></html>");
  webView->loadRequest({.url = url("/values.html")});
  ASSERT_TRUE(waitForEnds(1));

  // `result` is compared only for scripts that succeed. Code 4 stands for a script that threw,
  // code 5 for a value with no JSON form: null has one, while undefined and a function do not.
  struct Case {
    const char* script;
    base::Json result;
    long errorCode;  // 0: no error
  };
  const Case cases[] = {
      {"window.answer", 42, 0},
      {"'text'", "text", 0},
      {"true", true, 0},
      {"null", nullptr, 0},
      {"[1, 'two', {three: 3}]", base::Json::parse(R"([1, "two", {"three": 3}])"), 0},
      {"undefined", nullptr, 5},
      {"(function () {})", nullptr, 5},
      {"throw new Error('boom')", nullptr, 4},
      // Deeper than the JSON reader takes: a page could otherwise nest until the stack runs out.
      {"(function () { var a = []; for (var i = 0; i < 1000; i++) a = [a]; return a; })()", nullptr,
       5},
  };
  for (const auto& c : cases) {
    auto [result, error] = evaluate(c.script);
    if (c.errorCode == 0) {
      EXPECT_FALSE(error.has_value()) << c.script << ": " << error->description;
      EXPECT_EQ(result, c.result) << c.script;
    } else {
      // Ends the test when there is no error, because the next lines read through it.
      ASSERT_TRUE(error.has_value()) << c.script;
      EXPECT_EQ(error->domain, "WKErrorDomain") << c.script;
      EXPECT_EQ(error->code, c.errorCode) << c.script;
    }
  }
}

TEST_F(WKWebViewTest, TellsObserversWhenTheNavigationDelegateChanges) {
  int changes = 0;
  // The observer is called for as long as the returned token is held.
  auto token = webView->observeNavigationDelegate([&](web::WKWebView& view) {
    EXPECT_EQ(&view, webView.get());
    ++changes;
  });
  auto other = std::make_shared<RecordingNavigationDelegate>();
  webView->setNavigationDelegate(other);
  // No main loop has run since the change, so the observer was called before setNavigationDelegate
  // returned.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(webView->navigationDelegate(), other);
  token.reset();
  webView->setNavigationDelegate(delegate);
  // Still 1: resetting the token ended the observation, so the switch back went unheard.
  EXPECT_EQ(changes, 1);
  EXPECT_STREQ(webView->className(), "WKWebView");
}

}  // namespace
