#include <gtest/gtest.h>

#include "platform/base/object.h"
#include "platform/web/web_view.h"
#include "tests/support/base/test_environment.h"
#include "web_test.h"

namespace {

using web::NavigationType;
using webtest::kPageTimeout;
using webtest::RecordingDelegate;

class WebViewTest : public webtest::WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    delegate = std::make_shared<RecordingDelegate>();
    webView = webtest::makeWebView(delegate);
  }

  // Loads `path` of the server and waits until it has finished.
  void loadPage(const std::string& path) {
    webView->loadRequest({.url = url(path)});
    ASSERT_TRUE(webtest::waitForLoads(*delegate)) << "no load end for " << path;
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

TEST_F(WebViewTest, HiddenFrameOfACustomSchemeReachesShouldStartAndRefusingKeepsThePage) {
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

  ASSERT_TRUE(qvtest::runUntil([&] { return !delegate->questionsFor("kzjb://x").empty(); },
                               kPageTimeout));
  ASSERT_TRUE(webtest::waitForLoads(*delegate));
  qvtest::drainMainLoop();

  auto asked = delegate->questionsFor("kzjb://x");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].request.mainDocumentUrl, url("/bridge.html"));
  EXPECT_EQ(delegate->loadEvents(), (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(webView->request()->url, url("/bridge.html"));
  EXPECT_EQ(eval("document.title"), "Bridge");
}

}  // namespace
